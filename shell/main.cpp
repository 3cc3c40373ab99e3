// The builder program.
#include "shell/builder.h"

int main(int argc, char **argv) { BuilderMain(argc, argv); }
