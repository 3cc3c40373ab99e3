// The meter, number-entry, strip-chart and OpenGL-area types off screen:
// the answers every extra type gives (checked once over the four
// handlers), MSG_NEW, copies, project-file keys and generated code (golden
// tests/types/golden/extras_code.code, QUON_GOLDEN_UPDATE=1 rewrites it,
// compiled against the widget headers).
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/codewriter.h"
#include "model/destroy.h"
#include "model/fileops.h"
#include "model/prjfile.h"
#include "model/project.h"
#include "model/rescatalog.h"
#include "model/resources.h"
#include "model/tree_builder.h"
#include "support/compile_c.h"
#include "support/files.h"
#include "types/gldraw.h"
#include "types/manager.h"
#include "types/meter.h"
#include "types/num_entry.h"
#include "types/payload.h"
#include "types/scroll_wid.h"
#include "types/static.h"
#include "types/typepage.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace treetest;

namespace {

using quontest::Bytes;
using namespace quontest::prjbytes;
using quontest::ListAnswer;
using quontest::TextAnswer;

const int kExtraTypes[] = {WT_METER, WT_NUM_ENTRY, WT_SCROLL_WID, WT_GLDRAW};

using quontest::Env;

using quontest::ReadText;

/* The n-th (1-based) answer of an indexed message. */
std::string Indexed(int msg, WidRec *w, int n) {
  MsgGuard m;
  XmString item = nullptr;
  m->items = &item;
  m->count = n;
  if (ClassMessage(msg, nullptr, w, m.get()) != 1) return "<unanswered>";
  std::string shown = XmStringPlainText(item);
  XmStringFree(item);
  EXPECT_EQ(shown, m->text ? m->text : "");
  return shown;
}

/* ---- the answers ------------------------------------------------------- */

struct AnswerCase {
  int typ;
  const char *className;
  const char *callbacks;
  const char *cbsType;
  const char *defaultCallback;
  const char *members;
  const char *lastAccess;
  const char *helpFuncs; /* "0:" when left to the base */
};

std::vector<AnswerCase> AnswerCases() {
  return {
      {WT_METER, "meter", "4:destroyCallback|helpCallback|dataInputCallback|selectCallback",
       "XsMeterCallbackStruct", "selectCallback", "4:int reason|XEvent *event|int fd|int value",
       "cbs->value",
       "2:XsAddDataInput(Widget widget, int fid, XsWidgetCallList *call_list, int num)|"
       "XsMeterSetValue(Widget widget, int value)"},
      {WT_NUM_ENTRY, "number_entry", "3:destroyCallback|helpCallback|valueChangedCallback",
       "XsNumberEntryCallbackStruct", "valueChangedCallback",
       "3:int reason|XEvent *event|int value", "cbs->value", "<unanswered>"},
      {WT_SCROLL_WID, "scrollWidget",
       "5:destroyCallback|helpCallback|inputCallback|resizeCallback|exposeCallback",
       "XwScrollCallbackStruct", "exposeCallback",
       "6:int reason|XEvent *event|int fd|float value|Dimension width|Dimension height",
       "cbs->height", "<unanswered>"},
      {WT_GLDRAW, "glxDrawingArea",
       "6:destroyCallback|helpCallback|exposeCallback|inputCallback|resizeCallback|ginitCallback",
       "GLwDrawingAreaCallbackStruct", "exposeCallback",
       "4:int reason|XEvent *event|Dimension width|Dimension height", "cbs->height",
       "<unanswered>"},
  };
}

class ExtraAnswers : public quontest::TypeDialogTest {};

/* The tables of each type; the call-data answers are the same for every
   callback name and for a bare record that has only its type code. */
TEST_F(ExtraAnswers, TablesOfEachType) {
  for (const AnswerCase &c : AnswerCases()) {
    SCOPED_TRACE(c.className);
    WidRec *w = Place("w", c.typ, 10, 10, 110, 60);
    ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
    EXPECT_EQ(0, ClassMessage(MSG_NONE, nullptr, w, MsgGuard().get()));
    EXPECT_EQ(c.className, TextAnswer(MSG_GET_CLASS_NAME, w));
    EXPECT_EQ(c.callbacks, ListAnswer(MSG_GET_CALLBACK_COUNT, MSG_GET_CALLBACKS, w));
    EXPECT_EQ(c.members, ListAnswer(MSG_GET_CBS_MEMBER_COUNT, MSG_GET_CBS_MEMBERS, w));
    int members = atoi(c.members);
    EXPECT_EQ("cbs->reason", Indexed(MSG_GET_CBS_MEMBER, w, 1));
    EXPECT_EQ(c.lastAccess, Indexed(MSG_GET_CBS_MEMBER, w, members));
    EXPECT_EQ(c.helpFuncs, ListAnswer(MSG_GET_HELPFUNC_COUNT, MSG_GET_HELPFUNCS, w));
    WidRec bare{};
    bare.Typ = c.typ;
    for (const char *cb : {"destroyCallback", "helpCallback", "exposeCallback"}) {
      SCOPED_TRACE(cb);
      EXPECT_EQ(c.cbsType, TextAnswer(MSG_GET_CBS_TYPE, w, cb));
      EXPECT_EQ(c.cbsType, TextAnswer(MSG_GET_CBS_TYPE, &bare, cb));
      EXPECT_EQ(c.members, ListAnswer(MSG_GET_CBS_MEMBER_COUNT, MSG_GET_CBS_MEMBERS, w, cb));
    }
    EXPECT_EQ(c.defaultCallback, TextAnswer(MSG_GET_DEFAULT_CALLBACK, w));
    EXPECT_EQ(c.defaultCallback, TextAnswer(MSG_GET_DEFAULT_CALLBACK, &bare));
  }
  /* Only the meter lists prototypes; the second is what the editor
     inserts. */
  WidRec meter{};
  meter.Typ = WT_METER;
  EXPECT_EQ("XsMeterSetValue(Widget widget, int value)", Indexed(MSG_GET_HELPFUNC, &meter, 2));
}

/* A message the types leave alone reaches the base handler with the same
   arguments: the position code of a widget in a static form comes out as
   the base writes it. */
TEST_F(ExtraAnswers, OtherMessagesReachTheBase) {
  for (int typ : kExtraTypes) {
    SCOPED_TRACE(typ);
    WidRec *w = Place("w", typ, 10, 20, 110, 60);
    auto position = [&](ClassHandler send) {
      return quontest::Written([&](FILE *f) {
        MsgGuard m;
        m->file = f;
        m->dialog = dlg;
        EXPECT_EQ(1, send(MSG_GENERATE_POSITION, nullptr, w, m.get()));
      });
    };
    std::string typed = position(ClassMessage);
    EXPECT_FALSE(typed.empty());
    EXPECT_EQ(position(ManagerClassMessage), typed);
    /* A code without a sender is the base's as well: no answer. */
    EXPECT_EQ(0, ClassMessage(MSG_GET_MENU_NAME, nullptr, w, MsgGuard().get()));
  }
}

/* Names and defaults of MSG_NEW: the meter, the strip chart and the GL
   area give every new widget the same name, the number entry a unique
   one. */
TEST_F(ExtraAnswers, NewNamesAndDefaults) {
  struct Case {
    int typ;
    const char *first, *second;
    std::vector<int> payload;
  } cases[] = {
      {WT_METER, "meter", "meter", {0, 100, 0, 90, 10, 0, 0, 0}},
      {WT_NUM_ENTRY, "number_entry1", "number_entry2", {0, 100, 0, 1, 1}},
      {WT_SCROLL_WID, "scrollWidget", "scrollWidget", {0, 0, 0, 0, 0}},
      {WT_GLDRAW, "glxDrawingArea", "glxDrawingArea", {1, 1, 0, 1, 1}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.first);
    WidRec *one = Place(nullptr, c.typ, 10, 10, 50, 50);
    WidRec *two = Place(nullptr, c.typ, 60, 10, 90, 50);
    for (WidRec *w : {one, two}) {
      for (int i = 0; i < WID_PAYLOAD_WORDS; i++) SetPayloadInt(w, i, 77);
      /* texts are words too: none is held before MSG_NEW */
      if (c.typ == WT_METER) SetPayloadPointer<char>(w, METER_TITLE_WORD, nullptr);
      if (c.typ == WT_METER) SetPayloadPointer<char>(w, METER_LEGEND_WORD, nullptr);
      if (c.typ == WT_SCROLL_WID) SetPayloadPointer<char>(w, SCROLL_WID_TEXT_WORD, nullptr);
      ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
      EXPECT_EQ(1, w->Active);
      ASSERT_TRUE(w->ID && *w->ID);
      for (size_t i = 0; i < c.payload.size(); i++)
        EXPECT_EQ(c.payload[i], PayloadInt(w, static_cast<int>(i))) << "word " << i;
      EXPECT_EQ(c.typ == WT_GLDRAW ? 1 : 0, w->FrameW);
    }
    EXPECT_STREQ(c.first, one->ResName);
    EXPECT_STREQ(c.second, two->ResName);
    EXPECT_STRNE(one->ID, two->ID);
  }
}

/* A copy owns its texts: freeing it leaves the original's intact, and the
   GL area's free (the base's) changes nothing. */
TEST_F(ExtraAnswers, CopiesOwnTheirTexts) {
  struct Case {
    int typ;
    std::vector<int> textWords;
  } cases[] = {{WT_METER, {METER_TITLE_WORD, METER_LEGEND_WORD}},
               {WT_NUM_ENTRY, {}},
               {WT_SCROLL_WID, {SCROLL_WID_TEXT_WORD}},
               {WT_GLDRAW, {}}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    WidRec *w = Place("orig", c.typ, 10, 10, 50, 50);
    ClassMessage(MSG_NEW, nullptr, w, nullptr);
    SetPayloadInt(w, 1, 55);
    for (int word : c.textWords) SetPayloadText(w, word, S("own text"));
    WidRec copy{};
    copy.Typ = c.typ;
    {
      MsgGuard m;
      m->copy = &copy;
      EXPECT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, w, m.get()));
      /* without a target nothing happens */
      m->copy = nullptr;
      EXPECT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, w, m.get()));
    }
    EXPECT_EQ(55, PayloadInt(&copy, 1));
    for (int word : c.textWords) {
      EXPECT_STREQ("own text", PayloadText(&copy, word));
      EXPECT_NE(PayloadText(w, word), PayloadText(&copy, word));
    }
    EXPECT_EQ(1, ClassMessage(MSG_FREE_DATA, nullptr, &copy, nullptr));
    for (int word : c.textWords) {
      EXPECT_EQ(nullptr, PayloadText(&copy, word));
      EXPECT_STREQ("own text", PayloadText(w, word));
    }
    EXPECT_EQ(55, PayloadInt(w, 1));
  }
}

