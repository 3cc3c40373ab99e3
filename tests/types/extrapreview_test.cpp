// The meter, number-entry, strip-chart and OpenGL-area types on the private
// Xvfb: bare and full previews, their pages for each purpose with OK, the
// file chooser of the extra types, placing one of each through the
// designer with the pointer, and the GL area on a display without GLX
// (the test "types.noglx" runs this program on such a display).
#include "types/pagekit.h"
#include "designer/disp.h"
#include "designer/dispint.h"
#include "designer/visdialog.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/defaults.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/rescatalog.h"
#include "model/resources.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/xtest.h"
#include "types/extrakit.h"
#include "types/gldraw.h"
#include "types/glw.h"
#include "types/meter.h"
#include "types/num_entry.h"
#include "types/payload.h"
#include "types/scroll_wid.h"
#include "types/static.h"
#include "types/typepage.h"
#include <X11/Shell.h>
#include <X11/extensions/XTest.h>
#include <Xm/DrawingA.h>
#include <Xm/FileSB.h>
#include <Xm/Meter.h>
#include <Xm/PushB.h>
#include <Xm/Scale.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <Xm/WScroll.h>
#include <Xm/XsNumberEntry.h>

#include <fstream>
#include <string>
#include <vector>

using namespace treetest;

namespace {

/* The Xt warnings issued while the trap lives. */
class WarningTrap {
 public:
  // The saved handler is put back by the destructor, so a trap covers just its own block. A trap
  // opened inside another one would clear the warnings the outer one had gathered, because both
  // use the same list.
  WarningTrap() {
    Texts().clear();
    old_ = XtAppSetWarningHandler(quontest::App(), Record);
  }
  ~WarningTrap() { XtAppSetWarningHandler(quontest::App(), old_); }
  // An Xt warning handler receives the message and no client data, so Record cannot reach a trap
  // object. The list is therefore static, and it outlives each trap until the next constructor
  // empties it.
  static std::vector<std::string> &Texts() {
    static std::vector<std::string> texts;
    return texts;
  }
  int Count(const std::string &text) const {
    int n = 0;
    // The whole message must match, not a part of it. The comparison yields 1 or 0, which is what
    // gets added.
    for (const std::string &t : Texts()) n += t == text;
    return n;
  }

 private:
  static void Record(String text) { Texts().push_back(text ? text : ""); }
  XtErrorHandler old_;
};

// The size has to be that of the resource's own C type, such as Position for XmNy, Dimension for a
// border width or int for a meter value. XtGetValues stores exactly that many bytes, so a wrong
// size would give a wrong number.
long Int(Widget w, const char *name, size_t size) {
  return quontest::GetIntResource(w, name, size);
}

// The result stays null when the widget carries no user data, so comparing it with a record then
// fails cleanly.
XtPointer UserData(Widget w) {
  XtPointer data = nullptr;
  XtVaGetValues(w, XmNuserData, &data, nullptr);
  return data;
}

// The GL checks branch on this. With GLX the preview must be the GL drawing area class, without it
// a plain Motif drawing area.
bool HasGlx() { return GldrawDisplayFits(quontest::Dpy(), true, true); }

// The value is text even for an integer resource and is converted when the preview is made. "42"
// for "value" is later read back from the live meter as the int 42 through XsNvalue, although the
// prefix set here is XmN.
ResRec *UserInt(const char *name, const char *value) {
  ResRec *r = NewResource();
  r->Name = S(name);
  r->Class = S("Widget");
  r->Prefix = S("XmN");
  r->Value = S(value);
  r->Type = 8;
  r->Location = RES_IN_CODE;
  return r;
}

class ExtraPreviews : public quontest::TypeDialogTest {
 protected:
  // Places a record and lets its type fill in the defaults. The check is an EXPECT because a gtest
  // ASSERT returns without a value and cannot stand in a function that returns a pointer. A null
  // id is allowed.
  WidRec *New(int typ, const char *id = "w") {
    WidRec *w = Place(id, typ, 10, 10, 160, 110);
    EXPECT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
    return w;
  }
};

/* Bare previews: unmanaged (the GL area managed), named as the type says,
   pointing back to the record. */
TEST_F(ExtraPreviews, BarePreviews) {
  // A null class means that the table does not check it. For the GL area the class depends on the
  // display and is checked separately below.
  struct Case {
    int typ;
    const char *name;
    WidgetClass cls;
    bool managed;
  } cases[] = {{WT_METER, "meter", xsMeterWidgetClass, false},
               {WT_NUM_ENTRY, "number_entry", xsNumberEntryWidgetClass, false},
               {WT_SCROLL_WID, "scrollWidget", nullptr, false},
               {WT_GLDRAW, "glxDrawingArea", nullptr, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // MSG_NEW is not sent here, so the border of 1 and the scale angle of 90 checked below do not
    // rest on defaults written by that message.
    WidRec *w = Place("w", c.typ, 10, 20, 110, 70);
    ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, w, nullptr));
    ASSERT_NE(nullptr, w->Live);
    EXPECT_STREQ(c.name, XtName(w->Live));
    if (c.cls) {
      EXPECT_EQ(c.cls, XtClass(w->Live));
    }
    EXPECT_EQ(c.managed, XtIsManaged(w->Live) ? true : false);
    EXPECT_EQ(w, UserData(w->Live));
    EXPECT_EQ(20, Int(w->Live, XmNy, sizeof(Position)));
    if (c.typ == WT_GLDRAW) {
      EXPECT_EQ(1, Int(w->Live, XmNborderWidth, sizeof(Dimension)));
      if (HasGlx()) {
        EXPECT_EQ(glwMDrawingAreaWidgetClass, XtClass(w->Live));
      }
    }
    if (c.typ == WT_METER) {
      EXPECT_EQ(90, Int(w->Live, XsNscaleAngle, sizeof(int)));
    }
    if (c.typ == WT_NUM_ENTRY) {
      EXPECT_EQ(w->Live, w->Outer);
      // The text field is a widget of its own inside the number entry and receives the pointer
      // there. It must carry the record too, or the designer would find nothing when the pointer
      // is over the field.
      EXPECT_EQ(w, UserData(XsNumberEntryGetTextField(w->Live)));
    }
    XtDestroyWidget(w->Live);
    // Both pointers name widgets that have just been destroyed. Clearing them keeps later code
    // from following them through the record.
    w->Live = w->Outer = nullptr;
  }
}

