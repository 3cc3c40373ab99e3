// The scale, drawn-button, drawing-area and drawing-area container types:
// project-file keys, previews on the private Xvfb, pages and OK, answers
// and generated lines.
#include "designer/disp.h"
#include "designer/visdialog.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/xtest.h"
#include "types/draw.h"
#include "types/draw_but.h"
#include "types/draw_cont.h"
#include "types/label.h"
#include "types/manager.h"
#include "types/scale.h"
#include "types/swin.h"
#include "types/typepage.h"
#include "types/typetable.h"
#include <Xm/DrawingA.h>
#include <Xm/DrawnB.h>
#include <Xm/Scale.h>
#include <Xm/ScrollBar.h>
#include <Xm/ToggleB.h>

#include <fstream>
#include <string>
#include <vector>

using namespace treetest;

namespace {

using quontest::Bytes;
using namespace quontest::prjbytes;

/* ---- project-file keys --------------------------------------------------- */

/* One key of a stored record: the key, its value bytes, and what a load
   without it gives (the abort code, or 0 and the word's default). */
struct KeyRecord {
  const char *key;
  Bytes value;
  int code;
  // This word and the value after it count only when the code is 0; records with an abort code
  // leave both at 0.
  int word;
  int32_t absent;
};

struct TypeKeys {
  int typ;
  const char *module;
  // The keys stand in the order in which the type saves them, since the saved file is compared
  // byte for byte with one built from this list.
  std::vector<KeyRecord> keys;
};

// Optional keys carry a value that differs from their default, so a value that was read can be
// told from one that was filled in: Drawbutton.PushEnabled is stored as 0 but defaults to 1, and
// Drawbutton.Size is stored as 1 but defaults to 0. The drawing area and its container share one
// key and one module name.
std::vector<TypeKeys> Cases() {
  return {
      {WT_SCALE,
       "scale",
       {{"Scl.Dcp", Int(2), -140, 0, 0},
        {"Scl.Max", Int(500), -140, 0, 0},
        {"Scl.Min", Int(5), -140, 0, 0},
        {"Scl.Sclm", Int(10), -140, 0, 0},
        {"Scl.Val", Int(42), -140, 0, 0},
        {"Scl.SVal", Int(1), -140, 0, 0},
        {"Scl.Lbl", Text("Volume"), -140, 0, 0},
        {"Scl.Ori", Int(2), -140, 0, 0},
        {"Scl.Resource", Int(1), 0, SCALE_RESOURCE_WORD, 0}}},
      {WT_DRAWN_BUTTON,
       "draw_but",
       {{"Drawbutton.PushEnabled", Int(0), 0, DRAWBUT_PUSH_WORD, 1},
        {"Drawbutton.FileName", Text("stone.xbm"), -1, 0, 0},
        {"Drawbutton.ShadowType", Int(6), -1, 0, 0},
        {"Drawbutton.Size", Int(1), 0, DRAWBUT_SIZE_WORD, 0}}},
      {WT_DRAWING_AREA, "draw", {{"Draw.ReSi", Int(1), -1, 0, 0}}},
      {WT_DRAW_CONT, "draw", {{"Draw.ReSi", Int(2), -1, 0, 0}}},
  };
}

class DrawKeys : public quontest::TypeKeysTest {};

TEST_F(DrawKeys, StoredRecordsLoadAndSaveBackUnchanged) {
  for (const TypeKeys &c : Cases()) {
    SCOPED_TRACE(c.typ);
    Bytes file = Header();
    // The record is put together by hand as header, keys with their values and end mark. Save then
    // overwrites the same path, so the comparison is between the bytes built here and the bytes
    // the type wrote.
    for (const KeyRecord &k : c.keys) file = file + Key(k.key) + k.value;
    file = file + EndMark();
    ASSERT_TRUE(quontest::WriteBytes(path_, file));
    WidRec w{};
    w.Typ = c.typ;
    ASSERT_EQ(0, Load(&w));
    Save(&w);
    EXPECT_EQ(file, quontest::ReadBytes(path_));
    if (c.typ == WT_SCALE) {
      // A round trip alone would not notice two words swapped in both load and save, so a few
      // values are also checked in the words where the rest of the program looks for them.
      EXPECT_EQ(5, PayloadInt(&w, SCALE_MIN_WORD));
      EXPECT_STREQ("Volume", PayloadText(&w, SCALE_TITLE_WORD));
    }
    if (c.typ == WT_DRAWN_BUTTON) {
      EXPECT_STREQ("stone.xbm", PayloadText(&w, DRAWBUT_FILE_WORD));
    }
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  }
}

TEST_F(DrawKeys, EachKeyLeftOut) {
  for (const TypeKeys &c : Cases()) {
    for (size_t skip = 0; skip < c.keys.size(); skip++) {
      const KeyRecord &left = c.keys[skip];
      SCOPED_TRACE(left.key);
      Bytes file = Header();
      for (size_t i = 0; i < c.keys.size(); i++)
        if (i != skip) file = file + Key(c.keys[i].key) + c.keys[i].value;
      ASSERT_TRUE(quontest::WriteBytes(path_, file + EndMark()));
      WidRec w{};
      w.Typ = c.typ;
      // The words are filled with 7 so that a default must really be written by the load. With a
      // zeroed record, a missing Scl.Resource would seem to give 0 even if the load never touched
      // the word.
      for (int i = 0; i < WID_PAYLOAD_WORDS; i++) SetPayloadInt(&w, i, 7);
      // These two words hold text pointers. A 7 there would be taken for an address when the text
      // is replaced or freed, so they start as null.
      SetPayloadInt(&w, SCALE_TITLE_WORD, 0);
      SetPayloadInt(&w, DRAWBUT_FILE_WORD, 0);
      int code = Load(&w);
      // Two examples: without Scl.Ori the load stops with -140 and names the module "scale";
      // without Drawbutton.PushEnabled it returns 0 and the word becomes 1.
      EXPECT_EQ(left.code, code);
      if (code)
        EXPECT_STREQ(c.module, GetProjectErrorModule());
      else
        EXPECT_EQ(left.absent, PayloadInt(&w, left.word));
      // This is needed after a failed load as well: when Scl.Ori is missing, the title from
      // Scl.Lbl has already been read.
      ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
    }
  }
}

/* ---- previews, pages and answers ------------------------------------------ */

class DrawTypes : public quontest::TypeDialogTest {
 protected:
  // Inside this class the name hides the Int that builds project-file bytes. The size must be that
  // of the resource's C type, for example sizeof(Dimension) for a width or sizeof(int) for a scale
  // value.
  long Int(Widget w, const char *name, size_t size) {
    return quontest::GetIntResource(w, name, size);
  }
  std::string Lines(WidRec *w) {
    return quontest::GeneratedLines(w, dlg);
  }
  // The caller must know the number of entries, because the type fills an array that is allocated
  // here with n slots. The strings handed back belong to the caller and are freed after their text
  // has been copied. The check is an EXPECT because a fatal assertion cannot be used in a function
  // that returns a value.
  std::vector<std::string> Items(WidRec *w, int msg, int n) {
    std::vector<std::string> out;
    MsgGuard m;
    std::vector<XmString> list(static_cast<size_t>(n));
    m->items = list.data();
    m->count = n;
    EXPECT_EQ(1, ClassMessage(msg, nullptr, w, m.get()));
    for (XmString s : list) {
      out.push_back(XmStringPlainText(s));
      XmStringFree(s);
    }
    return out;
  }
  std::string Answer(WidRec *w, int msg, int count = 0) {
    MsgGuard m;
    m->count = count;
    EXPECT_EQ(1, ClassMessage(msg, nullptr, w, m.get()));
    // The text is copied into the result before the message guard goes out of scope. A null answer
    // becomes an empty string, so it shows up as a plain mismatch in the comparison.
    return m->text ? m->text : "";
  }
};

using Page = quontest::TypePage;

TEST_F(DrawTypes, Answers) {
  WidRec *scale = Place("volume", WT_SCALE, 10, 10, 210, 50);
  WidRec *drawn = Place("picture", WT_DRAWN_BUTTON, 10, 60, 60, 100);
  WidRec *area = Place("canvas", WT_DRAWING_AREA, 100, 60, 200, 160);
  EXPECT_EQ((std::vector<std::string>{"destroyCallback", "dragCallback", "helpCallback",
                                      "valueChangedCallback"}),
            Items(scale, MSG_GET_CALLBACKS, 4));
  EXPECT_EQ((std::vector<std::string>{"int reason", "XEvent *event", "int value"}),
            Items(scale, MSG_GET_CBS_MEMBERS, 3));
  EXPECT_EQ((std::vector<std::string>{"activateCallback", "armCallback", "destroyCallback",
                                      "disarmCallback", "helpCallback"}),
            Items(drawn, MSG_GET_CALLBACKS, 5));
  EXPECT_EQ((std::vector<std::string>{"destroyCallback", "exposeCallback", "helpCallback",
                                      "inputCallback", "resizeCallback"}),
            Items(area, MSG_GET_CALLBACKS, 5));
  struct TextCase {
    WidRec *w;
    int msg, count;
    const char *text;
  } texts[] = {
      {scale, MSG_GET_CBS_TYPE, 0, "XmScaleCallbackStruct"},
      {scale, MSG_GET_DEFAULT_CALLBACK, 0, "valueChangedCallback"},
      {scale, MSG_GET_CLASS_NAME, 0, "scale"},
      {scale, MSG_GET_CBS_MEMBER, 3, "cbs->value"},
      {scale, MSG_GET_HELPFUNC, 1, "XmScaleGetValue(Widget widget, int *value_return)"},
      {drawn, MSG_GET_CBS_TYPE, 0, "XmDrawnButtonCallbackStruct"},
      {drawn, MSG_GET_DEFAULT_CALLBACK, 0, "activateCallback"},
      {drawn, MSG_GET_CLASS_NAME, 0, "drawnButton"},
      {drawn, MSG_GET_CBS_MEMBER, 3, "cbs->click_count"},
      {area, MSG_GET_CBS_TYPE, 0, "XmDrawingAreaCallbackStruct"},
      {area, MSG_GET_DEFAULT_CALLBACK, 0, "exposeCallback"},
      {area, MSG_GET_CLASS_NAME, 0, "drawingArea"},
      {area, MSG_GET_CBS_MEMBER, 2, "cbs->event"},
  };
  for (const TextCase &c : texts)
    EXPECT_EQ(c.text, Answer(c.w, c.msg, c.count)) << c.w->ID << " " << MessageName(c.msg);
  // A scale has no label of its own, so its title takes the place of the label and is reported
  // under titleString.
  SetPayloadText(scale, SCALE_TITLE_WORD, S("Volume"));
  MsgGuard m;
  ASSERT_EQ(1, ClassMessage(MSG_GET_LABEL_RESOURCE, nullptr, scale, m.get()));
  EXPECT_STREQ("titleString", m->resName);
  EXPECT_STREQ("Volume", m->resValue);
  /* Copies own their texts. */
  SetPayloadText(drawn, DRAWBUT_FILE_WORD, S("stone.xbm"));
  for (WidRec *w : {scale, drawn}) {
    // The target starts zeroed with just its type set, so any text found in it afterwards was put
    // there by the copy.
    WidRec copy{};
    copy.Typ = w->Typ;
    MsgGuard c;
    c->copy = &copy;
    ASSERT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, w, c.get()));
    int word = w == scale ? int(SCALE_TITLE_WORD) : int(DRAWBUT_FILE_WORD);
    EXPECT_STREQ(PayloadText(w, word), PayloadText(&copy, word));
    // The line above compares the characters, this one the addresses. Two separate texts let the
    // copy be freed on the next line while the original keeps its own.
    EXPECT_NE(PayloadText(w, word), PayloadText(&copy, word));
    ClassMessage(MSG_FREE_DATA, nullptr, &copy, nullptr);
  }
}

