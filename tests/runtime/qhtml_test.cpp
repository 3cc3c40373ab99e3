#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <XmHTML/XmHTML.h>
#include <Xm/XQuon.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/qhtmlbase.h"
#include "support/files.h"
#include "support/xvfb.h"
#include "support/xtest.h"

namespace {

using quontest::TempDir;
using quontest::XTest;

std::string Take(char *s) {
  std::string out = s ? s : "<null>";
  free(s);
  return out;
}

void Write(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string Cwd() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : "";
}

std::string Source(Widget view) {
  String text = XmHTMLTextGetSource(view);
  return text ? text : "<null>";
}

XmHTMLAnchorCallbackStruct Anchor(URLType type, const char *href, int reason = XmCR_ACTIVATE) {
  XmHTMLAnchorCallbackStruct cbs = {};
  cbs.reason = reason;
  cbs.url_type = type;
  cbs.href = const_cast<char *>(href);
  return cbs;
}

int g_x_errors = 0;
int CountXError(Display *, XErrorEvent *) {
  g_x_errors++;
  return 0;
}

}  // namespace

TEST(HtmlFile, KindsFollowTheTable) {
  const std::pair<const char *, const char *> cases[] = {
      {"page.HTM", "text/html"},     {"page.html", "text/html"},     {"page.htm", "text/plain"},
      {"logo.gif", "image/gif"},     {"pic.gif.txt", "image/gif"},   {"a.GZF", "image/gzf"},
      {"a.jpg", "image/jpeg"},       {"a.PNG", "image/x-png"},       {"a.xbm", "image/x-xbitmap"},
      {"a.XPM", "image/x-xpixmap"},  {"notes.txt", "text/plain"},    {"README", "text/plain"},
      {"x.html.gif", "text/html"},
  };
  for (const auto &c : cases) EXPECT_STREQ(c.second, QHtmlGetMimeType(c.first)) << c.first;
}

TEST(HtmlFile, DirectoryPart) {
  EXPECT_EQ("/a/b/", Take(QGetPath("/a/b/page.html")));
  EXPECT_EQ("/", Take(QGetPath("/page.html")));
  EXPECT_EQ("<null>", Take(QGetPath("page.html")));
  EXPECT_EQ("<null>", Take(QGetPath("")));
  EXPECT_EQ("<null>", Take(QGetPath(nullptr)));
}

TEST(HtmlFile, DocumentsAreReadWholeAndImagesWrapped) {
  TempDir dir;
  const std::string html = "<html><body><p>one &amp; two</p></body></html>\n";
  const std::string text = "a < b & c\n";
  Write(dir.File("page.HTM"), html);
  Write(dir.File("page.htm"), text);
  Write(dir.File("logo.gif"), "GIF89a");
  Write(dir.File("odd\"<&>.png"), "png");
  struct Case {
    std::string path, expected;
  };
  const Case cases[] = {
      {dir.File("page.HTM"), html},
      {dir.File("page.htm"), text},  // plain text, unchanged
      {dir.File("logo.gif"),
       "<html><body>\n<img src=\"" + dir.File("logo.gif") + "\">\n</body></html>"},
      {dir.File("odd\"<&>.png"),
       "<html><body>\n<img src=\"" + dir.Path() + "/odd&quot;&lt;&amp;&gt;.png\">\n</body></html>"},
  };
  for (const Case &c : cases) {
    int err = 5;
    EXPECT_EQ(c.expected, Take(QHtmlLoadFile(c.path.c_str(), &err))) << c.path;
    EXPECT_EQ(5, err);  // left alone
  }
  int err = 0;
  EXPECT_EQ("<null>", Take(QHtmlLoadFile(nullptr, &err)));
  EXPECT_EQ(0, err);
}

