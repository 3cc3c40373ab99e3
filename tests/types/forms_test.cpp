// The static and dynamic form containers and their frames on the private
// Xvfb: preview, placing of children, pages, the preview rebuild, the
// frame's title, the scratch editor and the pixmap file chooser.
#include "types/pagekit.h"
#include "designer/disp.h"
#include "foundation/dbg.h"
#include "foundation/windows.h"
#include "model/defaults.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "shell/services.h"
#include "support/files.h"
#include "support/xtest.h"
#include "types/draw_but.h"
#include "types/manager.h"
#include "types/payload.h"
#include "types/static.h"
#include "types/toggle.h"
#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/Shell.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/PushB.h>
#include <Xm/Scale.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <fstream>
#include <string>

using namespace treetest;

namespace {

// The size must be that of the resource's own C type, because Xt writes a resource back in its own
// width: callers pass sizeof(Dimension) for sizes, sizeof(Boolean) for flags and sizeof(unsigned
// char) for attachments.
long Int(Widget w, const char *name, size_t size) {
  return quontest::GetIntResource(w, name, size);
}

/* Managed children of a widget that are not being destroyed. */
int LiveChildren(Widget w) {
  // Xt hands out a pointer to the composite's own child array, not a copy: it must not be freed,
  // and it is out of date once children come or go.
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(w, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  int n = 0;
  // XtDestroyWidget can leave a child in the array until its second phase, so a widget already
  // given up may still be listed here and has to be skipped.
  for (Cardinal i = 0; i < count; i++)
    if (!children[i]->core.being_destroyed && XtIsManaged(children[i])) n++;
  return n;
}

/* A dialog whose root form (300 x 200) holds a push button and a framed
   sub-container at 20,30 - 220,130. */
class Forms : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    prj = Prj();
    dlg = Append(&prj->Dialogs, Dlg("Main"));
    root = Append(&dlg->Containers, Container("form1", WT_STATIC, 0, 0, 300, 200));
    sub = Sub(root, Container("inner", WT_STATIC, 20, 30, 220, 130));
    // Set after Container() has sent MSG_NEW and before any Build(), so the preview is made with a
    // visible frame here, while the root keeps 0.
    sub->ShowFrame = 1;
    push = Put(root, W("go", WT_PUSH));
    // The record stores four edges, not a size: the button is 290 - 230 = 60 wide and 190 - 150 =
    // 40 high, and it starts to the right of the inner container, which ends at 220.
    push->Left = 230;
    push->Top = 150;
    push->Right = 290;
    push->Bottom = 190;
    SetPayloadText(push, 1, S("Go"));
    SetPayloadInt(push, 5, 1);
    SetCurrentProject(prj);
    SetCurrentDialog(dlg);
  }
  void TearDown() override {
    // A Page registers its own record as the top record, and a Page local to a test body is gone
    // by now, so the pointer is cleared before anything else is taken down.
    VisDialog_SetTopRec(nullptr);
    SetCurrentDialog(nullptr);
    SetCurrentProject(nullptr);
    // This one call releases the whole tree, so it comes after the current dialog and project have
    // been reset; otherwise those globals would point to freed records.
    FreeProject(prj);
    XTest::TearDown();
  }
  // A container consists of two widget records, Frame and Self, and each gets its own MSG_NEW.
  // This happens before the container is appended to a dialog or parent, so the handlers cannot
  // rely on its place in the tree.
  CtRec *Container(const char *id, int typ, int left, int top, int right, int bottom) {
    CtRec *ct = Ct(id, typ, left, top, right, bottom);
    ClassMessage(MSG_NEW, nullptr, ct->Frame, nullptr);
    ClassMessage(MSG_NEW, nullptr, ct->Self, nullptr);
    return ct;
  }
  /* The whole preview in the test's form. */
  void Build() {
    // One message to the root's Self builds the frames, both forms and the button. A failed ASSERT
    // leaves Build() but not the calling test, which is why tests check live widgets again before
    // using them.
    ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, root->Self, nullptr));
    quontest::Pump();
  }

  // Plain pointers into the tree that hangs on prj; they are valid from SetUp() until
  // FreeProject() in TearDown().
  PrjRec *prj;
  DlgRec *dlg;
  CtRec *root, *sub;
  WidRec *push;
};