/* Full previews carry the payload; a user resource of the same name as a
   type resource wins; none is managed by the type. */
TEST_F(ExtraPreviews, FullPreviewsTakeThePayloadAndTheUsersLastWord) {
  quontest::MainWindowForm(); /* user values convert through the main window */
  FreeResourceCatalogues();
  ASSERT_EQ(0, LoadResourceCatalogue(getenv("QUON_SOURCE_DIR")));
  struct Unload {
    // A failing ASSERT returns from the test at once. The destructor still frees the catalogues on
    // every way out from here on, so the next test does not inherit them.
    ~Unload() { FreeResourceCatalogues(); }
  } unload;
  WidRec *meter = New(WT_METER, "m");
  // The payload must be set after New, because MSG_NEW overwrites the type's payload words with
  // the defaults.
  SetPayloadInt(meter, METER_ANGLE_WORD, 180);
  SetPayloadInt(meter, METER_MAX_WORD, 60);
  Append(&meter->Resources, UserInt("value", "42"));
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, meter, nullptr));
  EXPECT_STREQ("meter", XtName(meter->Live));
  EXPECT_FALSE(XtIsManaged(meter->Live));
  // The payload still holds the 10 that MSG_NEW gave, while the user resource says 42. Reading 42
  // shows that the user's values are applied over the type's own.
  EXPECT_EQ(42, Int(meter->Live, XsNvalue, sizeof(int)));
  EXPECT_EQ(60, Int(meter->Live, XsNmaximum, sizeof(int)));
  EXPECT_EQ(180, Int(meter->Live, XsNscaleAngle, sizeof(int)));

  WidRec *number = New(WT_NUM_ENTRY, "n");
  SetPayloadInt(number, NUM_ENTRY_VALUE_WORD, 7);
  Append(&number->Resources, UserInt("maxValue", "50"));
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, number, nullptr));
  EXPECT_STREQ("number_entry", XtName(number->Live));
  EXPECT_FALSE(XtIsManaged(number->Live));
  EXPECT_EQ(number->Live, number->Outer);
  EXPECT_EQ(7, XsNumberEntryGetValue(number->Live));
  EXPECT_EQ(50, Int(number->Live, XsNmaxValue, sizeof(int)));
  EXPECT_EQ(number, UserData(XsNumberEntryGetTextField(number->Live)));

  WidRec *chart = New(WT_SCROLL_WID, "s");
  SetPayloadInt(chart, SCROLL_WID_DIRECTION_WORD, 1);
  SetPayloadInt(chart, SCROLL_WID_BORDER_WORD, 1);
  SetPayloadInt(chart, SCROLL_WID_HISTORY_WORD, 1);
  SetPayloadText(chart, SCROLL_WID_TEXT_WORD, S("Flow"));
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, chart, nullptr));
  EXPECT_STREQ("scrollWidget", XtName(chart->Live));
  EXPECT_FALSE(XtIsManaged(chart->Live));
  EXPECT_EQ(1, Int(chart->Live, XwNscrolldirection, sizeof(int)));
  // The strip chart's flags are read as Bool, which is as wide as an int, while the GL area's
  // double buffer flag below is a Boolean of one byte. The two sizes must not be exchanged.
  EXPECT_TRUE(Int(chart->Live, XwNscrollBorder, sizeof(Bool)));
  EXPECT_TRUE(Int(chart->Live, XwNscrollHistory, sizeof(Bool)));
  String text = nullptr;
  XtVaGetValues(chart->Live, XwNscrollAddtext, &text, nullptr);
  EXPECT_STREQ("Flow", text);

  /* The GL area's switches are fixed whatever the record holds. */
  WidRec *gl = New(WT_GLDRAW, "g");
  SetPayloadInt(gl, GLDRAW_DBUFFER_WORD, 0);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, gl, nullptr));
  // The full preview is named "glxarea", whereas the bare one is named "glxDrawingArea". Code that
  // looks up a preview by name has to know which kind it is dealing with.
  EXPECT_STREQ("glxarea", XtName(gl->Live));
  EXPECT_FALSE(XtIsManaged(gl->Live));
  EXPECT_EQ(gl, UserData(gl->Live));
  if (HasGlx()) {
    EXPECT_EQ(glwMDrawingAreaWidgetClass, XtClass(gl->Live));
    EXPECT_TRUE(Int(gl->Live, GLwNdoublebuffer, sizeof(Boolean)));
  }
  // Managing comes last because the checks above need the previews as the type left them,
  // unmanaged. Pumping the events then lets all four be laid out and drawn with their values.
  for (WidRec *w : {meter, number, chart, gl}) XtManageChild(w->Live);
  quontest::Pump();
}

