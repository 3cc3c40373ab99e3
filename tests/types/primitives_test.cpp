// The label, separator, arrow-button and user-widget types on the private
// Xvfb: bare and full previews, their attribute pages and OK, answers,
// position codes, copies and undo snapshots, and placing each of them
// through the designer with the pointer.
#include "types/pagekit.h"
#include "designer/disp.h"
#include "designer/dispint.h"
#include "designer/visdialog.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "model/undo.h"
#include "support/xtest.h"
#include "types/typepage.h"
#include "types/arrow.h"
#include "types/corewid.h"
#include "types/label.h"
#include "types/manager.h"
#include "types/payload.h"
#include "types/separator.h"
#include "types/static.h"
#include "types/toggle.h"
#include <X11/Shell.h>
#include <X11/extensions/XTest.h>
#include <Xm/ArrowB.h>
#include <Xm/ArrowBG.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/Primitive.h>
#include <Xm/PushB.h>
#include <Xm/Separator.h>
#include <Xm/SeparatoG.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>

#include <string>
#include <vector>

using namespace treetest;
using quontest::WarningTrap;

namespace {

// The size must be that of the resource's C type, such as Dimension for a width or unsigned char
// for an alignment. The toolkit stores a value of the resource's own size, so another size would
// give a wrong number.
long Int(Widget w, const char *name, size_t size) {
  return quontest::GetIntResource(w, name, size);
}

// The previews carry their record in XmNuserData, which ties a widget back to its record. The
// tests compare this pointer to see that a new preview belongs to the record it was made from.
XtPointer UserData(Widget w) {
  XtPointer data = nullptr;
  XtVaGetValues(w, XmNuserData, &data, nullptr);
  return data;
}

// The field's text arrives as an allocated copy that must go back through XtFree, so it is moved
// into a std::string first. A null result reads as an empty text.
std::string FieldText(Widget field) {
  char *s = XmTextGetString(field);
  std::string t = s ? s : "";
  XtFree(s);
  return t;
}

/* A project whose dialog's root is a static form; widgets go into it. */
class Primitives : public quontest::XTest {
 protected:
  // The base fixture has to run first, since it provides form_, which here stands for the root's
  // live widget. Project and dialog are made current because no designer is running that would do
  // so.
  void SetUp() override {
    XTest::SetUp();
    prj = Prj();
    dlg = Append(&prj->Dialogs, Dlg("Main"));
    root = Append(&dlg->Containers, Ct("form1"));
    root->Self->Typ = WT_STATIC;
    root->Self->Live = form_;
    SetCurrentProject(prj);
    SetCurrentDialog(dlg);
  }
  // A test that fails halfway can leave attribute dialogs open on its records, so those are closed
  // before the project goes. The root's Live is cleared before FreeProject because form_ belongs
  // to the base fixture, whose TearDown runs last.
  void TearDown() override {
    while (VisDialog_OpenLevels() > 0) VisDialog_Close();
    VisDialog_SetTopRec(nullptr);
    SetCurrentDialog(nullptr);
    SetCurrentProject(nullptr);
    root->Self->Live = nullptr;
    FreeProject(prj);
    XTest::TearDown();
  }
  // Unlike a record placed by the designer, this one has no live widget and no defaults, and
  // Active is left alone. Tests send MSG_NEW or set the payload words themselves, and build a
  // preview with Live() where they need one.
  WidRec *Add(const char *id, int typ, int left, int top, int right, int bottom) {
    WidRec *w = Put(root, W(id, typ));
    w->Left = left;
    w->Top = top;
    w->Right = right;
    w->Bottom = bottom;
    return w;
  }
  /* Opens the attribute dialog on the record for the design command. */
  AttrDialogRec *Open(WidRec *w, int mode) {
    // The command is set before the dialog opens, as it decides between editing an existing record
    // and creating a new one. The result belongs to the open dialog, so it must not be used after
    // PressOk or VisDialog_Close.
    DispSetCommand(mode);
    if (!VisDialog_Open(form_, w)) return nullptr;
    return VisDialog_TopRec();
  }
  /* Presses OK of the open dialog with the pointer. */
  void PressOk(AttrDialogRec *r) {
    // The button is looked up from the parent of the id field and clicked with the real pointer,
    // so the whole path from event to stored record is exercised. No dialog level may be left open
    // afterwards.
    Widget ok = quontest::TypePage::Button(XtParent(r->IdField), "OK");
    ASSERT_NE(nullptr, ok);
    quontest::Click(ok);
    EXPECT_EQ(0, VisDialog_OpenLevels());
  }
  // MSG_ADD_WIDGET creates the preview without managing it, so that is done here, and the pending
  // events are handled before a test reads sizes or clicks. The record must not have a preview
  // still in use, as its Live is replaced.
  void Live(WidRec *w) {
    ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
    XtManageChild(w->Live);
    quontest::Pump();
  }

