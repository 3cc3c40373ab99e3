// The widget attribute dialog on the private Xvfb: placing with and without
// editing, OK's checks and messages, Cancel, the attachment frame, nested
// levels, and a push button placed, named, saved and loaded again.
#include "designer/designer_fixture.h"

#include "types/pagekit.h"
#include "model/geometry.h"
#include "model/panes.h"
#include "model/saveload.h"
#include "model/visitors.h"
#include "shell/appres.h"
#include "shell/services.h"
#include "types/classmessage.h"
#include "types/option.h"
#include "types/payload.h"
#include "types/static.h"
#include "types/typepage.h"
#include "support/shot.h"
#include <Xm/ArrowB.h>
#include <Xm/List.h>
#include <Xm/Text.h>
#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <map>

using namespace designertest;

namespace {

/* The messages a type received, in order. */
std::vector<int> g_messages;
ClassHandler g_push;
int RecordingPush(int msg, Widget parent, WidRec *w, MsgRec *m) {
  g_messages.push_back(msg);
  return g_push(msg, parent, w, m);
}

class AttrTest : public DesignerTest {
 protected:
  void TearDown() override {
    if (g_push) {
      SetClassHandler(WT_PUSH, nullptr);
      g_push = nullptr;
    }
    DesignerTest::TearDown();
  }
  /* Places a new widget of the type at the rectangle in the container as
     the controller does at the end of its rectangle. */
  void Place(CtRec *ct, int type, int left, int top, int right, int bottom) {
    DispSetNewType(type);
    DispSetCommand(MODE_NEW);
    DesignState *ds = DispState();
    ASSERT_NE(ds, nullptr);
    ds->targetContainer = ct;
    ds->left = left;
    ds->top = top;
    ds->right = right;
    ds->bottom = bottom;
    if (IsContainerType(type))
      VisDialog_NewContainer(ds);
    else
      VisDialog_NewWidget(ds);
    quontest::Pump();
  }
  Widget Top() { return VisDialog_GetShell(VisDialog_OpenLevels() - 1); }
  /* The button of that label on the level's own page (the levels above
     stand on its shell). */
  Widget OnLevel(int level, const char *label) {
    Widget shell = VisDialog_GetShell(level);
    WidgetList kids = nullptr;
    Cardinal n = 0;
    if (shell) XtVaGetValues(shell, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    return n > 0 ? Labelled(kids[0], label) : nullptr;
  }
  AttrDialogRec *Rec() { return VisDialog_TopRec(); }
  void Type(Widget field, const char *text) {
    XmTextFieldSetString(field, const_cast<char *>(text));
  }
  std::string Field(Widget field) {
    char *t = XmTextFieldGetString(field);
    std::string s = t ? t : "";
    XtFree(t);
    return s;
  }
  void Ok() { quontest::Click(Labelled(Top(), "OK")); }
  void Cancel() { quontest::Click(Labelled(Top(), "Cancel")); }
  int Count(CtRec *ct) {
    int n = 0;
    for (WidRec *w = ct->Widgets; w; w = w->Next) n++;
    return n;
  }

  /* The designer opened with "Edit by create" on a root form of that
     size. */
  void OpenToPlace(int width, int height) {
    root_->Self->Right = dlg_->Width = width;
    root_->Self->Bottom = dlg_->Height = height;
    prj_->Options->EdWC = 1;
    Open();
  }

  /* What a person does with the real pointer and keyboard. */
  /* Picks the type by the designer's menu entry and drags its rectangle in
     the preview's root form. */
  void DrawNew(const char *entry, int x1, int y1, int x2, int y2) {
    DrawNewIn(root_, entry, x1, y1, x2, y2);
  }
  /* The same in a container of the dialog, in its own coordinates. */
  void DrawNewIn(CtRec *ct, const char *entry, int x1, int y1, int x2, int y2) {
    Widget e = Labelled(VisDialogToplevel, entry);
    ASSERT_NE(e, nullptr) << entry;
    quontest::ChooseFromMenu(e);
    Widget area = ct->Self->Live;
    ASSERT_TRUE(quontest::Viewable(area));
    XRaiseWindow(XtDisplay(area), XtWindow(VisGetPreviewShell()));
    quontest::PointerTo(area, x1, y1);
    quontest::ButtonDown(1);
    quontest::PointerTo(area, (x1 + x2) / 2, (y1 + y2) / 2);
    quontest::PointerTo(area, x2, y2);
    quontest::ButtonUp(1);
  }
  /* The push button or push-button gadget below the root that shows the
     label. */
  static Widget ButtonLabelled(Widget root, const std::string &label) {
    for (Widget w : Descendants(root))
      if ((XmIsPushButton(w) || XmIsPushButtonGadget(w)) && quontest::GetLabelText(w) == label)
        return w;
    return nullptr;
  }
  /* A button of the topmost level's own window, clicked. */
  void PressOnTop(const char *label) {
    Widget b = OnLevel(VisDialog_OpenLevels() - 1, label);
    ASSERT_NE(b, nullptr) << label;
    quontest::PointerClick(b);
  }
  /* A click into a field, then the text typed. */
  void TypeInto(Widget field, const std::string &text) {
    quontest::PointerClick(field);
    quontest::TypeText(text);
  }
  /* The text of a text or text-field widget. */
  static std::string TextOf(Widget w) {
    char *t = XmIsTextField(w) ? XmTextFieldGetString(w) : XmTextGetString(w);
    std::string s = t ? t : "";
    XtFree(t);
    return s;
  }
  /* A click on the list's item at the position. */
  static void ClickItem(Widget list, int position) {
    Position x = 0, y = 0;
    Dimension width = 0, height = 0;
    ASSERT_TRUE(XmListPosToBounds(list, position, &x, &y, &width, &height));
    quontest::PointerClick(list, x + 4, y + height / 2);
  }
};

TEST_F(AttrTest, WithoutEditingANewWidgetIsLinkedAtOnce) {
  prj_->Options->EdWC = 0;
  Open();
  Place(root_, WT_PUSH, 10, 10, 90, 40);
  EXPECT_EQ(VisDialog_OpenLevels(), 0);
  ASSERT_EQ(Count(root_), 1);
  WidRec *w = root_->Widgets;
  ASSERT_NE(w->Live, nullptr);
  EXPECT_TRUE(XtIsManaged(w->Live));
  EXPECT_TRUE(w->ID && *w->ID) << "MSG_NEW gave it a name";
}

TEST_F(AttrTest, EditWhileCreatingOpensTheDialogAndOkLinks) {
  prj_->Options->EdWC = 1;
  Open();
  Place(root_, WT_PUSH, 10, 10, 90, 40);
  ASSERT_EQ(VisDialog_OpenLevels(), 1);
  EXPECT_STREQ(XtName(Top()), "Dialog");
  EXPECT_EQ(Count(root_), 0) << "not linked while the dialog is open";
  EXPECT_TRUE(IsAttrDialogBusy());
  EXPECT_EQ(prj_->Options->AutoSaveLocked, 1);
  WidRec *w = Rec()->Wid;
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(Field(Rec()->IdField).empty()) << "the page's default name";
  EXPECT_FALSE(XtIsSensitive(XtNameToWidget(VisDialogToplevel, "Form.menu")))
      << "the designer waits";

  g_push = SetClassHandler(WT_PUSH, RecordingPush);
  g_messages.clear();
  Type(Rec()->IdField, "okButton");
  Ok();
  EXPECT_EQ(VisDialog_OpenLevels(), 0);
  ASSERT_EQ(Count(root_), 1);
  EXPECT_EQ(root_->Widgets, w);
  EXPECT_STREQ(w->ID, "okButton");
  auto pos = [](int msg) {
    for (size_t i = 0; i < g_messages.size(); i++)
      if (g_messages[i] == msg) return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(pos(MSG_SET_WIDGET), 0);
  ASSERT_GE(pos(MSG_SET_DATA), 0);
  EXPECT_LT(pos(MSG_SET_POSITION), pos(MSG_SET_WIDGET));
  EXPECT_LT(pos(MSG_SET_WIDGET), pos(MSG_SET_DATA));
  EXPECT_FALSE(IsAttrDialogBusy());
  EXPECT_EQ(prj_->Options->AutoSaveLocked, 0);
  EXPECT_TRUE(XtIsSensitive(XtNameToWidget(VisDialogToplevel, "Form.menu")));
}

TEST_F(AttrTest, OkChecksTheNamesInOrder) {
  WidRec *taken = Put(root_, W("taken"));
  taken->Right = taken->Bottom = 10;
  AddCb(taken, Cb("pressCb"));
  Functions(prj_, {"void helper(void)\n{\n}\n"});
  prj_->Options->EdWC = 1;
  Open();
  Place(root_, WT_PUSH, 20, 10, 90, 40);
  ASSERT_EQ(VisDialog_OpenLevels(), 1);
  WidRec *w = Rec()->Wid;
  struct {
    const char *id, *res, *message;
  } cases[] = {
      {"", "name", "Please enter id!"},
      {"fresh", "", "Please enter a resource name!"},
      {"taken", "name", "ID exists! Please enter an other ID!"},
      {"helper", "name", "Id is identical to a function name !"},
      {"Main", "name", "ID is equal to a dialog name. Please enter another."},
      {"Main_Create", "name", "ID is equal to a dialog name. Please enter another."},
      {"pressCb", "name", "Id is identical with a callback function!"},
      {"args", "name", "Id is identical to an internal widget name."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.id);
    Type(Rec()->IdField, c.id);
    Type(Rec()->ResNameField, c.res);
    Ok();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
    AnswerBoxes();
    EXPECT_EQ(VisDialog_OpenLevels(), 1) << "the dialog stays open";
    EXPECT_EQ(Count(root_), 1) << "nothing linked";
    EXPECT_EQ(Field(Rec()->IdField), c.id) << "the contents stay";
  }
  /* Enter in the ID field runs the same check. */
  Type(Rec()->IdField, "taken");
  XtCallCallbacks(Rec()->IdField, XmNactivateCallback, nullptr);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"ID exists! Please enter an other ID!"});
  AnswerBoxes();
  Type(Rec()->IdField, "fresh");
  Type(Rec()->ResNameField, "freshButton");
  Ok();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Count(root_), 2);
  EXPECT_STREQ(w->ID, "fresh");
  EXPECT_STREQ(w->ResName, "freshButton");
}

