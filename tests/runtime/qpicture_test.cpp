// Pictures of the runtime library on the private X server: loading and
// saving, the picture, drawn and animation buttons, quick help, named
// colours and popup menus.
#include <Xm/XQuon.h>
#include <Xm/QImage.h>
#include <Xm/DrawingA.h>
#include <Xm/DrawnB.h>
#include <Xm/RowColumn.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <X11/Xresource.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "runtime/picturefile.h"
#include "support/files.h"
#include "support/lzwstream.h"
#include "support/process.h"
#include "support/xtest.h"

namespace {

using quontest::Dpy;
using quontest::PixelFor;
using quontest::Pump;
using quontest::PumpFor;
using quontest::TempDir;

// The colour (0xRRGGBB) the screen shows when asked for a colour.
unsigned Shown(unsigned long rgb) {
  XColor c;
  c.pixel = PixelFor(Dpy(), rgb);
  XQueryColor(Dpy(), DefaultColormap(Dpy(), DefaultScreen(Dpy())), &c);
  return (unsigned(c.red >> 8) << 16) | (unsigned(c.green >> 8) << 8) | unsigned(c.blue >> 8);
}

// Writes an XPM picture of one colour.
void WriteXpm(const std::string &path, int width, int height, const char *colour) {
  std::ofstream out(path);
  out << "/* XPM */\nstatic char *p[] = {\n\"" << width << " " << height << " 1 1\",\n\". c "
      << colour << "\",\n";
  for (int y = 0; y < height; y++)
    out << "\"" << std::string(static_cast<size_t>(width), '.') << "\""
        << (y + 1 < height ? ",\n" : "\n");
  out << "};\n";
}

// Writes an XBM picture with every bit set.
void WriteXbm(const std::string &path, int width, int height) {
  std::ofstream out(path);
  out << "#define b_width " << width << "\n#define b_height " << height
      << "\nstatic unsigned char b_bits[] = {\n";
  int bytes = (width + 7) / 8 * height;
  for (int i = 0; i < bytes; i++) out << "0xff" << (i + 1 < bytes ? ", " : "\n");
  out << "};\n";
}

// The text of an XPM picture of two colours in rows of "ab", with the
// text `before` (a comment) ahead of its values.
std::string XpmText(int width, int height, const std::string &before = std::string()) {
  std::string text = "/* XPM */\n" + before + "static char *p[] = {\n\"" + std::to_string(width) +
                     " " + std::to_string(height) + " 2 1\",\n\"a c #ff0000\",\n\"b c #0000ff\",\n";
  std::string row = "\"";
  for (int x = 0; x < width; x++) row += x % 2 ? 'b' : 'a';
  row += "\",\n";
  for (int y = 0; y < height; y++) text += row;
  return text + "};\n";
}

// A comment of about `bytes` bytes in lines.
std::string LongComment(size_t bytes) {
  std::string comment = "/*\n";
  while (comment.size() < bytes) comment += " a comment line that is there to be read past\n";
  return comment + "*/\n";
}

bool WriteText(const std::string &path, const std::string &text) {
  return quontest::WriteBytes(path, quontest::Bytes(text.begin(), text.end()));
}

// The width and height of a pixmap, 0 x 0 for none.
std::pair<unsigned, unsigned> SizeOf(Pixmap p) {
  Window root;
  int x, y;
  unsigned w = 0, h = 0, border, depth;
  if (!p || !XGetGeometry(Dpy(), p, &root, &x, &y, &w, &h, &border, &depth)) return {0, 0};
  return {w, h};
}

// The pixels of a pixmap, row by row.
std::vector<unsigned long> PixelsOf(Pixmap p) {
  const auto size = SizeOf(p);
  std::vector<unsigned long> pixels;
  if (!size.first) return pixels;
  XImage *image = XGetImage(Dpy(), p, 0, 0, size.first, size.second, AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (unsigned y = 0; y < size.second; y++)
    for (unsigned x = 0; x < size.first; x++)
      pixels.push_back(XGetPixel(image, static_cast<int>(x), static_cast<int>(y)));
  XDestroyImage(image);
  return pixels;
}

// The file packed by the command into `packed`.
void Pack(const std::vector<std::string> &command, const std::string &packed) {
  std::string bytes;
  ASSERT_EQ(0, quontest::Capture(command, &bytes));
  ASSERT_TRUE(quontest::WriteBytes(packed, quontest::Bytes(bytes.begin(), bytes.end())));
}

// Writes an XWD file of one colour.
void WriteSolidXwd(const std::string &path, int width, int height, unsigned char r, unsigned char g,
                   unsigned char b) {
  ImageRec *image = CreateRgbImage(width, height);
  for (int i = 0; i < width * height; i++) {
    image->data[3 * i] = r;
    image->data[3 * i + 1] = g;
    image->data[3 * i + 2] = b;
  }
  ASSERT_EQ(WriteXWD(path.c_str(), image), 0);
  ReleaseImage(image);
}

unsigned long PixelAt(Widget w, int x, int y) {
  XImage *image = XGetImage(Dpy(), XtWindow(w), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return ~0ul;
  unsigned long p = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return p;
}

// Redraws the widget's window as an exposure would (the server clears it
// first) and processes the exposure.
void Reexpose(Widget w) {
  XClearArea(Dpy(), XtWindow(w), 0, 0, 0, 0, True);
  Pump();
}

int Count(const std::string &text, const std::string &what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

std::vector<std::string> g_warnings;
void RecordWarning(String text) { g_warnings.push_back(text ? text : ""); }

class Picture : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
  }
  // A managed drawn button made by the creator, exposed once.
  Widget Show(Widget button) {
    XtManageChild(button);
    Pump();
    return button;
  }
  // A reader of a picture file a program names, and whether it gave no
  // picture (a button made by a creator registered nothing to draw).
  struct Reader {
    const char *reader;
    std::function<bool()> pictureless;
  };
  // Every reader of the file at `name`; the animations read the frames
  // "<anim>.0" (a bitmap, or an XPM file) and "<frames>_0" (XPM).
  std::vector<Reader> Readers(const std::string &name, const std::string &anim,
                              const std::string &frames) {
    auto drawsNothing = [](Widget button) {
      XtCallbackList list = nullptr;
      XtVaGetValues(button, XmNexposeCallback, &list, nullptr);
      bool none = !list || !list->callback;
      XtDestroyWidget(button);
      return none;
    };
    auto animation = [this](const std::string &base) {
      return QCreateAnimButton(form_, const_cast<char *>("anim"), const_cast<char *>(base.c_str()),
                               1, 1, 20, args_, 0);
    };
    char *file = const_cast<char *>(name.c_str());
    return {
        {"QLoadXPM", [=] { return QLoadXPM(form_, file) == 0; }},
        {"QShowXPM", [=] { return QShowXPM(form_, file) == 0; }},
        {"QLoadPixmap",
         [=] {
           int kind = 0;
           return QLoadPixmap(form_, file, &kind) == 0 && kind == 1;
         }},
        {"QGetBitmap", [=] { return QGetBitmap(form_, file) == 0; }},
        {"QCreateDrawnButton",
         [=] {
           return drawsNothing(QCreateDrawnButton(form_, const_cast<char *>("d"), file, args_, 0));
         }},
        {"QCreateAnimButton, bitmap frames", [=] { return drawsNothing(animation(anim)); }},
        {"QCreateAnimButton, XPM frames", [=] { return drawsNothing(animation(frames)); }},
    };
  }
  Arg args_[8];
};

TEST(PictureStatus, XpmStatusesAndTheUnknownOne) {
  XtErrorHandler old = XtAppSetWarningHandler(quontest::App(), RecordWarning);
  g_warnings.clear();
  struct Case {
    int status, result;
    bool warned;
  } cases[] = {{0, 1, false},  {1, 0, false},  {-1, 0, false}, {-2, 0, false},
               {-3, 0, false}, {-4, 0, false}, {7, 0, true}};
  for (const Case &c : cases) {
    g_warnings.clear();
    EXPECT_EQ(QCheckXpmStatus(c.status), c.result) << c.status;
    ASSERT_EQ(g_warnings.size(), c.warned ? 1u : 0u) << c.status;
    if (c.warned) {
      EXPECT_EQ(g_warnings[0], "Unknown XPM error-message");
    }
  }
  XtAppSetWarningHandler(quontest::App(), old);
}

TEST_F(Picture, LoadPixmapTellsWhereThePictureCameFrom) {
  TempDir dir;
  std::string xpm = dir.File("p.xpm"), xbm = dir.File("p.xbm"), missing = dir.File("none");
  WriteXpm(xpm, 3, 2, "#ff0000");
  WriteXbm(xbm, 8, 2);
  int kind = 42;
  EXPECT_EQ(QLoadPixmap(form_, const_cast<char *>(missing.c_str()), &kind), 0u);
  EXPECT_EQ(kind, 1);
  kind = 42;
  Pixmap p = QLoadPixmap(form_, const_cast<char *>(xpm.c_str()), &kind);
  EXPECT_NE(p, 0u);
  EXPECT_EQ(kind, 42);
  Pixmap b = QLoadPixmap(form_, const_cast<char *>(xbm.c_str()), &kind);
  EXPECT_NE(b, 0u);
  EXPECT_EQ(kind, 3);
  EXPECT_NE(QLoadPixmapFile(form_, const_cast<char *>(xpm.c_str()), 0), 0u);
  EXPECT_EQ(QLoadPixmapFile(form_, const_cast<char *>(missing.c_str()), 0), 0u);
  EXPECT_EQ(QLoadPixmap(form_, nullptr, &kind), 0u);
  EXPECT_EQ(QLoadPixmap(nullptr, const_cast<char *>(xpm.c_str()), &kind), 0u);
  EXPECT_EQ(QLoadXPM(form_, const_cast<char *>(xbm.c_str())), 0u);
}

// A compressed picture is unpacked by the XPM library, by its own name or
// by the name without ".gz" that the library looks for beside it.
TEST_F(Picture, CompressedXpmFilesAreUnpacked) {
  TempDir dir;
  std::string xpm = dir.File("c.xpm");
  WriteXpm(xpm, 3, 2, "#0000ff");
  ASSERT_EQ(quontest::RunProgram({"gzip", "-n", xpm}), 0);
  for (const std::string &name : {xpm + ".gz", xpm}) {
    SCOPED_TRACE(name);
    EXPECT_NE(QLoadXPM(form_, const_cast<char *>(name.c_str())), 0u);
  }
}

TEST_F(Picture, SavedXpmAndXwdFilesComeBack) {
  TempDir dir;
  std::string xpm = dir.File("in.xpm"), saved = dir.File("out.xpm"), xwd = dir.File("in.xwd");
  WriteXpm(xpm, 4, 3, "#00ff00");
  Pixmap p = QLoadXPM(form_, const_cast<char *>(xpm.c_str()));
  ASSERT_NE(p, 0u);
  ASSERT_EQ(QSaveXPM(form_, const_cast<char *>(saved.c_str()), p), 1);
  EXPECT_NE(QLoadXPM(form_, const_cast<char *>(saved.c_str())), 0u);
  EXPECT_EQ(QSaveXPM(form_, const_cast<char *>("/nonexistent-dir/x.xpm"), p), 0);

  WriteSolidXwd(xwd, 7, 5, 0, 0, 255);
  Widget area = XtVaCreateManagedWidget("area", xmDrawingAreaWidgetClass, form_, XmNwidth, 20,
                                        XmNheight, 10, nullptr);
  Pump();
  Pixmap w = QShowXWD(area, const_cast<char *>(xwd.c_str()));
  ASSERT_NE(w, 0u);
  int width = 0, height = 0;
  DrawableSize(Dpy(), w, &width, &height, nullptr);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(height, 5);
  EXPECT_EQ(PixelAt(area, 3, 3), PixelFor(Dpy(), 0x0000ff));
  EXPECT_EQ(QLoadXWD(area, const_cast<char *>("/nonexistent-dir/x.xwd")), 0u);
  Pixmap shown = QShowXPM(area, const_cast<char *>(xpm.c_str()));
  EXPECT_NE(shown, 0u);
  EXPECT_EQ(PixelAt(area, 1, 1), PixelFor(Dpy(), 0x00ff00));
  // An unrealised widget has no window to draw into.
  Widget later = XmCreateDrawingArea(form_, const_cast<char *>("later"), nullptr, 0);
  EXPECT_EQ(QShowXPM(later, const_cast<char *>(xpm.c_str())), 0u);
}

// The saved window is a colour XWD file that ImageMagick reads back; it
// shows the window as it is seen, child windows included.
TEST_F(Picture, SavedWindowIsReadByImageMagick) {
  TempDir dir;
  std::string xwd = dir.File("win.xwd"), raw = dir.File("win.rgb");
  Widget holder = XtVaCreateManagedWidget(
      "holder", xmDrawingAreaWidgetClass, form_, XmNwidth, 40, XmNheight, 30, XmNmarginWidth, 0,
      XmNmarginHeight, 0, XmNbackground, QGetPixel(const_cast<char *>("#ffff00"), form_),
      XmNresizePolicy, XmRESIZE_NONE, nullptr);
  XtVaCreateManagedWidget("area", xmDrawingAreaWidgetClass, holder, XmNx, 0, XmNy, 0, XmNwidth, 20,
                          XmNheight, 10, XmNbackground,
                          QGetPixel(const_cast<char *>("#3366cc"), form_), nullptr);
  Pump();
  ASSERT_EQ(QSaveWindowXWD(holder, const_cast<char *>(xwd.c_str())), 1);
  ASSERT_EQ(quontest::RunProgram({"convert", xwd, "-depth", "8", raw}), 0);
  quontest::Bytes b = quontest::ReadBytes(raw);
  ASSERT_EQ(b.size(), 3u * 40 * 30);
  auto rgb = [&](int x, int y) {
    const unsigned char *p = &b[3u * static_cast<size_t>(y * 40 + x)];
    return (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
  };
  EXPECT_EQ(rgb(5, 5), Shown(0x3366cc));
  EXPECT_EQ(rgb(30, 20), Shown(0xffff00));
  EXPECT_EQ(QSaveWindowXWD(holder, const_cast<char *>("/nonexistent-dir/w.xwd")), 0);
}

TEST_F(Picture, NamedColours) {
  EXPECT_EQ(QGetPixel(const_cast<char *>("red"), form_), PixelFor(Dpy(), 0xff0000));
  EXPECT_EQ(QGetPixel(const_cast<char *>("no-such-colour-here"), form_),
            BlackPixel(Dpy(), DefaultScreen(Dpy())));
  EXPECT_EQ(QGetPixel(nullptr, form_), BlackPixel(Dpy(), DefaultScreen(Dpy())));
  EXPECT_EQ(QGetPixel(const_cast<char *>("red"), nullptr), 0ul);
}

// A picture button whose file 'logo' is missing shows 'logo.0', inside its
// shadow (2 on 100 x 40: the picture's 92 x 32 from its corner at (4, 4)),
// and redraws it later without the file.
TEST_F(Picture, PictureButtonShowsLogoDotZeroInsideItsShadow) {
  TempDir dir;
  std::string logo = dir.File("logo");
  WriteSolidXwd(logo + ".0", 120, 60, 255, 0, 0);
  Cardinal n = 0;
  XtSetArg(args_[n], XmNwidth, 100), n++;
  XtSetArg(args_[n], XmNheight, 40), n++;
  XtSetArg(args_[n], XmNshadowThickness, 2), n++;
  XtSetArg(args_[n], XmNhighlightThickness, 0), n++;
  Widget button = Show(QCreatePixmapButton(form_, const_cast<char *>("pic"),
                                           const_cast<char *>(logo.c_str()), args_, n));
  EXPECT_EQ(quontest::GetIntResource(button, XmNrecomputeSize, sizeof(Boolean)), 0);
  ASSERT_TRUE(
      quontest::PumpUntil([&] { return PixelAt(button, 4, 4) == PixelFor(Dpy(), 0xff0000); }));
  EXPECT_EQ(PixelAt(button, 95, 35), PixelFor(Dpy(), 0xff0000));
  EXPECT_NE(PixelAt(button, 96, 35), PixelFor(Dpy(), 0xff0000));
  EXPECT_NE(PixelAt(button, 95, 36), PixelFor(Dpy(), 0xff0000));
  EXPECT_NE(PixelAt(button, 3, 4), PixelFor(Dpy(), 0xff0000));

  ASSERT_EQ(remove((logo + ".0").c_str()), 0);
  XClearArea(Dpy(), XtWindow(button), 0, 0, 0, 0, False);
  ASSERT_NE(PixelAt(button, 10, 10), PixelFor(Dpy(), 0xff0000));
  Reexpose(button);
  EXPECT_TRUE(
      quontest::PumpUntil([&] { return PixelAt(button, 10, 10) == PixelFor(Dpy(), 0xff0000); }));
}

TEST_F(Picture, PictureButtonWithoutItsFileComplainsAtEveryExposure) {
  TempDir dir;
  std::string missing = dir.File("nothing");
  testing::internal::CaptureStdout();
  Widget button = Show(QCreatePixmapButton(form_, const_cast<char *>("pic"),
                                           const_cast<char *>(missing.c_str()), args_, 0));
  fflush(stdout);
  std::string first = testing::internal::GetCapturedStdout();
  std::string line = "Unable to find pixmap: " + missing + "\n";
  int exposed = Count(first, line);
  EXPECT_GE(exposed, 1) << first;
  testing::internal::CaptureStdout();
  Reexpose(button);
  fflush(stdout);
  EXPECT_EQ(Count(testing::internal::GetCapturedStdout(), line), 1);
  // A button without a file is a plain button.
  Show(QCreatePixmapButton(form_, const_cast<char *>("plain"), nullptr, args_, 0));
}

TEST_F(Picture, DrawnButtonShowsAnImageOfTheCache) {
  TempDir dir;
  std::string xbm = dir.File("mark.xbm");
  WriteXbm(xbm, 16, 16);
  Pixel fg = 0;
  XtVaGetValues(form_, XmNforeground, &fg, nullptr);
  Cardinal n = 0;
  XtSetArg(args_[n], XmNwidth, 30), n++;
  XtSetArg(args_[n], XmNheight, 30), n++;
  XtSetArg(args_[n], XmNshadowThickness, 1), n++;
  XtSetArg(args_[n], XmNbackground, QGetPixel(const_cast<char *>("white"), form_)), n++;
  testing::internal::CaptureStdout();
  Widget button = Show(QCreateDrawnButton(form_, const_cast<char *>("drawn"),
                                          const_cast<char *>(xbm.c_str()), args_, n));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(quontest::PumpUntil([&] { return PixelAt(button, 5, 5) == fg; }));

  std::string missing = dir.File("none.xbm");
  testing::internal::CaptureStdout();
  Show(QCreateDrawnButton(form_, const_cast<char *>("drawn2"), const_cast<char *>(missing.c_str()),
                          args_, 0));
  Show(QCreateDrawnButton(form_, const_cast<char *>("drawn3"), nullptr, args_, 0));
  fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Unable to find bitmap: " + missing + "\n");
}

// Every reader of a picture file that a program names refuses a FIFO in the
// file's place at once instead of waiting for a writer for good: the call
// answers no picture, a button comes without one, and only the messages of
// a file that cannot be loaded are printed. The animations' first frames
// are FIFOs as a bitmap ("anim.0") and as an XPM file ("frames_0").
TEST_F(Picture, AFifoInAPicturesPlaceIsNeverWaitedOn) {
  TempDir dir;
  const std::string fifo = dir.File("pic.xpm"), anim = dir.File("anim"),
                    frames = dir.File("frames");
  for (const std::string &path : {fifo, anim + ".0", frames + "_0"})
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
  quontest::FifoWatch watchPicture(fifo), watchBitmap(anim + ".0"), watchFrame(frames + "_0");
  ASSERT_NE(XtWindow(form_), 0u) << "QShowXPM reads only for a window";
  const std::string printed[] = {"",
                                 "",
                                 "",
                                 "",
                                 "",
                                 "ERROR: Can't load file " + anim + ".0\n",
                                 "ERROR: Can't load file " + frames + ".0\n"};
  const std::vector<Reader> readers = Readers(fifo, anim, frames);
  ASSERT_EQ(readers.size(), sizeof printed / sizeof printed[0]);
  for (size_t i = 0; i < readers.size(); i++) {
    testing::internal::CaptureStdout();
    EXPECT_TRUE(readers[i].pictureless()) << readers[i].reader;
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), printed[i]) << readers[i].reader;
  }
  EXPECT_FALSE(watchPicture.Waited());
  EXPECT_FALSE(watchBitmap.Waited());
  EXPECT_FALSE(watchFrame.Waited());
}

// A file that holds no picture, and a picture too big (too long a side, or
// a pixmap of more than 256 MiB), are refused by every reader after the
// first bytes, however long the file: a gigabyte is not read on and gives
// no picture. A picture as big as the screen, and a PNG and a JPEG picture
// for Motif's image cache, still load.
TEST_F(Picture, NoPictureAndOneTooBigAreRefusedAfterTheFirstBytes) {
  TempDir dir;
  const std::string name = dir.File("pic"), anim = dir.File("anim"), frames = dir.File("frames");
  const struct {
    const char *what, *head;
  } files[] = {
      {"no picture", ""},
      {"an XPM picture too big",
       "/* XPM */\nstatic char *p[] = {\n\"40000 20 1 1\",\n\". c red\",\n"},
      {"an XPM picture of a pixmap past 256 MiB",
       "/* XPM */\nstatic char *p[] = {\n/* values */\n\"20000 20000 1 1\",\n"},
      {"an XPM picture whose values come after the first bytes, then other bytes",
       "/* XPM */\n/* a comment that runs on"},
      {"a bitmap too big",
       "#define b_width 20000\n#define b_height 20000\nstatic unsigned char b_bits[] = {\n"},
  };
  for (const auto &f : files) {
    SCOPED_TRACE(f.what);
    for (const std::string &path : {name, anim + ".0", frames + "_0"})
      ASSERT_TRUE(quontest::MakeGigabyte(path, f.head));
    for (const Reader &r : Readers(name, anim, frames)) {
      const unsigned long long before = quontest::BytesRead();
      testing::internal::CaptureStdout();
      EXPECT_TRUE(r.pictureless()) << r.reader;
      testing::internal::GetCapturedStdout();
      EXPECT_LT(quontest::BytesRead() - before, 1u << 22) << r.reader;
    }
  }

  Screen *screen = XtScreen(form_);
  const std::string whole = dir.File("screen.xpm");
  WriteXpm(whole, WidthOfScreen(screen), HeightOfScreen(screen), "#00ff00");
  EXPECT_NE(QLoadXPM(form_, const_cast<char *>(whole.c_str())), 0u) << "as big as the screen";
  // Motif keeps what a folder held when it first looked: a new one, whole
  // before the first look.
  TempDir formats;
  const std::string ppm = formats.File("red.ppm");
  {
    std::ofstream out(ppm);
    out << "P3 4 3 255\n";
    for (int i = 0; i < 12; i++) out << "255 0 0\n";
  }
  for (const char *tool : {"pnmtopng", "pnmtojpeg"}) {
    std::string picture;
    ASSERT_EQ(quontest::Capture({tool, ppm}, &picture), 0) << tool;
    std::ofstream(formats.File(tool), std::ios::binary) << picture;
  }
  for (const char *tool : {"pnmtopng", "pnmtojpeg"})
    EXPECT_NE(QGetBitmap(form_, const_cast<char *>(formats.File(tool).c_str())), 0u) << tool;
}

// The bound of a picture is the memory of its pixmap, not the screen's
// size: no side longer than X draws (32767) and at most 256 MiB at 32 bits
// a pixel, for every kind of picture file; an XPM colour table may not be
// longer than its pixels can use (with room for a small picture's palette
// of up to 4096) nor than its file can hold. The files hold a head only
// and are sparse.
TEST(PictureBounds, TheMemoryOfThePixmapNotTheScreen) {
  TempDir dir;
  const std::string file = dir.File("pic");
  auto xpm = [](const char *values) {
    return std::string("/* XPM */\nstatic char *p[] = {\n\"") + values + "\",\n";
  };
  auto xbm = [](int w, int h) {
    return "#define b_width " + std::to_string(w) + "\n#define b_height " + std::to_string(h) +
           "\nstatic unsigned char b_bits[] = {\n";
  };
  auto png = [](uint32_t w, uint32_t h) {
    std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h})
      for (int s = 24; s >= 0; s -= 8) head += static_cast<char>(v >> s);
    return head + std::string("\x08\x02\0\0\0", 5);
  };
  using quonpicture::Verdict;
  const struct {
    const char *what;
    std::string head;
    off_t size;  // of the sparse file
    Verdict verdict;
  } cases[] = {
      {"XPM 8000 x 8000", xpm("8000 8000 1 1"), 1 << 30, Verdict::kFits},
      {"XPM 16000 x 16000", xpm("16000 16000 1 1"), 1 << 30, Verdict::kTooLarge},
      {"XPM 32767 x 2048, 256 MiB less a little", xpm("32767 2048 1 1"), 1 << 30, Verdict::kFits},
      {"XPM 32768 x 1", xpm("32768 1 1 1"), 1 << 30, Verdict::kTooLarge},
      {"XPM 1 x 32768", xpm("1 32768 1 1"), 1 << 30, Verdict::kTooLarge},
      {"bitmap 8000 x 8000", xbm(8000, 8000), 1 << 30, Verdict::kFits},
      {"bitmap 16000 x 16000", xbm(16000, 16000), 1 << 30, Verdict::kTooLarge},
      {"PNG 8000 x 8000", png(8000, 8000), 1 << 20, Verdict::kFits},
      {"PNG 16000 x 16000", png(16000, 16000), 1 << 20, Verdict::kTooLarge},
      {"1 x 1 of 300,000 colours", xpm("1 1 300000 3"), 1 << 30, Verdict::kTooLarge},
      {"1 x 1 of a palette of 4096 colours", xpm("1 1 4096 2"), 1 << 20, Verdict::kFits},
      {"1 x 1 of 4097 colours", xpm("1 1 4097 2"), 1 << 20, Verdict::kTooLarge},
      {"100 x 100 of 10000 colours", xpm("100 100 10000 2"), 1 << 20, Verdict::kFits},
      {"100 x 100 of 10001 colours", xpm("100 100 10001 2"), 1 << 20, Verdict::kTooLarge},
      {"8000 x 8000 of more colours than 24 bits tell apart", xpm("8000 8000 16777217 4"), 1 << 30,
       Verdict::kTooLarge},
      {"more colours than the file holds", xpm("100 100 5000 2"), 4096, Verdict::kNotPicture},
      {"no picture", "", 1 << 30, Verdict::kNotPicture},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(quontest::MakeGigabyte(file, c.head));
    ASSERT_EQ(0, truncate(file.c_str(), c.size));
    const unsigned long long before = quontest::BytesRead();
    EXPECT_EQ(c.verdict, quonpicture::CheckFile(file));
    EXPECT_LT(quontest::BytesRead() - before, 1u << 20);
  }
  EXPECT_EQ(Verdict::kMissing, quonpicture::CheckFile(dir.File("none")));
  EXPECT_EQ(Verdict::kNotPlain, quonpicture::CheckFile(dir.Path()));
}