  PrjRec *prj;
  DlgRec *dlg;
  // Points into the project's tree. It goes stale when an undo puts another container in its
  // place, so the undo test sets it again.
  CtRec *root;
};

/* ---- answers ----------------------------------------------------------- */

std::vector<std::string> Callbacks(WidRec *w) {
  // The answer takes two messages: the first gives the count, which sizes an array owned by the
  // caller, and the second fills that array. The count stays in the same message and limits how
  // many names are written.
  MsgGuard m;
  EXPECT_EQ(1, ClassMessage(MSG_GET_CALLBACK_COUNT, nullptr, w, m.get()));
  std::vector<XmString> items(static_cast<size_t>(m->count));
  m->items = items.data();
  EXPECT_EQ(1, ClassMessage(MSG_GET_CALLBACKS, nullptr, w, m.get()));
  std::vector<std::string> names;
  // The compound strings belong to the caller, so each is freed once its plain text is taken.
  for (XmString s : items) {
    names.push_back(XmStringPlainText(s));
    XmStringFree(s);
  }
  // The vector is destroyed before the guard, being declared after it, so the message must not go
  // on pointing into it.
  m->items = nullptr;
  return names;
}

std::string TextAnswer(int msg, WidRec *w) {
  MsgGuard m;
  m->count = 1;
  if (ClassMessage(msg, nullptr, w, m.get()) != 1 || !m->text) return "<none>";
  return m->text;
}

int CountAnswer(int msg, WidRec *w) {
  MsgGuard m;
  // A refusal gives -1, which cannot be mistaken for a type that answers with a count of zero.
  return ClassMessage(msg, nullptr, w, m.get()) == 1 ? m->count : -1;
}

TEST(PrimitiveAnswers, TabledForEveryTypeAlsoOnABlankRecord) {
  struct Case {
    int typ;
    std::vector<std::string> callbacks;
    const char *cbsType, *defaultCallback, *className, *firstMember;
    int members;
  } cases[] = {
      {WT_LABEL,
       {"destroyCallback", "helpCallback"},
       "XmAnyButtonCallbackStruct",
       "destroyCallback",
       "label",
       "cbs->reason",
       2},
      {WT_SEPARATOR,
       {"destroyCallback", "helpCallback"},
       "XmAnyButtonCallbackStruct",
       "destroyCallback",
       "separator",
       "cbs->reason",
       2},
      {WT_ARROW,
       {"activateCallback", "armCallback", "destroyCallback", "disarmCallback", "helpCallback"},
       "XmArrowButtonCallbackStruct",
       "activateCallback",
       "arrowButton",
       "cbs->reason",
       3},
      {WT_USER_WIDGET,
       {"destroyCallback"},
       "XmAnyCallbackStruct",
       "activateCallback",
       "userWidget",
       "cbs->reason",
       2},
  };
  // This is a plain TEST without the fixture that other tests rely on for their toolkit setup, so
  // App() is called before the first class message.
  quontest::App();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    // The record has a type and nothing else, so every answer in the table has to come from the
    // type alone and must not need payload, owner or widget.
    WidRec blank{};
    blank.Typ = c.typ;
    EXPECT_EQ(c.callbacks, Callbacks(&blank));
    EXPECT_EQ(c.cbsType, TextAnswer(MSG_GET_CBS_TYPE, &blank));
    EXPECT_EQ(c.defaultCallback, TextAnswer(MSG_GET_DEFAULT_CALLBACK, &blank));
    EXPECT_EQ(c.className, TextAnswer(MSG_GET_CLASS_NAME, &blank));
    EXPECT_EQ(c.members, CountAnswer(MSG_GET_CBS_MEMBER_COUNT, &blank));
    EXPECT_EQ(c.firstMember, TextAnswer(MSG_GET_CBS_MEMBER, &blank));
    // A message the type does not handle gives 0, which keeps it apart from the 1 of a handled
    // one.
    EXPECT_EQ(0, ClassMessage(MSG_NONE, nullptr, &blank, nullptr));
    /* Only the first `count` callbacks when the sender asks for fewer. */
    MsgGuard m;
    XmString one[1] = {};
    m->items = one;
    // There is room for one entry while each type but the user widget has more. The handler must
    // stop at the sender's count; writing its full list would run past the array.
    m->count = 1;
    ASSERT_EQ(1, ClassMessage(MSG_GET_CALLBACKS, nullptr, &blank, m.get()));
    EXPECT_EQ(c.callbacks[0], XmStringPlainText(one[0]));
    XmStringFree(one[0]);
    m->items = nullptr;
    EXPECT_EQ(1, ClassMessage(MSG_FREE_DATA, nullptr, &blank, nullptr));
  }
  /* The label tells its label resource: the record's own text. */
  WidRec label{};
  label.Typ = WT_LABEL;
  SetPayloadText(&label, LABEL_TEXT_WORD, S("Name"));
  MsgGuard m;
  ASSERT_EQ(1, ClassMessage(MSG_GET_LABEL_RESOURCE, nullptr, &label, m.get()));
  EXPECT_STREQ("labelString", m->resName);
  // Compares the pointers, not the characters: the message lends the record's own text, so a
  // receiver must not free it. After MSG_FREE_DATA the record's pointer is null, so nothing can
  // reach the released text through it.
  EXPECT_EQ(PayloadText(&label, LABEL_TEXT_WORD), m->resValue);
  ClassMessage(MSG_FREE_DATA, nullptr, &label, nullptr);
  EXPECT_EQ(nullptr, PayloadText(&label, LABEL_TEXT_WORD));
}

/* MSG_NEW: names from the class, and each type's defaults. */
TEST_F(Primitives, NewGivesNamesAndDefaults) {
  WidRec *label = Add(nullptr, WT_LABEL, 0, 0, 50, 20);
  // The orientation default comes from the drawn rectangle: 10 by 100 is taller than wide and
  // becomes vertical. The 40 by 40 square further on shows the tie, which goes to horizontal.
  WidRec *tall = Add(nullptr, WT_SEPARATOR, 0, 0, 10, 100);
  WidRec *square = Add(nullptr, WT_SEPARATOR, 0, 0, 40, 40);
  WidRec *arrow = Add(nullptr, WT_ARROW, 0, 0, 30, 30);
  WidRec *user = Add(nullptr, WT_USER_WIDGET, 0, 0, 30, 30);
  for (WidRec *w : {label, tall, square, arrow, user}) {
    // Whatever names the helper gave are released and cleared first, so the ones checked
    // afterwards can only come from MSG_NEW.
    DbgFree(w->ID, "test", 0);
    DbgFree(w->ResName, "test", 0);
    w->ID = w->ResName = nullptr;
    ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
    EXPECT_EQ(1, w->Active);
    ASSERT_TRUE(w->ID && *w->ID);
    ASSERT_NE(nullptr, w->ResName);
  }
  // Finding the class name at position 0 tests for a prefix; the rest of the name is left open.
  EXPECT_EQ(0u, std::string(label->ResName).rfind("label", 0)) << label->ResName;
  EXPECT_EQ(0u, std::string(tall->ResName).rfind("separator", 0)) << tall->ResName;
  EXPECT_EQ(0u, std::string(arrow->ResName).rfind("arrowButton", 0)) << arrow->ResName;
  EXPECT_EQ(0u, std::string(user->ResName).rfind("userWidget", 0)) << user->ResName;
  EXPECT_EQ(XmALIGNMENT_CENTER, PayloadInt(label, LABEL_ALIGN_WORD));
  EXPECT_EQ(1, PayloadInt(label, LABEL_RECOMPUTE_WORD));
  EXPECT_EQ(nullptr, PayloadText(label, LABEL_TEXT_WORD));
  EXPECT_EQ(XmVERTICAL, PayloadInt(tall, SEPARATOR_ORIENTATION_WORD));
  EXPECT_EQ(XmHORIZONTAL, PayloadInt(square, SEPARATOR_ORIENTATION_WORD));
  EXPECT_EQ(XmSHADOW_ETCHED_IN, PayloadInt(tall, SEPARATOR_TYPE_WORD));
  EXPECT_EQ(0, PayloadInt(tall, SEPARATOR_MARGIN_WORD));
  EXPECT_EQ(0, PayloadInt(arrow, ARROW_MULTICLICK_WORD)) << "placed without its page: discard";
  EXPECT_EQ(0, PayloadInt(arrow, ARROW_DIRECTION_WORD));
  EXPECT_EQ(nullptr, PayloadText(user, COREWID_CLASS_WORD));
}