// Only regular files are read: anything else gives the error message, *err
// 1 and NULL without blocking or ending the program.
TEST(HtmlFile, WhatCannotBeReadIsAnError) {
  TempDir dir;
  ASSERT_EQ(0, mkdir(dir.File("folder.html").c_str(), 0700));
  ASSERT_EQ(0, mkdir(dir.File("folder.gif").c_str(), 0700));
  ASSERT_EQ(0, mkfifo(dir.File("pipe.txt").c_str(), 0600));
  ASSERT_EQ(0, mkfifo(dir.File("pipe.gif").c_str(), 0600));
  // Larger than a document can be; sparse, so it takes no room.
  int fd = open(dir.File("huge.html").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(0, ftruncate(fd, 3LL << 30));
  close(fd);
  std::vector<std::string> paths = {dir.File("missing.html"), dir.File("missing.gif"),
                                    dir.File("folder.html"),  dir.File("folder.gif"),
                                    dir.File("pipe.txt"),     dir.File("pipe.gif"),
                                    "/dev/null",              dir.File("huge.html")};
  if (geteuid() != 0) {
    Write(dir.File("secret.html"), "x");
    chmod(dir.File("secret.html").c_str(), 0);
    paths.push_back(dir.File("secret.html"));
  }
  for (const std::string &path : paths) {
    int err = 0;
    testing::internal::CaptureStdout();
    char *text = QHtmlLoadFile(path.c_str(), &err);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(nullptr, text) << path;
    free(text);
    EXPECT_EQ(1, err) << path;
    EXPECT_EQ("Error: Unable to load file: " + path + "\n", out);
  }
}

class HtmlView : public XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    saved_cwd_ = Cwd();
    view_ = XmCreateHTML(form_, const_cast<char *>("html"), nullptr, 0);
    XtManageChild(view_);
    XtRealizeWidget(top_);
    quontest::Pump();
    Write(dir_.File("index.html"),
          "<html><body><a href=\"other.html#sec\">other</a><a name=\"top1\">x</a></body></html>");
    Write(dir_.File("other.html"),
          "<html><body><p>other</p><a name=\"sec\">section</a></body></html>");
    mkdir(dir_.File("sub").c_str(), 0700);
    Write(dir_.File("sub/page.html"), "<html><body>sub page</body></html>");
  }
  void TearDown() override {
    if (chdir(saved_cwd_.c_str()) != 0) ADD_FAILURE() << "cannot go back to " << saved_cwd_;
    XTest::TearDown();
  }

  // Shows a file; answers the path shown.
  std::string Show(const std::string &path, const char *anchor = nullptr) {
    char *shown = QHtmlShowFile(view_, const_cast<char *>(path.c_str()), const_cast<char *>(anchor));
    std::string out = shown ? shown : "<null>";
    if (shown && shown != path.c_str()) free(shown);
    return out;
  }

  void Activate(URLType type, const char *href, XmHTMLAnchorCallbackStruct *out = nullptr,
                XtCallbackProc callback = QHtmlActivateCallback) {
    XmHTMLAnchorCallbackStruct cbs = Anchor(type, href);
    callback(view_, nullptr, &cbs);
    quontest::Pump();
    if (out) *out = cbs;
  }

  std::string Real(const std::string &path) {
    char *real = realpath(path.c_str(), nullptr);
    return Take(real);
  }

  TempDir dir_;
  std::string saved_cwd_;
  Widget view_ = nullptr;
};

TEST_F(HtmlView, ShowingAFileFollowsItsDirectory) {
  std::string index = dir_.File("index.html");
  EXPECT_EQ(index, Show(index));
  EXPECT_EQ(Source(view_).find("other.html#sec") != std::string::npos, true);
  EXPECT_EQ(Real(dir_.Path()), Real(Cwd()));

  // A relative path with a directory part is made absolute first.
  std::string shown = Show("sub/page.html");
  EXPECT_EQ(Cwd() + "/page.html", shown);
  EXPECT_EQ(Real(dir_.File("sub")), Real(Cwd()));
  EXPECT_EQ("<html><body>sub page</body></html>", Source(view_));
  // A missing file leaves the view as it was.
  testing::internal::CaptureStdout();
  Show(dir_.File("gone.html"));
  EXPECT_EQ("Error: Unable to load file: " + dir_.File("gone.html") + "\n",
            testing::internal::GetCapturedStdout());
  EXPECT_EQ("<html><body>sub page</body></html>", Source(view_));
  EXPECT_EQ(nullptr, QHtmlShowFile(view_, nullptr, nullptr));
  EXPECT_EQ(0, QHtmlSetFile(nullptr, view_));
}

