#include "designer/editor.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/destroy.h"
#include "model/modelhelpers.h"
#include "model/project.h"
#include "support/xtest.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/CascadeB.h>
#include <Xm/RowColumn.h>
#include <Xm/Screen.h>
#include <string>
#include <vector>

namespace {

void F(void *p) { DbgFree(p, "test", 0); }

AttRec *Att(const char *id) {
  AttRec *a = DBG_NEW(AttRec);
  a->Type = 6;
  a->WidId = DbgStrdup(id, "test", 0);
  return a;
}

std::vector<std::string> Texts(XmString *list, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; i++) {
    char *t = nullptr;
    XmStringGetLtoR(list[i], const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &t);
    out.push_back(t ? t : "");
    XtFree(t);
    XmStringFree(list[i]);
  }
  F(list);
  return out;
}

// The sibling list of a widget as plain texts (empty for none).
std::vector<std::string> Siblings(WidRec *w, int withMenu) {
  int n = -1;
  XmString *list = GetSiblingNameList(w, &n, withMenu);
  if (!list) {
    EXPECT_EQ(n, 0);
    return {};
  }
  return Texts(list, n);
}

// A project with one dialog whose root container holds widgets A, B and a
// sub-container S with its own widget and one child C.
class Helpers : public ::testing::Test {
 protected:
  void SetUp() override {
    prj_ = NewProject("/tmp/h.prj");
    dlg_ = NewDialog("D");
    AddDialog(dlg_);
    root_ = NewContainer();
    root_->Self = Wid(1001, root_, "form");
    dlg_->Containers = root_;
    a_ = Add(root_, 1, "A");
    b_ = Add(root_, 2, "B");
    sub_ = NewContainer();
    sub_->Parent = root_;
    sub_->Self = Wid(1001, sub_, "S");
    AddContainer(sub_);
    c_ = Add(sub_, 3, "C");
  }
  void TearDown() override {
    FreeProject(prj_);
    SetCurrentProject(nullptr);
  }
  static WidRec *Wid(int typ, CtRec *owner, const char *id) {
    WidRec *w = NewWidget(nullptr);
    w->Typ = typ;
    w->Owner = owner;
    w->ID = DbgStrdup(id, "test", 0);
    return w;
  }
  static WidRec *Add(CtRec *ct, int typ, const char *id) {
    WidRec *w = Wid(typ, ct, id);
    AddWidget(w);
    return w;
  }
  PrjRec *prj_ = nullptr;
  DlgRec *dlg_ = nullptr;
  CtRec *root_ = nullptr, *sub_ = nullptr;
  WidRec *a_ = nullptr, *b_ = nullptr, *c_ = nullptr;
};

}  // namespace

TEST_F(Helpers, ProjectUsesWidgetTypeSearchesNestedContainers) {
  CtRec *deep = NewContainer();
  deep->Parent = sub_;
  deep->Self = Wid(1002, deep, "deep");
  AddContainer(deep);
  WidRec *viewer = Add(deep, 25, "viewer");
  EXPECT_EQ(ProjectUsesWidgetType(prj_, 25), 1);
  EXPECT_EQ(ProjectUsesWidgetType(prj_, 1002), 1);  // a container's own widget
  viewer->Children = Wid(30, deep, "child");         // children of widgets count
  EXPECT_EQ(ProjectUsesWidgetType(prj_, 30), 1);
  EXPECT_EQ(ProjectUsesWidgetType(prj_, 26), 0);
  EXPECT_EQ(ProjectUsesWidgetType(nullptr, 25), 0);

  // Frames and menu items are not searched.
  root_->Frame = Wid(WT_FRAME, root_, "frame");
  MenuRec *bar = DBG_NEW(MenuRec);
  bar->Items = Wid(22, nullptr, "item");
  dlg_->MenuBar = bar;
  EXPECT_EQ(ProjectUsesWidgetType(prj_, WT_FRAME), 0);
  EXPECT_EQ(ProjectUsesWidgetType(prj_, 22), 0);
}

