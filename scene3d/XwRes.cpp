// The X resource helpers: thin wrappers with common defaults, warnings
// through the toolkit, and the font fallback "fixed".
#include "XwRes.h"

#include "runtime/replacefile.h"

#include <X11/Intrinsic.h>
#include <X11/Xutil.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace zelv {

namespace {

// Opens display connections, creates drawing resources on the default screen, and moves images and
// output files about. Two things outlive a call: a process-wide default display name, and a set of
// missing font names kept per connection. Text becomes an image by measuring its ink, drawing it
// into a temporary one-bit pixmap and reading that back. Pixel access writes bytes directly for
// 8-bit images and goes through Xlib for other layouts. File copies and shell commands run
// independently of any display.
struct DefaultDisplay {
  bool set = false;
  std::string name;
};

// The static local is built on first use, so callers running during static initialisation find it
// ready.
DefaultDisplay &Default() {
  static DefaultDisplay d;
  return d;
}

void Warn(const char *text) { XtWarning(const_cast<char *>(text)); }

int Screen(Display *display) { return DefaultScreen(display); }

// The fonts found missing on a display connection, each reported once: the
// record hangs on the display's own extension data, which Xlib frees with
// the display.
struct MissingFonts {
  std::set<std::string> names;
};

// Xlib calls this while closing the display and frees the XExtData itself afterwards, so only the
// private record is deleted here.
int FreeMissingFonts(XExtData *data) {
  delete reinterpret_cast<MissingFonts *>(data->private_data);
  return 0;
}

// Finds the record by the address of FreeMissingFonts, which serves as its tag in the extension
// list, and creates it on the first miss of a connection.
MissingFonts *MissingFontsOf(Display *display) {
  XEDataObject object;
  object.display = display;
  XExtData **list = XEHeadOfExtensionList(object);
  for (XExtData *data = *list; data; data = data->next)
    if (data->free_private == FreeMissingFonts)
      return reinterpret_cast<MissingFonts *>(data->private_data);
  // A number of its own, so that no extension finds the record as its data.
  XExtCodes *codes = XAddExtension(display);
  // Xlib releases this block with its own C free, so it must not come from new.
  auto *data = static_cast<XExtData *>(calloc(1, sizeof(XExtData)));
  if (!codes || !data) {
    free(data);
    return nullptr;
  }
  auto *missing = new MissingFonts;
  data->number = codes->extension;
  data->free_private = FreeMissingFonts;
  data->private_data = reinterpret_cast<XPointer>(missing);
  XAddToExtensionList(list, data);
  return missing;
}

// Whether the font is found missing on the display for the first time.
bool FirstMiss(Display *display, const char *name) {
  MissingFonts *missing = MissingFontsOf(display);
  // Without a record every miss counts as the first, so a warning may repeat but is not lost.
  // Otherwise insert reports true only for a name not yet in the set.
  return !missing || missing->names.insert(name).second;
}

}  // namespace

void XwSetDefaultDisplayName(const char *name) {
  Default().set = name != nullptr;
  Default().name = name ? name : "";
}

Display *XwTryOpenDisplay(const char *name) {
  // An explicit name wins over the default. If neither is given, the null passes on and
  // XOpenDisplay reads the DISPLAY environment variable.
  if (!name && Default().set) name = Default().name.c_str();
  return XOpenDisplay(name);
}

Display *XwOpenDisplay(const char *name) {
  Display *display = XwTryOpenDisplay(name);
  if (!display) XtError(const_cast<char *>("Verbindung zum X-Server nicht moeglich"));
  return display;
}

void XwCloseDisplay(Display *display) { XCloseDisplay(display); }

Window XwCreateWindow(Display *display, int width, int height) {
  const int s = Screen(display);
  // The argument after the size is the border width, followed by the border pixel (white) and the
  // background pixel (black).
  Window w = XCreateSimpleWindow(display, RootWindow(display, s), 0, 0, width, height, 1,
                                 WhitePixel(display, s), BlackPixel(display, s));
  if (!w) {
    Warn("cannot create window");
    return 0;
  }
  XMapWindow(display, w);
  // Sends the buffered requests now, since the caller may not make another call that flushes them.
  XFlush(display);
  return w;
}

