// Pictures of the runtime library: XPM files into pixmaps and the picture
// button.
#include <Xm/XQuon.h>

#include <X11/xpm.h>
#include <Xm/DrawnB.h>

extern "C" {

Pixmap QLoadXPM(Widget w, char *file) {
  if (!w || !XtIsObject(w) || !file) return 0;
  Display *dpy = XtDisplayOfObject(w);
  Window root = RootWindowOfScreen(XtScreenOfObject(w));
  Pixmap pixmap = 0;
  int status = XpmReadFileToPixmap(dpy, root, file, &pixmap, nullptr, nullptr);
  if (status != XpmSuccess) {
    if (pixmap) XFreePixmap(dpy, pixmap);
    return 0;
  }
  return pixmap;
}

int QCheckXpmStatus(int status) {
  switch (status) {
    case XpmSuccess:
      return 1;
    case XpmColorError:
    case XpmOpenFailed:
    case XpmFileInvalid:
    case XpmNoMemory:
    case XpmColorFailed:
      return 0;
    default:
      XtWarning("Unknown XPM error-message");
      return 0;
  }
}

Widget QCreatePixmapButton(Widget parent, String name, char *file, ArgList args, Cardinal n) {
  (void)file;  // picture files are not drawn by this button yet
  XtSetArg(args[n], XmNrecomputeSize, False);
  return XmCreateDrawnButton(parent, name, args, n + 1);
}

}  // extern "C"