/* ---- pages -------------------------------------------------------------- */

class ExtraPages : public ExtraPreviews {
 protected:
  // Each test finishes with one page before opening the next, so none of them relies on an earlier
  // reference staying valid.
  quontest::TypePage &Page(WidRec *w, int purpose) { return OpenPage(w, purpose); }
};

std::string Text(Widget field) { return quontest::TypePage::Text(field); }
bool On(Widget toggle) { return XmToggleButtonGetState(toggle) ? true : false; }

/* Purpose 1 shows the proposals of a new widget and names the record
   uniquely; purpose 4 the record; any other leaves the page as created. */
TEST_F(ExtraPages, MeterPageForEachPurpose) {
  WidRec *other = New(WT_METER, nullptr);
  EXPECT_STREQ("meter", other->ResName);
  WidRec *w = Place(nullptr, WT_METER, 10, 10, 110, 110);
  quontest::TypePage &p = Page(w, PURPOSE_NEW);
  // The page numbers the name even when no widget has it yet, as the strip chart page does with
  // "scrollWidget1". MSG_NEW gives every new meter the plain name "meter" instead.
  EXPECT_STREQ("meter1", w->ResName);
  EXPECT_EQ("meter1", Text(p.rec.ResNameField));
  // The fields are, in order, maximum, minimum and value. Style toggles 0, 1 and 2 stand for the
  // angles 90, 180 and 270. Policy toggle 0 is the logarithmic scale and toggle 1 is its opposite.
  EXPECT_EQ("100", Text(p.rec.PageFields[0]));
  EXPECT_EQ("0", Text(p.rec.PageFields[1]));
  EXPECT_EQ("1", Text(p.rec.PageFields[2]));
  EXPECT_TRUE(On(p.rec.PolicyToggles[1]));
  EXPECT_TRUE(On(p.rec.StyleToggles[0]));
  EXPECT_EQ("", Text(p.rec.PageText));
  /* OK keeps value 1 (the MSG_NEW path gives 10) */
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  p.Apply(w, w->Live);
  EXPECT_EQ(1, PayloadInt(w, METER_VALUE_WORD));
  EXPECT_EQ(90, PayloadInt(w, METER_ANGLE_WORD));
  EXPECT_EQ(0, PayloadInt(w, METER_LOG_WORD));
  // After OK an empty field is stored as an empty text, not as a null pointer.
  EXPECT_STREQ("", PayloadText(w, METER_TITLE_WORD));

  // Only the record changes here, and the live meter keeps its angle of 90. When the page then
  // shows 270 and "Speed", it must have read them from the record and not from the preview.
  SetPayloadInt(w, METER_ANGLE_WORD, 270);
  SetPayloadInt(w, METER_LOG_WORD, 1);
  SetPayloadInt(w, METER_MIN_WORD, 0);
  SetPayloadText(w, METER_TITLE_WORD, S("Speed"));
  quontest::TypePage &e = Page(w, PURPOSE_EDIT);
  EXPECT_EQ("0", Text(e.rec.PageFields[1]));
  EXPECT_EQ("Speed", Text(e.rec.PageText));
  EXPECT_TRUE(On(e.rec.StyleToggles[2]));
  EXPECT_TRUE(On(e.rec.PolicyToggles[0]));
  EXPECT_FALSE(On(e.rec.PolicyToggles[1]));
  /* OK shows maximum, minimum, value and title at once, the angle waits
     for the rebuild; a number that is none becomes 0 */
  quontest::TypePage::SetText(e.rec.PageFields[0], "200");
  quontest::TypePage::SetText(e.rec.PageFields[1], "abc");
  // The value 150 lies above the earlier maximum of 100 and below the new 200, so it makes sense
  // only together with the new maximum from the same OK.
  quontest::TypePage::SetText(e.rec.PageFields[2], "150");
  // The last argument asks for the toggle's value-changed callbacks to be called, as a click
  // would. Without it, page code that depends on them would not run.
  XmToggleButtonSetState(e.rec.StyleToggles[1], True, True);
  e.Apply(w, w->Live);
  EXPECT_EQ(200, Int(w->Live, XsNmaximum, sizeof(int)));
  EXPECT_EQ(150, Int(w->Live, XsNvalue, sizeof(int)));
  EXPECT_EQ(90, Int(w->Live, XsNscaleAngle, sizeof(int)));
  EXPECT_EQ(0, PayloadInt(w, METER_MIN_WORD));
  EXPECT_EQ(180, PayloadInt(w, METER_ANGLE_WORD));

  /* another purpose: the fields as created */
  quontest::TypePage &o = Page(w, PURPOSE_MODE);
  EXPECT_EQ("", Text(o.rec.PageFields[0]));
  EXPECT_EQ("", Text(o.rec.PageText));
  EXPECT_FALSE(On(o.rec.StyleToggles[0]) || On(o.rec.StyleToggles[1]) || On(o.rec.StyleToggles[2]));
}