void XwDestroyWindow(Display *display, Window window) { XDestroyWindow(display, window); }

Pixmap XwCreatePixmap(Display *display, int width, int height) {
  const int s = Screen(display);
  Pixmap p = XCreatePixmap(display, RootWindow(display, s), width, height, DefaultDepth(display, s));
  if (!p) Warn("cannot create pixmap");
  return p;
}

void XwFreePixmap(Display *display, Pixmap pixmap) { XFreePixmap(display, pixmap); }

Pixmap XwCreateBitmap(Display *display, int width, int height) {
  Pixmap p = XCreatePixmap(display, RootWindow(display, Screen(display)), width, height, 1);
  if (!p) Warn("cannot create bitmap");
  return p;
}

void XwFreeBitmap(Display *display, Pixmap bitmap) { XFreePixmap(display, bitmap); }

GC XwCreateGC(Display *display, Drawable drawable) {
  const int s = Screen(display);
  XGCValues values;
  // These are pixels of the default screen. On a one-bit drawable they need not mean 1 and 0, so
  // XwTextToImage sets its own.
  values.foreground = BlackPixel(display, s);
  values.background = WhitePixel(display, s);
  GC gc = XCreateGC(display, drawable, GCForeground | GCBackground, &values);
  if (!gc) Warn("cannot create gc");
  return gc;
}

void XwFreeGC(Display *display, GC gc) { XFreeGC(display, gc); }

// ---- fonts and texts
XFontStruct *XwLoadFont(Display *display, const char *name) {
  XFontStruct *font = nullptr;
  if (name) {
    font = XLoadQueryFont(display, name);
    // FirstMiss records the name as a side effect, so it must run only after the load has failed.
    if (!font && FirstMiss(display, name)) {
      const std::string message = std::string("cannot load font '") + name + "'; using 'fixed'";
      Warn(message.c_str());
    }
  }
  if (!font) font = XLoadQueryFont(display, "fixed");
  if (!font) XtError(const_cast<char *>("cannot load any font"));
  return font;
}

void XwFreeFont(Display *display, XFontStruct *font) { XFreeFont(display, font); }

void XwTextExtents(XFontStruct *font, const char *text, int *x, int *y, int *width, int *height) {
  *x = 0;
  *y = font->ascent;
  *width = XTextWidth(font, text, static_cast<int>(strlen(text)));
  *height = font->ascent + font->descent;
}

void XwTextInkExtents(XFontStruct *font, const char *text, int *x, int *y, int *width,
                      int *height) {
  int direction, ascent, descent;
  XCharStruct overall;
  memset(&overall, 0, sizeof overall);
  XTextExtents(font, text, static_cast<int>(strlen(text)), &direction, &ascent, &descent,
               &overall);
  *x = overall.lbearing;
  *y = overall.ascent;
  *width = overall.lbearing + overall.rbearing;
  *height = overall.ascent + overall.descent;
}

// ---- images
XImage *XwCreateImage(Display *display, int width, int height) {
  // A negative size would wrap round to a huge allocation.
  if (width < 0 || height < 0) return nullptr;
  const int s = Screen(display);
  const int depth = DefaultDepth(display, s);
  const int format = depth == 1 ? XYPixmap : ZPixmap;
  // Byte padding keeps rows of 8-bit images free of filler: a width of 13 takes 13 bytes, not 16,
  // so the offset y * width + x is also the byte's position in the data.
  const int pad = depth >= 2 && depth <= 8 ? 8 : 32;
  XImage *image = XCreateImage(display, DefaultVisual(display, s), depth, format, 0, nullptr,
                               width, height, pad, 0);
  if (!image) return nullptr;
  size_t bytes = static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height);
  // An XYPixmap stores one full plane per bit of depth, each bytes_per_line * height long.
  if (format == XYPixmap) bytes *= static_cast<size_t>(depth);
  // At least one byte is requested, so a null result means failure even for an image of zero size.
  // The pixels start out undefined.
  image->data = static_cast<char *>(malloc(bytes ? bytes : 1));
  if (!image->data) {
    XDestroyImage(image);
    return nullptr;
  }
  return image;
}

