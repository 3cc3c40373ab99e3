// The toggle-button type: project-file keys, the preview on the private
// Xvfb, the attribute page and OK, its answers and its generated code
// (golden files tests/types/golden/<case>.code).
#include "designer/disp.h"
#include "designer/visdialog.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/codewriter.h"
#include "model/tree_builder.h"
#include "support/compile_c.h"
#include "support/files.h"
#include "support/xtest.h"
#include "types/manager.h"
#include "types/toggle.h"
#include "types/typepage.h"
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace treetest;

namespace {

using quontest::Bytes;
using namespace quontest::prjbytes;

using quontest::Env;

/* A small XPM picture of the given size in the directory; its path. */
std::string WriteXpm(quontest::TempDir &dir, const char *name, int width, int height) {
  std::string path = dir.File(std::string(name) + ".xpm");
  std::ofstream out(path);
  out << "/* XPM */\nstatic char *" << name << "[] = {\"" << width << " " << height
      << " 1 1\", \"a c #ff0000\"";
  for (int y = 0; y < height; y++)
    out << ", \"" << std::string(static_cast<size_t>(width), 'a') << "\"";
  out << "};\n";
  return path;
}

/* ---- project-file keys --------------------------------------------------- */

class ToggleKeys : public quontest::TypeKeysTest {};

Bytes AllKeys() {
  return Key("Tg.Lbl") + Text("On") + Key("Tg.IndiC") + Int(1) + Key("Tg.Visi") + Int(0) +
         Key("Tg.Gad") + Int(1) + Key("Tg.Resource") + Int(0) + Key("Tg.IndiVis") + Int(0) +
         Key("Tg.Alignment") + Int(2) + Key("Tg.PixName") + Text("a.xpm") + Key("Tg.SelName") +
         Text("b.xpm") + Key("Tg.ReSize") + Int(0) + Key("Tg.PixF") + Int(1) + Key("Tg.SelF") +
         Int(1) + Key("Tg.Incl") + Int(0) + Key("Tg.InsName") + Text("c.xpm");
}

TEST_F(ToggleKeys, StoredRecordLoadsAndSavesBackUnchanged) {
  Bytes file = Header() + AllKeys() + EndMark();
  ASSERT_TRUE(quontest::WriteBytes(path_, file));
  WidRec w{};
  w.Typ = WT_TOGGLE;
  ASSERT_EQ(0, Load(&w));
  EXPECT_STREQ("On", PayloadText(&w, TOGGLE_LABEL_WORD));
  EXPECT_EQ(1, PayloadInt(&w, TOGGLE_SET_WORD));
  EXPECT_EQ(1, PayloadInt(&w, TOGGLE_GADGET_WORD));
  EXPECT_EQ(0, PayloadInt(&w, TOGGLE_INDICATOR_WORD));
  EXPECT_EQ(2, PayloadInt(&w, TOGGLE_ALIGN_WORD)) << "\"Tg.Alignment\" is read";
  EXPECT_STREQ("a.xpm", PayloadText(&w, TOGGLE_PIXNAME_WORD));
  EXPECT_STREQ("b.xpm", PayloadText(&w, TOGGLE_SELNAME_WORD));
  EXPECT_EQ(0, PayloadInt(&w, TOGGLE_INCL_WORD));
  EXPECT_STREQ("c.xpm", PayloadText(&w, TOGGLE_INSNAME_WORD));
  Save(&w);
  EXPECT_EQ(file, quontest::ReadBytes(path_));
  ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  EXPECT_EQ(nullptr, PayloadText(&w, TOGGLE_LABEL_WORD));
  EXPECT_EQ(nullptr, PayloadText(&w, TOGGLE_INSNAME_WORD));
}

/* Each key left out in turn: the four required ones end the read with 120
   (the abort code -120),
   the others take their defaults (a toggle without "Tg.ReSize" loads 0,
   though a new one has 1). */
TEST_F(ToggleKeys, MissingKeys) {
  struct Case {
    const char *key;
    int code;
    int word;
    int32_t value;
  } cases[] = {{"Tg.Lbl", -120, -1, 0},
               {"Tg.IndiC", -120, -1, 0},
               {"Tg.Visi", -120, -1, 0},
               {"Tg.Gad", -120, -1, 0},
               {"Tg.Resource", 0, TOGGLE_RESOURCE_WORD, 0},
               {"Tg.IndiVis", 0, TOGGLE_INDICATOR_WORD, 1},
               {"Tg.Alignment", 0, TOGGLE_ALIGN_WORD, 0},
               {"Tg.PixName", 0, TOGGLE_PIXNAME_WORD, 0},
               {"Tg.ReSize", 0, TOGGLE_RESIZE_WORD, 0},
               {"Tg.PixF", 0, TOGGLE_PIXF_WORD, 1},
               {"Tg.SelF", 0, TOGGLE_SELF_WORD, 1},
               {"Tg.Incl", 0, TOGGLE_INCL_WORD, 1},
               {"Tg.InsName", 0, TOGGLE_INSNAME_WORD, 0}};
  Bytes all = AllKeys();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    /* Cut the key's record out: its key and the value up to the next key. */
    std::string text(all.begin(), all.end());
    size_t at = text.find(std::string(c.key) + " ");
    ASSERT_NE(std::string::npos, at);
    size_t next = at + 25;
    size_t end = next + 9;
    if (std::string(c.key).find("Name") != std::string::npos || std::string(c.key) == "Tg.Lbl")
      end += static_cast<unsigned char>(text[next]);
    Bytes file = Header() + Bytes(all.begin(), all.begin() + static_cast<long>(at)) +
                 Bytes(all.begin() + static_cast<long>(end), all.end()) + EndMark();
    ASSERT_TRUE(quontest::WriteBytes(path_, file));
    WidRec w{};
    w.Typ = WT_TOGGLE;
    for (int i = 0; i < TOGGLE_WORDS; i++)
      if (i != TOGGLE_LABEL_WORD && i != TOGGLE_PIXNAME_WORD && i != TOGGLE_SELNAME_WORD &&
          i != TOGGLE_INSNAME_WORD)
        SetPayloadInt(&w, i, 7);
    EXPECT_EQ(c.code, Load(&w));
    if (c.code) {
      EXPECT_STREQ("toggle", GetProjectErrorModule());
    } else if (c.word == TOGGLE_PIXNAME_WORD || c.word == TOGGLE_INSNAME_WORD) {
      EXPECT_EQ(nullptr, PayloadText(&w, c.word));
    } else {
      EXPECT_EQ(c.value, PayloadInt(&w, c.word));
    }
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  }
}

