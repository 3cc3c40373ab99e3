// A type's attribute page on a form with the common fields of an
// attribute-dialog level (identifier, resource name, OK, Help), for the
// type tests.
#pragma once
#include "types/pagekit.h"
#include "designer/disp.h"
#include "designer/dispint.h"
#include "designer/visdialog.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/destroy.h"
#include "model/fileops.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "support/compile_c.h"
#include "support/files.h"
#include "support/xtest.h"
#include "types/classmessage.h"
#include "types/static.h"
#include <X11/Shell.h>
#include <X11/extensions/XTest.h>
#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace quontest {

// Compiles the generated lines of widgets in one creation function after
// the includes, with the variables `ids` (", a, b") and "form1" declared
// and the header folder of the source tree's `includeDir` searched;
// answers the compiler's exit status.
inline int CompileCreationLines(const std::string &includes, const std::string &ids,
                                const std::string &lines, const std::string &includeDir) {
  const char *dir = getenv("QUON_SOURCE_DIR");
  std::string src = "#include <Xm/XmAll.h>\n" + includes + "Widget form1" + ids +
                    ";\nvoid create(void) {\n  Arg args[64];\n  Cardinal n = 0;\n" + lines +
                    "  (void)args; (void)n;\n}\n";
  int rc = CompileC(src, {"-std=gnu17", "-I" + std::string(dir ? dir : ".") + "/" + includeDir});
  EXPECT_EQ(0, rc) << src;
  return rc;
}

// What generating the record writes, in the dialog.
inline std::string GeneratedLines(WidRec *w, DlgRec *dlg) {
  return Written([&](FILE *f) {
    MsgGuard m;
    m->file = f;
    m->dialog = dlg;
    EXPECT_EQ(1, ClassMessage(MSG_GENERATE_WIDGET, nullptr, w, m.get()));
  });
}

// The lines of a widget with a user's resource: the type's own lines
// first, then the user's line of `resource`, then the creation line.
inline void ExpectUserLineAfterTypeLines(const std::string &lines, const std::string &typeLines,
                                         const char *resource, const char *creation) {
  size_t type = lines.find(typeLines);
  size_t users = lines.find(resource, type + 1);
  EXPECT_EQ(0u, type) << lines;
  ASSERT_NE(std::string::npos, users) << lines;
  EXPECT_LT(users, lines.find(creation)) << lines;
}

// The text a message answers for the record (the call-data messages with
// the callback named, the indexed ones with the 1-based index);
// "<unanswered>" when the type does not answer.
inline std::string TextAnswer(int msg, WidRec *w, const char *cbName = nullptr, int index = 0) {
  MsgGuard m;
  if (cbName) m->cbName = DbgStrdup(cbName, "test", 0);
  m->count = index;
  if (ClassMessage(msg, nullptr, w, m.get()) != 1) return "<unanswered>";
  return m->text ? m->text : "";
}

// What a list is asked with: the count message, then the list message with
// room for the count.
struct ListReply {
  bool counted = false;  // the count message was answered
  bool listed = false;   // the list message was answered
  int count = 0;
  std::vector<std::string> names;
};
inline ListReply AskList(int countMsg, int listMsg, WidRec *w, const char *cbName) {
  ListReply r;
  MsgGuard m;
  if (cbName) m->cbName = DbgStrdup(cbName, "test", 0);
  if (ClassMessage(countMsg, nullptr, w, m.get()) != 1) return r;
  r.counted = true;
  r.count = m->count;
  std::vector<XmString> items(static_cast<size_t>(r.count > 0 ? r.count : 1), nullptr);
  m->items = items.data();
  if (ClassMessage(listMsg, nullptr, w, m.get()) != 1) return r;
  r.listed = true;
  for (int i = 0; i < r.count; i++) {
    r.names.push_back(XmStringPlainText(items[static_cast<size_t>(i)]));
    XmStringFree(items[static_cast<size_t>(i)]);
  }
  return r;
}

// A list answer: "<count>:" and the names joined by "|".
inline std::string ListAnswer(int countMsg, int listMsg, WidRec *w,
                              const char *cbName = nullptr) {
  ListReply r = AskList(countMsg, listMsg, w, cbName);
  if (!r.counted) return "<unanswered>";
  std::string all = std::to_string(r.count) + ":";
  if (!r.listed) return all + "<no list>";
  for (size_t i = 0; i < r.names.size(); i++) all += (i ? "|" : "") + r.names[i];
  return all;
}