void XwDestroyImage(XImage *image) {
  if (!image) return;
  free(image->data);
  // XDestroyImage would free the data as well, so the pointer is cleared to avoid a second free.
  image->data = nullptr;
  XDestroyImage(image);
}

namespace {

bool IsByteImage(const XImage *image) { return image->format == ZPixmap && image->depth == 8; }

// The pixel of offset form (-x) or (x, y) as x and y.
void Place(const XImage *image, int x, int y, long *px, long *py) {
  if (x < 0) {
    // With width 10, x = -23 gives offset 23, hence column 3 of row 2. Offset 0 is not negative
    // and takes the other branch, so the first pixel needs y = 0 too.
    const long offset = -static_cast<long>(x);
    *px = offset % image->width;
    *py = offset / image->width;
  } else {
    *px = x;
    *py = y;
  }
}

}  // namespace

void XwFillImage(XImage *image, unsigned long pixel) {
  if (IsByteImage(image)) {
    // One call covers all rows, any padding included, and only the low byte of the pixel counts.
    memset(image->data, static_cast<int>(pixel & 0xff),
           static_cast<size_t>(image->bytes_per_line) * image->height);
    return;
  }
  for (int y = 0; y < image->height; y++)
    for (int x = 0; x < image->width; x++) XPutPixel(image, x, y, pixel);
}

void XwPutPixel(XImage *image, int x, int y, unsigned long pixel) {
  if (IsByteImage(image)) {
    // The negative form indexes the data directly, while the other steps by bytes_per_line. They
    // agree when rows are unpadded: at width 13, (3, 2) and -29 both reach byte 29.
    const size_t at = x < 0 ? static_cast<size_t>(-static_cast<long>(x))
                            : static_cast<size_t>(y) * image->bytes_per_line + x;
    reinterpret_cast<unsigned char *>(image->data)[at] = static_cast<unsigned char>(pixel);
    return;
  }
  long px, py;
  Place(image, x, y, &px, &py);
  XPutPixel(image, static_cast<int>(px), static_cast<int>(py), pixel);
}

unsigned long XwGetPixel(XImage *image, int x, int y) {
  if (IsByteImage(image)) {
    const size_t at = x < 0 ? static_cast<size_t>(-static_cast<long>(x))
                            : static_cast<size_t>(y) * image->bytes_per_line + x;
    return reinterpret_cast<const unsigned char *>(image->data)[at];
  }
  long px, py;
  Place(image, x, y, &px, &py);
  return XGetPixel(image, static_cast<int>(px), static_cast<int>(py));
}

void XwPutImage(Display *display, XImage *image, Drawable drawable, GC gc, int x, int y,
                int width, int height) {
  // The position serves as both source and destination, so a part of the image lands at its own
  // place. For an image 100 wide and x = 30, a width of 0 becomes 70.
  if (width == 0) width = image->width - x;
  if (height == 0) height = image->height - y;
  XPutImage(display, drawable, gc, image, x, y, x, y, width, height);
}

XImage *XwGetImage(Display *display, Drawable drawable, int x, int y, int width, int height) {
  Window root;
  int gx, gy;
  unsigned gw, gh, border, depth;
  if (!XGetGeometry(display, drawable, &root, &gx, &gy, &gw, &gh, &border, &depth))
    return nullptr;
  if (width == 0) width = static_cast<int>(gw) - x;
  if (height == 0) height = static_cast<int>(gh) - y;
  // Plane mask 1 fetches the lowest bit plane only, which is all that a bitmap has.
  return XGetImage(display, drawable, x, y, width, height, 1, XYPixmap);
}

