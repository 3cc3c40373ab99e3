// XWD files read into X images: the header checks (without a display) and
// reading on the private X server, and on 8- and 16-bit servers of their own.
#include <Xm/QImage.h>
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/xwdfile.h"
#include "support/files.h"
#include "support/process.h"
#include "support/xtest.h"
#include "support/xvfb.h"

namespace {

using quontest::Bytes;
using quontest::TempDir;
using quontest::WriteBytes;

void Put32(Bytes &b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
}

// An 8-bit PseudoColor header of a 4 x 2 image with `ncolors` entries.
XWDFileHeader Pseudo8(uint32_t ncolors) {
  XWDFileHeader h{};
  h.header_size = 100 + 5;
  h.file_version = 7;
  h.pixmap_format = ZPixmap;
  h.pixmap_depth = 8;
  h.pixmap_width = 4;
  h.pixmap_height = 2;
  h.byte_order = MSBFirst;
  h.bitmap_unit = 8;
  h.bitmap_bit_order = MSBFirst;
  h.bitmap_pad = 8;
  h.bits_per_pixel = 8;
  h.bytes_per_line = 4;
  h.visual_class = PseudoColor;
  h.bits_per_rgb = 8;
  h.colormap_entries = ncolors;
  h.ncolors = ncolors;
  h.window_width = 4;
  h.window_height = 2;
  return h;
}

unsigned long long FileSize(const XWDFileHeader &h) {
  return h.header_size + 12ull * h.ncolors + 1ull * h.bytes_per_line * h.pixmap_height;
}

// The file's bytes: header, name "test", the entries and the data.
Bytes FileBytes(const XWDFileHeader &h, const std::vector<XColor> &colours, const Bytes &data) {
  Bytes b;
  const CARD32 *f = reinterpret_cast<const CARD32 *>(&h);
  for (size_t i = 0; i < sz_XWDheader / 4; i++) Put32(b, f[i]);
  std::string name = "test";
  name.resize(h.header_size >= 100 ? h.header_size - 100 : 0, '\0');
  b.insert(b.end(), name.begin(), name.end());
  for (const XColor &c : colours) {
    Put32(b, static_cast<uint32_t>(c.pixel));
    for (unsigned v : {c.red, c.green, c.blue}) {
      b.push_back(static_cast<unsigned char>(v >> 8));
      b.push_back(static_cast<unsigned char>(v));
    }
    b.push_back(7);
    b.push_back(0);
  }
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

TEST(CheckXWDHeader, HostileHeadersAreRefused) {
  XWDFileHeader good = Pseudo8(16);
  EXPECT_EQ(CheckXWDHeader(&good, FileSize(good)), nullptr);
  struct Case {
    const char *what;
    std::function<void(XWDFileHeader &)> change;
    long long size_delta;  // added to the size the header asks for
  } cases[] = {
      {"file one byte short", [](XWDFileHeader &) {}, -1},
      {"name past the end", [](XWDFileHeader &h) { h.header_size = 0xfffffff0u; }, 0},
      {"colour count past the end", [](XWDFileHeader &h) { h.ncolors = 0x20000000u; }, 0},
      {"colour count that wraps 32 bits", [](XWDFileHeader &h) { h.ncolors = 0x15555556u; }, 0},
      {"height past the end", [](XWDFileHeader &h) { h.pixmap_height = 0x7fff; }, 0},
      {"bytes per line x height past 2^32",
       [](XWDFileHeader &h) {
         h.bytes_per_line = 0x10000;
         h.pixmap_height = 0x7fff;
       },
       0},
      {"bytes per line below the width", [](XWDFileHeader &h) { h.bytes_per_line = 3; }, 0},
      {"bits per pixel below the depth", [](XWDFileHeader &h) { h.bits_per_pixel = 4; }, 0},
      {"odd bits per pixel", [](XWDFileHeader &h) { h.bits_per_pixel = 12; }, 0},
      {"depth 0", [](XWDFileHeader &h) { h.pixmap_depth = 0; }, 0},
      {"depth 33", [](XWDFileHeader &h) { h.pixmap_depth = 33; }, 0},
      {"XY planes past the end", [](XWDFileHeader &h) { h.pixmap_format = XYPixmap; }, 0},
      {"XYBitmap of depth 8", [](XWDFileHeader &h) { h.pixmap_format = XYBitmap; }, 0},
      {"format 3", [](XWDFileHeader &h) { h.pixmap_format = 3; }, 0},
      {"width 0", [](XWDFileHeader &h) { h.pixmap_width = 0; }, 0},
      {"huge width", [](XWDFileHeader &h) { h.pixmap_width = 0xffffffffu; }, 0},
      {"bitmap pad 7", [](XWDFileHeader &h) { h.bitmap_pad = 7; }, 0},
      {"bitmap unit 0", [](XWDFileHeader &h) { h.bitmap_unit = 0; }, 0},
      {"byte order 2", [](XWDFileHeader &h) { h.byte_order = 2; }, 0},
      {"visual class 6", [](XWDFileHeader &h) { h.visual_class = 6; }, 0},
      {"TrueColor with a zero mask",
       [](XWDFileHeader &h) {
         h.visual_class = TrueColor;
         h.red_mask = 0xe0;
         h.green_mask = 0;
         h.blue_mask = 0x3;
       },
       0},
      {"version 6", [](XWDFileHeader &h) { h.file_version = 6; }, 0},
      {"header size 99", [](XWDFileHeader &h) { h.header_size = 99; }, 0},
  };
  for (const Case &c : cases) {
    XWDFileHeader h = good;
    c.change(h);
    unsigned long long size = FileSize(good) + static_cast<unsigned long long>(c.size_delta);
    EXPECT_NE(CheckXWDHeader(&h, size), nullptr) << c.what;
  }
  // An XYPixmap file with all its planes is fine.
  XWDFileHeader xy = good;
  xy.pixmap_format = XYPixmap;
  EXPECT_EQ(CheckXWDHeader(&xy, FileSize(good) + 7ull * 8), nullptr);
}

// Counts the open file descriptors of this process.
int OpenFiles() {
  int n = 0;
  if (DIR *d = opendir("/proc/self/fd")) {
    while (readdir(d)) n++;
    closedir(d);
  }
  return n;
}

class ReadXWDTest : public ::testing::Test {
 protected:
  Widget W() { return quontest::Toplevel(); }
  Display *D() { return XtDisplay(W()); }
  std::string Write(const std::string &name, const Bytes &b) {
    std::string path = dir_.File(name);
    EXPECT_TRUE(WriteBytes(path, b));
    return path;
  }
  // The default colormap's colour of a pixel value as 0xRRGGBB.
  unsigned long ColourOf(unsigned long pixel) {
    XColor c;
    c.pixel = pixel;
    XQueryColor(D(), DefaultColormap(D(), DefaultScreen(D())), &c);
    return ((c.red >> 8) << 16) | ((c.green >> 8) << 8) | (c.blue >> 8);
  }
  TempDir dir_;
};

TEST_F(ReadXWDTest, VersionAndHeaderSizeAreCheckedFirst) {
  XWDFileHeader v6 = Pseudo8(0);
  v6.file_version = 6;
  v6.pixmap_depth = 99;  // would be refused too, but the version comes first
  std::string path = Write("v6.xwd", FileBytes(v6, {}, Bytes(8, 0)));
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadXWD(path.c_str(), W()), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "xwud: XWD file format version mismatch.");

  XWDFileHeader small = Pseudo8(0);
  small.header_size = 99;
  path = Write("small.xwd", FileBytes(small, {}, Bytes(8, 0)));
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadXWD(path.c_str(), W()), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "xwud: XWD header size is too small.");