/* The meter names its title for the resource editor: the record's own
   text, not a copy. */
TEST_F(ExtraAnswers, MeterLabelResourceIsTheTitle) {
  WidRec *w = Place("m", WT_METER, 10, 10, 50, 50);
  ClassMessage(MSG_NEW, nullptr, w, nullptr);
  MsgGuard m;
  ASSERT_EQ(1, ClassMessage(MSG_GET_LABEL_RESOURCE, nullptr, w, m.get()));
  EXPECT_STREQ("title", m->resName);
  EXPECT_EQ(nullptr, m->resValue);
  SetPayloadText(w, METER_TITLE_WORD, S("Pressure"));
  ASSERT_EQ(1, ClassMessage(MSG_GET_LABEL_RESOURCE, nullptr, w, m.get()));
  EXPECT_EQ(PayloadText(w, METER_TITLE_WORD), m->resValue);
}

/* ---- project-file keys --------------------------------------------------- */

class ExtraKeys : public quontest::TypeKeysTest {};

struct KeyCase {
  int typ;
  std::vector<Bytes> records; /* key and value, in file order */
  int readCode;               /* 0: every key optional */
  const char *module;
  std::vector<int> absent; /* optional keys: the value a missing key gives */
};

std::vector<KeyCase> KeyCases() {
  return {
      {WT_METER,
       {Key("Meter.Dcp") + Int(2), Key("Meter.Max") + Int(50), Key("Meter.Min") + Int(5),
        Key("Meter.Ang") + Int(180), Key("Meter.Val") + Int(7), Key("Meter.Lbl") + Text("Pressure"),
        Key("Meter.Leg") + Text("bar"), Key("Meter.Log") + Int(1)},
       -METER_READ_CODE,
       "meter",
       {}},
      {WT_NUM_ENTRY,
       {Key("XsNum.Prec") + Int(2), Key("XsNum.Max") + Int(500), Key("XsNum.Min") + Int(3),
        Key("XsNum.Inc") + Int(5), Key("XsNum.Val") + Int(9)},
       0,
       "num_entry",
       {1, 100, 0, 1, 1}},
      {WT_SCROLL_WID,
       {Key("XwScroll.Sdir") + Int(1), Key("XwScroll.Bord") + Int(1), Key("XwScroll.AddV") + Int(1),
        Key("XwScroll.SHis") + Int(1), Key("XwScroll.AddT") + Text("Flow")},
       0,
       "scroll_wid",
       {0, 0, 0, 0, 0}},
      {WT_GLDRAW,
       {Key("GLDraw.Rgba") + Int(0), Key("GLDraw.DBuff") + Int(0), Key("GLDraw.InstC") + Int(1),
        Key("GLDraw.AllocBg") + Int(0), Key("GLDraw.InstBg") + Int(0)},
       0,
       "gldraw",
       {1, 1, 0, 1, 1}},
  };
}

