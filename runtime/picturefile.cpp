// The picture files the libraries open, and their first bytes (see
// picturefile.h).
#include "runtime/picturefile.h"

#include <X11/Intrinsic.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace quonpicture {

namespace {

// How much of a file its head may take: the values of an XPM picture or
// the "#define" lines of a bitmap come long before.
constexpr size_t kHeadBytes = 65536;

// The longest side X draws: coordinates are 16-bit and signed.
constexpr unsigned long kLongestSide = 32767;

// Numbers past this are as good as endless for a picture's size.
constexpr unsigned long kEndless = 1ul << 30;

bool EndsWith(const std::string &text, const char *end) {
  const size_t n = strlen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

bool Space(char c) { return isspace(static_cast<unsigned char>(c)) != 0; }

// The next word of the text from `at`, between white space.
std::string NextWord(const std::string &text, size_t *at) {
  while (*at < text.size() && Space(text[*at])) ++*at;
  const size_t start = *at;
  while (*at < text.size() && !Space(text[*at])) ++*at;
  return text.substr(start, *at - start);
}

// A number of decimal digits after blanks; false where none stands.
bool NextNumber(const std::string &text, size_t *at, unsigned long *value) {
  while (*at < text.size() && (text[*at] == ' ' || text[*at] == '\t')) ++*at;
  const size_t start = *at;
  *value = 0;
  for (; *at < text.size() && isdigit(static_cast<unsigned char>(text[*at])); ++*at)
    *value = std::min(kEndless, *value * 10 + static_cast<unsigned long>(text[*at] - '0'));
  return *at > start;
}

// An XPM picture: the XPM library takes the second word of the file for
// the format ("/* XPM */", "! XPM2"); the values (width, height, colours,
// characters a pixel) are the first string of the C and Lisp forms, or the
// line after the header in the plain XPM 2 form.
bool XpmSize(const std::string &head, unsigned long *width, unsigned long *height) {
  size_t at = 0;
  NextWord(head, &at);
  const std::string format = NextWord(head, &at);
  bool quoted = format == "XPM";
  if (format == "XPM2") {
    size_t after = at;
    const std::string type = NextWord(head, &after);
    quoted = type == "C" || type == "Lisp";
  } else if (!quoted) {
    return false;
  }
  if (quoted) {
    for (;;) {
      if (at >= head.size()) return false;
      if (head.compare(at, 2, "/*") == 0) {
        const size_t end = head.find("*/", at + 2);
        if (end == std::string::npos) return false;
        at = end + 2;
      } else if (head[at++] == '"') {
        break;
      }
    }
  } else {
    // Lines that begin with '!' are comments.
    do {
      at = head.find('\n', at);
      if (at == std::string::npos) return false;
      ++at;
    } while (at < head.size() && head[at] == '!');
  }
  // A head that ends within the values leaves them unknown.
  return NextNumber(head, &at, width) && NextNumber(head, &at, height) && at < head.size();
}

// An X bitmap (or an XPM 1 picture): the bitmap reader goes through the
// lines up to the data for "#define <name>_width <n>" and "..._height";
// a line cut at the end of the head is not read.
bool DefineSize(const std::string &head, bool whole, unsigned long *width,
                unsigned long *height) {
  bool has_width = false, has_height = false;
  for (size_t at = 0; at < head.size() && !(has_width && has_height);) {
    size_t end = head.find('\n', at);
    if (end == std::string::npos) {
      if (!whole) break;
      end = head.size();
    }
    const std::string line = head.substr(at, end - at);
    at = end + 1;
    if (line.compare(0, 6, "static") == 0) break;
    if (line.compare(0, 7, "#define") != 0) continue;
    size_t pos = 7;
    const std::string name = NextWord(line, &pos);
    unsigned long value;
    if (name.empty() || !NextNumber(line, &pos, &value)) continue;
    const size_t cut = name.rfind('_');
    const std::string what = cut == std::string::npos ? name : name.substr(cut + 1);
    if (what == "width") {
      *width = value;
      has_width = true;
    } else if (what == "height") {
      *height = value;
      has_height = true;
    }
  }
  return has_width && has_height;
}

unsigned long Big16(const unsigned char *p) { return (static_cast<unsigned long>(p[0]) << 8) | p[1]; }

unsigned long Big32(const unsigned char *p) { return (Big16(p) << 16) | Big16(p + 2); }

// A PNG picture: its first chunk, the header, holds the size.
bool PngSize(const std::string &head, unsigned long *width, unsigned long *height) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (head.size() < 24 || head.compare(0, 8, kSignature, 8) != 0 ||
      head.compare(12, 4, "IHDR") != 0)
    return false;
  const auto *p = reinterpret_cast<const unsigned char *>(head.data());
  *width = std::min(kEndless, Big32(p + 16));
  *height = std::min(kEndless, Big32(p + 20));
  return true;
}

// A JPEG picture: the size is in its frame header, after segments of
// their own length (a few bytes each are read to pass them).
bool JpegSize(int fd, unsigned long *width, unsigned long *height) {
  off_t at = 2;
  for (int segments = 0; segments < 1024; segments++) {
    unsigned char marker[2];
    if (pread(fd, marker, 2, at) != 2 || marker[0] != 0xFF) return false;
    if (marker[1] == 0xFF) {  // a fill byte
      at++;
      continue;
    }
    at += 2;
    const unsigned char m = marker[1];
    if (m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
    if (m == 0xD9 || m == 0xDA) return false;  // the end, or data before a frame
    unsigned char segment[7];
    if (pread(fd, segment, sizeof segment, at) != static_cast<ssize_t>(sizeof segment))
      return false;
    const unsigned long length = Big16(segment);
    if (length < 2) return false;
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
      *height = Big16(segment + 3);
      *width = Big16(segment + 5);
      return true;
    }
    at += static_cast<off_t>(length);
  }
  return false;
}

// Where the user's own picture folders are.
std::string HomeFolder() {
  if (const char *home = getenv("HOME"))
    if (*home) return home;
  std::vector<char> buf(16384);
  struct passwd entry, *found = nullptr;
  if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
    return found->pw_dir;
  return std::string();
}

// The folders under `top` that the image cache searches, for the
// language, the application's class and the kind of file (%T).
std::string FoldersUnder(const std::string &top) {
  std::string path;
  for (const char *lang : {"%L/", "%l_%t/", "%l/", ""})
    path += top + "/" + lang + "%T/%N/%B:";
  for (const char *lang : {"%L/", "%l_%t/", "%l/", ""}) path += top + "/" + lang + "%T/%B:";
  return path;
}

// The image cache's own search path, as XmGetPixmap's documentation gives
// it, without the name itself in front.
std::string DefaultPath() {
  const std::string home = HomeFolder();
  std::string path;
  const char *resources = getenv("XAPPLRESDIR");
  if (resources && *resources)
    path = FoldersUnder(resources) + home + "/%T/%B:";
  else
    path = FoldersUnder(home);
  return path + home + "/%B:" + FoldersUnder("/usr/lib/X11") + "/usr/include/X11/%T/%B";
}

// The image cache takes the first name that its folder lists.
Boolean Listed(String path) {
  struct stat st;
  return lstat(path, &st) == 0;
}

// The first file of the name along the path, with the kind of file for
// %T; "" for none.
std::string Search(Display *dpy, const char *type, const std::string &path,
                   const std::string &name) {
  SubstitutionRec image = {'B', const_cast<char *>(name.c_str())};
  String found = XtResolvePathname(dpy, const_cast<char *>(type), nullptr, nullptr,
                                   const_cast<char *>(path.c_str()), &image, 1, Listed);
  std::string file = found ? found : "";
  XtFree(found);
  return file;
}

}  // namespace

