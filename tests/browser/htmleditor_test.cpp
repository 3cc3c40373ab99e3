/*
 * Drives the HTML editor window through its menu entries, buttons and text fields and checks what
 * reaches the widgets, the preview, the project options and the caller's two strings. The fixture
 * makes a scratch project current and hands the editor the addresses of title_ and body_, so a
 * test sees saving and deleting through these members. Open has to run before the lookup helpers,
 * since they search from the editor's form.
 */
#include "browser/htmleditor.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/defaults.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "boxes.h"
#include "generator/statusline.h"
#include "support/fileboxlabels.h"
#include "support/files.h"
#include "support/xtest.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/CutPaste.h>
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace treetest;

// The two kinds of text widget need different getters. Both return an allocated copy, which is
// freed here; a null result reads as an empty text.
std::string TextOf(Widget w) {
  char *t = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

// The editor on an entry of a current project "doc" with one documented
// dialog; English, a scratch home for the defaults.
class HtmlEditor : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    ForgetDefaults();
    prj_ = Prj();
    prj_->ProDir = S((dir_.Path() + "/").c_str());
    prj_->ProName = S("doc");
    saved_ = GetCurrentProject();
    SetCurrentProject(prj_);
  }
  void TearDown() override {
    // The form's parent is the dialog shell. It has to go before the project and the strings are
    // freed, because the editor was given the addresses of title_ and body_.
    if (Widget form = HtmlEditor_GetForm()) XtDestroyWidget(XtParent(form));
    quontest::Pump();
    SetCurrentProject(saved_);
    FreeProject(prj_);
    DBG_FREE(title_);
    DBG_FREE(body_);
    ForgetDefaults();
    XTest::TearDown();
  }
  Widget Open() {
    // Gives null while an editor is already open, so a test that opens several times has to close
    // the former one first.
    Widget form = HtmlEditor_Create(form_, &title_, &body_);
    quontest::Pump();
    return form;
  }
  Widget Find(const char *path) { return XtNameToWidget(HtmlEditor_GetForm(), path); }
  Widget Body() { return Find("*text"); }
  // The status field bears the same name; this search is relied on to find the header, and
  // StatusField walks the children for the other.
  Widget Header() { return Find("*textField"); }
  // The status field: the form's last child named "textField".
  Widget StatusField() {
    CompositeWidget c = reinterpret_cast<CompositeWidget>(HtmlEditor_GetForm());
    Widget last = nullptr;
    // Without a break a later match replaces an earlier one, so the last field of that name is
    // left.
    for (Cardinal i = 0; i < c->composite.num_children; i++)
      if (strcmp(XtName(c->composite.children[i]), "textField") == 0) last = c->composite.children[i];
    return last;
  }
  Widget Entry(const char *menu, const char *name, int nth = 0) {
    Widget pane = Find(menu);
    WidgetList children = nullptr;
    Cardinal n = 0;
    XtVaGetValues(pane, XmNchildren, &children, XmNnumChildren, &n, nullptr);
    // nth falls only on a name match, because && stops at the first false operand. With nth = 2
    // the first two children of that name are passed over and the third is returned; too few
    // matches give null.
    for (Cardinal i = 0; i < n; i++)
      if (strcmp(XtName(children[i]), name) == 0 && nth-- == 0) return children[i];
    return nullptr;
  }
  void Choose(const char *menu, const char *name, int nth = 0) {
    Widget w = Entry(menu, name, nth);
    ASSERT_NE(nullptr, w) << name;
    XtCallCallbacks(w, XmNactivateCallback, nullptr);
    quontest::Pump();
  }
  // The newest managed box of that name over the editor.
  Widget Box(const char *name) { return browsertest::ManagedNamed(XtParent(HtmlEditor_GetForm()), name); }
  std::string Preview() {
    char *value = nullptr;
    XtVaGetValues(Find("*XmHtml1"), XmNvalue, &value, nullptr);
    return value ? value : "";
  }
  quontest::TempDir dir_;
  // Declared after dir_ because members are initialised in this order and the value comes from
  // dir_.Path(); on destruction the override goes before the directory.
  quontest::EnvOverride home_{"HOME", dir_.Path()};
  PrjRec *prj_ = nullptr;
  PrjRec *saved_ = nullptr;
  char *title_ = nullptr;
  char *body_ = nullptr;
};

