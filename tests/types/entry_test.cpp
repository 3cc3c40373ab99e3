// The text-field and scrolled-text types on the private Xvfb: previews,
// defaults, the attribute pages and OK, the quick-help mark, position codes,
// project-file keys and the callback tables.
#include "types/pagekit.h"
#include "designer/disp.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "model/destroy.h"
#include "model/fileops.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "shell/services.h"
#include "support/files.h"
#include "support/xtest.h"
#include "types/entry.h"
#include "types/manager.h"
#include "types/s_entry.h"
#include "types/static.h"
#include "types/typepage.h"
#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/Shell.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <string>
#include <vector>

using namespace treetest;
using quontest::TypePage;

namespace {

/* The children of a widget that belong to a class, in creation order. */
std::vector<Widget> Kids(Widget parent, WidgetClass cls) {
  // Xt returns a pointer to the parent's own child array here, so it is not freed. The vector is a
  // snapshot: later creations or destructions under the parent do not show in it.
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(parent, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  std::vector<Widget> out;
  // Only direct children are looked at, and XtIsSubclass also accepts the class itself.
  // XmTextField is not a subclass of XmText, so asking for xmTextWidgetClass leaves out any
  // XmTextField on the same form.
  for (Cardinal i = 0; i < n; i++)
    if (XtIsSubclass(kids[i], cls)) out.push_back(kids[i]);
  return out;
}

// The size has to be that of the resource's C type, for example sizeof(Dimension) for XmNwidth or
// sizeof(Boolean) for XmNeditable, because Xt writes a value of the resource's own width.
long Res(Widget w, const char *name, size_t size) {
  return quontest::GetIntResource(w, name, size);
}

std::string Value(Widget w) {
  // XmTextGetString works on both XmText and XmTextField and returns an allocated copy, which is
  // why it is freed once the std::string holds the characters. XtFree accepts a null pointer.
  char *s = XmTextGetString(w);
  std::string t = s ? s : "";
  XtFree(s);
  return t;
}

/* A dialog whose root is a static form with the text field "entry" at
   10,20 - 110,50 and the scrolled text "memo" at 10,60 - 210,160. */
class TextTypes : public quontest::TypeDialogTest {
 protected:
  void SetUp() override {
    TypeDialogTest::SetUp();
    // The four numbers are left, top, right and bottom, not a width and height: the field is 110 -
    // 10 = 100 wide.
    field = Place("entry", WT_TEXTFIELD, 10, 20, 110, 50);
    memo = Place("memo", WT_SCROLLED_TEXT, 10, 60, 210, 160);
  }

  // Both are design records, not widgets. Tests that need a live preview send MSG_ADD_WIDGET
  // themselves and then read Live, and for the scrolled text also Outer.
  WidRec *field, *memo;
};

TEST_F(TextTypes, NewGivesEachTypeItsDefaults) {
  struct Case {
    int typ;
    const char *base;
    // The two types share one payload layout, so each row also states the words its type has
    // little use for, such as wrap and the scroll bars of the single-line field.
    int maxl, editable, wrap, hor, ver;
  } cases[] = {{WT_TEXTFIELD, "textField", 256, 1, 0, 0, 0},
               {WT_SCROLLED_TEXT, "text", 0, 1, 0, 1, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    WidRec *w = Put(root, DBG_NEW(WidRec));
    w->Typ = c.typ;
    ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
    // rfind with position 0 returns 0 exactly when the name starts with the base, so a suffix
    // after "textField" or "text" is accepted.
    EXPECT_EQ(0u, std::string(w->ResName).rfind(c.base, 0)) << w->ResName;
    EXPECT_TRUE(w->ID && *w->ID);
    EXPECT_EQ(1, w->Active);
    EXPECT_EQ(c.maxl, PayloadInt(w, TEXT_MAXL_WORD));
    EXPECT_EQ(c.editable, PayloadInt(w, TEXT_EDITABLE_WORD));
    EXPECT_EQ(c.wrap, PayloadInt(w, TEXT_WRAP_WORD));
    EXPECT_EQ(c.hor, PayloadInt(w, TEXT_HOR_WORD));
    EXPECT_EQ(c.ver, PayloadInt(w, TEXT_VER_WORD));
    EXPECT_EQ(0, PayloadInt(w, TEXT_CHECK_WORD));
    EXPECT_EQ(0, PayloadInt(w, TEXT_QHELP_WORD));
    MsgGuard m;
    ASSERT_EQ(1, ClassMessage(MSG_GET_CLASS_NAME, nullptr, w, m.get()));
    EXPECT_STREQ(c.base, m->text);
  }
}

TEST_F(TextTypes, PreviewsAreReadOnlyAndCarryTheirRecord) {
  SetPayloadText(field, TEXT_TXT_WORD, S("Hello"));
  // The record says editable on purpose. The preview must still come out read-only, so a preview
  // that simply copied this word would fail below.
  SetPayloadInt(field, TEXT_EDITABLE_WORD, 1);
  SetPayloadInt(field, TEXT_MAXL_WORD, 12);
  SetPayloadInt(field, TEXT_CHECK_WORD, 1);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, field, nullptr));
  Widget f = field->Live;
  ASSERT_TRUE(f && XmIsTextField(f));
  EXPECT_STREQ("textField", XtName(f));
  EXPECT_EQ("Hello", Value(f));
  EXPECT_FALSE(Res(f, XmNeditable, sizeof(Boolean)));
  EXPECT_EQ(12, Res(f, XmNmaxLength, sizeof(int)));
  // Right minus left: 110 - 10 = 100.
  EXPECT_EQ(100, Res(f, XmNwidth, sizeof(Dimension)));
  // Xt may report an empty callback list either as a null pointer or as a list whose first entry
  // has a null callback, so both forms count as empty. The check word was set to 1 above to make
  // this meaningful.
  XtCallbackList verify = nullptr;
  XtVaGetValues(f, XmNmodifyVerifyCallback, &verify, nullptr);
  EXPECT_TRUE(!verify || !verify[0].callback) << "no input check in the preview";
  // The user data leads from a live widget back to its record, so every way of creating a preview
  // has to set it.
  XtPointer data = nullptr;
  XtVaGetValues(f, XmNuserData, &data, nullptr);
  EXPECT_EQ(field, data);

  SetPayloadText(memo, TEXT_TXT_WORD, S("one\ntwo"));
  SetPayloadInt(memo, TEXT_EDITABLE_WORD, 1);
  SetPayloadInt(memo, TEXT_HOR_WORD, 0);
  SetPayloadInt(memo, TEXT_VER_WORD, 1);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, memo, nullptr));
  Widget t = memo->Live;
  ASSERT_TRUE(t && XmIsText(t));
  // A scrolled text is two widgets: Live is the text itself and Outer the scrolled window around
  // it. Code that moves or destroys the preview has to know which of the two it needs.
  ASSERT_NE(nullptr, memo->Outer);
  EXPECT_EQ(XtParent(t), memo->Outer);
  EXPECT_TRUE(XmIsScrolledWindow(memo->Outer));
  EXPECT_EQ("one\ntwo", Value(t));
  EXPECT_FALSE(Res(t, XmNeditable, sizeof(Boolean)));
  EXPECT_EQ(XmMULTI_LINE_EDIT, Res(t, XmNeditMode, sizeof(int)));
  // The display policy is an unsigned char resource; asking for it with sizeof(int) would read
  // bytes Xt never wrote.
  EXPECT_EQ(XmSTATIC, Res(memo->Outer, XmNscrollBarDisplayPolicy, sizeof(unsigned char)));
  EXPECT_FALSE(Res(t, XmNscrollHorizontal, sizeof(Boolean)));
  XtVaGetValues(t, XmNuserData, &data, nullptr);
  EXPECT_EQ(memo, data);

  /* The bare placing widgets. */
  for (WidRec *w : {field, memo}) {
    // Live is overwritten by MSG_CREATE_WIDGET, so the earlier widget is remembered to prove that
    // a new one was made.
    Widget full = w->Live;
    ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, w, nullptr));
    EXPECT_NE(full, w->Live);
    EXPECT_FALSE(Res(w->Live, XmNeditable, sizeof(Boolean)));
    XtVaGetValues(w->Live, XmNuserData, &data, nullptr);
    EXPECT_EQ(w, data);
  }
  // memo was the last record in the loop. Outer has to be replaced together with Live, or it would
  // still name the scrolled window of the first preview.
  EXPECT_EQ(memo->Outer, XtParent(memo->Live));
}

