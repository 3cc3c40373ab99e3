/*
 * Tests the help browser window, its bookmark table and popup, and the installed help pages. The
 * table tests work on the functions alone and read the slots and stored defaults back. The window
 * tests share one browser per process, so their fixture closes it, empties the bookmarks and
 * rebuilds the popup before each test, and gives each test its own scratch folder of pages. Some
 * steps call the callbacks directly, others move the real X pointer, and results are read from the
 * browser record, the widgets or the X server. The last test opens no window: it scans the
 * builder's sources for help page names and looks for those pages and their anchors in the
 * installation.
 */
#include "browser/helpbrowser.h"

#include "browser/helpbrowser_bookmarks.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/defaults.h"
#include "shell/helppages.h"
#include "shell/mainmenu.h"
#include "boxes.h"
#include "generator/statusline.h"
#include "support/files.h"
#include "support/helpbrowser.h"
#include "support/install.h"
#include "support/stacking.h"
#include "support/twm.h"
#include "support/windowfit.h"
#include "support/xtest.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/Shell.h>
#include <Xm/DialogS.h>
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/ScrollBar.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>
#include <XmHTML/XmHTML.h>

#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

/* ---- the bookmark table ----------------------------------------------------- */

// A scratch home for the defaults file; the table and the defaults are
// forgotten around each test, and Restart() writes, forgets and reads them
// back as the next run of the builder would.
class Bookmarks : public ::testing::Test {
 protected:
  void SetUp() override {
    ForgetBookmarks();
    ForgetDefaults();
  }
  void TearDown() override {
    ForgetBookmarks();
    ForgetDefaults();
  }
  // The order matters: the defaults must be written out before they are forgotten, or the changes
  // of this run would be lost. The table is forgotten as well, so that the next lookup has to fill
  // it from the stored defaults and not from memory.
  void Restart() {
    WriteDefaults();
    ForgetDefaults();
    ForgetBookmarks();
  }
  // Turns the three results of GetBookmark into text: 2 is a slot in use, 1 a free slot, and 0 a
  // number outside the table. The name is copied into the string before it is freed, because the
  // caller owns the text it gets. NULL for file and location asks for the name alone.
  static std::string Name(int slot) {
    char *name = nullptr;
    int r = GetBookmark(slot, &name, nullptr, nullptr);
    std::string out = r == 2 ? std::string(name) : r == 1 ? "(free)" : "(none)";
    DBG_FREE(name);
    return out;
  }
  // Joins the stored text and its length, so that one comparison covers both. The length counts
  // the closing zero byte: "sentinel" has 8 characters and reads "sentinel|9", an empty text reads
  // "|1". A key that was never stored gives "(missing)", which keeps it apart from an empty one.
  static std::string Stored(const char *key) {
    OwnedText t(GetDefaultText(key));
    return t ? std::string(t.get()) + "|" + std::to_string(GetDefaultLength(key)) : "(missing)";
  }
  // Must stay declared before the override that follows, since members are set up in order and
  // HOME takes its value from this path. They are torn down in reverse, so HOME is put back before
  // the directory object goes.
  quontest::TempDir dir_;
  quontest::EnvOverride home_{"HOME", dir_.Path()};
};

TEST_F(Bookmarks, ThirtySlotsNamesUniqueNothingWrittenOnRefusal) {
  // Fills slots 0 to 29 with m0 to m29. The result 2 means stored; the calls below show the other
  // two, 1 for a full table and 0 for a name that is refused.
  for (int i = 0; i < BOOKMARK_SLOTS; i++)
    ASSERT_EQ(2, AddBookmark(("m" + std::to_string(i)).c_str(), "/p.html", nullptr)) << i;
  EXPECT_EQ(1, AddBookmark("one more", "/p.html", nullptr));
  // The slots count from 0, so key 30 would belong to a 31st bookmark. A length of 0 shows that
  // the refused add left no key behind.
  EXPECT_EQ(0, GetDefaultLength("BOOKMARK_NAME_30"));

  // A name in use: 0, and the defaults are not touched.
  RemoveBookmark("m7");
  // Removing m7 made slot 7 the only free one, so an add that wrote before checking the name would
  // land here. The sentinel goes straight into the defaults, past the table, and would be
  // overwritten by such a write.
  StoreDefault("BOOKMARK_NAME_7", 9, "sentinel");
  EXPECT_EQ(0, AddBookmark("m3", "/q.html", "#x"));
  EXPECT_EQ("sentinel|9", Stored("BOOKMARK_NAME_7"));
  EXPECT_EQ(0, AddBookmark(nullptr, "/q.html", nullptr));
  // NULL counts as a name in use, which agrees with AddBookmark answering 0 for it just above.
  EXPECT_EQ(1, BookmarkExists(nullptr));
  EXPECT_EQ(1, BookmarkExists("m3"));
  EXPECT_EQ(0, BookmarkExists("m7"));

  // Iterating visits exactly the 30 slots.
  int visited = 0;
  char *name = nullptr, *file = nullptr, *loc = nullptr;
  // The loop compares with 0 and not with 2, because a free slot answers 1 and must not end the
  // walk. Each text handed out belongs to the caller and is freed before the next call overwrites
  // the pointers.
  while (GetBookmark(visited, &name, &file, &loc) != 0) {
    DBG_FREE(name);
    DBG_FREE(file);
    DBG_FREE(loc);
    visited++;
  }
  EXPECT_EQ(BOOKMARK_SLOTS, visited);
  // A negative slot is refused like one past the end, and the call has to set the caller's pointer
  // to NULL as well. A caller that frees what it was given would otherwise work on an old pointer.
  EXPECT_EQ(0, GetBookmark(-1, &name, &file, &loc));
  EXPECT_EQ(nullptr, name);
}

TEST_F(Bookmarks, RemovedSlotIsReusedAndReadsBackFree) {
  for (const char *n : {"a", "b", "c", "d", "e"}) ASSERT_EQ(2, AddBookmark(n, "/x/p.html", "#1"));
  RemoveBookmark("d");
  // A removed slot keeps its three keys with an empty text, length 1 for the zero byte, instead of
  // losing them. The names a to e took slots 0 to 4, so "d" was slot 3.
  for (const char *kind : {"BOOKMARK_NAME_3", "BOOKMARK_FILE_3", "BOOKMARK_LOC_3"})
    EXPECT_EQ("|1", Stored(kind)) << kind;
  EXPECT_EQ("(free)", Name(3));
  // Slots 3 and 5 are both free now and the lower one is taken. Slot 5 was never used, yet it
  // reads as free and not as missing, because it lies inside the table.
  ASSERT_EQ(2, AddBookmark("f", "/x/f.html", nullptr));
  EXPECT_EQ("f", Name(3));
  EXPECT_EQ("(free)", Name(5));
  RemoveBookmark("b");
  Restart();
  // Slots keep their numbers over a restart: the hole at 1 stays a hole and "f" stays at 3.
  // Nothing moves up to close the gap.
  EXPECT_EQ("(free)", Name(1));
  EXPECT_EQ("f", Name(3));

  // Renaming acts on the first slot of that name; a second "a" may follow.
  EXPECT_EQ(1, RenameBookmark("c", "a"));
  EXPECT_EQ(0, RenameBookmark("gone", "z"));
  // After the rename "a" stands in slot 0 and in slot 2. Removing by name takes the first match
  // only, so slot 0 becomes free and slot 2 keeps its "a".
  RemoveBookmark("a");
  EXPECT_EQ("(free)", Name(0));
  EXPECT_EQ("a", Name(2));
}

TEST_F(Bookmarks, WhatTheDefaultsHoldReadsBack) {
  // An empty name is kept in this run only; a missing file key reads back
  // as no file, an empty location as an empty text.
  ASSERT_EQ(2, AddBookmark("", "/x/p.html", nullptr));
  EXPECT_EQ("", Name(0));
  // The lengths include the closing zero byte: 4 + 1 for "lone" and 1 for the empty text. No file
  // key is stored for slot 4, which is the case the NULL check on the file looks at.
  StoreDefault("BOOKMARK_NAME_4", 5, "lone");
  StoreDefault("BOOKMARK_LOC_4", 1, "");
  Restart();
  // In the defaults an empty name is what marks a free slot, so a bookmark with an empty name
  // cannot be told from a removed one once the table is read back.
  EXPECT_EQ("(free)", Name(0));
  char *name = nullptr, *file = nullptr, *loc = nullptr;
  ASSERT_EQ(2, GetBookmark(4, &name, &file, &loc));
  EXPECT_STREQ("lone", name);
  EXPECT_EQ(nullptr, file);
  EXPECT_STREQ("", loc);
  DBG_FREE(name);
  DBG_FREE(loc);
}

/* ---- the browser window ------------------------------------------------------ */

