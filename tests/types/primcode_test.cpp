// Generated code and project-file keys of the label, separator, arrow-button
// and user-widget types: golden creation code (tests/types/golden/<case>.code,
// QUON_GOLDEN_UPDATE=1 rewrites them) compiled in a wrapper, the keys in
// file order with their defaults and read codes, and one generated program
// with every type, built against libXquon and run on the private display.
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/gensource.h"
#include "generator/makefile.h"
#include "model/codewriter.h"
#include "model/destroy.h"
#include "model/fileops.h"
#include "model/prjfile.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/tree_builder.h"
#include "support/compile_c.h"
#include "support/files.h"
#include "support/install.h"
#include "support/process.h"
#include "support/xvfb.h"
#include "types/arrow.h"
#include "types/corewid.h"
#include "types/label.h"
#include "types/manager.h"
#include "types/payload.h"
#include "types/separator.h"
#include "types/static.h"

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

using quontest::ReadText;

/* One project with one dialog whose root is a static form "form1". */
class PrimCode : public ::testing::Test {
 protected:
  // Builds the tree the tests add records to. GenLan is 1 so that label texts are written into the
  // creation code; LabelTextsSizesAndGadgets switches it to 0 for the opposite case. The project
  // becomes current only once its dialog and root are in place.
  void SetUp() override {
    prj = Prj();
    prj->Options->Lan = LAN_ANSI_C;
    prj->Options->GenLan = 1;
    prj->ProResName = S("App");
    dlg = Append(&prj->Dialogs, Dlg("Main"));
    root = Append(&dlg->Containers, Ct("form1"));
    root->Self->Typ = WT_STATIC;
    root->Self->Right = 400;
    root->Self->Bottom = 300;
    SetPayloadInt(root->Self, 0, 10);
    SetCurrentProject(prj);
  }
  void TearDown() override {
    // The current-project pointer is cleared before the tree is freed, so that it does not dangle
    // between tests. The project owns the dialog, the root and the records made by Add, so a test
    // must not free those itself.
    SetCurrentProject(nullptr);
    FreeProject(prj);
  }
  // The last four arguments are edges, not sizes: Add("sized", WT_LABEL, 10, 20, 110, 40) gives a
  // record 100 wide and 20 high. The record is linked below the root, which is where Check later
  // finds the names it has to declare.
  WidRec *Add(const char *id, int typ, int left, int top, int right, int bottom) {
    WidRec *w = Put(root, W(id, typ));
    w->Left = left;
    w->Top = top;
    w->Right = right;
    w->Bottom = bottom;
    w->Active = 1;
    return w;
  }
  /* What the generator writes for each record: the argument reset, the
     position and the creation code. */
  std::string Generate(const std::vector<WidRec *> &records) {
    return quontest::Written([&](FILE *f) {
      for (WidRec *w : records) {
        // Each record gets a message of its own, so that nothing one handler leaves in it reaches
        // the next record.
        MsgGuard m;
        m->file = f;
        m->dialog = dlg;
        // Each record's arguments are counted from zero again, because the generated lines fill
        // one shared args array through n.
        WriteCode(f, "\n  n = 0;\n");
        EXPECT_EQ(1, ClassMessage(MSG_GENERATE_POSITION, nullptr, w, m.get()));
        // The position handler leaves its position code in state, as the separator test below
        // reads it. It is cleared here because the same message is sent on with
        // MSG_GENERATE_WIDGET, which must not take the old code as input.
        m->state = 0;
        EXPECT_EQ(1, ClassMessage(MSG_GENERATE_WIDGET, nullptr, w, m.get()));
      }
    });
  }
  /* Compares with the golden file and compiles the code inside a creation
     function that declares the records' variables. */
  void Check(const std::string &name, const std::string &code) {
    std::string path = Env("QUON_SOURCE_DIR", ".") + "/tests/types/golden/" + name + ".code";
    // In update mode the golden file is rewritten and nothing is compared, yet the code is still
    // compiled below, so a new golden text that does not compile fails at once.
    if (Env("QUON_GOLDEN_UPDATE", "0") == "1") {
      std::ofstream(path) << code;
    } else {
      std::string expected = ReadText(path);
      // A failed ASSERT leaves only Check, so the compile step is skipped while the calling test
      // goes on with its next statement.
      ASSERT_FALSE(expected.empty()) << "no golden file " << path;
      EXPECT_EQ(expected, code) << name;
    }
    std::ostringstream c;
    c << "#include <Xm/XmAll.h>\n#include \"Xm/XQuon.h\"\nWidget form1";
    // The variables come from the root's whole list, not from the vector given to Generate. That
    // does no harm when a test generates only some of them, since an unused variable with external
    // linkage brings no warning.
    for (WidRec *w = root->Widgets; w; w = w->Next) c << ", " << w->ID;
    // The wrapper supplies the names the generated lines rely on: args, n and tmpLabelString. Code
    // for separators or arrows does not touch the string, so the casts to void at the end keep
    // -Wall together with -Werror from rejecting the wrapper itself. The array bounds one record
    // to 64 arguments, as n restarts for each.
    c << ";\nvoid create(void) {\n  Arg args[64];\n  Cardinal n = 0;\n"
         "  XmString tmpLabelString = NULL;\n"
      << code << "  (void)tmpLabelString; (void)args; (void)n;\n}\n";
    // Zero is the compiler's success status. With -Werror a mere warning in the generated lines
    // fails the test, and the complete wrapped source is then printed, so that positions in the
    // compiler's messages can be looked up.
    EXPECT_EQ(
        0, quontest::CompileC(c.str(), {"-std=gnu17", "-Wall", "-Werror",
                                        "-I" + Env("QUON_SOURCE_DIR", ".") + "/runtime/include"}))
        << c.str();
  }

