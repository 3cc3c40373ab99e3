/*
 * Opens editors on a small project and drives their menus, mostly by calling the widgets'
 * callbacks directly, then reads back the text, the selection and the boxes left open. The fixture
 * builds the project afresh for each test, and Open notes every editor it creates in opened_, so
 * that TearDown can close it before the project is discarded. A loop that closes its own editor
 * therefore empties opened_ as well. Boxes appear and go through the event loop, which is why a
 * Pump stands between an action and its check. The two tests at the end use no editor: they feed
 * prototype lines and a data file straight to the functions behind the Quonlib list.
 */
#include "designer/editmenu.h"

#include "designer/editor.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/delete.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "support/fileboxlabels.h"
#include "support/files.h"
#include "support/xtest.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/FileSB.h>
#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/SeparatoG.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace treetest;

// Xt destroys in two phases: the flag is set at once, the memory goes later. A widget in between
// still has a pointer but must not be destroyed a second time.
bool Alive(Widget w) { return w && !w->core.being_destroyed; }

void Write(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string Shown(EditorRec *ed) {
  char *t = XmTextGetString(ed->text);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

// Motif returns null when nothing is selected, so "" stands for "no selection" in the case tables.
std::string Selected(EditorRec *ed) {
  char *t = XmTextGetSelection(ed->text);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

/* The menus of the editor as "Label: name name ..." joined by "; ". */
std::string Menus(EditorRec *ed) {
  Widget bar = quontest::FindByName(ed->shell, "menu");
  if (!bar) return "(no menu bar)";
  std::string out;
  CompositeWidget c = reinterpret_cast<CompositeWidget>(bar);
  for (Cardinal i = 0; i < c->composite.num_children; i++) {
    Widget cascade = c->composite.children[i];
    if (!XtIsManaged(cascade)) continue;
    if (!out.empty()) out += "; ";
    out += quontest::GetLabelText(cascade) + ":";
    Widget sub = nullptr;
    XtVaGetValues(cascade, XmNsubMenuId, &sub, nullptr);
    // A cascade without a submenu stays in the result as its bare label, such as "Help:".
    if (!sub) continue;
    CompositeWidget m = reinterpret_cast<CompositeWidget>(sub);
    for (Cardinal j = 0; j < m->composite.num_children; j++) {
      Widget e = m->composite.children[j];
      // Separators come as widgets and as gadgets, two unrelated classes, so both tests are
      // needed. Entries are listed by widget name, which unlike the label does not change with the
      // language.
      if (XtIsManaged(e) && !XmIsSeparator(e) && !XmIsSeparatorGadget(e))
        out += std::string(" ") + XtName(e);
    }
  }
  return out;
}

/* A current project: dialogs "Dlg1" and "main" (button "ok", global, with
   the callback "OkCb"); function "sum". */
class EditMenu : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    main_ = quontest::MainWindowForm();
    prj_ = Prj();
    // The directory is stored with its closing slash.
    prj_->ProDir = S((dir_.Path() + "/").c_str());
    prj_->ProName = S("calc");
    Append(&prj_->Dialogs, Dlg("Dlg1"));
    dlg_ = Append(&prj_->Dialogs, Dlg("main"));
    dlg_->Containers = Ct("form");
    ok_ = Put(dlg_->Containers, W("ok"));
    // The Widgets list offers global widgets; without this flag it has nothing to show and gives a
    // warning instead.
    ok_->GlobVar = 1;
    AddCb(ok_, Cb("OkCb"));
    Functions(prj_, {"int sum(int a, int b)\n{\n  return a + b;\n}\n", "void bare"});
    SetCurrentProject(prj_);
  }
  // Editors go first, while the project they edit is still current and allocated. The Pump then
  // lets Xt finish the pending destruction before the base class takes the display down.
  void TearDown() override {
    for (EditorRec *ed : opened_)
      if (Alive(ed->shell)) EditDestroy(ed);
    SetCurrentProject(nullptr);
    DiscardProject(prj_);
    quontest::Pump();
    XTest::TearDown();
  }
  // The result may be null, and then nothing is recorded; callers that go on to use the editor
  // check it themselves.
  EditorRec *Open(const char *name, WidRec *owner, int kind, int context) {
    EditorRec *ed = EditCreate(main_, name, owner, kind, 0, context);
    quontest::Pump();
    if (ed) opened_.push_back(ed);
    return ed;
  }
  EditorRec *Header(const char *text) {
    // The header text must be in the model before the editor opens, because the editor loads it
    // from there.
    DBG_REPLACE(&prj_->Header, text);
    return Open("Project Header", nullptr, EDIT_HEADER, EDIT_CONTEXT_MAIN);
  }
  /* Opens a list from the Functions menu, picks the text and presses Add. */
  void Pick(EditorRec *ed, const char *entry, const char *boxName, const char *value) {
    Widget item = quontest::FindByName(ed->shell, entry);
    // A failed ASSERT leaves just this helper, not the test that called it; the caller's own
    // checks still run.
    ASSERT_NE(item, nullptr) << entry;
    XtCallCallbacks(item, XmNactivateCallback, nullptr);
    quontest::Pump();
    Widget box = quontest::NewestBox(ed->shell, boxName);
    ASSERT_NE(box, nullptr) << entry;
    /* Add with the value chosen, as the box calls it. */
    XmTextSetString(XmSelectionBoxGetChild(box, XmDIALOG_TEXT), const_cast<char *>(value));
    XmSelectionBoxCallbackStruct cbs{};
    cbs.reason = XmCR_OK;
    // The compound string belongs to this function and must outlive the callback, so it is freed
    // after the call.
    cbs.value = XmStringCreateLocalized(const_cast<char *>(value));
    cbs.length = XmStringLength(cbs.value);
    XtCallCallbacks(box, XmNokCallback, &cbs);
    XmStringFree(cbs.value);
    quontest::Pump();
    EXPECT_EQ(quontest::NewestBox(ed->shell, boxName), nullptr) << entry; /* closed */
  }
  quontest::TempDir dir_;
  quontest::EnvOverride quon_{"QUON", getenv("QUON_SOURCE_DIR") ? getenv("QUON_SOURCE_DIR") : ""};
  Widget main_ = nullptr;
  PrjRec *prj_ = nullptr;
  DlgRec *dlg_ = nullptr;
  WidRec *ok_ = nullptr;
  std::vector<EditorRec *> opened_;
};

// The rows differ in one respect at a time where possible: the named callback gains "Cbs" in its
// Functions menu when it has an owner, and loses Search and Functions in the search context.
// Compile and SaveReturn appear in the designer row alone.
TEST_F(EditMenu, MenusFollowKindContextAndOwner) {
  const std::string tail = "; Edit: Cut Copy Paste SelectAll";
  const std::string search = "; Search: Search Replace";
  struct {
    const char *name;
    bool owner;
    int kind, context;
    std::string menus;
  } const cases[] = {
      {"calc", false, EDIT_SOURCE, EDIT_CONTEXT_MAIN,
       "File: Insert Print Quit" + tail + search + "; Help:"},
      {"Project Header", false, EDIT_HEADER, EDIT_CONTEXT_MAIN,
       "File: Insert Print Save SaveQuit SaveProject Quit" + tail + search + "; Help:"},
      {"OkCb", true, EDIT_CALLBACK, EDIT_CONTEXT_DESIGNER,
       "File: Insert Print Compile Save SaveReturn SaveQuit SaveProject Quit" + tail + search +
           "; Functions: Cbs Dialogs Procedures Quonlib Widgets; Help:"},
      {"OkCb", false, EDIT_CALLBACK_NAMED, EDIT_CONTEXT_MAIN,
       "File: Insert Print Save SaveQuit SaveProject Quit" + tail + search +
           "; Functions: Dialogs Procedures Quonlib Widgets; Help:"},
      {"OkCb", true, EDIT_CALLBACK_NAMED, EDIT_CONTEXT_MAIN,
       "File: Insert Print Save SaveQuit SaveProject Quit" + tail + search +
           "; Functions: Cbs Dialogs Procedures Quonlib Widgets; Help:"},
      {"OkCb", true, EDIT_CALLBACK_NAMED, EDIT_CONTEXT_SEARCH,
       "File: Insert Print Save SaveQuit SaveProject Quit" + tail + "; Help:"},
      {"main", false, EDIT_FINIT, EDIT_CONTEXT_MAIN,
       "File: Insert Print Save SaveQuit SaveProject Quit" + tail + search +
           "; Functions: Procedures Quonlib Widgets; Help:"},
  };
  for (const auto &c : cases) {
    EditorRec *ed = Open(c.name, c.owner ? ok_ : nullptr, c.kind, c.context);
    ASSERT_NE(ed, nullptr) << c.kind;
    EXPECT_EQ(Menus(ed), c.menus) << c.kind << " in context " << c.context;
    EditDestroy(ed);
    // EditDestroy has ended this editor, so its pointer must leave the list before TearDown looks
    // at ed->shell.
    opened_.clear();
    quontest::Pump();
  }
}

// With the cursor between "<" and ">", choosing "void QListDeleteAll(Widget w);" must give
// "<QListDeleteAll(Widget w);>" with "Widget w" selected, ready to be typed over. A project
// function gives its name and parameters without a selection, and an unknown one leaves "<>" as it
// was.
TEST_F(EditMenu, InsertListsPutTheirCallAtTheCursor) {
  struct {
    const char *entry, *box, *value;
    std::string inserted, selected;
  } const cases[] = {
      {"Quonlib", "Quonlib", "void QListDeleteAll(Widget w);", "QListDeleteAll(Widget w);",
       "Widget w"},
      {"Quonlib", "Quonlib", "char *QStringGetText(XmString string);",
       "QStringGetText(XmString string);", "XmString string"},
      {"Procedures", "Selection", "sum", "sum(int a, int b);", ""},
      {"Procedures", "Selection", "nosuch", "", ""},
      {"Dialogs", "Selection", "Dlg1", "Dlg1_Create(XtParent(parent));", ""},
      {"Widgets", "Selection", "ok", "ok", ""},
  };
  for (const auto &c : cases) {
    EditorRec *ed = Open("OkCb", ok_, EDIT_CALLBACK, EDIT_CONTEXT_DESIGNER);
    ASSERT_NE(ed, nullptr);
    XmTextSetString(ed->text, const_cast<char *>("<>"));
    XmTextSetInsertionPosition(ed->text, 1);
    Pick(ed, c.entry, c.box, c.value);
    EXPECT_EQ(Shown(ed), "<" + c.inserted + ">") << c.value;
    EXPECT_EQ(Selected(ed), c.selected) << c.value;
    EditDestroy(ed);
    opened_.clear();
    quontest::Pump();
  }
}

// A changeCounter of 0 means "changed". The empty file is the hard case: the text stays "ab", yet
// the counter must still drop to 0. The other file goes in at position 1, turning "ab" into
// "ax\ny\nb".
TEST_F(EditMenu, InsertingAFileMarksTheEditorChangedEvenWhenEmpty) {
  struct {
    const char *content;
    std::string shown;
  } const cases[] = {{"", "ab"}, {"x\ny\n", "ax\ny\nb"}};
  for (const auto &c : cases) {
    std::string path = dir_.Path() + "/insert.txt";
    Write(path, c.content);
    EditorRec *ed = Header("ab");
    XmTextSetInsertionPosition(ed->text, 1);
    // Loading the header must not count as a change, or the later check for 0 would prove nothing.
    ASSERT_NE(ed->changeCounter, 0);
    XtCallCallbacks(quontest::FindByName(ed->shell, "Insert"), XmNactivateCallback, nullptr);
    quontest::Pump();
    Widget box = quontest::NewestBox(ed->shell, "InsertFile");
    ASSERT_NE(box, nullptr);
    XmString value = XmStringCreateLocalized(const_cast<char *>(path.c_str()));
    XmFileSelectionBoxCallbackStruct cbs{};
    cbs.reason = XmCR_OK;
    cbs.value = value;
    XtCallCallbacks(box, XmNokCallback, &cbs);
    XmStringFree(value);
    quontest::Pump();
    EXPECT_EQ(Shown(ed), c.shown);
    EXPECT_EQ(ed->changeCounter, 0);
    EXPECT_EQ(quontest::NewestBox(ed->shell, "InsertFile"), nullptr);
    EditDestroy(ed);
    opened_.clear();
    quontest::Pump();
  }
}

// The Insert box speaks the builder's language.
TEST_F(EditMenu, TheInsertBoxSpeaksTheBuildersLanguage) {
  // The language is switched before the editor and its box are built, so both take their labels
  // from the new one.
  SetLanguage(1);
  EditorRec *ed = Header("ab");
  quontest::ChooseFromMenu(quontest::FindByName(ed->shell, "Insert"));
  Widget box = nullptr;
  ASSERT_TRUE(quontest::PumpUntil(
      [&] { return (box = quontest::NewestBox(ed->shell, "InsertFile")) != nullptr; }));
  EXPECT_EQ(quontest::FileBoxLabels(box), quontest::CatalogueFileBoxLabels());
  // A literal German word guards against both sides of the comparison above falling back to the
  // same wrong language.
  EXPECT_EQ(quontest::CompoundText(box, XmNcancelLabelString), "Abbruch");
  quontest::ClickClosing(XmFileSelectionBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  SetLanguage(0);
}

TEST_F(EditMenu, WidgetsWithoutAnyGiveTheAttentionBox) {
  // "ok" is the project's sole widget, so clearing its flag leaves no global one.
  ok_->GlobVar = 0;
  EditorRec *ed = Open("OkCb", ok_, EDIT_CALLBACK, EDIT_CONTEXT_DESIGNER);
  XtCallCallbacks(quontest::FindByName(ed->shell, "Widgets"), XmNactivateCallback, nullptr);
  quontest::Pump();
  Widget box = quontest::NewestBox(ed->shell, "Warning");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box), "No global widgets defined.");
  EXPECT_EQ(quontest::NewestBox(ed->shell, "Selection"), nullptr);
}

