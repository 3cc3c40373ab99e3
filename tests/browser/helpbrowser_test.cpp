#include "browser/helpbrowser.h"

#include "browser/helpbrowser_bookmarks.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/defaults.h"
#include "boxes.h"
#include "support/files.h"
#include "support/xtest.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/Shell.h>
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/ScrollBar.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>
#include <XmHTML/XmHTML.h>

#include <sys/stat.h>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <optional>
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
  void Restart() {
    WriteDefaults();
    ForgetDefaults();
    ForgetBookmarks();
  }
  static std::string Name(int slot) {
    char *name = nullptr;
    int r = GetBookmark(slot, &name, nullptr, nullptr);
    std::string out = r == 2 ? std::string(name) : r == 1 ? "(free)" : "(none)";
    DBG_FREE(name);
    return out;
  }
  static std::string Stored(const char *key) {
    OwnedText t(GetDefaultText(key));
    return t ? std::string(t.get()) + "|" + std::to_string(GetDefaultLength(key)) : "(missing)";
  }
  quontest::TempDir dir_;
  quontest::EnvOverride home_{"HOME", dir_.Path()};
};

TEST_F(Bookmarks, ThirtySlotsNamesUniqueNothingWrittenOnRefusal) {
  for (int i = 0; i < BOOKMARK_SLOTS; i++)
    ASSERT_EQ(2, AddBookmark(("m" + std::to_string(i)).c_str(), "/p.html", nullptr)) << i;
  EXPECT_EQ(1, AddBookmark("one more", "/p.html", nullptr));
  EXPECT_EQ(0, GetDefaultLength("BOOKMARK_NAME_30"));

  // A name in use: 0, and the defaults are not touched.
  RemoveBookmark("m7");
  StoreDefault("BOOKMARK_NAME_7", 9, "sentinel");
  EXPECT_EQ(0, AddBookmark("m3", "/q.html", "#x"));
  EXPECT_EQ("sentinel|9", Stored("BOOKMARK_NAME_7"));
  EXPECT_EQ(0, AddBookmark(nullptr, "/q.html", nullptr));
  EXPECT_EQ(1, BookmarkExists(nullptr));
  EXPECT_EQ(1, BookmarkExists("m3"));
  EXPECT_EQ(0, BookmarkExists("m7"));

  // Iterating visits exactly the 30 slots.
  int visited = 0;
  char *name = nullptr, *file = nullptr, *loc = nullptr;
  while (GetBookmark(visited, &name, &file, &loc) != 0) {
    DBG_FREE(name);
    DBG_FREE(file);
    DBG_FREE(loc);
    visited++;
  }
  EXPECT_EQ(BOOKMARK_SLOTS, visited);
  EXPECT_EQ(0, GetBookmark(-1, &name, &file, &loc));
  EXPECT_EQ(nullptr, name);
}

TEST_F(Bookmarks, RemovedSlotIsReusedAndReadsBackFree) {
  for (const char *n : {"a", "b", "c", "d", "e"}) ASSERT_EQ(2, AddBookmark(n, "/x/p.html", "#1"));
  RemoveBookmark("d");
  for (const char *kind : {"BOOKMARK_NAME_3", "BOOKMARK_FILE_3", "BOOKMARK_LOC_3"})
    EXPECT_EQ("|1", Stored(kind)) << kind;
  EXPECT_EQ("(free)", Name(3));
  ASSERT_EQ(2, AddBookmark("f", "/x/f.html", nullptr));
  EXPECT_EQ("f", Name(3));
  EXPECT_EQ("(free)", Name(5));
  RemoveBookmark("b");
  Restart();
  EXPECT_EQ("(free)", Name(1));
  EXPECT_EQ("f", Name(3));

  // Renaming acts on the first slot of that name; a second "a" may follow.
  EXPECT_EQ(1, RenameBookmark("c", "a"));
  EXPECT_EQ(0, RenameBookmark("gone", "z"));
  RemoveBookmark("a");
  EXPECT_EQ("(free)", Name(0));
  EXPECT_EQ("a", Name(2));
}

TEST_F(Bookmarks, WhatTheDefaultsHoldReadsBack) {
  // An empty name is kept in this run only; a missing file key reads back
  // as no file, an empty location as an empty text.
  ASSERT_EQ(2, AddBookmark("", "/x/p.html", nullptr));
  EXPECT_EQ("", Name(0));
  StoreDefault("BOOKMARK_NAME_4", 5, "lone");
  StoreDefault("BOOKMARK_LOC_4", 1, "");
  Restart();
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
  char *t = XmTextFieldGetString(w);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

std::string ShellString(const char *resource) {
  char *value = nullptr;
  XtVaGetValues(GetHelpBrowserRec()->shell, resource, &value, nullptr);
  return value ? value : "";
}

std::string Str(const char *text) { return text ? text : "(null)"; }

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
    if (!XmIsScrollBar(w)) continue;
    XtVaGetValues(w, XmNorientation, &orientation, nullptr);
    if (orientation != XmVERTICAL) continue;
    int value = 0;
    XtVaGetValues(w, XmNvalue, &value, nullptr);
    return value;
  }
  return -1;
}