  EXPECT_EQ(ReadXWD(nullptr, W()), nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReadXWD(dir_.File("missing.xwd").c_str(), W()), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Can't open file '"), std::string::npos);
  // A FIFO or a directory in the picture's place: refused at once.
  const std::string fifo = dir_.File("fifo.xwd");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string &place : {fifo, dir_.Path()}) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadXWD(place.c_str(), W()), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Can't open file '"), std::string::npos);
  }
}

// An image whose pixmap would pass the bounds of every picture reader
// (32767 pixels a side, 256 MiB at 32 bits a pixel) is refused after its
// header, however many bytes of data follow: 16000 x 16000 at 8 bits a
// pixel is 256 MB of data, but a gigabyte as a pixmap of a 32-bit screen.
// The file is sparse. Within the bounds the same file is read. An image
// with no pixels (a side of 0) is no picture, however long its other side.
TEST_F(ReadXWDTest, AnImageBeyondTheBoundsIsRefusedAfterItsHeader) {
  struct Case {
    uint32_t width, height;
    quonpicture::Verdict verdict;
  } cases[] = {{16000, 16000, quonpicture::Verdict::kTooLarge},
               {32767, 2049, quonpicture::Verdict::kTooLarge},
               {32767, 2048, quonpicture::Verdict::kFits},
               {40000, 1, quonpicture::Verdict::kTooLarge},
               {0, 100, quonpicture::Verdict::kNotPicture},
               {100, 0, quonpicture::Verdict::kNotPicture},
               {0, 40000, quonpicture::Verdict::kNotPicture}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    XWDFileHeader h = Pseudo8(0);
    h.pixmap_width = h.window_width = c.width;
    h.pixmap_height = h.window_height = c.height;
    h.bytes_per_line = c.width;
    const std::string path = Write("big.xwd", FileBytes(h, {}, Bytes()));
    ASSERT_EQ(0, truncate(path.c_str(), static_cast<off_t>(FileSize(h))));
    EXPECT_EQ(c.verdict, XwdFileVerdict(path.c_str()));
    if (c.verdict == quonpicture::Verdict::kFits) continue;
    const unsigned long long before = quontest::BytesRead();
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadXWD(path.c_str(), W()), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_LT(quontest::BytesRead() - before, 1u << 20);
  }
  EXPECT_EQ(quonpicture::Verdict::kMissing, XwdFileVerdict(dir_.File("none.xwd").c_str()));
  EXPECT_EQ(quonpicture::Verdict::kNotPlain, XwdFileVerdict(dir_.Path().c_str()));
  const std::string text = Write("text.xwd", Bytes(200, 'x'));
  EXPECT_EQ(quonpicture::Verdict::kNotPicture, XwdFileVerdict(text.c_str()));
}