// A root without a visible frame still has a frame widget: it is there with shadow thickness 0, so
// the nesting of frame and form is the same for root and inner containers.
TEST_F(Forms, RootFormInsideItsFlatFrameAndAFramedSubContainer) {
  EXPECT_EQ(0, root->ShowFrame) << "a root shows no frame";
  EXPECT_EQ(10, PayloadInt(root->Self, 0)) << "grid of a container placed without its page";
  Build();
  Widget rootFrame = root->Frame->Live;
  ASSERT_NE(nullptr, rootFrame);
  EXPECT_EQ(0, Int(rootFrame, XmNshadowThickness, sizeof(Dimension)));
  EXPECT_EQ(rootFrame, XtParent(root->Self->Live));
  /* The form is made 4 pixels smaller than the container; the frame fits
     its child. */
  EXPECT_EQ(296, Int(root->Self->Live, XmNwidth, sizeof(Dimension)));
  EXPECT_EQ(196, Int(root->Self->Live, XmNheight, sizeof(Dimension)));
  // The live widget carries its record in XmNuserData, which is the way back from a widget in the
  // preview to the model.
  XtPointer data = nullptr;
  XtVaGetValues(root->Self->Live, XmNuserData, &data, nullptr);
  EXPECT_EQ(root->Self, data);

  Widget subFrame = sub->Frame->Live;
  ASSERT_NE(nullptr, subFrame);
  EXPECT_EQ(root->Self->Live, XtParent(subFrame));
  EXPECT_NE(0, Int(subFrame, XmNshadowThickness, sizeof(Dimension)));
  // The inner container is 220 - 20 = 200 wide, less the same 4 pixels as for the root.
  EXPECT_EQ(196, Int(sub->Self->Live, XmNwidth, sizeof(Dimension)));
  // The position is read from the frame, since the frame is the child placed in the root form; the
  // inner form sits inside it.
  quontest::Geometry g = quontest::WindowGeometry(subFrame);
  EXPECT_EQ(20, g.x);
  EXPECT_EQ(30, g.y);
  EXPECT_TRUE(XtIsManaged(sub->Self->Live));

  ASSERT_NE(nullptr, push->Live);
  EXPECT_EQ(root->Self->Live, XtParent(push->Live));
  EXPECT_TRUE(XtIsManaged(push->Live));
}