/* A file that names the alignment with the short key only is read with it. */
TEST_F(ToggleKeys, ShortAlignmentKeyIsReadToo) {
  Bytes all = AllKeys();
  std::string text(all.begin(), all.end());
  size_t at = text.find("Tg.Alignment");
  ASSERT_NE(std::string::npos, at);
  Bytes shortKey = Key("Tg.Align");
  std::copy(shortKey.begin(), shortKey.end(), all.begin() + static_cast<long>(at));
  ASSERT_TRUE(quontest::WriteBytes(path_, Header() + all + EndMark()));
  WidRec w{};
  w.Typ = WT_TOGGLE;
  ASSERT_EQ(0, Load(&w));
  EXPECT_EQ(2, PayloadInt(&w, TOGGLE_ALIGN_WORD));
  ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
}

/* ---- preview, page and answers -------------------------------------------- */

class ToggleTest : public quontest::TypeDialogTest {
 protected:
  void SetUp() override {
    TypeDialogTest::SetUp();
    tg = Place("tg", WT_TOGGLE, 10, 20, 110, 50);
    ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, tg, nullptr));
    SetPayloadText(tg, TOGGLE_LABEL_WORD, S("Loud"));
  }
  long Int(Widget w, const char *name, size_t size) {
    return quontest::GetIntResource(w, name, size);
  }
  WidRec *tg = nullptr;
};