TEST_F(ReadXWDTest, PseudoColorFileGetsTheDisplaysPixelValues) {
  std::vector<XColor> colours(16);
  for (int i = 0; i < 16; i++) {
    colours[i].pixel = static_cast<unsigned long>(i);
    colours[i].red = static_cast<unsigned short>(i * 4096);
    colours[i].green = static_cast<unsigned short>(65535 - i * 4096);
    colours[i].blue = 0x8000;
  }
  XWDFileHeader h = Pseudo8(16);
  h.header_size = 100;  // an empty window name
  Bytes data{0, 1, 2, 3, 15, 15, 7, 0};
  std::string path = Write("p8.xwd", FileBytes(h, colours, data));
  XImage *img = ReadXWD(path.c_str(), W());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->depth, DefaultDepth(D(), DefaultScreen(D())));
  for (int i = 0; i < 8; i++) {
    XColor want = colours[data[static_cast<size_t>(i)]];
    ASSERT_TRUE(XAllocColor(D(), DefaultColormap(D(), DefaultScreen(D())), &want));
    EXPECT_EQ(XGetPixel(img, i % 4, i / 4), want.pixel) << i;
  }
  XDestroyImage(img);
}

TEST_F(ReadXWDTest, BlackAndWhiteFileComesBackAsBitmap) {
  ImageRec *bw = CreateBlackWhiteImage(10, 2);
  bw->black_white = 1;
  const unsigned char row[20] = {1, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0};
  memcpy(bw->data, row, 20);
  std::string path = dir_.File("bw.xwd");
  ASSERT_EQ(WriteXWD(path.c_str(), bw), 0);
  ReleaseImage(bw);
  XImage *img = ReadXWD(path.c_str(), W());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->depth, 1);
  EXPECT_EQ(img->format, XYBitmap);
  for (int i = 0; i < 20; i++) EXPECT_EQ(XGetPixel(img, i % 10, i / 10), row[i]) << i;
  XDestroyImage(img);
}