XImage *XwTextToImage(Display *display, XFontStruct *font, const char *text) {
  int x, y, width, height;
  XwTextInkExtents(font, text, &x, &y, &width, &height);
  // A text without ink (empty, or blanks only) has no image: a bitmap of
  // no size would be an X protocol error.
  if (width <= 0 || height <= 0) return nullptr;
  Pixmap bitmap = XwCreateBitmap(display, width, height);
  if (!bitmap) return nullptr;
  GC gc = XwCreateGC(display, bitmap);
  if (!gc) {
    XwFreeBitmap(display, bitmap);
    return nullptr;
  }
  XSetFont(display, gc, font->fid);
  // A new pixmap has undefined contents, so it is cleared before the text is drawn.
  XSetForeground(display, gc, 0);
  XFillRectangle(display, bitmap, gc, 0, 0, width, height);
  // XDrawImageString also paints the background box behind the characters, so the background must
  // be 0 as well.
  XSetBackground(display, gc, 0);
  XSetForeground(display, gc, 1);
  // The origin sits at the left bearing. With bearings 2 and 30 the ink runs from column 4 to 32,
  // ending at the bitmap's width of 2 + 30.
  XDrawImageString(display, bitmap, gc, x, y, text, static_cast<int>(strlen(text)));
  XImage *image = XwGetImage(display, bitmap, 0, 0, 0, 0);
  // XGetImage has already copied the pixels to the client, so the temporaries can go. The caller
  // releases the image.
  XwFreeGC(display, gc);
  XwFreeBitmap(display, bitmap);
  return image;
}

// ---- files
int XwCopyFile(const char *destination, const char *source) {
  FILE *in = fopen(source, "rb");
  // The source is opened first, so a missing one leaves the destination untouched.
  if (!in) return 0;
  // Wherever fopen(destination, "w") writes: a plain file is replaced
  // whole, so the previous picture stays until the new one is on the disk.
  quonfile::ReplacingFile out(destination ? destination : "", quonfile::ReplacingFile::NO_BACKUP,
                              quonfile::ReplacingFile::AS_OPEN_WRITES);
  if (!out.Stream()) {
    fclose(in);
    return 0;
  }
  char buffer[65536];
  size_t n;
  bool ok = true;
  while ((n = fread(buffer, 1, sizeof buffer, in)) > 0)
    if (fwrite(buffer, 1, n, out.Stream()) != n) {
      ok = false;
      break;
    }
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart, so a
  // truncated copy is not committed.
  if (ferror(in)) ok = false;
  fclose(in);
  return ok && out.Commit() ? 1 : 0;
}

void XwAppendFile(FILE *stream, const char *source) {
  FILE *in = fopen(source, "rb");
  if (in) {
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) fwrite(buffer, 1, n, stream);
    fclose(in);
  }
  // The flush happens even when the source could not be opened.
  fflush(stream);
}

int XwSystem(const char *command, const char *first, const char *second) {
  // The names reach the shell as its positional parameters "$1" and "$2".
  std::string script;
  int used = 0;
  // "conv %s %s" becomes conv "$1" "$2". A "%%" is consumed as a pair, so "%%s" yields a literal
  // "%s", and a third "%s" is copied unchanged.
  for (const char *c = command; *c; c++) {
    if (c[0] == '%' && c[1] == '%') {
      script += '%';
      c++;
    } else if (c[0] == '%' && c[1] == 's' && used < 2) {
      script += used == 0 ? "\"$1\"" : "\"$2\"";
      used++;
      c++;
    } else {
      script += *c;
    }
  }
  // Pending output reaches its files before the command starts, so a command reading a file still
  // open here finds the data written so far.
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // The "sh" after the script fills $0, so the names land in $1 and $2. A null name is passed as
    // an empty string because a null would end the argument list.
    execl("/bin/sh", "sh", "-c", script.c_str(), "sh", first ? first : "",
          second ? second : "", static_cast<char *>(nullptr));
    // _exit skips the exit handlers and stream buffers that the child inherited from the parent.
    _exit(127);
  }
  int status;
  // A signal can interrupt the wait, which is then resumed; any other error gives up.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // A command ended by a signal has no exit status.
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace zelv
