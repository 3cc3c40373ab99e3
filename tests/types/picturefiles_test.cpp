// The picture files that a record names, read for the designer's preview
// and for OK of the attribute page: a FIFO in a picture's place is never
// waited on. The widget shows without that picture, and the main window's
// status line names the file once, however often the preview is built;
// so it does a picture left out for another reason, with that reason.
#include "foundation/catalogue.h"
#include "generator/statusline.h"
#include "model/tree_builder.h"
#include "runtime/picturefile.h"
#include "support/files.h"
#include "support/xtest.h"
#include "types/anim_but.h"
#include "types/draw_but.h"
#include "types/manager.h"
#include "types/pix_but.h"
#include "types/typepage.h"
#include "types/xmhtml.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace treetest;

namespace {

// Where the reader finds the FIFO: the record's text words (names below
// the scratch folder), its number words and the FIFO's name there.
struct Reader {
  const char *what;
  int type;
  std::vector<std::pair<int, std::string>> texts;
  std::vector<std::pair<int, int>> numbers;
  std::string fifo;
  int flags;
};
enum {
  kPage = 1,     // OK of the attribute page reads the picture again
  kRelative = 2  // the names are relative, the builder works in the folder
};

class PictureFiles : public quontest::TypeDialogTest {
 protected:
  void SetUp() override {
    TypeDialogTest::SetUp();
    SetLanguage(0);
    std::ofstream(dir_.File("plain.xpm"))
        << "/* XPM */\nstatic char *p[] = {\"2 2 1 1\", \"a c #ff0000\", \"aa\", \"aa\"};\n";
  }
  std::string Named() { return line_.Text(); }
  void ClearLine() { SetQuickHelpText(GetMainQuickHelpLine(), ""); }
  // A record of the reader's type at x with the reader's names, shown in
  // the preview (the status line cleared before); null when it could not
  // be made.
  WidRec *Preview(const Reader &r, int x) {
    const bool relative = r.flags & kRelative;
    WidRec *w = Place("w", r.type, x, 10, x + 60, 50);
    if (ClassMessage(MSG_NEW, nullptr, w, nullptr) != 1) return nullptr;
    for (const auto &t : r.texts)
      SetPayloadText(w, t.first, S((relative ? t.second : dir_.File(t.second)).c_str()));
    for (const auto &n : r.numbers) SetPayloadInt(w, n.first, n.second);
    ClearLine();
    if (ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr) != 1 || !w->Live) return nullptr;
    XtManageChild(w->Outer ? w->Outer : w->Live);
    quontest::Pump();
    return w;
  }

  // The reader's record shown at *x (moved on), and OK of its page where
  // the reader reads the picture again there.
  WidRec *PreviewAndApply(const Reader &r, int *x) {
    WidRec *w = Preview(r, *x);
    *x += 50;
    if (w && (r.flags & kPage)) {
      OpenPage(w, PURPOSE_EDIT).Apply(w, w->Live);
      XClearArea(XtDisplay(w->Live), XtWindow(w->Live), 0, 0, 0, 0, True);
    }
    quontest::Pump();
    return w;
  }
  // The page closed and the preview taken down.
  void TakeDown(WidRec *w) {
    page_.reset();
    XtDestroyWidget(w->Outer ? w->Outer : w->Live);
    w->Live = w->Outer = nullptr;
  }

  quontest::TempDir dir_{"quon-pictures"};
  quontest::StatusLine line_;
};

// The builder's working directory for a while.
class WorkingIn {
 public:
  explicit WorkingIn(const std::string &dir) : before_(getcwd(nullptr, 0)) {
    EXPECT_EQ(0, chdir(dir.c_str()));
  }
  ~WorkingIn() {
    if (before_) {
      EXPECT_EQ(0, chdir(before_));
    }
    free(before_);
  }
  WorkingIn(const WorkingIn &) = delete;
  WorkingIn &operator=(const WorkingIn &) = delete;

 private:
  char *before_;
};