/* The field keeps its own height: the position code is 5. */
TEST_F(TextTypes, TextFieldPositionCodes) {
  MsgGuard m;
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, field, nullptr));
  // The field is managed and the events are pumped before its height is read, so that the number
  // compared later is the settled one.
  XtManageChild(field->Live);
  quontest::Pump();
  Dimension height = static_cast<Dimension>(Res(field->Live, XmNheight, sizeof(Dimension)));
  // The new box is 150 - 10 = 140 wide and 200 - 20 = 180 high. Only the width may reach the
  // widget; the height has to stay what it was before the message.
  field->Right = 150;
  field->Bottom = 200;
  ASSERT_EQ(1, ClassMessage(MSG_SET_POSITION, nullptr, field, m.get()));
  EXPECT_EQ(POS_XYW, m->state);
  quontest::Pump();
  EXPECT_EQ(140, Res(field->Live, XmNwidth, sizeof(Dimension)));
  EXPECT_EQ(height, Res(field->Live, XmNheight, sizeof(Dimension)));

  // These attachments live on the stack and the field merely borrows them.
  AttRec top{ATTACH_FORM, 0, 0, nullptr}, bottom{ATTACH_FORM, 0, 0, nullptr};
  struct Case {
    AttRec *top, *bottom;
    int state;
  } cases[] = {{nullptr, nullptr, POS_XYW},
               {&top, nullptr, POS_XYW},
               {nullptr, &bottom, POS_TEXT_BOTTOM},
               {&top, &bottom, POS_XYWH}};
  // The top side alone changes nothing compared with no attachment. The bottom side alone has its
  // own code, and only both sides together make the height part of the position.
  for (const Case &c : cases) {
    field->Att[ATT_TOP] = c.top;
    field->Att[ATT_BOTTOM] = c.bottom;
    std::string out = quontest::Written([&](FILE *f) {
      MsgGuard g;
      g->file = f;
      ClassMessage(MSG_GENERATE_POSITION, nullptr, field, g.get());
      EXPECT_EQ(c.state, g->state);
    });
  }
  // The borrowed pointers are cleared before the stack records go away, so the fixture's teardown
  // never meets them.
  field->Att[ATT_TOP] = field->Att[ATT_BOTTOM] = nullptr;
}

