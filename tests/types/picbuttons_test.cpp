// The animated-button and picture-button types: answers, MSG_NEW, copies,
// project-file keys and generated lines off screen; previews, pages and OK
// on the private Xvfb with pictures the test makes (XPM frames, an XWD file
// by ImageMagick); one of each placed with the pointer.
#include "designer/disp.h"
#include "designer/visdialog.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/codewriter.h"
#include "model/rescatalog.h"
#include "model/resources.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/process.h"
#include "support/xtest.h"
#include "types/anim_but.h"
#include "types/pix_but.h"
#include "types/typepage.h"
#include <Xm/DrawnB.h>
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace treetest;

namespace {

using quontest::Bytes;
using namespace quontest::prjbytes;
using quontest::ListAnswer;
using quontest::TextAnswer;
using Page = quontest::TypePage;

using quontest::Env;

/* An XPM picture of one colour. */
void WriteXpm(const std::string &path, int width, int height, const char *colour) {
  // The first string gives width, height, number of colours and characters per pixel, and the
  // second maps the letter a to the colour. A 60 by 40 picture thus starts with "60 40 1 1" and
  // has 40 rows of 60 letters.
  std::ofstream out(path);
  out << "/* XPM */\nstatic char *pic[] = {\"" << width << " " << height << " 1 1\", \"a c "
      << colour << "\"";
  for (int y = 0; y < height; y++) out << ", \"" << std::string(static_cast<size_t>(width), 'a') << "\"";
  out << "};\n";
}

/* An XWD picture of one colour, written by ImageMagick. */
void WriteXwd(const std::string &path, int width, int height, const char *colour) {
  // Needs ImageMagick's convert on the path; "xc:" makes a plain canvas of the given colour. A
  // failure ends this helper but not the test that called it.
  ASSERT_EQ(0, quontest::RunProgram({"convert", "-size",
                                     std::to_string(width) + "x" + std::to_string(height),
                                     std::string("xc:") + colour, "xwd:" + path}));
}

// The size has to be that of the resource's own C type, such as sizeof(Position) for XmNy, because
// Xt stores only that many bytes.
long Res(Widget w, const char *name, size_t size) {
  return quontest::GetIntResource(w, name, size);
}

// The previews keep their record in XmNuserData, so the tests compare this pointer with the
// WidRec.
XtPointer UserData(Widget w) {
  XtPointer data = nullptr;
  XtVaGetValues(w, XmNuserData, &data, nullptr);
  return data;
}

// Shows whether a repeated OK has added a second drawing callback to the same button.
int Callbacks(Widget w, const char *list) {
  XtCallbackList all = nullptr;
  XtVaGetValues(w, list, &all, nullptr);
  int n = 0;
  // The list ends at an entry without a function, and it may be null when nothing was added.
  for (XtCallbackList c = all; c && c->callback; c++) n++;
  return n;
}

/* The colour of a window pixel as "#rrggbb". */
std::string PixelColour(Widget w, int x, int y) {
  // Reads one pixel from the screen. The window has to be viewable there, and whatever covers it
  // would be read instead, which is why ShownColour raises it first.
  XImage *image = XGetImage(XtDisplay(w), XtWindow(w), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return "<none>";
  XColor c;
  c.pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  // Turns the pixel value into red, green and blue, which holds as long as the window uses the
  // screen's default colormap.
  XQueryColor(XtDisplay(w), DefaultColormapOfScreen(XtScreen(w)), &c);
  char text[8];
  // X gives 16 bits per channel and the upper 8 are kept, so 0xffff becomes ff. The result is 7
  // characters and the closing null, just what the buffer holds.
  snprintf(text, sizeof text, "#%02x%02x%02x", c.red >> 8, c.green >> 8, c.blue >> 8);
  return text;
}

/* The button shown on top and exposed once more; the colour inside its
   shadow. */
std::string ShownColour(Widget button) {
  // The previews are made unmanaged, so the button has to be managed before it can appear.
  if (!XtIsManaged(button)) XtManageChild(button);
  quontest::PumpUntil([&] { return XtIsRealized(button) && XtWindow(button); });
  // The ancestors are raised as well: raising the button alone orders it only among its siblings,
  // and another shell could still cover it.
  for (Widget w = button; w; w = XtParent(w))
    if (XtWindow(w)) XRaiseWindow(XtDisplay(w), XtWindow(w));
  // A width and height of 0 reach to the window's edges, and True asks for an Expose event, so the
  // drawing callback runs again on a cleared window.
  XClearArea(XtDisplay(button), XtWindow(button), 0, 0, 0, 0, True);
  // The exposure has to be handled before the pixel is read, or the cleared background would be
  // sampled.
  quontest::Pump();
  Dimension s = 0;
  XtVaGetValues(button, XmNshadowThickness, &s, nullptr);
  // Steps past the shadow on both axes: a thickness of 2 samples the point (5, 5).
  return PixelColour(button, 2 * s + 1, 2 * s + 1);
}

// Builds a resource as a user would set it on a widget, to be appended to the record's Resources.
// The tests use it to set a shadow type against the one the record holds.
ResRec *UserInt(const char *name, const char *value) {
  ResRec *r = NewResource();
  r->Name = S(name);
  r->Class = S("XmDrawnButton");
  r->Prefix = S("XmN");
  r->Value = S(value);
  r->Type = 8;
  r->Location = RES_IN_CODE;
  return r;
}

/* ---- answers, new records, copies ----------------------------------------- */

class PicButAnswers : public quontest::TypeDialogTest {
 protected:
  // Asks for the access expression of one call-data member, counted from 1. The answer comes
  // twice, as a compound string and as plain text, and both have to agree.
  std::string Member(WidRec *w, int n) {
    MsgGuard m;
    XmString item = nullptr;
    m->items = &item;
    m->count = n;
    // The marker is a value that matches no real answer, so a caller's comparison fails with a
    // readable message.
    if (ClassMessage(MSG_GET_CBS_MEMBER, nullptr, w, m.get()) != 1) return "<unanswered>";
    std::string shown = XmStringPlainText(item);
    // The compound string is handed over to the caller, which has to free it.
    XmStringFree(item);
    EXPECT_EQ(shown, m->text ? m->text : "");
    return shown;
  }
};

/* The tables of each type, the same for a bare record with only the type
   code; the default callback and the prototypes are the base's. */
TEST_F(PicButAnswers, TablesOfEachType) {
  struct Case {
    int typ;
    // The lists are written as "count:first|second|...", so the number the type reports and the
    // items it gives are checked together.
    const char *callbacks, *members, *lastAccess;
  } cases[] = {
      {WT_ANIM_BUT, "5:activateCallback|armCallback|destroyCallback|disarmCallback|helpCallback",
       "3:int reason|XEvent *event|int click_count", "cbs->click_count"},
      {WT_PIX_BUT,
       "7:activateCallback|armCallback|destroyCallback|disarmCallback|exposeCallback|"
       "helpCallback|resizeCallback",
       "4:int reason|XEvent *event|Window window|int click_count", "cbs->click_count"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    WidRec *w = Place("w", c.typ, 10, 10, 110, 60);
    ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
    // Has nothing but its type code, so answers that relied on MSG_NEW or on a widget would differ
    // from those of the placed record.
    WidRec bare{};
    bare.Typ = c.typ;
    for (WidRec *r : {w, &bare}) {
      // A message the type does not handle has to return 0.
      EXPECT_EQ(0, ClassMessage(MSG_NONE, nullptr, r, MsgGuard().get()));
      EXPECT_EQ("drawnButton", TextAnswer(MSG_GET_CLASS_NAME, r));
      EXPECT_EQ("XmDrawnButtonCallbackStruct", TextAnswer(MSG_GET_CBS_TYPE, r));
      EXPECT_EQ("activateCallback", TextAnswer(MSG_GET_DEFAULT_CALLBACK, r));
      EXPECT_EQ(c.callbacks, ListAnswer(MSG_GET_CALLBACK_COUNT, MSG_GET_CALLBACKS, r));
      EXPECT_EQ(c.members, ListAnswer(MSG_GET_CBS_MEMBER_COUNT, MSG_GET_CBS_MEMBERS, r));
    }
    EXPECT_EQ("cbs->reason", Member(w, 1));
    // The third member is where the types part: the picture button lists the window before the
    // click count.
    EXPECT_EQ(c.typ == WT_PIX_BUT ? "cbs->window" : "cbs->click_count", Member(w, 3));
    // atoi stops at the colon, so "4:int reason|..." asks for member 4, the last one.
    EXPECT_EQ(c.lastAccess, Member(w, atoi(c.members)));
    EXPECT_EQ("<unanswered>", ListAnswer(MSG_GET_HELPFUNC_COUNT, MSG_GET_HELPFUNCS, w));
  }
}

/* MSG_NEW: unique names from "drawnButton", etched-in shadow; the picture
   button recomputes its size, neither pushes until its page says so. */
TEST_F(PicButAnswers, NewNamesAndDefaults) {
  struct Case {
    int typ;
    const char *first, *second;
    // Starts at word 1, as word 0 is the file name. The leading 5 is the etched-in shadow in both
    // types; the picture button's third value, 1, is its size word.
    std::vector<int> payload; /* after the file word */
  } cases[] = {{WT_ANIM_BUT, "drawnButton1", "drawnButton2", {5, 0, 0, 0, 0}},
               {WT_PIX_BUT, "drawnButton3", "drawnButton4", {5, 0, 1}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    // No name is given, which leaves it to MSG_NEW to find a free one.
    WidRec *one = Place(nullptr, c.typ, 10, 10, 50, 50);
    WidRec *two = Place(nullptr, c.typ, 60, 10, 90, 50);
    for (WidRec *w : {one, two}) {
      ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
      EXPECT_EQ(1, w->Active);
      ASSERT_TRUE(w->ID && *w->ID);
      EXPECT_EQ(nullptr, PayloadText(w, 0));
      for (size_t i = 0; i < c.payload.size(); i++)
        EXPECT_EQ(c.payload[i], PayloadInt(w, static_cast<int>(i + 1))) << "word " << i + 1;
    }
    // Both types share the class name "drawnButton" and so the numbering: the animated buttons
    // take 1 and 2, the picture buttons go on with 3 and 4.
    EXPECT_STREQ(c.first, one->ResName);
    EXPECT_STREQ(c.second, two->ResName);
  }
}

/* A copy owns its file name: freeing it leaves the original's intact. */
TEST_F(PicButAnswers, CopiesOwnTheirFileName) {
  // The casts give the braced list a single element type.
  for (int typ : {int(WT_ANIM_BUT), int(WT_PIX_BUT)}) {
    SCOPED_TRACE(typ);
    WidRec *w = Place("orig", typ, 10, 10, 50, 50);
    ClassMessage(MSG_NEW, nullptr, w, nullptr);
    SetPayloadText(w, 0, S("pics/frame"));
    // Differs from the 5 of a new record, so a copy that only had defaults would fail.
    SetPayloadInt(w, 1, 7);
    WidRec copy{};
    copy.Typ = typ;
    MsgGuard m;
    m->copy = &copy;
    EXPECT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, w, m.get()));
    EXPECT_EQ(7, PayloadInt(&copy, 1));
    EXPECT_STREQ("pics/frame", PayloadText(&copy, 0));
    EXPECT_NE(PayloadText(w, 0), PayloadText(&copy, 0));
    // Freeing the copy first shows that the original's file name does not depend on it.
    EXPECT_EQ(1, ClassMessage(MSG_FREE_DATA, nullptr, &copy, nullptr));
    EXPECT_EQ(nullptr, PayloadText(&copy, 0));
    EXPECT_STREQ("pics/frame", PayloadText(w, 0));
  }
}

/* ---- project-file keys --------------------------------------------------- */

/* One key of a stored record: its value bytes, and what a load without it
   gives (the abort code, or 0 and the word's default). */
struct KeyRecord {
  const char *key;
  // The value as it stands in the file, after the key's own bytes.
  Bytes value;
  int code;
  int word;
  int32_t absent;
};

struct TypeKeys {
  int typ;
  // The name GetProjectErrorModule must report when a required key is missing.
  const char *module;
  std::vector<KeyRecord> keys;
};

// The keys are listed in the order of the file, because the same list builds the input and is
// compared with what the type saves. Stored values differ from the defaults where a key is
// optional: Pixmapbutton.PushEnabled is stored as 0 but is 1 when absent.
std::vector<TypeKeys> KeyCases() {
  return {{WT_ANIM_BUT,
           "anim_but",
           {{"Animbutton.FileName", Text("pics/wheel"), -1, 0, 0},
            {"Animbutton.ShadowType", Int(7), -1, 0, 0},
            {"Animbutton.Loop", Int(3), -1, 0, 0},
            {"Animbutton.Intervall", Int(250), -1, 0, 0},
            {"Animbutton.PixmapNum", Int(12), -1, 0, 0},
            {"Animbutton.Size", Int(1), 0, ANIMBUT_SIZE_WORD, 0}}},
          {WT_PIX_BUT,
           "pix_but",
           {{"Pixmapbutton.PushEnabled", Int(0), 0, PIXBUT_PUSH_WORD, 1},
            {"Pixmapbutton.FileName", Text("pics/logo.xwd"), -1, 0, 0},
            {"Pixmapbutton.ShadowType", Int(6), -1, 0, 0},
            {"Pixmapbutton.Size", Int(1), 0, PIXBUT_SIZE_WORD, 0}}}};
}

class PicButKeys : public quontest::TypeKeysTest {};

TEST_F(PicButKeys, StoredRecordsLoadAndSaveBackUnchanged) {
  for (const TypeKeys &c : KeyCases()) {
    SCOPED_TRACE(c.module);
    Bytes file = Header();
    for (const KeyRecord &k : c.keys) file = file + Key(k.key) + k.value;
    file = file + EndMark();
    ASSERT_TRUE(quontest::WriteBytes(path_, file));
    WidRec w{};
    w.Typ = c.typ;
    // Load returns the abort code, and 0 when the record was read to its end.
    ASSERT_EQ(0, Load(&w));
    Save(&w);
    // Byte for byte, which checks the order and encoding of the keys as well as the values.
    EXPECT_EQ(file, quontest::ReadBytes(path_));
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  }
  /* the values where they belong */
  WidRec w{};
  w.Typ = WT_ANIM_BUT;
  Bytes file = Header();
  // Held in a variable because KeyCases returns a temporary; looping over its first entry's keys
  // directly would outlive the vector they belong to.
  const std::vector<TypeKeys> cases = KeyCases();
  for (const KeyRecord &k : cases[0].keys) file = file + Key(k.key) + k.value;
  ASSERT_TRUE(quontest::WriteBytes(path_, file + EndMark()));
  ASSERT_EQ(0, Load(&w));
  EXPECT_STREQ("pics/wheel", PayloadText(&w, ANIMBUT_FILE_WORD));
  EXPECT_EQ(7, PayloadInt(&w, ANIMBUT_SHADOW_WORD));
  EXPECT_EQ(3, PayloadInt(&w, ANIMBUT_LOOP_WORD));
  EXPECT_EQ(250, PayloadInt(&w, ANIMBUT_INTERVAL_WORD));
  EXPECT_EQ(12, PayloadInt(&w, ANIMBUT_FRAMES_WORD));
  ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
}

TEST_F(PicButKeys, EachKeyLeftOut) {
  for (const TypeKeys &c : KeyCases()) {
    // Writes one file per key, each with all of the type's other keys in order.
    for (size_t skip = 0; skip < c.keys.size(); skip++) {
      const KeyRecord &left = c.keys[skip];
      SCOPED_TRACE(left.key);
      Bytes file = Header();
      for (size_t i = 0; i < c.keys.size(); i++)
        if (i != skip) file = file + Key(c.keys[i].key) + c.keys[i].value;
      ASSERT_TRUE(quontest::WriteBytes(path_, file + EndMark()));
      WidRec w{};
      w.Typ = c.typ;
      // Gives the number words a value that is no default, so a default has to be stored to pass.
      // Word 0 is left out, as it holds the file name pointer and a 7 there would be taken for an
      // address.
      for (int i = 1; i < WID_PAYLOAD_WORDS; i++) SetPayloadInt(&w, i, 7);
      int code = Load(&w);
      // Without Pixmapbutton.FileName, for instance, the code is -1 and the module "pix_but";
      // without Pixmapbutton.Size the code is 0 and the size word becomes 0.
      EXPECT_EQ(left.code, code);
      if (code)
        EXPECT_STREQ(c.module, GetProjectErrorModule());
      else
        EXPECT_EQ(left.absent, PayloadInt(&w, left.word));
      // Also runs after an abort, when the file name may have been read before the missing key.
      ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
    }
  }
}

/* ---- generated lines ------------------------------------------------------ */

class PicButCode : public quontest::TypeDialogTest {
 protected:
  std::string Lines(WidRec *w) {
    return quontest::GeneratedLines(w, dlg);
  }
};

/* Each case's lines; all of them compile in one creation function against
   the runtime's header. */
TEST_F(PicButCode, LinesOfEachCase) {
  // Drops catalogues left from earlier, so that the lines depend only on the one loaded next.
  FreeResourceCatalogues();
  ASSERT_EQ(0, LoadResourceCatalogue(Env("QUON_SOURCE_DIR", ".").c_str()));
  // Frees the catalogue on each way out, also when an ASSERT ends the test early.
  struct Unload {
    ~Unload() { FreeResourceCatalogues(); }
  } unload;
  struct Case {
    const char *id;
    int typ;
    // A null and an empty name both come out as NULL in the call. Quotes and backslashes are
    // escaped, so pics\logo.xwd becomes "pics\\logo.xwd" in the generated C.
    const char *file;
    // A shadow of 5, the value of a new record, writes no line, while 6, 7 and 8 do. A push of 1
    // adds the XmNpushButtonEnabled line; 0 adds none.
    int shadow, frames, loops, interval, push;
    bool userShadow;
    // The complete output, or, for a case with a user's shadow, just the type's own argument
    // lines.
    const char *lines;
  } cases[] = {
      {"animNew", WT_ANIM_BUT, nullptr, 5, 0, 0, 0, 0, false,
       "  animNew = QCreateAnimButton(form1, \"animNew\", NULL, 0, 0, 0, args, n);\n"
       "  XtManageChild(animNew);\n\n"},
      {"animEmpty", WT_ANIM_BUT, "", 5, 0, 0, 0, 0, false,
       "  animEmpty = QCreateAnimButton(form1, \"animEmpty\", NULL, 0, 0, 0, args, n);\n"
       "  XtManageChild(animEmpty);\n\n"},
      {"animFull", WT_ANIM_BUT, "pics/\"w\"heel", 7, 12, 3, 250, 0, false,
       "  XtSetArg(args[n], XmNshadowType, 7); n++;\n"
       "  animFull = QCreateAnimButton(form1, \"animFull\", \"pics/\\\"w\\\"heel\", 12, 3, 250, "
       "args, n);\n"
       "  XtManageChild(animFull);\n\n"},
      {"animUser", WT_ANIM_BUT, "w", 8, 2, 0, 100, 0, true,
       "  XtSetArg(args[n], XmNshadowType, 8); n++;\n"},
      {"pixNew", WT_PIX_BUT, nullptr, 5, 0, 0, 0, 0, false,
       "  pixNew = QCreatePixmapButton(form1, \"pixNew\", NULL, args, n);\n"
       "  XtManageChild(pixNew);\n\n"},
      {"pixFull", WT_PIX_BUT, "pics\\logo.xwd", 6, 0, 0, 0, 1, false,
       "  XtSetArg(args[n], XmNshadowType, 6); n++;\n"
       "  XtSetArg(args[n], XmNpushButtonEnabled, TRUE); n++;\n"
       "  pixFull = QCreatePixmapButton(form1, \"pixFull\", \"pics\\\\logo.xwd\", args, n);\n"
       "  XtManageChild(pixFull);\n\n"},
      {"pixUser", WT_PIX_BUT, "a.xwd", 7, 0, 0, 0, 1, true,
       "  XtSetArg(args[n], XmNshadowType, 7); n++;\n"
       "  XtSetArg(args[n], XmNpushButtonEnabled, TRUE); n++;\n"},
  };
  std::string all;
  std::string ids;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    WidRec *w = Place(c.id, c.typ, 10, 10, 110, 60);
    ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
    // Set after MSG_NEW, so the quoted widget name in the lines is the case's id whatever MSG_NEW
    // chose.
    DBG_REPLACE(&w->ResName, c.id);
    SetPayloadText(w, 0, c.file ? S(c.file) : nullptr);
    SetPayloadInt(w, 1, c.shadow);
    // Beyond the file name and the shadow the two types use their words differently, so each gets
    // only its own. The picture button's size word stays as MSG_NEW set it and leaves no trace in
    // the lines.
    if (c.typ == WT_ANIM_BUT) {
      SetPayloadInt(w, ANIMBUT_FRAMES_WORD, c.frames);
      SetPayloadInt(w, ANIMBUT_LOOP_WORD, c.loops);
      SetPayloadInt(w, ANIMBUT_INTERVAL_WORD, c.interval);
    } else {
      SetPayloadInt(w, PIXBUT_PUSH_WORD, c.push);
    }
    // The user's 6 differs from the 8 and 7 of these records, so the two shadow lines cannot be
    // confused.
    if (c.userShadow) Append(&w->Resources, UserInt("shadowType", "6"));
    std::string lines = Lines(w);
    if (c.userShadow) { /* the user's shadow follows the type's lines */
      // The order matters because the same resource is then in the argument list twice, and the
      // user's value has to be the later one.
      quontest::ExpectUserLineAfterTypeLines(lines, c.lines, "XmNshadowType", " = QCreate");
    } else {
      EXPECT_EQ(c.lines, lines);
    }
    // Each case starts its arguments afresh; without the reset they would pile up over the cases
    // in the one function.
    all += "  n = 0;\n" + lines;
    ids += std::string(", ") + c.id;
  }
  quontest::CompileCreationLines("#include <Xm/XQuon.h>\n", ids, all, "runtime/include");
}

/* ---- previews ------------------------------------------------------------- */

class PicButPreviews : public quontest::TypeDialogTest {
 protected:
  WidRec *New(int typ, const char *id, int left, int top, int right, int bottom) {
    WidRec *w = Place(id, typ, left, top, right, bottom);
    // An EXPECT, because a fatal assertion can only stand in a function that returns void.
    EXPECT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
    return w;
  }
  quontest::TempDir dir_{"quon-picbut"};
};

TEST_F(PicButPreviews, BarePreviews) {
  for (int typ : {int(WT_ANIM_BUT), int(WT_PIX_BUT)}) {
    SCOPED_TRACE(typ);
    WidRec *w = Place("w", typ, 10, 20, 110, 70);
    // The record never had MSG_NEW: its corners and type code have to be enough for this message.
    ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, w, nullptr));
    ASSERT_NE(nullptr, w->Live);
    EXPECT_EQ(xmDrawnButtonWidgetClass, XtClass(w->Live));
    EXPECT_STREQ("drawnButton", XtName(w->Live));
    // The preview is handed over unmanaged, and showing it is left to the caller.
    EXPECT_FALSE(XtIsManaged(w->Live));
    EXPECT_EQ(w, UserData(w->Live));
    EXPECT_EQ(20, Res(w->Live, XmNy, sizeof(Position)));
    // The height is the distance between the corners, 70 - 20.
    EXPECT_EQ(50, Res(w->Live, XmNheight, sizeof(Dimension)));
    XtDestroyWidget(w->Live);
    // Cleared by hand, so the record does not keep a pointer to the destroyed widget.
    w->Live = nullptr;
  }
}

