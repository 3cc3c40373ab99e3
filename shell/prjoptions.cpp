#include "shell/prjoptions.h"

Widget ProjectOptions_Create(Widget) { return nullptr; }