TEST_F(ReadXWDTest, OwnTrueColourAndImageMagickFilesShowTheirColours) {
  ImageRec *rgb = CreateRgbImage(2, 1);
  const unsigned char px[6] = {18, 52, 86, 255, 255, 0};
  memcpy(rgb->data, px, 6);
  std::string own = dir_.File("rgb.xwd");
  ASSERT_EQ(WriteXWD(own.c_str(), rgb), 0);
  ReleaseImage(rgb);
  XImage *img = ReadXWD(own.c_str(), W());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->depth, DefaultDepth(D(), DefaultScreen(D())));
  EXPECT_EQ(XGetPixel(img, 0, 0), quontest::PixelFor(D(), 0x123456));
  EXPECT_EQ(XGetPixel(img, 1, 0), quontest::PixelFor(D(), 0xffff00));
  XDestroyImage(img);

  std::string blue = dir_.File("b.xwd");
  ASSERT_EQ(quontest::RunProgram({"convert", "-size", "4x4", "xc:blue", blue}), 0);
  img = ReadXWD(blue.c_str(), W());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(XGetPixel(img, 3, 3), quontest::PixelFor(D(), 0x0000ff));
  XDestroyImage(img);
}

TEST_F(ReadXWDTest, DirectColourFileWithEntriesIsShownInTheDefaultVisual) {
  // A 24-bit DirectColor file with two entries: each colour component of a
  // pixel picks the entry its colour comes from. The screen's default
  // visual shows it, whatever visuals of the file's kind the server has
  // besides; entries whose pixels name no cell never reach the server.
  XWDFileHeader h = Pseudo8(2);
  h.pixmap_depth = 24;
  h.bits_per_pixel = 32;
  h.bitmap_unit = 32;
  h.bitmap_pad = 32;
  h.bytes_per_line = 16;
  h.visual_class = DirectColor;
  h.red_mask = 0xff0000;
  h.green_mask = 0xff00;
  h.blue_mask = 0xff;
  std::vector<XColor> colours(2);
  colours[0].pixel = 0x010101;
  colours[0].red = colours[0].green = colours[0].blue = 0;
  colours[1].pixel = 0xff000000;
  colours[1].red = colours[1].green = colours[1].blue = 0xffff;
  Bytes data(32, 0);
  data[3] = 0x01;             // (0, 0): blue from entry 1
  data[5] = 0x01;             // (1, 0): red from entry 1
  data[9] = data[10] = 0x01;  // (2, 0): red and green from entry 1
  std::string path = Write("cells.xwd", FileBytes(h, colours, data));
  XErrorHandler old = XSetErrorHandler([](Display *, XErrorEvent *) -> int {
    ADD_FAILURE() << "X error";
    return 0;
  });
  XImage *img = ReadXWD(path.c_str(), W());
  XSync(D(), False);
  XSetErrorHandler(old);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->depth, DefaultDepth(D(), DefaultScreen(D())));
  const unsigned long want[4] = {0x0000ff, 0xff0000, 0xffff00, 0x000000};
  for (int x = 0; x < 4; x++)
    EXPECT_EQ(XGetPixel(img, x, 0), quontest::PixelFor(D(), want[x])) << x;
  XDestroyImage(img);
}

TEST_F(ReadXWDTest, DirectColourOfAnotherDepthIsTranslated) {
  // 16-bit 5-6-5 pixels, no colour entries: no visual of the server fits,
  // so every pixel is scaled to 16-bit components and allocated.
  XWDFileHeader h = Pseudo8(0);
  h.pixmap_depth = 16;
  h.bits_per_pixel = 16;
  h.bitmap_unit = 16;
  h.bitmap_pad = 16;
  h.bytes_per_line = 8;
  h.visual_class = DirectColor;
  h.red_mask = 0xf800;
  h.green_mask = 0x07e0;
  h.blue_mask = 0x001f;
  Bytes data{0xff, 0xff, 0xf8, 0x00, 0x07, 0xe0, 0x00, 0x1f,
             0xf8, 0x00, 0xf8, 0x00, 0x00, 0x00, 0xff, 0xff};
  std::string path = Write("d16.xwd", FileBytes(h, {}, data));
  XImage *img = ReadXWD(path.c_str(), W());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->depth, DefaultDepth(D(), DefaultScreen(D())));
  const unsigned long want[8] = {0xffffff, 0xff0000, 0x00ff00, 0x0000ff,
                                 0xff0000, 0xff0000, 0x000000, 0xffffff};
  for (int i = 0; i < 8; i++) EXPECT_EQ(ColourOf(XGetPixel(img, i % 4, i / 4)), want[i]) << i;
  XDestroyImage(img);
}