// The names of a list answer; none when the type does not answer the count.
// A count answered without its list fails the test.
inline std::vector<std::string> ListItems(int countMsg, int listMsg, WidRec *w,
                                          const char *cbName = nullptr) {
  ListReply r = AskList(countMsg, listMsg, w, cbName);
  if (r.counted && !r.listed)
    ADD_FAILURE() << "a count of " << r.count << " answered without its list (message " << listMsg
                  << ")";
  return r.names;
}

// The Xt warnings issued while the trap lives.
class WarningTrap {
 public:
  WarningTrap() {
    Texts().clear();
    old_ = XtAppSetWarningHandler(quontest::App(), Record);
  }
  ~WarningTrap() { XtAppSetWarningHandler(quontest::App(), old_); }
  static std::vector<std::string> &Texts() {
    static std::vector<std::string> texts;
    return texts;
  }
  int Count(const std::string &text) const {
    int n = 0;
    for (const std::string &t : Texts()) n += t == text;
    return n;
  }

 private:
  static void Record(String text) { Texts().push_back(text ? text : ""); }
  XtErrorHandler old_;
};


struct TypePage {
  AttrDialogRec rec{};
  Widget form, ok, help;
  explicit TypePage(Widget parent) {
    form = XmCreateForm(parent, const_cast<char *>("page"), nullptr, 0);
    XtVaSetValues(form, XmNfractionBase, 40, nullptr);
    ok = XmCreatePushButton(parent, const_cast<char *>("ok"), nullptr, 0);
    help = XmCreatePushButton(parent, const_cast<char *>("help"), nullptr, 0);
    rec.IdField = XmCreateText(parent, const_cast<char *>("id"), nullptr, 0);
    rec.ResNameField = XmCreateText(parent, const_cast<char *>("res"), nullptr, 0);
    VisDialog_SetTopRec(&rec);
  }
  ~TypePage() { VisDialog_SetTopRec(nullptr); }
  // MSG_ADD_DIALOG for the record on the page form.
  int Open(WidRec *w) {
    MsgGuard m;
    m->page = &rec;
    m->widget = ok;
    m->helpButton = help;
    XtManageChild(form);
    return ClassMessage(MSG_ADD_DIALOG, form, w, m.get());
  }
  // What OK sends: MSG_SET_WIDGET onto the live widget, then MSG_SET_DATA.
  void Apply(WidRec *w, Widget live) {
    MsgGuard m;
    m->page = &rec;
    m->widget = live;
    EXPECT_EQ(1, ClassMessage(MSG_SET_WIDGET, nullptr, w, m.get()));
    m->widget = ok;
    EXPECT_EQ(1, ClassMessage(MSG_SET_DATA, nullptr, w, m.get()));
  }
  static std::string Text(Widget field) {
    char *s = XmIsTextField(field) ? XmTextFieldGetString(field) : XmTextGetString(field);
    std::string t = s ? s : "";
    XtFree(s);
    return t;
  }
  // The push button among the children of `parent` that shows the label.
  static Widget Button(Widget parent, const std::string &label) {
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(parent, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    for (Cardinal i = 0; i < n; i++)
      if (XmIsPushButton(kids[i]) && GetLabelText(kids[i]) == label) return kids[i];
    return nullptr;
  }
  static void SetText(Widget field, const char *text) {
    if (XmIsTextField(field))
      XmTextFieldSetString(field, const_cast<char *>(text));
    else
      XmTextSetString(field, const_cast<char *>(text));
  }
};

// A project with one dialog whose root is a static form, shown by the
// test's form; current project and dialog while the test runs.
class TypeDialogTest : public XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    prj = treetest::Prj();
    dlg = treetest::Append(&prj->Dialogs, treetest::Dlg("Main"));
    root = treetest::Append(&dlg->Containers, treetest::Ct("form1"));
    root->Self->Typ = WT_STATIC;
    root->Self->Live = form_;
    SetCurrentProject(prj);
    SetCurrentDialog(dlg);
  }
  void TearDown() override {
    if (page_) {
      page_.reset();
      DispSetPurpose(0);
    }
    VisDialog_SetTopRec(nullptr);
    SetCurrentDialog(nullptr);
    SetCurrentProject(nullptr);
    root->Self->Live = nullptr;
    FreeProject(prj);
    XTest::TearDown();
  }
  // A record of the type in the root form at the edges.
  WidRec *Place(const char *id, int typ, int left, int top, int right, int bottom) {
    WidRec *w = treetest::Put(root, treetest::W(id, typ));
    w->Left = left;
    w->Top = top;
    w->Right = right;
    w->Bottom = bottom;
    return w;
  }
  // The record's page on a fresh page form, opened for the purpose (the
  // page opened before goes).
  TypePage &OpenPage(WidRec *w, int purpose) {
    page_.reset();
    page_ = std::make_unique<TypePage>(form_);
    DispSetPurpose(purpose);
    EXPECT_EQ(1, page_->Open(w));
    return *page_;
  }

  PrjRec *prj = nullptr;
  DlgRec *dlg = nullptr;
  CtRec *root = nullptr;
  std::unique_ptr<TypePage> page_;
};