TEST_F(Forms, DynamicFormPlacesAFreeChildInTwoSteps) {
  // The types are switched before Build(), because the preview is made according to the type found
  // at that moment.
  root->Self->Typ = WT_DYNAMIC;
  sub->Self->Typ = WT_DYNAMIC;
  SetPayloadInt(sub->Self, 1, 1); /* resize while editing */
  Build();
  EXPECT_EQ(32000, Int(sub->Self->Live, XmNfractionBase, sizeof(int)));
  EXPECT_TRUE(Int(sub->Self->Live, XmNrubberPositioning, sizeof(Boolean)));
  // Payload word 1 was set for the inner container alone, so the root shows the opposite case.
  EXPECT_FALSE(Int(root->Self->Live, XmNrubberPositioning, sizeof(Boolean)));
  push->Left = 50;
  push->Top = 70;
  push->Right = 170;
  push->Bottom = 130;
  MsgGuard m;
  ASSERT_EQ(1, ClassMessage(MSG_SET_POSITION, nullptr, push, m.get()));
  quontest::Pump();
  /* Every side is released; Motif's form then holds a child without
     horizontal or vertical attachments at its left and top edge. */
  for (const char *side : {XmNrightAttachment, XmNbottomAttachment})
    EXPECT_EQ(XmATTACH_NONE, Int(push->Live, side, sizeof(unsigned char))) << side;
  // The button was built at 230,150 with 60 x 40. The new edges give 170 - 50 = 120 by 130 - 70 =
  // 60, so position and size must both have changed.
  quontest::Geometry g = quontest::WindowGeometry(push->Live);
  EXPECT_EQ(50, g.x);
  EXPECT_EQ(70, g.y);
  EXPECT_EQ(120u, g.width) << "moved and resized";
  EXPECT_EQ(60u, g.height);

  /* An attached side is applied by its attachment. */
  AttRec left{ATTACH_FORM, 7, 0, nullptr};
  // The attachment record is a local of this test, so the model may point to it only for a while:
  // the pointer is reset below, before TearDown() frees the tree.
  push->Att[ATT_LEFT] = &left;
  ASSERT_EQ(1, ClassMessage(MSG_SET_POSITION, nullptr, push, m.get()));
  quontest::Pump();
  push->Att[ATT_LEFT] = nullptr;
  EXPECT_EQ(XmATTACH_FORM, Int(push->Live, XmNleftAttachment, sizeof(unsigned char)));
  // The attachment's offset 7 wins over the record's Left, which is still 50.
  EXPECT_EQ(7, quontest::WindowGeometry(push->Live).x);

  /* A bottom side released from the form takes the new height with it. */
  AttRec bottom{ATTACH_FORM, 10, 0, nullptr};
  push->Att[ATT_BOTTOM] = &bottom;
  ASSERT_EQ(1, ClassMessage(MSG_SET_POSITION, nullptr, push, m.get()));
  quontest::Pump();
  // The same record stays in place and only its type changes, so this covers a side that is
  // present but unattached, as opposed to a null entry. With Top 70, Bottom becomes 160 and the
  // height 90.
  bottom.Type = ATTACH_NONE;
  push->Bottom = push->Top + 90;
  ASSERT_EQ(1, ClassMessage(MSG_SET_POSITION, nullptr, push, m.get()));
  quontest::Pump();
  push->Att[ATT_BOTTOM] = nullptr;
  EXPECT_EQ(90u, quontest::WindowGeometry(push->Live).height);
}

TEST_F(Forms, ChildOfADialogBoxRootIsPlacedByItsBottomOnly) {
  const int32_t typ = root->Self->Typ;
  // Build() is not used here: the root gets another type and borrows the fixture's form as its
  // live widget, which is enough for the handlers to see the button's parent.
  root->Self->Typ = 2004;
  root->Self->Live = form_;
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, push, nullptr));
  XtManageChild(push->Live);
  quontest::Pump();
  // Taken before Left is changed to 5, so that an unchanged x proves that Left was ignored, while
  // the new Bottom still sets the height to 70.
  int x = quontest::WindowGeometry(push->Live).x;
  push->Left = 5;
  push->Bottom = push->Top + 70;
  MsgGuard m;
  ASSERT_EQ(1, ClassMessage(MSG_SET_POSITION, nullptr, push, m.get()));
  EXPECT_EQ(POS_BOX_CHILD, m->state);
  quontest::Pump();
  EXPECT_EQ(x, quontest::WindowGeometry(push->Live).x);
  EXPECT_EQ(70u, quontest::WindowGeometry(push->Live).height);
  EXPECT_EQ(XmATTACH_NONE, Int(push->Live, XmNbottomAttachment, sizeof(unsigned char)));
  // The form belongs to the fixture and was not made for this record, so the model lets go of it
  // before the tree is freed.
  root->Self->Live = nullptr;
  root->Self->Typ = typ; /* the form's payload is no message box's */
}