/* ---- previews ---------------------------------------------------------- */

TEST_F(Primitives, BarePreviewsAreWidgetsOrGadgets) {
  // The bare preview made by MSG_CREATE_WIDGET follows the record's gadget flag. The full one made
  // by MSG_ADD_WIDGET does not, as the three preview tests below show.
  struct Case {
    int typ, word;
    WidgetClass widget, gadget;
    const char *name;
  } cases[] = {
      {WT_LABEL, LABEL_GADGET_WORD, xmLabelWidgetClass, xmLabelGadgetClass, "label"},
      {WT_SEPARATOR, SEPARATOR_GADGET_WORD, xmSeparatorWidgetClass, xmSeparatorGadgetClass,
       "separator"},
      {WT_ARROW, ARROW_GADGET_WORD, xmArrowButtonWidgetClass, xmArrowButtonGadgetClass,
       "arrowButton"},
  };
  for (const Case &c : cases) {
    for (int gadget : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (gadget ? " gadget" : ""));
      WidRec *w = Add("w", c.typ, 10, 20, 90, 50);
      SetPayloadInt(w, c.word, gadget);
      ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, w, nullptr));
      ASSERT_NE(nullptr, w->Live);
      EXPECT_EQ(gadget ? c.gadget : c.widget, XtClass(w->Live));
      // The widget is named after the type's class name, not after the record, whose id here is
      // "w".
      EXPECT_STREQ(c.name, XtName(w->Live));
      EXPECT_EQ(10, Int(w->Live, XmNx, sizeof(Position)));
      EXPECT_EQ(20, Int(w->Live, XmNy, sizeof(Position)));
      EXPECT_EQ(w, UserData(w->Live));
      XtDestroyWidget(w->Live);
      // Each pass destroys its widget itself and clears the pointer, because the record stays in
      // the tree until TearDown and would otherwise still refer to a dead widget.
      w->Live = nullptr;
    }
  }
  /* The user widget: the primitive with its border. */
  WidRec *user = Add("user", WT_USER_WIDGET, 10, 20, 90, 50);
  // The class is only a name in the record and cannot be instantiated by the designer, so a
  // primitive stands in for it. Its size is the record's without the border: 90 - 10 = 80 wide and
  // 50 - 20 = 30 high.
  SetPayloadText(user, COREWID_CLASS_WORD, S("xmLabelWidgetClass"));
  ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, user, nullptr));
  EXPECT_EQ(xmPrimitiveWidgetClass, XtClass(user->Live));
  EXPECT_STREQ("userWidget", XtName(user->Live));
  EXPECT_EQ(2, Int(user->Live, XmNborderWidth, sizeof(Dimension)));
  EXPECT_EQ(80, Int(user->Live, XmNwidth, sizeof(Dimension)));
  EXPECT_EQ(30, Int(user->Live, XmNheight, sizeof(Dimension)));
  EXPECT_EQ(user, UserData(user->Live));
  XtDestroyWidget(user->Live);
}

TEST_F(Primitives, LabelPreviewTakesTheWidthOnlyWithoutRecomputeSize) {
  WidRec *w = Add("name", WT_LABEL, 10, 20, 210, 50);
  SetPayloadText(w, LABEL_TEXT_WORD, S("Name:"));
  SetPayloadInt(w, LABEL_ALIGN_WORD, XmALIGNMENT_END);
  SetPayloadInt(w, LABEL_GADGET_WORD, 1); /* never a gadget in the preview */
  for (int recompute : {1, 0}) {
    SCOPED_TRACE(recompute);
    // The rectangle is 200 wide, far more than "Name:" needs. With recompute at 1 the label
    // shrinks to its text and reports POS_XY, since a stored size would be overruled; with 0 it
    // takes the 200 and reports POS_XYWH.
    SetPayloadInt(w, LABEL_RECOMPUTE_WORD, recompute);
    Live(w);
    EXPECT_EQ(xmLabelWidgetClass, XtClass(w->Live));
    EXPECT_STREQ("label", XtName(w->Live));
    EXPECT_EQ("Name:", quontest::GetLabelText(w->Live));
    EXPECT_EQ(XmALIGNMENT_END, Int(w->Live, XmNalignment, sizeof(unsigned char)));
    EXPECT_EQ(w, UserData(w->Live));
    if (recompute)
      EXPECT_LT(Int(w->Live, XmNwidth, sizeof(Dimension)), 200) << "the label's own width";
    else
      EXPECT_EQ(200, Int(w->Live, XmNwidth, sizeof(Dimension)));
    MsgGuard m;
    ASSERT_EQ(1, ClassMessage(MSG_SET_POSITION, nullptr, w, m.get()));
    EXPECT_EQ(recompute ? POS_XY : POS_XYWH, m->state);
    XtDestroyWidget(w->Live);
  }
  // The trap has to exist before the call it watches. The string below must stay letter for letter
  // as the handler prints it, unusual spelling included.
  WarningTrap trap;
  EXPECT_EQ(0, ClassMessage(MSG_SET_POSITION, nullptr, w, nullptr));
  EXPECT_EQ(1, trap.Count("LableSetPosition: MSG is NULL !!!"));
}