TEST_F(ExtraPages, NumberEntryPage) {
  WidRec *w = Place(nullptr, WT_NUM_ENTRY, 10, 10, 110, 40);
  quontest::TypePage &p = Page(w, PURPOSE_NEW);
  // The page proposes "number_widget1", while MSG_NEW names the same type "number_entry1". The two
  // paths do not share a base name.
  EXPECT_STREQ("number_widget1", w->ResName);
  EXPECT_EQ("100", Text(p.rec.PageFields[0]));
  EXPECT_EQ("1", Text(p.rec.PageFields[2]));
  // Neither scale is expected to stand at -1, so a call that leaves the variable untouched cannot
  // pass the first check.
  int value = -1;
  XmScaleGetValue(p.rec.PageExtraFields[0], &value);
  EXPECT_EQ(1, value);
  XmScaleGetValue(p.rec.PageExtraFields[1], &value);
  EXPECT_EQ(0, value);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  quontest::TypePage::SetText(p.rec.PageFields[0], "abc");
  quontest::TypePage::SetText(p.rec.PageFields[1], "-20");
  quontest::TypePage::SetText(p.rec.PageFields[2], "-3");
  // Scale 1 holds the precision and scale 0 the increment. Setting a scale from code calls no
  // callbacks, so Apply has to read both positions itself.
  XmScaleSetValue(p.rec.PageExtraFields[1], 2);
  XmScaleSetValue(p.rec.PageExtraFields[0], 4);
  {
    /* the widget warns about the maximum below the minimum; no crash */
    WarningTrap warnings;
    // The trap merely catches the warnings here. Their number is not checked, so the test does not
    // depend on how many the widget issues.
    p.Apply(w, w->Live);
  }
  EXPECT_EQ(0, PayloadInt(w, NUM_ENTRY_MAX_WORD));
  EXPECT_EQ(-20, PayloadInt(w, NUM_ENTRY_MIN_WORD));
  EXPECT_EQ(-3, PayloadInt(w, NUM_ENTRY_VALUE_WORD));
  EXPECT_EQ(2, PayloadInt(w, NUM_ENTRY_PRECISION_WORD));
  EXPECT_EQ(4, PayloadInt(w, NUM_ENTRY_INCREMENT_WORD));
  EXPECT_EQ(2, Int(w->Live, XsNprecision, sizeof(int)));

  quontest::TypePage &e = Page(w, PURPOSE_EDIT);
  EXPECT_EQ("0", Text(e.rec.PageFields[0]));
  EXPECT_EQ("-20", Text(e.rec.PageFields[1]));
  XmScaleGetValue(e.rec.PageExtraFields[1], &value);
  EXPECT_EQ(2, value);
  EXPECT_EQ("number_widget1", Text(e.rec.ResNameField));
}