TEST_F(ReadXWDTest, HostileFilesGiveNullAndCloseTheFile) {
  std::vector<XColor> colours(4);
  for (XColor &c : colours) c.red = c.green = c.blue = 0x1234;
  XWDFileHeader p8 = Pseudo8(4);
  std::vector<std::string> paths;
  // A pixel past the colour entries.
  paths.push_back(Write("index.xwd", FileBytes(p8, colours, Bytes{0, 1, 2, 3, 200, 0, 0, 0})));
  // Colour components past the entries of a DirectColor file.
  XWDFileHeader dc = p8;
  dc.visual_class = DirectColor;
  dc.red_mask = 0xe0;
  dc.green_mask = 0x1c;
  dc.blue_mask = 0x03;
  paths.push_back(Write("component.xwd", FileBytes(dc, colours, Bytes{0, 0, 0, 0, 0xff, 0, 0, 0})));
  // A zero colour mask.
  dc.green_mask = 0;
  paths.push_back(Write("mask.xwd", FileBytes(dc, colours, Bytes(8, 0))));
  // Data cut short, a colour count past the end, a header cut short.
  paths.push_back(Write("short.xwd", FileBytes(p8, colours, Bytes(7, 0))));
  XWDFileHeader many = p8;
  many.ncolors = 0xffffffffu;
  paths.push_back(Write("ncolors.xwd", FileBytes(many, colours, Bytes(8, 0))));
  // A header that passes the size checks but from which Xlib makes no image.
  XWDFileHeader xy = p8;
  xy.pixmap_format = XYPixmap;
  xy.pixmap_depth = 4;
  xy.bits_per_pixel = 33;
  xy.bytes_per_line = 1;
  paths.push_back(Write("xlib.xwd", FileBytes(xy, colours, Bytes(8, 0))));
  Bytes cut = FileBytes(p8, colours, Bytes(8, 0));
  cut.resize(60);
  paths.push_back(Write("header.xwd", cut));

  W();  // the display connection is open before the descriptors are counted
  int before = OpenFiles();
  for (const std::string &p : paths) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadXWD(p.c_str(), W()), nullptr) << p;
    EXPECT_NE(testing::internal::GetCapturedStderr(), "") << p << ": no message";
  }
  // Successful reads close the file too.
  std::string good = Write("good.xwd", FileBytes(p8, colours, Bytes{0, 1, 2, 3, 3, 2, 1, 0}));
  for (int i = 0; i < 3; i++) {
    XImage *img = ReadXWD(good.c_str(), W());
    ASSERT_NE(img, nullptr);
    XDestroyImage(img);
  }
  EXPECT_EQ(OpenFiles(), before);
}

// A private X server of another depth with a realized shell on it.
class OtherScreen {
 public:
  explicit OtherScreen(int depth) : server_(depth) {
    if (server_.Name().empty()) return;
    int argc = 0;
    dpy_ = XtOpenDisplay(quontest::App(), server_.Name().c_str(), "xwd", "Xwd", nullptr, 0, &argc,
                         nullptr);
    if (!dpy_) return;
    shell_ = XtVaAppCreateShell("xwd", "Xwd", applicationShellWidgetClass, dpy_, XtNwidth, 8,
                                XtNheight, 8, nullptr);
    XtRealizeWidget(shell_);
  }
  ~OtherScreen() {
    if (shell_) XtDestroyWidget(shell_);
    if (dpy_) XtCloseDisplay(dpy_);
  }
  Widget Shell() const { return shell_; }
  Display *Dpy() const { return dpy_; }