/* The animated button's preview draws its first frame: "<name>.0" through
   the image cache, else the XPM file "<name>_0"; without a name or a frame
   it draws nothing and says nothing. */
TEST_F(PicButPreviews, AnimatedButtonShowsItsFirstFrame) {
  WriteXpm(dir_.File("cached.0"), 60, 40, "#ff0000");
  WriteXpm(dir_.File("frames_0"), 60, 40, "#0000ff");
  // A second frame in another colour: green in the window would mean the wrong frame was drawn.
  WriteXpm(dir_.File("frames_1"), 60, 40, "#00ff00");
  struct Case {
    std::string name;
    // How many callbacks the preview must have on exposure, and likewise on resize: 1 if a first
    // frame was found, else 0.
    int drawing; /* expose callbacks */
    const char *colour;
  } cases[] = {{dir_.File("cached"), 1, "#ff0000"},
               {dir_.File("frames"), 1, "#0000ff"},
               {dir_.File("missing"), 0, nullptr},
               {"", 0, nullptr}};
  int x = 10;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    WidRec *w = New(WT_ANIM_BUT, "anim", x, 10, x + 60, 60);
    // Each button is 60 wide and the step is 70, so they lie side by side and none covers the
    // pixel read from another.
    x += 70;
    // With an empty name the word keeps the null that MSG_NEW left.
    if (!c.name.empty()) SetPayloadText(w, ANIMBUT_FILE_WORD, S(c.name.c_str()));
    SetPayloadInt(w, ANIMBUT_SHADOW_WORD, XmSHADOW_IN);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_STREQ("drawnButton", XtName(w->Live));
    EXPECT_FALSE(XtIsManaged(w->Live));
    EXPECT_EQ(w, UserData(w->Live));
    EXPECT_EQ(XmSHADOW_IN, Res(w->Live, XmNshadowType, sizeof(unsigned char)));
    EXPECT_TRUE(Res(w->Live, XmNpushButtonEnabled, sizeof(Boolean)));
    EXPECT_EQ(c.drawing, Callbacks(w->Live, XmNexposeCallback));
    EXPECT_EQ(c.drawing, Callbacks(w->Live, XmNresizeCallback));
    // Run without a frame as well, so a bare button also goes through an exposure; its colour
    // depends on the theme and is not compared.
    std::string shown = ShownColour(w->Live);
    if (c.colour) {
      EXPECT_EQ(c.colour, shown);
    }
  }
}