TEST_F(TextTypes, TextFieldPageNewAndOk) {
  WidRec *fresh = Put(root, DBG_NEW(WidRec));
  fresh->Typ = WT_TEXTFIELD;
  // The mode is global state that the page reads when it opens, so it is set first. In MODE_NEW,
  // opening also gives the still empty record its names, as the ResName and ID checks below show.
  DispSetCommand(MODE_NEW);
  TypePage page(form_);
  ASSERT_EQ(1, page.Open(fresh));
  // The page's widgets are found by creation order: texts[0] is the length and texts[1] the value.
  // Creating the page's controls in another order breaks these indexes even if the page looks the
  // same.
  auto texts = Kids(page.form, xmTextWidgetClass);
  auto toggles = Kids(page.form, xmToggleButtonWidgetClass);
  ASSERT_EQ(2u, texts.size());
  ASSERT_EQ(3u, toggles.size());
  // The page of a new field shows 0, although MSG_NEW sent on its own gives a text field a maximum
  // of 256.
  EXPECT_EQ("0", TypePage::Text(texts[0])) << "length";
  EXPECT_EQ(std::string(fresh->ResName), TypePage::Text(page.rec.ResNameField));
  EXPECT_EQ(std::string(fresh->ID), TypePage::Text(page.rec.IdField));
  EXPECT_FALSE(XmToggleButtonGetState(toggles[0])) << "resize width";
  EXPECT_TRUE(XmToggleButtonGetState(toggles[1])) << "editable";
  EXPECT_FALSE(XmToggleButtonGetState(toggles[2])) << "quick help";
  auto options = Kids(page.form, xmRowColumnWidgetClass);
  ASSERT_EQ(1u, options.size());
  // Option indexes start at 1 while the check word starts at 0, so entry 1 stands for check 0.
  EXPECT_EQ(1, QOptionGetIndex(options[0])) << "No check";

  /* OK with "0" left in the length field: no maximum. */
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, fresh, nullptr));
  TypePage::SetText(texts[1], "say \"hi\"");
  // Entry 2 is stored as check 1, one less than the index.
  QOptionSetIndex(options[0], 2);
  page.Apply(fresh, fresh->Live);
  EXPECT_EQ(0, PayloadInt(fresh, TEXT_MAXL_WORD));
  EXPECT_STREQ("say \"hi\"", PayloadText(fresh, TEXT_TXT_WORD));
  EXPECT_EQ(1, PayloadInt(fresh, TEXT_EDITABLE_WORD));
  EXPECT_EQ(1, PayloadInt(fresh, TEXT_CHECK_WORD));
  EXPECT_EQ("say \"hi\"", Value(fresh->Live));
  EXPECT_FALSE(Res(fresh->Live, XmNeditable, sizeof(Boolean))) << "the preview stays read-only";

  /* Text that is no number gives no maximum; a number sets it. */
  for (auto [text, maxl] : {std::pair<const char *, int>{"abc", 0}, {"9999", 9999}, {"", 0}}) {
    TypePage::SetText(texts[0], text);
    page.Apply(fresh, fresh->Live);
    EXPECT_EQ(maxl, PayloadInt(fresh, TEXT_MAXL_WORD)) << text;
  }
  EXPECT_EQ(9999, Res(fresh->Live, XmNmaxLength, sizeof(int))) << "set while it was 9999";
  // Four characters limit typed lengths to 9999. XmNmaxLength restrains keyboard input only; text
  // set by program, as in this test, is not cut by it.
  EXPECT_EQ(4, Res(texts[0], XmNmaxLength, sizeof(int))) << "four characters at most";
  EXPECT_EQ(255, Res(texts[1], XmNmaxLength, sizeof(int)));
}

