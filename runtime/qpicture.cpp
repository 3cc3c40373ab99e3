// Pictures of the runtime library: XPM, bitmap and XWD files into pixmaps
// and windows, XPM and XWD files from pixmaps and windows, the picture,
// drawn and animation buttons, quick help, named colours, keyboard focus and
// popup menus.
#include <Xm/XQuon.h>
#include <Xm/QImage.h>

#include "runtime/picturefile.h"
#include "runtime/replacefile.h"

#include <X11/xpm.h>
#include <Xm/DrawnB.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The one GC every picture, drawn and animation button draws with: made on
// the root window of the first screen that needs it (again when a later
// widget lives on another display).
GC SharedGC(Widget w) {
  static GC gc = nullptr;
  static Display *gc_display = nullptr;
  Display *dpy = XtDisplay(w);
  if (!gc || gc_display != dpy) {
    gc = XCreateGC(dpy, RootWindowOfScreen(XtScreen(w)), 0, nullptr);
    gc_display = dpy;
  }
  return gc;
}

bool Readable(const std::string &path) { return access(path.c_str(), R_OK) == 0; }

// The XPM picture in a file, for the screen's root window: the file the
// XPM library opens for the name is checked first (quonpicture::CheckFile),
// and the library then reads that very file through its descriptor. A
// compressed file, which the library unpacks and finds again by the name,
// is checked by its unpacked text. 0 unless the status is XpmSuccess.
Pixmap ReadXpm(Screen *screen, const char *path) {
  const std::string file = quonpicture::XpmLibraryFile(path);
  if (file.empty()) return 0;
  Display *dpy = DisplayOfScreen(screen);
  Window root = RootWindowOfScreen(screen);
  Pixmap pixmap = 0;
  int fd = -1;
  if (quonpicture::CheckFile(file, &fd) != quonpicture::Verdict::kFits) return 0;
  int status;
  if (quonpicture::Compressed(file)) {
    close(fd);
    status = XpmReadFileToPixmap(dpy, root, const_cast<char *>(path), &pixmap, nullptr, nullptr);
  } else {
    std::string name = "/proc/self/fd/" + std::to_string(fd);
    struct stat st;
    if (stat(name.c_str(), &st) != 0) name = file;  // no /proc
    status = XpmReadFileToPixmap(dpy, root, &name[0], &pixmap, nullptr, nullptr);
    close(fd);
  }
  if (status != XpmSuccess) {
    if (pixmap) XFreePixmap(dpy, pixmap);
    return 0;
  }
  return pixmap;
}