TEST_F(HtmlEditor, ModalDialogOfItsSize) {
  Widget form = Open();
  ASSERT_NE(nullptr, form);
  char *title = nullptr;
  Dimension w = 0, h = 0;
  XtVaGetValues(XtParent(form), XmNtitle, &title, XmNwidth, &w, XmNheight, &h, nullptr);
  EXPECT_STREQ("HTML Editor", title);
  EXPECT_EQ(647, w);
  EXPECT_EQ(409, h);
  unsigned char style = 0;
  XtVaGetValues(form, XmNdialogStyle, &style, nullptr);
  EXPECT_EQ(XmDIALOG_FULL_APPLICATION_MODAL, style);
  EXPECT_EQ(nullptr, HtmlEditor_Create(form_, &title_, &body_)) << "one editor at a time";
}

TEST_F(HtmlEditor, StylesWrapTheSelection) {
  Open();
  struct Case {
    int entry;
    const char *with, *without;
  } cases[] = {{0, "say <b>word</b> now", "<b></b>"},       {1, "say <i>word</i> now", "<i></i>"},
               {2, "say <cite>word</cite> now", "<cite></cite>"},
               {3, "say <code>word</code> now", "<code></code>"},
               {4, "say <kbd>word</kbd> now", "<kbd></kbd>"},
               {5, "say <tt>word</tt> now", "<tt></tt>"},  {6, "say <u>word</u> now", "<u></u>"},
               {7, "say <var>word</var> now", "<var></var>"}};
  Widget body = Body();
  for (const Case &c : cases) {
    XmTextSetString(body, const_cast<char *>("say word now"));
    XmTextSetSelection(body, 4, 8, XtLastTimestampProcessed(XtDisplay(body)));
    Choose("*StylePane", "cascadeButton2", c.entry);
    EXPECT_EQ(c.with, TextOf(body));
    // The cursor has to stand right behind the closing tag. In "say <b>word</b> now" the "</" is
    // at 11 and its ">" at 14, so the expected position is 15.
    size_t close = std::string(c.with).rfind("</") ;
    size_t after = std::string(c.with).find('>', close) + 1;
    EXPECT_EQ(static_cast<XmTextPosition>(after), XmTextGetInsertionPosition(body)) << c.with;

    // With nothing selected the bare pair is inserted and the cursor ends behind it, at 7 for
    // "<b></b>".
    XmTextSetString(body, const_cast<char *>(""));
    XmTextSetInsertionPosition(body, 0);
    Choose("*StylePane", "cascadeButton2", c.entry);
    EXPECT_EQ(c.without, TextOf(body));
    EXPECT_EQ(static_cast<XmTextPosition>(strlen(c.without)), XmTextGetInsertionPosition(body));
  }

  // The cut word is on the clipboard.
  XmTextSetString(body, const_cast<char *>("say word now"));
  XmTextSetSelection(body, 4, 8, XtLastTimestampProcessed(XtDisplay(body)));
  Choose("*StylePane", "cascadeButton2", 0);
  Display *dpy = XtDisplay(body);
  Window win = XtWindow(body);
  std::vector<char> buf(64);
  unsigned long got = 0;
  long id = 0;
  // A successful start locks the clipboard until XmClipboardEndRetrieve; the assertion leaves the
  // test early only when the start did not succeed.
  ASSERT_EQ(XmClipboardSuccess, XmClipboardStartRetrieve(dpy, win, CurrentTime));
  XmClipboardRetrieve(dpy, win, const_cast<char *>("STRING"), buf.data(), buf.size() - 1, &got,
                      &id);
  XmClipboardEndRetrieve(dpy, win);
  EXPECT_EQ("word", std::string(buf.data(), got));
}