TEST_F(HtmlView, LinksToFilesAreFollowedAndRecorded) {
  Show(dir_.File("index.html"));
  Activate(ANCHOR_FILE_LOCAL, "other.html#sec");
  EXPECT_NE(std::string::npos, Source(view_).find("<p>other</p>"));
  char *url = nullptr, *location = nullptr;
  ASSERT_EQ(0, QHtmlGetFirstLink(view_, &url, &location));
  EXPECT_EQ(Cwd() + "/other.html", Take(url));
  EXPECT_EQ("#sec", Take(location));

  // The document already shown is not read again; the link is recorded.
  Write(dir_.File("other.html"), "<html><body>changed</body></html>");
  Activate(ANCHOR_FILE_LOCAL, "other.html");
  EXPECT_NE(std::string::npos, Source(view_).find("<p>other</p>"));
  char *shown = nullptr;
  EXPECT_EQ(0, QHtmlBack(view_, &shown));
  EXPECT_EQ(Cwd() + "/other.html#sec", Take(shown));
  EXPECT_EQ(0, QHtmlForward(view_, &shown));  // the last entry again
  EXPECT_EQ(Cwd() + "/other.html", Take(shown));
  shown = (char *)"junk";
  EXPECT_EQ(3, QHtmlForward(view_, &shown));
  EXPECT_EQ(nullptr, shown);
}

TEST_F(HtmlView, JumpsInsideTheDocument) {
  Show(dir_.File("other.html"));
  XmHTMLAnchorCallbackStruct cbs;
  Activate(ANCHOR_JUMP, "#top", &cbs);
  EXPECT_FALSE(cbs.doit);
  EXPECT_FALSE(cbs.visited);
  Activate(ANCHOR_JUMP, "#sec", &cbs);
  EXPECT_TRUE(cbs.doit);
  EXPECT_TRUE(cbs.visited);
  // Nothing but an activation is followed.
  XmHTMLAnchorCallbackStruct arm = Anchor(ANCHOR_JUMP, "#sec", XmCR_ARM);
  QHtmlActivateCallback(view_, nullptr, &arm);
  EXPECT_FALSE(arm.doit);

  testing::internal::CaptureStderr();
  Activate(ANCHOR_HTTP, "http://example.org/");
  EXPECT_EQ("don't know this type of url: http://example.org/\n",
            testing::internal::GetCapturedStderr());
}

TEST_F(HtmlView, BackAndForwardSkipUnreadableEntries) {
  char *shown = (char *)"junk";
  EXPECT_EQ(-1, QHtmlBack(view_, &shown));
  EXPECT_EQ(nullptr, shown);
  Show(dir_.File("index.html"));
  Activate(ANCHOR_FILE_LOCAL, "other.html");
  Activate(ANCHOR_FILE_LOCAL, "sub/page.html#a");
  EXPECT_EQ(0, QHtmlBack(view_, &shown));
  EXPECT_EQ(Cwd() + "/other.html", Take(shown));
  EXPECT_NE(std::string::npos, Source(view_).find("<p>other</p>"));
  EXPECT_EQ(-1, QHtmlBack(view_, &shown));
  ASSERT_EQ(0, unlink(dir_.File("sub/page.html").c_str()));
  shown = (char *)"junk";
  EXPECT_EQ(3, QHtmlForward(view_, &shown));
  EXPECT_EQ(nullptr, shown);
}