TEST_F(ExtraPages, StripChartPage) {
  WidRec *w = Place(nullptr, WT_SCROLL_WID, 10, 10, 160, 110);
  quontest::TypePage &p = Page(w, PURPOSE_NEW);
  EXPECT_STREQ("scrollWidget1", w->ResName);
  // OrientationToggle is the horizontal choice, stored as direction 0, and VerticalToggle is
  // stored as direction 1.
  EXPECT_TRUE(On(p.rec.OrientationToggle));
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  p.Apply(w, w->Live);
  EXPECT_EQ(0, PayloadInt(w, SCROLL_WID_DIRECTION_WORD));
  EXPECT_STREQ("", PayloadText(w, SCROLL_WID_TEXT_WORD));

  /* vertical and history reach the record, not the preview on OK */
  quontest::TypePage &e = Page(w, PURPOSE_EDIT);
  XmToggleButtonSetState(e.rec.VerticalToggle, True, True);
  XmToggleButtonSetState(e.rec.PageFlags[0], True, True); /* border */
  XmToggleButtonSetState(e.rec.PageFlags[1], True, True); /* history */
  quontest::TypePage::SetText(e.rec.PageText, "Flow");
  e.Apply(w, w->Live);
  EXPECT_EQ(1, PayloadInt(w, SCROLL_WID_DIRECTION_WORD));
  EXPECT_EQ(1, PayloadInt(w, SCROLL_WID_HISTORY_WORD));
  // The record already says 1, but the live chart still says 0. Direction and history wait for the
  // rebuild, while the border set by the same OK shows at once.
  EXPECT_EQ(0, Int(w->Live, XwNscrolldirection, sizeof(int)));
  EXPECT_FALSE(Int(w->Live, XwNscrollHistory, sizeof(Bool)));
  EXPECT_TRUE(Int(w->Live, XwNscrollBorder, sizeof(Bool)));
  /* the rebuilt preview is vertical; back to horizontal applies at once */
  XtDestroyWidget(w->Live);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  EXPECT_EQ(1, Int(w->Live, XwNscrolldirection, sizeof(int)));
  quontest::TypePage &b = Page(w, PURPOSE_EDIT);
  EXPECT_TRUE(On(b.rec.VerticalToggle));
  EXPECT_EQ("Flow", Text(b.rec.PageText));
  EXPECT_TRUE(On(b.rec.PageFlags[1]));
  XmToggleButtonSetState(b.rec.OrientationToggle, True, True);
  b.Apply(w, w->Live);
  // The live direction goes from 1 to 0 on this OK without a rebuild, unlike the change from 0 to
  // 1 above.
  EXPECT_EQ(0, Int(w->Live, XwNscrolldirection, sizeof(int)));
}