TEST_F(Primitives, SeparatorPreviewTakesOnlyItsLength) {
  struct Case {
    int orientation;
    const char *what;
  } cases[] = {{XmHORIZONTAL, "horizontal"}, {XmVERTICAL, "vertical"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    WidRec *w = Add("line", WT_SEPARATOR, 10, 20, 130, 100);
    SetPayloadInt(w, SEPARATOR_ORIENTATION_WORD, c.orientation);
    SetPayloadInt(w, SEPARATOR_TYPE_WORD, XmDOUBLE_LINE);
    // Margin and gadget flag are set to values the preview must not follow. The margin read back
    // is 0, and the class is that of the widget, though the record keeps both settings for the
    // generated code.
    SetPayloadInt(w, SEPARATOR_MARGIN_WORD, 30);
    SetPayloadInt(w, SEPARATOR_GADGET_WORD, 1);
    Live(w);
    EXPECT_EQ(xmSeparatorWidgetClass, XtClass(w->Live));
    EXPECT_EQ(c.orientation, Int(w->Live, XmNorientation, sizeof(unsigned char)));
    EXPECT_EQ(XmDOUBLE_LINE, Int(w->Live, XmNseparatorType, sizeof(unsigned char)));
    EXPECT_EQ(0, Int(w->Live, XmNmargin, sizeof(Dimension))) << "the margin is not shown";
    long width = Int(w->Live, XmNwidth, sizeof(Dimension));
    long height = Int(w->Live, XmNheight, sizeof(Dimension));
    // The rectangle is 120 by 80. A horizontal line takes the 120 as its length and leaves the
    // height to the widget, so anything but 80 is right there; a vertical line takes the 80 and
    // leaves the width alone.
    if (c.orientation == XmHORIZONTAL) {
      EXPECT_EQ(120, width);
      EXPECT_NE(80, height);
    } else {
      EXPECT_EQ(80, height);
      EXPECT_NE(120, width);
    }
    EXPECT_EQ(w, UserData(w->Live));
    XtDestroyWidget(w->Live);
  }
}

TEST_F(Primitives, ArrowPreviewIsAWidgetWithItsDirection) {
  WidRec *w = Add("next", WT_ARROW, 10, 20, 40, 50);
  SetPayloadInt(w, ARROW_DIRECTION_WORD, XmARROW_RIGHT);
  SetPayloadInt(w, ARROW_GADGET_WORD, 1);
  // Stored as discard, yet the live widget is expected to keep Motif's XmMULTICLICK_KEEP. The rule
  // matters only in the finished program, so the preview leaves the resource untouched.
  SetPayloadInt(w, ARROW_MULTICLICK_WORD, 0);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  EXPECT_EQ(xmArrowButtonWidgetClass, XtClass(w->Live));
  EXPECT_FALSE(XtIsManaged(w->Live)) << "left to the sender to manage";
  EXPECT_EQ(XmARROW_RIGHT, Int(w->Live, XmNarrowDirection, sizeof(unsigned char)));
  EXPECT_EQ(XmMULTICLICK_KEEP, Int(w->Live, XmNmultiClick, sizeof(unsigned char)))
      << "the multi-click rule is not shown";
  EXPECT_EQ(30, Int(w->Live, XmNwidth, sizeof(Dimension)));
  EXPECT_EQ(w, UserData(w->Live));
  XtDestroyWidget(w->Live);
}

/* ---- pages -------------------------------------------------------------- */

TEST_F(Primitives, LabelPageEditsTheRecordAndTheLiveLabel) {
  WidRec *w = Add("name", WT_LABEL, 10, 20, 210, 50);
  SetPayloadText(w, LABEL_TEXT_WORD, S("Name"));
  SetPayloadInt(w, LABEL_ALIGN_WORD, XmALIGNMENT_BEGINNING);
  SetPayloadInt(w, LABEL_GADGET_WORD, 1);
  SetPayloadInt(w, LABEL_RECOMPUTE_WORD, 1);
  Live(w);
  AttrDialogRec *r = Open(w, MODE_EDIT);
  ASSERT_NE(nullptr, r);
  EXPECT_EQ("Name", FieldText(r->PageText));
  EXPECT_EQ("name", FieldText(r->ResNameField));
  // The flag toggles are found by index: 2 is recompute size and 0 is the gadget flag. Other pages
  // use the same array, and index 0 is the gadget flag on the separator and arrow pages too.
  EXPECT_TRUE(XmToggleButtonGetState(r->PageFlags[2])) << "recompute size";
  EXPECT_TRUE(XmToggleButtonGetState(r->PageFlags[0])) << "gadget";
  EXPECT_EQ(XmALIGNMENT_BEGINNING, VisDialog_GetAlignment(r->PageChoice));

  XmTextSetString(r->PageText, const_cast<char *>("First\nsecond"));
  // The last argument is False, so the toggles change without calling their callbacks. OK must
  // therefore read the state from the widgets themselves.
  XmToggleButtonSetState(r->PageFlags[2], False, False);
  XmToggleButtonSetState(r->PageFlags[0], False, False);
  PressOk(r);
  EXPECT_STREQ("First\nsecond", PayloadText(w, LABEL_TEXT_WORD));
  EXPECT_EQ(0, PayloadInt(w, LABEL_RECOMPUTE_WORD));
  EXPECT_EQ(0, PayloadInt(w, LABEL_GADGET_WORD));
  EXPECT_EQ(XmALIGNMENT_BEGINNING, PayloadInt(w, LABEL_ALIGN_WORD));
  XmString label = nullptr;
  XtVaGetValues(w->Live, XmNlabelString, &label, nullptr);
  // Two lines in the live label show that the line break typed into the field reached the widget
  // as a real break. The string read from the widget is a copy and has to be freed.
  EXPECT_EQ(2, XmStringLineCount(label));
  XmStringFree(label);
  EXPECT_FALSE(Int(w->Live, XmNrecomputeSize, sizeof(Boolean)));

  /* An emptied field keeps the stored text; a quick-help text forbids the
     gadget. */
  w->Qhelp_name = S("Your name");
  // The flag is put back to 1 to show that the quick-help text wins over a stored setting: the
  // page shows the toggle off and insensitive, and OK then writes 0 to the record.
  SetPayloadInt(w, LABEL_GADGET_WORD, 1);
  r = Open(w, MODE_EDIT);
  ASSERT_NE(nullptr, r);
  EXPECT_FALSE(XmToggleButtonGetState(r->PageFlags[0]));
  EXPECT_FALSE(XtIsSensitive(r->PageFlags[0]));
  XmTextSetString(r->PageText, const_cast<char *>(""));
  PressOk(r);
  EXPECT_STREQ("First\nsecond", PayloadText(w, LABEL_TEXT_WORD));
  EXPECT_EQ(0, PayloadInt(w, LABEL_GADGET_WORD));
  XtDestroyWidget(w->Live);
}

/* A label field emptied on the page: the push button and the toggle then
   have no text and show the name of the page's name field, under which the
   program creates them (Motif shows a label's name then); the label keeps
   its stored text and shows it. A preview built again shows the same. */
TEST_F(Primitives, EmptiedLabelFieldShowsWhatTheProgramShows) {
  // The payload word of the push button's text, named locally; the words of the other two types
  // come from their headers.
  const int kPushText = 1;
  struct Case {
    int typ, word;
    const char *shown;
  } cases[] = {{WT_PUSH, kPushText, "renamed"},
               {WT_LABEL, LABEL_TEXT_WORD, "Old"},
               {WT_TOGGLE, TOGGLE_LABEL_WORD, "renamed"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    WidRec *w = Add("old", c.typ, 20, 20, 140, 50);
    SetPayloadText(w, c.word, S("Old"));
    Live(w);
    AttrDialogRec *r = Open(w, MODE_EDIT);
    ASSERT_NE(nullptr, r);
    quontest::TypePage::SetText(r->PageText, "");
    quontest::TypePage::SetText(r->ResNameField, "renamed");
    PressOk(r);
    EXPECT_STREQ("renamed", w->ResName);
    EXPECT_EQ(c.shown, quontest::GetLabelText(w->Live)) << "after OK";
    XtDestroyWidget(w->Live);
    // The first check covers how OK updates the widget that is already there; this one builds a
    // second widget from the record alone. Both ways must end with the same text, or the preview
    // would change merely by being redrawn.
    Live(w);
    EXPECT_EQ(c.shown, quontest::GetLabelText(w->Live)) << "built again";
    XtDestroyWidget(w->Live);
    w->Live = nullptr;
  }
}

/* A label, toggle or push button without a text of its own, its page
   opened and only its name changed: the Label field stays empty, the
   record gets no text, and the preview and the generated code show the new
   name only (the program's widget, created under that name, shows it). */
TEST_F(Primitives, RenamedWithoutATextShowsTheNewName) {
  const int kPushText = 1;
  // Label texts then go into the generated code, so an old name wrongly kept as a text would show
  // up in the lines searched below.
  prj->Options->GenLan = 1;
  const struct {
    int typ, word;
  } cases[] = {{WT_LABEL, LABEL_TEXT_WORD}, {WT_TOGGLE, TOGGLE_LABEL_WORD}, {WT_PUSH, kPushText}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.typ);
    WidRec *w = Add("shown", c.typ, 20, 20, 140, 50);
    ClassMessage(MSG_NEW, nullptr, w, nullptr);
    // A name with a number at its end looks like one the program made up itself. It must neither
    // appear in the Label field nor be stored as a text when OK is pressed.
    DBG_REPLACE(&w->ResName, "label2");
    Live(w);
    ASSERT_EQ("label2", quontest::GetLabelText(w->Live));
    AttrDialogRec *r = Open(w, MODE_EDIT);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ("", FieldText(r->PageText));
    quontest::TypePage::SetText(r->ResNameField, "title");
    PressOk(r);
    EXPECT_STREQ("title", w->ResName);
    const char *text = PayloadText(w, c.word);
    // A null text and an empty one both count as no text, since either makes the widget show its
    // name.
    EXPECT_TRUE(!text || !*text) << text;
    EXPECT_EQ("title", quontest::GetLabelText(w->Live));
    const std::string code = quontest::GeneratedLines(w, dlg);
    // The old name may not occur anywhere, neither as the widget's name nor inside a label string.
    // The next check then looks for the new name in the creating call.
    EXPECT_EQ(std::string::npos, code.find("label2")) << code;
    EXPECT_NE(std::string::npos, code.find("\"title\", args, n);")) << code;
    XtDestroyWidget(w->Live);
    w->Live = nullptr;
  }
}

TEST_F(Primitives, NewPagesStartFromTheirPresets) {
  prj->Options->USeG = 1;
  struct Case {
    int typ;
    int left, top, right, bottom;
  } cases[] = {{WT_LABEL, 10, 10, 100, 40},
               {WT_SEPARATOR, 10, 10, 20, 200},
               {WT_SEPARATOR, 10, 10, 200, 20},
               {WT_ARROW, 10, 10, 40, 40},
               {WT_USER_WIDGET, 10, 10, 40, 40}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    // The record starts without names and without MSG_NEW; opening the page in new mode has to
    // supply both, as the checks after Open show. It sits in the root's list, so TearDown frees it
    // although the dialog is closed without OK.
    WidRec *w = Put(root, DBG_NEW(WidRec));
    w->Typ = c.typ;
    w->Left = c.left;
    w->Top = c.top;
    w->Right = c.right;
    w->Bottom = c.bottom;
    AttrDialogRec *r = Open(w, MODE_NEW);
    ASSERT_NE(nullptr, r);
    ASSERT_NE(nullptr, w->ResName);
    EXPECT_EQ(std::string(w->ResName), FieldText(r->ResNameField));
    EXPECT_EQ(std::string(w->ID), FieldText(r->IdField));
    switch (c.typ) {
      case WT_LABEL:
        EXPECT_EQ(XmALIGNMENT_CENTER, VisDialog_GetAlignment(r->PageChoice));
        EXPECT_TRUE(XmToggleButtonGetState(r->PageFlags[2]));
        EXPECT_FALSE(XmToggleButtonGetState(r->PageFlags[0])) << "labels ignore USeG";
        break;
      case WT_SEPARATOR:
        EXPECT_TRUE(XmToggleButtonGetState(r->PageFlags[0])) << "from USeG";
        EXPECT_EQ("0", FieldText(r->PageText));
        EXPECT_EQ(XmSHADOW_ETCHED_IN, VisDialog_GetSeparatorType());
        // The expected orientation is worked out from the case's rectangle: 10 by 190 gives
        // vertical and 190 by 10 gives horizontal, the same rule MSG_NEW follows.
        EXPECT_EQ(c.right - c.left < c.bottom - c.top ? XmVERTICAL : XmHORIZONTAL,
                  VisDialog_GetSeparatorOrientation());
        break;
      case WT_ARROW: {
        EXPECT_TRUE(XmToggleButtonGetState(r->PageFlags[0])) << "from USeG";
        MsgGuard m;
        m->page = r;
        // A new arrow page begins with multiple clicks kept, whereas an arrow placed without its
        // page stores 0, as NewGivesNamesAndDefaults expects. Changing one default must not
        // silently change the other.
        EXPECT_EQ(1, ArrowGetMultiClick(m.get()));
        EXPECT_EQ(XmARROW_UP, ArrowGetDirection(m.get()));
        break;
      }
      default:
        EXPECT_EQ("", FieldText(r->PageText));
        break;
    }
    VisDialog_Close();
  }
}

TEST_F(Primitives, SeparatorPageAndItsMarginRange) {
  WidRec *w = Add("line", WT_SEPARATOR, 10, 20, 210, 30);
  SetPayloadInt(w, SEPARATOR_ORIENTATION_WORD, XmHORIZONTAL);
  SetPayloadInt(w, SEPARATOR_TYPE_WORD, XmSHADOW_ETCHED_OUT);
  SetPayloadInt(w, SEPARATOR_MARGIN_WORD, 12);
  Live(w);
  struct Case {
    const char *margin;
    int stored, warnings;
  } cases[] = {{"40", 40, 0}, {"101", 0, 2}, {"-1", 0, 2}, {"wide", 0, 0}, {"100", 100, 0}};
  bool first = true;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.margin);
    AttrDialogRec *r = Open(w, MODE_EDIT);
    ASSERT_NE(nullptr, r);
    // The stored values are checked and the toggles changed on the first pass only. Later passes
    // reopen the page and press OK without touching them, so the checks after the loop also show
    // that orientation and type survive repeated editing.
    if (first) {
      EXPECT_EQ("12", FieldText(r->PageText));
      EXPECT_EQ(XmSHADOW_ETCHED_OUT, VisDialog_GetSeparatorType());
      EXPECT_EQ(XmHORIZONTAL, VisDialog_GetSeparatorOrientation());
      // The last argument is True here, so the toggle's callbacks run as they would after a click.
      XmToggleButtonSetState(r->VerticalToggle, True, True);
      XmToggleButtonSetState(r->StyleToggles[4], True, True); /* single dashed */
      first = false;
    }
    XmTextSetString(r->PageText, const_cast<char *>(c.margin));
    // A new trap for each pass starts its count at zero, so the warnings of one margin are not
    // added to those of the next.
    WarningTrap trap;
    PressOk(r);
    EXPECT_EQ(c.warnings, trap.Count("Separator Margin out of range!"));
    EXPECT_EQ(c.stored, PayloadInt(w, SEPARATOR_MARGIN_WORD));
    EXPECT_EQ(c.stored, Int(w->Live, XmNmargin, sizeof(Dimension)));
  }
  EXPECT_EQ(XmVERTICAL, PayloadInt(w, SEPARATOR_ORIENTATION_WORD));
  EXPECT_EQ(XmSINGLE_DASHED_LINE, PayloadInt(w, SEPARATOR_TYPE_WORD));
  EXPECT_EQ(XmVERTICAL, Int(w->Live, XmNorientation, sizeof(unsigned char)));
  XtDestroyWidget(w->Live);
}