TEST_F(TextTypes, TextFieldPageShowsTheRecord) {
  SetPayloadText(field, TEXT_TXT_WORD, S("Start"));
  SetPayloadInt(field, TEXT_MAXL_WORD, 40);
  // This word drives the first toggle, the one labelled "resize width" in the test above.
  SetPayloadInt(field, TEXT_SINGLELINE_WORD, 1);
  SetPayloadInt(field, TEXT_EDITABLE_WORD, 0);
  SetPayloadInt(field, TEXT_QHELP_WORD, 1);
  DBG_REPLACE(&field->ResName, "entryRes");
  struct Case {
    int check, shown;
  } cases[] = {{0, 1}, {1, 2}, {5, 6}, {7, 8}, {8, 1}, {-1, 1}};
  DispSetCommand(MODE_EDIT);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.check);
    SetPayloadInt(field, TEXT_CHECK_WORD, c.check);
    TypePage page(form_);
    ASSERT_EQ(1, page.Open(field));
    auto texts = Kids(page.form, xmTextWidgetClass);
    auto toggles = Kids(page.form, xmToggleButtonWidgetClass);
    EXPECT_EQ("40", TypePage::Text(texts[0]));
    EXPECT_EQ("Start", TypePage::Text(texts[1]));
    EXPECT_EQ("entryRes", TypePage::Text(page.rec.ResNameField));
    EXPECT_TRUE(XmToggleButtonGetState(toggles[0]));
    EXPECT_FALSE(XmToggleButtonGetState(toggles[1]));
    EXPECT_TRUE(XmToggleButtonGetState(toggles[2]));
    EXPECT_EQ(c.shown, QOptionGetIndex(Kids(page.form, xmRowColumnWidgetClass)[0]));
    // Each round opens its own page under form_, so the old one is destroyed before the next check
    // value is tried.
    XtDestroyWidget(page.form);
  }
}

/* "Quickhelp widget" ties the field to the bottom of a dynamic form at once
   and loosens it again; in a static form it changes nothing. */
TEST_F(TextTypes, QuickhelpMarkAttachesInADynamicFormOnly) {
  AttRec *top = DBG_NEW(AttRec);
  top->Type = ATTACH_FORM;
  top->Offset = 7;
  field->Att[ATT_TOP] = top;
  // The left side starts out tied to the widget "memo" with offset 3. Marking must turn it into a
  // form attachment without a widget name. It is allocated because the field gives it up when the
  // mark is removed.
  AttRec *left = DBG_NEW(AttRec);
  left->Type = ATTACH_WIDGET;
  left->Offset = 3;
  left->WidId = S("memo");
  field->Att[ATT_LEFT] = left;
  DispSetCommand(MODE_EDIT);
  // The static form comes first because it must leave the attachments alone; the dynamic round
  // then still starts from the original left side.
  for (int typ : {WT_STATIC, WT_DYNAMIC}) {
    SCOPED_TRACE(typ);
    root->Self->Typ = typ;
    TypePage page(form_);
    ASSERT_EQ(1, page.Open(field));
    Widget qhelp = Kids(page.form, xmToggleButtonWidgetClass)[2];
    // The last argument asks for notification, so the toggle's callback runs. The attachments
    // change there, without any Apply.
    XmToggleButtonSetState(qhelp, True, True);
    EXPECT_EQ(top, field->Att[ATT_TOP]) << "the top side is not touched";
    if (typ == WT_STATIC) {
      EXPECT_EQ(left, field->Att[ATT_LEFT]);
      EXPECT_EQ(nullptr, field->Att[ATT_RIGHT]);
      EXPECT_EQ(nullptr, field->Att[ATT_BOTTOM]);
    } else {
      for (int side : {ATT_LEFT, ATT_RIGHT, ATT_BOTTOM}) {
        ASSERT_NE(nullptr, field->Att[side]) << side;
        EXPECT_EQ(ATTACH_FORM, field->Att[side]->Type);
        EXPECT_EQ(nullptr, field->Att[side]->WidId);
      }
      // A side that had no attachment gets a new one with offset 0, while the left side, which
      // existed, keeps its 3.
      EXPECT_EQ(0, field->Att[ATT_RIGHT]->Offset);
      EXPECT_EQ(3, field->Att[ATT_LEFT]->Offset) << "an attachment there keeps its offset";
      XmToggleButtonSetState(qhelp, False, True);
      // Unmarking removes all three sides. The left side's earlier tie to "memo" is not brought
      // back.
      for (int side : {ATT_LEFT, ATT_RIGHT, ATT_BOTTOM}) EXPECT_EQ(nullptr, field->Att[side]);
      EXPECT_EQ(top, field->Att[ATT_TOP]);
    }
    EXPECT_EQ(0, PayloadInt(field, TEXT_QHELP_WORD)) << "the mark itself waits for OK";
    XtDestroyWidget(page.form);
  }
}

