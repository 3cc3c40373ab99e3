// XWD files written from image records: the bytes, and other programs
// reading them back (ImageMagick; xwud on the private X server).
#include <Xm/QImage.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/process.h"
#include "support/xtest.h"
#include "support/writeplaces.h"
#include "support/xvfb.h"

extern char **environ;

namespace {

using quontest::Bytes;
using quontest::Capture;
using quontest::ReadBytes;
using quontest::TempDir;

uint32_t Be32(const Bytes &b, size_t at) {
  return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}
unsigned Be16(const Bytes &b, size_t at) { return (unsigned(b[at]) << 8) | b[at + 1]; }

// Header field n (0..24).
uint32_t HeaderField(const Bytes &b, int n) { return Be32(b, 4 * static_cast<size_t>(n)); }

const size_t kHeader = 113;

TEST(WriteXWD, BlackAndWhiteRowsArePackedMostSignificantBitFirst) {
  TempDir dir;
  ImageRec *image = CreateBlackWhiteImage(10, 2);
  image->black_white = 1;
  const unsigned char row[10] = {1, 0, 1, 1, 0, 0, 0, 0, 0, 1};
  memcpy(image->data, row, 10);
  memset(image->data + 10, 0, 10);
  std::string path = dir.File("bw.xwd");
  ASSERT_EQ(WriteXWD(path.c_str(), image), 0);
  ReleaseImage(image);

  Bytes b = ReadBytes(path);
  const uint32_t expected[25] = {113, 7, 2, 1, 10, 2, 0, 1, 8, 1, 8, 1, 2,
                                 0, 0, 0, 0, 1, 2, 2, 10, 2, 0, 0, 0};
  for (int i = 0; i < 25; i++) EXPECT_EQ(HeaderField(b, i), expected[i]) << "field " << i;
  EXPECT_EQ(std::string(reinterpret_cast<const char *>(&b[100]), 13), std::string("XPaint Image\0", 13));
  // Entries: black then white, flags 7.
  EXPECT_EQ(Be32(b, kHeader), 0u);
  EXPECT_EQ(Be16(b, kHeader + 4), 0u);
  EXPECT_EQ(Be32(b, kHeader + 12), 1u);
  EXPECT_EQ(Be16(b, kHeader + 16), 65535u);
  EXPECT_EQ(Be16(b, kHeader + 20), 65535u);
  EXPECT_EQ(b[kHeader + 22], 7);
  EXPECT_EQ(b[kHeader + 23], 0);
  size_t pixels = kHeader + 24;
  ASSERT_EQ(b.size(), pixels + 4);
  EXPECT_EQ(b[pixels], 0xB0);
  EXPECT_EQ(b[pixels + 1], 0x40);
  EXPECT_EQ(b[pixels + 2], 0);
}

TEST(WriteXWD, TrueColourPixelsAreZeroRedGreenBlue) {
  TempDir dir;
  ImageRec *image = CreateRgbImage(3, 1);
  for (int x = 0; x < 3; x++) {
    image->data[3 * x] = 18;
    image->data[3 * x + 1] = 52;
    image->data[3 * x + 2] = 86;
  }
  std::string path = dir.File("rgb.xwd");
  ASSERT_EQ(WriteXWD(path.c_str(), image), 0);
  ReleaseImage(image);
  Bytes b = ReadBytes(path);
  const uint32_t expected[25] = {113, 7, 2, 24, 3, 1, 0, 1, 32, 1, 32, 32, 12,
                                 5, 0xff0000, 0xff00, 0xff, 24, 256, 0, 3, 1, 0, 0, 0};
  for (int i = 0; i < 25; i++) EXPECT_EQ(HeaderField(b, i), expected[i]) << "field " << i;
  ASSERT_EQ(b.size(), kHeader + 12);
  EXPECT_EQ(Be32(b, kHeader), 0x00123456u);
  EXPECT_EQ(Be32(b, kHeader + 8), 0x00123456u);
}

TEST(WriteXWD, GreyAndLargeMaps) {
  TempDir dir;
  ImageRec *grey = CreateGreyImage(4, 1);
  for (int x = 0; x < 4; x++) grey->data[x] = static_cast<unsigned char>(x * 80);
  std::string gpath = dir.File("grey.xwd");
  ASSERT_EQ(WriteXWD(gpath.c_str(), grey), 0);
  ReleaseImage(grey);
  Bytes g = ReadBytes(gpath);
  EXPECT_EQ(HeaderField(g, 3), 8u);
  EXPECT_EQ(HeaderField(g, 13), 0u);
  EXPECT_EQ(HeaderField(g, 19), 256u);
  for (unsigned i : {0u, 1u, 255u}) {
    size_t at = kHeader + 12 * i;
    EXPECT_EQ(Be32(g, at), i);
    for (int c = 0; c < 3; c++) EXPECT_EQ(Be16(g, at + 4 + 2 * c), i * 256) << i;
  }
  ASSERT_EQ(g.size(), kHeader + 12 * 256 + 4);
  EXPECT_EQ(g[kHeader + 12 * 256 + 3], 240);

  ImageRec *big = CreateMappedImage(3, 2, 300);
  for (int i = 0; i < 300; i++) memset(big->map + 3 * i, i, 3);
  big->map[3 * 299] = 255;
  const uint16_t idx[6] = {0, 1, 299, 258, 7, 256};
  memcpy(big->data, idx, sizeof idx);
  std::string bpath = dir.File("big.xwd");
  ASSERT_EQ(WriteXWD(bpath.c_str(), big), 0);
  ReleaseImage(big);
  Bytes m = ReadBytes(bpath);
  EXPECT_EQ(HeaderField(m, 3), 16u);   // depth
  EXPECT_EQ(HeaderField(m, 11), 16u);  // bits per pixel
  EXPECT_EQ(HeaderField(m, 12), 6u);   // bytes per line
  EXPECT_EQ(HeaderField(m, 13), 3u);   // PseudoColor
  EXPECT_EQ(HeaderField(m, 19), 300u);
  EXPECT_EQ(Be16(m, kHeader + 12 * 299 + 4), 65280u);
  size_t px = kHeader + 12 * 300;
  ASSERT_EQ(m.size(), px + 12);
  for (int i = 0; i < 6; i++) EXPECT_EQ(Be16(m, px + 2 * static_cast<size_t>(i)), idx[i]);
}

TEST(WriteXWD, UnwritablePathAnswersOne) {
  ImageRec *image = CreateRgbImage(1, 1);
  EXPECT_EQ(WriteXWD("/nonexistent-dir/x.xwd", image), 1);
  if (access("/dev/full", W_OK) == 0) {
    EXPECT_EQ(WriteXWD("/dev/full", image), 1);
  }
  // A FIFO in the picture's place is refused at once, not waited on.
  TempDir dir;
  const std::string fifo = dir.Path() + "/shot.xwd";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(WriteXWD(fifo.c_str(), image), 1);
  ReleaseImage(image);
}

// A picture goes wherever fopen(path, "w") writes.
TEST(WriteXWD, PicturesAreWrittenWhereOpenWrites) {
  ImageRec *image = CreateRgbImage(3, 2);
  quontest::ExpectWritesWhereOpenWrites(
      [&](const std::string &path) { return WriteXWD(path.c_str(), image) == 0; });
  ReleaseImage(image);
}

// A picture written over an older one through a link: the link stays and
// the file it leads to holds the new picture whole.
TEST(WriteXWD, APictureIsWrittenThroughALink) {
  TempDir dir;
  const std::string real = dir.Path() + "/real.xwd", link = dir.Path() + "/shot.xwd";
  ImageRec *small = CreateRgbImage(1, 1), *large = CreateRgbImage(7, 5);
  ASSERT_EQ(WriteXWD(real.c_str(), small), 0);
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ASSERT_EQ(WriteXWD(link.c_str(), large), 0);
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  const Bytes m = ReadBytes(real);
  ASSERT_GE(m.size(), 100u);
  EXPECT_EQ(HeaderField(m, 4), 7u);  // width
  EXPECT_EQ(HeaderField(m, 5), 5u);  // height
  ReleaseImage(small);
  ReleaseImage(large);
}

// ImageMagick reads black-and-white, mapped and true-colour files.
TEST(WriteXWD, ImageMagickReadsTheFiles) {
  TempDir dir;
  ImageRec *bw = CreateBlackWhiteImage(10, 1);
  bw->black_white = 1;
  const unsigned char row[10] = {1, 0, 1, 1, 0, 0, 0, 0, 0, 1};
  memcpy(bw->data, row, 10);
  ImageRec *mapped = CreateMappedImage(2, 1, 2);
  const unsigned char map[6] = {255, 0, 0, 0, 0, 255};
  memcpy(mapped->map, map, 6);
  mapped->data[0] = 1;
  mapped->data[1] = 0;
  ImageRec *rgb = CreateRgbImage(2, 1);
  const unsigned char px[6] = {18, 52, 86, 255, 255, 0};
  memcpy(rgb->data, px, 6);

  struct Case {
    const char *name;
    ImageRec *image;
    std::vector<std::string> pixels;  // "x,y: (r,g,b" as 8-bit values
  } cases[] = {
      {"bw", bw, {"0,0: (255,255,255", "1,0: (0,0,0", "9,0: (255,255,255"}},
      {"mapped", mapped, {"0,0: (0,0,254", "1,0: (254,0,0"}},
      {"rgb", rgb, {"0,0: (18,52,86", "1,0: (255,255,0"}},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.File(std::string(c.name) + ".xwd");
    ASSERT_EQ(WriteXWD(path.c_str(), c.image), 0);
    ReleaseImage(c.image);
    std::string out;
    ASSERT_EQ(Capture({"identify", path}, &out), 0) << out;
    EXPECT_NE(out.find("XWD"), std::string::npos) << out;
    ASSERT_EQ(Capture({"convert", path, "-depth", "8", "txt:-"}, &out), 0) << out;
    for (const std::string &p : c.pixels) {
      // ImageMagick writes "x,y: (r,g,b)" or with spaces after the commas.
      std::string compact;
      for (char ch : out)
        if (ch != ' ') compact += ch;
      std::string want;
      for (char ch : p)
        if (ch != ' ') want += ch;
      EXPECT_NE(compact.find(want), std::string::npos) << p << " in\n" << out;
    }
  }
}

// Takes the next event of the connection, waiting for one until the deadline;
// false once the deadline has passed without one, or `gone` (looked at every
// quarter of a second) says that the program waited on has ended.
template <class Gone>
bool NextEvent(Display *dpy, quontest::WaitClock &clock, Gone gone) {
  while (!XPending(dpy)) {
    const long left = clock.LeftMs();
    if (left <= 0 || gone()) return false;
    pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(std::min(left, 250L)));
  }
  XEvent event;
  XNextEvent(dpy, &event);
  return true;
}