// One browser for the process, in a top-level shell of its own; pages in a
// scratch installation directory.
class Browser : public quontest::XTest {
 protected:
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
    if (!GetHelpBrowserForm()) {
      Widget shell = XtVaAppCreateShell("Quon", "Quon", topLevelShellWidgetClass, quontest::Dpy(),
                                        XmNmappedWhenManaged, False, nullptr);
      Widget form = ShowHelpBrowser(shell, "ignored", nullptr);
      ASSERT_NE(nullptr, form);
      XtManageChild(form);
      XtRealizeWidget(shell);
      rec_ = GetHelpBrowserRec();
      EXPECT_EQ("HTML Viewer", ShellString(XmNtitle));
      EXPECT_EQ("Quon help", ShellString(XmNiconName));
    }
    rec_ = GetHelpBrowserRec();
    HelpBrowser_CloseCb(nullptr, nullptr, nullptr);
    XtSetSensitive(rec_->back, False);
    XtSetSensitive(rec_->forward, False);
    ForgetBookmarks();
    ForgetDefaults();
    BookmarkMenu_Rebuild(rec_->popup);
    quontest::Pump();
  }
  void TearDown() override {
    ForgetBookmarks();
    ForgetDefaults();
    XTest::TearDown();
  }
  std::string Page(const std::string &name) { return dir_.Path() + "/" + name; }
  void Write(const std::string &name, const std::string &text) {
    std::ofstream(Page(name)) << text;
  }
  void Show(const std::string &name, const char *anchor = nullptr) {
    EXPECT_EQ(nullptr, ShowHelpBrowser(form_, Page(name).c_str(), anchor));
    quontest::Pump();
  }
  bool Sensitive(Widget w) { return XtIsSensitive(w); }
  void Back() { HelpBrowser_BackCb(rec_->back, rec_->forward, nullptr); }
  void Forward() { HelpBrowser_ForwardCb(rec_->forward, rec_->back, nullptr); }
  void Follow(const char *href) {
    XmHTMLAnchorCallbackStruct cbs{};
    cbs.reason = XmCR_ACTIVATE;
    cbs.url_type = href[0] == '#' ? ANCHOR_JUMP : ANCHOR_FILE_LOCAL;
    cbs.href = const_cast<char *>(href);
    XtCallCallbacks(rec_->view, XmNactivateCallback, &cbs);
    quontest::Pump();
  }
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
  Show("sub/far.html");
  EXPECT_EQ(nullptr, rec_->anchor);
  EXPECT_EQ(0, ScrollValue(rec_->view));
}

TEST_F(Browser, BackAndForwardThroughThreePages) {
  for (const char *p : {"P1.html", "P2.html", "P3.html"}) Show(p);
  XtSetSensitive(rec_->back, True);
  struct Step {
    bool back;
    const char *page;
    bool back_on, forward_on;
  } steps[] = {{true, "P2.html", true, true},
               {true, "P1.html", false, true},
               {false, "P2.html", true, true},
               {false, "P3.html", true, false}};
  for (const Step &s : steps) {
    s.back ? Back() : Forward();
    EXPECT_EQ(Page(s.page), FieldText(rec_->location)) << s.page;
    EXPECT_EQ(Page(s.page), Str(rec_->file)) << s.page;
    EXPECT_EQ(s.back_on, Sensitive(rec_->back)) << s.page;
    EXPECT_EQ(s.forward_on, Sensitive(rec_->forward)) << s.page;
  }
  // The window title stays with the page the history buttons left.
  EXPECT_EQ("Page P3", ShellString(XmNtitle));
}

TEST_F(Browser, IndexAndContentsLeaveTheHistory) {
  Show("P1.html");
  Show("P2.html");
  HelpBrowser_IndexCb(nullptr, nullptr, nullptr);
  EXPECT_EQ("HandbuchIX.doc.html", FieldText(rec_->location));
  EXPECT_EQ(Page("P2.html"), Str(rec_->file));
  HelpBrowser_ContentsCb(nullptr, nullptr, nullptr);
  EXPECT_EQ("HandbuchTOC.doc.html", FieldText(rec_->location));
  Back();
  EXPECT_EQ(Page("P1.html"), FieldText(rec_->location));

  // Home goes to the first entry and shows it again after Contents.
  HelpBrowser_ContentsCb(nullptr, nullptr, nullptr);
  HelpBrowser_HomeCb(nullptr, nullptr, nullptr);
  EXPECT_EQ(Page("P1.html"), FieldText(rec_->location));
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
  XtSetSensitive(rec_->back, True);
  Back();
  EXPECT_FALSE(Sensitive(rec_->back));
  EXPECT_EQ(Page("P3.html"), Str(rec_->file));
}