  // Only prj is owned here; dlg and root point into its tree and go with it in TearDown. SetUp
  // sets all three anew for each test.
  PrjRec *prj;
  DlgRec *dlg;
  CtRec *root;
};

// Four records cover the variants together: quotes inside a text with recomputed size, a text of
// two lines, a gadget without a text, and a gadget flag that meets a quick-help text. The order
// given to Generate is the order in the golden file.
TEST_F(PrimCode, LabelTextsSizesAndGadgets) {
  prj->Options->FreeLabelStrings = 1;
  WidRec *sized = Add("sized", WT_LABEL, 10, 20, 110, 40);
  SetPayloadText(sized, LABEL_TEXT_WORD, S("Name \"x\":"));
  SetPayloadInt(sized, LABEL_RECOMPUTE_WORD, 1);
  SetPayloadInt(sized, LABEL_ALIGN_WORD, 1);
  WidRec *two = Add("two", WT_LABEL, 10, 50, 160, 90);
  SetPayloadText(two, LABEL_TEXT_WORD, S("First\nsecond"));
  SetPayloadInt(two, LABEL_ALIGN_WORD, 0);
  WidRec *gadget = Add("gadget", WT_LABEL, 200, 20, 300, 40);
  SetPayloadInt(gadget, LABEL_GADGET_WORD, 1);
  SetPayloadInt(gadget, LABEL_ALIGN_WORD, 2);
  WidRec *helped = Add("helped", WT_LABEL, 200, 50, 300, 70);
  SetPayloadText(helped, LABEL_TEXT_WORD, S("Help"));
  SetPayloadInt(helped, LABEL_GADGET_WORD, 1);
  helped->Qhelp_name = S("Says help");
  std::string code = Generate({sized, two, gadget, helped});
  // Generating writes to the record: a label with a quick-help text cannot stay a gadget, so the
  // handler resets the flag set above. The check therefore has to follow Generate.
  EXPECT_EQ(0, PayloadInt(helped, LABEL_GADGET_WORD)) << "generating clears the flag";
  Check("label_code", code);

  /* Texts into the resource file instead: no label code, no free. */
  prj->Options->GenLan = 0;
  // Only the text moves out of the code when GenLan is 0. The recompute line checked below must
  // still be written, which shows that the option does not suppress the label's other arguments.
  std::string off = Generate({sized});
  EXPECT_EQ(std::string::npos, off.find("tmpLabelString")) << off;
  EXPECT_NE(std::string::npos, off.find("  XtSetArg(args[n], XmNrecomputeSize, TRUE ); n++;\n"));
  /* Labels but no freeing. */
  prj->Options->GenLan = 1;
  prj->Options->FreeLabelStrings = 0;
  // With FreeLabelStrings at 0 the string is still built and passed as an argument, and just the
  // freeing call is left out.
  std::string kept = Generate({sized});
  EXPECT_NE(std::string::npos, kept.find("XmNlabelString, tmpLabelString")) << kept;
  EXPECT_EQ(std::string::npos, kept.find("XmStringFree")) << kept;
}