/* A new scale is vertical when drawn taller than wide. */
TEST_F(DrawTypes, ScaleNewOrientationAndLines) {
  // The extents are 40 by 200 here and 200 by 40 for the other one.
  WidRec *tall = Place("tall", WT_SCALE, 10, 10, 50, 210);
  WidRec *wide = Place("wide", WT_SCALE, 60, 10, 260, 50);
  ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, tall, nullptr));
  ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, wide, nullptr));
  EXPECT_EQ(XmVERTICAL, PayloadInt(tall, SCALE_ORIENT_WORD));
  EXPECT_EQ(XmHORIZONTAL, PayloadInt(wide, SCALE_ORIENT_WORD));
  EXPECT_EQ(100, PayloadInt(tall, SCALE_MAX_WORD));
  EXPECT_EQ(1, PayloadInt(tall, SCALE_SHOW_WORD));
  // With the value display off, no showValue line is expected. Vertical orientation, maximum 100
  // and the zero minimum and decimals also leave no line, as they are Motif's own defaults,
  // whereas value and scaleMultiple are written even when they are 0.
  SetPayloadInt(tall, SCALE_SHOW_WORD, 0);
  EXPECT_EQ(
      "  XtSetArg(args[n], XmNvalue, 0); n++;\n"
      "  XtSetArg(args[n], XmNscaleMultiple, 0); n++;\n"
      "  tall = XmCreateScale(form1, \"tall\", args, n);\n"
      "  XtManageChild(tall);\n\n",
      Lines(tall));
  // With these two options the title goes through tmpLabelString, which must be created before the
  // argument that uses it and may be freed only once the scale exists. The quotes in the title are
  // escaped, while the percent sign passes through unchanged.
  prj->Options->GenLan = 1;
  prj->Options->FreeLabelStrings = 1;
  SetPayloadText(wide, SCALE_TITLE_WORD, S("Loud \"%d\""));
  SetPayloadInt(wide, SCALE_DECIMALS_WORD, 2);
  SetPayloadInt(wide, SCALE_MIN_WORD, -5);
  SetPayloadInt(wide, SCALE_MAX_WORD, 500);
  SetPayloadInt(wide, SCALE_VALUE_WORD, 42);
  SetPayloadInt(wide, SCALE_MULTIPLE_WORD, 10);
  EXPECT_EQ(
      "  tmpLabelString =  XmStringCreate(\"Loud \\\"%d\\\"\", XmFONTLIST_DEFAULT_TAG);\n"
      "  XtSetArg(args[n], XmNtitleString, tmpLabelString); n++;\n"
      "  XtSetArg(args[n], XmNorientation, XmHORIZONTAL); n++;\n"
      "  XtSetArg(args[n], XmNdecimalPoints, 2); n++;\n"
      "  XtSetArg(args[n], XmNminimum, -5); n++;\n"
      "  XtSetArg(args[n], XmNmaximum, 500); n++;\n"
      "  XtSetArg(args[n], XmNshowValue, TRUE); n++;\n"
      "  XtSetArg(args[n], XmNvalue, 42); n++;\n"
      "  XtSetArg(args[n], XmNscaleMultiple, 10); n++;\n"
      "  wide = XmCreateScale(form1, \"wide\", args, n);\n"
      "  XmStringFree(tmpLabelString);\n"
      "  XtManageChild(wide);\n\n",
      Lines(wide));
}