Bytes Join(const std::vector<Bytes> &records, size_t skip = SIZE_MAX) {
  Bytes all;
  for (size_t i = 0; i < records.size(); i++)
    if (i != skip) all = all + records[i];
  return all;
}

/* A record built by hand loads and saves back into the same bytes. */
TEST_F(ExtraKeys, LoadAndSaveBackUnchanged) {
  for (const KeyCase &c : KeyCases()) {
    SCOPED_TRACE(c.module);
    Bytes file = Header() + Join(c.records) + EndMark();
    ASSERT_TRUE(quontest::WriteBytes(path_, file));
    WidRec w{};
    w.Typ = c.typ;
    EXPECT_EQ(0, Load(&w));
    Save(&w);
    EXPECT_EQ(file, quontest::ReadBytes(path_));
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  }
}

/* Each key left out: the meter's end the read with its code, the others
   take their defaults (a number entry without precision shows one
   decimal). */
TEST_F(ExtraKeys, MissingKeys) {
  for (const KeyCase &c : KeyCases()) {
    for (size_t skip = 0; skip < c.records.size(); skip++) {
      SCOPED_TRACE(std::string(c.module) + " without record " + std::to_string(skip));
      ASSERT_TRUE(quontest::WriteBytes(path_, Header() + Join(c.records, skip) + EndMark()));
      WidRec w{};
      w.Typ = c.typ;
      int code = Load(&w);
      if (c.readCode) {
        EXPECT_EQ(c.readCode, code);
        EXPECT_STREQ(c.module, GetProjectErrorModule());
      } else {
        EXPECT_EQ(0, code);
        EXPECT_EQ(c.absent[skip], PayloadInt(&w, static_cast<int>(skip)));
      }
      ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
    }
  }
}

