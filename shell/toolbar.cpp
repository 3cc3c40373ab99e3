#include "shell/toolbar.h"

#include "foundation/catalogue.h"
#include "foundation/quickhelp.h"
#include "model/geometry.h"

#include <Xm/Xm.h>
#include <cstdint>

static Widget g_buttons[TOOLBAR_BUTTONS];

void CreateToolbar(Widget row) {
  /* The toolbar's buttons and their commands are not built yet: the row
     stays empty and every slot is NULL. */
  (void)row;
  for (Widget &b : g_buttons) b = nullptr;
}

Widget GetToolbarButton(int i) {
  if (i < 0 || i >= TOOLBAR_BUTTONS) return nullptr;
  return g_buttons[i];
}

Widget GetRunButton(void) { return g_buttons[TOOLBAR_RUN_BUTTON]; }

void IconHoverCb(Widget button, XtPointer picture, XEvent *, Boolean *) {
  if (GetWidgetStatus(button) != 1 || !XtIsSensitive(button)) return;
  Pixmap pixmap = static_cast<Pixmap>(reinterpret_cast<uintptr_t>(picture));
  if (!pixmap) {
    XtPointer hover = nullptr;
    XtVaGetValues(button, XmNuserData, &hover, nullptr);
    pixmap = static_cast<Pixmap>(reinterpret_cast<uintptr_t>(hover));
    if (!pixmap) return;
  }
  XtVaSetValues(button, XmNlabelPixmap, pixmap, nullptr);
}

void IconQuickHelpCb(Widget, XtPointer id, XEvent *, Boolean *) {
  char text[100];
  GetMessage(static_cast<long>(reinterpret_cast<intptr_t>(id)), text);
  SetQuickHelpText(GetQuickHelpLine(), text);
}