/* The page's number fields: leading blanks, a sign and the leading digits. */
TEST_F(DrawTypes, ScalePageNumbers) {
  WidRec *scale = Place("volume", WT_SCALE, 10, 10, 210, 50);
  ClassMessage(MSG_NEW, nullptr, scale, nullptr);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, scale, nullptr));
  // The scale has no wrapper around it, so destroying the live widget at the end removes the whole
  // preview.
  EXPECT_EQ(scale->Live, scale->Outer);
  EXPECT_STREQ("quonScale", XtName(scale->Live));
  DispSetCommand(MODE_EDIT);
  struct Case {
    const char *text;
    int value;
  } cases[] = {{"abc", 0}, {"-5", -5}, {"  17 apples", 17}, {"+8", 8}, {"", 0}};
  // One scale serves all cases, so each page opens with the result of the one before. The empty
  // text comes last, after 8, and shows that an empty field really resets the value to 0 instead
  // of keeping it.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    Page page(form_);
    ASSERT_EQ(1, page.Open(scale));
    EXPECT_TRUE(XmToggleButtonGetState(page.rec.StyleToggles[0])) << "horizontal";
    page.SetText(page.rec.PageFields[2], c.text);
    // The lower minimum makes room for the case -5. With a minimum of 0 the live scale would not
    // accept that value.
    page.SetText(page.rec.PageFields[1], "-10");
    page.SetText(page.rec.PageText, "Level");
    page.Apply(scale, scale->Live);
    EXPECT_EQ(c.value, PayloadInt(scale, SCALE_VALUE_WORD));
    EXPECT_EQ(-10, PayloadInt(scale, SCALE_MIN_WORD));
    // OK has to change the preview as well as the record, so the same number is read back from the
    // live widget.
    EXPECT_EQ(c.value, Int(scale->Live, XmNvalue, sizeof(int)));
    EXPECT_STREQ("Level", PayloadText(scale, SCALE_TITLE_WORD));
    EXPECT_EQ(XmHORIZONTAL, PayloadInt(scale, SCALE_ORIENT_WORD));
    // Just the page is destroyed here; the scale stays for the next case.
    XtDestroyWidget(page.form);
  }
  XtDestroyWidget(scale->Live);
}