 private:
  quontest::ExtraXvfb server_;
  Display *dpy_ = nullptr;
  Widget shell_ = nullptr;
};

// The other server's display goes with a process of its own: Motif keeps
// per-display state that outlives a closed connection in the test process.
TEST_F(ReadXWDTest, ColourFilesOnASixteenBitScreenComeBackInItsDepth) {
  std::vector<XColor> colours(2);
  colours[0].red = 0xffff;
  colours[1].blue = 0xffff;
  XWDFileHeader p8 = Pseudo8(2);
  std::string pseudo = Write("p8.xwd", FileBytes(p8, colours, Bytes{0, 1, 1, 0, 1, 1, 0, 0}));
  ImageRec *rgb = CreateRgbImage(1, 1);
  rgb->data[0] = 0xff;
  rgb->data[1] = 0xff;
  rgb->data[2] = 0;
  std::string own = dir_.File("rgb.xwd");
  ASSERT_EQ(WriteXWD(own.c_str(), rgb), 0);
  ReleaseImage(rgb);
  std::string said;
  const int status = quontest::RunBounded(
      [&](int fd) {
        auto say = [fd](const std::string &text) {
          if (write(fd, text.data(), text.size()) < 0) _exit(5);
        };
        // The server offers 24- and 32-bit visuals beside its 16-bit
        // default one; an image for those would fit no window or pixmap.
        OtherScreen screen(16);
        if (!screen.Shell()) return say("no 16-bit server\n");
        Display *dpy = screen.Dpy();
        // 16-bit TrueColor pixels as 5-6-5.
        const std::pair<std::string, unsigned long> cases[] = {{pseudo, 0xf800}, {own, 0xffe0}};
        for (const auto &c : cases) {
          XImage *img = ReadXWD(c.first.c_str(), screen.Shell());
          if (!img) return say(c.first + ": no image\n");
          if (img->depth != 16) say(c.first + ": depth " + std::to_string(img->depth) + "\n");
          if (XGetPixel(img, 0, 0) != c.second)
            say(c.first + ": pixel " + std::to_string(XGetPixel(img, 0, 0)) + "\n");
          // It goes into a pixmap of the screen's depth.
          Pixmap pixmap = XCreatePixmap(dpy, XtWindow(screen.Shell()), 4, 2, 16);
          GC gc = XCreateGC(dpy, pixmap, 0, nullptr);
          XPutImage(dpy, pixmap, gc, img, 0, 0, 0, 0, 1, 1);
          XFreeGC(dpy, gc);
          XFreePixmap(dpy, pixmap);
          XSync(dpy, False);  // an image of another depth would end the program here
          XDestroyImage(img);
        }
      },
      &said, 60000);
  ASSERT_NE(status, -1) << "the pictures did not load in time";
  EXPECT_EQ(status, 0) << said;
  EXPECT_EQ(said, "");
}