// Pictures with more pixels than the 1280 x 1024 screen load, as pictures
// of any size within the bounds do: in the XPM reader, in Motif's image
// cache and in the drawn button.
TEST_F(Picture, PicturesLargerThanTheScreenLoad) {
  TempDir dir;
  Screen *screen = XtScreen(form_);
  const struct {
    int width, height;
  } sizes[] = {{1600, 1200}, {1281, 1024}, {4000, 400}, {4000, 300}};
  // Motif's image cache keeps a picture by its name, and what a folder
  // held when it first looked there: one name a size, all written first.
  auto name = [&](int width, int height) {
    return dir.File(std::to_string(width) + "x" + std::to_string(height) + ".xpm");
  };
  for (const auto &s : sizes)
    ASSERT_TRUE(WriteText(name(s.width, s.height), XpmText(s.width, s.height)));
  for (const auto &s : sizes) {
    const std::string file = name(s.width, s.height);
    SCOPED_TRACE(file);
    const auto size = std::make_pair(unsigned(s.width), unsigned(s.height));
    Pixmap xpm = QLoadXPM(form_, const_cast<char *>(file.c_str()));
    EXPECT_EQ(size, SizeOf(xpm));
    if (xpm) XFreePixmap(Dpy(), xpm);
    Pixmap cached = QGetBitmap(form_, const_cast<char *>(file.c_str()));
    EXPECT_EQ(size, SizeOf(cached));
    if (cached) XmDestroyPixmap(screen, cached);
    Widget drawn = QCreateDrawnButton(form_, const_cast<char *>("d"),
                                      const_cast<char *>(file.c_str()), args_, 0);
    EXPECT_EQ(XtCallbackHasSome, XtHasCallbacks(drawn, XmNexposeCallback));
    XtDestroyWidget(drawn);
  }
}