/* A label or toggle without a text of its own shows its name in the
   preview; its page, new or edited, leaves the Label field empty, so that
   the name does not become its text. */
TEST_F(DrawTypes, LabelPagesLeaveTheFieldEmptyWithoutAText) {
  for (int type : {int(WT_LABEL), int(WT_TOGGLE)}) {
    // Both ways of opening the page are tried for both types, four combinations in total, each
    // with a fresh widget.
    for (int purpose : {int(PURPOSE_NEW), int(MODE_EDIT)}) {
      WidRec *w = Place("plain", type, 10, 10, 110, 40);
      ClassMessage(MSG_NEW, nullptr, w, nullptr);
      ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
      std::string shown = quontest::GetLabelText(w->Live);
      // Without this check an empty field would prove nothing: the preview must show a text that
      // the page could have picked up by mistake.
      ASSERT_FALSE(shown.empty());
      DispSetCommand(purpose);
      Page page(form_);
      ASSERT_EQ(1, page.Open(w));
      EXPECT_EQ("", Page::Text(page.rec.PageText)) << type << " " << purpose;
      XtDestroyWidget(page.form);
      XtDestroyWidget(w->Live);
    }
  }
}

/* A title given on the page gets room: the scale grows across its slider,
   in the record and in the preview, until its title shows whole. */
