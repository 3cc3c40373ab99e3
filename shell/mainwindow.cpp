#include "shell/mainwindow.h"

static Widget g_main_form = nullptr;
static Widget g_main_quickhelp = nullptr;

Widget GetMainWindow(void) { return g_main_form; }

void SetMainWindow(Widget form) { g_main_form = form; }

Widget GetMainQuickHelpLine(void) { return g_main_quickhelp; }

void SetMainQuickHelpLine(Widget line) { g_main_quickhelp = line; }
