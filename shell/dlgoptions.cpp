#include "shell/dlgoptions.h"

Widget DialogOptions_Create(Widget, DlgRec *, int) { return nullptr; }
