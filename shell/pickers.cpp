#include "shell/pickers.h"

Widget EditDialogPicker_Create(Widget) { return nullptr; }
Widget DeleteDialogPicker_Create(Widget) { return nullptr; }