TEST_F(DrawTypes, AScaleTitleGetsRoom) {
  struct Case {
    // The first scale is 200 by 20 and lies flat, the second is 30 by 200 and stands upright. The
    // title therefore needs more height in one case and more width in the other.
    int right, bottom;
  } cases[] = {{210, 30}, {40, 210}};
  for (const Case &c : cases) {
    WidRec *scale = Place("volume", WT_SCALE, 10, 10, c.right, c.bottom);
    ClassMessage(MSG_NEW, nullptr, scale, nullptr);
    ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, scale, nullptr));
    DispSetCommand(MODE_EDIT);
    Page page(form_);
    ASSERT_EQ(1, page.Open(scale));
    page.SetText(page.rec.PageText, "Loudness of the speakers");
    page.Apply(scale, scale->Live);
    XtDestroyWidget(page.form);
    // The size changes made by OK are handled before any geometry is read.
    quontest::Pump();
    Widget title = nullptr;
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(scale->Live, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    // The title is a child that Motif creates inside the scale, so it is found by its text.
    for (Cardinal i = 0; i < n; i++)
      if (quontest::GetLabelText(kids[i]) == "Loudness of the speakers") title = kids[i];
    ASSERT_NE(title, nullptr);
    long w = Int(scale->Live, XmNwidth, sizeof(Dimension));
    long h = Int(scale->Live, XmNheight, sizeof(Dimension));
    // Record and preview must agree after the growth; otherwise the generated program would get a
    // different size from the one shown.
    EXPECT_EQ(w, static_cast<long>(GetWidgetWidth(scale)));
    EXPECT_EQ(h, static_cast<long>(GetWidgetHeight(scale)));
    // The title fits when its right edge, x plus width, does not pass the width of the scale. The
    // next check does the same for the bottom edge.
    EXPECT_LE(Int(title, XmNx, sizeof(Position)) + Int(title, XmNwidth, sizeof(Dimension)), w)
        << c.right;
    EXPECT_LE(Int(title, XmNy, sizeof(Position)) + Int(title, XmNheight, sizeof(Dimension)), h)
        << c.bottom;
    XtDestroyWidget(scale->Live);
  }
}

/* Real pointer input on the live scale's scroll bar: buttons 1 and 2 go to
   the design-area controller, never to the scroll bar, so the slider stays. */
TEST_F(DrawTypes, ScaleScrollBarPassesPressesToTheController) {
  WidRec *scale = Place("volume", WT_SCALE, 10, 10, 310, 60);
  ClassMessage(MSG_NEW, nullptr, scale, nullptr);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, scale, nullptr));
  XtManageChild(scale->Live);
  quontest::Pump();
  Widget bar = nullptr;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(scale->Live, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal i = 0; i < n; i++) {
    XtPointer data = nullptr;
    XtVaGetValues(kids[i], XmNuserData, &data, nullptr);
    // Each child of the scale carries the record as its user data, so an event on an inner widget
    // can be traced back to the scale it belongs to.
    EXPECT_EQ(scale, data) << XtName(kids[i]);
    if (XmIsScrollBar(kids[i])) bar = kids[i];
  }
  ASSERT_NE(nullptr, bar);
  quontest::Geometry g = quontest::WindowGeometry(bar);
  DispSetCommand(MODE_ACTION);
  // The pointer goes near the right end of the bar, while the slider of a scale at 0 rests at the
  // left end. A press that did reach the scroll bar would move the slider from there, so an
  // unchanged value means something.
  quontest::PointerTo(bar, static_cast<int>(g.width) - 4, static_cast<int>(g.height) / 2);
  quontest::ButtonClick(1);
  quontest::Pump();
  EXPECT_EQ(0, Int(scale->Live, XmNvalue, sizeof(int))) << "the slider stays";
  // Button 2 is tried separately because a Motif scroll bar reacts to it differently: it brings
  // the slider straight to the pointer.
  quontest::ButtonClick(2);
  // Once the click has been handled, dialogs it may have opened are closed so that none is left
  // for later tests.
  quontest::Pump();
  while (VisDialog_OpenLevels() > 0) VisDialog_Close();
  EXPECT_EQ(0, Int(scale->Live, XmNvalue, sizeof(int))) << "button 2 does not drag the slider";
  XtDestroyWidget(scale->Live);
}

/* The drawn button's page: a new one takes etched-in and push-button
   shadows; the size toggle fits the record to a 32x20 picture; editing
   twice leaves one expose callback. */