/* The picture button's preview: the push-button shadow whatever the
   record holds, the record's shadow, no size of its own; the picture drawn
   at exposure; a user's shadow wins. */
TEST_F(PicButPreviews, PictureButtonPreview) {
  quontest::MainWindowForm(); /* user values convert through the main window */
  FreeResourceCatalogues();
  ASSERT_EQ(0, LoadResourceCatalogue(getenv("QUON_SOURCE_DIR")));
  // The catalogue is needed for the user's resource further down and is freed however the test
  // ends.
  struct Unload {
    ~Unload() { FreeResourceCatalogues(); }
  } unload;
  std::string file = dir_.File("logo.xwd");
  WriteXwd(file, 40, 30, "#00ff00");
  WidRec *w = New(WT_PIX_BUT, "pix", 10, 10, 80, 60);
  SetPayloadText(w, PIXBUT_FILE_WORD, S(file.c_str()));
  // Not the etched-in shadow of a new record, so the preview has to take it from the word.
  SetPayloadInt(w, PIXBUT_SHADOW_WORD, XmSHADOW_OUT);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  // This message names the widget after the type, where MSG_CREATE_WIDGET names it "drawnButton".
  EXPECT_STREQ("Pixmapbutton", XtName(w->Live));
  EXPECT_EQ(xmDrawnButtonWidgetClass, XtClass(w->Live));
  EXPECT_FALSE(XtIsManaged(w->Live));
  EXPECT_EQ(w, UserData(w->Live));
  // The record's push word is still 0 here; the preview turns the shadow on regardless.
  EXPECT_TRUE(Res(w->Live, XmNpushButtonEnabled, sizeof(Boolean)));
  // The record's size word is 1, yet the preview does not resize itself, so it keeps the rectangle
  // it was placed in.
  EXPECT_FALSE(Res(w->Live, XmNrecomputeSize, sizeof(Boolean)));
  EXPECT_EQ(XmSHADOW_OUT, Res(w->Live, XmNshadowType, sizeof(unsigned char)));
  EXPECT_EQ("#00ff00", ShownColour(w->Live));

  WidRec *user = New(WT_PIX_BUT, "user", 100, 10, 150, 60);
  Append(&user->Resources, UserInt("shadowType", "6"));
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, user, nullptr));
  // The user's "6" is the etched-out shadow, and it replaces the etched-in one of the new record.
  EXPECT_EQ(XmSHADOW_ETCHED_OUT, Res(user->Live, XmNshadowType, sizeof(unsigned char)));
}