TEST_F(ToggleTest, NewRecordDefaults) {
  EXPECT_EQ(0, PayloadInt(tg, TOGGLE_ALIGN_WORD));
  EXPECT_EQ(1, PayloadInt(tg, TOGGLE_INDICATOR_WORD));
  EXPECT_EQ(1, PayloadInt(tg, TOGGLE_RESIZE_WORD));
  EXPECT_EQ(1, PayloadInt(tg, TOGGLE_PIXF_WORD));
  EXPECT_EQ(1, PayloadInt(tg, TOGGLE_SELF_WORD));
  EXPECT_EQ(1, PayloadInt(tg, TOGGLE_INCL_WORD));
  EXPECT_EQ(0, PayloadInt(tg, TOGGLE_SET_WORD));
  EXPECT_EQ(1, tg->Active);
  EXPECT_STREQ("tg", tg->ID);
  WidRec *fresh = Place(nullptr, WT_TOGGLE, 0, 0, 10, 10);
  ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, fresh, nullptr));
  ASSERT_NE(nullptr, fresh->ResName);
  EXPECT_EQ(0u, std::string(fresh->ResName).rfind("toggleButton", 0)) << fresh->ResName;
}

TEST_F(ToggleTest, PreviewShowsTheRecord) {
  /* Bare: fixed size, aligned at the beginning. */
  ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, tg, nullptr));
  EXPECT_EQ(xmToggleButtonWidgetClass, XtClass(tg->Live));
  EXPECT_EQ(100, Int(tg->Live, XmNwidth, sizeof(Dimension)));
  EXPECT_EQ(XmALIGNMENT_BEGINNING, Int(tg->Live, XmNalignment, sizeof(unsigned char)));
  XtDestroyWidget(tg->Live);

  /* Full: set, no indicator, a fixed size at the end; a widget even when
     the record is a gadget. */
  SetPayloadInt(tg, TOGGLE_SET_WORD, 1);
  SetPayloadInt(tg, TOGGLE_INDICATOR_WORD, 0);
  SetPayloadInt(tg, TOGGLE_RESIZE_WORD, 0);
  SetPayloadInt(tg, TOGGLE_ALIGN_WORD, XmALIGNMENT_END);
  SetPayloadInt(tg, TOGGLE_GADGET_WORD, 1);
  SetPayloadText(tg, TOGGLE_LABEL_WORD, S("Two\nlines"));
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, tg, nullptr));
  Widget b = tg->Live;
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(xmToggleButtonWidgetClass, XtClass(b));
  EXPECT_STREQ("toggleButton", XtName(b));
  EXPECT_TRUE(XmToggleButtonGetState(b));
  EXPECT_FALSE(Int(b, XmNindicatorOn, sizeof(unsigned char)));
  EXPECT_EQ(XmALIGNMENT_END, Int(b, XmNalignment, sizeof(unsigned char)));
  EXPECT_EQ(100, Int(b, XmNwidth, sizeof(Dimension)));
  EXPECT_EQ(30, Int(b, XmNheight, sizeof(Dimension)));
  XmString label = nullptr;
  XtVaGetValues(b, XmNlabelString, &label, nullptr);
  EXPECT_EQ(2, XmStringLineCount(label));
  XmStringFree(label);
  XtPointer data = nullptr;
  XtVaGetValues(b, XmNuserData, &data, nullptr);
  EXPECT_EQ(tg, data);
  XtDestroyWidget(b);
}

/* Pixmaps in the preview: a select pixmap only with a label pixmap, a file
   that does not load leaves the text, silently. */
TEST_F(ToggleTest, PreviewPixmaps) {
  quontest::TempDir dir("quon-toggle");
  std::string on = WriteXpm(dir, "on", 4, 4);
  struct Case {
    const char *pix, *sel;
    unsigned char type;
    bool select;
  } cases[] = {{on.c_str(), on.c_str(), XmPIXMAP, true},
               {nullptr, on.c_str(), XmSTRING, false},
               {"/nonexistent/none.xpm", on.c_str(), XmSTRING, true},
               {on.c_str(), "/nonexistent/none.xpm", XmPIXMAP, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.pix ? c.pix : "(none)") + " / " + c.sel);
    SetPayloadText(tg, TOGGLE_PIXNAME_WORD, c.pix ? S(c.pix) : nullptr);
    SetPayloadText(tg, TOGGLE_SELNAME_WORD, S(c.sel));
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, tg, nullptr));
    std::string said = testing::internal::GetCapturedStdout();
    said += testing::internal::GetCapturedStderr();
    EXPECT_EQ("", said);
    EXPECT_EQ(c.type, Int(tg->Live, XmNlabelType, sizeof(unsigned char)));
    Pixmap sel = 0;
    XtVaGetValues(tg->Live, XmNselectPixmap, &sel, nullptr);
    EXPECT_EQ(c.select, sel != XmUNSPECIFIED_PIXMAP && sel != 0);
    XtDestroyWidget(tg->Live);
  }
}