TEST_F(Primitives, ArrowPageSetsDirectionAndMultiClick) {
  WidRec *w = Add("next", WT_ARROW, 10, 20, 40, 50);
  SetPayloadInt(w, ARROW_DIRECTION_WORD, XmARROW_LEFT);
  SetPayloadInt(w, ARROW_MULTICLICK_WORD, 0);
  Live(w);
  AttrDialogRec *r = Open(w, MODE_EDIT);
  ASSERT_NE(nullptr, r);
  // The direction toggles stand for left at index 2 and right at index 3. Of the policy toggles, 0
  // keeps multiple clicks and 1 discards them, so a stored 0 shows as index 1 being set.
  EXPECT_TRUE(XmToggleButtonGetState(r->StyleToggles[2]));
  EXPECT_TRUE(XmToggleButtonGetState(r->PolicyToggles[1]));
  EXPECT_FALSE(XmToggleButtonGetState(r->PolicyToggles[0]));
  XmToggleButtonSetState(r->StyleToggles[3], True, True);
  XmToggleButtonSetState(r->PolicyToggles[0], True, True);
  XmToggleButtonSetState(r->PageFlags[0], True, True);
  PressOk(r);
  EXPECT_EQ(XmARROW_RIGHT, PayloadInt(w, ARROW_DIRECTION_WORD));
  EXPECT_EQ(1, PayloadInt(w, ARROW_MULTICLICK_WORD));
  EXPECT_EQ(1, PayloadInt(w, ARROW_GADGET_WORD));
  EXPECT_EQ(XmARROW_RIGHT, Int(w->Live, XmNarrowDirection, sizeof(unsigned char)));
  EXPECT_EQ(XmMULTICLICK_KEEP, Int(w->Live, XmNmultiClick, sizeof(unsigned char)));

  /* A quick-help text: unset, insensitive, stored as no gadget. */
  w->Qhelp_name = S("Next page");
  r = Open(w, MODE_EDIT);
  ASSERT_NE(nullptr, r);
  EXPECT_FALSE(XmToggleButtonGetState(r->PageFlags[0]));
  EXPECT_FALSE(XtIsSensitive(r->PageFlags[0]));
  PressOk(r);
  EXPECT_EQ(0, PayloadInt(w, ARROW_GADGET_WORD));
  XtDestroyWidget(w->Live);
}