// xwud shows grey and 16-bit files (ImageMagick refuses them): the window it
// opens on the private server shows the file's colours.
class XwudShows : public ::testing::Test {
 protected:
  // Starts xwud on the file, waits for its window and answers the colours
  // (0xRRGGBB) of the given pixels of it once they are the expected ones, or
  // what they are when the time given to a program's first window is out
  // (xwud draws at its first exposure; the pixels are read again whenever
  // the window's contents change);
  // stops xwud again.
  std::vector<unsigned long> Show(const std::string &path, const std::vector<std::pair<int, int>> &at,
                                  const std::vector<unsigned long> &expected) {
    quontest::EnsureXvfb();
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) return {};
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    std::vector<std::string> argv{"xwud", "-noclick", "-in", path};
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    std::vector<unsigned long> colours;
    if (posix_spawnp(&pid, "xwud", nullptr, nullptr, args.data(), environ) != 0) {
      XCloseDisplay(dpy);
      return {};
    }
    // The window: mapped as a child of the root, named by xwud.
    auto named_window = [&]() -> Window {
      Window root_ret, parent, *children = nullptr, hit = 0;
      unsigned n = 0;
      XQueryTree(dpy, DefaultRootWindow(dpy), &root_ret, &parent, &children, &n);
      for (unsigned i = 0; i < n && !hit; i++) {
        char *name = nullptr;
        XWindowAttributes wa;
        if (XFetchName(dpy, children[i], &name) && name && strstr(name, "XPaint Image") &&
            XGetWindowAttributes(dpy, children[i], &wa) && wa.map_state == IsViewable)
          hit = children[i];
        if (name) XFree(name);
      }
      if (children) XFree(children);
      return hit;
    };
    // xwud ending before it showed its window ends the wait at once.
    int status = 0;
    bool ended = false;
    auto gone = [&] { return ended || (ended = waitpid(pid, &status, WNOHANG) == pid); };
    quontest::WaitClock clock(quontest::kFirstWindowMs);
    Window found = 0;
    while (!(found = named_window()) && NextEvent(dpy, clock, gone)) {
    }
    if (!found && ended) ADD_FAILURE() << quontest::ProgramEnd("xwud", status, {});
    // Then its pixels, read again whenever xwud has drawn into it.
    int damage_event = 0, damage_error = 0;
    Damage damage = 0;  // goes with the connection
    if (found && XDamageQueryExtension(dpy, &damage_event, &damage_error))
      damage = XDamageCreate(dpy, found, XDamageReportNonEmpty);
    while (found) {
      colours.clear();
      for (auto [x, y] : at) {
        XImage *img = XGetImage(dpy, found, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!img) continue;
        unsigned long p = XGetPixel(img, 0, 0);
        XColor c;
        c.pixel = p;
        XWindowAttributes wa;
        XGetWindowAttributes(dpy, found, &wa);
        XQueryColor(dpy, wa.colormap, &c);
        colours.push_back(((c.red >> 8) << 16) | ((c.green >> 8) << 8) | (c.blue >> 8));
        XDestroyImage(img);
      }
      if (colours == expected || !damage || !NextEvent(dpy, clock, gone)) break;
      XDamageSubtract(dpy, damage, None, None);
    }
    if (!ended) {
      kill(pid, SIGTERM);
      waitpid(pid, &status, 0);
    }
    XCloseDisplay(dpy);
    return colours;
  }
};