/* An empty strip-chart text is saved with length 0 and reads back as
   none; the meter's empty title the same. */
TEST_F(ExtraKeys, EmptyTextsReadBackAsNone) {
  struct Case {
    int typ, word;
  } cases[] = {{WT_SCROLL_WID, SCROLL_WID_TEXT_WORD}, {WT_METER, METER_TITLE_WORD}};
  for (const Case &c : cases) {
    WidRec w{};
    w.Typ = c.typ;
    SetPayloadText(&w, c.word, S(""));
    Save(&w);
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
    SetPayloadInt(&w, c.word, 0);
    ASSERT_EQ(0, Load(&w));
    EXPECT_EQ(nullptr, PayloadText(&w, c.word));
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  }
}

/* ---- generated code ----------------------------------------------------- */

ResRec *UserResource(const char *name, int type, const char *value) {
  ResRec *r = NewResource();
  r->Name = S(name);
  r->Class = S("XsMeter");
  r->Prefix = S("XsN");
  r->Value = S(value);
  r->Type = type;
  r->Location = RES_IN_CODE;
  return r;
}

class ExtraCode : public ::testing::Test {
 protected:
  void SetUp() override {
    prj = Prj();
    prj->Options->Lan = LAN_ANSI_C;
    prj->Options->GenLan = 1;
    prj->Options->FreeLabelStrings = 1;
    prj->ProResName = S("App");
    dlg = Append(&prj->Dialogs, Dlg("Main"));
    root = Append(&dlg->Containers, Ct("form1"));
    root->Self->Typ = WT_STATIC;
    root->Self->Right = 400;
    root->Self->Bottom = 300;
    SetPayloadInt(root->Self, 0, 10);
    SetCurrentProject(prj);
    FreeResourceCatalogues();
    ASSERT_EQ(0, LoadResourceCatalogue(Env("QUON_SOURCE_DIR", ".").c_str()));
  }
  void TearDown() override {
    FreeResourceCatalogues();
    SetCurrentProject(nullptr);
    FreeProject(prj);
  }
  WidRec *Add(const char *id, int typ) {
    WidRec *w = Put(root, W(id, typ));
    w->Left = 10;
    w->Top = 10;
    w->Right = 110;
    w->Bottom = 110;
    ClassMessage(MSG_NEW, nullptr, w, nullptr);
    DBG_REPLACE(&w->ResName, id);
    return w;
  }
  std::string Generate(WidRec *w) {
    return quontest::GeneratedLines(w, dlg);
  }
  std::string Resources(WidRec *w) {
    return quontest::Written([&](FILE *f) {
      MsgGuard m;
      m->file = f;
      EXPECT_EQ(1, ClassMessage(MSG_GENERATE_RESOURCES, nullptr, w, m.get()));
    });
  }