/* ---- pages ---------------------------------------------------------------- */

class PicButPages : public PicButPreviews {
 protected:
  Page &Open(WidRec *w, int purpose) { return OpenPage(w, purpose); }
  static bool On(Widget toggle) { return XmToggleButtonGetState(toggle) ? true : false; }
  /* Which of the four shadow toggles are set, as "0010". */
  static std::string Shadows(Page &p) {
    // The positions stand for in, out, etched in and etched out, so XmSHADOW_ETCHED_IN reads as
    // "0010".
    std::string s;
    for (int i = 0; i < 4; i++) s += On(p.rec.StyleToggles[i]) ? '1' : '0';
    return s;
  }
};

TEST_F(PicButPages, AnimatedButtonPage) {
  // The ".0" name is the first frame of "wheel", which is what the file field is given below.
  WriteXpm(dir_.File("wheel.0"), 40, 30, "#ff00ff");
  WidRec *w = Place(nullptr, WT_ANIM_BUT, 10, 20, 70, 60);
  SetPayloadInt(w, ANIMBUT_SHADOW_WORD, XmSHADOW_ETCHED_IN);
  Page &p = Open(w, PURPOSE_NEW);
  EXPECT_STREQ("drawnButton1", w->ResName);
  EXPECT_EQ("drawnButton1", Page::Text(p.rec.ResNameField));
  EXPECT_EQ(w->ID, Page::Text(p.rec.IdField));
  EXPECT_TRUE(On(p.rec.PageFlags[0])) << "recompute size";
  EXPECT_EQ("0010", Shadows(p));
  for (int i = 0; i < 4; i++) EXPECT_EQ("", Page::Text(p.rec.PageFields[i]));
  /* the numbers take digits only */
  for (int i = 1; i < 4; i++) {
    // The whole insertion is refused because of the x. If only the x were dropped, "12" would stay
    // and the next insertion would give "312" instead of "3".
    XmTextInsert(p.rec.PageFields[i], 0, const_cast<char *>("1x2"));
    XmTextInsert(p.rec.PageFields[i], 0, const_cast<char *>("3"));
    EXPECT_EQ("3", Page::Text(p.rec.PageFields[i])) << i;
  }
  Page::SetText(p.rec.PageFields[0], dir_.File("wheel").c_str());
  Page::SetText(p.rec.PageFields[1], "3");
  // An empty number field is stored as 0, checked in the loop word below.
  Page::SetText(p.rec.PageFields[2], "");
  Page::SetText(p.rec.PageFields[3], "250");
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  // The file name is still only in the page's field and not in the record, so the preview has
  // nothing to draw until OK.
  EXPECT_EQ(0, Callbacks(w->Live, XmNexposeCallback));
  p.Apply(w, w->Live);
  /* a 40x30 first frame at (10, 20): the record ends at 58, 58, the
     button is 48x38 and draws the frame */
  EXPECT_EQ(58, w->Right);
  EXPECT_EQ(58, w->Bottom);
  EXPECT_EQ(48, Res(w->Live, XmNwidth, sizeof(Dimension)));
  EXPECT_EQ(38, Res(w->Live, XmNheight, sizeof(Dimension)));
  EXPECT_EQ(XmSHADOW_ETCHED_IN, Res(w->Live, XmNshadowType, sizeof(unsigned char)));
  EXPECT_EQ("#ff00ff", ShownColour(w->Live));
  EXPECT_STREQ(dir_.File("wheel").c_str(), PayloadText(w, ANIMBUT_FILE_WORD));
  EXPECT_EQ(3, PayloadInt(w, ANIMBUT_FRAMES_WORD));
  EXPECT_EQ(0, PayloadInt(w, ANIMBUT_LOOP_WORD));
  EXPECT_EQ(250, PayloadInt(w, ANIMBUT_INTERVAL_WORD));
  EXPECT_EQ(1, PayloadInt(w, ANIMBUT_SIZE_WORD));
  EXPECT_EQ(XmSHADOW_ETCHED_IN, PayloadInt(w, ANIMBUT_SHADOW_WORD));

  /* Edit: a count of 0 shows an empty field and stores 0 again; no shadow
     toggle set stores "out"; editing again draws one frame. */
  for (int round = 0; round < 2; round++) {
    Page &e = Open(w, PURPOSE_EDIT);
    EXPECT_EQ(dir_.File("wheel"), Page::Text(e.rec.PageFields[0]));
    EXPECT_EQ("3", Page::Text(e.rec.PageFields[1]));
    EXPECT_EQ("", Page::Text(e.rec.PageFields[2]));
    EXPECT_EQ("250", Page::Text(e.rec.PageFields[3]));
    EXPECT_EQ("drawnButton1", Page::Text(e.rec.ResNameField));
    EXPECT_TRUE(On(e.rec.PageFlags[0]));
    EXPECT_EQ(round ? "0100" : "0010", Shadows(e));
    // Clears the one toggle that is set in this round. The last argument keeps the toggle's
    // callbacks from running.
    XmToggleButtonSetState(e.rec.StyleToggles[round ? 1 : 2], False, False);
    XmToggleButtonSetState(e.rec.PageFlags[0], False, False);
    e.Apply(w, w->Live);
    EXPECT_EQ(0, PayloadInt(w, ANIMBUT_LOOP_WORD));
    EXPECT_EQ(XmSHADOW_OUT, PayloadInt(w, ANIMBUT_SHADOW_WORD));
    EXPECT_EQ(0, PayloadInt(w, ANIMBUT_SIZE_WORD));
    // Turns the size word back on, since the next round expects its toggle set.
    SetPayloadInt(w, ANIMBUT_SIZE_WORD, 1);
  }
  // Three OKs in all, but still one callback of each kind: OK replaces the drawing instead of
  // adding to it.
  EXPECT_EQ(1, Callbacks(w->Live, XmNexposeCallback));
  EXPECT_EQ(1, Callbacks(w->Live, XmNresizeCallback));
  EXPECT_EQ("#ff00ff", ShownColour(w->Live));

  /* another purpose: the fields as created */
  Page &o = Open(w, PURPOSE_MODE);
  EXPECT_EQ("", Page::Text(o.rec.PageFields[0]));
  EXPECT_EQ("", Page::Text(o.rec.PageFields[1]));
  EXPECT_FALSE(On(o.rec.PageFlags[0]));
  EXPECT_EQ("0000", Shadows(o));
}