std::string FieldText(Widget w) {
  // Motif returns a fresh copy of the text, which has to go back through XtFree. The string is
  // filled first, so nothing points into the copy afterwards.
  char *t = XmTextFieldGetString(w);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

// Reads a text resource of the browser's shell, such as its title. The pointer that XtVaGetValues
// yields belongs to the shell, so it is copied and must not be freed here.
std::string ShellString(const char *resource) {
  char *value = nullptr;
  XtVaGetValues(GetHelpBrowserRec()->shell, resource, &value, nullptr);
  return value ? value : "";
}

// Lets a NULL text be compared and printed: building a std::string from a null pointer is
// undefined, and "(null)" reads well in a failure message.
std::string Str(const char *text) { return text ? text : "(null)"; }

// Filler that makes a page much taller than the view. The page sub/far.html has 200 such lines
// before its anchor and 200 after it, so the anchor can only be reached by scrolling.
std::string Lines(int n) {
  std::string out;
  for (int i = 0; i < n; i++) out += "<p>line " + std::to_string(i) + "</p>\n";
  return out;
}

// The value of the view's vertical scroll bar: 0 at the top of the page.
int ScrollValue(Widget view) {
  CompositeWidget c = reinterpret_cast<CompositeWidget>(view);
  for (Cardinal i = 0; i < c->composite.num_children; i++) {
    Widget w = c->composite.children[i];
    unsigned char orientation = 0;
    // The type is checked before the orientation is asked for, since other children need not have
    // that resource and would leave the variable at 0.
    if (!XmIsScrollBar(w)) continue;
    XtVaGetValues(w, XmNorientation, &orientation, nullptr);
    if (orientation != XmVERTICAL) continue;
    int value = 0;
    XtVaGetValues(w, XmNvalue, &value, nullptr);
    return value;
  }
  // No vertical bar was found. The value -1 fails the tests that expect 0 as well as those that
  // expect more than 0, so a missing bar cannot pass for the top of the page.
  return -1;
}

// One browser for the process, in a top-level shell of its own; pages in a
// scratch installation directory.
class Browser : public quontest::XTest {
 protected:
  // Runs before each test, while the browser itself lives as long as the process. The pages are
  // therefore written anew into this test's folder, and whatever an earlier test may have left in
  // the window is reset by hand below.
  void SetUp() override {
    XTest::SetUp();
    mkdir((dir_.Path() + "/data").c_str(), 0755);
    mkdir((dir_.Path() + "/data/html").c_str(), 0755);
    mkdir(Page("sub").c_str(), 0755);
    for (const char *p : {"P1", "P2", "P3"})
      Write(std::string(p) + ".html", std::string("<html><head><title>Page ") + p +
                                          "</title></head><body><p>" + p +
                                          "</p><a href=\"sub/far.html#end\">on</a></body></html>");
    Write("bare.html", "<html><body><p>No title here</p></body></html>");
    Write("sub/far.html", "<html><head><title>Far</title></head><body><p>top</p>" + Lines(200) +
                              "<a name=\"end\">end</a>" + Lines(200) + "</body></html>");
    Write("data/html/HandbuchIX.doc.html", "<html><head><title>Index</title></head></html>");
    Write("data/html/HandbuchTOC.doc.html", "<html><head><title>TOC</title></head></html>");
    // Asked before the browser is fetched, because fetching may build it. Only a browser that has
    // shown no page yet still carries its first titles, so they are checked just in the first test
    // that runs.
    bool fresh = !GetHelpBrowserForm();
    rec_ = quontest::HelpBrowserOfProgram();
    ASSERT_NE(nullptr, GetHelpBrowserForm());
    if (fresh) {
      EXPECT_EQ("HTML Viewer", ShellString(XmNtitle));
      EXPECT_EQ("Quon help", ShellString(XmNiconName));
    }
    // Closing drops the history and the current file, as ExitForgetsTheHistory checks. The two
    // buttons are then turned off explicitly, so that a test starts from a known state whatever
    // the one before it did.
    HelpBrowser_CloseCb(nullptr, nullptr, nullptr);
    XtSetSensitive(rec_->back, False);
    XtSetSensitive(rec_->forward, False);
    // The table and the defaults must be emptied before the popup is rebuilt, because the popup's
    // entries are made from the table. In the other order the menu would still list the bookmarks
    // of the previous test.
    ForgetBookmarks();
    ForgetDefaults();
    BookmarkMenu_Rebuild(rec_->popup);
    quontest::Pump();
  }
  void TearDown() override {
    // A browser the test showed is closed as a person closes it: File > Exit.
    if (rec_ && quontest::Viewable(rec_->shell))
      quontest::ChooseFromMenu(quontest::FindByName(rec_->form, "cascadeButton5"));
    // Checks that File > Exit really took the window down. The pointer is tested first because
    // this function also runs when SetUp stopped at a failed assertion.
    EXPECT_FALSE(rec_ && quontest::Viewable(rec_->shell)) << "the browser stays up";
    ForgetBookmarks();
    ForgetDefaults();
    XTest::TearDown();
  }
  std::string Page(const std::string &name) { return dir_.Path() + "/" + name; }
  // The stream is a temporary that ends with the statement, so the text is flushed and the file
  // closed before the browser can read it. The folder must exist already; the stream does not
  // create one.
  void Write(const std::string &name, const std::string &text) {
    std::ofstream(Page(name)) << text;
  }
  // A NULL result is expected for a missing page too: AMissingPageSaysSoInTheBrowser shows
  // "nowhere.html" through this helper and reads the message from the window.
  void Show(const std::string &name, const char *anchor = nullptr) {
    EXPECT_EQ(nullptr, ShowHelpBrowser(form_, Page(name).c_str(), anchor));
    quontest::Pump();
  }
  bool Sensitive(Widget w) { return XtIsSensitive(w); }
  // The callback gets its own button as the widget and the opposite button as client data, so it
  // can switch both on or off. Called directly it runs even while the button is greyed out, which
  // a real click would not do.
  void Back() { HelpBrowser_BackCb(rec_->back, rec_->forward, nullptr); }
  void Forward() { HelpBrowser_ForwardCb(rec_->forward, rec_->back, nullptr); }
  // Fires the view's activate callbacks with a made-up event, as if a link had been clicked. A
  // leading '#' makes it a jump within the page, all else a local file. The link need not be on
  // the page shown: a test follows "P2.html" from P1, which has no such link. Use ClickLink where
  // the real click matters.
  void Follow(const char *href) {
    XmHTMLAnchorCallbackStruct cbs{};
    cbs.reason = XmCR_ACTIVATE;
    cbs.url_type = href[0] == '#' ? ANCHOR_JUMP : ANCHOR_FILE_LOCAL;
    cbs.href = const_cast<char *>(href);
    XtCallCallbacks(rec_->view, XmNactivateCallback, &cbs);
    quontest::Pump();
  }
  // Collects widget names and not labels, so the result does not depend on the language. Entries
  // being destroyed are skipped, because Xt may keep them in the child list until the current
  // event is finished, and a rebuilt menu would seem to hold old entries too.
  std::vector<std::string> PopupEntries() {
    std::vector<std::string> out;
    WidgetList children = nullptr;
    Cardinal n = 0;
    XtVaGetValues(rec_->popup, XmNchildren, &children, XmNnumChildren, &n, nullptr);
    for (Cardinal i = 0; i < n; i++)
      if (XtIsManaged(children[i]) && !children[i]->core.being_destroyed)
        out.push_back(XtName(children[i]));
    return out;
  }
  Widget ManagedBox(const char *name) { return browsertest::ManagedNamed(rec_->shell, name); }
  // P1.html shown, with the one bookmark "one" (to P1.html) in a fresh
  // Bookmarks menu and the defaults forgotten, and the Bookmarks window
  // opened by a click on `marks`; twm frames the browser first when
  // `underTwm` says so.
  void OpenBookmarks(Widget marks, bool underTwm, std::optional<quontest::Twm> *twm) {
    ForgetBookmarks();
    ForgetDefaults();
    // A failed assertion here leaves only this helper, not the test. The callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE so that they stop as well.
    ASSERT_EQ(2, AddBookmark("one", Page("P1.html").c_str(), nullptr));
    BookmarkMenu_Rebuild(rec_->popup);
    Show("P1.html");
    if (underTwm) {
      // The window manager is built in the caller's variable, so it keeps running after this
      // helper returns and ends with the caller's loop pass.
      twm->emplace(rec_->shell);
      ASSERT_TRUE((*twm)->Running());
    }
    quontest::PointerClick(marks);
  }

  // Takes the buttons by their place in the row that holds Back: 0 is Back, 3 is Contents. The
  // number is not checked, so it must lie within the row, and a new order of the row changes what
  // the tests press.
  Widget ToolButton(int n) {  // Back, Forward, Home, Contents, Index
    CompositeWidget row = reinterpret_cast<CompositeWidget>(XtParent(rec_->back));
    return row->composite.children[n];
  }
  // The work window is the part of the view that draws the page. Pointer positions in the helpers
  // below are relative to it, not to the view with its scroll bars.
  Widget Work() {
    Widget work = nullptr;
    XtVaGetValues(rec_->view, XmNworkWindow, &work, nullptr);
    return work;
  }
  // Clicks a link of the page shown: the pointer goes over the page until
  // the view tells it is on the link.
  static void TrackCb(Widget, XtPointer seen, XtPointer call) {
    auto *cbs = static_cast<XmHTMLAnchorCallbackStruct *>(call);
    *static_cast<std::string *>(seen) = cbs && cbs->href ? cbs->href : "";
  }
  // Steps over a grid from x 30 to 300 and y 10 to 194, at most 240 points, and stops at the first
  // one where the tracking callback reports the wanted href. The link must lie in that area and be
  // larger than the gaps, 30 across and 8 down.
  void ClickLink(const std::string &href) {
    std::string seen;
    XtAddCallback(rec_->view, XmNanchorTrackCallback, TrackCb, &seen);
    bool found = false;
    for (int y = 10; y < 200 && !found; y += 8)
      for (int x = 30; x < 330 && !found; x += 30) {
        quontest::PointerTo(Work(), x, y);
        found = seen == href;
      }
    // Has to come before the assertion, which returns from here on failure. The callback writes
    // into a local string, and left in place it would write to dead memory at the next pointer
    // move.
    XtRemoveCallback(rec_->view, XmNanchorTrackCallback, TrackCb, &seen);
    ASSERT_TRUE(found) << "no link to " << href << " on the page";
    // The pointer has not moved since the match, so the button alone is enough to press the link.
    quontest::ButtonClick(1);
    quontest::Pump();
  }
  // An entry of the bookmark popup, posted with button 3 on the page (or
  // on the widget given).
  void ChooseFromPopup(const char *entry, Widget on = nullptr) {
    if (on)
      quontest::PointerTo(on, 20, 10);
    else
      quontest::PointerTo(Work(), 300, 300);
    quontest::ButtonClick(3);
    // The entry is found by widget name, which for a bookmark is the bookmark's name.
    // XtNameToWidget reads '.' and '*' as separators, so names used here must do without them.
    Widget item = XtNameToWidget(rec_->popup, entry);
    ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(item); }, 3000));
    // The entry is chosen as the harness chooses menu entries: Motif takes
    // a pointer click within the double-click interval of the click that
    // posted the menu as part of that click, and a test's click comes at once.
    quontest::ChoosePostedEntry(item);
    ASSERT_FALSE(XtIsManaged(rec_->popup)) << entry << " was not taken";
  }
  // "Add Bookmark" from the popup, the proposed name taken with Ok.
  void AddBookmarkByHand() {
    ChooseFromPopup("Add Bookmark");
    Widget box = nullptr;
    // The lambda stores what it finds in box while it polls, so box is set as soon as the wait
    // succeeds. The same pattern is used for the other dialogs below.
    ASSERT_TRUE(quontest::PumpUntil([&] { return (box = ManagedBox("promptDialog1")) != nullptr; }));
    quontest::PointerClick(XmSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
    // A Motif dialog box sits in a dialog shell of its own, its parent. Destroying the shell takes
    // the box along, so that a later search by name finds the next prompt and not this one.
    XtDestroyWidget(XtParent(box));
    quontest::Pump();
  }
  std::string Title() { return ShellString(XmNtitle); }
  // Two pages in different folders that link to each other, so a relative path means something
  // else on each. The links are long headings, which gives ClickLink a wide target. The target of
  // the third link, gone.html, is not written.
  void WriteLinkedPages() {
    Write("a.html",
          "<html><head><title>Page A</title></head><body><h1><a href=\"sub/b.html\">down to "
          "page b, down to page b</a></h1></body></html>");
    Write("sub/b.html",
          "<html><head><title>Page B</title></head><body><h1><a href=\"../a.html\">up to page "
          "a, up to page a</a></h1><h1><a href=\"gone.html\">a page that is gone, a page that "
          "is gone</a></h1></body></html>");
  }
  // Declared first because QUON and HOME both take their value from it. The overrides are in force
  // before SetUp runs, so the browser finds its manual pages and its defaults in this test's
  // folder.
  quontest::TempDir dir_;
  quontest::EnvOverride quon_{"QUON", dir_.Path()};
  quontest::EnvOverride home_{"HOME", dir_.Path()};
  HelpBrowserRec *rec_ = nullptr;
};