TEST_F(AttrTest, CancelOfANewWidgetNeverLinksIt) {
  prj_->Options->EdWC = 1;
  CtRec *panes = Sub(root_, Ct("panes"));
  panes->Self->Typ = WT_PANED;
  panes->Self->Left = panes->Frame->Left = 100;
  panes->Self->Right = 250;
  panes->Self->Bottom = 48;
  Open();
  ASSERT_NE(panes->Self->Live, nullptr);
  for (CtRec *target : {root_, panes}) {
    SCOPED_TRACE(target == root_ ? "form" : "paned window");
    Place(target, WT_PUSH, 5, 5, 60, 30);
    ASSERT_EQ(VisDialog_OpenLevels(), 1);
    Widget live = Rec()->Wid->Live;
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(PaneCount(panes->Self), 0) << "no pane before it is linked";
    Cancel();
    EXPECT_EQ(VisDialog_OpenLevels(), 0);
    EXPECT_EQ(Count(target), 0);
    EXPECT_EQ(PaneCount(panes->Self), 0);
    EXPECT_FALSE(IsAttrDialogBusy());
  }
  /* OK in the paned window makes it a pane. */
  Place(panes, WT_PUSH, 5, 5, 60, 30);
  Type(Rec()->IdField, "pane1");
  Ok();
  EXPECT_EQ(Count(panes), 1);
  ASSERT_EQ(PaneCount(panes->Self), 1);
  EXPECT_EQ(GetPaneOrder(panes->Self)[0], panes->Widgets);
}

TEST_F(AttrTest, ClosingTheDesignerCancelsOpenDialogs) {
  prj_->Options->EdWC = 1;
  Open();
  Place(root_, WT_PUSH, 5, 5, 60, 30);
  ASSERT_EQ(VisDialog_OpenLevels(), 1);
  quontest::SendCloseRequest(VisGetPreviewShell());
  EXPECT_EQ(VisDialogToplevel, nullptr);
  EXPECT_EQ(VisDialog_OpenLevels(), 0);
  EXPECT_EQ(Count(root_), 0);
  EXPECT_FALSE(IsAttrDialogBusy());
  EXPECT_EQ(prj_->Options->AutoSaveLocked, 0);
}

TEST_F(AttrTest, CancelAfterEditingRestoresTheRecord) {
  WidRec *ok = Put(root_, W("ok"));
  ok->Right = 80;
  ok->Bottom = 30;
  ok->Active = 1;
  Open();
  DispSetCommand(MODE_EDIT);
  VisDialog_Edit(ok);
  ASSERT_EQ(VisDialog_OpenLevels(), 1);
  EXPECT_EQ(Field(Rec()->IdField), "ok");
  EXPECT_TRUE(XmToggleButtonGetState(Rec()->SensitiveToggle));
  /* What a sub-editor would change while the dialog is open. */
  AddCb(ok, Cb("added"));
  DBG_REPLACE(&ok->Qhelp_name, "help text");
  Cancel();
  ASSERT_NE(root_->Widgets, nullptr);
  WidRec *now = root_->Widgets;
  EXPECT_EQ(now->Callbacks, nullptr);
  EXPECT_EQ(now->Qhelp_name, nullptr);
  EXPECT_STREQ(now->ID, "ok");
  EXPECT_NE(now->Live, nullptr) << "the live widget stays with the restored record";
}