/* The page on a form with the common fields of an attribute-dialog level. */
struct Page {
  // Value-initialised, so a field that no page handler has filled in is null or zero.
  AttrDialogRec rec{};
  Widget form, ok, help;
  explicit Page(Widget parent) {
    form = XmCreateForm(parent, const_cast<char *>("page"), nullptr, 0);
    XtVaSetValues(form, XmNfractionBase, 40, nullptr);
    XtManageChild(form);
    // The buttons and text fields are children of parent, not of form, so they outlive the Page
    // and go with the parent.
    ok = XmCreatePushButton(parent, const_cast<char *>("ok"), nullptr, 0);
    help = XmCreatePushButton(parent, const_cast<char *>("help"), nullptr, 0);
    rec.IdField = XmCreateText(parent, const_cast<char *>("id"), nullptr, 0);
    rec.ResNameField = XmCreateText(parent, const_cast<char *>("res"), nullptr, 0);
    // The newest Page is the registered one; a test that needs two pages in different states makes
    // the second after the first, and its constructor takes over the registration.
    VisDialog_SetTopRec(&rec);
  }
  ~Page() { XtDestroyWidget(form); }
  // The meaning of the widget arguments depends on the message. MSG_ADD_DIALOG gets the form to
  // fill and finds the OK button in m->widget; other messages get the OK button, and m->widget is
  // the caller's widget. The guard is new for each call, so only rec carries state from one
  // message to the next.
  int Send(int msg, WidRec *w, Widget widget = nullptr) {
    MsgGuard m;
    m->page = &rec;
    m->widget = msg == MSG_ADD_DIALOG ? ok : widget;
    m->helpButton = help;
    return ClassMessage(msg, msg == MSG_ADD_DIALOG ? form : ok, w, m.get());
  }
};

TEST_F(Forms, StaticPageOfANewRootAndOfAnEditedSubContainer) {
  Build();
  DispSetCommand(MODE_NEW);
  {
    // The grid is cleared first, so the 20 found after MSG_SET_DATA can only have come by way of
    // the page.
    SetPayloadInt(root->Self, 0, 0);
    Page page(form_);
    ASSERT_EQ(1, page.Send(MSG_ADD_DIALOG, root->Self));
    Widget group = XtParent(XtParent(page.rec.PageToggle));
    EXPECT_FALSE(XtIsSensitive(group)) << "a root's frame group";
    ASSERT_EQ(1, page.Send(MSG_SET_DATA, root->Self));
    EXPECT_EQ(20, PayloadInt(root->Self, 0)) << "grid of a container made through its page";
  }
  // The mode is set before the page is made, because the page then has to show the record's own
  // values, such as the grid of 35, instead of those for a new container.
  DispSetCommand(MODE_EDIT);
  SetPayloadInt(sub->Self, 0, 35);
  sub->Self->IncPix = 0;
  Page page(form_);
  ASSERT_EQ(1, page.Send(MSG_ADD_DIALOG, sub->Self));
  int value = 0;
  XmScaleGetValue(page.rec.PageField, &value);
  EXPECT_EQ(35, value);
  EXPECT_TRUE(XmToggleButtonGetState(page.rec.PageToggle));
  EXPECT_TRUE(XtIsSensitive(XtParent(XtParent(page.rec.PageToggle))));
  // The last argument False suppresses the callbacks: the toggle merely holds a state until
  // MSG_SET_DATA reads it.
  XmToggleButtonSetState(page.rec.PageToggle, False, False);
  XmTextSetString(page.rec.PageFields[0], const_cast<char *>("/pics/tile.xpm"));
  ASSERT_EQ(1, page.Send(MSG_SET_DATA, sub->Self));
  EXPECT_EQ(0, sub->ShowFrame);
  // MSG_SET_DATA changes the record and the live preview together. The frame widget stays and just
  // loses its shadow, so switching the toggle on again below can bring back a thickness of 2
  // without a rebuild.
  EXPECT_EQ(0, Int(sub->Frame->Live, XmNshadowThickness, sizeof(Dimension)));
  EXPECT_EQ(0, sub->Self->IncPix) << "the page showed \"Load when needed\"";
  EXPECT_STREQ("/pics/tile.xpm", sub->Self->BgPixmap);
  XmToggleButtonSetState(page.rec.PageToggle, True, False);
  ASSERT_EQ(1, page.Send(MSG_SET_DATA, sub->Self));
  EXPECT_EQ(2, Int(sub->Frame->Live, XmNshadowThickness, sizeof(Dimension)));
}

