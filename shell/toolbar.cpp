#include "shell/toolbar.h"

#include "foundation/catalogue.h"
#include "foundation/quickhelp.h"
#include "model/geometry.h"

#include <X11/xpm.h>
#include <Xm/PushB.h>
#include <Xm/Xm.h>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

/* The picture of an XPM file on the root window of the widget's screen;
   0 when it cannot be read. */
Pixmap ReadPicture(Widget w, const std::string &path) {
  Pixmap picture = 0;
  Screen *screen = XtScreenOfObject(w);
  int status = XpmReadFileToPixmap(DisplayOfScreen(screen), RootWindowOfScreen(screen),
                                   const_cast<char *>(path.c_str()), &picture, nullptr, nullptr);
  return status == XpmSuccess ? picture : 0;
}

XtPointer AsData(uintptr_t value) { return reinterpret_cast<XtPointer>(value); }

}  // namespace

static Widget g_buttons[TOOLBAR_BUTTONS];

void CreateToolbar(Widget row) {
  /* The toolbar's buttons and their commands are not built yet: the row
     stays empty and every slot is NULL. */
  (void)row;
  for (Widget &b : g_buttons) b = nullptr;
}

Widget CreateIconButton(Widget parent, const char *path, long id) {
  std::string file = path ? path : "";
  Pixmap picture = parent ? ReadPicture(parent, file) : 0;
  Widget b = nullptr;
  if (picture) {
    b = XtVaCreateManagedWidget("IconButton", xmPushButtonWidgetClass, parent, XmNlabelType,
                                XmPIXMAP, XmNlabelPixmap, picture, XmNlabelInsensitivePixmap,
                                picture, XmNshadowThickness, 0, nullptr);
  } else {
    fprintf(stderr, "Unable to load icon %s\n", file.c_str());
    if (!parent) return nullptr;
    std::string name = file.substr(file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1);
    name = name.substr(0, name.find('.'));
    XmString label = XmStringCreateLocalized(const_cast<char *>(name.c_str()));
    b = XtVaCreateManagedWidget("IconButton", xmPushButtonWidgetClass, parent, XmNlabelString,
                                label, nullptr);
    XmStringFree(label);
  }
  XtAddEventHandler(b, EnterWindowMask, False, IconQuickHelpCb,
                    reinterpret_cast<XtPointer>(static_cast<intptr_t>(id)));
  if (!picture) return b;
  size_t dot = file.rfind(".xpm");
  std::string hoverPath = (dot == std::string::npos ? file : file.substr(0, dot)) + "_a.xpm";
  Pixmap hover = ReadPicture(parent, hoverPath);
  if (hover) {
    XtVaSetValues(b, XmNuserData, AsData(hover), nullptr);
    XtAddEventHandler(b, EnterWindowMask, False, IconHoverCb, nullptr);
    XtAddEventHandler(b, LeaveWindowMask, False, IconHoverCb, AsData(picture));
  }
  return b;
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