  PrjRec *prj;
  DlgRec *dlg;
  CtRec *root;
};

/* Every case's code, compared with the golden file and compiled in a
   creation function against the widget and GL headers. */
TEST_F(ExtraCode, GoldenLinesOfEachType) {
  std::string code;
  auto add = [&](const char *title, WidRec *w, bool genLan) {
    prj->Options->GenLan = genLan ? 1 : 0;
    code += std::string("  /* ") + title + " */\n  n = 0;\n" + Generate(w);
  };
  add("meter as new", Add("meterNew", WT_METER), true);
  WidRec *full = Add("meterFull", WT_METER);
  SetPayloadText(full, METER_TITLE_WORD, S("Pressure \"p\""));
  SetPayloadText(full, METER_LEGEND_WORD, S("bar"));
  SetPayloadInt(full, METER_ANGLE_WORD, 180);
  SetPayloadInt(full, METER_DECIMALS_WORD, 2);
  SetPayloadInt(full, METER_MIN_WORD, -5);
  SetPayloadInt(full, METER_MAX_WORD, 50);
  SetPayloadInt(full, METER_LOG_WORD, 1);
  Append(&full->Resources, UserResource("value", 8, "42"));
  add("meter with title, legend, half circle and a user value", full, true);
  WidRec *plain = Add("meterPlain", WT_METER);
  SetPayloadText(plain, METER_TITLE_WORD, S("Level"));
  SetPayloadText(plain, METER_LEGEND_WORD, S("m"));
  SetPayloadInt(plain, METER_ANGLE_WORD, 270);
  add("meter without GenLan: legend made, never freed", plain, false);
  add("number entry as new", Add("numberNew", WT_NUM_ENTRY), true);
  WidRec *number = Add("numberFull", WT_NUM_ENTRY);
  SetPayloadInt(number, NUM_ENTRY_PRECISION_WORD, 2);
  SetPayloadInt(number, NUM_ENTRY_MIN_WORD, -10);
  SetPayloadInt(number, NUM_ENTRY_MAX_WORD, 10);
  SetPayloadInt(number, NUM_ENTRY_VALUE_WORD, 3);
  SetPayloadInt(number, NUM_ENTRY_INCREMENT_WORD, 2);
  add("number entry with precision and limits", number, true);
  WidRec *negative = Add("numberNegative", WT_NUM_ENTRY);
  SetPayloadInt(negative, NUM_ENTRY_PRECISION_WORD, -1);
  add("number entry with a negative precision", negative, true);
  add("strip chart as new", Add("chartNew", WT_SCROLL_WID), true);
  WidRec *chart = Add("chartFull", WT_SCROLL_WID);
  SetPayloadInt(chart, SCROLL_WID_DIRECTION_WORD, 1);
  SetPayloadInt(chart, SCROLL_WID_BORDER_WORD, 1);
  SetPayloadInt(chart, SCROLL_WID_VALUE_WORD, 1);
  SetPayloadInt(chart, SCROLL_WID_HISTORY_WORD, 1);
  SetPayloadText(chart, SCROLL_WID_TEXT_WORD, S("Flow \\ \"in\""));
  add("vertical strip chart with every flag and a text", chart, true);
  add("OpenGL area as new", Add("glNew", WT_GLDRAW), true);
  WidRec *gl = Add("glFlipped", WT_GLDRAW);
  for (int i = 0; i < GLDRAW_WORDS; i++) SetPayloadInt(gl, i, !PayloadInt(gl, i));
  add("OpenGL area with every flag turned", gl, true);

  std::string path = Env("QUON_SOURCE_DIR", ".") + "/tests/types/golden/extras_code.code";
  if (Env("QUON_GOLDEN_UPDATE", "0") == "1") {
    std::ofstream(path) << code;
  } else {
    std::string expected = ReadText(path);
    ASSERT_FALSE(expected.empty()) << "no golden file " << path;
    EXPECT_EQ(expected, code);
  }
  std::ostringstream c;
  c << "#include <Xm/XmAll.h>\n#include <Xm/Meter.h>\n#include <Xm/XsNumberEntry.h>\n"
       "#include <Xm/WScroll.h>\n#include <GL/gl.h>\n#include <GL/glx.h>\n"
       "#include <GL/GLwMDrawA.h>\nWidget form1";
  for (WidRec *w = root->Widgets; w; w = w->Next) c << ", " << w->ID;
  c << ";\nvoid create(void) {\n  Arg args[64];\n  Cardinal n = 0;\n"
       "  XmString tmpLabelString = NULL;\n"
    << code << "  (void)tmpLabelString; (void)args; (void)n;\n}\n";
  const std::string src = Env("QUON_SOURCE_DIR", ".");
  EXPECT_EQ(0, quontest::CompileC(c.str(), {"-std=gnu17", "-I" + src + "/runtime/include",
                                            "-I" + src + "/widgets/include"}))
      << c.str();
}

