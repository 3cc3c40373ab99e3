// Files in an XmHTML view: reading a file as a document (HTML and plain
// text as they are, an image wrapped into a small page), showing a file at
// an anchor, following local links with the help history, back and forward.
// Only this module of the runtime library needs XmHTML.
#include "Xm/XQuon.h"
#include "runtime/picturefile.h"
#include "runtime/qhtmlbase.h"
#include "runtime/replacefile.h"

#include <XmHTML/XmHTML.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// XESetCloseDisplay; its min and max macros would hide std::min and std::max.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

struct Kind {
  const char *type;
  const char *lower;
  const char *upper;
};

const Kind kKinds[] = {
    {"text/html", ".html", ".HTM"},        {"image/gif", ".gif", ".GIF"},
    {"image/gzf", ".gzf", ".GZF"},         {"image/jpeg", ".jpg", ".JPG"},
    {"image/x-png", ".png", ".PNG"},       {"image/x-xbitmap", ".xbm", ".XBM"},
    {"image/x-xpixmap", ".xpm", ".XPM"},   {"text/plain", ".txt", ".TXT"},
};
const int kPlainText = 7;

// The first kind whose extension occurs anywhere in the path; plain text
// when none does.
int QHtmlMimeIndex(const char *path) {
  for (int i = 0; i < kPlainText; i++)
    if (strstr(path, kKinds[i].lower) || strstr(path, kKinds[i].upper)) return i;
  return kPlainText;
}

// XmHTML keeps document lengths in int.
const off_t kMaxDocument = INT_MAX - 1;

void CannotLoad(const char *path, int *err) {
  printf("Error: Unable to load file: %s\n", path);
  fflush(stdout);
  if (err) *err = 1;
}

std::string HtmlEscaped(const char *text) {
  std::string out;
  for (const char *c = text; *c; c++) {
    switch (*c) {
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      default: out += *c;
    }
  }
  return out;
}

char *CopyOf(const std::string &text) {
  char *out = static_cast<char *>(malloc(text.size() + 1));
  if (out) memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

// Reads a document. Only regular files are read: a directory, a FIFO or a
// device, a file that cannot be opened and one too large to hold give the
// error message, *err 1 and NULL, for every kind.
char *QHtmlReadFile(const char *path, int *err) {
  if (!path) return nullptr;
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxDocument) {
    if (fd >= 0) close(fd);
    CannotLoad(path, err);
    return nullptr;
  }
  int kind = QHtmlMimeIndex(path);
  if (kind != 0 && kind != kPlainText) {
    close(fd);
    std::string page = "<html><body>\n<img src=\"" + HtmlEscaped(path) + "\">\n</body></html>";
    return CopyOf(page);
  }
  size_t size = (size_t)st.st_size;
  char *text = static_cast<char *>(malloc(size + 1));
  if (!text) {
    close(fd);
    CannotLoad(path, err);
    return nullptr;
  }
  size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, text + got, size - got);
    if (n <= 0) break;
    got += (size_t)n;
  }
  close(fd);
  text[got] = '\0';
  if (got < size) {
    printf("Warning: did not read entire file!\n");
    fflush(stdout);
  }
  return text;
}

// Whether XmHTML takes the open file for an X bitmap, by its first bytes.
bool IsBitmap(int fd) {
  char first[9];
  ssize_t n;
  do {
    n = pread(fd, first, sizeof first, 0);
  } while (n < 0 && errno == EINTR);
  return (n >= 7 && memcmp(first, "#define", 7) == 0) ||
         (n == 9 && memcmp(first, "/* XBM */", 9) == 0);
}