// A level opened above an edited record (as an option menu's entry opens
// above the option menu's page) keeps its own snapshot: whatever it ends
// with, Cancel on the level below still gives back that level's record.
TEST_F(AttrTest, CancelBelowANestedEditStillRestores) {
  for (bool upperOk : {true, false}) {
    const std::string suffix = upperOk ? "1" : "2";
    WidRec *below = Put(root_, W(("below" + suffix).c_str()));
    WidRec *above = Put(root_, W(("above" + suffix).c_str()));
    Open();
    DispSetCommand(PURPOSE_EDIT);
    VisDialog_Edit(below);
    ASSERT_EQ(VisDialog_OpenLevels(), 1);
    DBG_REPLACE(&below->Qhelp_name, "changed below");
    DispSetCommand(PURPOSE_OPTION_ITEM);
    ASSERT_EQ(VisDialog_Open(XtParent(Rec()->IdField), above), 1);
    ASSERT_EQ(VisDialog_OpenLevels(), 2);
    DBG_REPLACE(&above->Qhelp_name, "changed above");
    Type(Rec()->IdField, ("above" + suffix).c_str());
    Type(Rec()->ResNameField, ("above" + suffix).c_str());
    if (upperOk)
      Ok();
    else
      Cancel();
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{}) << upperOk;
    ASSERT_EQ(VisDialog_OpenLevels(), 1) << upperOk;
    Cancel();
    ASSERT_EQ(VisDialog_OpenLevels(), 0);
    auto find = [&](const std::string &id) -> WidRec * {
      for (WidRec *w = root_->Widgets; w; w = w->Next)
        if (w->ID && id == w->ID) return w;
      return nullptr;
    };
    ASSERT_NE(find("below" + suffix), nullptr);
    ASSERT_NE(find("above" + suffix), nullptr);
    EXPECT_EQ(find("below" + suffix)->Qhelp_name, nullptr) << upperOk;
    EXPECT_EQ(find("above" + suffix)->Qhelp_name == nullptr, !upperOk) << upperOk;
    VisCloseDesigner();
  }
}

TEST_F(AttrTest, EditingRenamesOnlyWhenTheIdChanges) {
  root_->Self->Typ = 1003;
  WidRec *a = Put(root_, W("a"));
  a->Right = 40;
  a->Bottom = 20;
  WidRec *b = Put(root_, W("b"));
  b->Left = 50;
  b->Right = 90;
  b->Bottom = 20;
  b->Att[ATT_LEFT] = DBG_NEW(AttRec);
  b->Att[ATT_LEFT]->Type = 6; /* attached to a widget */
  b->Att[ATT_LEFT]->WidId = S("a");
  Open();
  DispSetCommand(MODE_EDIT);
  VisDialog_Edit(a);
  Ok();
  EXPECT_TRUE(Boxes().empty()) << "no name check for an unchanged ID";
  a = root_->Widgets;
  DispSetCommand(MODE_EDIT);
  VisDialog_Edit(a);
  Type(Rec()->IdField, "left");
  Ok();
  EXPECT_STREQ(root_->Widgets->ID, "left");
  EXPECT_STREQ(root_->Widgets->Next->Att[ATT_LEFT]->WidId, "left");
}

TEST_F(AttrTest, AttachmentsShowOnlyInDynamicContainers) {
  for (int type : {1002, 1003}) {
    SCOPED_TRACE(type);
    root_->Self->Typ = type;
    WidRec *w = Put(root_, W(type == 1002 ? "s" : "d"));
    w->Right = 40;
    w->Bottom = 20;
    w->Att[ATT_TOP] = DBG_NEW(AttRec);
    w->Att[ATT_TOP]->Type = 4;
    Open();
    for (int purpose : {int(MODE_EDIT), int(PURPOSE_OPTION_ITEM)}) {
      DispSetCommand(purpose);
      VisDialog_Open(VisGetDialogParent(), w);
      Widget row = quontest::FindByName(Top(), "Attachments");
      bool shown = type == 1003 && purpose == MODE_EDIT;
      EXPECT_EQ(row != nullptr, shown) << purpose;
      if (row) {
        std::map<int, Pixel> fg;
        for (Widget a : Descendants(row))
          if (XtIsSubclass(a, xmArrowButtonWidgetClass)) {
            Pixel p = 0;
            unsigned char direction = 0;
            XtVaGetValues(a, XmNforeground, &p, XmNarrowDirection, &direction, nullptr);
            fg[direction] = p;
          }
        ASSERT_EQ(fg.size(), 4u);
        /* Only the top side is attached. */
        Pixel black = BlackPixelOfScreen(XtScreen(row));
        EXPECT_EQ(fg[XmARROW_LEFT], black);
        EXPECT_NE(fg[XmARROW_UP], black);
        EXPECT_EQ(fg[XmARROW_DOWN], black);
        EXPECT_EQ(fg[XmARROW_RIGHT], black);
      }
      VisDialog_Close();
    }
    VisCloseDesigner();
    w = root_->Widgets;
    root_->Widgets = nullptr;
    FreeWidget(w);
  }
}

TEST_F(AttrTest, ThreeLevelsNestAndTheFourthIsIgnored) {
  WidRec *ok = Put(root_, W("ok"));
  ok->Right = 80;
  ok->Bottom = 30;
  Open();
  DispSetCommand(MODE_EDIT);
  for (int i = 1; i <= 4; i++) {
    VisDialog_Open(i == 1 ? VisGetDialogParent() : XtParent(Rec()->IdField), ok);
    EXPECT_EQ(VisDialog_OpenLevels(), i < 4 ? i : 3);
  }
  /* Only the topmost level takes input. */
  for (int level = 0; level < 3; level++)
    EXPECT_EQ(XtIsSensitive(OnLevel(level, "Cancel")), level == 2) << level;
  /* The window manager's close ends a nested level as Cancel does. */
  quontest::SendCloseRequest(Top());
  EXPECT_EQ(VisDialog_OpenLevels(), 2);
  EXPECT_TRUE(XtIsSensitive(Labelled(Top(), "Cancel")));
  Cancel();
  EXPECT_EQ(VisDialog_OpenLevels(), 1);
  EXPECT_TRUE(IsAttrDialogBusy());
  /* The first level's close leaves it open. */
  quontest::SendCloseRequest(Top());
  EXPECT_EQ(VisDialog_OpenLevels(), 1);
  Cancel();
  EXPECT_EQ(VisDialog_OpenLevels(), 0);
  EXPECT_FALSE(IsAttrDialogBusy());
}