TEST_F(XwudShows, GreyAndSixteenBitFiles) {
  TempDir dir;
  ImageRec *grey = CreateGreyImage(4, 4);
  for (int i = 0; i < 16; i++) grey->data[i] = static_cast<unsigned char>(i < 8 ? 0x40 : 0xc0);
  std::string gpath = dir.File("grey.xwd");
  ASSERT_EQ(WriteXWD(gpath.c_str(), grey), 0);
  ReleaseImage(grey);
  const std::vector<unsigned long> greys{0x404040, 0xc0c0c0};
  EXPECT_EQ(Show(gpath, {{0, 0}, {3, 3}}, greys), greys);

  ImageRec *big = CreateMappedImage(4, 4, 300);
  for (int i = 0; i < 300; i++) {
    big->map[3 * i] = static_cast<unsigned char>(i);
    big->map[3 * i + 1] = 0x20;
    big->map[3 * i + 2] = static_cast<unsigned char>(i >> 1);
  }
  uint16_t idx[16];
  for (int i = 0; i < 16; i++) idx[i] = i < 8 ? 0x12 : 290;
  memcpy(big->data, idx, sizeof idx);
  std::string bpath = dir.File("big.xwd");
  ASSERT_EQ(WriteXWD(bpath.c_str(), big), 0);
  ReleaseImage(big);
  const std::vector<unsigned long> colours{0x122009, 0x222091};
  EXPECT_EQ(Show(bpath, {{0, 0}, {3, 3}}, colours), colours);
}

}  // namespace