TEST_F(ToggleTest, Answers) {
  auto items = [&](int msg, int n) {
    std::vector<std::string> out;
    MsgGuard m;
    std::vector<XmString> list(static_cast<size_t>(n));
    m->items = list.data();
    m->count = n;
    EXPECT_EQ(1, ClassMessage(msg, nullptr, tg, m.get()));
    for (XmString s : list) {
      out.push_back(XmStringPlainText(s));
      XmStringFree(s);
    }
    return out;
  };
  EXPECT_EQ((std::vector<std::string>{"armCallback", "destroyCallback", "disarmCallback",
                                      "helpCallback", "valueChangedCallback"}),
            items(MSG_GET_CALLBACKS, 5));
  EXPECT_EQ((std::vector<std::string>{"int reason", "XEvent *event", "int set"}),
            items(MSG_GET_CBS_MEMBERS, 3));
  EXPECT_EQ((std::vector<std::string>{
                "XmToggleButtonGetState(Widget widget)",
                "XmToggleButtonSetState(Widget widget, Boolean state, Boolean notify)"}),
            items(MSG_GET_HELPFUNCS, 2));
  struct TextCase {
    int msg, count;
    const char *text;
  } texts[] = {{MSG_GET_CBS_TYPE, 0, "XmToggleButtonCallbackStruct"},
               {MSG_GET_DEFAULT_CALLBACK, 0, "valueChangedCallback"},
               {MSG_GET_CLASS_NAME, 0, "toggleButton"},
               {MSG_GET_CBS_MEMBER, 3, "cbs->set"},
               {MSG_GET_HELPFUNC, 2,
                "XmToggleButtonSetState(Widget widget, Boolean state, Boolean notify)"}};
  for (const TextCase &c : texts) {
    MsgGuard m;
    m->count = c.count;
    EXPECT_EQ(1, ClassMessage(c.msg, nullptr, tg, m.get()));
    EXPECT_STREQ(c.text, m->text) << MessageName(c.msg);
  }
  struct CountCase {
    int msg, count;
  } counts[] = {
      {MSG_GET_CALLBACK_COUNT, 5}, {MSG_GET_CBS_MEMBER_COUNT, 3}, {MSG_GET_HELPFUNC_COUNT, 2}};
  for (const CountCase &c : counts) {
    MsgGuard m;
    EXPECT_EQ(1, ClassMessage(c.msg, nullptr, tg, m.get()));
    EXPECT_EQ(c.count, m->count) << MessageName(c.msg);
  }
  MsgGuard m;
  ASSERT_EQ(1, ClassMessage(MSG_GET_LABEL_RESOURCE, nullptr, tg, m.get()));
  EXPECT_STREQ("labelString", m->resName);
  EXPECT_EQ(PayloadText(tg, TOGGLE_LABEL_WORD), m->resValue);
}

TEST_F(ToggleTest, CopyGivesOwnTexts) {
  SetPayloadText(tg, TOGGLE_PIXNAME_WORD, S("a.xpm"));
  SetPayloadText(tg, TOGGLE_INSNAME_WORD, S("c.xpm"));
  SetPayloadInt(tg, TOGGLE_ALIGN_WORD, 2);
  WidRec copy{};
  copy.Typ = WT_TOGGLE;
  MsgGuard m;
  m->copy = &copy;
  ASSERT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, tg, m.get()));
  for (int word : {int(TOGGLE_LABEL_WORD), int(TOGGLE_PIXNAME_WORD), int(TOGGLE_INSNAME_WORD)}) {
    EXPECT_STREQ(PayloadText(tg, word), PayloadText(&copy, word));
    EXPECT_NE(PayloadText(tg, word), PayloadText(&copy, word));
  }
  EXPECT_EQ(2, PayloadInt(&copy, TOGGLE_ALIGN_WORD));
  ClassMessage(MSG_FREE_DATA, nullptr, &copy, nullptr);
  /* Without a target nothing changes. */
  MsgGuard none;
  EXPECT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, tg, none.get()));
  EXPECT_STREQ("Loud", PayloadText(tg, TOGGLE_LABEL_WORD));
}