/* The points the golden file shows, checked by themselves. */
TEST_F(ExtraCode, LinesThatDependOnTheValues) {
  WidRec *meter = Add("m", WT_METER);
  std::string code = Generate(meter);
  EXPECT_EQ(
      "  XtSetArg(args[n], XsNvalue, 10); n++;\n"
      "  m = XsCreateMeter(form1, \"m\", args, n);\n"
      "  XtManageChild(m);\n\n",
      code);
  /* a user resource of the same name follows the type's line */
  Append(&meter->Resources, UserResource("value", 8, "42"));
  code = Generate(meter);
  ASSERT_NE(std::string::npos, code.find("XsNvalue, 42"));
  EXPECT_LT(code.find("XsNvalue, 10"), code.find("XsNvalue, 42"));
  /* title and legend with GenLan and FreeLabelStrings: two strings, one free */
  SetPayloadText(meter, METER_TITLE_WORD, S("T"));
  SetPayloadText(meter, METER_LEGEND_WORD, S("L"));
  code = Generate(meter);
  auto count = [&](const std::string &s) {
    size_t n = 0;
    for (size_t at = code.find(s); at != std::string::npos; at = code.find(s, at + 1)) n++;
    return n;
  };
  EXPECT_EQ(2u, count("XmStringCreateLtoR"));
  EXPECT_EQ(1u, count("XmStringFree(tmpLabelString);"));
  /* without GenLan: the legend only, never freed; the resource file still
     has the title */
  prj->Options->GenLan = 0;
  code = Generate(meter);
  EXPECT_EQ(1u, count("XmStringCreateLtoR(\"L\""));
  EXPECT_EQ(0u, count("XsNtitle"));
  EXPECT_EQ(0u, count("XmStringFree"));
  std::string res = Resources(meter);
  EXPECT_NE(std::string::npos, res.find(".title:   T\n")) << res;
  SetPayloadText(meter, METER_TITLE_WORD, nullptr);
  EXPECT_EQ("", Resources(meter));

  /* a number entry as new writes the value its page shows, 1, beside the
     widget's own 0; the value 0 is left to the widget */
  WidRec *num = Add("num", WT_NUM_ENTRY);
  EXPECT_EQ(
      "  XtSetArg(args[n], XsNvalue, 1); n++;\n"
      "  num = XsCreateNumberEntry(form1, \"num\", args, n);\n"
      "  XtManageChild(num);\n\n",
      Generate(num));
  SetPayloadInt(num, NUM_ENTRY_VALUE_WORD, 0);
  EXPECT_EQ(
      "  num = XsCreateNumberEntry(form1, \"num\", args, n);\n"
      "  XtManageChild(num);\n\n",
      Generate(num));
  /* a new GL area: TRUE, TRUE, FALSE, TRUE, TRUE */
  code = Generate(Add("gl", WT_GLDRAW));
  EXPECT_EQ(0u, code.find("  XtSetArg(args[n], GLwNrgba, TRUE); n++;\n"
                          "  XtSetArg(args[n], GLwNdoublebuffer, TRUE); n++;\n"
                          "  XtSetArg(args[n], GLwNinstallColormap, FALSE); n++;\n"
                          "  XtSetArg(args[n], GLwNallocateBackground, TRUE); n++;\n"
                          "  XtSetArg(args[n], GLwNinstallBackground, TRUE); n++;\n"
                          "  gl = XtCreateManagedWidget(\"gl\", glwMDrawingAreaWidgetClass, "
                          "form1, args, n);\n"))
      << code;
}

}  // namespace