TEST_F(Forms, DynamicPageResizeToggle) {
  // No Build() in this test: the page must work on a record that has no live widget.
  sub->Self->Typ = WT_DYNAMIC;
  SetPayloadInt(sub->Self, 1, 1);
  DispSetCommand(MODE_EDIT);
  {
    Page page(form_);
    ASSERT_EQ(1, page.Send(MSG_ADD_DIALOG, sub->Self));
    EXPECT_TRUE(XmToggleButtonGetState(page.rec.PageExtraToggle));
    EXPECT_TRUE(XtIsSensitive(page.rec.PageExtraToggle));
    XmToggleButtonSetState(page.rec.PageExtraToggle, False, False);
    XmScaleSetValue(page.rec.PageField, 150);
    ASSERT_EQ(1, page.Send(MSG_SET_DATA, sub->Self));
    EXPECT_EQ(0, PayloadInt(sub->Self, 1));
    EXPECT_EQ(150, PayloadInt(sub->Self, 0));
  }
  const int32_t typ = root->Self->Typ;
  // The sensitivity of the toggle depends on the root's type when the page is made, so the type is
  // changed before the second page and put back at the end, before the tree is freed.
  root->Self->Typ = 2002; /* inside a dialog-box root */
  Page page(form_);
  ASSERT_EQ(1, page.Send(MSG_ADD_DIALOG, sub->Self));
  EXPECT_FALSE(XtIsSensitive(page.rec.PageExtraToggle));
  root->Self->Typ = typ;
}

TEST_F(Forms, RedisplayOfAContainerRebuildsThePreview) {
  Build();
  ASSERT_EQ(1, LiveChildren(form_));
  // The message goes to the inner container, yet the whole preview is replaced. Widget pointers
  // taken before this call are stale; the Live fields have to be read again.
  ASSERT_EQ(1, ClassMessage(MSG_REDISPLAY, nullptr, sub->Self, nullptr));
  quontest::Pump();
  EXPECT_EQ(1, LiveChildren(form_)) << "one root frame, built anew";
  // Records outside the inner container are checked too, since the rebuild starts at the root.
  for (WidRec *w : {root->Frame, root->Self, sub->Frame, sub->Self, push}) {
    ASSERT_NE(nullptr, w->Live);
    EXPECT_FALSE(w->Live->core.being_destroyed);
    EXPECT_TRUE(XtIsManaged(w->Live));
  }
  EXPECT_EQ(form_, XtParent(root->Frame->Live));
}

/* Titles of the frame's live widget. */
int Titles(Widget frame) {
  WidgetList children = nullptr;
  Cardinal count = 0;
  XtVaGetValues(frame, XmNchildren, &children, XmNnumChildren, &count, nullptr);
  int n = 0;
  for (Cardinal i = 0; i < count; i++) {
    unsigned char type = 0;
    // XmNchildType is a constraint resource that the frame keeps for its children; it tells a
    // title from the work area, so the contained form is not counted.
    XtVaGetValues(children[i], XmNchildType, &type, nullptr);
    if (!children[i]->core.being_destroyed && type == XmFRAME_TITLE_CHILD) n++;
  }
  return n;
}

