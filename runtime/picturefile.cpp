// The picture files the libraries open, and their first bytes (see
// picturefile.h).
#include "runtime/picturefile.h"

#include "runtime/replacefile.h"
#include "runtime/unpack.h"

#include <X11/Intrinsic.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace quonpicture {

namespace {

// The pieces a file is read in.
constexpr size_t kPiece = 65536;
// The pieces of a compressed file, which unpack to many times as much.
constexpr size_t kPackedPiece = 16384;

// Numbers past this are as good as endless for a picture's size.
constexpr unsigned long kEndless = 1ul << 30;

// A palette a small picture may hold whatever its pixels.
constexpr unsigned long kSmallPalette = 4096;
// More colours than 24-bit colour tells apart.
constexpr unsigned long kMostColours = 1ul << 24;

bool EndsWith(const std::string &text, const char *end) {
  const size_t n = strlen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

bool Space(int c) { return c >= 0 && isspace(c) != 0; }
bool Blank(int c) { return c == ' ' || c == '\t'; }

// The text of a file from its start, a piece at a time (the unpacked text
// of a compressed one). It ends at the file's end or at the first NUL byte:
// pictures of text hold none, and a file of other bytes is not read on.
class Text {
 public:
  Text(int fd, bool compressed) : fd_(fd), compressed_(compressed), buffer_(kPiece) { Restart(); }

  // Back to the start; false where a compressed file is no packed data.
  bool Restart() {
    offset_ = 0;
    at_ = size_ = 0;
    ended_ = false;
    if (compressed_) {
      unpack_ = quonunpack::Open(fd_, kPackedPiece);
      ended_ = !unpack_;
    }
    return !ended_;
  }
  int Peek() {
    if (at_ == size_ && !Fill()) return -1;
    return static_cast<unsigned char>(buffer_[at_]);
  }
  int Get() {
    const int c = Peek();
    if (c >= 0) at_++;
    return c;
  }

 private:
  bool Fill() {
    if (ended_) return false;
    size_t n = 0;
    if (compressed_) {
      // The unpacked text of a picture within the bounds has its values
      // long before this.
      n = offset_ < static_cast<off_t>(kMostPixmapBytes)
              ? unpack_->Read(buffer_.data(), kPackedPiece)
              : 0;
    } else {
      for (;;) {
        const ssize_t got = pread(fd_, buffer_.data(), buffer_.size(), offset_);
        if (got < 0 && errno == EINTR) continue;
        n = got > 0 ? static_cast<size_t>(got) : 0;
        break;
      }
    }
    offset_ += static_cast<off_t>(n);
    if (const void *nul = memchr(buffer_.data(), 0, n)) {
      n = static_cast<size_t>(static_cast<const char *>(nul) - buffer_.data());
      ended_ = true;
    }
    if (n == 0) ended_ = true;
    at_ = 0;
    size_ = n;
    return n > 0;
  }

  int fd_;
  bool compressed_;
  std::unique_ptr<quonunpack::Unpacker> unpack_;
  std::vector<char> buffer_;
  off_t offset_ = 0;
  size_t at_ = 0, size_ = 0;
  bool ended_ = false;
};

void SkipSpace(Text &t) {
  while (Space(t.Peek())) t.Get();
}

void SkipBlanks(Text &t) {
  while (Blank(t.Peek())) t.Get();
}

// The next word, of at most `most` characters: the rest of a longer one is
// the next word, as the XPM library reads its header.
std::string Word(Text &t, size_t most = 64) {
  std::string word;
  while (word.size() < most && t.Peek() >= 0 && !Space(t.Peek()))
    word += static_cast<char>(t.Get());
  return word;
}

// A number of decimal digits after blanks; false where none stands.
bool Number(Text &t, unsigned long *value) {
  SkipBlanks(t);
  *value = 0;
  bool any = false;
  while (t.Peek() >= 0 && isdigit(t.Peek())) {
    *value = std::min(kEndless, *value * 10 + static_cast<unsigned long>(t.Get() - '0'));
    any = true;
  }
  return any;
}

// The rest of the line, of which only the first `most` characters are
// kept; false at the end of the text.
bool Line(Text &t, std::string *line, size_t most = 4096) {
  line->clear();
  if (t.Peek() < 0) return false;
  for (int c = t.Get(); c >= 0 && c != '\n'; c = t.Get())
    if (line->size() < most) *line += static_cast<char>(c);
  return true;
}

enum class Found { kNone, kBroken, kHead };

// An XPM picture: the XPM library takes the second word of the file for
// the format ("/* XPM */", "! XPM2"); the values (width, height, colours,
// characters a pixel) are the first string of the C and Lisp forms, or the
// line after the header in the plain XPM 2 form, after comments of any
// length.
Found Xpm(Text &t, Head *head) {
  SkipSpace(t);
  Word(t);
  SkipSpace(t);
  const std::string format = Word(t);
  bool quoted = format == "XPM";
  if (format == "XPM2") {
    SkipBlanks(t);
    const std::string type = t.Peek() == '\n' ? std::string() : Word(t);
    quoted = type == "C" || type == "Lisp";
  } else if (!quoted) {
    return Found::kNone;
  }
  if (quoted) {
    for (int c = t.Get();; c = t.Get()) {
      if (c < 0) return Found::kBroken;
      if (c == '"') break;
      if (c == '/' && t.Peek() == '*') {
        t.Get();
        for (int last = 0, d = t.Get(); !(last == '*' && d == '/'); last = d, d = t.Get())
          if (d < 0) return Found::kBroken;
      }
    }
  } else {
    // Lines that begin with '!' are comments.
    std::string line;
    do {
      if (!Line(t, &line, 0)) return Found::kBroken;
    } while (t.Peek() == '!');
  }
  if (!Number(t, &head->width) || !Number(t, &head->height) || !Number(t, &head->colours) ||
      !Number(t, &head->chars))
    return Found::kBroken;
  head->xpm = true;
  return Found::kHead;
}

// An X bitmap or an XPM 1 picture: their readers go through the lines up
// to the data for "#define <name>_width <n>", "..._height" and, in XPM 1,
// "..._format", "..._ncolors" and "..._chars_per_pixel".
bool Defines(Text &t, Head *head) {
  bool width = false, height = false, colours = false, chars = false;
  std::string line;
  while (!(width && height && (!head->xpm || (colours && chars))) && Line(t, &line)) {
    if (line.compare(0, 6, "static") == 0) break;
    if (line.compare(0, 7, "#define") != 0) continue;
    size_t pos = 7;
    while (pos < line.size() && Space(static_cast<unsigned char>(line[pos]))) pos++;
    const size_t start = pos;
    while (pos < line.size() && !Space(static_cast<unsigned char>(line[pos]))) pos++;
    const std::string name = line.substr(start, pos - start);
    while (pos < line.size() && Blank(line[pos])) pos++;
    unsigned long value = 0;
    const size_t digits = pos;
    for (; pos < line.size() && isdigit(static_cast<unsigned char>(line[pos])); pos++)
      value = std::min(kEndless, value * 10 + static_cast<unsigned long>(line[pos] - '0'));
    if (name.empty() || pos == digits) continue;
    if (EndsWith(name, "_chars_per_pixel")) {
      head->chars = value;
      chars = true;
      continue;
    }
    const size_t cut = name.rfind('_');
    const std::string what = cut == std::string::npos ? name : name.substr(cut + 1);
    if (what == "width") {
      head->width = value;
      width = true;
    } else if (what == "height") {
      head->height = value;
      height = true;
    } else if (what == "ncolors") {
      head->colours = value;
      colours = true;
    } else if (what == "format") {
      head->xpm = true;
    }
  }
  return width && height;
}

unsigned long Big16(const unsigned char *p) { return (static_cast<unsigned long>(p[0]) << 8) | p[1]; }

unsigned long Big32(const unsigned char *p) { return (Big16(p) << 16) | Big16(p + 2); }

// A PNG picture: its first chunk, the header, holds the size.
bool PngSize(const unsigned char *first, size_t n, Head *head) {
  static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (n < 24 || memcmp(first, kSignature, 8) != 0 || memcmp(first + 12, "IHDR", 4) != 0)
    return false;
  head->width = std::min(kEndless, Big32(first + 16));
  head->height = std::min(kEndless, Big32(first + 20));
  return true;
}

// A JPEG picture: the size is in its frame header, after segments of
// their own length (a few bytes each are read to pass them).
bool JpegSize(int fd, Head *head) {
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
      head->height = Big16(segment + 3);
      head->width = Big16(segment + 5);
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

bool ReadHead(int fd, bool compressed, Head *head) {
  *head = Head();
  if (!compressed) {
    unsigned char first[24];
    ssize_t n;
    do {
      n = pread(fd, first, sizeof first, 0);
    } while (n < 0 && errno == EINTR);
    if (n > 0 && PngSize(first, static_cast<size_t>(n), head)) return true;
    // A GIF picture (which the HTML views read): its logical screen.
    if (n >= 10 && (memcmp(first, "GIF87a", 6) == 0 || memcmp(first, "GIF89a", 6) == 0)) {
      head->width = first[6] | (static_cast<unsigned long>(first[7]) << 8);
      head->height = first[8] | (static_cast<unsigned long>(first[9]) << 8);
      return true;
    }
    if (n >= 3 && first[0] == 0xFF && first[1] == 0xD8 && first[2] == 0xFF)
      return JpegSize(fd, head);
  }
  Text text(fd, compressed);
  switch (Xpm(text, head)) {
    case Found::kHead:
      return true;
    case Found::kBroken:
      return false;
    case Found::kNone:
      break;
  }
  *head = Head();
  return text.Restart() && Defines(text, head);
}

bool FitsBounds(unsigned long width, unsigned long height) {
  return width <= kLongestSide && height <= kLongestSide &&
         static_cast<unsigned long long>(width) * height * 4 <= kMostPixmapBytes;
}

Verdict Judge(const Head &head, unsigned long long file_bytes) {
  if (!FitsBounds(head.width, head.height)) return Verdict::kTooLarge;
  if (!head.xpm) return Verdict::kFits;
  const unsigned long long pixels = static_cast<unsigned long long>(head.width) * head.height;
  if (head.colours > kMostColours ||
      head.colours > std::max<unsigned long long>(pixels, kSmallPalette))
    return Verdict::kTooLarge;
  // Each colour takes a line of its characters, a key and a value at least.
  if (file_bytes && static_cast<unsigned long long>(head.colours) * (head.chars + 4) > file_bytes)
    return Verdict::kNotPicture;
  return Verdict::kFits;
}

Verdict CheckFile(const std::string &file, int *fd, Head *head) {
  if (fd) *fd = -1;
  Head read;
  if (!head) head = &read;
  *head = Head();
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return Verdict::kMissing;
  if (!S_ISREG(st.st_mode)) return Verdict::kNotPlain;
  const int f = quonfile::OpenPlainFile(file.c_str());
  if (f < 0)
    return stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? Verdict::kNotPlain
                                                                : Verdict::kMissing;
  const bool compressed = Compressed(file);
  Verdict verdict = Verdict::kNotPicture;
  if (ReadHead(f, compressed, head))
    verdict = Judge(
        *head, compressed || fstat(f, &st) != 0 ? 0 : static_cast<unsigned long long>(st.st_size));
  if (verdict == Verdict::kFits && fd)
    *fd = f;
  else
    close(f);
  return verdict;
}

Verdict XpmVerdict(const std::string &name) {
  const std::string file = XpmLibraryFile(name);
  if (file.empty()) {
    struct stat st;
    return stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? Verdict::kNotPlain
                                                                : Verdict::kMissing;
  }
  Head head;
  const Verdict verdict = CheckFile(file, nullptr, &head);
  return verdict == Verdict::kFits && !head.xpm ? Verdict::kNotPicture : verdict;
}

Verdict ImageCacheVerdict(Display *dpy, const std::string &name) {
  const std::string file = ImageCacheFile(dpy, name);
  if (!file.empty()) return CheckFile(file);
  struct stat st;
  return stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode) ? Verdict::kNotPlain
                                                              : Verdict::kMissing;
}

}  // namespace quonpicture