TEST_F(DrawTypes, DrawnButtonPageSizesAndKeepsOneExposeCallback) {
  quontest::TempDir dir("quon-drawbut");
  std::string file = dir.File("pic.xpm");
  {
    // The stream lives in its own block so that the file is closed and complete before the page
    // reads it. The picture has 20 rows of 32 pixels, matching its "32 20 1 1" header.
    std::ofstream out(file);
    out << "/* XPM */\nstatic char *pic[] = {\"32 20 1 1\", \"a c #00ff00\"";
    for (int y = 0; y < 20; y++) out << ", \"" << std::string(32, 'a') << "\"";
    out << "};\n";
  }
  WidRec *drawn = Place("picture", WT_DRAWN_BUTTON, 10, 20, 60, 60);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, drawn, nullptr));
  EXPECT_STREQ("Drawbutton", XtName(drawn->Live));
  XtManageChild(drawn->Live);
  quontest::Pump();
  {
    // Under this command the page offers the settings of a new button. MSG_NEW is not sent here,
    // so the shadow, push and size values checked below come from the page.
    DispSetCommand(MODE_NEW);
    Page page(form_);
    ASSERT_EQ(1, page.Open(drawn));
    EXPECT_TRUE(XmToggleButtonGetState(page.rec.PageFlags[1])) << "size";
    page.SetText(page.rec.PageFields[0], file.c_str());
    page.Apply(drawn, drawn->Live);
    EXPECT_EQ(XmSHADOW_ETCHED_IN, PayloadInt(drawn, DRAWBUT_SHADOW_WORD));
    EXPECT_EQ(1, PayloadInt(drawn, DRAWBUT_PUSH_WORD));
    EXPECT_EQ(1, PayloadInt(drawn, DRAWBUT_SIZE_WORD));
    // The button is fitted to the picture plus 8 pixels each way, with its top left corner fixed:
    // 10 + 32 + 8 = 50 for the right edge and 20 + 20 + 8 = 48 for the bottom. The live width is
    // therefore 40, down from 50.
    EXPECT_EQ(50, drawn->Right);
    EXPECT_EQ(48, drawn->Bottom);
    EXPECT_EQ(40, Int(drawn->Live, XmNwidth, sizeof(Dimension)));
    XtDestroyWidget(page.form);
  }
  DispSetCommand(MODE_EDIT);
  for (int round = 0; round < 2; round++) {
    Page page(form_);
    ASSERT_EQ(1, page.Open(drawn));
    EXPECT_EQ(file, page.Text(page.rec.PageFields[0]));
    EXPECT_TRUE(XmToggleButtonGetState(page.rec.StyleToggles[2]));
    /* No shadow toggle set gives "out". */
    XmToggleButtonSetState(page.rec.StyleToggles[2], False, False);
    page.Apply(drawn, drawn->Live);
    EXPECT_EQ(XmSHADOW_OUT, PayloadInt(drawn, DRAWBUT_SHADOW_WORD));
    // The record goes back to etched-in so that the second round again opens with that toggle set.
    SetPayloadInt(drawn, DRAWBUT_SHADOW_WORD, XmSHADOW_ETCHED_IN);
    XtDestroyWidget(page.form);
  }
  XtCallbackList list = nullptr;
  XtVaGetValues(drawn->Live, XmNexposeCallback, &list, nullptr);
  int count = 0;
  // Xt ends a callback list with an entry whose callback is null. By now OK has been applied three
  // times, once as new and twice as edit, and a callback added without removing the previous one
  // would push the count above 1.
  for (XtCallbackList c = list; c && c->callback; c++) count++;
  EXPECT_EQ(1, count);
  /* It draws without a word. */
  testing::internal::CaptureStderr();
  // A width and height of 0 reach to the edges of the window, and the last argument asks for an
  // Expose event. That runs the expose callback, which draws the picture.
  XClearArea(XtDisplay(drawn->Live), XtWindow(drawn->Live), 0, 0, 0, 0, True);
  quontest::Pump();
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  XtDestroyWidget(drawn->Live);
}

TEST_F(DrawTypes, DrawnButtonLines) {
  WidRec *drawn = Place("picture", WT_DRAWN_BUTTON, 10, 20, 60, 60);
  ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, drawn, nullptr));
  // MSG_NEW leaves the shadow at 0, which stands for no choice, so the lines below set no shadow
  // type.
  EXPECT_EQ(0, PayloadInt(drawn, DRAWBUT_SHADOW_WORD));
  EXPECT_EQ(
      "  picture = (Widget) QCreateDrawnButton(form1, \"drawnButton\", \"(null)\", args, n);\n"
      "  XtManageChild(picture);\n\n",
      Lines(drawn));
  // The quotes in the path must be escaped in the generated string, just as they are in a title.
  SetPayloadText(drawn, DRAWBUT_FILE_WORD, S("pics/a \"b\".xbm"));
  SetPayloadInt(drawn, DRAWBUT_PUSH_WORD, 1);
  // Just the four Motif shadow types have a name to write. Other numbers, here 3 and 0, leave the
  // line out and the rest of the code stays the same.
  struct Case {
    int shadow;
    const char *line;
  } cases[] = {{5, "XmSHADOW_ETCHED_IN"},
               {6, "XmSHADOW_ETCHED_OUT"},
               {7, "XmSHADOW_IN"},
               {8, "XmSHADOW_OUT"},
               {3, nullptr},
               {0, nullptr}};
  for (const Case &c : cases) {
    SetPayloadInt(drawn, DRAWBUT_SHADOW_WORD, c.shadow);
    std::string shadow =
        c.line ? std::string("  XtSetArg(args[n], XmNshadowType, ") + c.line + "); n++;\n" : "";
    EXPECT_EQ(shadow +
                  "  XtSetArg(args[n], XmNpushButtonEnabled, TRUE); n++;\n"
                  "  picture = (Widget) QCreateDrawnButton(form1, \"drawnButton\", "
                  "\"pics/a \\\"b\\\".xbm\", args, n);\n"
                  "  XtManageChild(picture);\n\n",
              Lines(drawn))
        << c.shadow;
  }
}