TEST_F(ReadXWDTest, FullDefaultColormapGivesTheNearestCellsAndNeverBlocks) {
  quontest::ExtraXvfb server(8);
  ASSERT_FALSE(server.Name().empty()) << "no 8-bit server";
  // Another client takes every free cell of the default colormap: greys,
  // and one red near the picture's.
  std::unique_ptr<Display, int (*)(Display *)> connection(XOpenDisplay(server.Name().c_str()),
                                                          XCloseDisplay);
  Display *other = connection.get();
  ASSERT_NE(other, nullptr);
  Colormap map = DefaultColormap(other, DefaultScreen(other));
  ASSERT_EQ(DefaultVisual(other, DefaultScreen(other))->c_class, PseudoColor);
  std::vector<XColor> taken;
  unsigned long pixel;
  while (XAllocColorCells(other, map, False, nullptr, 0, &pixel, 1)) {
    XColor c;
    c.pixel = pixel;
    c.red = c.green = c.blue = static_cast<unsigned short>(pixel * 257);
    c.flags = DoRed | DoGreen | DoBlue;
    taken.push_back(c);
  }
  ASSERT_GT(taken.size(), 100u);
  XColor &red = taken.back();
  red.red = 0xf100;
  red.green = red.blue = 0x1000;
  XStoreColors(other, map, taken.data(), static_cast<int>(taken.size()));
  XSync(other, False);

  std::vector<XColor> colours(3);
  colours[0].red = 0xf000;
  colours[0].green = colours[0].blue = 0x1000;
  colours[2].red = 0x4000;
  colours[2].green = 0x8000;
  colours[2].blue = 0xc000;
  std::string path = Write("p8.xwd", FileBytes(Pseudo8(3), colours, Bytes{0, 1, 2, 0, 2, 1, 0, 0}));
  std::string name = server.Name();
  std::string got;
  W();  // the child opens its display in the test's application context
  int status = quontest::RunBounded(
      [&](int fd) {
        int argc = 0;
        Display *dpy =
            XtOpenDisplay(quontest::App(), name.c_str(), "xwd", "Xwd", nullptr, 0, &argc, nullptr);
        if (!dpy) _exit(2);
        Widget shell = XtVaAppCreateShell("xwd", "Xwd", applicationShellWidgetClass, dpy, nullptr);
        XImage *img = ReadXWD(path.c_str(), shell);
        if (!img) _exit(3);
        unsigned long px[3];
        for (int x = 0; x < 3; x++) px[x] = XGetPixel(img, x, 0);
        if (write(fd, px, sizeof px) != sizeof px) _exit(4);
      },
      &got);
  ASSERT_NE(status, -1) << "the picture did not load in time";
  ASSERT_EQ(status, 0) << "the loading process failed";
  ASSERT_EQ(got.size(), 3 * sizeof(unsigned long));
  unsigned long px[3];
  memcpy(px, got.data(), sizeof px);
  EXPECT_EQ(px[0], red.pixel);
  // Each pixel names a cell of the default colormap as near to the
  // entry's colour as any.
  std::vector<XColor> cells(256);
  for (unsigned long i = 0; i < 256; i++) cells[i].pixel = i;
  XQueryColors(other, map, cells.data(), 256);
  auto distance = [](const XColor &a, const XColor &b) {
    auto d = [](int x, int y) { return static_cast<long long>(x - y) * (x - y); };
    return d(a.red, b.red) + d(a.green, b.green) + d(a.blue, b.blue);
  };
  for (int i = 0; i < 3; i++) {
    ASSERT_LT(px[i], 256u);
    long long best = distance(colours[static_cast<size_t>(i)], cells[0]);
    for (const XColor &c : cells)
      best = std::min(best, distance(colours[static_cast<size_t>(i)], c));
    EXPECT_EQ(distance(colours[static_cast<size_t>(i)], cells[px[i]]), best) << i;
  }
}

std::vector<std::string> g_warnings;
void RecordWarning(String text) { g_warnings.push_back(text ? text : ""); }

TEST_F(ReadXWDTest, FileCutShortNamesThePartItCannotRead) {
  std::vector<XColor> colours(4);
  XWDFileHeader h = Pseudo8(4);
  const Bytes whole = FileBytes(h, colours, Bytes(8, 0));
  struct Case {
    size_t length;
    const char *message;
  } cases[] = {
      {60, "Unable to read dump file header."},
      {103, "Unable to read window name from dump file."},
      {105 + 12 * 2 + 6, "Unable to read color map from xwd file."},
      {whole.size() - 1, "Unable to read pixmap from dump file."},
  };
  W();
  XtErrorHandler old = XtAppSetWarningHandler(quontest::App(), RecordWarning);
  for (const Case &c : cases) {
    Bytes cut(whole.begin(), whole.begin() + static_cast<long>(c.length));
    std::string path = Write("cut.xwd", cut);
    g_warnings.clear();
    EXPECT_EQ(ReadXWD(path.c_str(), W()), nullptr) << c.length;
    ASSERT_EQ(g_warnings.size(), 1u) << c.length;
    // The text itself, then at most a line of detail.
    std::string first = g_warnings[0].substr(0, g_warnings[0].find('\n'));
    EXPECT_EQ(first, c.message) << g_warnings[0];
  }
  XtAppSetWarningHandler(quontest::App(), old);
}

}  // namespace