TEST_F(Browser, TitlesOfTheWindow) {
  Show("P1.html");
  EXPECT_EQ("Page P1", ShellString(XmNtitle));
  EXPECT_EQ("Page P1", ShellString(XmNiconName));
  EXPECT_EQ("Page P1", Str(rec_->title));
  Show("bare.html");
  EXPECT_EQ("No title", ShellString(XmNtitle));
  EXPECT_EQ("Quon-HTML", ShellString(XmNiconName));
  EXPECT_EQ(nullptr, rec_->title);
  // Asks the X server and not the toolkit. IsViewable means that the window and all its ancestors
  // are mapped.
  EXPECT_EQ(IsViewable, [&] {
    XWindowAttributes a;
    XGetWindowAttributes(XtDisplay(rec_->shell), XtWindow(rec_->shell), &a);
    return a.map_state;
  }());
}

TEST_F(Browser, AnchorThenTopOfTheSamePage) {
  Show("sub/far.html", "#end");
  EXPECT_EQ(Page("sub/far.html"), Str(rec_->file));
  EXPECT_EQ("#end", Str(rec_->anchor));
  EXPECT_GT(ScrollValue(rec_->view), 0) << "scrolled to the anchor";
  // The same file is shown again without an anchor. The browser must not take this as nothing to
  // do: the old anchor has to be dropped and the page scrolled back to the top.
  Show("sub/far.html");
  EXPECT_EQ(nullptr, rec_->anchor);
  EXPECT_EQ(0, ScrollValue(rec_->view));
}

TEST_F(Browser, BackAndForwardThroughThreePages) {
  for (const char *p : {"P1.html", "P2.html", "P3.html"}) Show(p);
  // Back is turned on by hand, so the steps start with it on and then show when the callbacks keep
  // it and when they switch it off.
  XtSetSensitive(rec_->back, True);
  struct Step {
    bool back;
    const char *page;
    bool back_on, forward_on;
  } steps[] = {{true, "P2.html", true, true},
               {true, "P1.html", false, true},
               {false, "P2.html", true, true},
               {false, "P3.html", true, false}};
  // The history is P1, P2, P3 with the last one current. Two steps back end at P1, where Back goes
  // off; two steps forward end at P3, where Forward goes off. In the middle, at P2, both are on.
  for (const Step &s : steps) {
    s.back ? Back() : Forward();
    EXPECT_EQ(Page(s.page), FieldText(rec_->location)) << s.page;
    EXPECT_EQ(Page(s.page), Str(rec_->file)) << s.page;
    EXPECT_EQ(s.back_on, Sensitive(rec_->back)) << s.page;
    EXPECT_EQ(s.forward_on, Sensitive(rec_->forward)) << s.page;
  }
  EXPECT_EQ("Page P3", ShellString(XmNtitle));
}

TEST_F(Browser, IndexAndContentsLeaveTheHistory) {
  Show("P1.html");
  Show("P2.html");
  HelpBrowser_IndexCb(nullptr, nullptr, nullptr);
  EXPECT_EQ("HandbuchIX.doc.html", FieldText(rec_->location));
  // The manual page fills the view and the location field, but the current file stays P2. That is
  // why Back, after Index and Contents, goes to P1: it counts from P2 and not from the manual
  // page.
  EXPECT_EQ(Page("P2.html"), Str(rec_->file));
  HelpBrowser_ContentsCb(nullptr, nullptr, nullptr);
  EXPECT_EQ("HandbuchTOC.doc.html", FieldText(rec_->location));
  Back();
  EXPECT_EQ(Page("P1.html"), FieldText(rec_->location));

  // Home goes to the first entry and shows it again after Contents.
  HelpBrowser_ContentsCb(nullptr, nullptr, nullptr);
  // After the Back above, P1 is already the current entry, yet the view holds the contents page.
  // Home must load P1 again and may not skip it as the page already current.
  HelpBrowser_HomeCb(nullptr, nullptr, nullptr);
  EXPECT_EQ(Page("P1.html"), FieldText(rec_->location));
  // The title comes from the view itself, since the location field alone would not prove that the
  // page was loaded. The text is an allocated copy and is released with free.
  char *shown = XmHTMLGetTitle(rec_->view);
  EXPECT_EQ("Page P1", Str(shown));
  free(shown);
}

TEST_F(Browser, ExitForgetsTheHistory) {
  Show("P1.html");
  Show("P2.html");
  HelpBrowser_CloseCb(nullptr, nullptr, nullptr);
  EXPECT_EQ(nullptr, rec_->file);
  XWindowAttributes a;
  XGetWindowAttributes(XtDisplay(rec_->shell), XtWindow(rec_->shell), &a);
  EXPECT_NE(IsViewable, a.map_state);
  Show("P3.html");
  // With the history gone, P3 is its only entry. Back is switched on by hand and called: it stays
  // on P3 and turns the button off. Had the old entries survived, it would have led to P2.
  XtSetSensitive(rec_->back, True);
  Back();
  EXPECT_FALSE(Sensitive(rec_->back));
  EXPECT_EQ(Page("P3.html"), Str(rec_->file));
}