TEST_F(ExtraPages, GlAreaPage) {
  WidRec *w = Place(nullptr, WT_GLDRAW, 10, 10, 160, 110);
  quontest::TypePage &p = Page(w, PURPOSE_NEW);
  EXPECT_STREQ("glxDrawingArea1", w->ResName);
  const bool fresh[5] = {true, true, false, true, true};
  // The fifth switch sits in a field of its own, PageExtraToggle. Collected in this order, the
  // five match the order of the payload words, so toggle 0 is RGBA and toggle 1 double buffering.
  Widget toggles[5] = {p.rec.PageFlags[0], p.rec.PageFlags[1], p.rec.PageFlags[2],
                       p.rec.PageFlags[3], p.rec.PageExtraToggle};
  for (int i = 0; i < 5; i++) EXPECT_EQ(fresh[i], On(toggles[i])) << i;
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  XmToggleButtonSetState(toggles[1], False, True);
  p.Apply(w, w->Live);
  EXPECT_EQ(0, PayloadInt(w, GLDRAW_DBUFFER_WORD));
  EXPECT_EQ(1, PayloadInt(w, GLDRAW_RGBA_WORD));
  EXPECT_EQ(1, Int(w->Live, XmNborderWidth, sizeof(Dimension)));
  if (HasGlx()) {
    // The record now holds 0 for double buffering, yet the preview keeps it on. The setting counts
    // for the generated program, not for the preview.
    EXPECT_TRUE(Int(w->Live, GLwNdoublebuffer, sizeof(Boolean)));
  }
  quontest::TypePage &e = Page(w, PURPOSE_EDIT);
  Widget shown[5] = {e.rec.PageFlags[0], e.rec.PageFlags[1], e.rec.PageFlags[2], e.rec.PageFlags[3],
                     e.rec.PageExtraToggle};
  EXPECT_TRUE(On(shown[0]));
  EXPECT_FALSE(On(shown[1]));
  quontest::TypePage &o = Page(w, PURPOSE_MODE);
  EXPECT_FALSE(On(o.rec.PageFlags[0]));
}

/* ---- the file chooser ----------------------------------------------------- */

const ExtraChooserKind kWarns = {"Load_Scene", "DorvDir", true, CLIP_MENU_LOAD};
// The first text becomes the dialog's widget name, by which the test finds it. The second is the
// key under which the last directory is kept as a default, and the flag decides whether an OK
// without a file gives a warning.
const ExtraChooserKind kQuiet = {"Load_Pixmap", "ListTreeDir", false, LOAD_PIX};

