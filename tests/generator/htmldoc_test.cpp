/*
 * Runs the HTML generator over a small two-dialog project and checks what it leaves in a scratch
 * directory, mostly as exact text. The fixture builds the record tree and makes it current; a test
 * then picks a mode with Options, alters names or texts, calls GenerateHtml, and reads the files
 * back with Page and the status text with Line. The expected sections are shared between the
 * single-file and the paged tests, so both modes are held to the same body text. The closing tests
 * call the page list and anchor functions directly and free what they return.
 */
#include "generator/htmldoc.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "shell/linked.h"
#include "generator/statusline.h"
#include "support/files.h"
#include "support/xtest.h"

#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

using namespace treetest;

using quontest::ReadText;

// A project "calc" in a scratch directory, current for the test, with two
// dialogs: "Main" with a title, a documented menu item and push button and
// a widget whose anchor is present but empty; "Second" without title of
// its own and one documented widget. The builder speaks English; the
// quick-help and status lines are text fields of the test.
class HtmlDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(0);
    prj = Prj();
    prj->Path = S(dir_.File("calc.prj").c_str());
    prj->ProDir = S((dir_.Path() + "/").c_str());
    prj->ProName = S("calc");
    DlgRec *main = Append(&prj->Dialogs, Dlg("Main"));
    main->HObj = S("Main window");
    main->HFile = S("The main window.");
    main->MenuBar = Menu("menuBar");
    WidRec *item = Append(&main->MenuBar->Items, W("fileItem", WT_MENUBUTTON));
    // No Hyper_file is set here, which is why the expected section has an empty "<p></p>" below
    // this heading.
    item->Hyper_object = S("Menu item");
    main->Containers = Ct("mainForm");
    WidRec *ok = Put(main->Containers, W("okButton"));
    ok->Hyper_object = S("OK button");
    ok->Hyper_file = S("Ends it.");
    // Empty rather than null: this widget must turn up in no contents list, section or index.
    Put(main->Containers, W("quiet"))->Hyper_object = S("");
    DlgRec *second = Append(&prj->Dialogs, Dlg("Second"));
    // The title serves as the section's heading and anchor, yet it earns the dialog no entry in
    // the contents or the index.
    DBG_REPLACE(&second->Title, "Second title");
    second->Containers = Ct("secondForm");
    Put(second->Containers, W("zetaButton"))->Hyper_object = S("zeta");
    saved_ = GetCurrentProject();
    SetCurrentProject(prj);
  }
  void TearDown() override {
    // The global current project is switched back before the free, so it never points at a freed
    // record.
    SetCurrentProject(saved_);
    FreeProject(prj);
    // The German test leaves the language at 1; without this reset, later tests in the same
    // process would inherit it.
    SetLanguage(0);
    quontest::CloseMainWindowBoxes();
  }
  std::string Line() { return line_.Text(); }
  // A single value of 1 puts everything into calc.html; 0 gives each dialog a page of its own,
  // named after the dialog. The other two switch the index and the table of contents.
  void Options(int index, int contents, int single) {
    prj->Options->HtmlIndex = index;
    prj->Options->HtmlCont = contents;
    prj->Options->GenOneHtmlFile = single;
  }
  std::string Page(const std::string &name) { return ReadText(dir_.File(name)); }

  // The title takes the program name, not the project's heading, so it stays the same when a test
  // sets HObj to "Calculator".
  static std::string Prologue() {
    return "<!doctype html public \"-//W30//DTD W3 HTML 2.0//EN\">\n\n<html>\n<head> \n"
           "<title>calc online help - created with Quon 3.0</title>\n</head> \n<body>\n";
  }
  // The order matters: the dialog first, then its menu entries, then the widgets of its
  // containers.
  static std::string MainSection() {
    return "<h2><a NAME=\"Main window\">Main window</a></h2>\n<p>The main window.</p>\n"
           "<h3><a NAME=\"Menu item\">Menu item</a></h3>\n<p></p>\n"
           "<h3><a NAME=\"OK button\">OK button</a></h3>\n<p>Ends it.</p>\n";
  }
  // With no help text on the dialog, no paragraph follows its heading, whereas a widget without
  // one still gets an empty paragraph.
  static std::string SecondSection() {
    return "<h2><a NAME=\"Second title\">Second title</a></h2>\n"
           "<h3><a NAME=\"zeta\">zeta</a></h3>\n<p></p>\n";
  }

  PrjRec *prj = nullptr;
  // Tests count the entries in this directory, so a helper that wrote anything extra here would
  // break them.
  quontest::TempDir dir_{"quon-html"};

 private:
  PrjRec *saved_ = nullptr;
  quontest::StatusLine line_;
};