TEST_F(Browser, LoadWithOnlyADirectoryChangesNothing) {
  Show("P1.html");
  // The first value is the folder alone, with no file name: the box closes and P1 stays. The
  // second is a bare file name, which is completed with the folder passed in cbs.dir.
  struct Case {
    std::string value;
    std::string file;
  } cases[] = {{dir_.Path() + "/", Page("P1.html")}, {"P2.html", Page("P2.html")}};
  for (const Case &c : cases) {
    HelpBrowser_LoadCb(XtNameToWidget(rec_->form, "menuBar"), nullptr, nullptr);
    quontest::Pump();
    Widget box = ManagedBox("loadHtml");
    ASSERT_NE(nullptr, box);
    XmFileSelectionBoxCallbackStruct cbs{};
    cbs.reason = XmCR_OK;
    cbs.value = XmStringCreateLocalized(const_cast<char *>(c.value.c_str()));
    std::string dir = dir_.Path() + "/";
    cbs.dir = XmStringCreateLocalized(const_cast<char *>(dir.c_str()));
    XtCallCallbacks(box, XmNokCallback, &cbs);
    // The test made both compound strings and frees them itself once the callbacks have returned.
    XmStringFree(cbs.value);
    XmStringFree(cbs.dir);
    quontest::Pump();
    EXPECT_EQ(nullptr, ManagedBox("loadHtml")) << c.value;
    EXPECT_EQ(c.file, Str(rec_->file)) << c.value;
  }
  OwnedText stored(GetDefaultText("HtmlDir"));
  // The folder is remembered with its closing slash, for the page chosen and for the value without
  // a file name alike.
  EXPECT_EQ(dir_.Path() + "/", Str(stored.get()));
}

TEST_F(Browser, FollowedLinkKeepsTheWorkingDirectory) {
  std::vector<char> before(4096);
  ASSERT_NE(nullptr, getcwd(before.data(), before.size()));
  Show("P1.html");
  // Forward is turned on first, so that the check below proves that following a link switches it
  // off.
  XtSetSensitive(rec_->forward, True);
  Follow("sub/far.html#end");
  EXPECT_TRUE(Sensitive(rec_->back));
  EXPECT_FALSE(Sensitive(rec_->forward));
  // The location shows the link as it was written, while the base path holds the full folder of
  // the new page with a closing slash. Relative links are resolved through that path, and the
  // process's own working directory must not change.
  EXPECT_EQ("sub/far.html#end", FieldText(rec_->location));
  EXPECT_EQ("Far", ShellString(XmNtitle));
  EXPECT_EQ(Page("sub/"), HelpBrowser_BasePath());
  std::vector<char> after(4096);
  ASSERT_NE(nullptr, getcwd(after.data(), after.size()));
  EXPECT_STREQ(before.data(), after.data());
  Back();
  EXPECT_EQ(Page("P1.html"), Str(rec_->file));
}

/* ---- bookmarks in the browser ---------------------------------------------- */

TEST_F(Browser, ButtonThreePostsThePopup) {
  Show("P1.html");
  Widget work = nullptr;
  XtVaGetValues(rec_->view, XmNworkWindow, &work, nullptr);
  ASSERT_NE(nullptr, work);
  struct Case {
    Widget on;
    unsigned button;
    bool posted;
  } cases[] = {{work, 1, false}, {work, 3, true}, {XtNameToWidget(rec_->form, "pushButton1"), 3, true}};
  for (const Case &c : cases) {
    quontest::PointerTo(c.on, 20, 20);
    quontest::ButtonClick(c.button);
    // A popup that should appear gets 3000 ms. One that should not appear can only be waited out,
    // so that case has the short limit of 300 ms.
    EXPECT_EQ(c.posted, quontest::PumpUntil([&] { return XtIsManaged(rec_->popup); }, c.posted ? 3000 : 300))
        << XtName(c.on) << " " << c.button;
    // The menu is taken down before the next case; otherwise it would still be managed and the
    // next check would pass without a click.
    if (XtIsManaged(rec_->popup)) XtUnmanageChild(rec_->popup);
    quontest::Pump();
  }
}

TEST_F(Browser, PopupListsTheBookmarks) {
  EXPECT_EQ((std::vector<std::string>{"Add Bookmark", "Edit Bookmark", "separator"}),
            PopupEntries());
  ASSERT_EQ(2, AddBookmark("one", Page("P1.html").c_str(), nullptr));
  ASSERT_EQ(2, AddBookmark("two", Page("sub/far.html").c_str(), nullptr));
  // AddBookmark changes only the table. The menu shows the new entries after it has been rebuilt.
  BookmarkMenu_Rebuild(rec_->popup);
  quontest::Pump();
  EXPECT_EQ((std::vector<std::string>{"Add Bookmark", "Edit Bookmark", "separator", "one", "two"}),
            PopupEntries());

  // Chosen from the popup: its page, its name in the location field and the
  // page's title; no location opens at the top.
  Show("sub/far.html", "#end");
  ASSERT_GT(ScrollValue(rec_->view), 0);
  // The page shown already has the title "Far", so the title is overwritten first. Without this,
  // the check below would pass even if choosing the entry set no title. The scroll position is
  // checked above for the same reason.
  XtVaSetValues(rec_->shell, XmNtitle, "before", nullptr);
  ChooseFromPopup("two");
  EXPECT_EQ("two", FieldText(rec_->location));
  EXPECT_EQ("Far", ShellString(XmNtitle));
  EXPECT_EQ(Page("sub/far.html"), Str(rec_->file));
  EXPECT_EQ(nullptr, rec_->anchor);
  EXPECT_TRUE(Sensitive(rec_->back));
  EXPECT_FALSE(Sensitive(rec_->forward));
  EXPECT_EQ(0, ScrollValue(rec_->view));
}