TEST_F(Helpers, SiblingNameList) {
  int n = -1;
  // Siblings of A: B and the sub-container S, sorted; A itself is left out.
  EXPECT_EQ(Siblings(a_, 0), (std::vector<std::string>{"B", "S"}));
  // The only widget of a container has nothing to attach to.
  EXPECT_EQ(GetSiblingNameList(c_, &n, 0), nullptr);
  EXPECT_EQ(n, 0);
  // A container's own widget is attached within its parent.
  EXPECT_EQ(Siblings(sub_->Self, 0), (std::vector<std::string>{"A", "B"}));
  // No scope: the root container's own widget.
  EXPECT_EQ(GetSiblingNameList(root_->Self, &n, 1), nullptr);

  // With a menu bar and the menu flag, "PulldownMenu" is offered too.
  dlg_->MenuBar = DBG_NEW(MenuRec);
  EXPECT_EQ(Siblings(a_, 1),
            (std::vector<std::string>{"B", "PulldownMenu", "S"}));
  EXPECT_EQ(Siblings(a_, 0), (std::vector<std::string>{"B", "S"}));
  // A root container that belongs to no dialog of the project gives nothing.
  dlg_->Containers = nullptr;
  EXPECT_EQ(GetSiblingNameList(a_, &n, 1), nullptr);
  EXPECT_EQ(n, 0);
  dlg_->Containers = root_;
}

TEST(SortList, ByteOrder) {
  const char *in[] = {"b", "B", "a", "ab", ""};
  XmString list[5];
  for (int i = 0; i < 5; i++) list[i] = XmStringCreateLocalized(const_cast<char *>(in[i]));
  SortXmStrings(list, 5);
  EXPECT_EQ(Texts(static_cast<XmString *>(memcpy(DbgMalloc(sizeof list, "t", 0), list, sizeof list)), 5),
            (std::vector<std::string>{"", "B", "a", "ab", "b"}));
  SortXmStrings(nullptr, 3);  // nothing to do
}

TEST(SortList, PlainTextsInByteOrder) {
  char b[] = "b", B[] = "B", a[] = "a", ab[] = "ab";
  char *texts[] = {b, B, nullptr, a, ab};
  SortStrings(texts, 5);
  EXPECT_EQ(texts[0], nullptr); /* as "" */
  EXPECT_EQ(texts[1], B);
  EXPECT_EQ(texts[2], a);
  EXPECT_EQ(texts[3], ab);
  EXPECT_EQ(texts[4], b);
  SortStrings(nullptr, 2);

  /* Equal texts keep their order: no text before "", the first "x" before
     the second. */
  char x1[] = "x", x2[] = "x", empty[] = "";
  char *equal[] = {x1, empty, x2, nullptr};
  SortStrings(equal, 4);
  EXPECT_EQ(equal[0], empty);
  EXPECT_EQ(equal[1], nullptr);
  EXPECT_EQ(equal[2], x1);
  EXPECT_EQ(equal[3], x2);
}

TEST(SortList, CompareNoCaseForQsort) {
  const char *names[] = {"beta", "Alpha", "ALPHA2", "alpha", "Gamma", ""};
  qsort(names, 6, sizeof names[0], CompareNoCase);
  EXPECT_STREQ(names[0], "");
  EXPECT_EQ(CompareNoCase(&names[1], &names[2]), 0);  // Alpha and alpha are equal
  EXPECT_STREQ(names[3], "ALPHA2");
  EXPECT_STREQ(names[4], "beta");
  EXPECT_STREQ(names[5], "Gamma");
}

TEST_F(Helpers, FindChildById) {
  MenuRec *bar = DBG_NEW(MenuRec);
  bar->ID = DbgStrdup("menuBar", "test", 0);
  bar->Items = Wid(22, nullptr, "file");
  dlg_->MenuBar = bar;
  // The same answers from the walk and from a run's index.
  for (bool indexed : {false, true}) {
    SCOPED_TRACE(indexed ? "indexed" : "walked");
    ChildIdIndexScope *index = indexed ? new ChildIdIndexScope : nullptr;
    EXPECT_EQ(FindChildById(root_, "B"), b_);
    EXPECT_EQ(FindChildById(root_, "S"), sub_->Self);
    EXPECT_EQ(FindChildById(root_, "C"), nullptr);  // not a direct child
    EXPECT_EQ(FindChildById(sub_, "C"), c_);
    EXPECT_EQ(FindChildById(nullptr, "A"), nullptr);
    EXPECT_EQ(FindChildById(root_, nullptr), nullptr);
    EXPECT_EQ(FindChildById(root_, "menuBar"), nullptr) << "an entry is not the bar";
    delete index;
  }
  // A root container that hangs in no dialog has no bar: its widgets answer.
  dlg_->Containers = nullptr;
  for (bool indexed : {false, true}) {
    ChildIdIndexScope *index = indexed ? new ChildIdIndexScope : nullptr;
    EXPECT_EQ(FindChildById(root_, "B"), b_) << indexed;
    delete index;
  }
  dlg_->Containers = root_;
  EXPECT_EQ(FindMenuBarById(root_, "menuBar"), bar);
  EXPECT_EQ(FindMenuBarById(sub_, "menuBar"), nullptr);  // only for a root container
  EXPECT_EQ(FindMenuBarById(root_, "B"), nullptr);
}