TEST_F(HtmlEditor, AutomaticAndManualPreview) {
  // Set before Open, since the editor is expected to start in the project's mode: the manual
  // preview button is then insensitive.
  prj_->Options->AutoHtml = 1;
  Open();
  EXPECT_FALSE(XtIsSensitive(Find("*pushButton1")));
  XmTextInsert(Body(), 0, const_cast<char *>("<p>one</p>"));
  EXPECT_EQ("<html>\n<body>\n<p>one</p>\n</body>\n</html>\n", Preview());

  // A long body previews whole.
  std::string lots(20000, 'a');
  XmTextSetString(Body(), const_cast<char *>(lots.c_str()));
  EXPECT_EQ("<html>\n<body>\n" + lots + "\n</body>\n</html>\n", Preview());

  Choose("*OptionSubmenu", "cascadeButton2");
  EXPECT_EQ(0, prj_->Options->AutoHtml);
  EXPECT_TRUE(XtIsSensitive(Find("*pushButton1")));
  // In manual mode the new text stays out of the preview, which still shows the long body, until
  // the button is pressed.
  XmTextSetString(Body(), const_cast<char *>("<p>two</p>"));
  EXPECT_EQ("<html>\n<body>\n" + lots + "\n</body>\n</html>\n", Preview());
  XtCallCallbacks(Find("*pushButton1"), XmNactivateCallback, nullptr);
  EXPECT_EQ("<html>\n<body>\n<p>two</p>\n</body>\n</html>\n", Preview());
  Choose("*OptionSubmenu", "cascadeButton1");
  EXPECT_EQ(1, prj_->Options->AutoHtml);
}

// The pictures of the body are read at every keystroke of the preview: a
// FIFO among them is never waited on, and the status line names it once.
TEST_F(HtmlEditor, AFifoAmongThePicturesIsLeftOutAndNamedOnce) {
  quontest::StatusLine line;
  prj_->Options->AutoHtml = 1;
  const std::string fifo = dir_.File("pipe.gif");
  // Opening a FIFO for reading normally blocks while nobody has it open for writing, so a preview
  // that simply read it would hang.
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  quontest::FifoWatch watch(fifo);
  Open();
  XmTextInsert(Body(), 0, const_cast<char *>("<img src=\"pipe.gif\">"));
  quontest::Pump();
  EXPECT_EQ(quontest::PictureLeftOut(fifo), line.Text());
  // The line is emptied after the first message, so a repeated one from the three inserts below
  // would show up in the last check.
  SetQuickHelpText(GetMainQuickHelpLine(), "");
  for (const char *key : {"<p>", "a", "</p>"}) {
    XmTextInsert(Body(), XmTextGetLastPosition(Body()), const_cast<char *>(key));
    quontest::Pump();
  }
  EXPECT_EQ("", line.Text());
  EXPECT_FALSE(watch.Waited());
}

TEST_F(HtmlEditor, SaveChecksTheBodyFirst) {
  Open();
  // With both fields empty the warning is about the body. A single blank counts as a body. The
  // case that saves has to stay last, because the others expect title_ to be null still.
  struct Case {
    const char *header, *body;
    const char *box; /* the warning's text, or NULL: saved */
  } cases[] = {{"", "", "NO BODY TEXT"},
               {"Head", "", "NO BODY TEXT"},
               {"", " ", "NO HEADER"},
               {"Head", " ", nullptr}};
  for (const Case &c : cases) {
    XmTextFieldSetString(Header(), const_cast<char *>(c.header));
    XmTextSetString(Body(), const_cast<char *>(c.body));
    Choose("*FilePane", "Save");
    Widget box = Box("messageDialog");
    if (c.box) {
      ASSERT_NE(nullptr, box) << c.header << "/" << c.body;
      EXPECT_NE(std::string::npos, quontest::MessageText(box).find(c.box));
      EXPECT_EQ(nullptr, title_);
      // The warning is removed so that the next round's lookup cannot find it again.
      XtDestroyWidget(XtParent(box));
      quontest::Pump();
    } else {
      EXPECT_EQ(nullptr, box);
      EXPECT_STREQ("Head", title_);
      EXPECT_STREQ(" ", body_);
      EXPECT_EQ("Values saved", TextOf(StatusField()));
    }
  }
}

TEST_F(HtmlEditor, DeleteEntryLeavesNoTexts) {
  title_ = S("Head");
  body_ = S("Body");
  Open();
  EXPECT_EQ("Head", TextOf(Header()));
  EXPECT_EQ("Body", TextOf(Body()));
  Choose("*FilePane", "cascadeButton3");
  EXPECT_EQ(nullptr, title_);
  EXPECT_EQ(nullptr, body_);
  EXPECT_EQ(nullptr, HtmlEditor_GetForm());
}