TEST_F(Primitives, UserWidgetPageChangesTheRecordButNotThePlaceholder) {
  WidRec *w = Add("dial", WT_USER_WIDGET, 10, 20, 110, 70);
  SetPayloadText(w, COREWID_CLASS_WORD, S("xmLabelWidgetClass"));
  Live(w);
  quontest::Geometry before = quontest::WindowGeometry(w->Live);
  AttrDialogRec *r = Open(w, MODE_EDIT);
  ASSERT_NE(nullptr, r);
  EXPECT_EQ("xmLabelWidgetClass", FieldText(r->PageText));
  XmTextSetString(r->PageText, const_cast<char *>("xmScaleWidgetClass"));
  // The widget's address is kept to show that OK leaves the placeholder itself in place; a
  // replacement with the same look would pass the geometry checks.
  Widget live = w->Live;
  PressOk(r);
  EXPECT_STREQ("xmScaleWidgetClass", PayloadText(w, COREWID_CLASS_WORD));
  quontest::Pump();
  ASSERT_EQ(live, w->Live);
  EXPECT_EQ(xmPrimitiveWidgetClass, XtClass(w->Live));
  quontest::Geometry after = quontest::WindowGeometry(w->Live);
  EXPECT_EQ(before.x, after.x);
  EXPECT_EQ(before.y, after.y);
  EXPECT_EQ(before.width, after.width);
  EXPECT_EQ(before.height, after.height);
  EXPECT_EQ(2, Int(w->Live, XmNborderWidth, sizeof(Dimension)));

  /* An emptied field is stored as it is. */
  r = Open(w, MODE_EDIT);
  ASSERT_NE(nullptr, r);
  XmTextSetString(r->PageText, const_cast<char *>(""));
  PressOk(r);
  // This differs from the label, which keeps its old text when the field is emptied. The empty
  // class stays in the record until code is generated, and there it is replaced by
  // xmPrimitiveWidgetClass. The conditional keeps a null pointer out of the string comparison.
  EXPECT_STREQ("",
               PayloadText(w, COREWID_CLASS_WORD) ? PayloadText(w, COREWID_CLASS_WORD) : "(null)");
  XtDestroyWidget(w->Live);
}