TEST_F(TextTypes, ScrolledTextPageNewEditAndOk) {
  DispSetCommand(MODE_NEW);
  WidRec *fresh = Put(root, DBG_NEW(WidRec));
  fresh->Typ = WT_SCROLLED_TEXT;
  {
    TypePage page(form_);
    ASSERT_EQ(1, page.Open(fresh));
    auto toggles = Kids(page.form, xmToggleButtonWidgetClass);
    ASSERT_EQ(4u, toggles.size());
    // The toggles stand in the order editable, word wrap, horizontal bar, vertical bar.
    const bool expected[] = {true, false, true, true};
    for (int i = 0; i < 4; i++) EXPECT_EQ(expected[i], XmToggleButtonGetState(toggles[i]) != 0);
    EXPECT_EQ(0u, std::string(fresh->ResName).rfind("text", 0));
    EXPECT_EQ(std::string(fresh->ID), TypePage::Text(page.rec.IdField));
    // The first page is destroyed inside its own block so that only the edit page below remains
    // under form_.
    XtDestroyWidget(page.form);
  }
  SetPayloadText(memo, TEXT_TXT_WORD, S("first"));
  SetPayloadInt(memo, TEXT_MAXL_WORD, 0);
  SetPayloadInt(memo, TEXT_EDITABLE_WORD, 1);
  SetPayloadInt(memo, TEXT_WRAP_WORD, 1);
  SetPayloadInt(memo, TEXT_HOR_WORD, 0);
  SetPayloadInt(memo, TEXT_VER_WORD, 1);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, memo, nullptr));
  DispSetCommand(MODE_EDIT);
  TypePage page(form_);
  ASSERT_EQ(1, page.Open(memo));
  auto texts = Kids(page.form, xmTextWidgetClass);
  auto toggles = Kids(page.form, xmToggleButtonWidgetClass);
  EXPECT_EQ("", TypePage::Text(texts[0])) << "no maximum: the length field stays empty";
  EXPECT_EQ("first", TypePage::Text(texts[1]));
  EXPECT_EQ(texts[1], GetLabelTextField()) << "shared with the scratch editor";
  const bool shown[] = {true, true, false, true};
  for (int i = 0; i < 4; i++) EXPECT_EQ(shown[i], XmToggleButtonGetState(toggles[i]) != 0) << i;

  /* A long value: the field has no maximum length. */
  std::string longText(600, 'x');
  // 600 characters plus a line break and "end" make 604, well beyond the 255 that the text field's
  // page allows, and the break checks that more than one line survives.
  longText += "\nend";
  TypePage::SetText(texts[1], longText.c_str());
  EXPECT_EQ(longText, TypePage::Text(texts[1]));
  TypePage::SetText(texts[0], "5000");
  // Notification is off here: only the states change, and Apply has to read them from the toggles.
  XmToggleButtonSetState(toggles[0], False, False);
  XmToggleButtonSetState(toggles[1], False, False);
  XmToggleButtonSetState(toggles[2], True, False);
  page.Apply(memo, memo->Live);
  EXPECT_EQ(longText, PayloadText(memo, TEXT_TXT_WORD));
  EXPECT_EQ(5000, PayloadInt(memo, TEXT_MAXL_WORD));
  EXPECT_EQ(0, PayloadInt(memo, TEXT_EDITABLE_WORD));
  EXPECT_EQ(0, PayloadInt(memo, TEXT_WRAP_WORD));
  EXPECT_EQ(1, PayloadInt(memo, TEXT_HOR_WORD));
  // The fourth toggle was not touched, so Apply must write back the 1 it showed on opening.
  EXPECT_EQ(1, PayloadInt(memo, TEXT_VER_WORD));
  EXPECT_EQ(longText, Value(memo->Live));
  EXPECT_EQ(5000, Res(memo->Live, XmNmaxLength, sizeof(int)));
  EXPECT_FALSE(Res(memo->Live, XmNwordWrap, sizeof(Boolean)));
  EXPECT_FALSE(Res(memo->Live, XmNeditable, sizeof(Boolean)));
}