// Every reader of a preview, with the file each one finds in the picture's
// place.
std::vector<Reader> PreviewReaders() {
  return {
      {"push label", WT_PUSH, {{PUSH_PIXNAME_WORD, "push.xpm"}}, {}, "push.xpm", kPage},
      {"push arm",
       WT_PUSH,
       {{PUSH_PIXNAME_WORD, "plain.xpm"}, {PUSH_SELNAME_WORD, "arm.xpm"}},
       {},
       "arm.xpm",
       kPage},
      {"toggle label", WT_TOGGLE, {{TOGGLE_PIXNAME_WORD, "toggle.xpm"}}, {}, "toggle.xpm", kPage},
      {"toggle select",
       WT_TOGGLE,
       {{TOGGLE_PIXNAME_WORD, "plain.xpm"}, {TOGGLE_SELNAME_WORD, "select.xpm"}},
       {},
       "select.xpm",
       kPage},
      {"menu toggle", WT_MENUTOGGLE, {{TOGGLE_PIXNAME_WORD, "entry.xpm"}}, {}, "entry.xpm", 0},
      {"tree list",
       WT_LISTTREE,
       {{LTREE_BRANCH_WORD, "plain.xpm"}, {LTREE_LEAFO_WORD, "leaf.xpm"}},
       {},
       "leaf.xpm",
       0},
      {"drawn button", WT_DRAWN_BUTTON, {{DRAWBUT_FILE_WORD, "drawn.xbm"}}, {}, "drawn.xbm", kPage},
      {"animation, bitmap frames", WT_ANIM_BUT, {{ANIMBUT_FILE_WORD, "bits"}}, {}, "bits.0", kPage},
      {"animation, XPM frames", WT_ANIM_BUT, {{ANIMBUT_FILE_WORD, "frames"}}, {}, "frames_0", 0},
      {"picture button", WT_PIX_BUT, {{PIXBUT_FILE_WORD, "shot.xwd"}}, {}, "shot.xwd", kPage},
      {"HTML view",
       WT_XMHTML,
       {{XMHTML_SOURCE_WORD, "page.html"}},
       {{XMHTML_SHOW_WORD, 1}},
       "page.gif",
       0},
      {"HTML view of the working directory",
       WT_XMHTML,
       {{XMHTML_SOURCE_WORD, "here.html"}},
       {{XMHTML_SHOW_WORD, 1}},
       "here.gif",
       kRelative},
      {"push label of the working directory",
       WT_PUSH,
       {{PUSH_PIXNAME_WORD, "here.xpm"}},
       {},
       "here.xpm",
       kPage | kRelative},
  };
}

TEST_F(PictureFiles, AFifoInAPicturesPlaceIsLeftOutAndNamedOnce) {
  for (const char *page : {"page", "here"})
    std::ofstream(dir_.File(std::string(page) + ".html"))
        << "<html><body><p>" << page << "</p><img src=\"" << page
        << ".gif\"><img src=\"plain.xpm\"></body></html>\n";
  const std::vector<Reader> readers = PreviewReaders();

  int x = 0;
  for (const Reader &r : readers) {
    SCOPED_TRACE(r.what);
    const std::string fifo = dir_.File(r.fifo);
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    quontest::FifoWatch watch(fifo);
    const bool relative = r.flags & kRelative;
    std::unique_ptr<WorkingIn> here(relative ? new WorkingIn(dir_.Path()) : nullptr);
    WidRec *w = Preview(r, x);
    x += 50;
    ASSERT_NE(nullptr, w);
    const std::string named = relative ? r.fifo : fifo;
    EXPECT_EQ(quontest::PictureLeftOut(named), Named());
    // Built again, OK on the page, drawn again: said once.
    ClearLine();
    XtDestroyWidget(w->Outer ? w->Outer : w->Live);
    w->Live = w->Outer = nullptr;
    ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
    XtManageChild(w->Outer ? w->Outer : w->Live);
    if (r.flags & kPage) {
      OpenPage(w, PURPOSE_EDIT).Apply(w, w->Live);
      XClearArea(XtDisplay(w->Live), XtWindow(w->Live), 0, 0, 0, 0, True);
    }
    quontest::Pump();
    EXPECT_EQ("", Named());
    EXPECT_FALSE(watch.Waited());
    page_.reset();
    XtDestroyWidget(w->Outer ? w->Outer : w->Live);
    w->Live = w->Outer = nullptr;
  }
}

// A gigabyte that holds no picture in a picture's place: every preview,
// and OK of the page, reads its first bytes only.
TEST_F(PictureFiles, AGigabyteInAPicturesPlaceIsNotReadOn) {
  int x = 0;
  for (const Reader &r : PreviewReaders()) {
    if (r.type == WT_XMHTML) continue;  // a page's pictures, whose reader has its own limit
    SCOPED_TRACE(r.what);
    const std::string big = dir_.File(r.fifo);
    ASSERT_TRUE(quontest::MakeGigabyte(big));
    std::unique_ptr<WorkingIn> here(r.flags & kRelative ? new WorkingIn(dir_.Path()) : nullptr);
    const unsigned long long before = quontest::BytesRead();
    WidRec *w = PreviewAndApply(r, &x);
    ASSERT_NE(nullptr, w);
    EXPECT_LT(quontest::BytesRead() - before, 1u << 22);
    TakeDown(w);
    unlink(big.c_str());
  }
  const std::string tile = dir_.File("tile.xpm");
  ASSERT_TRUE(quontest::MakeGigabyte(tile));
  WidRec *w = Place("box", WT_PUSH, 0, 0, 50, 50);
  w->BgPixmap = S(tile.c_str());
  w->Live = XmCreateForm(form_, const_cast<char *>("box"), nullptr, 0);
  const unsigned long long before = quontest::BytesRead();
  ManagerSetBackgroundPixmap(w);
  EXPECT_LT(quontest::BytesRead() - before, 1u << 22) << "a background";
  XtDestroyWidget(w->Live);
  w->Live = nullptr;
}