TEST_F(Browser, AddBookmarkTakesTheBasePath) {
  Show("P1.html");
  Follow("P2.html");
  // After a followed link the current file is only the relative name. The bookmark has to store
  // the full path made with the base path, or it would work from this folder alone.
  ASSERT_EQ("P2.html", Str(rec_->file));
  BookmarkMenu_AddCb(XtNameToWidget(rec_->popup, "Add Bookmark"), nullptr, nullptr);
  quontest::Pump();
  Widget box = ManagedBox("promptDialog1");
  ASSERT_NE(nullptr, box);
  Widget text = XmSelectionBoxGetChild(box, XmDIALOG_TEXT);
  // The prompt proposes the title of the page as the bookmark's name.
  EXPECT_EQ("Page P2", FieldText(text));
  quontest::Click(XmSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
  char *name = nullptr, *file = nullptr, *loc = nullptr;
  ASSERT_EQ(2, GetBookmark(0, &name, &file, &loc));
  EXPECT_STREQ("Page P2", name);
  EXPECT_EQ(Page("P2.html"), Str(file));
  EXPECT_EQ(nullptr, loc);
  DBG_FREE(name);
  DBG_FREE(file);
  // Ok has to rebuild the popup as well as fill the table, so the new entry must be found there by
  // name.
  EXPECT_NE(nullptr, XtNameToWidget(rec_->popup, "Page P2"));
  XtDestroyWidget(XtParent(box));
}

TEST_F(Browser, BookmarksDialogShowsDeletesAndEdits) {
  for (const char *n : {"zero", "one", "two", "three"})
    ASSERT_EQ(2, AddBookmark(n, Page(std::string(n) == "two" ? "P2.html" : "P1.html").c_str(),
                             nullptr));
  RemoveBookmark("one");
  Widget box = BookmarkDialog_Create(rec_->form);
  quontest::Pump();
  Widget list = XmSelectionBoxGetChild(box, XmDIALOG_LIST);
  int count = 0;
  XtVaGetValues(list, XmNitemCount, &count, nullptr);
  // Four bookmarks went into slots 0 to 3 and slot 1 was emptied. The list leaves the hole out:
  // row 1 is "zero", row 2 is "two", row 3 is "three".
  EXPECT_EQ(3, count);

  // Delete keeps the dialog open.
  XmListSelectPos(list, 3, True);
  // The dialog is a plain selection box with its buttons given other jobs: Cancel deletes, Help
  // edits, and Ok shows the bookmark.
  quontest::Click(XmSelectionBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  EXPECT_EQ(0, BookmarkExists("three"));
  XtVaGetValues(list, XmNitemCount, &count, nullptr);
  EXPECT_EQ(2, count);
  EXPECT_TRUE(XtIsManaged(box));
  EXPECT_EQ((std::vector<std::string>{"Add Bookmark", "Edit Bookmark", "separator", "zero", "two"}),
            PopupEntries());

  // Edit opens the rename prompt with the name.
  XmListSelectPos(list, 2, True);
  XmSelectionBoxCallbackStruct help{};
  help.reason = XmCR_HELP;
  XtCallCallbacks(box, XmNhelpCallback, &help);
  quontest::Pump();
  Widget prompt = ManagedBox("promptDialog1");
  ASSERT_NE(nullptr, prompt);
  EXPECT_EQ("two", FieldText(XmSelectionBoxGetChild(prompt, XmDIALOG_TEXT)));
  // Edit also opens the help page on renaming in the browser, so the current path and anchor
  // change along with the prompt.
  EXPECT_EQ(dir_.Path() + "/data/html/Hautpdialog.html", GetHelpBrowserPath());
  EXPECT_STREQ("#2274", GetHelpBrowserAnchor());
  XtDestroyWidget(XtParent(prompt));

  // The second entry is slot 2.
  XmListSelectPos(list, 2, True);
  quontest::Click(XmSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
  // Rows count from 1 and skip free slots. Row 2 taken simply as slot 1 would hit the removed
  // "one"; the right answer is slot 2, which holds P2.
  EXPECT_EQ(Page("P2.html"), Str(rec_->file));
  EXPECT_EQ("two", FieldText(rec_->location));
  EXPECT_EQ(nullptr, ManagedBox("selectionBox1"));
}

TEST_F(Browser, TheWindowNamesThePageItShows) {
  WriteLinkedPages();
  Write("data/html/help.html",
        "<html><head><title>Help page</title></head><body><a name=\"two\">two</a></body></html>");
  Show("a.html");
  EXPECT_EQ(Page("a.html"), FieldText(rec_->location));
  ClickLink("sub/b.html");
  EXPECT_EQ("Page B", Title());
  struct Step {
    int button;
    const char *title;
  } steps[] = {{0, "Page A"}, {1, "Page B"}, {2, "Page A"}, {3, "TOC"}};
  // The link led from page A to page B. Back gives A, Forward gives B, Home gives A as the first
  // entry, and Contents shows the manual without touching the history.
  for (const Step &s : steps) {
    quontest::PointerClick(ToolButton(s.button));
    EXPECT_EQ(s.title, Title()) << "button " << s.button;
  }
  EXPECT_EQ(Page("a.html"), Str(rec_->file)) << "Contents leaves the current page";

  // A dialog's Help button: the location names the page it opened.
  Widget help = XtVaCreateManagedWidget("help", xmPushButtonWidgetClass, form_, nullptr);
  XtAddCallback(help, XmNactivateCallback, HelpPageCb, const_cast<char *>("help.html#two"));
  quontest::Pump();
  // The click goes through the real pointer, so the window with the Help button must lie above the
  // browser, or the browser would receive it.
  XRaiseWindow(XtDisplay(top_), XtWindow(top_));
  quontest::PointerClick(help);
  EXPECT_EQ(dir_.Path() + "/data/html/help.html#two", FieldText(rec_->location));
  EXPECT_EQ("Help page", Title());
}

// The texts of the window that come from the catalogue: the menu bar's
// cascades, the File menu's entries, the Bookmarks button and the
// location's label.
std::vector<std::string> CatalogueTexts(HelpBrowserRec *rec) {
  std::vector<std::string> out;
  Widget bar = XtNameToWidget(rec->form, "menuBar");
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(bar, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  Widget file = nullptr;
  for (Cardinal i = 0; i < n; i++) {
    out.push_back(quontest::GetLabelText(kids[i]));
    // Only the first submenu found is kept, and that is the File menu whose entries follow. The
    // child list belongs to the menu bar and is not freed.
    if (!file) XtVaGetValues(kids[i], XmNsubMenuId, &file, nullptr);
  }
  XtVaGetValues(file, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  // Children that are not push buttons, such as separators, carry no catalogue text and are left
  // out.
  for (Cardinal i = 0; i < n; i++)
    if (XmIsPushButton(kids[i])) out.push_back(quontest::GetLabelText(kids[i]));
  out.push_back(quontest::GetLabelText(XtNameToWidget(rec->form, "pushButton1")));
  out.push_back(quontest::GetLabelText(XtNameToWidget(rec->form, "label1")));
  return out;
}

// The browser is built before the builder reads its language. A Help
// button pressed while the builder speaks German shows the browser in
// German, and the open browser follows when the builder's language changes.
TEST_F(Browser, SpeaksTheBuildersLanguage) {
  Write("data/html/guide.html", "<html><head><title>Guide</title></head><body>g</body></html>");
  Widget help = XtVaCreateManagedWidget("help", xmPushButtonWidgetClass, form_, nullptr);
  XtAddCallback(help, XmNactivateCallback, HelpPageCb, const_cast<char *>("guide.html"));
  quontest::Pump();
  XRaiseWindow(XtDisplay(top_), XtWindow(top_));
  // The menus are deliberately not relabelled here: showing the page through the Help button must
  // bring the browser to the new language by itself. The later change back to English is followed
  // by RelabelMenus, and the window is open then.
  SetLanguage(1);
  quontest::PointerClick(help);
  EXPECT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(rec_->view); }));
  EXPECT_EQ(CatalogueTexts(rec_), (std::vector<std::string>{"Datei", "Bearbeiten", "Hilfe", "Laden",
                                                            "Beenden", "Lesezeichen", "Adresse:"}));
  SetLanguage(0);
  RelabelMenus();
  EXPECT_EQ(CatalogueTexts(rec_), (std::vector<std::string>{"File", "Edit", "Help", "Load", "Exit",
                                                            "Bookmarks", "Location:"}));
  HelpBrowser_CloseCb(nullptr, nullptr, nullptr);
  quontest::Pump();
}

// The bookmark popup, the Bookmarks dialog, the two name prompts and the
// title of a page without one speak the builder's language, German as well
// as English, and the popup follows a change of language.
TEST_F(Browser, BookmarkWindowsSpeakTheBuildersLanguage) {
  ASSERT_EQ(2, AddBookmark("one", Page("P1.html").c_str(), nullptr));
  BookmarkMenu_Rebuild(rec_->popup);
  auto shellTitle = [](Widget box) {
    char *title = nullptr;
    XtVaGetValues(XtParent(box), XmNtitle, &title, nullptr);
    return std::string(title ? title : "");
  };
  auto label = [](Widget box, const char *resource) {
    return quontest::CompoundText(box, resource);
  };
  // English comes last, so the shared browser and the language are back in their usual state for
  // the tests that follow.
  for (int language : {1, 0}) {
    SCOPED_TRACE(language ? "German" : "English");
    SetLanguage(language);
    RelabelMenus();
    Show("bare.html");
    EXPECT_EQ(GetMessage(BROWSER_NO_TITLE), Title());
    Show("P1.html");
    EXPECT_EQ(GetMessage(BOOKMARK_ADD),
              quontest::GetLabelText(XtNameToWidget(rec_->popup, "Add Bookmark")));
    EXPECT_EQ(GetMessage(BOOKMARK_EDIT),
              quontest::GetLabelText(XtNameToWidget(rec_->popup, "Edit Bookmark")));

    // The Bookmarks dialog from the Bookmarks button.
    quontest::PointerClick(XtNameToWidget(rec_->form, "pushButton1"));
    Widget box = nullptr;
    ASSERT_TRUE(
        quontest::PumpUntil([&] { return (box = ManagedBox("selectionBox1")) != nullptr; }));
    EXPECT_EQ(GetMessage(HELP_BOOKMARKS), shellTitle(box));
    // The other checks compare with GetMessage, so both sides would agree even if the language had
    // never changed. This fixed German word shows that it did.
    if (language == 1) {
      EXPECT_EQ("Lesezeichen", shellTitle(box));
    }
    EXPECT_EQ(GetMessage(LIST_ITEMLIST), label(box, XmNlistLabelString));
    EXPECT_EQ(GetMessage(SELECTION), label(box, XmNselectionLabelString));
    EXPECT_EQ(GetMessage(OK), label(box, XmNokLabelString));
    EXPECT_EQ(GetMessage(PD_DELETE), label(box, XmNcancelLabelString));
    EXPECT_EQ(GetMessage(PD_EDIT), label(box, XmNhelpLabelString));

    // Its Edit: the rename prompt.
    Widget list = XmSelectionBoxGetChild(box, XmDIALOG_LIST);
    ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(list); }));
    // The list holds the one bookmark, so a click near its top selects it. Edit needs a selected
    // row.
    quontest::PointerClick(list, 20, 8);
    quontest::PointerClick(XmSelectionBoxGetChild(box, XmDIALOG_HELP_BUTTON));
    Widget prompt = nullptr;
    ASSERT_TRUE(
        quontest::PumpUntil([&] { return (prompt = ManagedBox("promptDialog1")) != nullptr; }));
    EXPECT_EQ(GetMessage(BOOKMARK_RENAME), shellTitle(prompt));
    EXPECT_EQ(GetMessage(ENTER_NEW_BOOKMARK_NAME), label(prompt, XmNselectionLabelString));
    EXPECT_EQ(GetMessage(CANCEL), label(prompt, XmNcancelLabelString));
    XtDestroyWidget(XtParent(prompt));
    XtDestroyWidget(XtParent(box));
    quontest::Pump();

    // "Add Bookmark" from the popup: the add prompt.
    Show("P1.html");
    // Edit has put its help page into the browser, so P1 was shown again first. The popup is
    // posted over the page.
    ChooseFromPopup("Add Bookmark");
    prompt = nullptr;
    ASSERT_TRUE(
        quontest::PumpUntil([&] { return (prompt = ManagedBox("promptDialog1")) != nullptr; }));
    EXPECT_EQ(GetMessage(BOOKMARK_ADD), shellTitle(prompt));
    EXPECT_EQ(GetMessage(SELECTION), label(prompt, XmNselectionLabelString));
    EXPECT_EQ(GetMessage(HTML_ENTER_NAME),
              quontest::GetLabelText(quontest::FindByName(prompt, "label1")));
    EXPECT_EQ(GetMessage(HELP), label(prompt, XmNhelpLabelString));
    XtDestroyWidget(XtParent(prompt));
    quontest::Pump();
  }
}