TEST_F(ToggleTest, PositionCodes) {
  struct Case {
    int resize, indicator, align, live, generated;
  } cases[] = {{1, 1, 0, POS_XY, POS_XY},   {1, 0, 2, POS_XY, POS_XY},
               {0, 1, 0, POS_XYW, POS_XY},  {0, 0, 0, POS_XYW, POS_XYW},
               {0, 1, 1, POS_XYW, POS_XYW}, {0, 1, 2, POS_XYW, POS_XYW}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.resize) + std::to_string(c.indicator) + std::to_string(c.align));
    SetPayloadInt(tg, TOGGLE_RESIZE_WORD, c.resize);
    SetPayloadInt(tg, TOGGLE_INDICATOR_WORD, c.indicator);
    SetPayloadInt(tg, TOGGLE_ALIGN_WORD, c.align);
    MsgGuard m;
    ClassMessage(MSG_SET_POSITION, nullptr, tg, m.get());
    EXPECT_EQ(c.live, m->state);
    quontest::Written([&](FILE *f) {
      MsgGuard g;
      g->file = f;
      EXPECT_EQ(1, ClassMessage(MSG_GENERATE_POSITION, nullptr, tg, g.get()));
      EXPECT_EQ(c.generated, g->state);
    });
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(0, ClassMessage(MSG_SET_POSITION, nullptr, tg, nullptr));
  EXPECT_NE(std::string::npos,
            testing::internal::GetCapturedStderr().find("ToggleSetPosition: MSG is NULL !!!"));
}

using Page = quontest::TypePage;

/* OK applies the page: the record takes the page, and the live toggle's
   state follows the Set toggle both ways at once. */
TEST_F(ToggleTest, PageAppliesToRecordAndLiveToggle) {
  SetPayloadInt(tg, TOGGLE_RESIZE_WORD, 0);
  SetPayloadInt(tg, TOGGLE_ALIGN_WORD, 2);
  SetPayloadInt(tg, TOGGLE_INCL_WORD, 0);
  SetPayloadText(tg, TOGGLE_SELNAME_WORD, S("sel.xpm"));
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, tg, nullptr));
  DispSetCommand(MODE_EDIT);
  for (int set : {1, 0}) {
    SCOPED_TRACE(set);
    Page page(form_);
    ASSERT_EQ(1, page.Open(tg));
    AttrDialogRec &r = page.rec;
    EXPECT_EQ(PayloadText(tg, TOGGLE_LABEL_WORD), page.Text(r.PageText));
    EXPECT_EQ("sel.xpm", page.Text(r.PageFields[1]));
    EXPECT_FALSE(XmToggleButtonGetState(r.PageFlags[1])) << "recompute size";
    EXPECT_EQ(!set, XmToggleButtonGetState(r.PageFlags[2])) << "set shows the record";
    EXPECT_EQ(2, VisDialog_GetAlignment(r.PageChoice));
    XmToggleButtonSetState(r.PageFlags[2], set ? True : False, False);
    XmToggleButtonSetState(r.PageFlags[3], False, False);
    page.SetText(r.PageText, "Quiet");
    page.Apply(tg, tg->Live);
    EXPECT_EQ(set, XmToggleButtonGetState(tg->Live)) << "the live state follows the page";
    EXPECT_EQ(set, PayloadInt(tg, TOGGLE_SET_WORD));
    EXPECT_EQ(0, PayloadInt(tg, TOGGLE_INDICATOR_WORD));
    EXPECT_FALSE(Int(tg->Live, XmNindicatorOn, sizeof(unsigned char)));
    EXPECT_STREQ("Quiet", PayloadText(tg, TOGGLE_LABEL_WORD));
    EXPECT_EQ("Quiet", quontest::GetLabelText(tg->Live));
    EXPECT_EQ(2, PayloadInt(tg, TOGGLE_ALIGN_WORD));
    EXPECT_EQ(0, PayloadInt(tg, TOGGLE_INCL_WORD)) << "\"Load when needed\" stays";
    EXPECT_STREQ("", PayloadText(tg, TOGGLE_PIXNAME_WORD));
    XtDestroyWidget(page.form);
  }
  XtDestroyWidget(tg->Live);
}