/* The drawing area: one-pixel border live (also after OK), none
   generated; policy "any" writes no line. */
TEST_F(DrawTypes, DrawingAreaPolicyBorderAndLines) {
  // No name is given, so the ID is taken from the record further down, while MSG_NEW supplies the
  // resource name.
  WidRec *area = Place(nullptr, WT_DRAWING_AREA, 10, 20, 110, 120);
  ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, area, nullptr));
  EXPECT_STREQ("drawingArea", area->ResName);
  EXPECT_EQ(XmRESIZE_ANY, PayloadInt(area, DRAW_POLICY_WORD));
  EXPECT_EQ(1, area->FrameW);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, area, nullptr));
  EXPECT_EQ(1, Int(area->Live, XmNborderWidth, sizeof(Dimension)));
  // The width is 110 - 10 = 100; an X border lies outside the width and does not reduce it.
  EXPECT_EQ(100, Int(area->Live, XmNwidth, sizeof(Dimension)));
  struct Case {
    int policy;
    const char *line;
  } cases[] = {{XmRESIZE_NONE, "  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_NONE); n++;\n"},
               {XmRESIZE_GROW, "  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_GROW); n++;\n"},
               {XmRESIZE_ANY, ""}};
  DispSetCommand(MODE_EDIT);
  // MSG_NEW left the policy at "any". The order none, grow, any makes every round a change from
  // the policy before it, so a live widget that was not updated would be noticed.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.policy);
    SetPayloadInt(area, DRAW_POLICY_WORD, c.policy);
    Page page(form_);
    ASSERT_EQ(1, page.Open(area));
    MsgGuard m;
    m->page = &page.rec;
    // The policy is read from the toggles of the open page, before OK, which shows that the page
    // was filled from the record.
    EXPECT_EQ(c.policy, DrawGetResizePolicy(m.get())) << "the stored policy shows";
    page.Apply(area, area->Live);
    EXPECT_EQ(c.policy, PayloadInt(area, DRAW_POLICY_WORD));
    EXPECT_EQ(1, Int(area->Live, XmNborderWidth, sizeof(Dimension)));
    // The policy resource is one byte wide, so it is read with the size of an unsigned char.
    EXPECT_EQ(c.policy, Int(area->Live, XmNresizePolicy, sizeof(unsigned char)));
    XtDestroyWidget(page.form);
    std::string id = area->ID;
    EXPECT_EQ(std::string(c.line) + "  " + id +
                  " = XmCreateDrawingArea(form1, \"drawingArea\", args, n);\n  XtManageChild(" +
                  id + ");\n\n",
              Lines(area));
  }
  XtDestroyWidget(area->Live);
}

/* The drawing-area container as the work window of a scrolled window. */
class DrawCont : public DrawTypes {
 protected:
  void SetUp() override {
    // The base class must run first because the containers below are attached to its root.
    DrawTypes::SetUp();
    swinCt = Sub(root, Ct("scroller", WT_SWIN, 10, 10, 310, 210));
    // The work area of 800 by 300 is larger than the 300 by 200 window that scrolls over it. These
    // two words are where the container inside gets its size.
    SetPayloadInt(swinCt->Self, SWIN_WIDTH_WORD, 800);
    SetPayloadInt(swinCt->Self, SWIN_HEIGHT_WORD, 300);
    // The zero extent marks the work window as not yet sized.
    work = Sub(swinCt, Ct("work", WT_DRAW_CONT, 0, 0, 0, 0));
  }
  CtRec *swinCt = nullptr;
  CtRec *work = nullptr;
};

TEST_F(DrawCont, NewWorkWindowTakesTheWorkAreaSize) {
  WidRec *w = work->Self;
  // The flag is set first so that the test can see MSG_NEW clear it.
  work->ShowFrame = 1;
  ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
  EXPECT_EQ(800, w->Right);
  EXPECT_EQ(300, w->Bottom);
  EXPECT_EQ(0, work->ShowFrame);
  EXPECT_EQ(XmRESIZE_NONE, PayloadInt(w, DRAW_POLICY_WORD));
  /* One with an extent keeps it. */
  w->Right = 120;
  w->Bottom = 90;
  ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
  EXPECT_EQ(120, w->Right);
  EXPECT_EQ(90, w->Bottom);
  /* The container always writes its policy, as a number. */
  for (int policy : {0, 1, 2}) {
    // The numbers are none, grow and any. Unlike the plain drawing area, the container also writes
    // a line for "any", which is 2.
    SetPayloadInt(w, DRAW_POLICY_WORD, policy);
    EXPECT_EQ("  XtSetArg(args[n], XmNresizePolicy, " + std::to_string(policy) +
                  "); n++;\n  work = XmCreateDrawingArea(scroller, \"work\", args, n);\n"
                  "  XtManageChild(work);\n\n",
              Lines(w));
  }
}