TEST_F(Browser, LoadWithOnlyADirectoryChangesNothing) {
  Show("P1.html");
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
    XmStringFree(cbs.value);
    XmStringFree(cbs.dir);
    quontest::Pump();
    EXPECT_EQ(nullptr, ManagedBox("loadHtml")) << c.value;
    EXPECT_EQ(c.file, Str(rec_->file)) << c.value;
  }
  OwnedText stored(GetDefaultText("HtmlDir"));
  EXPECT_EQ(dir_.Path() + "/", Str(stored.get()));
}

TEST_F(Browser, FollowedLinkKeepsTheWorkingDirectory) {
  std::vector<char> before(4096);
  ASSERT_NE(nullptr, getcwd(before.data(), before.size()));
  Show("P1.html");
  XtSetSensitive(rec_->forward, True);
  Follow("sub/far.html#end");
  EXPECT_TRUE(Sensitive(rec_->back));
  EXPECT_FALSE(Sensitive(rec_->forward));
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
    quontest::ButtonDown(c.button);
    quontest::ButtonUp(c.button);
    EXPECT_EQ(c.posted, quontest::PumpUntil([&] { return XtIsManaged(rec_->popup); }, c.posted ? 3000 : 300))
        << XtName(c.on) << " " << c.button;
    if (XtIsManaged(rec_->popup)) XtUnmanageChild(rec_->popup);
    quontest::Pump();
  }
}

TEST_F(Browser, PopupListsTheBookmarks) {
  EXPECT_EQ((std::vector<std::string>{"Add Bookmark", "Edit Bookmark", "separator"}),
            PopupEntries());
  ASSERT_EQ(2, AddBookmark("one", Page("P1.html").c_str(), nullptr));
  ASSERT_EQ(2, AddBookmark("two", Page("sub/far.html").c_str(), nullptr));
  BookmarkMenu_Rebuild(rec_->popup);
  quontest::Pump();
  EXPECT_EQ((std::vector<std::string>{"Add Bookmark", "Edit Bookmark", "separator", "one", "two"}),
            PopupEntries());

  // Chosen from the popup: its page, its name in the location field and the
  // page's title; no location opens at the top.
  Show("sub/far.html", "#end");
  ASSERT_GT(ScrollValue(rec_->view), 0);
  XtVaSetValues(rec_->shell, XmNtitle, "before", nullptr);
  Widget work = nullptr;
  XtVaGetValues(rec_->view, XmNworkWindow, &work, nullptr);
  quontest::PointerTo(work, 20, 20);
  quontest::ButtonDown(3);
  quontest::ButtonUp(3);
  ASSERT_TRUE(quontest::PumpUntil([&] { return XtIsManaged(rec_->popup); }));
  quontest::Click(XtNameToWidget(rec_->popup, "two"));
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
  ASSERT_EQ("P2.html", Str(rec_->file));
  BookmarkMenu_AddCb(XtNameToWidget(rec_->popup, "Add Bookmark"), nullptr, nullptr);
  quontest::Pump();
  Widget box = ManagedBox("promptDialog1");
  ASSERT_NE(nullptr, box);
  Widget text = XmSelectionBoxGetChild(box, XmDIALOG_TEXT);
  EXPECT_EQ("Page P2", FieldText(text));
  quontest::Click(XmSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
  char *name = nullptr, *file = nullptr, *loc = nullptr;
  ASSERT_EQ(2, GetBookmark(0, &name, &file, &loc));
  EXPECT_STREQ("Page P2", name);
  EXPECT_EQ(Page("P2.html"), Str(file));
  EXPECT_EQ(nullptr, loc);
  DBG_FREE(name);
  DBG_FREE(file);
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
  EXPECT_EQ(3, count);

  // Delete keeps the dialog open.
  XmListSelectPos(list, 3, True);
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
  EXPECT_EQ(dir_.Path() + "/data/html/Hautpdialog.html", GetHelpBrowserPath());
  EXPECT_STREQ("#2274", GetHelpBrowserAnchor());
  XtDestroyWidget(XtParent(prompt));

  // The second entry is slot 2.
  XmListSelectPos(list, 2, True);
  quontest::Click(XmSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_EQ(Page("P2.html"), Str(rec_->file));
  EXPECT_EQ("two", FieldText(rec_->location));
  EXPECT_EQ(nullptr, ManagedBox("selectionBox1"));
}

}  // namespace