// The values of an XPM picture and the "#define" lines of a bitmap after a
// comment of 70 KiB are found by reading on: the pictures load in every
// reader of their kind, and so do the XPM picture packed by gzip and by
// compress, as their plain twin (the same size and pixels), by the packed
// file's name and by the name beside it.
TEST_F(Picture, ASizeAfterTheFirst64KiBIsFound) {
  TempDir dir;
  const std::string comment = LongComment(70 * 1024);
  const std::string xpm = dir.File("late.xpm"), xbm = dir.File("late.xbm");
  ASSERT_TRUE(WriteText(xpm, XpmText(30, 20, comment)));
  std::string bitmap = comment +
                       "#define b_width 16\n#define b_height 2\nstatic unsigned char "
                       "b_bits[] = {\n0xff, 0xff, 0xff, 0xff};\n";
  ASSERT_TRUE(WriteText(xbm, bitmap));
  Pixmap plain = QLoadXPM(form_, const_cast<char *>(xpm.c_str()));
  ASSERT_EQ(std::make_pair(30u, 20u), SizeOf(plain));
  for (const std::string &file : {xpm, xbm}) {
    SCOPED_TRACE(file);
    Pixmap cached = QGetBitmap(form_, const_cast<char *>(file.c_str()));
    EXPECT_NE(0u, cached);
    if (cached) XmDestroyPixmap(XtScreen(form_), cached);
    Widget drawn = QCreateDrawnButton(form_, const_cast<char *>("d"),
                                      const_cast<char *>(file.c_str()), args_, 0);
    EXPECT_EQ(XtCallbackHasSome, XtHasCallbacks(drawn, XmNexposeCallback));
    XtDestroyWidget(drawn);
  }
  const std::vector<unsigned long> pixels = PixelsOf(plain);
  XFreePixmap(Dpy(), plain);
  const struct {
    const char *suffix;
    std::vector<std::string> command;
  } packers[] = {{".gz", {"gzip", "-n", "-c", xpm}}, {".Z", {"compress", "-c", xpm}}};
  for (const auto &p : packers) {
    TempDir packedDir;
    const std::string packed = packedDir.File("late.xpm") + p.suffix;
    Pack(p.command, packed);
    for (const std::string &name : {packed, packedDir.File("late.xpm")}) {
      SCOPED_TRACE(name);
      Pixmap twin = QLoadXPM(form_, const_cast<char *>(name.c_str()));
      EXPECT_EQ(std::make_pair(30u, 20u), SizeOf(twin));
      EXPECT_EQ(pixels, PixelsOf(twin));
      if (twin) XFreePixmap(Dpy(), twin);
    }
  }
}