TEST_F(Forms, FramePageKeepsOneTitle) {
  Build();
  WidRec *frame = sub->Frame;
  DispSetCommand(MODE_EDIT);
  Page page(form_);
  ASSERT_EQ(1, page.Send(MSG_ADD_DIALOG, frame));
  // The inner expression yields 0 just when the alignment is 1, so the check passes for that value
  // alone.
  EXPECT_EQ(0, VisDialog_GetAlignment(page.rec.PageChoice) == 1 ? 0 : 1) << "center shown";
  // Two rounds, because the first makes a title and the second meets an existing one: a title
  // added without removing or reusing the old would give a count of 2.
  for (const char *title : {"One", "Two"}) {
    XmTextSetString(page.rec.PageText, const_cast<char *>(title));
    // MSG_SET_WIDGET brings the page's text to the live frame and MSG_SET_DATA stores it in the
    // record, which is why the label is checked in both places.
    ASSERT_EQ(1, page.Send(MSG_SET_WIDGET, frame, frame->Live));
    ASSERT_EQ(1, page.Send(MSG_SET_DATA, frame));
    quontest::Pump();
    EXPECT_EQ(1, Titles(frame->Live)) << title;
    EXPECT_EQ(title, quontest::GetLabelText(PayloadWidget(frame, FRAME_TITLE_WORD)));
    EXPECT_STREQ(title, PayloadText(frame, FRAME_LABEL_WORD));
  }
  XmTextSetString(page.rec.PageText, const_cast<char *>(""));
  ASSERT_EQ(1, page.Send(MSG_SET_WIDGET, frame, frame->Live));
  quontest::Pump();
  EXPECT_EQ(0, Titles(frame->Live)) << "an emptied title goes";
  // The payload keeps a pointer to the title widget, so it must be cleared along with the title or
  // a later change would use a destroyed widget.
  EXPECT_EQ(nullptr, PayloadWidget(frame, FRAME_TITLE_WORD));

  /* The shadow and title placement read back from the toggles. */
  XmToggleButtonSetState(page.rec.PolicyToggles[0], True, True); /* shadow in */
  XmToggleButtonSetState(page.rec.StyleToggles[4], True, True);  /* widget bottom */
  ASSERT_EQ(1, page.Send(MSG_SET_DATA, frame));
  EXPECT_EQ(XmSHADOW_IN, PayloadInt(frame, 2));
  // The index of the chosen toggle is the value stored: StyleToggles[4] gives 4.
  EXPECT_EQ(4, PayloadInt(frame, 5));
}

TEST_F(Forms, ScratchEditorSharesTheLabelFieldsText) {
  // The main window has to exist first, because the editor's shell is looked up below among its
  // popups.
  quontest::MainWindowForm();
  Widget field = XmCreateText(form_, const_cast<char *>("label"), nullptr, 0);
  SetLabelTextField(field);
  ScratchEditorCb(nullptr, nullptr, nullptr);
  Widget shell = nullptr; /* the newest editor window */
  Widget main = GetMainWindow();
  // Popup shells are not in XmNchildren, so the core part's popup list is walked directly. The
  // loop runs to the end and keeps the last match, skipping shells that are being destroyed.
  for (Cardinal i = 0; i < main->core.num_popups; i++)
    if (XtIsSubclass(main->core.popup_list[i], topLevelShellWidgetClass) &&
        !main->core.popup_list[i]->core.being_destroyed)
      shell = main->core.popup_list[i];
  ASSERT_NE(nullptr, shell);
  Widget text = quontest::FindByName(shell, "text");
  ASSERT_NE(nullptr, text);
  // Nothing is pumped between this change and the reading of the field, so the text must be there
  // at once.
  XmTextSetString(text, const_cast<char *>("Two\nlines"));
  char *shown = XmTextGetString(field);
  EXPECT_STREQ("Two\nlines", shown);
  XtFree(shown);
  XtDestroyWidget(shell);
  quontest::Pump();
  // The registered field is reset before the widget is destroyed, so that no pointer to a dead
  // widget is left behind.
  SetLabelTextField(nullptr);
  XtDestroyWidget(field);
}

/* The pixmap chooser of the pixmap buttons and the drawn button's picture
   chooser: each starts in and remembers its own directory. */