// A window that holds open attribute dialogs and is closed by someone else
// takes them along: their levels end, and the designer is usable again.
TEST_F(AttrTest, LevelsEndWhenTheWindowTheyStandOnGoes) {
  WidRec *ok = Put(root_, W("ok"));
  ok->Right = 80;
  ok->Bottom = 30;
  Open();
  Widget holder = XtVaCreatePopupShell("holder", topLevelShellWidgetClass, main_, XmNwidth, 100,
                                       XmNheight, 100, nullptr);
  Widget form = XtVaCreateManagedWidget("form", xmFormWidgetClass, holder, nullptr);
  XtPopup(holder, XtGrabNone);
  DispSetCommand(MODE_EDIT);
  VisDialog_Open(form, ok);
  VisDialog_Open(XtParent(Rec()->IdField), ok);
  ASSERT_EQ(VisDialog_OpenLevels(), 2);
  XtDestroyWidget(holder);
  quontest::Pump();
  EXPECT_EQ(VisDialog_OpenLevels(), 0);
  EXPECT_FALSE(IsAttrDialogBusy());
  EXPECT_EQ(VisDialog_GetShell(0), nullptr);
  /* A new dialog opens at the first level again. */
  VisDialog_Open(VisGetDialogParent(), ok);
  EXPECT_EQ(VisDialog_OpenLevels(), 1);
  Cancel();
  EXPECT_EQ(VisDialog_OpenLevels(), 0);
}

// The frame's page opens from a container's page through "Options", new
// and edited containers alike. It takes input while the page below waits;
// OK, Cancel and the window manager's close each end it and give the page
// below back. Cancel puts back the frame's values and keeps the frame the
// container holds.
TEST_F(AttrTest, TheFramePageOfAContainerIsUsableAndCancelKeepsTheFrame) {
  root_->Self->Right = dlg_->Width = 500;
  root_->Self->Bottom = dlg_->Height = 450;
  prj_->Options->EdWC = 1;
  Open();
  Place(root_, WT_STATIC, 240, 204, 480, 420);
  ASSERT_EQ(VisDialog_OpenLevels(), 1);
  CtRec *ct = Rec()->Wid->Owner;
  WidRec *frame = ct->Frame;
  ASSERT_NE(frame, nullptr);
  Widget below = Top();
  auto openFrame = [&] {
    quontest::Click(Labelled(Top(), "Options"));
    ASSERT_EQ(VisDialog_OpenLevels(), 2);
    EXPECT_EQ(Rec()->Wid, frame);
    for (const char *label : {"OK", "Cancel"})
      EXPECT_TRUE(XtIsSensitive(Labelled(Top(), label))) << label;
    EXPECT_TRUE(XtIsSensitive(Rec()->IdField));
    EXPECT_FALSE(XtIsSensitive(OnLevel(0, "OK"))) << "the page below waits";
  };
  auto backToContainer = [&](const char *how) {
    EXPECT_EQ(VisDialog_OpenLevels(), 1) << how;
    EXPECT_EQ(Top(), below) << how;
    EXPECT_TRUE(XtIsSensitive(OnLevel(0, "OK"))) << how;
    EXPECT_EQ(ct->Frame, frame) << how;
  };
  std::string id = frame->ID;
  /* Cancel: what changed while the page was open goes. */
  openFrame();
  DBG_REPLACE(&frame->Qhelp_name, "help text");
  Cancel();
  backToContainer("Cancel");
  EXPECT_EQ(frame->Qhelp_name, nullptr);
  EXPECT_EQ(frame->ID, id);
  ASSERT_NE(frame->Live, nullptr);
  EXPECT_NE(GetWidgetStatus(frame->Live), -3);
  /* The window manager's close cancels too. */
  openFrame();
  quontest::SendCloseRequest(Top());
  backToContainer("close");
  /* OK keeps the page's values and links nothing. */
  openFrame();
  Type(Rec()->IdField, "outline");
  Ok();
  backToContainer("OK");
  EXPECT_STREQ(frame->ID, "outline");
  EXPECT_EQ(Count(ct), 0);
  Ok();
  EXPECT_EQ(VisDialog_OpenLevels(), 0);
  ASSERT_EQ(root_->Subs, ct);
  EXPECT_EQ(ct->Frame, frame);
  EXPECT_EQ(Count(root_), 0);

  /* An edited container's frame page works the same way. */
  DispSetCommand(MODE_EDIT);
  VisDialog_Edit(ct->Self);
  ASSERT_EQ(VisDialog_OpenLevels(), 1);
  below = Top();
  ct = root_->Subs;
  frame = ct->Frame;
  openFrame();
  Cancel();
  backToContainer("Cancel after editing");
  Cancel();
  EXPECT_EQ(VisDialog_OpenLevels(), 0);
  EXPECT_FALSE(IsAttrDialogBusy());
}

// A container keeps the rectangle it was drawn with, placed with its page
// or without, also once the pointer has been over it (which reads the
// live frame back into the record).
TEST_F(AttrTest, ANewContainerKeepsTheRectangleItWasDrawnWith) {
  root_->Self->Right = dlg_->Width = 500;
  root_->Self->Bottom = dlg_->Height = 450;
  for (int edit : {0, 1}) {
    SCOPED_TRACE(edit ? "with its page" : "at once");
    prj_->Options->EdWC = edit;
    Open();
    Place(root_, WT_STATIC, 240, 204, 480, 420);
    if (edit) Ok();
    CtRec *ct = root_->Subs;
    ASSERT_NE(ct, nullptr);
    quontest::PointerTo(ct->Self->Live, 20, 20);
    quontest::PointerTo(ct->Self->Live, 30, 30);
    EXPECT_EQ((std::vector<int>{GetWidgetLeft(ct->Self), GetWidgetTop(ct->Self),
                                GetWidgetRight(ct->Self), GetWidgetBottom(ct->Self)}),
              (std::vector<int>{240, 204, 480, 420}));
    quontest::Geometry g = quontest::WindowGeometry(ct->Frame->Live);
    EXPECT_EQ((std::vector<int>{g.x, g.y, static_cast<int>(g.width), static_cast<int>(g.height)}),
              (std::vector<int>{240, 204, 240, 216}));
    VisCloseDesigner();
    DeleteContainer(ct);
  }
}