// A compressed picture beyond the bounds is refused by every reader from
// the head of its unpacked text, before it is read whole: of the 32 MB of
// rows that the 16000 x 16000 picture begins with (a few hundred KB packed)
// not a megabyte is read, where the XPM library would read all it unpacks.
TEST_F(Picture, ACompressedPictureBeyondTheBoundsIsRefusedFromItsHead) {
  TempDir dir;
  const std::string text = dir.File("text");
  {
    std::ofstream out(text);
    out << "/* XPM */\nstatic char *p[] = {\n\"16000 16000 1 1\",\n\". c #00ff00\",\n";
    const std::string row = "\"" + std::string(16000, '.') + "\",\n";
    for (int y = 0; y < 2000; y++) out << row;
  }
  const struct {
    const char *suffix;
    std::vector<std::string> command;
  } packers[] = {{".gz", {"gzip", "-1", "-n", "-c", text}}, {".Z", {"compress", "-c", text}}};
  for (const auto &p : packers) {
    SCOPED_TRACE(p.suffix);
    TempDir packedDir;
    const std::string name = packedDir.File("big.xpm"), packed = name + p.suffix;
    Pack(p.command, packed);
    EXPECT_EQ(quonpicture::Verdict::kTooLarge, quonpicture::XpmVerdict(name));
    for (const std::string &file : {packed, name}) {
      const std::vector<Reader> readers =
          Readers(file, packedDir.File("none"), packedDir.File("none"));
      for (size_t i = 0; i < 5; i++) {  // the readers of the name itself
        SCOPED_TRACE(readers[i].reader + std::string(" ") + file);
        const unsigned long long before = quontest::BytesRead();
        testing::internal::CaptureStdout();
        EXPECT_TRUE(readers[i].pictureless());
        testing::internal::GetCapturedStdout();
        EXPECT_LT(quontest::BytesRead() - before, 1u << 20);
      }
    }
  }
}