TEST_F(PicButPages, PictureButtonPage) {
  std::string file = dir_.File("logo.xwd");
  WriteXwd(file, 100, 50, "#0000ff");
  // Placed smaller than the picture, so the size taken from the file is plainly a change.
  WidRec *w = Place(nullptr, WT_PIX_BUT, 0, 0, 60, 40);
  SetPayloadInt(w, PIXBUT_SHADOW_WORD, XmSHADOW_ETCHED_IN);
  Page &p = Open(w, PURPOSE_NEW);
  EXPECT_STREQ("drawnButton1", w->ResName);
  EXPECT_EQ("drawnButton1", Page::Text(p.rec.ResNameField));
  EXPECT_TRUE(On(p.rec.PageFlags[0])) << "push-button shadow";
  EXPECT_TRUE(On(p.rec.PageFlags[1])) << "recompute size";
  EXPECT_EQ("0010", Shadows(p));
  /* The button beside the file field opens the chooser as its child. */
  Widget choose = Page::Button(p.form, "Load Pixmap");
  ASSERT_NE(nullptr, choose);
  quontest::Click(choose);
  // Searched for below the button, because the chooser is made as a child of it.
  Widget chooser = quontest::FindByName(choose, "Load_Pixmap");
  ASSERT_NE(nullptr, chooser);
  // Destroys the chooser's parent, and with it the chooser, so no dialog stays over the page.
  XtDestroyWidget(XtParent(chooser));

  Page::SetText(p.rec.PageFields[0], file.c_str());
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  // The preview is created unmanaged and is shown first here, since its drawing callback warns
  // about a button that is not on screen.
  XtManageChild(w->Live);
  quontest::Pump();
  p.Apply(w, w->Live);
  /* a 100x50 picture at (0, 0): 108x58 */
  EXPECT_EQ(108, w->Right);
  EXPECT_EQ(58, w->Bottom);
  EXPECT_EQ(108, Res(w->Live, XmNwidth, sizeof(Dimension)));
  EXPECT_EQ(58, Res(w->Live, XmNheight, sizeof(Dimension)));
  EXPECT_EQ(1, PayloadInt(w, PIXBUT_PUSH_WORD));
  EXPECT_EQ(1, PayloadInt(w, PIXBUT_SIZE_WORD));
  EXPECT_EQ(XmSHADOW_ETCHED_IN, PayloadInt(w, PIXBUT_SHADOW_WORD));
  EXPECT_STREQ(file.c_str(), PayloadText(w, PIXBUT_FILE_WORD));
  EXPECT_EQ(1, Callbacks(w->Live, XmNexposeCallback));
  EXPECT_EQ("#0000ff", ShownColour(w->Live));

  /* Edit twice: one drawing callback; no shadow toggle set stores "in",
     the push toggle its state, the size stays the record's without the
     size toggle. */
  for (int round = 0; round < 2; round++) {
    // Round 0 finds etched in and push on, and stores in and push off. Round 1 must show just
    // that, "1000" with push off, before it clears the shadow again.
    Page &e = Open(w, PURPOSE_EDIT);
    EXPECT_EQ(file, Page::Text(e.rec.PageFields[0]));
    EXPECT_EQ(round ? "1000" : "0010", Shadows(e));
    EXPECT_EQ(round == 0, On(e.rec.PageFlags[0]));
    XmToggleButtonSetState(e.rec.StyleToggles[round ? 0 : 2], False, False);
    // Notifies, unlike the other toggles here, so whatever callback the page has on this one runs
    // as on a click.
    XmToggleButtonSetState(e.rec.PageFlags[0], False, True);
    XmToggleButtonSetState(e.rec.PageFlags[1], False, False);
    // Moves the edge away from the picture's 108. With the size toggle off, OK has to keep 90 and
    // bring the live button to that width.
    w->Right = 90;
    e.Apply(w, w->Live);
    EXPECT_EQ(XmSHADOW_IN, PayloadInt(w, PIXBUT_SHADOW_WORD));
    EXPECT_EQ(0, PayloadInt(w, PIXBUT_PUSH_WORD));
    EXPECT_EQ(90, w->Right);
    EXPECT_EQ(90, Res(w->Live, XmNwidth, sizeof(Dimension)));
    EXPECT_FALSE(Res(w->Live, XmNpushButtonEnabled, sizeof(Boolean)));
  }
  EXPECT_EQ(1, Callbacks(w->Live, XmNexposeCallback));
  EXPECT_EQ("#0000ff", ShownColour(w->Live));

  /* An empty field stores no file name. */
  Page &e = Open(w, PURPOSE_EDIT);
  Page::SetText(e.rec.PageFields[0], "");
  e.Apply(w, w->Live);
  // The empty text becomes a null word, not a stored "".
  EXPECT_EQ(nullptr, PayloadText(w, PIXBUT_FILE_WORD));

  /* another purpose: the toggles as created */
  Page &o = Open(w, PURPOSE_MODE);
  // A page opened for this purpose ignores the record: the push toggle is on although the record
  // now holds 0.
  EXPECT_TRUE(On(o.rec.PageFlags[0]));
  EXPECT_FALSE(On(o.rec.PageFlags[1]));
  EXPECT_EQ("0000", Shadows(o));
}