// The builder's variant keeps the working directory and resolves against
// the given base or the shown document's directory.
TEST_F(HtmlView, BuilderPagesKeepTheWorkingDirectory) {
  std::string before = Cwd();
  EXPECT_EQ(dir_.File("sub/page.html"),
            Take(QHtmlShowFileFrom(view_, dir_.Path().c_str(), "sub/page.html", nullptr)));
  EXPECT_EQ("<html><body>sub page</body></html>", Source(view_));
  Write(dir_.File("sub/next.html"), "<html><body>next</body></html>");
  Activate(ANCHOR_FILE_LOCAL, "next.html", nullptr, QHtmlFollowLinkCallback);
  EXPECT_EQ("<html><body>next</body></html>", Source(view_));
  Activate(ANCHOR_FILE_LOCAL, "page.html#x", nullptr, QHtmlFollowLinkCallback);
  EXPECT_EQ("<html><body>sub page</body></html>", Source(view_));
  char *shown = nullptr;
  EXPECT_EQ(0, QHtmlBackFrom(view_, &shown));
  EXPECT_EQ(dir_.File("sub/next.html"), Take(shown));
  EXPECT_EQ(-1, QHtmlBackFrom(view_, &shown));
  EXPECT_EQ(nullptr, shown);
  EXPECT_EQ(0, QHtmlForwardFrom(view_, &shown));
  EXPECT_EQ(dir_.File("sub/page.html#x"), Take(shown));
  EXPECT_EQ(before, Cwd());
}

// The images of the builder's views are read only from plain files: the
// bytes of a plain one make the image; in place of a FIFO or a directory
// (here, or at the name the page gives, which the view would read by
// itself) an empty picture of one pixel stands in and the image is told
// left out; without a file or with an empty one there is none. A picture
// whose first bytes tell that it is too big (a PNG picture 40000 pixels
// wide) is not read, and an empty picture stands in for it, told left out
// as too large.
TEST_F(HtmlView, ImagesAreReadOnlyFromPlainFiles) {
  Write(dir_.File("p.xpm"),
        "/* XPM */\nstatic char *p[] = {\"3 2 1 1\", \". c #ff0000\", \"...\", \"...\"};\n");
  Write(dir_.File("wide.png"), std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x9c\x40\0\0\0\x0a"
                                           "\x08\x02\0\0\0",
                                           29));
  Write(dir_.File("empty.gif"), "");
  ASSERT_EQ(0, mkfifo(dir_.File("pipe.gif").c_str(), 0600));
  ASSERT_EQ(0, mkdir(dir_.File("folder.gif").c_str(), 0700));
  quontest::FifoWatch watch(dir_.File("pipe.gif"));
  ASSERT_EQ(0, chdir(dir_.Path().c_str()));  // where the view reads a name itself
  const struct {
    std::string path;
    const char *src;
    int width;  // 0: no image
    int leftOut;
  } cases[] = {
      {dir_.File("p.xpm"), "p.xpm", 3, 0},
      {dir_.File("pipe.gif"), "elsewhere.gif", 1, 1},
      {dir_.File("folder.gif"), "elsewhere.gif", 1, 1},
      {"/nonexistent/pipe.gif", "pipe.gif", 1, 1},
      {dir_.File("none.gif"), "none.gif", 0, 0},
      {dir_.File("empty.gif"), "elsewhere.gif", 0, 0},
      {dir_.File("wide.png"), "elsewhere.png", 1, 2},
  };
  for (const auto &c : cases) {
    int leftOut = 5;
    XmImageInfo *image = QHtmlReadImage(view_, c.path.c_str(), c.src, &leftOut);
    EXPECT_EQ(c.leftOut, leftOut) << c.path;
    if (!c.width) {
      EXPECT_EQ(nullptr, image) << c.path;
      continue;
    }
    ASSERT_NE(nullptr, image) << c.path;
    EXPECT_EQ(c.width, image->width) << c.path;
    XmHTMLImageFreeImageInfo(view_, image);
  }
  EXPECT_EQ(nullptr, QHtmlReadImage(view_, nullptr, "p.xpm", nullptr));
  EXPECT_FALSE(watch.Waited());
}