// An XPM picture of one pixel with 300,000 colours (5 MB) is refused from
// its values, before the XPM library reads its colour table, by every
// reader; a small picture with a palette larger than its pixels (60
// colours for 16 pixels) loads.
TEST_F(Picture, AColourTableLongerThanThePixelsCanUseIsRefused) {
  TempDir dir;
  const std::string many = dir.File("many.xpm");
  {
    std::ofstream out(many);
    out << "/* XPM */\nstatic char *p[] = {\n\"1 1 300000 3\",\n";
    for (int i = 0; i < 300000; i++) {
      char key[4] = {char('#' + i % 90), char('#' + i / 90 % 90), char('#' + i / 8100), 0};
      for (char &k : key)
        if (k == '\\') k = '!';
      char colour[8];
      snprintf(colour, sizeof colour, "%06x", i);
      out << "\"" << key << " c #" << colour << "\",\n";
    }
    out << "\"###\"};\n";
  }
  for (const Reader &r : Readers(many, dir.File("none"), dir.File("none"))) {
    SCOPED_TRACE(r.reader);
    const unsigned long long before = quontest::BytesRead();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(r.pictureless());
    testing::internal::GetCapturedStdout();
    EXPECT_LT(quontest::BytesRead() - before, 1u << 20);
  }
  const std::string palette = dir.File("palette.xpm");
  {
    const std::string keys = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::ofstream out(palette);
    out << "/* XPM */\nstatic char *p[] = {\n\"4 4 60 1\",\n";
    for (int i = 0; i < 60; i++) {
      char colour[8];
      snprintf(colour, sizeof colour, "%06x", 0x040404 * i);
      out << "\"" << keys[i] << " c #" << colour << "\",\n";
    }
    for (int y = 0; y < 4; y++) out << "\"" << keys.substr(4 * y, 4) << "\",\n";
    out << "};\n";
  }
  Pixmap shown = QLoadXPM(form_, const_cast<char *>(palette.c_str()));
  EXPECT_EQ(std::make_pair(4u, 4u), SizeOf(shown));
  if (shown) XFreePixmap(Dpy(), shown);
}