TEST_F(ExtraPreviews, FileChooserFillsTheFieldAndRemembersTheDirectory) {
  quontest::TempDir dir("quon-extrachooser");
  std::string file = dir.File("cube.dorv");
  // The stream is a temporary and closes at the end of the statement, so the file is complete on
  // disk before the chooser lists the directory.
  std::ofstream(file) << "scene\n";
  Widget field = XmCreateText(form_, const_cast<char *>("file"), nullptr, 0);
  Widget button = XmCreatePushButton(form_, const_cast<char *>("choose"), nullptr, 0);
  ExtraChooserButton(button, field, &kWarns);
  // Clicks the button and looks for the dialog below it by name. The result may be null, so
  // callers must check it before use.
  auto open = [&](const char *name) {
    quontest::Click(button);
    Widget box = quontest::FindByName(button, name);
    EXPECT_NE(nullptr, box);
    return box;
  };
  XtManageChild(button);
  quontest::Pump();
  Widget box = open("Load_Scene");
  ASSERT_NE(nullptr, box);
  XmString mask = XmStringCreateLocalized(const_cast<char *>((dir.Path() + "/*").c_str()));
  // The search moves the dialog into the temporary directory. Choosing a file there makes the
  // remembered directory one that no earlier setting could have produced.
  XmFileSelectionDoSearch(box, mask);
  XmStringFree(mask);
  XmString chosen = XmStringCreateLocalized(const_cast<char *>(file.c_str()));
  XtVaSetValues(box, XmNtextString, chosen, nullptr);
  XmStringFree(chosen);
  quontest::Click(XmFileSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_EQ(file, Text(field));
  OwnedText stored(GetDefaultText("DorvDir"));
  ASSERT_NE(nullptr, stored);
  // The stored directory keeps its trailing slash. Choosing cube.dorv there leaves everything up
  // to and including the last slash.
  EXPECT_EQ(dir.Path() + "/", stored.get());

  /* It opens there again; OK on the directory itself warns once and
     leaves the field. */
  box = open("Load_Scene");
  ASSERT_NE(nullptr, box);
  XmString shownDir = nullptr;
  XtVaGetValues(box, XmNdirectory, &shownDir, nullptr);
  EXPECT_EQ(dir.Path() + "/", XmStringPlainText(shownDir));
  XtVaSetValues(box, XmNtextString, shownDir, nullptr);
  // Motif hands out a copy of a compound string resource, so the caller frees it. The variable is
  // filled again from the second dialog below before it is used once more.
  XmStringFree(shownDir);
  // The field still holds the file chosen before. A different text makes it visible if OK writes
  // to the field after all.
  quontest::TypePage::SetText(field, "kept");
  {
    WarningTrap warnings;
    quontest::Click(XmFileSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
    EXPECT_EQ(1, warnings.Count("Nothing selected!"));
  }
  EXPECT_EQ("kept", Text(field));

  /* A kind that does not warn (the list tree's); Cancel destroys. */
  Widget quiet = ExtraOpenFileChooser(button, field, &kQuiet);
  ASSERT_NE(nullptr, quiet);
  EXPECT_STREQ("Load_Pixmap", XtName(quiet));
  XmString none = XmStringCreateLocalized(const_cast<char *>(""));
  XtVaSetValues(quiet, XmNtextString, none, nullptr);
  XtVaGetValues(quiet, XmNdirectory, &shownDir, nullptr);
  XtVaSetValues(quiet, XmNtextString, shownDir, nullptr);
  XmStringFree(shownDir);
  XmStringFree(none);
  {
    WarningTrap warnings;
    quontest::Click(XmFileSelectionBoxGetChild(quiet, XmDIALOG_OK_BUTTON));
    EXPECT_EQ(0, warnings.Count("Nothing selected!"));
  }
  box = open("Load_Scene");
  ASSERT_NE(nullptr, box);
  quontest::Click(XmFileSelectionBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  // Destroying a widget from within a callback is finished later, so the events must be processed
  // before the dialog can be expected to be gone.
  quontest::Pump();
  EXPECT_EQ(nullptr, quontest::FindByName(button, "Load_Scene"));
  /* The field may go before the button: the button then chooses for
     nothing. */
  XtDestroyWidget(field);
  quontest::Pump();
  box = open("Load_Scene");
  ASSERT_NE(nullptr, box);
  quontest::Click(XmFileSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
  XtDestroyWidget(button);
  quontest::Pump();
}

/* ---- without GLX ------------------------------------------------------- */

/* On a display without GLX the GL area's previews are plain drawing areas
   carrying the record, each with one warning; the builder goes on and the
   record stays as it was. */
TEST_F(ExtraPreviews, GlAreaWithoutGlxIsAPlaceholder) {
  if (HasGlx()) GTEST_SKIP() << "the display has GLX (see the test types.noglx)";
  WarningTrap warnings;
  WidRec *gl = New(WT_GLDRAW, "g");
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, gl, nullptr));
  ASSERT_NE(nullptr, gl->Live);
  // This counts every Xt warning, not one particular text, so any further warning from building
  // the preview would fail the test too.
  EXPECT_EQ(1u, warnings.Texts().size());
  EXPECT_EQ(xmDrawingAreaWidgetClass, XtClass(gl->Live));
  EXPECT_STREQ("glxarea", XtName(gl->Live));
  EXPECT_EQ(gl, UserData(gl->Live));
  XtManageChild(gl->Live);
  // Only MSG_CREATE_WIDGET is sent for this record, so both ways of making a preview meet the
  // missing GLX. Each adds one warning, which makes two in the end.
  WidRec *bare = Place("b", WT_GLDRAW, 200, 10, 260, 60);
  ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, bare, nullptr));
  EXPECT_EQ(xmDrawingAreaWidgetClass, XtClass(bare->Live));
  EXPECT_TRUE(XtIsManaged(bare->Live));
  quontest::Pump();
  EXPECT_EQ(2u, warnings.Texts().size());
  EXPECT_EQ(1, PayloadInt(gl, GLDRAW_DBUFFER_WORD));
}

/* ---- the designer ------------------------------------------------------- */