// Whether Motif's image cache may be asked for a name: the file it opens
// for it (ImageCacheFile) must pass the check a picture library's file
// passes (quonpicture::CheckFile). A name with no file behind it may still
// be an image the cache holds, and a directory holds no picture.
bool MayLookUpImage(Screen *screen, const char *name) {
  if (!name) return false;
  const std::string file = quonpicture::ImageCacheFile(DisplayOfScreen(screen), name);
  struct stat st;
  if (file.empty() || stat(file.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return true;
  return quonpicture::CheckFile(file) == quonpicture::Verdict::kFits;
}

bool ValidWidget(Widget w) { return w && XtIsObject(w); }

// The window an expose or resize callback names, else the button's own.
Window CallbackWindow(Widget w, XtPointer call) {
  auto *cbs = static_cast<XmDrawnButtonCallbackStruct *>(call);
  if (cbs && cbs->window) return cbs->window;
  return XtWindow(w);
}

// Copies the picture into the button's window: with shadow thickness s the
// pixmap's area of (width - 4s) x (height - 4s) from its corner goes to
// (2s, 2s).
void DrawInButton(Widget w, Window window, Pixmap pixmap) {
  if (!pixmap || !window) return;
  Dimension width = 0, height = 0, shadow = 0;
  XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, XmNshadowThickness, &shadow, nullptr);
  int s = shadow;
  int cw = width - 4 * s, ch = height - 4 * s;
  if (cw <= 0 || ch <= 0) return;
  XCopyArea(XtDisplay(w), pixmap, window, SharedGC(w), 0, 0, static_cast<unsigned>(cw),
            static_cast<unsigned>(ch), 2 * s, 2 * s);
}

// Copies a pixmap into the widget's window at (0, 0) in the widget's size.
void CopyToWindow(Widget w, Pixmap pixmap) {
  Dimension width = 0, height = 0;
  XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
  if (width && height)
    XCopyArea(XtDisplay(w), pixmap, XtWindow(w), SharedGC(w), 0, 0, width, height, 0, 0);
}

// A new pixmap of the screen's default depth holding the XWD file's image;
// 0 when the file cannot be read or its image does not fit the screen.
Pixmap LoadXWDPixmap(Widget w, const char *file) {
  XImage *image = ReadXWD(file, w);
  if (!image) return 0;
  Display *dpy = XtDisplay(w);
  int depth = DefaultDepthOfScreen(XtScreen(w));
  Pixmap pixmap = 0;
  if (image->format == XYBitmap || image->depth == depth) {
    pixmap = XCreatePixmap(dpy, XtWindow(w), static_cast<unsigned>(image->width),
                           static_cast<unsigned>(image->height), static_cast<unsigned>(depth));
    if (pixmap)
      XPutImage(dpy, pixmap, SharedGC(w), image, 0, 0, 0, 0, static_cast<unsigned>(image->width),
                static_cast<unsigned>(image->height));
  }
  XDestroyImage(image);
  return pixmap;
}

// ---- Animation buttons --------------------------------------------------------

struct AnimRec {
  Widget button;
  int current;
  int frames;
  int steps;
  int delay;
  Pixmap *table;
  XtIntervalId timer;
};

// Ends the animation for good: no further tick, the frames are released.
void EndAnimation(AnimRec *anim) {
  if (anim->timer) XtRemoveTimeOut(anim->timer);
  anim->timer = 0;
  if (anim->table) {
    Display *dpy = XtDisplay(anim->button);
    for (int i = 0; i < anim->frames; i++)
      if (anim->table[i]) XFreePixmap(dpy, anim->table[i]);
    free(anim->table);
    anim->table = nullptr;
  }
}

// The button goes away: a pending tick must not reach it.
void AnimButtonDestroyCb(Widget, XtPointer client, XtPointer) {
  auto *anim = static_cast<AnimRec *>(client);
  EndAnimation(anim);
  free(anim);
}

// A picture button destroyed before its picture was loaded.
void FreeNameCb(Widget, XtPointer client, XtPointer) { free(client); }

void FreeFrames(Display *dpy, Pixmap *table, int frames) {
  for (int i = 0; i < frames; i++)
    if (table[i]) XFreePixmap(dpy, table[i]);
  free(table);
}

}  // namespace