// A compressed picture is judged by the text the XPM library reads, which
// uncompress gives it: in compress's default form with two clear codes in
// a row, and with codes of at most 9 bits once the table is full, where
// the codes that uncompress passes over tell of a picture of 6 x 1 pixels.
// The picture of 64 x 64 pixels and 5000 colours is refused by every
// reader of the name and of the packed file; its twin of 2 colours loads
// at its own size.
TEST_F(Picture, ACompressedPictureIsJudgedByTheTextTheLibraryReads) {
  TempDir dir;
  const struct {
    const char *what;
    quontest::DecoyXpm (*make)(int);
  } forms[] = {{"two clear codes in a row", quontest::TwoClearsXpm},
               {"codes of at most 9 bits", quontest::NineBitsXpm}};
  int n = 0;
  for (const auto &f : forms) {
    SCOPED_TRACE(f.what);
    for (int colours : {5000, 2}) {
      const quontest::DecoyXpm xpm = f.make(colours);
      ASSERT_EQ(0u, xpm.text.find("/* XPM */")) << "made as uncompress reads it";
      const std::string name = dir.File("p" + std::to_string(n++) + ".xpm");
      ASSERT_TRUE(
          quontest::WriteBytes(name + ".Z", quontest::Bytes(xpm.stream.begin(), xpm.stream.end())));
      if (colours == 2) {
        EXPECT_EQ(quonpicture::Verdict::kFits, quonpicture::XpmVerdict(name));
        Pixmap shown = QLoadXPM(form_, const_cast<char *>(name.c_str()));
        EXPECT_EQ(std::make_pair(64u, 64u), SizeOf(shown));
        if (shown) XFreePixmap(Dpy(), shown);
        continue;
      }
      EXPECT_EQ(quonpicture::Verdict::kTooLarge, quonpicture::XpmVerdict(name));
      for (const std::string &file : {name, name + ".Z"}) {
        const std::vector<Reader> readers = Readers(file, dir.File("none"), dir.File("none"));
        for (size_t i = 0; i < 5; i++) {  // the readers of the name itself
          SCOPED_TRACE(readers[i].reader + std::string(" ") + file);
          testing::internal::CaptureStdout();
          const bool none = readers[i].pictureless();
          testing::internal::GetCapturedStdout();
          EXPECT_TRUE(none);
        }
      }
    }
  }
}

// A bitmap is judged by the size its reader takes: Xlib's bitmap reader
// (behind Motif's image cache) takes the last "#define" of a size before
// its data, also after a "static" line that begins no data, with no blank
// after "#define", with a sign or tabs, and at the start of a piece of a
// longer line that a NUL byte cuts short; so a bitmap that defines a size
// twice over (8 x 8, then 2000 x 2000) is refused by every reader. One
// whose second size comes after its data, which the reader does not read,
// loads at its first; one with a NUL byte in a comment loads; one with a
// line too long for the reader is refused by both.
TEST_F(Picture, ABitmapIsJudgedByTheSizeItsReaderTakes) {
  TempDir dir;
  auto data = [](int width, int height) {
    std::string bits = "static unsigned char p_bits[] = {\n";
    const int bytes = (width + 7) / 8 * height;
    for (int i = 0; i < bytes; i++) bits += i % 12 ? "0x55, " : "\n0x55, ";
    return bits + "};\n";
  };
  const std::string first = "#define p_width 8\n#define p_height 8\n";
  const struct {
    const char *what;
    std::string text;
    unsigned loads;  // the side of the picture shown, 0 for none
  } cases[] = {
      {"defined twice", first + "#define p_width 2000\n#define p_height 2000\n" + data(2000, 2000),
       0},
      {"the second after a static line that begins no data",
       first + "static char p_name[] = {\n#define p_width 2000\n#define p_height 2000\n" +
           data(2000, 2000),
       0},
      {"the second without a blank, with a sign and tabs",
       first + "#definep_width +2000\n#define\tp_height\t2000\n" + data(2000, 2000), 0},
      {"the second where a NUL byte cuts a long line in pieces",
       first + std::string("/* \0", 4) + std::string(250, 'x') +
           "#define p_width 2000\n#define p_height 2000\n" + data(2000, 2000),
       0},
      {"the second after the data", first + data(8, 8) + "#define p_width 2000\n", 8},
      {"a NUL byte in a comment", std::string("/* a \0 b */\n", 12) + first + data(8, 8), 8},
      {"a line too long before the data",
       first + "/* " + std::string(300, 'x') + " */\n" + data(8, 8), 0},
  };
  // Motif keeps what a folder held when it first looked: all files first.
  for (size_t i = 0; i < sizeof cases / sizeof *cases; i++)
    ASSERT_TRUE(quontest::WriteBytes(dir.File("b" + std::to_string(i) + ".xbm"),
                                     quontest::Bytes(cases[i].text.begin(), cases[i].text.end())));
  for (size_t i = 0; i < sizeof cases / sizeof *cases; i++) {
    const auto &c = cases[i];
    SCOPED_TRACE(c.what);
    const std::string file = dir.File("b" + std::to_string(i) + ".xbm");
    EXPECT_EQ(c.loads ? quonpicture::Verdict::kFits : quonpicture::Verdict::kNotPicture,
              quonpicture::CheckFile(file));
    Pixmap cached = QGetBitmap(form_, const_cast<char *>(file.c_str()));
    EXPECT_EQ(std::make_pair(c.loads, c.loads), SizeOf(cached));
    if (cached) XmDestroyPixmap(XtScreen(form_), cached);
  }
}