/* The preview's drawing callback warns while its button is not realised
   or not managed, and draws nothing. */
TEST_F(PicButPreviews, PictureDrawingWarnsWhenTheButtonIsNotShown) {
  std::string file = dir_.File("logo.xwd");
  WriteXwd(file, 20, 20, "#ff0000");
  // This shell is never realised, so the button in it has no window.
  Widget shell = XtVaAppCreateShell("other", "Quon", topLevelShellWidgetClass, quontest::Dpy(),
                                    nullptr);
  Widget unrealized = XmCreateDrawnButton(shell, const_cast<char *>("b"), nullptr, 0);
  Widget unmanaged = XmCreateDrawnButton(form_, const_cast<char *>("b"), nullptr, 0);
  // Gives the button a window but leaves it unmanaged, so it passes the first of the two checks
  // and fails the second.
  XtRealizeWidget(unmanaged);
  {
    quontest::WarningTrap warnings;
    // Called directly, with the file name as client data and no call data, so the callback must
    // not touch the call data on these paths.
    PixButPreviewExposeCb(unrealized, const_cast<char *>(file.c_str()), nullptr);
    PixButPreviewExposeCb(unmanaged, const_cast<char *>(file.c_str()), nullptr);
    EXPECT_EQ(1, warnings.Count("PixmapButtonCb: Parent not realized"));
    EXPECT_EQ(1, warnings.Count("PixmapButtonCb: Parent is not managed"));
    // Counts all the warnings, so neither button may cause a second one and no other message may
    // slip in.
    EXPECT_EQ(2u, warnings.Texts().size());
  }
  XtDestroyWidget(unmanaged);
  // Takes the unrealised button along, as its child.
  XtDestroyWidget(shell);
}