extern "C" {

Pixmap QLoadXPM(Widget w, char *file) {
  if (!ValidWidget(w) || !file) return 0;
  return ReadXpm(XtScreenOfObject(w), file);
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

Pixmap QGetBitmap(Widget w, char *name) {
  if (!name || !MayLookUpImage(XtScreen(w), name)) return 0;
  Pixel fg = 0, bg = 0;
  XtVaGetValues(w, XmNforeground, &fg, XmNbackground, &bg, nullptr);
  Pixmap pixmap = XmGetPixmap(XtScreen(w), name, fg, bg);
  return pixmap == XmUNSPECIFIED_PIXMAP ? 0 : pixmap;
}

Pixmap QLoadPixmap(Widget w, char *file, int *kind) {
  if (!ValidWidget(w) || !file) return 0;
  Pixmap pixmap = QLoadXPM(w, file);
  if (pixmap) return pixmap;
  pixmap = QGetBitmap(w, file);
  if (kind) *kind = pixmap ? 3 : 1;
  return pixmap;
}

Pixmap QLoadPixmapFile(Widget w, char *file, int kind) { return QLoadPixmap(w, file, &kind); }

Pixmap QShowXPM(Widget w, char *file) {
  if (!ValidWidget(w) || !XtIsWidget(w) || !XtWindow(w)) return 0;
  Pixmap pixmap = QLoadXPM(w, file);
  if (pixmap) CopyToWindow(w, pixmap);
  return pixmap;
}

int QSaveXPM(Widget w, char *file, Pixmap pixmap) {
  if (!ValidWidget(w) || !file) return 0;
  return XpmWriteFileFromPixmap(XtDisplayOfObject(w), file, pixmap, 0, nullptr) == XpmSuccess;
}

Pixmap QLoadXWD(Widget w, char *file) {
  if (!ValidWidget(w) || !XtIsWidget(w) || !XtWindow(w) || !file) return 0;
  return LoadXWDPixmap(w, file);
}

Pixmap QShowXWD(Widget w, char *file) {
  Pixmap pixmap = QLoadXWD(w, file);
  if (pixmap) CopyToWindow(w, pixmap);
  return pixmap;
}

int QWritePixmapXWD(Widget w, char *path, Pixmap pixmap) {
  if (!ValidWidget(w) || !path || !pixmap) return 0;
  ImageRec *image = CaptureDrawable(w, pixmap, DefaultColormapOfScreen(XtScreenOfObject(w)));
  if (!image) return 0;
  int written = WriteXWD(path, image) == 0;
  ReleaseImage(image);
  return written;
}

int QSaveWindowXWD(Widget w, char *path) {
  if (!ValidWidget(w) || !XtIsWidget(w) || !XtWindow(w) || !path) return 0;
  Dimension width = 0, height = 0;
  XtVaGetValues(w, XmNwidth, &width, XmNheight, &height, nullptr);
  if (!width || !height) return 0;
  Display *dpy = XtDisplay(w);
  Pixmap pixmap = XCreatePixmap(dpy, XtWindow(w), width, height,
                                static_cast<unsigned>(DefaultDepthOfScreen(XtScreen(w))));
  if (!pixmap) return 0;
  // The window as shown, its child windows included.
  XGCValues values;
  values.subwindow_mode = IncludeInferiors;
  GC gc = XCreateGC(dpy, pixmap, GCSubwindowMode, &values);
  XCopyArea(dpy, XtWindow(w), pixmap, gc, 0, 0, width, height, 0, 0);
  XFreeGC(dpy, gc);
  int written = QWritePixmapXWD(w, path, pixmap);
  XFreePixmap(dpy, pixmap);
  return written;
}

Pixel QGetPixel(char *colour_name, Widget w) {
  if (!ValidWidget(w)) return 0;
  Display *dpy = XtDisplayOfObject(w);
  Screen *screen = DefaultScreenOfDisplay(dpy);
  XColor exact, shown;
  if (colour_name &&
      XAllocNamedColor(dpy, DefaultColormapOfScreen(screen), colour_name, &shown, &exact))
    return shown.pixel;
  return BlackPixelOfScreen(screen);
}

// ---- Picture buttons ----------------------------------------------------------

void PixmapButtonCb(Widget w, XtPointer client, XtPointer call) {
  if (!XtWindow(w)) {
    XtWarning("PixmapButtonCb: Parent not realized");
    return;
  }
  if (!XtIsManaged(w)) {
    XtWarning("PixmapButtonCb: Parent is not managed");
    return;
  }
  DrawInButton(w, CallbackWindow(w, call),
               static_cast<Pixmap>(reinterpret_cast<uintptr_t>(client)));
}

void QPixmapButtonLoadCb(Widget w, XtPointer client, XtPointer call) {
  auto *name = static_cast<char *>(client);
  if (!name || !*name) return;
  std::string path = name;
  if (!Readable(path)) {
    path += ".0";
    if (!Readable(path)) {
      printf("Unable to find pixmap: %s\n", name);
      return;
    }
  }
  if (!XtWindow(w)) return;
  Pixmap pixmap = LoadXWDPixmap(w, path.c_str());
  if (!pixmap) return;
  XtPointer data = reinterpret_cast<XtPointer>(static_cast<uintptr_t>(pixmap));
  PixmapButtonCb(w, data, call);
  XtAddCallback(w, XmNexposeCallback, PixmapButtonCb, data);
  XtRemoveCallback(w, XmNexposeCallback, QPixmapButtonLoadCb, client);
  XtRemoveCallback(w, XmNdestroyCallback, FreeNameCb, client);
  free(name);
}

Widget QCreatePixmapButton(Widget parent, String name, char *file, ArgList args, Cardinal n) {
  XtSetArg(args[n], XmNrecomputeSize, False);
  Widget button = XmCreateDrawnButton(parent, name, args, n + 1);
  if (QStringNonEmpty(file)) {
    char *copy = strdup(file);
    XtAddCallback(button, XmNexposeCallback, QPixmapButtonLoadCb, copy);
    XtAddCallback(button, XmNdestroyCallback, FreeNameCb, copy);
  }
  return button;
}

// ---- Drawn buttons ------------------------------------------------------------

void QDrawnButtonExposeCb(Widget w, XtPointer client, XtPointer call) {
  DrawInButton(w, CallbackWindow(w, call),
               static_cast<Pixmap>(reinterpret_cast<uintptr_t>(client)));
}

Widget QCreateDrawnButton(Widget parent, String name, char *file, ArgList args, Cardinal n) {
  /* A button without a picture comes as null or, from generated code, as
     the text "(null)": both are taken quietly and give no picture. */
  std::string path = file ? file : "(null)";
  if (file && path != "(null)" && !Readable(path)) printf("Unable to find bitmap: %s\n", file);
  Pixel fg = 0, bg = 0;
  XtVaGetValues(parent, XmNforeground, &fg, XmNbackground, &bg, nullptr);
  Pixmap pixmap = MayLookUpImage(XtScreen(parent), path.c_str())
                      ? XmGetPixmap(XtScreen(parent), const_cast<char *>(path.c_str()), fg, bg)
                      : XmUNSPECIFIED_PIXMAP;
  Widget button = XmCreateDrawnButton(parent, name, args, n);
  if (pixmap != XmUNSPECIFIED_PIXMAP) {
    XtPointer data = reinterpret_cast<XtPointer>(static_cast<uintptr_t>(pixmap));
    XtAddCallback(button, XmNexposeCallback, QDrawnButtonExposeCb, data);
    XtAddCallback(button, XmNresizeCallback, QDrawnButtonExposeCb, data);
  }
  return button;
}

// ---- Animation buttons --------------------------------------------------------

void QAnimButtonStepCb(XtPointer client, XtIntervalId *) {
  auto *anim = static_cast<AnimRec *>(client);
  if (!anim) return;
  anim->timer = 0;  // this tick has fired
  Widget w = anim->button;
  if (!anim->table) return;
  if (!XtWindow(w) || !XtIsManaged(w)) {
    EndAnimation(anim);
    return;
  }
  DrawInButton(w, XtWindow(w), anim->table[anim->current]);
  anim->current = (anim->current + 1) % anim->frames;
  if (--anim->steps <= 0) {
    EndAnimation(anim);
    return;
  }
  anim->timer = XtAppAddTimeOut(XtWidgetToApplicationContext(w),
                                static_cast<unsigned long>(anim->delay), QAnimButtonStepCb, anim);
}

void QAnimButtonStartCb(Widget w, XtPointer client, XtPointer) {
  auto *anim = static_cast<AnimRec *>(client);
  XtRemoveCallback(w, XmNexposeCallback, QAnimButtonStartCb, client);
  if (!anim || !anim->table) return;
  anim->timer = XtAppAddTimeOut(XtWidgetToApplicationContext(w),
                                static_cast<unsigned long>(anim->delay), QAnimButtonStepCb, anim);
}

Widget QCreateAnimButton(Widget parent, String name, char *base, int frames, int loops, int delay,
                         ArgList args, Cardinal n) {
  if (frames <= 0 || !base) return XmCreateDrawnButton(parent, name, args, n);
  if (loops <= 0) loops = INT_MAX / frames;
  auto *table = static_cast<Pixmap *>(calloc(static_cast<size_t>(frames), sizeof(Pixmap)));
  auto *anim = static_cast<AnimRec *>(calloc(1, sizeof(AnimRec)));
  bool failed = !table || !anim;
  std::string b = base;
  std::string probe = b + ".0";
  if (!Readable(probe)) {
    probe = b + "_0";
    if (!Readable(probe)) {
      printf("Unable to find animation: %s\n", base);
      failed = true;
    }
  }
  Display *dpy = XtDisplay(parent);
  Window root = RootWindowOfScreen(XtScreen(parent));
  if (table) {
    if (Pixmap first = ReadXpm(XtScreen(parent), probe.c_str())) {
      XFreePixmap(dpy, first);
      for (int i = 0; i < frames; i++) {
        std::string path = b + "_" + std::to_string(i);
        table[i] = ReadXpm(XtScreen(parent), path.c_str());
        if (!table[i]) {
          printf("ERROR: Can't load file %s\n", path.c_str());
          failed = true;
        }
      }
    } else {
      Pixel fg = 0, bg = 0;
      XtVaGetValues(parent, XmNforeground, &fg, XmNbackground, &bg, nullptr);
      for (int i = 0; i < frames; i++) {
        std::string path = b + "." + std::to_string(i);
        Pixmap p = MayLookUpImage(XtScreen(parent), path.c_str())
                       ? XmGetPixmap(XtScreen(parent), const_cast<char *>(path.c_str()), fg, bg)
                       : XmUNSPECIFIED_PIXMAP;
        if (p == XmUNSPECIFIED_PIXMAP) {
          printf("ERROR: Can't load file %s\n", path.c_str());
          failed = true;
        } else {
          // A copy the animation owns: the image cache keeps its own.
          Window r;
          int x, y;
          unsigned pw, ph, border, depth;
          XGetGeometry(dpy, p, &r, &x, &y, &pw, &ph, &border, &depth);
          table[i] = XCreatePixmap(dpy, root, pw, ph, depth);
          GC gc = XCreateGC(dpy, table[i], 0, nullptr);
          XCopyArea(dpy, p, table[i], gc, 0, 0, pw, ph, 0, 0);
          XFreeGC(dpy, gc);
          XmDestroyPixmap(XtScreen(parent), p);
        }
      }
    }
  }
  Widget button = XmCreateDrawnButton(parent, name, args, n);
  if (failed) {
    if (table) FreeFrames(dpy, table, frames);
    free(anim);
    return button;
  }
  long steps = static_cast<long>(frames) * loops;
  anim->button = button;
  anim->frames = frames;
  anim->steps = steps > INT_MAX ? INT_MAX : static_cast<int>(steps);
  anim->delay = delay > 0 ? delay : 0;
  anim->table = table;
  XtAddCallback(button, XmNexposeCallback, QAnimButtonStartCb, anim);
  XtAddCallback(button, XmNdestroyCallback, AnimButtonDestroyCb, anim);
  return button;
}

// ---- Quick help, focus and popup menus ------------------------------------------

void QSetQuickhelp(Widget w, XtPointer client, XEvent *, Boolean *) {
  auto *data = static_cast<USER_DATA *>(client);
  if (!data || !ValidWidget(w) || !ValidWidget(data->Qhelp_widget)) return;
  XmTextSetString(data->Qhelp_widget, data->Qhelp_name ? data->Qhelp_name : const_cast<char *>(""));
}

void QDestroyQuickhelp(Widget, XtPointer client, XtPointer) {
  auto *data = static_cast<USER_DATA *>(client);
  if (!data) return;
  free(data->Qhelp_name);
  free(data);
}

char *QGetQuickHelp(Widget w) {
  static char empty[1] = "";
  static String text = nullptr;
  if (!ValidWidget(w)) return empty;
  XtResource resource = {const_cast<char *>("quickhelp"),
                         const_cast<char *>("Quickhelp"),
                         const_cast<char *>(XmRString),
                         sizeof(String),
                         0,
                         const_cast<char *>(XmRImmediate),
                         nullptr};
  text = nullptr;
  XtGetSubresources(w, &text, const_cast<char *>("help"), const_cast<char *>("Help"), &resource, 1,
                    nullptr, 0);
  return text ? text : empty;
}

void QPostPopupMenu(Widget, XtPointer client, XEvent *event, Boolean *) {
  Widget menu = static_cast<Widget>(client);
  if (!menu || !event || event->type != ButtonPress || event->xbutton.button != Button3) return;
  XmMenuPosition(menu, &event->xbutton);
  XtManageChild(menu);
}

void QSetFocus(Widget w) {
  if (ValidWidget(w)) XmProcessTraversal(w, XmTRAVERSE_CURRENT);
}

void QSetFocusCb(Widget, XtPointer client, XtPointer) {
  if (client) XmProcessTraversal(static_cast<Widget>(client), XmTRAVERSE_CURRENT);
}

}  // extern "C"