// Edit by create, a new static container, its frame's page through
// "Options", a title and a shadow given there and OK; the frame's page
// opened again shows them, and OK keeps them.
TEST_F(AttrTest, TheFramePageShowsTheFramesValuesEachTimeItOpens) {
  OpenToPlace(500, 450);
  DrawNew("Static Container", 240, 200, 480, 420);
  ASSERT_EQ(VisDialog_OpenLevels(), 1);
  CtRec *ct = Rec()->Wid->Owner;
  WidRec *frame = ct->Frame;
  PressOnTop("Options");
  ASSERT_EQ(VisDialog_OpenLevels(), 2);
  ASSERT_EQ(Rec()->Wid, frame);
  TypeInto(Rec()->PageText, "Lbl");
  quontest::PointerClick(Rec()->PolicyToggles[1]); /* Shadow out */
  PressOnTop("OK");
  ASSERT_EQ(VisDialog_OpenLevels(), 1);
  EXPECT_STREQ(PayloadText(frame, FRAME_LABEL_WORD), "Lbl");

  PressOnTop("Options");
  ASSERT_EQ(VisDialog_OpenLevels(), 2);
  EXPECT_EQ(TextOf(Rec()->PageText), "Lbl");
  EXPECT_TRUE(XmToggleButtonGetState(Rec()->PolicyToggles[1])) << "shadow out";
  PressOnTop("OK");
  ASSERT_EQ(VisDialog_OpenLevels(), 1);
  PressOnTop("OK");
  ASSERT_EQ(VisDialog_OpenLevels(), 0);
  ASSERT_EQ(root_->Subs, ct);
  EXPECT_STREQ(PayloadText(frame, FRAME_LABEL_WORD), "Lbl");
  EXPECT_EQ(PayloadInt(frame, 2), XmSHADOW_OUT);
  Widget title = PayloadWidget(frame, FRAME_TITLE_WORD);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(quontest::GetLabelText(title), "Lbl");
}

// Menu > Option menu and a small rectangle with Edit by create on: the page
// opens as for every other type, and the option menu shows its placeholder
// whole. Entries typed into the page and one of them edited on a page of
// its own leave the new option menu linked with its label and entries.
TEST_F(AttrTest, ANewOptionMenuOpensItsPageAndShowsItsTextsWhole) {
  OpenToPlace(500, 300);
  DrawNew("Option menu", 60, 60, 114, 95);
  ASSERT_EQ(VisDialog_OpenLevels(), 1) << "the page opens";
  WidRec *w = Rec()->Wid;
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->Typ, WT_OPTION);
  auto showsWhole = [&](const char *when) {
    Widget live = w->Live;
    ASSERT_NE(live, nullptr) << when;
    XtWidgetGeometry wanted{};
    XtQueryGeometry(live, nullptr, &wanted);
    quontest::Geometry g = quontest::WindowGeometry(live);
    EXPECT_GE(g.width, wanted.width) << when;
    EXPECT_GE(g.height, wanted.height) << when;
    EXPECT_EQ(GetWidgetWidth(w), g.width) << when;
    EXPECT_EQ(GetWidgetHeight(w), g.height) << when;
  };
  showsWhole("placed");
  EXPECT_EQ(quontest::GetLabelText(XmOptionButtonGadget(w->Live)), "OptionButton");

  TypeInto(Rec()->PageText, "Colour");
  TypeInto(Rec()->ItemEntry, "Red\n");
  TypeInto(Rec()->ItemEntry, "Green\n");
  ClickItem(Rec()->ItemList, 1);
  PressOnTop("Edit");
  ASSERT_EQ(VisDialog_OpenLevels(), 2) << "the entry's own page";
  PressOnTop("OK");
  ASSERT_EQ(VisDialog_OpenLevels(), 1);
  PressOnTop("OK");
  ASSERT_EQ(VisDialog_OpenLevels(), 0);
  EXPECT_TRUE(BoxTexts().empty());
  ASSERT_EQ(Count(root_), 1) << "linked";
  w = root_->Widgets;
  EXPECT_STREQ(PayloadText(w, OPTION_LABEL_WORD), "Colour");
  int entries = 0;
  for (WidRec *e = w->Children; e; e = e->Next) entries++;
  EXPECT_EQ(entries, 2);
  showsWhole("labelled");
}

// A label, a scale and an option menu placed with their pages, and a menu
// bar built, one after the other and again, as a person does it: every
// page's OK and the menu-bar editor's OK rebuild the preview while their
// window goes. The toolkit's grabs stay in order on the way.
TEST_F(AttrTest, PagesAndTheMenuBarEditorLeaveTheGrabsInOrder) {
  prj_->Options->Refr = 1;
  quontest::WarningTrap warnings;
  OpenToPlace(500, 400);
  for (int round = 0; round < 3; round++) {
    SCOPED_TRACE(round);
    int y = 20 + round * 100;
    DrawNew("Label", 20, y, 120, y + 30);
    PressOnTop("OK");
    DrawNew("Scale", 150, y, 300, y + 50);
    PressOnTop("OK");
    DrawNew("Option menu", 320, y, 380, y + 40);
    PressOnTop("OK");
    ASSERT_EQ(VisDialog_OpenLevels(), 0);
    quontest::ChooseFromMenu(Labelled(VisDialogToplevel, "Pulldown menu"));
    Widget bar = quontest::NewestBox(VisGetDialogParent(), "Dynamic");
    ASSERT_NE(bar, nullptr);
    TypeInto(XtNameToWidget(bar, "Entry"), "Menu" + std::to_string(round) + "\n");
    quontest::PointerClick(ButtonLabelled(bar, "Ok"));
    ASSERT_TRUE(quontest::PumpUntil(
        [&] { return quontest::NewestBox(VisGetDialogParent(), "Dynamic") == nullptr; }));
  }
  EXPECT_EQ(Count(root_), 9);
  VisCloseDesigner();
  quontest::Pump();
  EXPECT_EQ(warnings.Count("XtRemoveGrab asked to remove a widget not on the list"), 0);
}

TEST_F(AttrTest, RefreshOptionRebuildsThePreviewOnOk) {
  WidRec *ok = Put(root_, W("ok"));
  ok->Right = 80;
  ok->Bottom = 30;
  for (int refr : {0, 1}) {
    SCOPED_TRACE(refr);
    prj_->Options->Refr = refr;
    Open();
    WidRec *w = root_->Widgets;
    Widget before = w->Live;
    DispSetCommand(MODE_EDIT);
    VisDialog_Edit(w);
    Ok();
    w = root_->Widgets;
    EXPECT_EQ(w->Live != before, refr == 1);
    VisCloseDesigner();
  }
}

/* As a person would: open the designer, switch on "Edit by create", pick
   the push button from the Widgets menu, draw it, name it "okButton",
   close the designer, save; load the project again and find the button at
   its place. The rectangle is handed to the controller's end of placing
   directly. */