TEST_F(PrimCode, LabelResourceLineStaysOneLine) {
  WidRec *w = Add("two", WT_LABEL, 10, 50, 160, 90);
  // Runs the resource message afresh on each call, so the same lambda shows the output before and
  // after the record gets its text.
  auto lines = [&]() {
    return quontest::Written([&](FILE *f) {
      MsgGuard m;
      m->file = f;
      EXPECT_EQ(1, ClassMessage(MSG_GENERATE_RESOURCES, nullptr, w, m.get()));
    });
  };
  EXPECT_EQ("", lines()) << "no text, no line";
  SetPayloadText(w, LABEL_TEXT_WORD, S("First\nsecond"));
  std::string out = lines();
  // A raw line break in the value would end the resource entry and turn "second" into a line of
  // its own. Exactly one line break may appear, the one that closes the entry.
  EXPECT_EQ(1, std::count(out.begin(), out.end(), '\n')) << out;
  EXPECT_NE(std::string::npos, out.find(".two.labelString:   First")) << out;
}

// The first half covers the creation code, again with a gadget flag that a quick-help text clears.
// The second half reuses the plain record and asks only for its position code.
TEST_F(PrimCode, SeparatorLinesAndPositionCodes) {
  WidRec *plain = Add("plain", WT_SEPARATOR, 10, 20, 210, 30);
  SetPayloadInt(plain, SEPARATOR_ORIENTATION_WORD, XmHORIZONTAL);
  SetPayloadInt(plain, SEPARATOR_TYPE_WORD, XmSHADOW_ETCHED_IN);
  WidRec *upright = Add("upright", WT_SEPARATOR, 220, 20, 230, 220);
  SetPayloadInt(upright, SEPARATOR_ORIENTATION_WORD, XmVERTICAL);
  SetPayloadInt(upright, SEPARATOR_TYPE_WORD, XmDOUBLE_LINE);
  SetPayloadInt(upright, SEPARATOR_MARGIN_WORD, 5);
  SetPayloadInt(upright, SEPARATOR_GADGET_WORD, 1);
  WidRec *helped = Add("helped", WT_SEPARATOR, 10, 40, 210, 50);
  SetPayloadInt(helped, SEPARATOR_ORIENTATION_WORD, XmHORIZONTAL);
  SetPayloadInt(helped, SEPARATOR_TYPE_WORD, XmNO_LINE);
  SetPayloadInt(helped, SEPARATOR_GADGET_WORD, 1);
  helped->Qhelp_name = S("Nothing");
  Check("separator_code", Generate({plain, upright, helped}));
  EXPECT_EQ(0, PayloadInt(helped, SEPARATOR_GADGET_WORD));

  /* Position codes by orientation and attachments across the line. */
  AttRec form{ATTACH_FORM, 0, 0, nullptr};
  AttRec none{ATTACH_NONE, 0, 0, nullptr};
  struct Case {
    int orientation, side;
    AttRec *att;
    int code;
  } cases[] = {
      {XmHORIZONTAL, -1, nullptr, POS_XYW},        {XmHORIZONTAL, ATT_TOP, &form, POS_XYWH},
      {XmHORIZONTAL, ATT_BOTTOM, &form, POS_XYWH}, {XmHORIZONTAL, ATT_LEFT, &form, POS_XYW},
      {XmHORIZONTAL, ATT_TOP, &none, POS_XYW},     {XmVERTICAL, -1, nullptr, POS_XYH},
      {XmVERTICAL, ATT_LEFT, &form, POS_XYWH},     {XmVERTICAL, ATT_RIGHT, &form, POS_XYWH},
      {XmVERTICAL, ATT_TOP, &form, POS_XYH}};
  // A line gets its length from the record, and its thickness only when it is attached across its
  // direction. A horizontal line gives POS_XYW, becomes POS_XYWH with a form attachment at the top
  // or bottom, and stays POS_XYW with one at the left. ATTACH_NONE counts as no attachment. A
  // vertical line behaves the same way with the sides exchanged.
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.orientation) + " side " + std::to_string(c.side));
    SetPayloadInt(plain, SEPARATOR_ORIENTATION_WORD, c.orientation);
    if (c.side >= 0) plain->Att[c.side] = c.att;
    quontest::Written([&](FILE *f) {
      MsgGuard m;
      m->file = f;
      EXPECT_EQ(1, ClassMessage(MSG_GENERATE_POSITION, nullptr, plain, m.get()));
      EXPECT_EQ(c.code, m->state);
    });
    // The attachment records are locals of this test. Taking the pointer out again lets the next
    // case start unattached and leaves no address of a local in the tree that TearDown frees.
    if (c.side >= 0) plain->Att[c.side] = nullptr;
  }
}