/* The designer's preview of a static root form in a shell of its own. */
class PlaceExtras : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    prj = Prj();
    dlg = Append(&prj->Dialogs, Dlg("Main"));
    root = Append(&dlg->Containers, Ct("form1", WT_STATIC, 0, 0, 500, 300));
    ClassMessage(MSG_NEW, nullptr, root->Frame, nullptr);
    ClassMessage(MSG_NEW, nullptr, root->Self, nullptr);
    SetCurrentProject(prj);
    SetCurrentDialog(dlg);
    ASSERT_EQ(1, DispInit(0));
    // Parks the pointer far from the shell at 40,40. The first move into the form is then a real
    // entry and produces the crossing event that the handlers wait for.
    XTestFakeMotionEvent(quontest::Dpy(), DefaultScreen(quontest::Dpy()), 1200, 1000, CurrentTime);
    quontest::Pump();
    shell = XtVaAppCreateShell("UserDialog", "Quon", topLevelShellWidgetClass, quontest::Dpy(),
                               XmNx, 40, XmNy, 40, nullptr);
    ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, shell, root->Self, nullptr));
    // The frame is managed here only if its type has not already done so.
    if (!XtIsManaged(root->Frame->Live)) XtManageChild(root->Frame->Live);
    VisAddCrossingHandlers(root->Self->Live);
    XtRealizeWidget(shell);
    // The window appears some time after it is realized. Pointer and button events sent before it
    // is viewable would not reach the form.
    ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(root->Self->Live); }));
  }
  void TearDown() override {
    // TearDown also runs when SetUp failed halfway, hence the checks for null. A button still held
    // down would stay pressed on the X server and disturb the next test.
    if (DispState() && DispState()->busy) quontest::ButtonUp(1);
    while (VisDialog_OpenLevels() > 0) VisDialog_Close();
    DispClearUndo();
    // The preview goes before the project, because its widgets point back to records that
    // FreeProject releases. The current dialog and project are reset for the same reason before
    // the records are freed.
    if (shell) XtDestroyWidget(shell);
    quontest::Pump();
    SetCurrentDialog(nullptr);
    SetCurrentProject(nullptr);
    FreeProject(prj);
    DispFree();
    XTest::TearDown();
  }
  WidRec *Draw(int typ, int x1, int y1, int x2, int y2) {
    DispSetNewType(typ);
    EXPECT_EQ(1, DispSetCommand(MODE_NEW));
    Widget area = root->Self->Live;
    quontest::PointerTo(area, x1, y1);
    quontest::ButtonDown(1);
    // The drag goes through the middle, so the designer sees motion in steps as with a hand. For
    // the meter, from 20,20 to 140,120, that point is 80,70.
    quontest::PointerTo(area, (x1 + x2) / 2, (y1 + y2) / 2);
    quontest::PointerTo(area, x2, y2);
    quontest::ButtonUp(1);
    // A new record is appended, so the last one is the one just drawn. If nothing was created,
    // this is the previous record, or null in an empty form. The caller's check of the type tells
    // them apart, since no type is drawn twice.
    WidRec *last = root->Widgets;
    while (last && last->Next) last = last->Next;
    return last;
  }

  PrjRec *prj = nullptr;
  DlgRec *dlg = nullptr;
  CtRec *root = nullptr;
  Widget shell = nullptr;
};

TEST_F(PlaceExtras, OneOfEachTypeWithThePointer) {
  struct Case {
    int typ;
    int x1, y1, x2, y2;
    const char *resName;
  } cases[] = {{WT_METER, 20, 20, 140, 120, "meter"},
               {WT_NUM_ENTRY, 160, 20, 280, 50, "number_entry1"},
               {WT_SCROLL_WID, 20, 140, 220, 260, "scrollWidget"},
               {WT_GLDRAW, 300, 20, 420, 120, "glxDrawingArea"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.resName);
    WidRec *w = Draw(c.typ, c.x1, c.y1, c.x2, c.y2);
    ASSERT_NE(nullptr, w);
    ASSERT_EQ(c.typ, w->Typ);
    EXPECT_EQ(root, w->Owner);
    // The names are those of MSG_NEW, not those a page proposes: only the number entry gets a
    // number.
    EXPECT_STREQ(c.resName, w->ResName);
    ASSERT_NE(nullptr, w->Live);
    EXPECT_TRUE(XtIsManaged(w->Live));
    EXPECT_EQ(w, UserData(w->Live));
    EXPECT_EQ(c.x1, w->Left);
    EXPECT_EQ(c.y1, w->Top);
  }
  // The list follows the order of drawing: meter, number entry, strip chart, GL area. The steps
  // through Next below depend on it.
  WidRec *meter = root->Widgets;
  EXPECT_EQ(10, PayloadInt(meter, METER_VALUE_WORD));
  /* The pointer over the number entry's text field and over its arrows
     finds the same record. */
  WidRec *number = meter->Next;
  Widget field = XsNumberEntryGetTextField(number->Live);
  ASSERT_NE(nullptr, field);
  quontest::PointerTo(field, 5, 5);
  EXPECT_EQ(number, DispState()->pointerWidget);
  // No widget covers this point of the 500 by 300 form. Leaving the number entry first means that
  // the next check needs a fresh entry and cannot pass on the record found before.
  quontest::PointerTo(root->Self->Live, 480, 280);
  Dimension width = 0;
  XtVaGetValues(number->Live, XmNwidth, &width, nullptr);
  // Three pixels inside the right edge lie on the arrows and no longer on the text field.
  quontest::PointerTo(number->Live, width - 3, 5);
  EXPECT_EQ(number, DispState()->pointerWidget);
  WidRec *gl = number->Next->Next;
  EXPECT_EQ(1, gl->FrameW);
}

}  // namespace