// One record's type keys written to and read from a project file, between
// the header and an end mark.
class TypeKeysTest : public ::testing::Test {
 protected:
  void TearDown() override { CloseProjectFile(); }
  void Save(WidRec *w) {
    ASSERT_EQ(OpenProjectFile(path_.c_str(), PRJ_OPEN_WRITE), 1);
    ASSERT_EQ(WriteProjectHeader(), 1);
    EXPECT_EQ(ClassMessage(MSG_SAVE_WIDGETS, nullptr, w, MsgGuard().get()), 1);
    FileOps.WriteInt("Next.Key", 1, "test", 0);
    ASSERT_EQ(CloseProjectFile(), 1);
  }
  // The code the read ended with; 0 when it went through to the end mark.
  int Load(WidRec *w) {
    EXPECT_EQ(OpenProjectFile(path_.c_str(), PRJ_OPEN_READ), 1);
    int version, release;
    EXPECT_EQ(CheckProjectHeader(&version, &release), 1);
    int code = 0;
    try {
      EXPECT_EQ(ClassMessage(MSG_LOAD_WIDGETS, nullptr, w, MsgGuard().get()), 1);
      int32_t next = 0;
      EXPECT_EQ(FileOps.ReadInt("Next.Key", &next, "test", 0), 1);
    } catch (const ProjectFileAbort &abort) {
      code = abort.Code();
    }
    CloseProjectFile();
    return code;
  }
  TempDir dir_{"quon-typekeys"};
  std::string path_ = dir_.File("p.prj");
};

// The designer's preview of a dialog whose root is a static form "form1"
// (400 x 300, grid 10) in a shell of its own, as the designer shows it, with
// the design-area controller; widgets are placed into it with the pointer.
class PlaceTest : public XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    prj = treetest::Prj();
    dlg = treetest::Append(&prj->Dialogs, treetest::Dlg("Main"));
    root = treetest::Append(&dlg->Containers, treetest::Ct("form1", WT_STATIC, 0, 0, 400, 300));
    ClassMessage(MSG_NEW, nullptr, root->Frame, nullptr);
    ClassMessage(MSG_NEW, nullptr, root->Self, nullptr);
    SetCurrentProject(prj);
    SetCurrentDialog(dlg);
    ASSERT_EQ(1, DispInit(0));
    XTestFakeMotionEvent(Dpy(), DefaultScreen(Dpy()), 1200, 1000, CurrentTime);
    Pump();
    shell = XtVaAppCreateShell("UserDialog", "Quon", topLevelShellWidgetClass, Dpy(),
                               XmNx, 40, XmNy, 40, nullptr);
    ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, shell, root->Self, nullptr));
    if (!XtIsManaged(root->Frame->Live)) XtManageChild(root->Frame->Live);
    VisAddCrossingHandlers(root->Self->Live);
    XtRealizeWidget(shell);
    ASSERT_TRUE(PumpUntil([&] { return quontest::Viewable(root->Self->Live); }));
  }
  void TearDown() override {
    if (DispState() && DispState()->busy) ButtonUp(1);
    while (VisDialog_OpenLevels() > 0) VisDialog_Close();
    DispClearUndo();
    if (shell) XtDestroyWidget(shell);
    Pump();
    SetCurrentDialog(nullptr);
    SetCurrentProject(nullptr);
    FreeProject(prj);
    DispFree();
    XTest::TearDown();
  }
  // Draws a new widget of the type from one point of the form to another.
  WidRec *Place(int typ, int x1, int y1, int x2, int y2) {
    DispSetNewType(typ);
    EXPECT_EQ(1, DispSetCommand(MODE_NEW));
    Widget area = root->Self->Live;
    PointerTo(area, x1, y1);
    ButtonDown(1);
    PointerTo(area, (x1 + x2) / 2, (y1 + y2) / 2);
    PointerTo(area, x2, y2);
    ButtonUp(1);
    WidRec *last = root->Widgets;
    while (last && last->Next) last = last->Next;
    return last;
  }

  PrjRec *prj = nullptr;
  DlgRec *dlg = nullptr;
  CtRec *root = nullptr;
  Widget shell = nullptr;
};

}  // namespace quontest