/* The "....." button opens the scratch editor on the value field's text,
   with word wrap as the page's toggle shows it. */
TEST_F(TextTypes, EditorButtonOpensTheScratchEditorOnTheValue) {
  Widget main = quontest::MainWindowForm();
  SetPayloadText(memo, TEXT_TXT_WORD, S("shared text"));
  SetPayloadInt(memo, TEXT_WRAP_WORD, 1);
  DispSetCommand(MODE_EDIT);
  TypePage page(form_);
  ASSERT_EQ(1, page.Open(memo));
  Widget editor = nullptr;
  for (Widget b : Kids(page.form, xmPushButtonWidgetClass))
    if (quontest::GetLabelText(b) == ".....") editor = b;
  ASSERT_NE(nullptr, editor);
  quontest::Click(editor);
  Widget shell = nullptr; /* the newest editor window */
  // The loop has no early exit, so the last match wins; Xt adds new popups at the end of the list.
  // A destroyed shell can stay listed until Xt finishes its destruction, hence the being_destroyed
  // test.
  for (Cardinal i = 0; i < main->core.num_popups; i++)
    if (XtIsSubclass(main->core.popup_list[i], topLevelShellWidgetClass) &&
        !main->core.popup_list[i]->core.being_destroyed)
      shell = main->core.popup_list[i];
  ASSERT_NE(nullptr, shell);
  Widget text = quontest::FindByName(shell, "text");
  ASSERT_NE(nullptr, text);
  EXPECT_EQ("shared text", Value(text));
  EXPECT_TRUE(Res(text, XmNwordWrap, sizeof(Boolean)));
  // Setting the text runs the editor's value-changed callbacks, and the page's value field has to
  // follow at once, without OK or closing the editor. The cast serves Motif prototypes that take a
  // plain char pointer.
  XmTextSetString(text, const_cast<char *>("typed there"));
  EXPECT_EQ("typed there", TypePage::Text(Kids(page.form, xmTextWidgetClass)[1]));
  XtDestroyWidget(shell);
  quontest::Pump();
  // The shared text field is global state outside the page. It is reset so that nothing later
  // reaches for this page's widget.
  SetLabelTextField(nullptr);
}

