// The picture files the libraries behind the runtime open for a name, and
// what their first bytes tell of the picture, so that a file is checked
// before any library opens it: a FIFO or a device found there would hold
// the program, a file that holds no picture would be read to its end, and
// a picture too big would take memory beyond any bound in the program and
// in the X server, and a colour table too long would hold the XPM library
// for minutes.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace quonpicture {

// What the check of a picture file finds.
enum class Verdict {
  kFits,        // a picture within the bounds below
  kMissing,     // no file, or none that can be read
  kNotPlain,    // a directory, FIFO or device
  kNotPicture,  // the file begins as no picture (of the kind asked for)
  kTooLarge     // a picture too big, or a colour table too long
};

// What the first bytes of a picture give: its size and, for an XPM
// picture, its colours and the characters of a pixel; for a GIF picture,
// whose frames each have a size of their own, also the longest side of a
// frame and the pixels of all frames together, which its reader keeps
// side by side.
struct Head {
  unsigned long width = 0, height = 0;
  unsigned long colours = 0, chars = 0;
  bool xpm = false;
  unsigned long longest_frame_side = 0;
  unsigned long long frame_pixels = 0;
  bool frame_outside = false;  // a frame reaches past the logical screen
};

// Who reads the picture after the check: the libraries behind QLoadXPM
// and Motif's image cache (the XPM library, Xlib's bitmap reader), or an
// HTML view's reader (XmHTML), which reads the whole file and takes the
// size of a bitmap from "#define" lines after its data too.
enum class Reader { kLibraries, kHtmlView };

// The longest side X draws: coordinates are 16-bit and signed.
constexpr unsigned long kLongestSide = 32767;
// The longest colour table of an XPM picture: the XPM library takes half a
// second to a second for this many colours on a busy machine, with time
// growing with the square of the colours for some tables of them
// (bench/xpmcolours_bench.cpp measures it; docs/figures.md has figures).
constexpr unsigned long kMostXpmColours = 10000;
// The most bytes a picture's pixmap may take, at 32 bits a pixel (the most
// a screen's pixel takes, and what the XPM library keeps a pixel besides):
// 8000 x 8000 pixels fit, 16000 x 16000 do not.
constexpr unsigned long long kMostPixmapBytes = 256ull << 20;

// The file the XPM library opens for the name: the name itself, else
// "<name>.Z", else "<name>.gz" (which it unpacks), the first of them that
// can be opened for reading; "" for none.
std::string XpmLibraryFile(const std::string &name);

// Whether the library unpacks the file it opens before reading it.
bool Compressed(const std::string &file);

// The file Motif's image cache opens for an image name on the display when
// the name is no image it holds already: the name itself where it can be
// read, else, for a name without a leading '/', the first file of that name
// in the cache's icon folders and then its bitmap folders (XBMLANGPATH, or
// the folders under $XAPPLRESDIR, $HOME and the system's that XmGetPixmap's
// documentation lists); "" for none.
std::string ImageCacheFile(Display *dpy, const std::string &name);

// The head of the picture in the open file, read from its start in pieces
// until the size is found: an XPM file (its values), an X bitmap or XPM 1
// file (their "#define" lines up to the data, or in the whole file for an
// HTML view), a PNG or a JPEG file, a GIF file (its logical screen and
// every frame, also in the form an HTML view reads deflated, "GZF"); for
// a compressed file the XPM or XPM 1 picture its unpacked text begins
// with. False for a file that begins as none of them, for a bitmap whose
// size is defined twice over and for one its reader refuses, and where
// the text stopped before the head was read whole (at a run of 64 KiB of
// NUL bytes, or where the unpacker refused the packed data:
// quonunpack::Unpacker::Refused), unless what was read already tells a
// picture too big. The unpacked text of a compressed file is read no
// further than kMostPixmapBytes.
bool ReadHead(int fd, bool compressed, Head *head, Reader reader = Reader::kLibraries);

// Whether a picture of that size stays within the bounds: no side longer
// than kLongestSide and a pixmap of at most kMostPixmapBytes.
bool FitsBounds(unsigned long width, unsigned long height);

// What the head says of the picture: kTooLarge beyond the bounds (for a
// GIF picture, each frame and all frames together too), or for an XPM
// picture whose colour table is longer than kMostXpmColours or than its
// pixels can use (more colours than pixels, beyond the 4096 a small
// picture's palette may hold); kNotPicture for one whose colour table is
// longer than a file of `file_bytes` can hold (0 where the length is not
// known, as for a compressed file), and for a GIF picture with a frame
// that reaches past its logical screen, which holds an HTML view's reader
// for good.
Verdict Judge(const Head &head, unsigned long long file_bytes);

// Checks the file a library is about to open (a compressed one by its
// unpacked text, which the library reads by the name): kFits for a plain
// file whose picture stays within the bounds. With `fd` the file stays
// open for reading there when it fits (-1 otherwise); `head` gets what its
// first bytes gave.
Verdict CheckFile(const std::string &file, int *fd = nullptr, Head *head = nullptr);

// The verdict on the file the XPM library opens for the name
// (XpmLibraryFile): kNotPicture also for a picture of another kind.
Verdict XpmVerdict(const std::string &name);

// The verdict on the file Motif's image cache opens for the name
// (ImageCacheFile): kMissing where it finds none.
Verdict ImageCacheVerdict(Display *dpy, const std::string &name);

}  // namespace quonpicture