std::string XpmLibraryFile(const std::string &name) {
  for (const char *suffix : {"", ".Z", ".gz"}) {
    const std::string file = name + suffix;
    if (access(file.c_str(), R_OK) == 0) return file;
  }
  return std::string();
}

bool Compressed(const std::string &file) { return EndsWith(file, ".Z") || EndsWith(file, ".gz"); }

std::string ImageCacheFile(Display *dpy, const std::string &name) {
  if (name.empty()) return name;
  if (name[0] == '/') return Listed(const_cast<char *>(name.c_str())) ? name : std::string();
  if (access(name.c_str(), R_OK) == 0) return name;
  std::string file = Search(dpy, "icons", DefaultPath(), name);
  if (file.empty()) {
    const char *bitmaps = getenv("XBMLANGPATH");
    file = Search(dpy, "bitmaps", bitmaps && *bitmaps ? bitmaps : DefaultPath(), name);
  }
  return file;
}

bool PictureSize(int fd, unsigned long *width, unsigned long *height) {
  std::string head(kHeadBytes, '\0');
  size_t got = 0;
  while (got < head.size()) {
    const ssize_t n = pread(fd, &head[got], head.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  const bool whole = got < head.size();
  head.resize(got);
  if (XpmSize(head, width, height) || PngSize(head, width, height)) return true;
  if (head.size() >= 3 && head.compare(0, 3, "\xFF\xD8\xFF", 3) == 0)
    return JpegSize(fd, width, height);
  return DefineSize(head, whole, width, height);
}

bool FitsScreen(unsigned long width, unsigned long height, unsigned long screen_width,
                unsigned long screen_height) {
  return width <= kLongestSide && height <= kLongestSide &&
         width * height <= screen_width * screen_height;
}

}  // namespace quonpicture