// A colour table longer than the XPM library reads in about a second
// (quonpicture::kMostXpmColours) is refused by every reader from the
// picture's values, before the library reads it, though the pixels could
// use every colour; one of that many colours loads.
TEST_F(Picture, AColourTableLongerThanTheLibraryReadsQuicklyIsRefused) {
  TempDir dir;
  auto write = [&](const std::string &path, unsigned long colours) {
    std::ofstream out(path);
    out << "/* XPM */\nstatic char *p[] = {\n\"120 120 " << colours << " 3\",\n";
    auto key = [](unsigned long i) {
      std::string k = {char('#' + i % 90), char('#' + i / 90 % 90), char('#' + i / 8100)};
      std::replace(k.begin(), k.end(), '\\', '!');
      return k;
    };
    // A symbolic name of 200 characters a colour: the file is of 2 MB.
    // The entries share eight colour values, so that an 8-bit screen's
    // colour map has a cell for each.
    for (unsigned long i = 0; i < colours; i++) {
      char colour[8];
      snprintf(colour, sizeof colour, "%06lx", (i % 8) * 0x1f2f3f & 0xffffff);
      out << "\"" << key(i) << " c #" << colour << " s " << std::string(190, 'n') << i << "\",\n";
    }
    for (unsigned long y = 0; y < 120; y++) {
      out << "\"";
      for (unsigned long x = 0; x < 120; x++) out << key((y * 120 + x) % colours);
      out << "\",\n";
    }
    out << "};\n";
  };
  const std::string longer = dir.File("longer.xpm"), most = dir.File("most.xpm");
  write(longer, quonpicture::kMostXpmColours + 1);
  write(most, quonpicture::kMostXpmColours);
  for (const Reader &r : Readers(longer, dir.File("none"), dir.File("none"))) {
    SCOPED_TRACE(r.reader);
    const unsigned long long before = quontest::BytesRead();
    testing::internal::CaptureStdout();
    const bool none = r.pictureless();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(none);
    EXPECT_LT(quontest::BytesRead() - before, 1u << 20);
  }
  Pixmap shown = QLoadXPM(form_, const_cast<char *>(most.c_str()));
  EXPECT_EQ(std::make_pair(120u, 120u), SizeOf(shown));
  if (shown) XFreePixmap(Dpy(), shown);
}

// A NUL byte is a character as any other to the XPM library: a picture
// with one in a comment before its values loads in every reader of XPM
// pictures, plain and packed by gzip and compress. A run of 64 KiB of them
// is no text a picture holds: it ends what is read, so a comment that runs
// on into a gigabyte of them is not read on.
TEST_F(Picture, ANulByteInACommentBeforeTheValuesIsReadPast) {
  TempDir dir;
  using namespace std::string_literals;
  const std::string text =
      "/* XPM */\n/* made \0 here */\nstatic char *p[] = {\n/* \0 */\n\"3 2 1 1\",\n"s +
      "\". c #ff0000\",\n\"...\",\n\"...\"};\n";
  ASSERT_EQ(text.size(), text.find("};") + 3);
  const std::string xpm = dir.File("nul.xpm");
  ASSERT_TRUE(quontest::WriteBytes(xpm, quontest::Bytes(text.begin(), text.end())));
  EXPECT_EQ(quonpicture::Verdict::kFits, quonpicture::XpmVerdict(xpm));
  Pixmap shown = QLoadXPM(form_, const_cast<char *>(xpm.c_str()));
  EXPECT_EQ(std::make_pair(3u, 2u), SizeOf(shown));
  if (shown) XFreePixmap(Dpy(), shown);
  Pixmap cached = QGetBitmap(form_, const_cast<char *>(xpm.c_str()));
  EXPECT_EQ(std::make_pair(3u, 2u), SizeOf(cached));
  if (cached) XmDestroyPixmap(XtScreen(form_), cached);
  const struct {
    const char *suffix;
    std::vector<std::string> command;
  } packers[] = {{".gz", {"gzip", "-n", "-c", xpm}}, {".Z", {"compress", "-c", xpm}}};
  for (const auto &p : packers) {
    SCOPED_TRACE(p.suffix);
    TempDir packedDir;
    const std::string packed = packedDir.File("nul.xpm") + p.suffix;
    Pack(p.command, packed);
    Pixmap twin = QLoadXPM(form_, const_cast<char *>(packed.c_str()));
    EXPECT_EQ(std::make_pair(3u, 2u), SizeOf(twin));
    if (twin) XFreePixmap(Dpy(), twin);
  }
  const std::string runs = dir.File("runs.xpm");
  ASSERT_TRUE(quontest::MakeGigabyte(runs, "/* XPM */\nstatic char *p[] = {\n/* "));
  const unsigned long long before = quontest::BytesRead();
  EXPECT_EQ(quonpicture::Verdict::kNotPicture, quonpicture::CheckFile(runs));
  EXPECT_LT(quontest::BytesRead() - before, 1u << 20);
}

class Animation : public Picture {
 protected:
  // Frames base_0 ... of the given colours (XPM files).
  std::string Frames(const std::vector<const char *> &colours) {
    std::string base = dir_.File("anim");
    for (size_t i = 0; i < colours.size(); i++)
      WriteXpm(base + "_" + std::to_string(i), 10, 10, colours[i]);
    return base;
  }
  Widget Create(const std::string &base, int frames, int loops, int delay) {
    Cardinal n = 0;
    XtSetArg(args_[n], XmNwidth, 10), n++;
    XtSetArg(args_[n], XmNheight, 10), n++;
    XtSetArg(args_[n], XmNshadowThickness, 0), n++;
    XtSetArg(args_[n], XmNhighlightThickness, 0), n++;
    return QCreateAnimButton(form_, const_cast<char *>("anim"), const_cast<char *>(base.c_str()),
                             frames, loops, delay, args_, n);
  }
  // The distinct pictures the button shows over `ms` milliseconds of the
  // tests' clock, in order. The button is looked at after every event and
  // every timer the toolkit handles, one at a time: an animation's frame is
  // drawn by its timer, so no frame is missed however late a busy machine
  // lets the timers come.
  std::vector<unsigned long> Watch(Widget button, int ms) {
    std::vector<unsigned long> seen;
    quontest::WaitClock clock(ms);
    do {
      unsigned long p = PixelAt(button, 5, 5);
      if (seen.empty() || seen.back() != p) seen.push_back(p);
      XSync(Dpy(), False);
      if (XtAppPending(quontest::App())) {
        XtAppProcessEvent(quontest::App(), XtIMAll);
      } else {
        struct timespec pause = {0, 2 * 1000 * 1000};
        nanosleep(&pause, nullptr);
      }
    } while (!clock.Out());
    return seen;
  }
  TempDir dir_;
};

TEST_F(Animation, PlaysTheFramesInTurnAndKeepsTheLast) {
  std::string base = Frames({"#ff0000", "#00ff00", "#0000ff", "#ffff00"});
  Widget button = Create(base, 4, 2, 100);
  XtManageChild(button);
  Pixel bg = 0;
  XtVaGetValues(button, XmNbackground, &bg, nullptr);
  std::vector<unsigned long> seen = Watch(button, 2000);
  std::vector<unsigned long> expected = {bg};
  for (int loop = 0; loop < 2; loop++)
    for (unsigned long rgb : {0xff0000, 0x00ff00, 0x0000ff, 0xffff00})
      expected.push_back(PixelFor(Dpy(), rgb));
  EXPECT_EQ(seen, expected);
  Reexpose(button);
  EXPECT_EQ(PixelAt(button, 5, 5), bg) << "an ended animation draws nothing more";
}

TEST_F(Animation, UnmanagedAnimationEndsAndDoesNotRestart) {
  std::string base = Frames({"#ff0000", "#00ff00"});
  Widget button = Create(base, 2, 0, 40);
  XtManageChild(button);
  ASSERT_TRUE(
      quontest::PumpUntil([&] { return PixelAt(button, 5, 5) == PixelFor(Dpy(), 0xff0000); }));
  XtUnmanageChild(button);
  PumpFor(150);
  XtManageChild(button);
  Pump();
  std::vector<unsigned long> seen = Watch(button, 300);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0], PixelFor(Dpy(), 0xff0000));
  EXPECT_NE(seen[0], PixelFor(Dpy(), 0x00ff00));
}