TEST_F(ToggleTest, NewPageAndQuickHelp) {
  WidRec *fresh = Place(nullptr, WT_TOGGLE, 0, 0, 10, 10);
  SetPayloadInt(fresh, TOGGLE_RESOURCE_WORD, 1);
  DispSetCommand(MODE_NEW);
  {
    Page page(form_);
    ASSERT_EQ(1, page.Open(fresh));
    EXPECT_EQ(std::string(fresh->ResName), page.Text(page.rec.ResNameField));
    EXPECT_EQ(std::string(fresh->ID), page.Text(page.rec.IdField));
    EXPECT_TRUE(XmToggleButtonGetState(page.rec.PageFlags[3])) << "indicator";
    EXPECT_EQ(0, PayloadInt(fresh, TOGGLE_RESOURCE_WORD));
    XtDestroyWidget(page.form);
  }
  tg->Qhelp_name = S("Says loud");
  SetPayloadInt(tg, TOGGLE_GADGET_WORD, 1);
  DispSetCommand(MODE_EDIT);
  Page page(form_);
  ASSERT_EQ(1, page.Open(tg));
  EXPECT_FALSE(XmToggleButtonGetState(page.rec.PageFlags[0]));
  EXPECT_FALSE(XtIsSensitive(page.rec.PageFlags[0]));
  MsgGuard m;
  m->page = &page.rec;
  ASSERT_EQ(1, ClassMessage(MSG_SET_DATA, nullptr, tg, m.get()));
  EXPECT_EQ(0, PayloadInt(tg, TOGGLE_GADGET_WORD));
  XtDestroyWidget(page.form);
}

/* ---- generated code ------------------------------------------------------ */

class ToggleCode : public ToggleTest {
 protected:
  std::string Generate(const std::vector<WidRec *> &records) {
    return quontest::Written([&](FILE *f) {
      for (WidRec *w : records) {
        MsgGuard m;
        m->file = f;
        m->dialog = dlg;
        WriteCode(f, "\n  n = 0;\n");
        EXPECT_EQ(1, ClassMessage(MSG_GENERATE_POSITION, nullptr, w, m.get()));
        m->state = 0;
        EXPECT_EQ(1, ClassMessage(MSG_GENERATE_WIDGET, nullptr, w, m.get()));
      }
    });
  }
  void Check(const std::string &name, const std::string &code, const std::string &decls) {
    std::string path = Env("QUON_SOURCE_DIR", ".") + "/tests/types/golden/" + name + ".code";
    if (Env("QUON_GOLDEN_UPDATE", "0") == "1") {
      std::ofstream(path) << code;
    } else {
      std::ifstream in(path);
      std::stringstream s;
      s << in.rdbuf();
      ASSERT_FALSE(s.str().empty()) << "no golden file " << path;
      EXPECT_EQ(s.str(), code) << name;
    }
    std::ostringstream c;
    c << "#include <Xm/XmAll.h>\n#include <X11/xpm.h>\n#include \"Xm/XQuon.h\"\n"
      << decls << "Widget form1";
    for (WidRec *w = root->Widgets; w; w = w->Next) c << ", " << w->ID;
    c << ";\nvoid create(Widget parent) {\n  Arg args[64];\n  Cardinal n = 0;\n"
         "  XmString tmpLabelString = NULL;\n"
      << code << "  (void)tmpLabelString; (void)args; (void)n;\n}\n";
    EXPECT_EQ(
        0, quontest::CompileC(c.str(), {"-std=gnu17", "-Wall", "-Werror",
                                        "-I" + Env("QUON_SOURCE_DIR", ".") + "/runtime/include"}))
        << c.str();
  }
};