TEST_F(Browser, NamePromptsLeaveTheBookmarkListInSight) {
  ASSERT_EQ(2, AddBookmark("one", Page("P1.html").c_str(), nullptr));
  BookmarkMenu_Rebuild(rec_->popup);
  Show("P1.html");
  // The position in the window attributes is relative to the parent window, so the origin is
  // translated to the root window. That makes windows of different shells comparable.
  auto onRoot = [](Widget w) {
    XWindowAttributes a;
    XGetWindowAttributes(XtDisplay(w), XtWindow(w), &a);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(XtDisplay(w), XtWindow(w), a.root, 0, 0, &x, &y, &child);
    return quontest::Geometry{x, y, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height)};
  };
  // The rename prompt from the dialog's Edit, the add prompt from the popup
  // while the dialog is open.
  for (bool rename : {true, false}) {
    quontest::PointerClick(XtNameToWidget(rec_->form, "pushButton1"));
    Widget box = nullptr;
    ASSERT_TRUE(quontest::PumpUntil([&] { return (box = ManagedBox("selectionBox1")) != nullptr; }));
    Widget list = XmSelectionBoxGetChild(box, XmDIALOG_LIST);
    if (rename) {
      quontest::PointerClick(list, 20, 8);
      quontest::PointerClick(XmSelectionBoxGetChild(box, XmDIALOG_HELP_BUTTON));
    } else {
      ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(list); }));
      // The popup is posted by a click on the page, so the browser is raised first in case the
      // open dialog covers that spot.
      XRaiseWindow(XtDisplay(rec_->shell), XtWindow(rec_->shell));
      ChooseFromPopup("Add Bookmark");
    }
    Widget prompt = nullptr;
    ASSERT_TRUE(quontest::PumpUntil([&] {
      return (prompt = ManagedBox("promptDialog1")) != nullptr && quontest::Viewable(prompt);
    })) << rename;
    if (rename) {
      EXPECT_EQ("one", FieldText(XmSelectionBoxGetChild(prompt, XmDIALOG_TEXT)));
    }
    quontest::Geometry l = onRoot(list), p = onRoot(XtParent(prompt));
    // Two rectangles are apart when one lies wholly to the right, left, below or above the other;
    // touching edges count as apart. With a list at x 100 and 200 wide, a prompt at x 300 passes
    // and one at 299 must clear it vertically. The casts keep the sums signed, since a window may
    // have a negative position.
    bool apart = p.x >= l.x + static_cast<int>(l.width) || l.x >= p.x + static_cast<int>(p.width) ||
                 p.y >= l.y + static_cast<int>(l.height) || l.y >= p.y + static_cast<int>(p.height);
    EXPECT_TRUE(apart) << (rename ? "rename" : "add") << " prompt at " << p.x << "," << p.y << " "
                       << p.width << "x" << p.height << " over the list at " << l.x << "," << l.y
                       << " " << l.width << "x" << l.height;
    XtDestroyWidget(XtParent(prompt));
    XtDestroyWidget(XtParent(box));
    quontest::Pump();
  }
}

// The windows of the bookmarks stay usable without a window manager: a
// second press of the Bookmarks button brings the open Bookmarks window to
// the front, listing the bookmarks as they are now, instead of opening one
// more; its Edit shows the help page, which raises the browser, and still
// the Bookmarks window and the rename prompt are in front, their buttons
// uncovered and taking clicks; the add prompt from the popup sits beside
// the browser, off its menu bar, pictures and page. So under twm as well.
TEST_F(Browser, BookmarkWindowsStayInFrontOfTheBrowser) {
  Write("data/html/Hautpdialog.html",
        "<html><head><title>Help</title></head><body>h</body></html>");
  Widget marks = XtNameToWidget(rec_->form, "pushButton1");
  // Counts open boxes under both widgets that a dialog shell may hang on here, the form and the
  // Bookmarks button. ManagedBox returns just one widget and could not show that a second window
  // was opened.
  auto boxesNamed = [&](const char *name) {
    int n = 0;
    for (Widget w : {rec_->form, marks})
      for (Cardinal i = 0; i < w->core.num_popups; i++)
        if (Widget box = XtNameToWidget(w->core.popup_list[i], name))
          if (XtIsManaged(box) && !box->core.being_destroyed) n++;
    return n;
  };
  auto inFront = [](Widget w) {
    std::vector<std::string> over = quontest::WindowsOver(w);
    return testing::PrintToString(over);
  };
  auto usable = [&](Widget shell) {
    std::vector<std::string> problems = quontest::WindowFitProblems(shell, 1280, 1024);
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
  };

  for (bool underTwm : {false, true}) {
    SCOPED_TRACE(underTwm ? "under twm" : "without a window manager");
    // Declared inside the loop, so the window manager ends with its pass. In the first pass it
    // stays empty.
    std::optional<quontest::Twm> twm;
    ASSERT_NO_FATAL_FAILURE(OpenBookmarks(marks, underTwm, &twm));
    Widget box = nullptr;
    ASSERT_TRUE(
        quontest::PumpUntil([&] { return (box = ManagedBox("selectionBox1")) != nullptr; }));
    ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(box); }));
    // Another page raises the browser over it; a bookmark is added meanwhile.
    Show("P2.html");
    ASSERT_EQ(2, AddBookmark("two", Page("P2.html").c_str(), nullptr));
    // The bookmark "two" went into the table behind the open dialog's back. This second press must
    // therefore refill the list, giving 2 rows, and must keep the same widget, which the pointer
    // comparison checks.
    quontest::PointerClick(marks);
    EXPECT_EQ(boxesNamed("selectionBox1"), 1) << "one Bookmarks window";
    EXPECT_EQ(ManagedBox("selectionBox1"), box);
    Widget list = XmSelectionBoxGetChild(box, XmDIALOG_LIST);
    int count = 0;
    XtVaGetValues(list, XmNitemCount, &count, nullptr);
    EXPECT_EQ(count, 2) << "the bookmarks as they are now";
    // Stacking is settled by the X server, and by twm when it runs, some time after the call. The
    // check polls for it instead of looking once.
    EXPECT_TRUE(quontest::PumpUntil([&] { return quontest::WindowsOver(box).empty(); }))
        << "covered by " << inFront(box);

    // Edit of the first bookmark: the help page, and the prompt in front.
    Position x = 0, y = 0;
    Dimension w = 0, h = 0;
    // Gives the row's rectangle inside the list, or False when the row is not in sight. Clicking
    // at half its height hits the row whatever the font.
    ASSERT_TRUE(XmListPosToBounds(list, 1, &x, &y, &w, &h));
    quontest::PointerClick(list, x + 5, y + h / 2);
    quontest::PointerClick(XmSelectionBoxGetChild(box, XmDIALOG_HELP_BUTTON));
    Widget prompt = nullptr;
    ASSERT_TRUE(quontest::PumpUntil([&] {
      return (prompt = ManagedBox("promptDialog1")) != nullptr && quontest::Viewable(prompt);
    }));
    EXPECT_EQ(dir_.Path() + "/data/html/Hautpdialog.html", GetHelpBrowserPath());
    ASSERT_TRUE(quontest::Viewable(rec_->shell));
    usable(XtParent(prompt));
    Widget text = XmSelectionBoxGetChild(prompt, XmDIALOG_TEXT);
    for (Widget part : {XmSelectionBoxGetChild(prompt, XmDIALOG_SELECTION_LABEL), text,
                        XmSelectionBoxGetChild(prompt, XmDIALOG_OK_BUTTON),
                        XmSelectionBoxGetChild(prompt, XmDIALOG_CANCEL_BUTTON),
                        XmSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON),
                        XmSelectionBoxGetChild(box, XmDIALOG_CANCEL_BUTTON), list})
      EXPECT_TRUE(quontest::PumpUntil([&] { return quontest::WindowsOver(part).empty(); }))
          << XtName(part) << " covered by " << inFront(part);
    // The name typed and Ok, as a person does it.
    quontest::PointerClick(text, static_cast<int>(text->core.width) - 4);
    // The click near the right end of the field put the cursor after the last letter. Three
    // backspaces remove "one", and the new name is typed into the empty field.
    for (int i = 0; i < 3; i++) quontest::KeyTap(XK_BackSpace);
    quontest::TypeText("first");
    quontest::ClickClosing(XmSelectionBoxGetChild(prompt, XmDIALOG_OK_BUTTON));
    EXPECT_EQ(1, BookmarkExists("first"));
    EXPECT_EQ(0, BookmarkExists("one"));
    XtDestroyWidget(XtParent(prompt));
    quontest::ClickClosing(XmSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));

    // "Add Bookmark" from the popup on the Bookmarks button: beside the
    // browser, whose menus, pictures and page stay in sight.
    Show("P3.html");
    // Posted over the Bookmarks button this time, not over the page, to cover the other place
    // where the popup opens.
    ChooseFromPopup("Add Bookmark", marks);
    ASSERT_TRUE(quontest::PumpUntil([&] {
      return (prompt = ManagedBox("promptDialog1")) != nullptr && quontest::Viewable(prompt);
    }));
    usable(XtParent(prompt));
    // Nothing may lie over any part of the browser's form, which holds only if the prompt was
    // placed beside the window.
    EXPECT_TRUE(quontest::PumpUntil([&] { return quontest::WindowsOver(rec_->form).empty(); }))
        << "the browser covered by " << inFront(rec_->form);
    Widget ok = XmSelectionBoxGetChild(prompt, XmDIALOG_OK_BUTTON);
    EXPECT_TRUE(quontest::PumpUntil([&] { return quontest::WindowsOver(ok).empty(); }))
        << "covered by " << inFront(ok);
    quontest::ClickClosing(ok);
    EXPECT_EQ(1, BookmarkExists("Page P3"));
    XtDestroyWidget(XtParent(prompt));
    quontest::Pump();
  }
}