TEST_F(HtmlEditor, ChangedHeaderAsksBeforeExit) {
  title_ = S("Head");
  body_ = S("Body");
  // One changed field, header or body, is enough for the question. A round can open a new editor
  // because the one before ended closed.
  struct Case {
    bool header, body, asks;
  } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
  for (const Case &c : cases) {
    Open();
    if (c.header) XmTextFieldSetString(Header(), const_cast<char *>("Other"));
    if (c.body) XmTextInsert(Body(), 0, const_cast<char *>("x"));
    Choose("*FilePane", "Quit");
    if (c.asks) {
      Widget box = Box("messageDialog");
      ASSERT_NE(nullptr, box);
      EXPECT_NE(nullptr, HtmlEditor_GetForm());
      // OK leaves without saving: title_ keeps "Head", which the next round loads again instead of
      // "Other".
      quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
    }
    EXPECT_EQ(nullptr, HtmlEditor_GetForm()) << c.header << c.body;
    EXPECT_STREQ("Head", title_);
  }
  DBG_FREE(title_);
  DBG_FREE(body_);
  // TearDown frees these members too, so they must not keep the old addresses.
  title_ = body_ = nullptr;
}

// The boxes that choose a file to insert or a picture speak the builder's
// language.
TEST_F(HtmlEditor, FileBoxesSpeakTheBuildersLanguage) {
  SetLanguage(1);
  Open();
  const struct {
    const char *menu, *entry, *box;
  } boxes[] = {{"*FilePane", "Insert", "InsertFile"},
               {"*LinkPane", "cascadeButton5", "LoadHtmlGraphicsBox"}};
  for (const auto &b : boxes) {
    SCOPED_TRACE(b.box);
    quontest::ChooseFromMenu(Entry(b.menu, b.entry));
    Widget box = nullptr;
    ASSERT_TRUE(quontest::PumpUntil([&] { return (box = Box(b.box)) != nullptr; }));
    EXPECT_EQ(quontest::FileBoxLabels(box), quontest::CatalogueFileBoxLabels());
    // The literal pins the German text; comparing with the catalogue alone would also hold if both
    // sides used the wrong language.
    EXPECT_EQ(quontest::CompoundText(box, XmNcancelLabelString), "Abbruch");
    quontest::ClickClosing(XmFileSelectionBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  }
  SetLanguage(0);
}

TEST_F(HtmlEditor, GraphicAndHyperlink) {
  Open();
  // A directory chosen as the picture: inserted, nothing stored.
  Choose("*LinkPane", "cascadeButton5");
  Widget box = Box("LoadHtmlGraphicsBox");
  ASSERT_NE(nullptr, box);
  std::string dir = dir_.Path() + "/";
  // The callback data is filled by hand as Motif would pass it on OK. The two compound strings are
  // the test's own and are freed after the callbacks have returned.
  XmFileSelectionBoxCallbackStruct cbs{};
  cbs.reason = XmCR_OK;
  cbs.value = XmStringCreateLocalized(const_cast<char *>(dir.c_str()));
  cbs.dir = XmStringCreateLocalized(const_cast<char *>(dir.c_str()));
  XtCallCallbacks(box, XmNokCallback, &cbs);
  XmStringFree(cbs.value);
  XmStringFree(cbs.dir);
  quontest::Pump();
  EXPECT_EQ("\n<p><img src=\"" + dir + "\"><p>\n", TextOf(Body()));
  EXPECT_EQ(0, GetDefaultLength("HtmlGraphicDir"));

  // No documented entries: the information box.
  Choose("*LinkPane", "cascadeButton6");
  box = Box("messageDialog");
  ASSERT_NE(nullptr, box);
  EXPECT_NE(std::string::npos,
            quontest::MessageText(box).find("There are no hyperlinks availible yet."));
  XtDestroyWidget(XtParent(box));
  quontest::Pump();

  // With entries: the sorted list; OK inserts the link at the cursor.
  DlgRec *dlg = Append(&prj_->Dialogs, Dlg("Dlg"));
  dlg->HObj = S("");
  XmTextSetString(Body(), const_cast<char *>(""));
  Choose("*LinkPane", "cascadeButton6");
  box = Box("selectionBox1");
  ASSERT_NE(nullptr, box);
  Widget list = XmSelectionBoxGetChild(box, XmDIALOG_LIST);
  int count = 0;
  XtVaGetValues(list, XmNitemCount, &count, nullptr);
  EXPECT_EQ(1, count);
  // True makes the list report the selection through its callbacks, as a click would.
  XmListSelectPos(list, 1, True);
  quontest::Click(XmSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_EQ("<a href=\"Dlg.html#\">Dlg.html#</a>\n", TextOf(Body()));
}

}  // namespace