// Each display has its own cursors: after the connection that first showed
// a file is closed, a view on another one shows files without an X error.
// Run in a fresh process (with a server of its own), in which no cursor has
// been made yet.
TEST_F(HtmlView, CursorsBelongToTheirDisplay) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto body = [&] {
    XSetErrorHandler(CountXError);
    g_x_errors = 0;
    int argc = 0;
    Display *dpy =
        XtOpenDisplay(quontest::App(), nullptr, "second", "Quon", nullptr, 0, &argc, nullptr);
    if (!dpy) _exit(2);
    Widget shell = XtVaAppCreateShell("second", "Quon", applicationShellWidgetClass, dpy,
                                      XmNwidth, 200, XmNheight, 200, nullptr);
    Widget view = XmCreateHTML(shell, const_cast<char *>("html"), nullptr, 0);
    XtManageChild(view);
    XtRealizeWidget(shell);
    std::string path = dir_.File("other.html");
    if (QHtmlShowFile(view, const_cast<char *>(path.c_str()), nullptr) != path.c_str()) _exit(3);
    XSync(dpy, False);
    XtDestroyWidget(shell);
    quontest::Pump();
    XtCloseDisplay(dpy);
    Show(dir_.File("index.html"));
    XSync(quontest::Dpy(), False);
    // The process's own server stops; XmHTML's leaks at exit are not ours.
    quontest::StopXvfb();
    _exit(g_x_errors == 0 ? 0 : 1);
  };
  EXPECT_EXIT(body(), testing::ExitedWithCode(0), "");
}

namespace {

// GIF data (LZW, codes of 8-bit pixels) of `pixels` pixels of colour 0, in
// sub-blocks: each code a run one longer than the one before, the table
// cleared when it is full.
std::string GifRuns(unsigned long long pixels) {
  std::string data;
  uint64_t acc = 0;
  int count = 0, bits = 9;
  auto put = [&](unsigned code) {
    acc |= static_cast<uint64_t>(code) << count;
    for (count += bits; count >= 8; count -= 8, acc >>= 8) data += static_cast<char>(acc & 0xff);
  };
  for (unsigned long long left = pixels; left > 0;) {
    put(256);  // clear
    bits = 9;
    put(0);
    left--;
    unsigned long long run = 1;
    for (unsigned next = 258; left > 0 && next < 4095; next++) {
      run = std::min(run + 1, left);
      put(run == 1 ? 0 : 258 + static_cast<unsigned>(run) - 2);
      left -= run;
      if (next + 1 == (1u << bits) && bits < 12) bits++;
    }
  }
  put(257);  // the end
  if (count) data += static_cast<char>(acc & 0xff);
  std::string blocks = "\x08";
  for (size_t i = 0; i < data.size(); i += 255) {
    const std::string piece = data.substr(i, 255);
    blocks += static_cast<char>(piece.size());
    blocks += piece;
  }
  return blocks + '\0';
}

std::string Le16(unsigned v) { return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}; }

// A GIF picture: its logical screen, then its frames (each a place and a
// size), each after a graphic control extension and `between`.
std::string Gif(unsigned width, unsigned height,
                const std::vector<std::pair<unsigned, unsigned>> &frames,
                const std::string &between = "") {
  std::string gif = "GIF89a" + Le16(width) + Le16(height) + "\xf7" + std::string(2, '\0');
  for (int i = 0; i < 256; i++) gif += std::string(3, static_cast<char>(i));
  for (const auto &f : frames)
    gif += between + std::string("\x21\xf9\x04\x00\x0a\x00\x00\x00", 8) + "\x2c" + Le16(0) +
           Le16(0) + Le16(f.first) + Le16(f.second) + '\0' +
           GifRuns(static_cast<unsigned long long>(f.first) * f.second);
  return gif + ";";
}

}  // namespace