// The window manager's close box of the browser takes its windows along:
// the Bookmarks window, the rename prompt of its Edit, the add prompt of the
// popup and the Load box go with it, so that none of them is left working on
// pages the browser no longer shows. So under twm as well.
TEST_F(Browser, ItsWindowsGoWithTheBrowser) {
  Write("data/html/Hautpdialog.html",
        "<html><head><title>Help</title></head><body>h</body></html>");
  Widget marks = XtNameToWidget(rec_->form, "pushButton1");
  // The dialog shells hung on the browser that are on the screen.
  auto windows = [&] {
    std::vector<Widget> out;
    // Menus are shells too, so only dialog shells are counted, and only those the X server really
    // shows.
    browsertest::ForEachWidget(rec_->shell, [&](Widget w) {
      if (XmIsDialogShell(w) && quontest::Viewable(w)) out.push_back(w);
    });
    return out;
  };
  // Waits for an exact number, so each step proves that one window was added and that no earlier
  // one went away: Bookmarks, rename prompt, add prompt, Load box.
  auto opened = [&](size_t count) {
    return quontest::PumpUntil([&] { return windows().size() == count; });
  };
  for (bool underTwm : {false, true}) {
    SCOPED_TRACE(underTwm ? "under twm" : "without a window manager");
    std::optional<quontest::Twm> twm;
    ASSERT_NO_FATAL_FAILURE(OpenBookmarks(marks, underTwm, &twm));
    ASSERT_TRUE(opened(1)) << "no Bookmarks window";
    Widget box = ManagedBox("selectionBox1");
    ASSERT_NE(box, nullptr);
    Widget list = XmSelectionBoxGetChild(box, XmDIALOG_LIST);
    Position x = 0, y = 0;
    Dimension w = 0, h = 0;
    ASSERT_TRUE(XmListPosToBounds(list, 1, &x, &y, &w, &h));
    quontest::PointerClick(list, x + 5, y + h / 2);
    quontest::PointerClick(XmSelectionBoxGetChild(box, XmDIALOG_HELP_BUTTON));
    ASSERT_TRUE(opened(2)) << "no rename prompt";
    ChooseFromPopup("Add Bookmark", marks);
    ASSERT_TRUE(opened(3)) << "no add prompt";
    quontest::ChooseFromMenu(quontest::FindByName(rec_->form, "cascadeButton4"));
    ASSERT_TRUE(opened(4)) << "no Load box";

    // The shells are recorded before the browser is closed. Once destroyed, their widgets may no
    // longer be looked at, so a destroy callback on each one counts them instead.
    std::vector<Widget> open = windows();
    int gone = 0;
    auto note = [](Widget, XtPointer count, XtPointer) { ++*static_cast<int *>(count); };
    for (Widget shell : open) XtAddCallback(shell, XmNdestroyCallback, note, &gone);
    quontest::SendCloseRequest(rec_->shell);
    EXPECT_TRUE(quontest::PumpUntil([&] { return !quontest::Viewable(rec_->shell); }));
    EXPECT_TRUE(quontest::PumpUntil([&] { return gone == static_cast<int>(open.size()); }))
        << windows().size() << " of its windows left on the screen";
    // Reached with work to do only after a failed wait. The callback points at a counter local to
    // this pass, so it is removed before the shell is destroyed, and the next pass starts without
    // these windows.
    if (gone < static_cast<int>(open.size()))
      for (Widget shell : windows()) {
        XtRemoveCallback(shell, XmNdestroyCallback, note, &gone);
        XtDestroyWidget(shell);
      }
    quontest::Pump();
  }
}

TEST_F(Browser, BookmarkOfALinkedPageHoldsItsWholePath) {
  WriteLinkedPages();
  Show("a.html");
  ClickLink("sub/b.html");
  AddBookmarkByHand();
  // The second link climbs out of the folder sub. Its bookmark must hold the resolved path of
  // a.html, not the link's text and not a path with ".." in it.
  ClickLink("../a.html");
  AddBookmarkByHand();
  struct Kept {
    int slot;
    const char *name;
    std::string file;
  } kept[] = {{0, "Page B", Page("sub/b.html")}, {1, "Page A", Page("a.html")}};
  for (const Kept &k : kept) {
    char *name = nullptr, *file = nullptr, *loc = nullptr;
    ASSERT_EQ(2, GetBookmark(k.slot, &name, &file, &loc)) << k.slot;
    EXPECT_STREQ(k.name, name);
    EXPECT_EQ(k.file, Str(file));
    DBG_FREE(name);
    DBG_FREE(file);
    DBG_FREE(loc);
  }

  // Chosen while a page of another folder is shown.
  Show("sub/b.html");
  ChooseFromPopup("Page B");
  EXPECT_EQ("Page B", Title());
  EXPECT_EQ(Page("sub/b.html"), Str(rec_->file));
  // Page B in the folder sub is shown now. The bookmark leads to page A all the same, because it
  // stores a whole path and nothing relative to the current page.
  ChooseFromPopup("Page A");
  EXPECT_EQ("Page A", Title());
}

TEST_F(Browser, AMissingPageSaysSoInTheBrowser) {
  WriteLinkedPages();
  for (int language : {0, 1}) {
    SetLanguage(language);
    std::string message = GetMessageNl(HTML_NOT_AVAILIBLE);
    // Only the first line of the message becomes the window title. If the message had no line
    // break, find would return npos and substr would give the whole text.
    std::string first = message.substr(0, message.find('\n'));
    // A page that exists is shown first, so the title and text checked below must come from the
    // missing one, in the second pass too.
    Show("P1.html");
    Show("nowhere.html");
    char *text = XmHTMLTextGetString(rec_->view);
    std::string shown = text ? text : "";
    free(text);
    EXPECT_EQ(first, Title()) << language;
    EXPECT_NE(std::string::npos, shown.find(Page("nowhere.html"))) << shown;
    EXPECT_EQ(Page("nowhere.html"), FieldText(rec_->location));
  }
  // A link to a page that is not there.
  SetLanguage(0);
  // The link "gone.html" stands on a page in sub, so the message has to name sub/gone.html. This
  // shows that it reports the resolved path and not the link's text.
  Show("sub/b.html");
  ClickLink("gone.html");
  char *text = XmHTMLTextGetString(rec_->view);
  std::string shown = text ? text : "";
  free(text);
  EXPECT_NE(std::string::npos, shown.find(Page("sub/gone.html"))) << shown;
  EXPECT_EQ("Unable to load data.", Title());
}

// A FIFO among the pictures of a page is never waited on: the page shows
// without it and the status line names it.
TEST_F(Browser, AFifoAmongThePicturesOfAPageIsLeftOutAndNamed) {
  quontest::StatusLine line;
  Write("pictures.html",
        "<html><head><title>Pictures</title></head><body><p>pipe</p>"
        "<img src=\"pipe.gif\"></body></html>");
  // Opening a FIFO for reading blocks until some process opens it for writing, and here none does.
  // A browser that simply opened its pictures would hang on this page.
  ASSERT_EQ(0, mkfifo(Page("pipe.gif").c_str(), 0600));
  // The watch and the status line are set up before the page is shown, so that they cover the
  // loading itself.
  quontest::FifoWatch watch(Page("pipe.gif"));
  Show("pictures.html");
  EXPECT_EQ("Pictures", Title());
  EXPECT_EQ(quontest::PictureLeftOut(Page("pipe.gif")), line.Text());
  EXPECT_FALSE(watch.Waited());
}