TEST_F(TextTypes, CallbackAndLibraryTables) {
  for (WidRec *w : {field, memo}) {
    SCOPED_TRACE(w->Typ);
    MsgGuard m;
    ASSERT_EQ(1, ClassMessage(MSG_GET_CALLBACK_COUNT, nullptr, w, m.get()));
    ASSERT_EQ(10, m->count);
    // The array starts out null, so the check of items[3] below can tell that nothing was written
    // past the three entries asked for.
    XmString items[10] = {};
    m->items = items;
    // count works both ways: the count message returns it, and this message reads it as the room
    // in items.
    m->count = 3; /* only the first three are asked for */
    ASSERT_EQ(1, ClassMessage(MSG_GET_CALLBACKS, nullptr, w, m.get()));
    const char *names[] = {"activateCallback", "destroyCallback", "focusCallback"};
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(names[i], XmStringPlainText(items[i]));
      // The strings in the array belong to the caller, who frees each one.
      XmStringFree(items[i]);
    }
    EXPECT_EQ(nullptr, items[3]);
    m->items = nullptr;
    ASSERT_EQ(1, ClassMessage(MSG_GET_CBS_TYPE, nullptr, w, m.get()));
    EXPECT_STREQ("XmTextVerifyCallbackStruct", m->text);
    ASSERT_EQ(1, ClassMessage(MSG_GET_CBS_MEMBER_COUNT, nullptr, w, m.get()));
    EXPECT_EQ(8, m->count);
    // count still holds 8 from the message before. The answer, text, is the eighth and last member
    // of XmTextVerifyCallbackStruct, so members are numbered from 1.
    ASSERT_EQ(1, ClassMessage(MSG_GET_CBS_MEMBER, nullptr, w, m.get()));
    EXPECT_STREQ("cbs->text", m->text);
    ASSERT_EQ(1, ClassMessage(MSG_GET_DEFAULT_CALLBACK, nullptr, w, m.get()));
    EXPECT_STREQ("activateCallback", m->text);
    // 0 means the class does not handle the message: these types have no label resource to name.
    EXPECT_EQ(0, ClassMessage(MSG_GET_LABEL_RESOURCE, nullptr, w, m.get()));
    ASSERT_EQ(1, ClassMessage(MSG_GET_HELPFUNC_COUNT, nullptr, w, m.get()));
    int count = m->count;
    EXPECT_EQ(w == field ? 16 : 20, count);
    // The count itself is passed as the index, which checks the upper end of the one-based table
    // for both types.
    m->count = count;
    ASSERT_EQ(1, ClassMessage(MSG_GET_HELPFUNC, nullptr, w, m.get()));
    EXPECT_STREQ(w == field ? "XmTextFieldShowPosition(Widget widget, XmTextPosition position)"
                            : "XmTextShowPosition(Widget widget, XmTextPosition position)",
                 m->text);
  }
}

TEST_F(TextTypes, CopyOwnsItsTextAndFreeLeavesNone) {
  for (WidRec *w : {field, memo}) {
    SetPayloadText(w, TEXT_TXT_WORD, S("own"));
    SetPayloadInt(w, TEXT_CHECK_WORD, 3);
    SetPayloadInt(w, TEXT_WRAP_WORD, 1);
    // The target starts zeroed and needs its type set, since the free message at the end is sent
    // to it by type.
    WidRec copy{};
    copy.Typ = w->Typ;
    MsgGuard m;
    m->copy = &copy;
    ASSERT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, w, m.get()));
    // Different pointers prove a deep copy. Sharing the text would leave one record with a
    // dangling pointer as soon as the other is freed.
    ASSERT_NE(PayloadText(w, TEXT_TXT_WORD), PayloadText(&copy, TEXT_TXT_WORD));
    EXPECT_STREQ("own", PayloadText(&copy, TEXT_TXT_WORD));
    EXPECT_EQ(3, PayloadInt(&copy, TEXT_CHECK_WORD));
    EXPECT_EQ(1, PayloadInt(&copy, TEXT_WRAP_WORD));
    ClassMessage(MSG_FREE_DATA, nullptr, w, nullptr);
    EXPECT_EQ(nullptr, PayloadText(w, TEXT_TXT_WORD));
    EXPECT_STREQ("own", PayloadText(&copy, TEXT_TXT_WORD));
    ClassMessage(MSG_FREE_DATA, nullptr, &copy, nullptr);
    MsgGuard none;
    // A copy message without a target is still reported as handled.
    EXPECT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, w, none.get())) << "no target";
  }
}

/* ---- project file -------------------------------------------------------- */

using quontest::Bytes;
using namespace quontest::prjbytes;

using TextKeys = quontest::TypeKeysTest;