// A GIF picture in a view is judged by every frame, as XmHTML reads each
// frame at its own size and keeps them side by side: a frame of 8200 x
// 8200 pixels (256 MiB and more at 32 bits a pixel) on a logical screen of
// 1 x 1, two of 6000 x 6000 (each within the bounds, not both), and such a
// frame after a byte that begins no block (which XmHTML passes over) are
// refused, and so are their twins in XmHTML's deflated form (GZF); an
// empty picture stands in, told left out as too large. Three small frames
// load.
TEST_F(HtmlView, AGifIsJudgedByEveryFrame) {
  const struct {
    const char *what;
    std::string gif;
    int width;
    int leftOut;
  } cases[] = {
      {"a frame beyond the bounds on a screen of 1 x 1", Gif(1, 1, {{8200, 8200}}), 1, 2},
      {"two frames within the bounds, not both", Gif(6000, 6000, {{6000, 6000}, {6000, 6000}}), 1,
       2},
      {"a frame after a byte that begins no block",
       Gif(100, 100, {{100, 100}, {8200, 8200}}, std::string(1, '\0')), 1, 2},
      {"three small frames", Gif(100, 100, {{100, 100}, {50, 60}, {100, 100}}), 100, 0},
  };
  int n = 0;
  for (const auto &c : cases) {
    const std::string gif = dir_.File("p" + std::to_string(n) + ".gif"),
                      gzf = dir_.File("p" + std::to_string(n++) + ".gzf");
    Write(gif, c.gif);
    ASSERT_TRUE(XmHTMLGIFtoGZF(const_cast<char *>(gif.c_str()), nullptr, 0,
                               const_cast<char *>(gzf.c_str())))
        << c.what;
    for (const std::string &file : {gif, gzf}) {
      SCOPED_TRACE(std::string(c.what) + ", " + file);
      int leftOut = 5;
      XmImageInfo *image = QHtmlReadImage(view_, file.c_str(), "elsewhere.gif", &leftOut);
      EXPECT_EQ(c.leftOut, leftOut);
      ASSERT_NE(nullptr, image);
      EXPECT_EQ(c.width, image->width);
      XmHTMLImageFreeImageInfo(view_, image);
    }
  }
}

// A bitmap in a view is judged as XmHTML reads it: its size as any
// "#define" of it gives it, after its data too; one that defines a size
// twice over is refused, an empty picture standing in, told left out as
// one whose size cannot be told. One whose first word is "#define" and
// whose second is "XPM" is a bitmap to XmHTML, whatever values follow in
// quotes: beyond the bounds, it is told left out as too large. A plain
// bitmap, and one with a NUL byte in a comment, load.
TEST_F(HtmlView, ABitmapIsJudgedAsTheViewReadsIt) {
  auto bits = [](int bytes) {
    std::string data = "static unsigned char p_bits[] = {\n";
    for (int i = 0; i < bytes; i++) data += "0x55, ";
    return data + "};\n";
  };
  using namespace std::string_literals;
  const struct {
    const char *what;
    std::string text;
    int width;
    int leftOut;
  } cases[] = {
      {"plain", "#define p_width 8\n#define p_height 4\n" + bits(4), 8, 0},
      {"a NUL byte in a comment", "#define p_width 8\n/* \0 */\n#define p_height 4\n"s + bits(4), 8,
       0},
      {"the height again after the data",
       "#define p_width 8\n#define p_height 4\n" + bits(4) + "#define p_height 3000\n", 1, 3},
      {"the width twice",
       "#define p_width 8\n#define p_height 4\n#define p_width 1600\n" + bits(800), 1, 3},
      {"\"#define XPM\" and a size beyond the bounds",
       "#define XPM\n#define p_width 9000\n#define p_height 9000\nstatic char *x[] = {\"1 1 1 "
       "1\"};\n" +
           bits(8),
       1, 2},
  };
  int n = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string file = dir_.File("b" + std::to_string(n++) + ".xbm");
    Write(file, c.text);
    int leftOut = 5;
    XmImageInfo *image = QHtmlReadImage(view_, file.c_str(), "elsewhere.xbm", &leftOut);
    EXPECT_EQ(c.leftOut, leftOut);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(c.width, image->width);
    XmHTMLImageFreeImageInfo(view_, image);
  }
}