// The X bitmap in the open file as Xlib's own reader reads it, written
// again as the text XmHTML reads without fault: its two sizes, then every
// value followed by a comma, a dozen to a short line. XmHTML's reader
// writes past its image for more values than the size needs, so it is
// never given the file itself. Empty where Xlib refuses the file.
std::vector<unsigned char> BitmapText(int fd) {
  std::vector<unsigned char> text;
  std::string name = "/proc/self/fd/" + std::to_string(fd);
  unsigned width = 0, height = 0;
  unsigned char *bits = nullptr;
  int x, y;
  if (XReadBitmapFileData(name.c_str(), &width, &height, &bits, &x, &y) != BitmapSuccess)
    return text;
  std::string out = "#define q_width " + std::to_string(width) + "\n#define q_height " +
                    std::to_string(height) + "\nstatic char q_bits[] = {\n";
  const size_t bytes = static_cast<size_t>((width + 7) / 8) * height;
  char value[8];
  for (size_t i = 0; i < bytes; i++) {
    snprintf(value, sizeof value, "0x%02x,", bits[i]);
    out += value;
    out += (i % 12 == 11 || i + 1 == bytes) ? "\n" : " ";
  }
  out += "};\n";
  XFree(bits);
  text.assign(out.begin(), out.end());
  return text;
}