TEST_F(TextKeys, KeysInFileOrderAndSaveLoadSaveKeepsTheBytes) {
  // These records live on the stack, so their payload text is released by explicit free messages
  // at the end of each round.
  WidRec f{};
  f.Typ = WT_TEXTFIELD;
  SetPayloadText(&f, TEXT_TXT_WORD, S("abc"));
  SetPayloadInt(&f, TEXT_MAXL_WORD, 20);
  SetPayloadInt(&f, TEXT_SINGLELINE_WORD, 1);
  SetPayloadInt(&f, TEXT_EDITABLE_WORD, 1);
  SetPayloadInt(&f, TEXT_QHELP_WORD, 1);
  SetPayloadInt(&f, TEXT_CHECK_WORD, 6);
  WidRec t{};
  t.Typ = WT_SCROLLED_TEXT;
  SetPayloadText(&t, TEXT_TXT_WORD, S("a\nb"));
  SetPayloadInt(&t, TEXT_EDITABLE_WORD, 0);
  SetPayloadInt(&t, TEXT_WRAP_WORD, 1);
  SetPayloadInt(&t, TEXT_HOR_WORD, 0);
  SetPayloadInt(&t, TEXT_VER_WORD, 1);
  struct Case {
    WidRec *w;
    // The expected bytes fix both the keys and their order. The field has no wrap or scroll bar
    // keys, and the scrolled text no single-line, quick-help or check keys. A maximum never set is
    // still written, as 0.
    Bytes keys;
  } cases[] = {
      {&f, Key("Ent.Txt") + Text("abc") + Key("Ent.MaxL") + Int(20) + Key("Ent.SingleLine") +
               Int(1) + Key("Ent.Editable") + Int(1) + Key("Ent.Qhelp") + Int(1) +
               Key("Ent.Check") + Int(6)},
      {&t, Key("Ent.Txt") + Text("a\nb") + Key("Ent.MaxL") + Int(0) + Key("Ent.Editable") +
               Int(0) + Key("Ent.Wrap") + Int(1) + Key("Ent.Hor") + Int(0) + Key("Ent.Ver") +
               Int(1)},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.w->Typ);
    Save(c.w);
    // The first file is read before the second Save, which overwrites the same path.
    Bytes first = quontest::ReadBytes(path_);
    EXPECT_EQ(Header() + c.keys + EndMark(), first);
    WidRec back{};
    back.Typ = c.w->Typ;
    EXPECT_EQ(0, Load(&back));
    Save(&back);
    EXPECT_EQ(first, quontest::ReadBytes(path_));
    ClassMessage(MSG_FREE_DATA, nullptr, &back, nullptr);
    ClassMessage(MSG_FREE_DATA, nullptr, c.w, nullptr);
  }
}

TEST_F(TextKeys, OptionalKeysDefaultAndRequiredOnesEndTheRead) {
  struct Case {
    int typ;
    Bytes keys;
    int code;
    // Rows that expect a failure leave these out, as the values are compared only after a
    // successful load.
    int qhelp = 0, check = 0, wrap = 0, hor = 0, ver = 0;
  } cases[] = {
      /* Older files without the last keys. */
      {WT_TEXTFIELD,
       Key("Ent.Txt") + Text("") + Key("Ent.MaxL") + Int(0) + Key("Ent.SingleLine") + Int(0) +
           Key("Ent.Editable") + Int(1),
       0, 0, 0, 0, 0, 0},
      {WT_SCROLLED_TEXT,
       Key("Ent.Txt") + Text("x") + Key("Ent.MaxL") + Int(0) + Key("Ent.Editable") + Int(1), 0,
       0, 0, 0, 1, 1},
      /* A required key missing. */
      {WT_TEXTFIELD, Key("Ent.Txt") + Text("x") + Key("Ent.SingleLine") + Int(0), -1},
      {WT_TEXTFIELD, Key("Ent.MaxL") + Int(0), -1},
      {WT_TEXTFIELD,
       Key("Ent.Txt") + Text("") + Key("Ent.MaxL") + Int(0) + Key("Ent.SingleLine") + Int(0), -1},
      {WT_SCROLLED_TEXT, Key("Ent.Txt") + Text("x") + Key("Ent.MaxL") + Int(0), -1},
  };
  for (const Case &c : cases) {
    ASSERT_TRUE(quontest::WriteBytes(path_, Header() + c.keys + EndMark()));
    WidRec w{};
    w.Typ = c.typ;
    // Without a seed, a loader that skipped the missing key would leave 0 behind. For the scrolled
    // text the 7 has to become 1.
    SetPayloadInt(&w, TEXT_HOR_WORD, 7); /* overwritten by the default */
    EXPECT_EQ(c.code, Load(&w));
    if (c.code == 0) {
      EXPECT_EQ(c.qhelp, PayloadInt(&w, TEXT_QHELP_WORD));
      EXPECT_EQ(c.check, PayloadInt(&w, TEXT_CHECK_WORD));
      EXPECT_EQ(c.wrap, PayloadInt(&w, TEXT_WRAP_WORD));
      if (c.typ == WT_SCROLLED_TEXT) {
        EXPECT_EQ(c.hor, PayloadInt(&w, TEXT_HOR_WORD));
        EXPECT_EQ(c.ver, PayloadInt(&w, TEXT_VER_WORD));
      }
    } else {
      // The error names the module whose read failed, which tells the two types apart.
      EXPECT_STREQ(c.typ == WT_TEXTFIELD ? "entry" : "s_entry", GetProjectErrorModule());
    }
    // A failed load can already have read the text, as in the row that stops at the missing length
    // after "x", so the record is freed in either case.
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  }
}

}  // namespace