// Nothing sets the project's heading or text here, so the generator has to supply both: the
// project file's path and a placeholder sentence. In one file each link is a bare "#anchor".
TEST_F(HtmlDoc, SingleFileWithContentsAndIndex) {
  Options(1, 1, 1);
  GenerateHtml(prj);
  const std::string path = dir_.File("calc.prj");
  EXPECT_EQ(Page("calc.html"),
            Prologue() + "<h1>" + path + "</h1> \n<hr>\n" +
                "<h1><a NAME=\"Contents\">Table of contents</a></h1>\n<ol> \n"
                "<li><a href=\"#Main window\">Main window</a>\n<ol> \n"
                "<li><a href=\"#Menu item\">Menu item</a>\n"
                "<li><a href=\"#OK button\">OK button</a>\n</ol> \n"
                // The untitled dialog: no entry, its widgets still nested.
                "<ol> \n<li><a href=\"#zeta\">zeta</a>\n</ol> \n"
                "<li><a href=\"#Index\">Index</a>\n</ol> \n<hr>\n" +
                "<h1>" + path + "</h1> \n<p>Please insert documentation right here.</p>\n" +
                MainSection() + SecondSection() +
                "<hr>\n<h1><a NAME=\"Index\">Index</a></h1>\n<ul>\n"
                "<li><a href=\"#Main window\">Main window</a>\n"
                "<li><a href=\"#Menu item\">Menu item</a>\n"
                "<li><a href=\"#OK button\">OK button</a>\n"
                "<li><a href=\"#zeta\">zeta</a>\n</ul>\n"
                "</body>\n</html>\n\n");
  // The defaults stay in the project (and are saved with it).
  EXPECT_STREQ(prj->HObj, path.c_str());
  EXPECT_STREQ(prj->HFile, "Please insert documentation right here.");
  EXPECT_EQ(1, dir_.Count());
  EXPECT_EQ("HTML file generated ok.", Line());
  EXPECT_EQ(0, prj->Options->AutoSaveLocked);
}

// With its own heading the project gains a contents entry, and links now carry the page name, as
// in "Main.html#OK button".
TEST_F(HtmlDoc, PagesWithContentsAndIndex) {
  Options(1, 1, 0);
  DBG_REPLACE(&prj->HObj, "Calculator");
  DBG_REPLACE(&prj->HFile, "Adds <b>numbers</b>.");
  GenerateHtml(prj);
  EXPECT_EQ(Page("calc.html"),
            Prologue() + "<h1>Calculator</h1> \n<hr>\n" +
                "<h1><a NAME=\"Contents\">Table of contents</a></h1>\n<ol> \n"
                "<li><a href=\"#Calculator\">Calculator</a>\n"
                "<li><a href=\"Main.html#Main window\">Main window</a>\n<ol> \n"
                "<li><a href=\"Main.html#Menu item\">Menu item</a>\n"
                "<li><a href=\"Main.html#OK button\">OK button</a>\n</ol> \n"
                "<ol> \n<li><a href=\"Second.html#zeta\">zeta</a>\n</ol> \n"
                "<li><a href=\"calc_Index.html\">Index</a>\n</ol> \n<hr>\n" +
                "<h1><a NAME=\"Calculator\">\nCalculator</a></h1>\n<p>Adds <b>numbers</b>.</p>\n" +
                "</body>\n</html>\n\n");
  // Dialog pages hold their section only, from its "<h2>" line on.
  EXPECT_EQ(Page("Main.html"), MainSection());
  EXPECT_EQ(Page("Second.html"), SecondSection());
  EXPECT_EQ(Page("calc_Index.html"),
            "<hr>\n<h1><a NAME=\"Index\">Index</a></h1>\n<ul>\n"
            "<li><a href=\"Main.html#Main window\">Main window</a>\n"
            "<li><a href=\"Main.html#Menu item\">Menu item</a>\n"
            "<li><a href=\"Main.html#OK button\">OK button</a>\n"
            "<li><a href=\"Second.html#zeta\">zeta</a>\n</ul>\n");
  // The four are calc.html, Main.html, Second.html and calc_Index.html.
  EXPECT_EQ(4, dir_.Count());
}

TEST_F(HtmlDoc, ContentsHeadingInGerman) {
  Options(0, 1, 1);
  SetLanguage(1);
  GenerateHtml(prj);
  const std::string page = Page("calc.html");
  EXPECT_NE(std::string::npos,
            page.find("<h1><a NAME=\"Contents\">Inhaltsverzeichnis</a></h1>\n<ol> \n"));
  EXPECT_EQ(std::string::npos, page.find("Table of contents"));
  // With the index switched off, the contents must not offer a link to it either.
  EXPECT_EQ(std::string::npos, page.find("Index"));
}

// Quotes and ampersands are escaped only inside href and NAME. Help text goes out as HTML, so
// "&amp;" must not become "&amp;amp;".
TEST_F(HtmlDoc, AnchorsInAttributesAreEscapedBodiesAreNot) {
  Options(0, 1, 0);
  DBG_REPLACE(&prj->Dialogs->HObj, "Say \"hi\" & go");
  DBG_REPLACE(&prj->Dialogs->HFile, "<i>&amp;</i>");
  GenerateHtml(prj);
  EXPECT_NE(std::string::npos,
            Page("calc.html")
                .find("<li><a href=\"Main.html#Say &quot;hi&quot; &amp; go\">Say \"hi\" & go</a>\n"));
  EXPECT_EQ(0u, Page("Main.html")
                    .find("<h2><a NAME=\"Say &quot;hi&quot; &amp; go\">Say \"hi\" & go</a></h2>\n"
                          "<p><i>&amp;</i></p>\n"));
}

