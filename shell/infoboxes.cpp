#include "shell/infoboxes.h"

Widget ProductInfo_Create(Widget) { return nullptr; }
Widget VersionBox_Create(Widget) { return nullptr; }