// The pictures of a page are taken from the page's own folder, whichever
// way the page comes into the browser: each folder holds a picture of the
// same name in a colour of its own.
TEST_F(Browser, APageShowsThePicturesOfItsOwnFolder) {
  // Builds an XPM of 40 by 40 pixels with one colour and one character per pixel. With a single
  // colour, the first entry of the loaded picture's colour table is enough to tell which file it
  // came from.
  auto picture = [](const char *colour) {
    std::string xpm =
        "/* XPM */\nstatic char *p[] = {\"40 40 1 1\", \"x c " + std::string(colour) + "\"";
    for (int row = 0; row < 40; row++) xpm += ",\n\"" + std::string(40, 'x') + "\"";
    return xpm + "};\n";
  };
  const char *const kOne = "#ff0000", *const kTwo = "#0000ff", *const kManual = "#00ff00";
  const struct {
    const char *folder, *other, *colour;
  } folders[] = {{"one", "two", kOne}, {"two", "one", kTwo}};
  for (const auto &f : folders) {
    mkdir(Page(f.folder).c_str(), 0755);
    Write(std::string(f.folder) + "/pic.xpm", picture(f.colour));
    Write(std::string(f.folder) + "/page.html",
          std::string("<html><head><title>") + f.folder + "</title></head><body><img " +
              "src=\"pic.xpm\"><p><a href=\"../" + f.other + "/page.html\">" + f.other +
              "</a></p></body></html>");
  }
  Write("data/html/pic.xpm", picture(kManual));
  Write("data/html/HandbuchTOC.doc.html",
        "<html><head><title>TOC</title></head><body><img src=\"pic.xpm\"></body></html>");

  // The colour of the picture the view holds at the top left of its page.
  auto shown = [&]() -> std::string {
    // Probes the top left 80 by 80 pixels in steps of 4. The picture is 40 pixels wide and high,
    // so the grid cannot miss it if it lies there.
    for (int y = 0; y < 80; y += 4)
      for (int x = 0; x < 80; x += 4) {
        XmHTMLInfoStructure *info = XmHTMLXYToInfo(rec_->view, x, y);
        if (!info || !info->image) continue;
        const XmImageInfo &image = *info->image;
        // A different number of colours cannot be one of the test's pictures. The text returned
        // matches no expected colour and tells in the failure message what was found.
        if (image.ncolors != 1) return "a picture of " + std::to_string(image.ncolors) + " colours";
        char rgb[8];
        // X keeps 16 bits per colour component, and the shift leaves the upper 8: 0xffff becomes
        // ff, so full red reads "#ff0000". That is 7 characters and the closing zero byte, which
        // fills the buffer.
        snprintf(rgb, sizeof rgb, "#%02x%02x%02x", image.reds[0] >> 8, image.greens[0] >> 8,
                 image.blues[0] >> 8);
        return rgb;
      }
    return "no picture";
  };
  // Each way first brings up the page in folder one, then moves to a page elsewhere. The order in
  // which the pages are shown sets up the history: for Back and Home the page of folder two comes
  // first, for Forward it comes second and a step back follows.
  const struct Way {
    const char *name;
    std::function<void()> before, to_two;
    const char *colour;
  } ways[] = {
      {"path", [&] { Show("one/page.html"); }, [&] { Show("two/page.html"); }, kTwo},
      {"link", [&] { Show("one/page.html"); }, [&] { Follow("../two/page.html"); }, kTwo},
      {"Back",
       [&] {
         Show("two/page.html");
         Show("one/page.html");
       },
       [&] { Back(); }, kTwo},
      {"Forward",
       [&] {
         Show("one/page.html");
         Show("two/page.html");
         Back();
       },
       [&] { Forward(); }, kTwo},
      {"Home",
       [&] {
         Show("two/page.html");
         Show("one/page.html");
       },
       [&] { HelpBrowser_HomeCb(nullptr, nullptr, nullptr); }, kTwo},
      {"Contents", [&] { Show("one/page.html"); },
       [&] { HelpBrowser_ContentsCb(nullptr, nullptr, nullptr); }, kManual},
  };
  for (const Way &way : ways) {
    HelpBrowser_CloseCb(nullptr, nullptr, nullptr);  // a fresh history
    way.before();
    // Checks the starting point, so that the colour found after the move is known to be a change
    // and not left over.
    EXPECT_EQ("one", Title()) << way.name;
    EXPECT_EQ(kOne, shown()) << way.name;
    way.to_two();
    // Back, Forward, Home and Contents call the callbacks directly without handling events, so the
    // pending ones are handled here before the picture is read.
    quontest::Pump();
    EXPECT_EQ(way.colour, shown()) << way.name;
  }
}

/* ---- the installed help ---------------------------------------------------- */

// Every help page and help text file the builder's sources name, with the
// anchors they jump to, is in the installation; so is every page and
// anchor the installed pages link to.
TEST(HelpPages, EveryPageTheBuilderNamesIsInstalled) {
  namespace fs = std::filesystem;
  const char *source = getenv("QUON_SOURCE_DIR");
  ASSERT_NE(nullptr, source);
  const std::string inst = quontest::InstallTree();
  ASSERT_FALSE(inst.empty());

  std::map<std::string, std::set<std::string>> pages;  // page -> anchors ("" for its top)
  std::set<std::string> texts;
  // Matches a quoted page name with an optional anchor: "help.html#two" gives help.html as group 1
  // and two as group 3. A name with a slash in it does not match, because the pattern starts at
  // the quote and allows no slash.
  const std::regex page(R"re("([A-Za-z][A-Za-z0-9_.]*\.html)(#([^"]*))?")re");
  // Here the anchor is an argument of its own. Its '#' is caught as group 2, apart from the name,
  // so that the scan can insist on it.
  const std::regex call(R"re(ShowHelpPage\(\s*"([^"]+)"\s*,\s*"(#?)([^"]*)")re");
  const std::regex text(R"re("([A-Za-z][A-Za-z0-9_]*\.help)")re");
  const std::regex misdirected(R"re((HelpTextCb|ShowHelpText|HelpTextWindow)\([^;]*\.html)re");
  for (const char *dir : {"browser", "designer", "editors", "foundation", "generator", "model",
                          "shell", "types"}) {
    for (const auto &entry : fs::recursive_directory_iterator(std::string(source) + "/" + dir)) {
      std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h" && ext != ".c") continue;
      std::ifstream in(entry.path());
      std::string line;
      while (std::getline(in, line)) {
        // Passes over lines without either ending before the regular expressions run. The scan
        // works line by line, so a call is recognised with its anchor only when both arguments
        // stand on one line.
        if (line.find(".html") == std::string::npos && line.find(".help") == std::string::npos)
          continue;
        // The first use of a name creates its entry. A name without an anchor adds the empty text,
        // so the page is still checked even though no anchor is looked for.
        for (std::sregex_iterator m(line.begin(), line.end(), page), end; m != end; ++m)
          pages[(*m)[1]].insert((*m)[3]);
        for (std::sregex_iterator m(line.begin(), line.end(), call), end; m != end; ++m) {
          pages[(*m)[1]].insert((*m)[3]);
          // The browser scrolls to an anchor given with its '#'.
          EXPECT_TRUE((*m)[3].length() == 0 || (*m)[2].length() == 1)
              << entry.path().filename() << ": " << (*m)[0];
        }
        for (std::sregex_iterator m(line.begin(), line.end(), text), end; m != end; ++m)
          texts.insert((*m)[1]);
        // A page goes to the browser, never to the text window.
        EXPECT_FALSE(std::regex_search(line, misdirected)) << entry.path().filename() << ": " << line;
      }
    }
  }
  // Two names known to be in the sources must have turned up. With a wrong source folder or a
  // broken pattern the lists would be empty, and the checks below would pass without looking at
  // anything.
  ASSERT_TRUE(pages.count("Hautpdialog.html") && texts.count("exit.help")) << "the scan found nothing";

  // Returns the whole file as one string, or an empty one when it cannot be opened.
  auto read = [](const std::string &path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return in ? all.str() : std::string();
  };
  // A page that is missing is reported once and its anchors are skipped, so one cause gives one
  // failure. Anchors are searched as the literal text name="...", so the pages must write them
  // with double quotes.
  auto check = [&](const std::string &name, const std::set<std::string> &anchors,
                   const std::string &from) {
    std::string path = inst + "/data/html/" + name;
    if (!fs::is_regular_file(path)) {
      ADD_FAILURE() << name << " (named by " << from << ") is not installed";
      return;
    }
    std::string html = read(path);
    for (const std::string &a : anchors)
      EXPECT_TRUE(a.empty() || html.find("name=\"" + a + "\"") != std::string::npos)
          << name << " has no anchor " << a << " (named by " << from << ")";
  };
  for (const auto &p : pages) check(p.first, p.second, "the builder");
  // Each help text must exist in both folders, help and hilfe, so a text present in only one of
  // them fails.
  for (const std::string &t : texts)
    for (const char *folder : {"help", "hilfe"})
      EXPECT_TRUE(fs::is_regular_file(inst + "/data/" + folder + "/" + t))
          << t << " is not installed in data/" << folder;

  // The target may hold no colon, which leaves out links with a scheme such as http:. It needs at
  // least one character before any '#', so jumps within the same page are left out too. For
  // b.html#x the groups are b.html and x.
  const std::regex link(R"re(href="([^"#:]+)(#([^"]*))?")re");
  for (const auto &entry : fs::directory_iterator(inst + "/data/html")) {
    // Kept in a variable because the regex iterator points into the string, which must live as
    // long as the loop.
    std::string html = read(entry.path().string());
    for (std::sregex_iterator m(html.begin(), html.end(), link), end; m != end; ++m)
      check((*m)[1], {(*m)[3]}, entry.path().filename().string());
  }
}

}  // namespace