// A button destroyed while its animation runs takes the pending tick with it.
TEST_F(Animation, DestroyedWhileRunning) {
  std::string base = Frames({"#ff0000", "#00ff00"});
  Widget button = Create(base, 2, 0, 20);
  XtManageChild(button);
  ASSERT_TRUE(
      quontest::PumpUntil([&] { return PixelAt(button, 5, 5) == PixelFor(Dpy(), 0xff0000); }));
  XtDestroyWidget(button);
  // A marker timer due three ticks later: Xt dispatches timers in the order
  // they fall due, so a tick left behind would come first.
  bool marker_ran = false;
  XtAppAddTimeOut(
      quontest::App(), 60, [](XtPointer flag, XtIntervalId *) { *static_cast<bool *>(flag) = true; },
      &marker_ran);
  XtAppProcessEvent(quontest::App(), XtIMTimer);
  EXPECT_TRUE(marker_ran);
  EXPECT_EQ(XtAppPending(quontest::App()) & XtIMTimer, 0u);
  PumpFor(200);
  // Destroyed before its first exposure too.
  XtDestroyWidget(Create(base, 2, 1, 20));
  PumpFor(50);
}

TEST_F(Animation, BitmapFramesComeFromTheImageCache) {
  std::string base = dir_.File("bits");
  for (int i = 0; i < 3; i++) WriteXbm(base + "." + std::to_string(i), 16, 16);
  Pixel fg = 0;
  XtVaGetValues(form_, XmNforeground, &fg, nullptr);
  testing::internal::CaptureStdout();
  Widget button = Create(base, 3, 1, 20);
  fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  XtVaSetValues(button, XmNbackground, QGetPixel(const_cast<char *>("white"), form_), nullptr);
  XtManageChild(button);
  EXPECT_TRUE(quontest::PumpUntil([&] { return PixelAt(button, 5, 5) == fg; }));
}

// An XPM file base.0 says that the frames are the XPM files base_0 ...
TEST_F(Animation, XpmProbeFileLeadsToTheNumberedXpmFrames) {
  std::string base = Frames({"#ff0000", "#00ff00"});
  WriteXpm(base + ".0", 10, 10, "#0000ff");
  testing::internal::CaptureStdout();
  Widget button = Create(base, 2, 1, 20);
  fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  XtManageChild(button);
  std::vector<unsigned long> seen = Watch(button, 400);
  EXPECT_NE(std::find(seen.begin(), seen.end(), PixelFor(Dpy(), 0xff0000)), seen.end());
  EXPECT_EQ(seen.back(), PixelFor(Dpy(), 0x00ff00));
  EXPECT_EQ(std::find(seen.begin(), seen.end(), PixelFor(Dpy(), 0x0000ff)), seen.end());
}

TEST_F(Animation, MissingFramesGiveAButtonWithoutPictures) {
  std::string base = Frames({"#ff0000"});  // only frame 0 of 2
  testing::internal::CaptureStdout();
  Widget partial = Create(base, 2, 1, 20);
  Widget none = Create(dir_.File("nothing"), 2, 1, 20);
  fflush(stdout);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR: Can't load file " + base + "_1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Unable to find animation: " + dir_.File("nothing") + "\n"), std::string::npos)
      << out;
  XtManageChild(partial);
  XtManageChild(none);
  std::vector<unsigned long> seen = Watch(partial, 100);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0], PixelFor(Dpy(), 0xff0000));
  Widget plain = Create(base, 0, 1, 20);
  EXPECT_TRUE(XtIsSubclass(plain, xmDrawnButtonWidgetClass));
}

TEST_F(Picture, PopupMenusOpenOnlyForButtonThree) {
  Widget menu = XmCreatePopupMenu(form_, const_cast<char *>("popup"), nullptr, 0);
  XtManageChild(XmCreatePushButton(menu, const_cast<char *>("item"), nullptr, 0));
  XEvent event = {};
  event.xbutton.type = ButtonPress;
  event.xbutton.display = Dpy();
  event.xbutton.window = XtWindow(form_);
  event.xbutton.root = DefaultRootWindow(Dpy());
  event.xbutton.x_root = 50;
  event.xbutton.y_root = 60;
  Boolean go_on = True;
  for (unsigned b : {Button1, Button2}) {
    event.xbutton.button = b;
    QPostPopupMenu(form_, menu, &event, &go_on);
    EXPECT_FALSE(XtIsManaged(menu)) << "button " << b;
  }
  event.xbutton.button = Button3;
  QPostPopupMenu(form_, menu, &event, &go_on);
  EXPECT_TRUE(XtIsManaged(menu));
  XtUnmanageChild(menu);
  Pump();
}

TEST_F(Picture, QuickHelpFromTheResourceDatabase) {
  Widget target = XmCreatePushButton(form_, const_cast<char *>("qhTarget"), nullptr, 0);
  Widget other = XmCreatePushButton(form_, const_cast<char *>("qhOther"), nullptr, 0);
  XrmDatabase db = XtDatabase(Dpy());
  XrmPutLineResource(&db, "*qhTarget.help.quickhelp: Press here to go on");
  EXPECT_STREQ(QGetQuickHelp(target), "Press here to go on");
  EXPECT_STREQ(QGetQuickHelp(other), "");
  EXPECT_STREQ(QGetQuickHelp(nullptr), "");

  // The generated attachment: the record shows its text on entering.
  Widget line = XmCreateText(form_, const_cast<char *>("line"), nullptr, 0);
  auto *data = static_cast<USER_DATA *>(malloc(sizeof(USER_DATA)));
  data->Qhelp_name = strdup(QGetQuickHelp(target));
  data->Qhelp_widget = line;
  XtAddEventHandler(target, EnterWindowMask, False, QSetQuickhelp, data);
  XtAddCallback(target, XmNdestroyCallback, QDestroyQuickhelp, data);
  QSetQuickhelp(target, data, nullptr, nullptr);
  char *shown = XmTextGetString(line);
  EXPECT_STREQ(shown, "Press here to go on");
  XtFree(shown);
  QSetQuickhelp(target, nullptr, nullptr, nullptr);
  XtDestroyWidget(target);  // frees the record and its text
  Pump();
}

TEST_F(Picture, FocusHelpers) {
  Widget a = XtVaCreateManagedWidget("a", xmPushButtonWidgetClass, form_, nullptr);
  Widget b = XtVaCreateManagedWidget("b", xmPushButtonWidgetClass, form_, XmNtopAttachment,
                                     XmATTACH_WIDGET, XmNtopWidget, a, nullptr);
  Pump();
  QSetFocus(b);
  EXPECT_EQ(XmGetFocusWidget(form_), b);
  QSetFocusCb(b, a, nullptr);
  EXPECT_EQ(XmGetFocusWidget(form_), a);
  QSetFocusCb(b, nullptr, nullptr);
  QSetFocus(nullptr);
  EXPECT_EQ(XmGetFocusWidget(form_), a);
}

}  // namespace