TEST_F(ToggleCode, LabelsPixmapsAndGadgets) {
  prj->Options->GenLan = 1;
  prj->Options->FreeLabelStrings = 1;
  prj->Options->Lan = LAN_ANSI_C;
  /* tg: one-line label with a quote, recompute size. */
  SetPayloadText(tg, TOGGLE_LABEL_WORD, S("Say \"on\""));
  WidRec *two = Place("two", WT_TOGGLE, 10, 60, 110, 90);
  ClassMessage(MSG_NEW, nullptr, two, nullptr);
  SetPayloadText(two, TOGGLE_LABEL_WORD, S("First\nsecond"));
  SetPayloadInt(two, TOGGLE_RESIZE_WORD, 0);
  SetPayloadInt(two, TOGGLE_ALIGN_WORD, 1);
  SetPayloadInt(two, TOGGLE_SET_WORD, 1);
  SetPayloadInt(two, TOGGLE_INDICATOR_WORD, 0);
  /* Compiled in, label pixmap only: one status variable. */
  WidRec *incl = Place("incl", WT_TOGGLE, 120, 20, 160, 60);
  ClassMessage(MSG_NEW, nullptr, incl, nullptr);
  SetPayloadText(incl, TOGGLE_PIXNAME_WORD, S("/pics/some.dir/stone.xpm"));
  SetPayloadInt(incl, TOGGLE_RESIZE_WORD, 0);
  SetPayloadInt(incl, TOGGLE_ALIGN_WORD, 2);
  SetPayloadInt(incl, TOGGLE_GADGET_WORD, 1);
  /* Loaded, all three pixmaps. */
  WidRec *load = Place("load", WT_TOGGLE, 170, 20, 210, 60);
  ClassMessage(MSG_NEW, nullptr, load, nullptr);
  SetPayloadText(load, TOGGLE_PIXNAME_WORD, S("pics/on.xpm"));
  SetPayloadText(load, TOGGLE_SELNAME_WORD, S("pics/sel.xpm"));
  SetPayloadText(load, TOGGLE_INSNAME_WORD, S("pics/off.xpm"));
  SetPayloadInt(load, TOGGLE_INCL_WORD, 0);
  /* Select pixmap without label pixmap: not generated; quick help: no
     gadget. */
  WidRec *helped = Place("helped", WT_TOGGLE, 10, 100, 110, 130);
  ClassMessage(MSG_NEW, nullptr, helped, nullptr);
  SetPayloadText(helped, TOGGLE_SELNAME_WORD, S("sel.xpm"));
  SetPayloadInt(helped, TOGGLE_GADGET_WORD, 1);
  helped->Qhelp_name = S("Help");
  std::string code = Generate({tg, two, incl, load, helped});
  EXPECT_EQ(0, PayloadInt(helped, TOGGLE_GADGET_WORD)) << "generating clears the flag";
  Check("toggle_code", code, "static char *stone[] = {\"1 1 1 1\", \"a c #000000\", \"a\"};\n");

  /* Texts into the resource file instead: no label line. */
  prj->Options->GenLan = 0;
  std::string off = Generate({tg});
  EXPECT_EQ(std::string::npos, off.find("tmpLabelString")) << off;
  prj->ProResName = S("app");
  std::string res = quontest::Written([&](FILE *f) {
    MsgGuard m;
    m->file = f;
    EXPECT_EQ(1, ClassMessage(MSG_GENERATE_RESOURCES, nullptr, two, m.get()));
  });
  EXPECT_NE(std::string::npos, res.find(".two.labelString:   First")) << res;
  EXPECT_EQ(1, std::count(res.begin(), res.end(), '\n')) << res;
}

/* The menu toggle's code generation writes the same compiled-in block. */
TEST_F(ToggleCode, XpmDataBlockOnItsOwn) {
  prj->Options->Lan = LAN_ANSI_C;
  std::string out = quontest::Written([&](FILE *f) {
    MsgGuard m;
    m->file = f;
    ToggleGenXpmData(nullptr, tg, m.get(), "dir/on.xpm", nullptr, "off.xpm");
  });
  size_t calls = 0;
  for (size_t at = out.find("status = "); at != std::string::npos;
       at = out.find("status = ", at + 1))
    calls++;
  EXPECT_EQ(2u, calls) << out;
  EXPECT_NE(std::string::npos, out.find("    int status;")) << out;
  EXPECT_NE(std::string::npos, out.find("                                     on, "
                                        "&ToggleButtonPixmap, NULL, NULL);\n"))
      << out;
  EXPECT_NE(std::string::npos, out.find("off, &InsensitiveButtonPixmap")) << out;
  EXPECT_EQ(std::string::npos, out.find("SelectButtonPixmap")) << out;
}

}  // namespace