/* ---- placed with the pointer --------------------------------------------- */

class PlacePicButtons : public quontest::PlaceTest {};

TEST_F(PlacePicButtons, OneOfEachWithThePointer) {
  WidRec *anim = Place(WT_ANIM_BUT, 20, 20, 100, 80);
  // Starts 20 pixels to the right of the first button, so the drag begins on free ground and not
  // on a widget.
  WidRec *pix = Place(WT_PIX_BUT, 120, 20, 200, 80);
  while (VisDialog_OpenLevels() > 0) VisDialog_Close();
  struct Case {
    WidRec *w;
    int typ;
  } cases[] = {{anim, WT_ANIM_BUT}, {pix, WT_PIX_BUT}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    ASSERT_NE(nullptr, c.w);
    ASSERT_EQ(c.typ, c.w->Typ);
    // Both belong to the root container, so the second was not put inside the first.
    EXPECT_EQ(root, c.w->Owner);
    ASSERT_NE(nullptr, c.w->Live);
    EXPECT_TRUE(XtIsManaged(c.w->Live));
    EXPECT_EQ(xmDrawnButtonWidgetClass, XtClass(c.w->Live));
    EXPECT_EQ(c.w, UserData(c.w->Live));
    // Word 1 is the shadow in both types, and it holds the etched-in value of MSG_NEW.
    EXPECT_EQ(XmSHADOW_ETCHED_IN, PayloadInt(c.w, 1));
  }
  EXPECT_EQ(20, anim->Left);
  EXPECT_EQ(120, pix->Left);
  // Both draw their names from the same class name, so the second has to take another number.
  EXPECT_STRNE(anim->ResName, pix->ResName);
  /* placed without its page: no push-button shadow in the code */
  EXPECT_EQ(0, PayloadInt(pix, PIXBUT_PUSH_WORD));
}

}  // namespace
