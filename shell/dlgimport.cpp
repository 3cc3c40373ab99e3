#include "shell/dlgimport.h"

void DialogImport_Create(Widget) {}