// The three arrows separate the gadget flag from the quick-help rule: "right" stays a gadget, "up"
// is a widget from the start, and "helped" asks for a gadget but loses the flag through its text.
TEST_F(PrimCode, ArrowDirectionsClicksAndGadgets) {
  WidRec *right = Add("right", WT_ARROW, 10, 20, 40, 50);
  SetPayloadInt(right, ARROW_DIRECTION_WORD, XmARROW_RIGHT);
  SetPayloadInt(right, ARROW_MULTICLICK_WORD, 0);
  SetPayloadInt(right, ARROW_GADGET_WORD, 1);
  WidRec *up = Add("up", WT_ARROW, 50, 20, 80, 50);
  SetPayloadInt(up, ARROW_DIRECTION_WORD, XmARROW_UP);
  SetPayloadInt(up, ARROW_MULTICLICK_WORD, 1);
  WidRec *helped = Add("helped", WT_ARROW, 90, 20, 120, 50);
  SetPayloadInt(helped, ARROW_DIRECTION_WORD, XmARROW_DOWN);
  SetPayloadInt(helped, ARROW_MULTICLICK_WORD, 1);
  SetPayloadInt(helped, ARROW_GADGET_WORD, 1);
  helped->Qhelp_name = S("Down");
  Check("arrow_code", Generate({right, up, helped}));
  EXPECT_EQ(0, PayloadInt(helped, ARROW_GADGET_WORD));
}

TEST_F(PrimCode, UserWidgetClassPointerVerbatim) {
  // One record has no class text at all and another has an empty one. Both must fall back to
  // xmPrimitiveWidgetClass, and the fallback is stored in the record during generation, while the
  // class given to "named" is written as it stands.
  WidRec *blank = Add("blank", WT_USER_WIDGET, 10, 20, 110, 70);
  WidRec *named = Add("named", WT_USER_WIDGET, 120, 20, 220, 70);
  SetPayloadText(named, COREWID_CLASS_WORD, S("xmLabelWidgetClass"));
  WidRec *empty = Add("empty", WT_USER_WIDGET, 230, 20, 330, 70);
  SetPayloadText(empty, COREWID_CLASS_WORD, S(""));
  Check("corewid_code", Generate({blank, named, empty}));
  EXPECT_STREQ("xmPrimitiveWidgetClass", PayloadText(blank, COREWID_CLASS_WORD))
      << "the record keeps the class it was generated with";
  EXPECT_STREQ("xmPrimitiveWidgetClass", PayloadText(empty, COREWID_CLASS_WORD));
}

/* ---- project-file keys ------------------------------------------------- */

class PrimFile : public ::testing::Test {
 protected:
  // A failed ASSERT in Save returns with the project file still open. Closing here keeps such a
  // failure from spilling into the next test; after a normal run the file has already been closed.
  void TearDown() override { CloseProjectFile(); }
  void Save(WidRec *w) {
    ASSERT_EQ(OpenProjectFile(path_.c_str(), PRJ_OPEN_WRITE), 1);
    ASSERT_EQ(WriteProjectHeader(), 1);
    EXPECT_EQ(ClassMessage(MSG_SAVE_WIDGETS, nullptr, w, MsgGuard().get()), 1);
    // Writes the key that follows the type's own ones, in the place of EndMark() in the hand-made
    // files. Without it the comparison of whole files in the round-trip test could not match.
    FileOps.WriteInt("Next.Key", 1, "test", 0);
    ASSERT_EQ(CloseProjectFile(), 1);
  }
  /* Loads the type's keys; the code the read ended with (0: it went on to
     the end mark). */
  int Load(WidRec *w) {
    EXPECT_EQ(OpenProjectFile(path_.c_str(), PRJ_OPEN_READ), 1);
    int version, release, code = 0;
    EXPECT_EQ(CheckProjectHeader(&version, &release), 1);
    // A missing required key leaves the handler by a ProjectFileAbort, and its code becomes the
    // result. Otherwise the next key is read too, which shows that the handler consumed exactly
    // its own keys and that looking for an absent optional key did not swallow the one behind it.
    try {
      EXPECT_EQ(ClassMessage(MSG_LOAD_WIDGETS, nullptr, w, MsgGuard().get()), 1);
      int32_t next = 0;
      EXPECT_EQ(FileOps.ReadInt("Next.Key", &next, "test", 0), 1);
    } catch (const ProjectFileAbort &abort) {
      code = abort.Code();
    }
    // Reached on both ways out of the try block, so the file can be opened again for Save or for
    // the next case.
    CloseProjectFile();
    return code;
  }
  // Must stay declared before path_, whose initialiser calls dir_.File(): members are initialised
  // in the order of their declaration.
  quontest::TempDir dir_{"quon-primfile"};
  std::string path_ = dir_.File("p.prj");
};