// The bytes of an image file, read through the plain-file opener, handed to
// XmHTML's reader; NULL when it cannot be read, is empty (XmHTML would take
// a picture without bytes as one to read by name) or holds no image. A
// picture whose head, read as XmHTML reads it, is beyond the bounds of
// every picture reader (quonpicture::Judge) is refused with the verdict in
// *refused, and so is a file that XmHTML takes for an image by its first
// bytes but whose size the check cannot tell. An X bitmap is read by Xlib's
// reader and handed to XmHTML anew (BitmapText); one Xlib refuses is
// refused.
XmImageInfo *ReadImageFile(Widget view, const char *path, quonpicture::Verdict *refused) {
  const int fd = quonfile::OpenPlainFile(path);
  if (fd < 0) return nullptr;
  struct stat st;
  quonpicture::Head head;
  quonpicture::Verdict verdict = quonpicture::Verdict::kFits;
  if (fstat(fd, &st) == 0 &&
      quonpicture::ReadHead(fd, false, &head, quonpicture::Reader::kHtmlView)) {
    verdict = quonpicture::Judge(head, static_cast<unsigned long long>(st.st_size));
  } else {
    unsigned char first[64];
    ssize_t n;
    do {
      n = pread(fd, first, sizeof first, 0);
    } while (n < 0 && errno == EINTR);
    const int type = n > 0
                         ? XmHTMLImageGetType(const_cast<char *>(path), first, static_cast<int>(n))
                         : static_cast<int>(IMAGE_UNKNOWN);
    if (type > IMAGE_UNKNOWN) verdict = quonpicture::Verdict::kNotPicture;
  }
  if (verdict != quonpicture::Verdict::kFits) {
    close(fd);
    *refused = verdict;
    return nullptr;
  }
  if (IsBitmap(fd)) {
    std::vector<unsigned char> text = BitmapText(fd);
    close(fd);
    if (text.empty()) {
      *refused = quonpicture::Verdict::kNotPicture;
      return nullptr;
    }
    return XmHTMLImageDefaultProc(view, const_cast<char *>(path), text.data(),
                                  static_cast<int>(text.size()));
  }
  std::vector<unsigned char> data;
  if (fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size <= kMaxDocument) {
    try {
      data.resize(static_cast<size_t>(st.st_size));
    } catch (const std::bad_alloc &) {
      data.clear();
    }
    size_t got = 0;
    while (got < data.size()) {
      ssize_t n = read(fd, data.data() + got, data.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    data.resize(got);
  }
  close(fd);
  if (data.empty()) return nullptr;
  return XmHTMLImageDefaultProc(view, const_cast<char *>(path), data.data(),
                                static_cast<int>(data.size()));
}

// Something stands at the path that is not a plain file.
bool NoPlainFile(const char *path) {
  struct stat st;
  return stat(path, &st) == 0 && !S_ISREG(st.st_mode);
}

// One transparent pixel: the picture that stands in for one left out.
unsigned char kEmptyPicture[] =
    "/* XPM */\nstatic char *e[] = {\"1 1 1 1\", \"  c None\", \" \"};\n";

// The arrow and the watch cursor of each display, forgotten when the
// display is closed.
struct Cursors {
  Display *display;
  Cursor arrow;
  Cursor watch;
};
std::vector<Cursors> cursors;

int ForgetCursors(Display *display, XExtCodes *) {
  for (size_t i = 0; i < cursors.size(); i++)
    if (cursors[i].display == display) {
      cursors.erase(cursors.begin() + (long)i);
      break;
    }
  return 0;
}

const Cursors &CursorsOf(Display *display) {
  for (const Cursors &c : cursors)
    if (c.display == display) return c;
  XExtCodes *codes = XAddExtension(display);
  XESetCloseDisplay(display, codes->extension, ForgetCursors);
  cursors.push_back({display, XCreateFontCursor(display, XC_left_ptr),
                     XCreateFontCursor(display, XC_watch)});
  return cursors.back();
}

void ShowCursor(Widget view, bool busy) {
  if (!XtIsWidget(view) || !XtIsRealized(view)) return;
  const Cursors &c = CursorsOf(XtDisplay(view));
  XDefineCursor(XtDisplay(view), XtWindow(view), busy ? c.watch : c.arrow);
  XFlush(XtDisplay(view));
}

// The current document of the process (an absolute path), none at start.
std::string current_document;
bool has_current_document = false;

std::string WorkingDirectory() {
  std::vector<char> buf(256);
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return ".";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

std::string DirectoryOf(const std::string &path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Absolute(const char *path, const char *base) {
  if (path[0] == '/') return path;
  std::string dir = base && *base ? base : WorkingDirectory();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir + path;
}

// Shows a file in a view at an anchor and makes it the current document.
// A relative path is made absolute against `base` (the working directory
// when base is NULL) before anything else. With change_dir the process's
// working directory follows the document's directory.
std::string Show(Widget view, const char *path, const char *anchor, const char *base,
                 bool change_dir) {
  ShowCursor(view, true);
  std::string shown = Absolute(path, base);
  const bool load = !has_current_document || shown != current_document;
  // Current before the view reads it: the view asks for the page's pictures
  // while it loads.
  current_document = shown;
  has_current_document = true;
  if (load) {
    if (change_dir) {
      std::string dir = DirectoryOf(shown);
      if (!dir.empty() && chdir(dir.c_str()) != 0) {
        // The document is still read by its absolute path.
      }
    }
    QHtmlSetFile(shown.c_str(), view);
  }
  if (XtIsObject(view)) {
    if (anchor && *anchor)
      XmHTMLAnchorScrollToName(view, const_cast<char *>(anchor));
    else
      XmHTMLTextScrollToLine(view, 0);
  }
  ShowCursor(view, false);
  return shown;
}

// The directory against which a link in the shown document is resolved when
// the working directory is kept.
std::string CurrentBase() {
  return has_current_document ? DirectoryOf(current_document) : WorkingDirectory();
}

void Activate(Widget view, XtPointer call, bool change_dir) {
  auto *cbs = static_cast<XmHTMLAnchorCallbackStruct *>(call);
  if (!cbs || cbs->reason != XmCR_ACTIVATE) return;
  const char *href = cbs->href ? cbs->href : "";
  if (cbs->url_type == ANCHOR_JUMP) {
    if (XmHTMLAnchorGetId(view, const_cast<char *>(href)) != -1) {
      cbs->doit = True;
      cbs->visited = True;
    }
  } else if (cbs->url_type == ANCHOR_FILE_LOCAL) {
    std::string file = href;
    std::string anchor;
    size_t hash = file.find('#');
    if (hash != std::string::npos) {
      anchor = file.substr(hash);
      file.erase(hash);
    }
    std::string base = change_dir ? WorkingDirectory() : CurrentBase();
    std::string shown =
        Show(view, file.c_str(), hash == std::string::npos ? nullptr : anchor.c_str(),
             base.c_str(), change_dir);
    QHtmlSetHistory(view, const_cast<char *>(shown.c_str()),
                    hash == std::string::npos ? nullptr : const_cast<char *>(anchor.c_str()));
  } else {
    fprintf(stderr, "don't know this type of url: %s\n", href);
  }
}

int Step(Widget view, char **shown, bool forward, bool change_dir) {
  char *url = nullptr, *location = nullptr;
  int more = forward ? QHtmlGetNextLink(view, &url, &location)
                     : QHtmlGetPreviousLink(view, &url, &location);
  int result = forward ? 3 : -1;
  if (shown) *shown = nullptr;
  if (url && access(url, R_OK) == 0) {
    std::string path = Show(view, url, location, nullptr, change_dir);
    if (shown) *shown = CopyOf(path + (location ? location : ""));
    result = more;
  }
  free(url);
  free(location);
  return result;
}

}  // namespace

char *QHtmlLoadFile(const char *path, int *err) { return QHtmlReadFile(path, err); }

XmImageInfo *QHtmlReadImage(Widget view, const char *path, const char *src, int *left_out) {
  if (left_out) *left_out = 0;
  if (!view || !path) return nullptr;
  quonpicture::Verdict refused = quonpicture::Verdict::kFits;
  if (XmImageInfo *image = ReadImageFile(view, path, &refused)) return image;
  // Without an image the view reads the name the page gives by itself: where
  // that, or the file here, is no plain file or a picture refused, an empty
  // picture stands in.
  const bool wasRefused = refused != quonpicture::Verdict::kFits;
  if (!wasRefused && !NoPlainFile(path) && !(src && NoPlainFile(src))) return nullptr;
  if (left_out) *left_out = !wasRefused ? 1 : refused == quonpicture::Verdict::kTooLarge ? 2 : 3;
  return XmHTMLImageDefaultProc(view, const_cast<char *>(path), kEmptyPicture,
                                static_cast<int>(sizeof kEmptyPicture - 1));
}

XmImageInfo *QHtmlImageProc(Widget view, String src, Dimension, Dimension, XtPointer) {
  if (!src || !*src) return nullptr;
  return QHtmlReadImage(view, src, src, nullptr);
}

int QHtmlSetFile(const char *path, Widget view) {
  if (!path) return 0;
  char *text = QHtmlReadFile(path, nullptr);
  if (text && view && XtIsObject(view)) XmHTMLTextSetString(view, text);
  free(text);
  return 1;
}

const char *QHtmlGetMimeType(const char *path) {
  return kKinds[path ? QHtmlMimeIndex(path) : kPlainText].type;
}

char *QHtmlShowFile(Widget view, char *path, char *anchor) {
  if (!view || !path) return nullptr;
  std::string shown = Show(view, path, anchor, nullptr, true);
  return shown == path ? path : CopyOf(shown);
}

void QHtmlActivateCallback(Widget view, XtPointer, XtPointer call) { Activate(view, call, true); }

int QHtmlForward(Widget view, char **shown) { return Step(view, shown, true, true); }

int QHtmlBack(Widget view, char **shown) { return Step(view, shown, false, true); }

char *QHtmlShowFileFrom(Widget view, const char *base, const char *path, const char *anchor) {
  if (!view || !path) return nullptr;
  return CopyOf(Show(view, path, anchor, base, false));
}

char *QHtmlDocumentDirectory(void) {
  return has_current_document ? CopyOf(DirectoryOf(current_document)) : nullptr;
}

void QHtmlFollowLinkCallback(Widget view, XtPointer, XtPointer call) {
  Activate(view, call, false);
}

int QHtmlForwardFrom(Widget view, char **shown) { return Step(view, shown, true, false); }

int QHtmlBackFrom(Widget view, char **shown) { return Step(view, shown, false, false); }