TEST_F(Helpers, DropAttachmentsToDeletedWidget) {
  a_->Att[ATT_RIGHT] = Att("B");
  a_->Att[ATT_LEFT] = Att("S");
  a_->Att[ATT_TOP] = Att(nullptr);  // attached to the form
  sub_->Self->Att[ATT_BOTTOM] = Att("B");
  c_->Att[ATT_LEFT] = Att("B");  // another container: not a sibling
  DropAttachmentsTo(b_);
  EXPECT_EQ(a_->Att[ATT_RIGHT], nullptr);
  ASSERT_NE(a_->Att[ATT_LEFT], nullptr);
  EXPECT_STREQ(a_->Att[ATT_LEFT]->WidId, "S");
  EXPECT_NE(a_->Att[ATT_TOP], nullptr);
  EXPECT_EQ(sub_->Self->Att[ATT_BOTTOM], nullptr);
  EXPECT_NE(c_->Att[ATT_LEFT], nullptr);

  // A container's own widget drops nothing.
  a_->Att[ATT_RIGHT] = Att("S");
  DropAttachmentsTo(sub_->Self);
  EXPECT_NE(a_->Att[ATT_RIGHT], nullptr);
  DropAttachmentsTo(nullptr);
}

TEST_F(Helpers, RenameAttachmentRefs) {
  a_->Att[ATT_RIGHT] = Att("B");
  a_->Att[ATT_BOTTOM] = Att("B");
  sub_->Self->Att[ATT_TOP] = Att("B");
  c_->Att[ATT_TOP] = Att("B");
  dlg_->Init = DbgStrdup("XtManageChild(B); /* B */ Bx = 1;", "test", 0);
  RenameAttachmentRefs(prj_, b_, "B2");
  EXPECT_STREQ(dlg_->Init, "XtManageChild(B2); /* B2 */ Bx = 1;");  // whole identifiers
  F(dlg_->Init);
  dlg_->Init = nullptr;
  EXPECT_STREQ(a_->Att[ATT_RIGHT]->WidId, "B2");
  EXPECT_STREQ(a_->Att[ATT_BOTTOM]->WidId, "B2");
  EXPECT_STREQ(sub_->Self->Att[ATT_TOP]->WidId, "B2");
  EXPECT_STREQ(c_->Att[ATT_TOP]->WidId, "B");  // not a sibling
  EXPECT_STREQ(b_->ID, "B");                    // the caller renames the widget
  RenameAttachmentRefs(prj_, b_, nullptr);
  RenameAttachmentRefs(prj_, nullptr, "x");
}

TEST_F(Helpers, FreeAttachmentsBySideCode) {
  struct Case {
    int code;
    bool left, right, top, bottom;  // what remains
  } cases[] = {
      {0, false, false, false, false}, {1, true, false, true, true},
      {2, true, true, false, true},    {3, true, true, true, false},
      {4, true, true, true, true},     {-1, true, true, true, true},
  };
  for (const Case &c : cases) {
    for (int s = 0; s < 4; s++) a_->Att[s] = Att("B");
    FreeAttachments(a_, c.code);
    EXPECT_EQ(a_->Att[ATT_LEFT] != nullptr, c.left) << c.code;
    EXPECT_EQ(a_->Att[ATT_RIGHT] != nullptr, c.right) << c.code;
    EXPECT_EQ(a_->Att[ATT_TOP] != nullptr, c.top) << c.code;
    EXPECT_EQ(a_->Att[ATT_BOTTOM] != nullptr, c.bottom) << c.code;
    FreeAttachments(a_, 0);
  }
  FreeAttachments(nullptr, 0);
}

TEST_F(Helpers, FreeWidgetAttachmentsKeepsTheFormAndPositions) {
  const int types[4] = {ATTACH_WIDGET, ATTACH_OPPOSITE_WIDGET, ATTACH_FORM, ATTACH_POSITION};
  for (int s = 0; s < 4; s++) {
    a_->Att[s] = Att(s < 2 ? "B" : nullptr);
    a_->Att[s]->Type = types[s];
  }
  FreeWidgetAttachments(a_);
  EXPECT_EQ(a_->Att[0], nullptr);
  EXPECT_EQ(a_->Att[1], nullptr);
  EXPECT_NE(a_->Att[2], nullptr);
  EXPECT_NE(a_->Att[3], nullptr);
  FreeAttachments(a_, FREE_ATT_ALL);
  FreeWidgetAttachments(nullptr);
}