struct KeyCase {
  int typ;
  Bytes keys;   /* every key, in file order */
  int required; /* keys that end the read when absent, from the first */
  int readCode; /* the code a missing required key ends the read with */
  // Compared with GetProjectErrorModule() after a read that ended early, and used to label the
  // cases in failure output.
  const char *module;
};

// The order of the keys matters, since required counts from the front. The label has five keys of
// which four are required, so only Lbl.Resource may be absent; the user widget has none that is
// required, so its readCode is not used.
std::vector<KeyCase> KeyCases() {
  return {
      {WT_LABEL,
       Key("Lbl.Lbl") + Text("Name") + Key("Lbl.RSze") + Int(1) + Key("Lbl.Algn") + Int(2) +
           Key("Lbl.Gad") + Int(1) + Key("Lbl.Resource") + Int(0),
       4, -130, "label"},
      {WT_SEPARATOR,
       Key("Separator.Margin") + Int(5) + Key("Separator.Orientation") + Int(1) +
           Key("Separator.Type") + Int(2) + Key("Separator.IsGadget") + Int(1),
       4, -1, "separator"},
      {WT_ARROW, Key("Arw.ADir") + Int(3) + Key("Arw.MClick") + Int(0) + Key("Arw.IsGad") + Int(1),
       3, -1, "arrow"},
      {WT_USER_WIDGET, Key("CWid.Cpoint") + Text("xmLabelWidgetClass"), 0, 0, "corewid"},
  };
}

/* A record built by hand from the key table loads and saves back into the
   same bytes. */
TEST_F(PrimFile, HandMadeRecordsLoadAndSaveBackUnchanged) {
  for (const KeyCase &c : KeyCases()) {
    SCOPED_TRACE(c.module);
    // The file is put together without the writer under test, so an error made alike in saving and
    // loading cannot hide itself. For the bytes to match after Save, the optional keys must be
    // written as well.
    Bytes file = Header() + c.keys + EndMark();
    ASSERT_TRUE(quontest::WriteBytes(path_, file));
    WidRec w{};
    w.Typ = c.typ;
    EXPECT_EQ(0, Load(&w));
    Save(&w);
    EXPECT_EQ(file, quontest::ReadBytes(path_));
    // The record itself lives on the stack; the message releases just what loading hung into its
    // payload. It has to come after Save, which still reads those texts.
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  }
}

TEST_F(PrimFile, LoadedValues) {
  for (const KeyCase &c : KeyCases()) {
    ASSERT_TRUE(quontest::WriteBytes(path_, Header() + c.keys + EndMark()));
    WidRec w{};
    w.Typ = c.typ;
    ASSERT_EQ(0, Load(&w));
    // Checks each value in its own payload word. The round trip alone would not notice two keys
    // that are swapped in the same way when reading and when writing.
    switch (c.typ) {
      case WT_LABEL:
        EXPECT_STREQ("Name", PayloadText(&w, LABEL_TEXT_WORD));
        EXPECT_EQ(1, PayloadInt(&w, LABEL_RECOMPUTE_WORD));
        EXPECT_EQ(2, PayloadInt(&w, LABEL_ALIGN_WORD));
        EXPECT_EQ(1, PayloadInt(&w, LABEL_GADGET_WORD));
        break;
      case WT_SEPARATOR:
        EXPECT_EQ(5, PayloadInt(&w, SEPARATOR_MARGIN_WORD));
        EXPECT_EQ(1, PayloadInt(&w, SEPARATOR_ORIENTATION_WORD));
        EXPECT_EQ(2, PayloadInt(&w, SEPARATOR_TYPE_WORD));
        EXPECT_EQ(1, PayloadInt(&w, SEPARATOR_GADGET_WORD));
        break;
      case WT_ARROW:
        EXPECT_EQ(3, PayloadInt(&w, ARROW_DIRECTION_WORD));
        EXPECT_EQ(0, PayloadInt(&w, ARROW_MULTICLICK_WORD));
        EXPECT_EQ(1, PayloadInt(&w, ARROW_GADGET_WORD));
        break;
      default:
        EXPECT_STREQ("xmLabelWidgetClass", PayloadText(&w, COREWID_CLASS_WORD));
        break;
    }
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  }
}

/* Each required key left out ends the read with the type's code; the
   optional ones take their defaults. */