/* ---- copies and undo ---------------------------------------------------- */

TEST_F(Primitives, CopiesOwnTheirTextsAndUndoBringsThePayloadBack) {
  WidRec *label = Add("name", WT_LABEL, 10, 20, 110, 50);
  SetPayloadText(label, LABEL_TEXT_WORD, S("Name"));
  SetPayloadInt(label, LABEL_ALIGN_WORD, 2);
  WidRec *line = Add("line", WT_SEPARATOR, 10, 60, 110, 70);
  SetPayloadInt(line, SEPARATOR_MARGIN_WORD, 7);
  SetPayloadInt(line, SEPARATOR_TYPE_WORD, 3);
  WidRec *arrow = Add("next", WT_ARROW, 10, 80, 40, 110);
  SetPayloadInt(arrow, ARROW_DIRECTION_WORD, 3);
  SetPayloadInt(arrow, ARROW_GADGET_WORD, 1);
  WidRec *user = Add("dial", WT_USER_WIDGET, 50, 80, 90, 110);
  SetPayloadText(user, COREWID_CLASS_WORD, S("xmLabelWidgetClass"));

  for (WidRec *w : {label, line, arrow, user}) {
    SCOPED_TRACE(w->ID);
    // The type's copy handler is run from a throwaway duplicate, so the source can be freed at
    // once while the original stays for comparison. A copy that merely shared the text pointer
    // would then refer to freed memory.
    WidRec *source = CopyWidgetTree(w, root, 0, 0, 1);
    WidRec copy{};
    copy.Typ = w->Typ;
    MsgGuard m;
    m->copy = &copy;
    ASSERT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, source, m.get()));
    // The duplicate is cut off from any neighbour before it is freed, so that only this one record
    // goes.
    source->Next = nullptr;
    FreeWidget(source); /* the copy survives its source */
    for (int word = 0; word < 5; word++) {
      // Word 0 of a label or user widget is a text pointer, which must differ between copy and
      // original, so its characters are compared. The other words are plain values and have to be
      // equal as they are.
      const char *text = word == 0 && (w->Typ == WT_LABEL || w->Typ == WT_USER_WIDGET)
                             ? PayloadText(&copy, 0)
                             : nullptr;
      if (text)
        EXPECT_STREQ(PayloadText(w, 0), text);
      else
        EXPECT_EQ(w->Data[word], copy.Data[word]) << word;
    }
    ClassMessage(MSG_FREE_DATA, nullptr, &copy, nullptr);
    EXPECT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, w, nullptr)) << "no message record";
  }

  // The snapshot is taken before the four changes and has to hold its own texts: the old ones are
  // released as SetPayloadText replaces them, and the restore must still bring back "Name".
  UndoRec *u = RememberContainer(prj, &dlg->Containers, UNDO_FREE_OLD);
  ASSERT_NE(nullptr, u);
  SetPayloadText(label, LABEL_TEXT_WORD, S("Changed"));
  SetPayloadInt(line, SEPARATOR_MARGIN_WORD, 99);
  SetPayloadInt(arrow, ARROW_DIRECTION_WORD, 0);
  SetPayloadText(user, COREWID_CLASS_WORD, S("other"));
  ASSERT_EQ(1, UndoRestore(prj, u));
  // Undo puts a different container into the dialog, so root and the record pointers from above
  // are out of date. The records are fetched again from the restored list, whose order is that in
  // which they were added.
  root = dlg->Containers;
  WidRec *back[4] = {};
  int i = 0;
  for (WidRec *w = root->Widgets; w && i < 4; w = w->Next) back[i++] = w;
  ASSERT_EQ(4, i);
  EXPECT_STREQ("Name", PayloadText(back[0], LABEL_TEXT_WORD));
  EXPECT_EQ(2, PayloadInt(back[0], LABEL_ALIGN_WORD));
  EXPECT_EQ(7, PayloadInt(back[1], SEPARATOR_MARGIN_WORD));
  EXPECT_EQ(3, PayloadInt(back[1], SEPARATOR_TYPE_WORD));
  EXPECT_EQ(3, PayloadInt(back[2], ARROW_DIRECTION_WORD));
  EXPECT_EQ(1, PayloadInt(back[2], ARROW_GADGET_WORD));
  EXPECT_STREQ("xmLabelWidgetClass", PayloadText(back[3], COREWID_CLASS_WORD));
  // Gives the restored root the live form that SetUp had given the first one, so that the fixture
  // is whole again when TearDown clears it.
  root->Self->Live = form_;
}

