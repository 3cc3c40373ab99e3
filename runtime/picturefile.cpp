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
#include <cstdint>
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

bool EndsWith(const std::string &text, const char *end) {
  const size_t n = strlen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// The text of a file from its start, a piece at a time (the unpacked text
// of a compressed one), to the file's end. A NUL byte is a character as
// any other to the picture readers (in a comment, say); but a run of
// kPiece of them is no text a picture holds, and the text stops there
// rather than read on through a file of other bytes.
class Text {
 public:
  Text(int fd, bool compressed) : fd_(fd), compressed_(compressed), buffer_(kPiece) { Restart(); }

  // Back to the start; false where a compressed file is no packed data.
  bool Restart() {
    offset_ = 0;
    at_ = size_ = 0;
    nuls_ = 0;
    ended_ = stopping_ = stopped_ = false;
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
  // Gives back the character the last Get gave.
  void Unget() { at_--; }
  // Whether the text was read up to where it stopped before the file's
  // end: a run of NUL bytes, or packed data that the unpacker refused. What
  // a reader finds after it is not known.
  bool Stopped() const { return stopped_; }

 private:
  bool Fill() {
    if (stopping_) stopped_ = true;
    if (ended_) return false;
    size_t n = 0;
    if (compressed_) {
      // The unpacked text of a picture within the bounds has its values
      // long before this.
      n = offset_ < static_cast<off_t>(kMostPixmapBytes)
              ? unpack_->Read(buffer_.data(), kPackedPiece)
              : 0;
      if (n == 0) stopped_ = unpack_->Refused();
    } else {
      for (;;) {
        const ssize_t got = pread(fd_, buffer_.data(), buffer_.size(), offset_);
        if (got < 0 && errno == EINTR) continue;
        n = got > 0 ? static_cast<size_t>(got) : 0;
        break;
      }
    }
    offset_ += static_cast<off_t>(n);
    for (size_t i = 0; i < n; i++) {
      nuls_ = buffer_[i] ? 0 : nuls_ + 1;
      if (nuls_ == kPiece) {
        n = i + 1;
        stopping_ = ended_ = true;
        break;
      }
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
  size_t nuls_ = 0;  // NUL bytes in a row so far
  bool ended_ = false, stopping_ = false, stopped_ = false;
};

// White space as the C library takes it in the "C" locale (isspace,
// scanf), which is the locale the picture readers parse in.
bool White(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The XPM library reads its words into buffers of BUFSIZ bytes: a longer
// word is cut there, and its rest is the next word.
constexpr size_t kXpmWord = 8192;

// The XPM library's next word: white space other than `end` passed over,
// then the characters up to white space, `end` or kXpmWord of them.
std::string XpmWord(Text &t, int end) {
  int c;
  do {
    c = t.Get();
  } while (c >= 0 && White(c) && c != end);
  std::string word;
  while (c >= 0 && !White(c) && c != end && word.size() < kXpmWord) {
    word += static_cast<char>(c);
    c = t.Get();
  }
  if (c >= 0) t.Unget();
  return word;
}

// The XPM library's number: a word of digits alone, in an unsigned int
// (which wraps as the library's does); false for any other word.
bool XpmNumber(Text &t, int end, unsigned long *value) {
  const std::string word = XpmWord(t, end);
  uint32_t n = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    n = n * 10u + static_cast<uint32_t>(c - '0');
  }
  *value = n;
  return !word.empty();
}

// Passes over the rest of a comment the library knows by its first
// character `open` (after which it takes one more character, a "/*" in the
// C form), up to its end: "*/" in the C form, the end of the line in the
// others. False where the text ends first in the C form.
bool XpmComment(Text &t, char open) {
  if (open == '/') {
    for (int last = 0, c = t.Get();; last = c, c = t.Get()) {
      if (c < 0) return false;
      if (last == '*' && c == '/') return true;
    }
  }
  for (int c = t.Get(); c >= 0 && c != '\n'; c = t.Get()) {
  }
  return true;
}

enum class Found { kNone, kBroken, kHead };

// Passes over the rest of an XPM 1 picture's line and the comments that
// begin the lines after it ("/* */"; a '/' that opens none is passed over
// too), as the XPM library does.
void NextXpm1Line(Text &t) {
  int c;
  do {
    c = t.Get();
  } while (c >= 0 && c != '\n');
  while ((c = t.Get()) == '/') {
    if (t.Peek() != '*') continue;
    t.Get();
    XpmComment(t, '/');
  }
  if (c >= 0) t.Unget();
}

// An XPM picture, read as the XPM library reads a file: the first word of
// the first line (any word, or "#define" for an XPM 1 picture) and its
// second, "XPM" (the C form) or "XPM2" followed on that line by the name of
// a form ("C", "Lisp", none for the plain form) or its start; then, in the
// C and Lisp forms, the first string after comments ("/* */", or ';' to the
// end of the line in the Lisp form), or, in the plain form, the first line
// after the header that does not begin with '!', holds the values (width,
// height, colours, characters a pixel); an XPM 1 picture defines them in
// four "#define" lines after its first. kNone where the library takes the
// file for no XPM picture.
Found Xpm(Text &t, Head *head, bool *xpm1) {
  const std::string first = XpmWord(t, '\n');
  *xpm1 = first == "#define";
  if (*xpm1) {
    // An XPM 1 picture where the name's part from its last '_' begins
    // "_format".
    const std::string name = XpmWord(t, '\n');
    const char *part = strrchr(name.c_str(), '_');
    if (!part || strncmp("_format", part, name.size() - static_cast<size_t>(part - name.c_str())))
      return Found::kNone;
    NextXpm1Line(t);
    bool seen[4] = {};
    unsigned long *values[4] = {&head->width, &head->height, &head->colours, &head->chars};
    static const char *const kNames[4] = {"_width", "_height", "_ncolors", "_chars_per_pixel"};
    for (int i = 0; i < 4; i++) {
      if (XpmWord(t, '\n') != "#define") return Found::kBroken;
      const std::string define = XpmWord(t, '\n');
      if (define.empty()) return Found::kBroken;
      // Each '_' from the first on, until the part from it is as long as
      // one of the four names: it must be that name.
      bool got = false;
      for (const char *at = define.c_str(); !got; at++) {
        at = strchr(at, '_');
        if (!at) return Found::kBroken;
        const size_t length = define.size() - static_cast<size_t>(at - define.c_str());
        for (int k = 0; k < 4 && !got; k++) {
          if (length != strlen(kNames[k])) continue;
          if (seen[k] || strncmp(kNames[k], at, length) || !XpmNumber(t, '\n', values[k]))
            return Found::kBroken;
          seen[k] = got = true;
        }
      }
      NextXpm1Line(t);
    }
    head->xpm = true;
    return Found::kHead;
  }
  const std::string format = XpmWord(t, '\n');
  char comment = '/';  // the character that opens a comment, none in the plain form
  if (format == "XPM2") {
    // The first form whose name begins with the word (the plain form's
    // name is empty).
    const std::string type = XpmWord(t, '\n');
    if (!strncmp("", type.c_str(), type.size()))
      comment = 0;
    else if (!strncmp("C", type.c_str(), type.size()))
      comment = '/';
    else if (!strncmp("Lisp", type.c_str(), type.size()))
      comment = ';';
    else
      return Found::kNone;
  } else if (format != "XPM") {
    return Found::kNone;
  }
  int end = '"';
  if (comment) {
    for (int c = t.Get(); c != '"'; c = t.Get()) {
      if (c < 0) return Found::kBroken;
      if (c != comment) continue;
      if (comment == '/' && t.Peek() != '*') continue;
      if (comment == '/') t.Get();
      if (!XpmComment(t, comment)) return Found::kBroken;
    }
  } else {
    // The rest of the header line, then lines that begin with '!'.
    for (int c = t.Get(); c != '\n'; c = t.Get())
      if (c < 0) return Found::kBroken;
    while (t.Peek() == '!') {
      t.Get();
      XpmComment(t, '!');
    }
    end = '\n';
  }
  if (!XpmNumber(t, end, &head->width) || !XpmNumber(t, end, &head->height) ||
      !XpmNumber(t, end, &head->colours) || !XpmNumber(t, end, &head->chars))
    return Found::kBroken;
  head->xpm = true;
  return Found::kHead;
}

// The bitmap reader reads a file a line at a time into a buffer of 255
// bytes (fgets): a line longer than 253 characters comes in pieces of 254
// bytes, the first of which fills the buffer and makes it refuse the file.
// What it parses of a piece ends at a NUL byte (sscanf).
constexpr size_t kBitmapLine = 254;

// sscanf's matching of a format's text: a word as it stands, white space
// as any run of white space (none too).
bool Matches(const std::string &line, size_t *at, const char *format) {
  for (const char *f = format; *f; f++) {
    if (*f == ' ') {
      while (*at < line.size() && White(static_cast<unsigned char>(line[*at]))) ++*at;
    } else if (*at < line.size() && line[*at] == *f) {
      ++*at;
    } else {
      return false;
    }
  }
  return true;
}

// sscanf's "%s": white space passed over, then the characters up to the
// next white space, at least one.
bool Field(const std::string &line, size_t *at, std::string *field) {
  Matches(line, at, " ");
  const size_t start = *at;
  while (*at < line.size() && !White(static_cast<unsigned char>(line[*at]))) ++*at;
  *field = line.substr(start, *at - start);
  return *at > start;
}

// Whether a piece of a bitmap begins its data, as the bitmap reader takes
// it: "static short", "static unsigned char" or "static char", a name
// whose part after its last '_' (or which) is "bits[]", then " = {" (which
// it does not hold the line to).
bool BitmapData(const std::string &line) {
  for (const char *type : {"static short", "static unsigned char", "static char"}) {
    size_t at = 0;
    std::string name;
    if (!Matches(line, &at, type) || !Field(line, &at, &name)) continue;
    const size_t cut = name.rfind('_');
    return name.compare(cut == std::string::npos ? 0 : cut + 1, std::string::npos, "bits[]") == 0;
  }
  return false;
}

// The "#define <name> <number>" lines of an X bitmap or an XPM 1 picture:
// the values of the name's parts "width", "height", "ncolors",
// "chars_per_pixel" and "format". The readers differ on where they look:
// Xlib's bitmap reader takes every such line at the start of a piece
// (above) up to its data, the last value of a size counting; the XPM
// library takes the first five in order; an HTML view's reader takes them
// after the data too. So every "#define" counts wherever it stands, and a
// value defined twice over is refused.
class Defines {
 public:
  // One more byte of the text.
  void Put(int c) {
    switch (state_) {
      case kWord:
        if (c == "#define"[matched_]) {
          if (++matched_ == 7) {
            state_ = kName;
            name_.clear();
            matched_ = 0;
          }
        } else {
          matched_ = c == '#' ? 1 : 0;
        }
        return;
      case kName:
        if (c == '\n' || c == 0) break;  // the end of the line sscanf sees
        if (White(c)) {
          if (!name_.empty()) state_ = kNumber, digits_ = sign_ = 0, value_ = 0;
        } else if (name_.size() < kBitmapLine) {
          name_ += static_cast<char>(c);
        }
        return;
      case kNumber:
        if (!digits_ && !sign_ && White(c) && c != '\n') return;
        if (!digits_ && !sign_ && (c == '+' || c == '-')) {
          sign_ = c;
          return;
        }
        if (c >= '0' && c <= '9') {
          value_ = std::min<unsigned long long>(kEndless, value_ * 10 + (c - '0'));
          digits_++;
          return;
        }
        if (digits_) Define(sign_ == '-' && value_ ? kEndless : value_);
        break;
    }
    state_ = kWord;
    matched_ = c == '#' ? 1 : 0;
  }
  // The end of the text.
  void End() {
    if (state_ == kNumber && digits_) Define(sign_ == '-' && value_ ? kEndless : value_);
    state_ = kWord;
  }
  // Sets the head from what was defined; false where a value is missing
  // or was defined twice over.
  bool Found(Head *head) const {
    if (twice_ || !width_.set || !height_.set) return false;
    head->width = width_.value;
    head->height = height_.value;
    head->xpm = format_;
    if (!format_) return true;
    head->colours = colours_.value;
    head->chars = chars_.value;
    return colours_.set && chars_.set;
  }
  bool Xpm() const { return format_; }

 private:
  struct Value {
    bool set = false;
    unsigned long value = 0;
  };

  void Set(Value *v, unsigned long long value) {
    const unsigned long n =
        static_cast<unsigned long>(std::min<unsigned long long>(value, kEndless));
    if (v->set && v->value != n) twice_ = true;
    v->set = true;
    v->value = n;
  }
  void Define(unsigned long long value) {
    if (EndsWith(name_, "_chars_per_pixel")) return Set(&chars_, value);
    const size_t cut = name_.rfind('_');
    const std::string what = cut == std::string::npos ? name_ : name_.substr(cut + 1);
    if (what == "width") {
      Set(&width_, value);
    } else if (what == "height") {
      Set(&height_, value);
    } else if (what == "ncolors") {
      Set(&colours_, value);
    } else if (what == "format") {
      format_ = true;
    }
  }

  enum { kWord, kName, kNumber } state_ = kWord;
  size_t matched_ = 0;
  std::string name_;
  int sign_ = 0;
  unsigned digits_ = 0;
  unsigned long long value_ = 0;
  Value width_, height_, colours_, chars_;
  bool format_ = false, twice_ = false;
};

// An X bitmap or an XPM 1 picture, read as the bitmap reader reads it (in
// pieces of lines, above) up to its data, or to the end for an HTML view.
// False where the bitmap reader refuses it for a line too long before its
// data (an XPM 1 picture keeps what its defines gave before: the XPM
// library reads no such lines), or a value is missing or twice over.
bool ReadDefines(Text &t, Head *head, bool whole) {
  Defines defines;
  std::string piece;
  bool data = false;
  while (!data && t.Peek() >= 0) {
    piece.clear();
    while (piece.size() < kBitmapLine) {
      const int c = t.Get();
      if (c < 0) break;
      piece += static_cast<char>(c);
      defines.Put(c);
      if (c == '\n') break;
    }
    const std::string line = piece.substr(0, piece.find('\0'));
    if (whole) continue;
    if (line.size() == kBitmapLine) {
      if (!defines.Xpm()) return false;
      break;
    }
    data = BitmapData(line);
  }
  defines.End();
  return defines.Found(head);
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

// The bytes of a file in order, read in pieces.
class Bytes {
 public:
  Bytes(int fd, off_t at) : fd_(fd), offset_(at), buffer_(kPiece) {}
  // The next byte, -1 at the end of the file.
  int Get() {
    if (at_ == size_) {
      ssize_t n;
      do {
        n = pread(fd_, buffer_.data(), buffer_.size(), offset_);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) return -1;
      offset_ += n;
      at_ = 0;
      size_ = static_cast<size_t>(n);
    }
    return buffer_[at_++];
  }
  // Passes over `n` bytes; false where the file ends first.
  bool Skip(size_t n) {
    for (; n > 0; n--)
      if (Get() < 0) return false;
    return true;
  }

 private:
  int fd_;
  off_t offset_;
  std::vector<unsigned char> buffer_;
  size_t at_ = 0, size_ = 0;
};

// Passes over the sub-blocks of a GIF block, up to the empty one that ends
// them; false where the file ends first.
bool SkipSubBlocks(Bytes &in) {
  for (;;) {
    const int n = in.Get();
    if (n <= 0) return n == 0;
    if (!in.Skip(static_cast<size_t>(n))) return false;
  }
}

// The frames of a GIF picture after its logical screen (at byte 10, the
// screen's flags first; `head` holds the screen's size): each frame's
// size, which an HTML view's reader keeps frame by frame, and whether a
// frame reaches past the screen. Blocks are walked to the trailer or the file's
// end; a byte that begins no block is passed over, as that reader does.
void GifFrames(int fd, Head *head) {
  Bytes in(fd, 10);
  const int flags = in.Get();
  if (flags < 0 || !in.Skip(2)) return;
  if ((flags & 0x80) && !in.Skip(3u << ((flags & 7) + 1))) return;
  for (;;) {
    const int block = in.Get();
    if (block < 0 || block == 0x3B) return;
    if (block == 0x21) {  // an extension: its label, then sub-blocks
      if (in.Get() < 0 || !SkipSubBlocks(in)) return;
    } else if (block == 0x2C) {  // a frame: place, size, flags
      unsigned char d[9];
      for (unsigned char &b : d) {
        const int c = in.Get();
        if (c < 0) return;
        b = static_cast<unsigned char>(c);
      }
      const unsigned long width = d[4] | (static_cast<unsigned long>(d[5]) << 8),
                          height = d[6] | (static_cast<unsigned long>(d[7]) << 8);
      const unsigned long left = d[0] | (static_cast<unsigned long>(d[1]) << 8),
                          top = d[2] | (static_cast<unsigned long>(d[3]) << 8);
      if (left + width > head->width || top + height > head->height) head->frame_outside = true;
      head->longest_frame_side = std::max({head->longest_frame_side, width, height});
      head->frame_pixels += static_cast<unsigned long long>(width) * height;
      if ((d[8] & 0x80) && !in.Skip(3u << ((d[8] & 7) + 1))) return;
      if (in.Get() < 0 || !SkipSubBlocks(in)) return;  // the code size, then the data
    }
  }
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

bool ReadHead(int fd, bool compressed, Head *head, Reader reader) {
  *head = Head();
  if (!compressed) {
    unsigned char first[24];
    ssize_t n;
    do {
      n = pread(fd, first, sizeof first, 0);
    } while (n < 0 && errno == EINTR);
    if (n > 0 && PngSize(first, static_cast<size_t>(n), head)) return true;
    // A GIF picture (which the HTML views read, also deflated as "GZF"):
    // its logical screen, and for a view every frame.
    if (n >= 10 && (memcmp(first, "GIF", 3) == 0 || memcmp(first, "GZF", 3) == 0) &&
        (memcmp(first + 3, "87a", 3) == 0 || memcmp(first + 3, "89a", 3) == 0)) {
      head->width = first[6] | (static_cast<unsigned long>(first[7]) << 8);
      head->height = first[8] | (static_cast<unsigned long>(first[9]) << 8);
      if (reader == Reader::kHtmlView) GifFrames(fd, head);
      return true;
    }
    if (n >= 3 && first[0] == 0xFF && first[1] == 0xD8 && first[2] == 0xFF)
      return JpegSize(fd, head);
  }
  // Where the text stopped before the reader would, what it gave serves
  // only to refuse the picture.
  Text text(fd, compressed);
  bool xpm1 = false;
  switch (Xpm(text, head, &xpm1)) {
    case Found::kHead: {
      if (text.Stopped()) return Judge(*head, 0) == Verdict::kTooLarge;
      if (!xpm1) return true;
      // A reader of bitmaps takes an XPM 1 picture by its "#define" lines
      // too: they must tell the same size.
      Head defined;
      return text.Restart() && ReadDefines(text, &defined, reader == Reader::kHtmlView) &&
             !text.Stopped() && defined.width == head->width && defined.height == head->height;
    }
    case Found::kBroken:
      return false;
    case Found::kNone:
      break;
  }
  *head = Head();
  return text.Restart() && ReadDefines(text, head, reader == Reader::kHtmlView) &&
         (!text.Stopped() || Judge(*head, 0) == Verdict::kTooLarge);
}

bool FitsBounds(unsigned long width, unsigned long height) {
  return width <= kLongestSide && height <= kLongestSide &&
         static_cast<unsigned long long>(width) * height * 4 <= kMostPixmapBytes;
}

Verdict Judge(const Head &head, unsigned long long file_bytes) {
  if (!FitsBounds(head.width, head.height) || head.longest_frame_side > kLongestSide ||
      head.frame_pixels > kMostPixmapBytes / 4)
    return Verdict::kTooLarge;
  if (head.frame_outside) return Verdict::kNotPicture;
  if (!head.xpm) return Verdict::kFits;
  const unsigned long long pixels = static_cast<unsigned long long>(head.width) * head.height;
  if (head.colours > kMostXpmColours ||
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