// The head of an XWD file of that many pixels at 8 bits; by default
// 16000 x 16000 (a gigabyte as a pixmap of a 32-bit screen).
std::string XwdTooLarge(uint32_t width = 16000, uint32_t height = 16000) {
  const uint32_t fields[25] = {100,      7, ZPixmap, 8,      width,       height, 0, MSBFirst, 8,
                               MSBFirst, 8, 8,       width,  PseudoColor, 0,      0, 0,        8,
                               0,        0, width,   height, 0,           0,      0};
  std::string head;
  for (uint32_t v : fields)
    for (int s = 24; s >= 0; s -= 8) head += static_cast<char>(v >> s);
  return head;
}

// Every reader of a preview names the picture it leaves out with the
// reason: a file that is missing, that holds no picture (also an XWD image
// without pixels), a picture too big (16000 x 16000), an XPM picture of one
// pixel with 300,000 colours and one of 200 x 200 pixels with more colours
// than the XPM library reads in about a second, each file (but the small
// one that is no picture) a sparse gigabyte of which only the first bytes
// are read. A picture larger than the screen within the bounds shows.
TEST_F(PictureFiles, APictureLeftOutIsNamedWithItsReason) {
  const std::string xpmTooLarge = "/* XPM */\nstatic char *p[] = {\n\"16000 16000 1 1\",\n";
  const std::string xbmTooLarge = "#define b_width 16000\n#define b_height 16000\n";
  const std::string colours = "/* XPM */\nstatic char *p[] = {\n\"1 1 300000 3\",\n";
  const std::string slow = "/* XPM */\nstatic char *p[] = {\n\"200 200 " +
                           std::to_string(quonpicture::kMostXpmColours + 1) + " 3\",\n";
  EXPECT_NE(std::string::npos, std::string(GetMessage(PICTURE_TOO_LARGE))
                                   .find(" " + std::to_string(quonpicture::kMostXpmColours) + " "))
      << "the reason names the bound";
  const struct {
    const char *what;
    long message;
    std::string xpm, xbm, xwd;  // the file's head for each kind of reader; none for missing
    bool big;
  } reasons[] = {
      {"missing", PICTURE_MISSING, "", "", "", false},
      {"no picture", PICTURE_NOT_PICTURE, "no picture here\n", "no picture here\n",
       "no picture here\n", false},
      {"no pixels", PICTURE_NOT_PICTURE, "", "", XwdTooLarge(0, 16), false},
      {"too large", PICTURE_TOO_LARGE, xpmTooLarge, xbmTooLarge, XwdTooLarge(), true},
      {"colour table", PICTURE_TOO_LARGE, colours, colours, "", true},
      {"colour table the library reads slowly", PICTURE_TOO_LARGE, slow, slow, "", true},
  };
  int x = 0, folder = 0;
  for (const auto &reason : reasons) {
    const std::string sub = "r" + std::to_string(folder++) + "/";
    ASSERT_EQ(0, mkdir(dir_.File(sub).c_str(), 0700));
    std::ofstream(dir_.File(sub + "plain.xpm"))
        << "/* XPM */\nstatic char *p[] = {\"2 2 1 1\", \"a c #ff0000\", \"aa\", \"aa\"};\n";
    for (Reader r : PreviewReaders()) {
      if (r.type == WT_XMHTML || (r.flags & kRelative)) continue;
      const bool xwd = r.type == WT_PIX_BUT;
      const bool cached = r.type == WT_DRAWN_BUTTON || r.fifo == "bits.0";
      const std::string &head = xwd ? reason.xwd : cached ? reason.xbm : reason.xpm;
      if (reason.message != PICTURE_MISSING && head.empty()) continue;
      SCOPED_TRACE(std::string(reason.what) + ", " + r.what);
      for (auto &t : r.texts) t.second = sub + t.second;
      const std::string file = dir_.File(sub + r.fifo);
      if (reason.big)
        ASSERT_TRUE(quontest::MakeGigabyte(file, head));
      else if (!head.empty())
        std::ofstream(file) << head;
      // Without any of its first frames an animation names the first.
      const std::string named = reason.message == PICTURE_MISSING && r.fifo == "frames_0"
                                    ? dir_.File(sub + "frames.0")
                                    : file;
      const unsigned long long before = quontest::BytesRead();
      WidRec *w = PreviewAndApply(r, &x);
      ASSERT_NE(nullptr, w);
      EXPECT_LT(quontest::BytesRead() - before, 1u << 22);
      EXPECT_EQ(quontest::PictureLeftOut(named, reason.message), Named());
      TakeDown(w);
      unlink(file.c_str());
    }
  }
  // Larger than the 1280 x 1024 screen, and shown.
  const std::string large = dir_.File("large.xpm");
  {
    std::ofstream out(large);
    out << "/* XPM */\nstatic char *p[] = {\"1600 1200 1 1\", \"a c #00ff00\",\n";
    for (int y = 0; y < 1200; y++) out << "\"" << std::string(1600, 'a') << "\",\n";
    out << "};\n";
  }
  WidRec *w = Preview({"push", WT_PUSH, {{PUSH_PIXNAME_WORD, "large.xpm"}}, {}, "", 0}, x);
  ASSERT_NE(nullptr, w);
  unsigned char type = 0;
  XtVaGetValues(w->Live, XmNlabelType, &type, nullptr);
  EXPECT_EQ(XmPIXMAP, type);
  EXPECT_EQ("", Named());
  XtDestroyWidget(w->Live);
  w->Live = nullptr;
  // A container's background.
  const std::string tile = dir_.File("tile.xpm");
  ASSERT_TRUE(quontest::MakeGigabyte(tile, xpmTooLarge));
  WidRec *box = Place("box", WT_PUSH, 0, 0, 50, 50);
  box->BgPixmap = S(tile.c_str());
  box->Live = XmCreateForm(form_, const_cast<char *>("box"), nullptr, 0);
  ManagerSetBackgroundPixmap(box);
  EXPECT_EQ(quontest::PictureLeftOut(tile, PICTURE_TOO_LARGE), Named());
  XtDestroyWidget(box->Live);
  box->Live = nullptr;
}