TEST_F(AttrTest, PlaceNameSaveAndLoadAPushButton) {
  prj_->Options->EdWC = 0;
  Open();
  Widget toggle = quontest::FindByName(VisDialogToplevel, "Edit_While_Create");
  ASSERT_NE(toggle, nullptr);
  XmToggleButtonSetState(toggle, True, True);
  ASSERT_EQ(prj_->Options->EdWC, 1);
  Widget entry = Labelled(VisDialogToplevel, "Push Button");
  ASSERT_NE(entry, nullptr);
  quontest::ChooseFromMenu(entry);
  EXPECT_EQ(DispGetNewType(), WT_PUSH);
  DesignState *ds = DispState();
  ds->targetContainer = root_;
  ds->left = 30;
  ds->top = 12;
  ds->right = 130;
  ds->bottom = 40;
  VisDialog_NewWidget(ds);
  quontest::Pump();
  ASSERT_EQ(VisDialog_OpenLevels(), 1);
  Type(Rec()->IdField, "okButton");
  Ok();
  ASSERT_NE(root_->Widgets, nullptr);
  ASSERT_NE(VisTb_GetShell(), nullptr);
  XtVaSetValues(VisTb_GetShell(), XmNx, 600, XmNy, 50, nullptr);
  // Back to the main dialog by the first icon of the Control window. (Its
  // menu entry, which takes away the menu it is chosen from, is the session
  // tests' path: in this test program it leaves Motif's menu grab recorded,
  // and a menu mnemonic of a later test would find no menu to post.)
  Widget back = quontest::FindByName(VisDialogToplevel, "IconButton");
  ASSERT_NE(back, nullptr);
  quontest::Click(back);
  EXPECT_EQ(VisDialogToplevel, nullptr);
  std::string path = dir_.File("p.prj");
  ASSERT_EQ(SaveProject(prj_, path.c_str(), 0), 1);
  SetCurrentDialog(nullptr);
  SetCurrentProject(nullptr);
  FreeProject(prj_);
  prj_ = nullptr;

  PrjRec *loaded = DBG_NEW(PrjRec);
  ASSERT_EQ(LoadProject(path.c_str(), nullptr, loaded, LOAD_ALL, 0), LOAD_READ);
  prj_ = loaded;
  SetCurrentProject(prj_);
  dlg_ = prj_->Dialogs;
  ASSERT_NE(dlg_, nullptr);
  SetCurrentDialog(dlg_);
  root_ = dlg_->Containers;
  EXPECT_EQ(dlg_->TBX, 600);
  EXPECT_EQ(dlg_->TBY, 50);
  EXPECT_EQ(dlg_->TBVisible, 1);
  Open();
  ASSERT_NE(root_->Widgets, nullptr);
  WidRec *b = root_->Widgets;
  EXPECT_STREQ(b->ID, "okButton");
  ASSERT_NE(b->Live, nullptr);
  quontest::Geometry g = quontest::WindowGeometry(b->Live);
  EXPECT_EQ(g.x, 30);
  EXPECT_EQ(g.y, 12);
  EXPECT_EQ(g.width, 100u);
  EXPECT_EQ(g.height, 28u);
}

/* ---- what closing the designer keeps ------------------------------------ */

/* The widget records of a container and the own records of its
   sub-containers. */
std::vector<WidRec *> Placed(CtRec *ct) {
  std::vector<WidRec *> out;
  for (WidRec *w = ct->Widgets; w; w = w->Next) out.push_back(w);
  for (CtRec *sub = ct->Subs; sub; sub = sub->Next) out.push_back(sub->Self);
  return out;
}

std::vector<int> EdgesOf(WidRec *w) {
  return {GetWidgetLeft(w), GetWidgetTop(w), GetWidgetRight(w), GetWidgetBottom(w)};
}

/* The live widget a person sees of a record: a container's frame. */
Widget Shown(WidRec *w) {
  if (IsContainerType(w->Typ) && w->Owner && w->Owner->Self == w && w->Owner->Frame)
    return w->Owner->Frame->Live;
  return w->Outer ? w->Outer : w->Live;
}

/* Application resources that offer every type in the designer's menus. */
struct EveryTypeOffered {
  EveryTypeOffered() {
    AppResources res = {};
    res.ColorToolbox = True;
    res.ShowKelmo = True;
    res.ShowXsNum = True;
    res.ShowObsoletWidgets = True;
    KeepAppResources(&res);
  }
  ~EveryTypeOffered() { FreeAppResources(); }
};