// The call is the prototype without its return type and pointer stars, cut after the semicolon:
// "int  * QPtr (void); trailing" gives "QPtr (void);" and the name "QPtr". A line without a blank
// has no call but is still its own name.
TEST(QuonLibList, CallsAndNamesOfPrototypes) {
  struct {
    const char *line, *call, *name;
  } const cases[] = {
      {"void XtManageChild(Widget w);", "XtManageChild(Widget w);", "XtManageChild"},
      {"char **QSplit(char *t);", "QSplit(char *t);", "QSplit"},
      {"int  * QPtr (void); trailing", "QPtr (void);", "QPtr"},
      {"Widget QMake(void)", "QMake(void)", "QMake"},
      {"nospace", "", "nospace"},
      {"", "", ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(QuonLibCall(c.line), c.call) << c.line;
    EXPECT_EQ(PrototypeName(c.line), c.name) << c.line;
  }
}

TEST(QuonLibList, ADamagedFileGivesTheLinesItHas) {
  quontest::TempDir dir;
  quontest::EnvOverride quon("QUON", dir.Path().c_str());
  EXPECT_TRUE(ReadQuonLibList().empty()); /* no file */
  ASSERT_EQ(system(("mkdir -p " + dir.Path() + "/data").c_str()), 0);
  // At 5012 characters this line would show a reader with a fixed, shorter buffer by coming back
  // split or cut.
  std::string longLine = "int QLong(" + std::string(5000, 'x') + ");";
  // The file mixes a CR LF ending, the long line, a line of two NUL bytes and a last line without
  // a newline. The NULs need an explicit length, since a plain literal would end at the first.
  Write(dir.Path() + "/data/quonlib.man",
                       "int QOne(void);\r\n" + longLine + "\n" + std::string("\0\0", 2) + "\nint QLast(void);");
  std::vector<std::string> lines = ReadQuonLibList();
  // The line of NULs counts as one of the four, so the last prototype is found at index 3.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "int QOne(void);");
  EXPECT_EQ(lines[1], longLine);
  EXPECT_EQ(lines[3], "int QLast(void);");
}

}  // namespace