TEST_F(Forms, PixmapChooserRemembersItsDirectory) {
  struct Chooser {
    XtCallbackProc open;
    const char *dirDefault, *otherDefault;
  } choosers[] = {{ToggleChoosePixmapCb, TOGGLE_DIR_DEFAULT, DRAWBUT_DIR_DEFAULT},
                  {DrawButChooseBitmapCb, DRAWBUT_DIR_DEFAULT, TOGGLE_DIR_DEFAULT}};
  for (const Chooser &c : choosers) {
    SCOPED_TRACE(c.dirDefault);
    // Each round has a fresh directory, so a match below cannot stem from a directory remembered
    // earlier.
    quontest::TempDir dir("quon-chooser");
    std::string file = dir.File("stone.xpm");
    // The unnamed stream is closed at the end of the statement, so the file is complete on disk
    // before the search.
    std::ofstream(file) << "/* XPM */\n";
    OwnedText other(GetDefaultText(c.otherDefault));
    // The default may be unset, and a std::string must not be made from a null pointer, so null
    // counts as empty here and in the comparison at the end.
    std::string otherBefore = other ? other.get() : "";
    Widget field = XmCreateText(form_, const_cast<char *>("pixmap"), nullptr, 0);
    Widget button = XmCreatePushButton(form_, const_cast<char *>("choose"), nullptr, 0);
    auto open = [&]() {
      c.open(button, field, nullptr);
      Widget box = quontest::FindByName(form_, "Load_Bitmap");
      // ASSERT returns without a value and cannot be used in a lambda that returns one; the
      // callers therefore assert on the box themselves.
      EXPECT_NE(nullptr, box);
      return box;
    };
    Widget box = open();
    ASSERT_NE(nullptr, box);
    XmString mask = XmStringCreateLocalized(const_cast<char *>((dir.Path() + "/*").c_str()));
    // The search moves the box to the temporary directory, as if the user had typed the filter.
    XmFileSelectionDoSearch(box, mask);
    XmStringFree(mask);
    XmString chosen = XmStringCreateLocalized(const_cast<char *>(file.c_str()));
    XtVaSetValues(box, XmNtextString, chosen, nullptr);
    XmStringFree(chosen);
    quontest::Click(XmFileSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
    char *text = XmTextGetString(field);
    EXPECT_EQ(file, text);
    XtFree(text);
    OwnedText stored(GetDefaultText(c.dirDefault));
    ASSERT_NE(nullptr, stored);
    // What is remembered is the directory part of the chosen file, with its final slash and
    // without stone.xpm.
    EXPECT_EQ(dir.Path() + "/", stored.get());

    /* The next chooser opens there; OK on the directory itself chooses
     nothing. */
    box = open();
    ASSERT_NE(nullptr, box);
    XmString shownDir = nullptr;
    XtVaGetValues(box, XmNdirectory, &shownDir, nullptr);
    char *dirText = nullptr;
    XmStringGetLtoR(shownDir, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &dirText);
    EXPECT_STREQ((dir.Path() + "/").c_str(), dirText);
    // shownDir is a copy that the caller owns; it is used once more as the selection, so it is
    // freed only after this call.
    XtVaSetValues(box, XmNtextString, shownDir, nullptr);
    XtFree(dirText);
    XmStringFree(shownDir);
    // A known text in the field shows whether the refused choice wrote anything.
    XmTextSetString(field, const_cast<char *>("kept"));
    testing::internal::CaptureStderr();
    quontest::Click(XmFileSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
    // Reading the captured text also ends the capture, which must happen before the next round
    // starts another.
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("Nothing selected!"));
    text = XmTextGetString(field);
    EXPECT_STREQ("kept", text);
    XtFree(text);
    // Both rounds share the fixture's form, so the widgets of this round are removed before the
    // next makes its own under the same names.
    XtDestroyWidget(field);
    XtDestroyWidget(button);
    OwnedText otherAfter(GetDefaultText(c.otherDefault));
    EXPECT_EQ(otherBefore, otherAfter ? otherAfter.get() : "") << "the other chooser's directory";
  }
}

}  // namespace