TEST_F(PrimFile, MissingKeys) {
  for (const KeyCase &c : KeyCases()) {
    /* Split the keys into their records: each is a key and its value. */
    std::vector<Bytes> records;
    size_t at = 0;
    while (at < c.keys.size()) {
      // A key takes a fixed PRJ_KEY_SIZE bytes whatever the length of its name, so the value
      // begins at a known distance from the key.
      size_t next = at + PRJ_KEY_SIZE;
      /* the value: an integer (9 bytes) or a text (integer length, bytes) */
      Bytes rest(c.keys.begin() + static_cast<long>(next), c.keys.end());
      std::string key(c.keys.begin() + static_cast<long>(at),
                      c.keys.begin() + static_cast<long>(next));
      // Nine bytes hold an integer value. For a text they hold its length, and that many bytes
      // follow; the length is taken from the first byte, which is enough for the short texts in
      // KeyCases().
      size_t value = 9;
      // The key string is the whole fixed-size field, longer than the name in it, so the name is
      // compared as a prefix. A new text key in KeyCases() has to be added here, or the split goes
      // wrong from that record on.
      if (key.rfind("Lbl.Lbl", 0) == 0 || key.rfind("CWid.Cpoint", 0) == 0)
        value += static_cast<size_t>(rest[0]);
      records.emplace_back(c.keys.begin() + static_cast<long>(at),
                           c.keys.begin() + static_cast<long>(next + value));
      at = next + value;
    }
    for (size_t skip = 0; skip < records.size(); skip++) {
      SCOPED_TRACE(std::string(c.module) + " without record " + std::to_string(skip));
      Bytes file = Header();
      for (size_t i = 0; i < records.size(); i++)
        if (i != skip) file = file + records[i];
      ASSERT_TRUE(quontest::WriteBytes(path_, file + EndMark()));
      WidRec w{};
      w.Typ = c.typ;
      // Word 4 starts at 7 instead of the zero that WidRec{} gives, so a default of 0 stored there
      // can be told from a word that was merely left alone.
      SetPayloadInt(&w, 4, 7);
      int code = Load(&w);
      // For the label, leaving out record 0, 1, 2 or 3 ends the read with -130, while leaving out
      // record 4 lets it run through with the resource word at 0. For the user widget required is
      // 0, so even its single key may go and the class takes its default.
      if (static_cast<int>(skip) < c.required) {
        EXPECT_EQ(c.readCode, code);
        EXPECT_STREQ(c.module, GetProjectErrorModule());
      } else {
        EXPECT_EQ(0, code);
        if (c.typ == WT_LABEL) {
          EXPECT_EQ(0, PayloadInt(&w, LABEL_RESOURCE_WORD));
        }
        if (c.typ == WT_USER_WIDGET) {
          EXPECT_STREQ("xmPrimitiveWidgetClass", PayloadText(&w, COREWID_CLASS_WORD));
        }
      }
      ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
    }
  }
}

/* ---- whole projects ------------------------------------------------------ */

/* The main dialog "MainDlg" on the static form "form" with every type in
   its interesting settings. */
DlgRec *EveryType(PrjRec *prj) {
  // The records are added in a fixed order: two labels, separator, arrow, user widget.
  // SavedAndLoadedAndCutShort walks the loaded list by that order, and the generated program's
  // code refers to the ids, so a change here has to be followed in both.
  DlgRec *dlg = Append(&prj->Dialogs, Dlg("MainDlg"));
  dlg->Main = 1;
  dlg->Width = 400;
  dlg->Height = 300;
  CtRec *form = Ct("form", WT_STATIC, 0, 0, 400, 300);
  form->Self->Active = 1;
  SetPayloadInt(form->Self, 0, 10);
  dlg->Containers = form;
  auto add = [&](const char *id, int typ, int l, int t, int r, int b) {
    WidRec *w = Put(form, W(id, typ));
    w->Left = l;
    w->Top = t;
    w->Right = r;
    w->Bottom = b;
    w->Active = 1;
    return w;
  };
  WidRec *sized = add("sizedLabel", WT_LABEL, 10, 10, 200, 40);
  SetPayloadText(sized, LABEL_TEXT_WORD, S("Name:"));
  SetPayloadInt(sized, LABEL_RECOMPUTE_WORD, 1);
  SetPayloadInt(sized, LABEL_ALIGN_WORD, 1);
  WidRec *two = add("twoLabel", WT_LABEL, 10, 50, 160, 100);
  SetPayloadText(two, LABEL_TEXT_WORD, S("First \"line\"\nsecond"));
  SetPayloadInt(two, LABEL_ALIGN_WORD, 0);
  // The callback prints when the label is destroyed. Its output in the generated program shows
  // that the callback was both written and registered, which no resource query would tell.
  CbRec *cb = AddCb(two, Cb("labelGone",
                            "static void labelGone(Widget parent, XtPointer data, "
                            "XmAnyButtonCallbackStruct *cbs)\n{\n"
                            "  printf(\"destroyed %s\\n\", XtName(parent));\n}"));
  cb->CbTyp = S("destroyCallback");
  cb->Generate = 1;
  WidRec *line = add("upright", WT_SEPARATOR, 220, 10, 230, 210);
  SetPayloadInt(line, SEPARATOR_ORIENTATION_WORD, XmVERTICAL);
  SetPayloadInt(line, SEPARATOR_TYPE_WORD, XmSHADOW_ETCHED_IN);
  SetPayloadInt(line, SEPARATOR_MARGIN_WORD, 5);
  WidRec *arrow = add("rightArrow", WT_ARROW, 250, 10, 290, 50);
  SetPayloadInt(arrow, ARROW_DIRECTION_WORD, XmARROW_RIGHT);
  SetPayloadInt(arrow, ARROW_MULTICLICK_WORD, 0);
  SetPayloadInt(arrow, ARROW_GADGET_WORD, 1);
  WidRec *user = add("userLabel", WT_USER_WIDGET, 250, 100, 350, 140);
  SetPayloadText(user, COREWID_CLASS_WORD, S("xmLabelWidgetClass"));
  return dlg;
}