/* Children's generated positions by code: 3 x and y, 5 with width, 9 all
   four with x and y 5 less, others all four; a container child's come
   from its own record. */
TEST_F(DrawCont, ChildPositionLines) {
  WidRec *child = Put(work, W("knob", WT_PUSH));
  // The edges give a child 50 wide and 20 high. With code 9 its position becomes 20 - 5 = 15 and
  // 30 - 5 = 25, while the size stays as it is.
  child->Left = 20;
  child->Top = 30;
  child->Right = 70;
  child->Bottom = 50;
  struct Case {
    int state;
    // The expected arguments are packed into one string, each closed by a bar. The last one needs
    // its bar too, because the loop that splits the string ends only when nothing is left after a
    // bar.
    const char *lines;
  } cases[] = {
      {3, "x, 20|y, 30|"},
      {5, "x, 20|y, 30|width, 50|"},
      {9, "x, 15|y, 25|width, 50|height, 20|"},
      {4, "x, 20|y, 30|width, 50|height, 20|"},
      {6, "x, 20|y, 30|width, 50|height, 20|"},
  };
  for (const Case &c : cases) {
    std::string out = quontest::Written([&](FILE *f) {
      MsgGuard m;
      m->file = f;
      m->state = c.state;
      // The message is addressed to the container's type although the record is a push button: it
      // is the parent that decides how a child's position is written.
      EXPECT_EQ(
          1, ClassSendToType(WT_DRAW_CONT, MSG_STATIC_GENERATE_POSITION, nullptr, child, m.get()));
    });
    std::string expected;
    for (std::string rest = c.lines; !rest.empty();) {
      size_t bar = rest.find('|');
      expected += "  XtSetArg(args[n], XmN" + rest.substr(0, bar) + "); n++;\n";
      rest = rest.substr(bar + 1);
    }
    EXPECT_EQ(expected, out) << c.state;
  }
}

/* Live: the bare container 4 pixels smaller than its record; the full one
   inside a scrolled window at the work-area size, placing its children by
   x and y (width too with code 6). */
TEST_F(DrawCont, LiveContainerAndChildren) {
  WidRec *w = work->Self;
  w->Right = 200;
  w->Bottom = 100;
  MsgGuard m;
  ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, w, m.get()));
  // The bare container takes its size from its own record: 200 - 4 = 196 and 100 - 4 = 96.
  EXPECT_EQ(196, Int(w->Live, XmNwidth, sizeof(Dimension)));
  EXPECT_EQ(96, Int(w->Live, XmNheight, sizeof(Dimension)));
  EXPECT_EQ(XmRESIZE_NONE, Int(w->Live, XmNresizePolicy, sizeof(unsigned char)));
  // The frame is the outermost widget, so destroying it takes the container with it. Both pointers
  // are cleared because the same records are used for a second preview below.
  XtDestroyWidget(work->Frame->Live);
  work->Frame->Live = nullptr;
  w->Live = nullptr;

  WidRec *child = Put(work, W("knob", WT_PUSH));
  child->Left = 20;
  child->Top = 30;
  child->Right = 70;
  child->Bottom = 50;
  SetPayloadInt(w, DRAW_POLICY_WORD, XmRESIZE_GROW);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, m.get()));
  // Inside the scrolled window the size comes from the work-area words, 800 by 300, and not from
  // the record, which still says 200 by 100.
  EXPECT_EQ(800, Int(w->Live, XmNwidth, sizeof(Dimension)));
  EXPECT_EQ(300, Int(w->Live, XmNheight, sizeof(Dimension)));
  EXPECT_EQ(XmRESIZE_GROW, Int(w->Live, XmNresizePolicy, sizeof(unsigned char)));
  // No message was sent for the child itself; its widget was created when the container was added.
  ASSERT_NE(nullptr, child->Live);
  // The record is changed first and the message then carries it over to the live widget. The new
  // width is 140 - 40 = 100.
  child->Left = 40;
  child->Right = 140;
  MsgGuard p;
  p->state = POS_XYH;
  ASSERT_EQ(1, ClassMessage(MSG_SET_POSITION, nullptr, child, p.get()));
  EXPECT_EQ(40, Int(child->Live, XmNx, sizeof(Position)));
  EXPECT_EQ(100, Int(child->Live, XmNwidth, sizeof(Dimension)));
  XtDestroyWidget(work->Frame->Live);
}

}  // namespace