// The pictures of a page in the HTML view's preview are named with the
// reason too: a GIF picture with a frame beyond the bounds on a logical
// screen of 1 x 1 as too large, a bitmap that defines its width twice
// over (8, then 1600) as one that holds no picture that can be shown.
TEST_F(PictureFiles, APagesPictureLeftOutIsNamedWithItsReason) {
  auto le16 = [](unsigned v) {
    return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  };
  // One frame of 8200 x 8200 pixels, its data cut short: it is judged by
  // its head.
  const std::string gif = "GIF89a" + le16(1) + le16(1) + std::string(3, '\0') + "\x2c" + le16(0) +
                          le16(0) + le16(8200) + le16(8200) + std::string(1, '\0') +
                          "\x08\x02\x00\x01" + std::string(1, '\0') + ";";
  std::string bitmap =
      "#define p_width 8\n#define p_height 4\n#define p_width 1600\n"
      "static unsigned char p_bits[] = {\n";
  for (int i = 0; i < 800; i++) bitmap += "0x55, ";
  bitmap += "};\n";
  const struct {
    const char *what, *image;
    std::string bytes;
    long message;
  } cases[] = {{"a GIF frame too big", "frame.gif", gif, PICTURE_TOO_LARGE},
               {"a bitmap's width twice over", "twice.gif", bitmap, PICTURE_NOT_PICTURE}};
  int x = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::string page = std::string(c.image) + ".html";
    std::ofstream(dir_.File(page)) << "<html><body><img src=\"" << c.image << "\"></body></html>\n";
    std::ofstream(dir_.File(c.image), std::ios::binary) << c.bytes;
    WidRec *w = Preview(
        {"HTML view", WT_XMHTML, {{XMHTML_SOURCE_WORD, page}}, {{XMHTML_SHOW_WORD, 1}}, c.image, 0},
        x);
    x += 50;
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(quontest::PictureLeftOut(dir_.File(c.image), c.message), Named());
    TakeDown(w);
  }
}

// A container's background picture.
TEST_F(PictureFiles, AFifoAsABackgroundIsLeftOutAndNamed) {
  const std::string fifo = dir_.File("tile.xpm");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  quontest::FifoWatch watch(fifo);
  WidRec *w = Place("box", WT_PUSH, 0, 0, 50, 50);
  w->BgPixmap = S(fifo.c_str());
  w->Live = XmCreateForm(form_, const_cast<char *>("box"), nullptr, 0);
  Pixmap before = 0;
  XtVaGetValues(w->Live, XmNbackgroundPixmap, &before, nullptr);
  ManagerSetBackgroundPixmap(w);
  Pixmap after = 0;
  XtVaGetValues(w->Live, XmNbackgroundPixmap, &after, nullptr);
  EXPECT_EQ(before, after);
  EXPECT_EQ(quontest::PictureLeftOut(fifo), Named());
  EXPECT_FALSE(watch.Waited());
  XtDestroyWidget(w->Live);
  w->Live = nullptr;
}

}  // namespace