class PrimProject : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(0);
    prj = Prj();
    prj->Options->Lan = LAN_ANSI_C;
    prj->ProResName = S("Prims");
    // The project that was current before is remembered and put back in TearDown, so the fixture
    // leaves the global state as it found it.
    saved_ = GetCurrentProject();
    SetCurrentProject(prj);
    SetCodeLine(1);
  }
  void TearDown() override {
    SetCurrentProject(saved_);
    FreeProject(prj);
    ReleaseProjectLocks();
  }
  PrjRec *prj = nullptr;
  quontest::TempDir dir_{"quon-primprj"};

 private:
  PrjRec *saved_ = nullptr;
};

/* A whole project with every type reads back with its values; a file cut
   inside the label's record ends the read with the label's code. */
TEST_F(PrimProject, SavedAndLoadedAndCutShort) {
  EveryType(prj);
  std::string path = dir_.File("prims.prj");
  ASSERT_EQ(1, SaveProject(prj, path.c_str(), 0));
  // LoadProject fills a record that the caller allocates, and the caller frees it with
  // FreeProject. This holds for the failed load further down as well.
  PrjRec *back = DBG_NEW(PrjRec);
  ASSERT_EQ(LOAD_READ, LoadProject(path.c_str(), dir_.Path().c_str(), back, LOAD_ALL, 0));
  ASSERT_TRUE(back->Dialogs && back->Dialogs->Containers);
  WidRec *w = back->Dialogs->Containers->Widgets;
  ASSERT_NE(nullptr, w);
  EXPECT_STREQ("Name:", PayloadText(w, LABEL_TEXT_WORD));
  w = w->Next;
  EXPECT_STREQ("First \"line\"\nsecond", PayloadText(w, LABEL_TEXT_WORD));
  w = w->Next;
  EXPECT_EQ(5, PayloadInt(w, SEPARATOR_MARGIN_WORD));
  w = w->Next;
  EXPECT_EQ(XmARROW_RIGHT, PayloadInt(w, ARROW_DIRECTION_WORD));
  w = w->Next;
  EXPECT_STREQ("xmLabelWidgetClass", PayloadText(w, COREWID_CLASS_WORD));
  FreeProject(back);

  /* Cut after the label's text: its next key is missing. */
  Bytes bytes = quontest::ReadBytes(path);
  std::string all(bytes.begin(), bytes.end());
  // Finds the first label's second key and cuts the file just before it. The text key ahead of it
  // stays whole, so the read gets into the label's record and then runs out of file where a
  // required key should stand.
  size_t at = all.find("Lbl.RSze");
  ASSERT_NE(std::string::npos, at);
  ASSERT_TRUE(
      quontest::WriteBytes(path, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(at))));
  PrjRec *cut = DBG_NEW(PrjRec);
  // The load reports its error on standard output, so the capture has to surround the call. The
  // -130 looked for below is the same code KeyCases() lists for the label.
  testing::internal::CaptureStdout();
  int rc = LoadProject(path.c_str(), dir_.Path().c_str(), cut, LOAD_ALL, 0);
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(LOAD_READ, rc);
  EXPECT_NE(std::string::npos, printed.find(" in label")) << printed;
  EXPECT_NE(std::string::npos, printed.find("Error -130 in line ")) << printed;
  FreeProject(cut);
}