// Every type a person can place, drawn once into a framed static container
// and once onto the dialog's form: the designer closed by its Return icon
// and opened again three times, with the pointer passing over every widget
// each time, and the project saved, every widget keeps the rectangle it was
// drawn with, whatever size its live widget takes for itself (a meter
// shapes itself to its dial, a frame holds its form inside its shadow).
TEST_F(AttrTest, EveryWidgetKeepsItsDrawnGeometryThroughClosingAndSaving) {
  EveryTypeOffered offered;
  const struct {
    const char *entry;
    int type;
  } kTypes[] = {
      {"Arrow Button", 10},
      {"Push Button", 1},
      {"Toggle Button", 5},
      {"Motif drawing area", 9},
      {"OpenGL Drawing area", 32},
      {"Label", 3},
      {"Listbox", 2},
      {"Scale", 504},
      {"Separator", 7},
      {"Textfield", 4},
      {"Scrolled List", 501},
      {"Scrolled Text", 503},
      {"HTML Widget", 508},
      {"ListTree", 510},
      {"XbaeMatrixWidget", 509},
      {"Meter", 26},
      {"Plot Widget", 31},
      {"XwScrollWidget", 30},
      {"Table widget", 29},
      {"3-D Widget", 25},
      {"XsNumberEntry", 507},
      {"New Widget", 28},
      {"Animation Button", 20},
      {"Drawn Button", 19},
      {"Pixmap Button", 21},
      {"Option menu", 506},
      {"Static Container", 1002},
      {"Dynamic Container", 1003},
      {"Paned Container", 1006},
      {"RowColumn Container", 1005},
      {"Radio Container", 1009},
      {"Scrolled Container", 1007},
      {"File Selection Box", 2001},
      {"Selection Box", 2002},
      {"Prompt Dialog", 2003},
      {"Message Dialog", 2004},
  };
  root_->Self->Right = dlg_->Width = 900;
  root_->Self->Bottom = dlg_->Height = 700;
  prj_->Options->EdWC = 0;
  Open();
  DrawNew("Static Container", 10, 10, 450, 690);
  ASSERT_NE(root_->Subs, nullptr);
  CtRec *framed = root_->Subs;
  ASSERT_TRUE(framed->ShowFrame);

  struct Drawn {
    WidRec *w;
    std::string what;
    std::vector<int> edges;
  };
  std::vector<Drawn> drawn = {{framed->Self, "the framed container", EdgesOf(framed->Self)}};
  for (int side = 0; side < 2; side++) {
    CtRec *ct = side == 0 ? framed : root_;
    int x0 = side == 0 ? 10 : 470;
    /* From the last cell to the first: a live widget larger than its
       rectangle reaches only into cells drawn before it. */
    for (size_t i = sizeof kTypes / sizeof kTypes[0]; i-- > 0;) {
      std::string what =
          std::string(kTypes[i].entry) + (side == 0 ? " in the frame" : " on the form");
      SCOPED_TRACE(what);
      int x = x0 + static_cast<int>(i % 5) * 85, y = 10 + static_cast<int>(i / 5) * 85;
      std::vector<WidRec *> before = Placed(ct);
      DrawNewIn(ct, kTypes[i].entry, x, y, x + 60, y + 50);
      ASSERT_EQ(VisDialog_OpenLevels(), 0);
      std::vector<WidRec *> after = Placed(ct);
      WidRec *made = nullptr;
      for (WidRec *w : after)
        if (std::find(before.begin(), before.end(), w) == before.end()) made = w;
      ASSERT_NE(made, nullptr) << "placed";
      ASSERT_EQ(made->Typ, kTypes[i].type);
      drawn.push_back({made, what, EdgesOf(made)});
    }
  }

  for (int round = 0; round < 3; round++) {
    SCOPED_TRACE("round " + std::to_string(round));
    for (const Drawn &d : drawn) {
      Widget shown = Shown(d.w);
      if (!shown || !quontest::Viewable(shown)) continue;
      quontest::PointerTo(shown, shown->core.width / 2, shown->core.height / 2);
    }
    quontest::PointerClick(quontest::FindByName(VisDialogToplevel, "IconButton"));
    ASSERT_EQ(VisDialogToplevel, nullptr) << "the Return icon closed the designer";
    Open();
  }
  for (const Drawn &d : drawn) EXPECT_EQ(EdgesOf(d.w), d.edges) << d.what;

  PrjRec *back = SaveAndReadBack("kept.prj");
  ASSERT_NE(back, nullptr);
  for (const Drawn &d : drawn) {
    WidRec *stored = FindWidgetInDialog(back->Dialogs, d.w->ID);
    ASSERT_NE(stored, nullptr) << d.what;
    EXPECT_EQ(EdgesOf(stored), d.edges) << d.what << " as stored";
  }
  DiscardProject(back);
}

/* ---- the designer after a page ------------------------------------------ */

/* The pixels of a window as shown, as one comparable value. */
std::vector<unsigned> PixelsOf(Widget w) {
  quontest::Shot shot(w);
  std::vector<unsigned> out = {static_cast<unsigned>(shot.Width()),
                               static_cast<unsigned>(shot.Height())};
  for (int y = 0; y < shot.Height(); y++)
    for (int x = 0; x < shot.Width(); x++) out.push_back(shot.At(x, y));
  return out;
}

/* Whether every child of the window shows more than one colour: a tool
   drawn, not a blank button. */
bool ChildrenDrawn(Widget parent) {
  quontest::Shot shot(parent);
  if (!shot.Ok()) return false;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(parent, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal i = 0; i < n; i++) {
    const int x0 = kids[i]->core.x, y0 = kids[i]->core.y;
    const unsigned first = shot.At(x0, y0);
    bool drawn = false;
    for (int y = y0; y < y0 + kids[i]->core.height && !drawn; y++)
      for (int x = x0; x < x0 + kids[i]->core.width && !drawn; x++) drawn = shot.At(x, y) != first;
    if (!drawn) return false;
  }
  return n > 0;
}

/* A quick hand's click on one button and at once on another: both clicks
   reach the server before the first is handled. */
void ClickThenClick(Widget first, Widget second) {
  Display *dpy = XtDisplay(first);
  for (Widget w : {first, second}) {
    ASSERT_TRUE(quontest::Viewable(w)) << XtName(w);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(dpy, XtWindow(w), DefaultRootWindow(dpy), w->core.width / 2,
                          w->core.height / 2, &x, &y, &child);
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), x, y, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
  }
  XFlush(dpy);
  quontest::Pump();
}

/* The toolbox's tool that picks the type. */
Widget Tool(int type) {
  Widget box = VisTb_GetShell() ? quontest::FindByName(VisTb_GetShell(), "RowCol") : nullptr;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  if (box) XtVaGetValues(box, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal i = 0; i < n; i++) {
    XtCallbackList list = nullptr;
    XtVaGetValues(kids[i], XmNvalueChangedCallback, &list, nullptr);
    if (list && list[0].closure == reinterpret_cast<XtPointer>(type)) return kids[i];
  }
  return nullptr;
}

// The pages of a meter, an option menu with entries and a new framed
// container with its frame's page, each ended with OK and a quick click on
// a tool of the toolbox right after it: the click picks the tool, and the
// Control window's menu bar and picture row show again as in the fresh
// designer, drawn sensitive, and every tool of the toolbox is drawn. (The
// preview rebuilt after OK once threw away every event that had come in,
// the click and the window system's requests to draw what the page had
// covered.)
TEST_F(AttrTest, AfterAPagesOkTheDesignerIsDrawnAsItOpenedAndTakesTheNextClick) {
  prj_->Options->Refr = 1;
  OpenToPlace(500, 300);
  ASSERT_NE(VisTb_GetShell(), nullptr);
  /* The toolbox beside the pages, which open at the screen's corner. */
  XtVaSetValues(VisTb_GetShell(), XmNx, 720, XmNy, 114, nullptr);
  ASSERT_TRUE(
      quontest::PumpUntil([] { return quontest::WindowGeometry(VisTb_GetShell()).x == 720; }));
  const std::vector<Widget> parts = {quontest::FindByName(VisDialogToplevel, "menu"),
                                     quontest::FindByName(VisDialogToplevel, "iconContainer")};
  for (Widget w : parts) ASSERT_NE(w, nullptr);
  auto shown = [&] {
    std::vector<std::vector<unsigned>> out;
    for (Widget w : parts) out.push_back(PixelsOf(w));
    return out;
  };
  Widget tools = quontest::FindByName(VisTb_GetShell(), "RowCol");
  ASSERT_NE(tools, nullptr);
  auto toolsDrawn = [&] { return ChildrenDrawn(tools); };
  quontest::Pump();
  const auto fresh = shown();
  ASSERT_TRUE(std::all_of(fresh.begin(), fresh.end(), [](auto &p) { return p.size() > 2; }));
  ASSERT_TRUE(toolsDrawn());

  const struct {
    const char *entry;
    int x1, y1, x2, y2;
    int next;
  } kPages[] = {{"Meter", 20, 20, 180, 120, WT_PUSH},
                {"Option menu", 200, 20, 320, 60, 3},
                {"Static Container", 20, 140, 300, 280, 10}};
  for (const auto &page : kPages) {
    SCOPED_TRACE(page.entry);
    DrawNew(page.entry, page.x1, page.y1, page.x2, page.y2);
    ASSERT_EQ(VisDialog_OpenLevels(), 1);
    if (Rec()->Wid->Typ == WT_OPTION) {
      TypeInto(Rec()->ItemEntry, "Red\n");
      TypeInto(Rec()->ItemEntry, "Green\n");
    }
    if (IsContainerType(Rec()->Wid->Typ)) {
      PressOnTop("Options");
      ASSERT_EQ(VisDialog_OpenLevels(), 2);
      PressOnTop("OK");
      ASSERT_EQ(VisDialog_OpenLevels(), 1);
    }
    ClickThenClick(OnLevel(0, "OK"), Tool(page.next));
    ASSERT_TRUE(quontest::PumpUntil([] { return VisDialog_OpenLevels() == 0; }));
    EXPECT_TRUE(quontest::PumpUntil([&] { return DispGetNewType() == page.next; }))
        << "the click on the tool after OK picks it";
    EXPECT_TRUE(quontest::PumpUntil([&] { return shown() == fresh && toolsDrawn(); }, 5000))
        << "the designer is drawn as it opened";
  }
}