// The renamed dialog's page is calc.html too. Its section has to land between the prologue and the
// closing tags instead of overwriting the project page.
TEST_F(HtmlDoc, DialogNamedLikeTheProgramSharesTheProjectPage) {
  Options(0, 0, 0);
  DBG_REPLACE(&prj->Dialogs->Name, "calc");
  GenerateHtml(prj);
  const std::string page = Page("calc.html");
  EXPECT_EQ(0u, page.find(Prologue()));
  EXPECT_NE(std::string::npos, page.find(MainSection() + "</body>\n</html>\n\n")) << page;
  EXPECT_EQ(Page("Second.html"), SecondSection());
}

TEST_F(HtmlDoc, FailuresWriteNothingOrReportFailure) {
  Options(1, 1, 0);
  // A full disk: the failure text, never the success text.
  ASSERT_EQ(0, symlink("/dev/full", dir_.File("Main.html").c_str()));
  GenerateHtml(prj);
  EXPECT_EQ("ERROR: HTML generate failed.", Line());
  EXPECT_EQ(0, prj->Options->AutoSaveLocked);
  // Besides clearing the directory, these four calls show that the other pages were created
  // although Main.html failed, since unlink fails on a missing file.
  ASSERT_EQ(0, unlink(dir_.File("Main.html").c_str()));
  ASSERT_EQ(0, unlink(dir_.File("calc.html").c_str()));
  ASSERT_EQ(0, unlink(dir_.File("Second.html").c_str()));
  ASSERT_EQ(0, unlink(dir_.File("calc_Index.html").c_str()));

  // No program name, or one that leads out of the directory: nothing.
  for (const char *name : {"", "../calc", ".calc"}) {
    DBG_REPLACE(&prj->ProName, name);
    GenerateHtml(prj);
    EXPECT_EQ("ERROR: HTML generate failed.", Line()) << name;
  }
  EXPECT_EQ(0, dir_.Count());

  // A linked project that cannot be read: nothing either, and its dialogs
  // are not left in the project.
  DBG_REPLACE(&prj->ProName, "calc");
  // Linking a project that does not exist succeeds; the error only comes when GenerateHtml tries
  // to load it.
  ASSERT_EQ(0, AddLinkedProject(prj, dir_.File("gone.prj").c_str()));
  GenerateHtml(prj);
  EXPECT_EQ("ERROR: Unable to load linked dialogs!", Line());
  EXPECT_EQ(0, dir_.Count());
  for (DlgRec *d = prj->Dialogs; d; d = d->Next) EXPECT_FALSE(d->Linked) << d->Name;
}

// Plain byte order would put "Beta" before "alpha", because capitals sort first in ASCII.
TEST_F(HtmlDoc, PageListSortedWithoutRegardToCase) {
  DBG_REPLACE(&prj->Dialogs->Name, "Beta");
  DBG_REPLACE(&prj->Dialogs->Next->Name, "alpha");
  // A dialog with an empty anchor keeps its entry, "alpha.html#", while the widget with an empty
  // anchor is left out.
  prj->Dialogs->Next->HObj = S("");
  int count = -1;
  char **list = GenHtmlPageList(prj, &count);
  ASSERT_EQ(5, count);
  const char *expected[] = {"alpha.html#", "alpha.html#zeta", "Beta.html#Main window",
                            "Beta.html#Menu item", "Beta.html#OK button"};
  for (int i = 0; i < count; i++) {
    EXPECT_STREQ(list[i], expected[i]);
    // The caller owns each string as well as the array, so both are freed.
    DbgFree(list[i], "test", 0);
  }
  DbgFree(list, "test", 0);

  PrjRec *empty = Prj();
  // Starting from -1 proves that the function itself stores the 0, even for a null project.
  count = -1;
  EXPECT_EQ(nullptr, GenHtmlPageList(empty, &count));
  EXPECT_EQ(0, count);
  count = -1;
  EXPECT_EQ(nullptr, GenHtmlPageList(nullptr, &count));
  EXPECT_EQ(0, count);
  FreeProject(empty);
}

TEST(HtmlAnchor, TextAfterTheLastHash) {
  struct Case {
    const char *text, *anchor;
  } cases[] = {{"Main.html#ok", "ok"}, {"a#b#c", "c"}, {"page.html#", ""},
               {"no anchor", nullptr}, {"", nullptr},  {nullptr, nullptr}};
  for (const Case &c : cases) {
    char *anchor = HtmlAnchorOf(c.text);
    // EXPECT_STREQ tells null from "", so a trailing hash (empty anchor) and a missing hash (null)
    // stay distinct results.
    EXPECT_STREQ(anchor, c.anchor) << (c.text ? c.text : "(null)");
    DbgFree(anchor, "test", 0);
  }
}

}  // namespace