class HelpersX : public quontest::XTest {};

TEST_F(HelpersX, PixelsToDialogUnits) {
  quontest::MainWindowForm();
  DlgRec dlg{};
  dlg.Unit = 0;
  EXPECT_EQ(PixelsToDialogUnitsX(&dlg, 100), 100);
  dlg.Unit = 5;
  EXPECT_EQ(PixelsToDialogUnitsY(&dlg, 100), 100);
  // The test server's screen: 1280 x 1024 pixels on 325 x 260 mm (100 dpi);
  // font units set here to 8 x 16 pixels. 100 pixels are about 2540
  // hundredths of a millimetre, 1000 thousandths of an inch and 7200
  // hundredths of a point (Motif's integer steps round them down), and 1250
  // (across) or 625 (down) hundredths of a font unit.
  Widget mw = quontest::MainWindowForm();
  Widget screen = XmGetXmScreen(XtScreen(mw));
  int hfu = 0, vfu = 0;
  XtVaGetValues(screen, XmNhorizontalFontUnit, &hfu, XmNverticalFontUnit, &vfu, nullptr);
  XtVaSetValues(screen, XmNhorizontalFontUnit, 8, XmNverticalFontUnit, 16, nullptr);
  struct {
    unsigned char unit;
    int across, down;
  } cases[] = {{Xm100TH_MILLIMETERS, 2530, 2530},
               {Xm1000TH_INCHES, 996, 996},
               {Xm100TH_POINTS, 7167, 7167},
               {Xm100TH_FONT_UNITS, 1250, 625}};
  for (auto &c : cases) {
    dlg.Unit = c.unit;
    EXPECT_EQ(PixelsToDialogUnitsX(&dlg, 100), c.across) << "unit " << int(c.unit);
    EXPECT_EQ(PixelsToDialogUnitsY(&dlg, 100), c.down) << "unit " << int(c.unit);
  }
  XtVaSetValues(screen, XmNhorizontalFontUnit, hfu, XmNverticalFontUnit, vfu, nullptr);
  dlg.Unit = 1;
  EXPECT_NE(PixelsToDialogUnitsX(&dlg, 100), 100);
  EXPECT_EQ(PixelsToDialogUnitsX(nullptr, 7), 7);
}

TEST_F(HelpersX, MenuHasManagedSubmenu) {
  DlgRec dlg{};
  EXPECT_EQ(MenuHasManagedSubmenu(&dlg), 0);
  Widget bar = XmCreateMenuBar(form_, const_cast<char *>("bar"), nullptr, 0);
  Widget pulldown = XmCreatePulldownMenu(bar, const_cast<char *>("pd"), nullptr, 0);
  Widget cascade = XtVaCreateManagedWidget("file", xmCascadeButtonWidgetClass, bar,
                                           XmNsubMenuId, pulldown, NULL);
  Widget plain = XtVaCreateManagedWidget("edit", xmCascadeButtonWidgetClass, bar, NULL);
  XtManageChild(bar);
  WidRec first{}, second{};
  first.Live = plain;
  first.Next = &second;
  second.Live = cascade;
  MenuRec menu{};
  menu.Items = &first;
  dlg.MenuBar = &menu;
  quontest::Pump();
  EXPECT_EQ(MenuHasManagedSubmenu(&dlg), 0);
  // Posting the pulldown (as a click on its entry does) manages it.
  // Posting needs a pointer grab; mark the pulldown managed the way a post
  // leaves it.
  pulldown->core.managed = True;
  EXPECT_EQ(MenuHasManagedSubmenu(&dlg), 1);
  pulldown->core.managed = False;
  EXPECT_EQ(MenuHasManagedSubmenu(&dlg), 0);
}

namespace {

// Exit code 0 when the first two editor records of this process carry the
// ids 1 and 2.
int FirstIdsOfARun() {
  EditorRec *first = NewEditorRec();
  EditorRec *second = NewEditorRec();
  bool ok = first->id == 1 && second->id == 2 && !first->shell && !first->owner;
  EditDiscard(first);
  EditDiscard(second);
  return ok ? 0 : 1;
}

}  // namespace

TEST(EditorRecords, RunningIds) {
  // A fresh process starts the count at 1, whatever ran before in this one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exit(FirstIdsOfARun()), testing::ExitedWithCode(0), "");
  EditorRec *a = NewEditorRec();
  EditorRec *b = NewEditorRec();
  EXPECT_EQ(b->id, a->id + 1);
  EditDiscard(a);
  EditDiscard(b);
}