/* ---- the designer -------------------------------------------------------- */

/* The designer's preview of a static root form (grid 10) in a shell of its
   own, as the designer shows it. */
class PlacePrimitives : public quontest::PlaceTest {};

TEST_F(PlacePrimitives, OneOfEachTypeWithThePointer) {
  struct Case {
    int typ;
    int x1, y1, x2, y2;
    WidgetClass cls;
  } cases[] = {{WT_LABEL, 20, 20, 120, 50, xmLabelWidgetClass},
               {WT_SEPARATOR, 150, 20, 160, 200, xmSeparatorWidgetClass},
               {WT_ARROW, 200, 20, 240, 60, xmArrowButtonWidgetClass},
               {WT_USER_WIDGET, 200, 100, 300, 160, xmPrimitiveWidgetClass}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    // The pointer is dragged from one corner to the other. All coordinates are multiples of the
    // grid of 10, so snapping does not move them and Left and Top can be compared exactly.
    WidRec *w = Place(c.typ, c.x1, c.y1, c.x2, c.y2);
    ASSERT_NE(nullptr, w);
    ASSERT_EQ(c.typ, w->Typ);
    EXPECT_EQ(root, w->Owner);
    EXPECT_TRUE(w->ID && *w->ID);
    ASSERT_NE(nullptr, w->Live);
    EXPECT_EQ(c.cls, XtClass(w->Live));
    EXPECT_TRUE(XtIsManaged(w->Live));
    EXPECT_EQ(w, UserData(w->Live));
    EXPECT_EQ(c.x1, w->Left);
    EXPECT_EQ(c.y1, w->Top);
  }
  // The list keeps the order of placing, so the first three records are the label, the separator
  // and the arrow. The separator's rectangle of 10 by 180 is what makes it vertical.
  WidRec *label = root->Widgets;
  WidRec *line = label->Next;
  WidRec *arrow = line->Next;
  EXPECT_EQ(XmALIGNMENT_CENTER, PayloadInt(label, LABEL_ALIGN_WORD));
  EXPECT_EQ(XmVERTICAL, PayloadInt(line, SEPARATOR_ORIENTATION_WORD));
  EXPECT_EQ(XmVERTICAL, Int(line->Live, XmNorientation, sizeof(unsigned char)));
  // Placed without its page, the arrow takes the MSG_NEW default of 0; made through the page it
  // would get 1, as NewThroughThePage checks.
  EXPECT_EQ(0, PayloadInt(arrow, ARROW_MULTICLICK_WORD));
  /* The pointer over the new arrow finds its record. */
  quontest::PointerTo(arrow->Live, 10, 10);
  EXPECT_EQ(arrow, DispState()->pointerWidget);
}

/* Drawn without their pages, a push button, a label and a toggle have no
   label text: each shows the name the program creates it under, when drawn
   and when its preview is built again, and the push button keeps the
   rectangle drawn. */
TEST_F(PlacePrimitives, DrawnWithoutTextTheNameShows) {
  struct Case {
    int typ;
    int x1, y1, x2, y2;
    const char *name;
  } cases[] = {{WT_PUSH, 20, 20, 140, 50, "pushButton1"},
               {WT_LABEL, 20, 80, 120, 110, "label1"},
               {WT_TOGGLE, 20, 140, 160, 170, "toggleButton1"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    WidRec *w = Place(c.typ, c.x1, c.y1, c.x2, c.y2);
    ASSERT_NE(nullptr, w);
    ASSERT_STREQ(c.name, w->ResName);
    ASSERT_NE(nullptr, w->Live);
    EXPECT_EQ(c.name, quontest::GetLabelText(w->Live)) << "drawn";
    if (c.typ == WT_PUSH) {
      // The rectangle from 20 to 140 and from 20 to 50 gives 120 by 30, so the button must not
      // shrink to fit its name. The label and the toggle are not held to this.
      EXPECT_EQ(120, Int(w->Live, XmNwidth, sizeof(Dimension)));
      EXPECT_EQ(30, Int(w->Live, XmNheight, sizeof(Dimension)));
    }
    // The redisplay builds the preview again from the record, so Live is read anew afterwards
    // instead of being kept from before.
    ASSERT_EQ(1, DispRedisplayWidget(w));
    EXPECT_EQ(c.name, quontest::GetLabelText(w->Live)) << "built again";
  }
}

/* A new arrow and a new label made through their pages, as the designer
   does when it edits while creating: the arrow keeps multiple clicks, the
   label is centred. */
TEST_F(Primitives, NewThroughThePage) {
  for (int typ : {int(WT_ARROW), int(WT_LABEL)}) {
    SCOPED_TRACE(typ);
    // The record knows its owner but is not yet in the owner's list. Linking is the work of OK in
    // new mode, and the search for the last list entry below proves it happened. From then on the
    // project owns the record.
    WidRec *w = DBG_NEW(WidRec);
    w->Typ = typ;
    w->Owner = root;
    w->Left = 40;
    w->Top = 40;
    w->Right = 80;
    w->Bottom = 80;
    // The bare preview comes first and the page opens on it, the order in which the designer works
    // when it edits while creating.
    ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, w, nullptr));
    AttrDialogRec *r = Open(w, MODE_NEW);
    ASSERT_NE(nullptr, r);
    PressOk(r);
    WidRec *last = root->Widgets;
    while (last && last->Next) last = last->Next;
    ASSERT_EQ(w, last) << "linked on OK";
    if (typ == WT_ARROW) {
      EXPECT_EQ(1, PayloadInt(w, ARROW_MULTICLICK_WORD));
      EXPECT_EQ(XmARROW_UP, PayloadInt(w, ARROW_DIRECTION_WORD));
    } else {
      EXPECT_EQ(XmALIGNMENT_CENTER, PayloadInt(w, LABEL_ALIGN_WORD));
      EXPECT_EQ(1, PayloadInt(w, LABEL_RECOMPUTE_WORD));
    }
  }
}

}  // namespace
