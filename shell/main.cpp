// The builder program.
#include <cstdio>

int main(int, char **) {
  printf("Quon Version 3.2\n");
  printf("The builder's main window is not part of this build yet.\n");
  return 0;
}