/* The generated program with every type, compiled with every warning,
   linked against libXquon and run on the private display: its finalisation
   code prints each widget's class and the resources that matter. */
TEST_F(PrimProject, GeneratedProgramCreatesEveryType) {
  prj->Options->GenMain = 1;
  prj->Options->GenXm = 1;
  prj->Options->GenLan = 1;
  prj->Options->FreeLabelStrings = 1;
  // The code in Finit reads core_class.class_name through XtClass(), and that structure is
  // declared only in the private Intrinsics header; stdio.h is there for its printf calls.
  prj->Header = S("#include <stdio.h>\n#include <X11/IntrinsicP.h>\n");
  DlgRec *dlg = EveryType(prj);
  // The code runs inside the generated program, where the records' ids are widget variables. It
  // ends with exit(0), so the program stops by itself and Capture does not wait on an event loop.
  dlg->Finit = S(
      "  {\n"
      "    Widget all[5];\n"
      "    int i;\n"
      "    Dimension width, margin;\n"
      "    unsigned char value, other;\n"
      "    Boolean recompute;\n"
      "    XmString label;\n"
      "    all[0] = sizedLabel; all[1] = twoLabel; all[2] = upright;\n"
      "    all[3] = rightArrow; all[4] = userLabel;\n"
      "    for (i = 0; i < 5; i++)\n"
      "      printf(\"%s %s\\n\", XtName(all[i]), XtClass(all[i])->core_class.class_name);\n"
      "    XtVaGetValues(sizedLabel, XmNrecomputeSize, &recompute, NULL);\n"
      "    printf(\"sizedLabel recompute %d\\n\", (int)recompute);\n"
      "    XtVaGetValues(twoLabel, XmNwidth, &width, XmNalignment, &value,\n"
      "                  XmNlabelString, &label, NULL);\n"
      "    printf(\"twoLabel width %d alignment %d lines %d\\n\", (int)width, (int)value,\n"
      "           XmStringLineCount(label));\n"
      "    XmStringFree(label);\n"
      "    XtVaGetValues(upright, XmNorientation, &value, XmNmargin, &margin, XmNheight, &width,\n"
      "                  NULL);\n"
      "    printf(\"upright orientation %d margin %d height %d\\n\", (int)value, (int)margin,\n"
      "           (int)width);\n"
      "    XtVaGetValues(rightArrow, XmNarrowDirection, &value, XmNmultiClick, &other, NULL);\n"
      "    printf(\"rightArrow direction %d multiClick %d\\n\", (int)value, (int)other);\n"
      "    XtDestroyWidget(twoLabel);\n"
      "    fflush(stdout);\n"
      "    exit(0);\n"
      "  }\n");
  // The directory is given with its closing slash, and prims.c and prims are then expected right
  // inside it.
  prj->ProDir = S((dir_.Path() + "/").c_str());
  prj->ProName = S("prims");
  ASSERT_EQ(1, GenerateProject(0));
  std::string source = dir_.File("prims.c");
  std::string exe = dir_.File("prims");
  {
    // Built the way the builder builds it: the installed Makefile template
    // against the installed headers and libraries; the generated source must
    // compile without a warning.
    quontest::EnvOverride quon("QUON", quontest::InstallTree());
    ASSERT_EQ(1, GenerateMakefile(prj));
  }
  std::string out;
  ASSERT_EQ(0, quontest::BuildWithMake(dir_.Path(), &out, "-Wall -Werror"))
      << out << "\n"
      << ReadText(source);

  quontest::EnsureXvfb();
  // Leak detection is turned off for the child process, so that memory still held when the program
  // exits does not change its exit status. The generated code is judged by what it prints.
  quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
  ASSERT_EQ(0, quontest::Capture({exe}, &out)) << out;
  // The sizes follow from the edges in EveryType: twoLabel runs from 10 to 160, hence width 150,
  // and upright from 10 to 210, hence height 200. The user widget appears as XmLabel because its
  // class pointer went into the code, and the last line comes from the destroy callback.
  EXPECT_EQ(
      "sizedLabel XmLabel\n"
      "twoLabel XmLabel\n"
      "upright XmSeparator\n"
      "rightArrow XmArrowButtonGadget\n"
      "userLabel XmLabel\n"
      "sizedLabel recompute 1\n"
      "twoLabel width 150 alignment 0 lines 2\n"
      "upright orientation 1 margin 5 height 200\n"
      "rightArrow direction 3 multiClick 0\n"
      "destroyed twoLabel\n",
      out);
}

}  // namespace