/* ---- what a new rectangle places ---------------------------------------- */

// A widget is placed by dragging its rectangle over free area. A click, a
// drag of a few pixels, a drag that a table in its way keeps from growing
// and a drag started where a hidden table lies place nothing (each placed
// a meter of 10 x 10, the last one hidden below the table); a drag over
// free area places it as drawn.
TEST_F(AttrTest, OnlyARectangleDraggedOverFreeAreaPlacesAWidget) {
  root_->Self->Right = dlg_->Width = 500;
  root_->Self->Bottom = dlg_->Height = 300;
  prj_->Options->EdWC = 0;
  Open();
  DrawNew("Table widget", 200, 40, 400, 200);
  ASSERT_EQ(Count(root_), 1);
  WidRec *table = root_->Widgets;
  const std::vector<int> tableEdges = EdgesOf(table);
  const struct {
    const char *what;
    bool hideTable;
    int x1, y1, x2, y2;
    bool places;
  } kCases[] = {
      {"a click", false, 60, 60, 60, 60, false},
      {"a drag of a few pixels", false, 60, 140, 64, 146, false},
      {"a drag that the table keeps small", false, 190, 100, 300, 104, false},
      {"a drag started where the hidden table lies", true, 310, 50, 460, 260, false},
      {"a drag over free area", false, 40, 220, 160, 280, true},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.what);
    if (c.hideTable) {
      quontest::ChooseFromMenu(Labelled(VisDialogToplevel, "Hide"));
      quontest::PointerClick(table->Live);
      ASSERT_FALSE(quontest::Viewable(table->Live)) << "hidden";
    }
    int before = Count(root_);
    DrawNew("Meter", c.x1, c.y1, c.x2, c.y2);
    ASSERT_EQ(VisDialog_OpenLevels(), 0);
    EXPECT_EQ(Count(root_), before + (c.places ? 1 : 0));
    if (c.hideTable) {
      quontest::ChooseFromMenu(Labelled(VisDialogToplevel, "Refresh"));
      table = root_->Widgets;
      ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(table->Live); }));
    }
    EXPECT_EQ(EdgesOf(table), tableEdges) << "the table stays";
  }
  ASSERT_EQ(Count(root_), 2);
  EXPECT_EQ(EdgesOf(root_->Widgets->Next), (std::vector<int>{40, 220, 160, 280}));
}

// On a grid of 12 the rectangle of a drag of 5 to 9 pixels grows to a
// whole step, 12 x 12: it is the pointer's way from the press to the
// release that must be as large as the smallest widget, whatever the grid
// makes of it. (Each short drag below placed a meter of 12 x 12 or a
// separator 12 long.)
TEST_F(AttrTest, OnTheGridAShortDragPlacesNothing) {
  root_->Self->Right = dlg_->Width = 500;
  root_->Self->Bottom = dlg_->Height = 300;
  SetPayloadInt(root_->Self, 0, 12); /* the static form's grid */
  prj_->Options->EdWC = 0;
  Open();
  Widget grid = quontest::FindByName(VisDialogToplevel, "Grid");
  ASSERT_NE(grid, nullptr);
  quontest::ChooseFromMenu(grid);
  ASSERT_TRUE(XmToggleButtonGetState(grid));
  const struct {
    const char *what;
    const char *entry;
    int x1, y1, x2, y2;
    std::vector<int> placed; /* its edges, empty for nothing */
  } kCases[] = {
      {"5 pixels from 5 past a grid line", "Meter", 65, 65, 70, 70, {}},
      {"6 pixels from 1 past", "Meter", 121, 61, 127, 67, {}},
      {"7 pixels from 2 past", "Meter", 182, 62, 189, 69, {}},
      {"8 pixels from 3 past", "Meter", 243, 63, 251, 71, {}},
      {"9 pixels from 4 past", "Meter", 304, 64, 313, 73, {}},
      {"9 pixels leftwards and up", "Meter", 430, 143, 421, 134, {}},
      {"100 pixels wide, 6 high", "Meter", 61, 181, 160, 187, {}},
      {"a separator 4 pixels long", "Separator", 245, 181, 249, 181, {}},
      {"10 pixels each way", "Meter", 61, 241, 71, 251, {60, 240, 72, 252}},
      {"a longer drag", "Meter", 121, 241, 181, 281, {120, 240, 180, 276}},
  };
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.what);
    const int before = Count(root_);
    DrawNew(c.entry, c.x1, c.y1, c.x2, c.y2);
    ASSERT_EQ(VisDialog_OpenLevels(), 0);
    ASSERT_EQ(DispState()->busy, 0);
    WidRec *last = root_->Widgets;
    while (last && last->Next) last = last->Next;
    if (c.placed.empty()) {
      EXPECT_EQ(Count(root_), before) << "placed at " << testing::PrintToString(EdgesOf(last));
    } else {
      ASSERT_EQ(Count(root_), before + 1);
      EXPECT_EQ(EdgesOf(last), c.placed);
      EXPECT_TRUE(quontest::Viewable(Shown(last)));
    }
  }
}

}  // namespace
