// The 3-D scene-view type: answers, MSG_NEW, copies, project-file keys and
// generated lines (compiled against <Zelv/Scene.h>) off screen; previews
// with and without a shown scene, the page with its menus, scale and file
// chooser, and OK on the private Xvfb; one view placed with the pointer.
#include "designer/disp.h"
#include "designer/visdialog.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "model/codewriter.h"
#include "model/defaults.h"
#include "model/rescatalog.h"
#include "model/resources.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/xtest.h"
#include "types/kelmo.h"
#include "types/typepage.h"
#include <X11/IntrinsicP.h>
#include <Xm/FileSB.h>
#include <Xm/Scale.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>
#include <Zelv/Scene.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace treetest;

namespace {

using quontest::Bytes;
using namespace quontest::prjbytes;
using quontest::ListAnswer;
using quontest::TextAnswer;
using Page = quontest::TypePage;

using quontest::Env;

/* Two geometries: a quadrilateral and a triangle. */
const char kScene[] =
    "BEGIN_GEOMETRY plate\nKNOTS\n{\n1,0,0,0\n2,1,0,0\n3,1,1,0\n4,0,1,0\n}\n"
    "ELEMENTS\n{\n1,2,1,2,3,4\n}\nEND_GEOMETRY\n"
    "BEGIN_GEOMETRY tri\nKNOTS\n{\n1,0,0,1\n2,1,0,1\n3,0,1,1\n}\nELEMENTS\n{\n1,2,1,2,3\n}\n"
    "END_GEOMETRY\n";

// Writes the two geometries above under the given name and returns the full path. A failed write
// is reported with EXPECT because ASSERT can only be used in functions that return nothing.
std::string WriteScene(const quontest::TempDir &dir, const std::string &name) {
  std::string text = kScene;
  EXPECT_TRUE(quontest::WriteBytes(dir.File(name), Bytes(text.begin(), text.end())));
  return dir.File(name);
}

long Res(Widget w, const char *name, size_t size) {
  return quontest::GetIntResource(w, name, size);
}

// A null string comes back as "<null>", so a test can tell an unset resource from an empty one.
std::string StringRes(Widget w, const char *name) {
  String s = nullptr;
  XtVaGetValues(w, name, &s, nullptr);
  return s ? s : "<null>";
}

// The number of geometries the view holds: 2 after kScene was loaded, 0 for a view without a
// scene.
int Geometries(Widget w) { return static_cast<int>(Res(w, ZelvNgeometryCount, sizeof(int))); }

XtPointer UserData(Widget w) {
  XtPointer data = nullptr;
  XtVaGetValues(w, XmNuserData, &data, nullptr);
  return data;
}

/* The error box CheckAccess leaves over the main window, if any. */
Widget ErrorBox() {
  // There may be no main window; the loop condition then ends the search before anything is
  // dereferenced.
  Widget main = GetMainWindow();
  for (Cardinal i = 0; main && i < main->core.num_popups; i++) {
    Widget box = XtNameToWidget(main->core.popup_list[i], "ERROR");
    // A shell marked for destruction can stay in the popup list until Xt finishes the job.
    // Skipping it keeps CloseErrorBoxes from finding the same box again and destroying it twice.
    if (box && !main->core.popup_list[i]->core.being_destroyed) return box;
  }
  return nullptr;
}

void CloseErrorBoxes() {
  // Several boxes can be open at once, so the search is repeated until it finds none. Destroying
  // the parent takes the shell along with the box.
  for (Widget box = ErrorBox(); box; box = ErrorBox()) {
    XtDestroyWidget(XtParent(box));
    quontest::Pump();
  }
}

// The client data is the address of an int, which therefore has to exist for as long as the
// callback can fire.
void CountCb(Widget, XtPointer client, XtPointer) { ++*static_cast<int *>(client); }

/* ---- answers, new records, copies ----------------------------------------- */

class SceneAnswers : public quontest::TypeDialogTest {};

/* The same answers for a bare record with only the type code; the member
   messages are the base's, there are no prototypes. */
TEST_F(SceneAnswers, Tables) {
  WidRec *w = Place("view", WT_KELMO, 10, 10, 110, 60);
  ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
  // All zero except for the type, so an answer that depended on names, payload or a live widget
  // would differ between the two records.
  WidRec bare{};
  bare.Typ = WT_KELMO;
  for (WidRec *r : {w, &bare}) {
    EXPECT_EQ(0, ClassMessage(MSG_NONE, nullptr, r, MsgGuard().get()));
    EXPECT_EQ("scene", TextAnswer(MSG_GET_CLASS_NAME, r));
    EXPECT_EQ("ZelvSceneCallbackStruct", TextAnswer(MSG_GET_CBS_TYPE, r));
    EXPECT_EQ("rotationChangedCallback", TextAnswer(MSG_GET_DEFAULT_CALLBACK, r));
    // ListAnswer puts the count in front of the colon and joins the entries with bars, so one
    // comparison covers number, names and order.
    EXPECT_EQ(
        "13:destroyCallback|dragRotationCallback|dragTranslationCallback|dragZoomCallback|"
        "exposeCallback|geometriesChangedCallback|inputCallback|resizeCallback|"
        "rotationChangedCallback|textChangedCallback|translationChangedCallback|"
        "valuesChangedCallback|zoomChangedCallback",
        ListAnswer(MSG_GET_CALLBACK_COUNT, MSG_GET_CALLBACKS, r));
    EXPECT_EQ("2:int reason|XEvent *event",
              ListAnswer(MSG_GET_CBS_MEMBER_COUNT, MSG_GET_CBS_MEMBERS, r));
    // A type that does not handle the message gives this text, which is different from a list with
    // zero entries.
    EXPECT_EQ("<unanswered>", ListAnswer(MSG_GET_HELPFUNC_COUNT, MSG_GET_HELPFUNCS, r));
  }
}

/* MSG_NEW: unique names from "kelmo", a frame of 1, font size 12, nothing
   else set. */
TEST_F(SceneAnswers, NewNamesAndDefaults) {
  // Both records are placed without a name before either gets MSG_NEW, so the numbering has to
  // come from the message.
  WidRec *one = Place(nullptr, WT_KELMO, 10, 10, 50, 50);
  WidRec *two = Place(nullptr, WT_KELMO, 60, 10, 90, 50);
  for (WidRec *w : {one, two}) {
    ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
    EXPECT_EQ(1, w->Active);
    EXPECT_EQ(1, w->FrameW);
    ASSERT_TRUE(w->ID && *w->ID);
    // Goes over every payload word, so a default added to any other word fails here. The text
    // words are covered too: a null text reads as 0.
    for (int word = 0; word < KELMO_WORDS; word++)
      EXPECT_EQ(word == KELMO_FONT_SIZE_WORD ? 12 : 0, w->Data[word]) << "word " << word;
  }
  EXPECT_STREQ("kelmo1", one->ResName);
  // The first record already holds "kelmo1" in the same tree, so the search for a free name moves
  // on to 2.
  EXPECT_STREQ("kelmo2", two->ResName);
}

/* A copy owns its three texts: freeing it leaves the original's intact. */
TEST_F(SceneAnswers, CopiesOwnTheirTexts) {
  WidRec *w = Place("orig", WT_KELMO, 10, 10, 50, 50);
  ClassMessage(MSG_NEW, nullptr, w, nullptr);
  const int texts[3] = {KELMO_FILE_WORD, KELMO_LABEL1_WORD, KELMO_LABEL2_WORD};
  const char *values[3] = {"scenes/plate.scn", "Load", "Time"};
  for (int i = 0; i < 3; i++) SetPayloadText(w, texts[i], S(values[i]));
  SetPayloadInt(w, KELMO_FONT_STYLE_WORD, 3);
  WidRec copy{};
  // The type is set by hand because MSG_FREE_DATA is later sent to the copy itself and is
  // dispatched by this code.
  copy.Typ = WT_KELMO;
  MsgGuard m;
  m->copy = &copy;
  EXPECT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, w, m.get()));
  EXPECT_EQ(3, PayloadInt(&copy, KELMO_FONT_STYLE_WORD));
  EXPECT_EQ(12, PayloadInt(&copy, KELMO_FONT_SIZE_WORD));
  for (int i = 0; i < 3; i++) {
    EXPECT_STREQ(values[i], PayloadText(&copy, texts[i]));
    // This compares addresses while the line above compares contents: equal text in separate
    // memory is what makes freeing one of them harmless to the other.
    EXPECT_NE(PayloadText(w, texts[i]), PayloadText(&copy, texts[i]));
  }
  // Freeing must also null the text words, so that the copy keeps no pointers to released memory.
  EXPECT_EQ(1, ClassMessage(MSG_FREE_DATA, nullptr, &copy, nullptr));
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(nullptr, PayloadText(&copy, texts[i]));
    EXPECT_STREQ(values[i], PayloadText(w, texts[i]));
  }
}

/* ---- project-file keys --------------------------------------------------- */

/* The keys in their order, a value of each and what a load without the
   key stores. */
struct KeyRecord {
  const char *key;
  // The value as encoded for the file, type included, ready to be appended after its key.
  Bytes value;
  int word;
  // Compared with the raw payload word, so 0 serves for numbers and for null texts alike.
  int32_t absent;
};

// The order counts, since the save test compares whole files byte by byte. The font size stores 12
// but falls back to 10, so a value that was read can be told from the default.
std::vector<KeyRecord> Keys() {
  return {{"Dorv.FileName", Text("scenes/plate.scn"), KELMO_FILE_WORD, 0},
          {"Dorv.Label1", Text("Load"), KELMO_LABEL1_WORD, 0},
          {"Dorv.Label2", Text("Time"), KELMO_LABEL2_WORD, 0},
          {"Dorv.ShowBase", Int(1), KELMO_SHOW_BASE_WORD, 0},
          {"Dorv.ShowHistory", Int(1), KELMO_SHOW_HISTORY_WORD, 0},
          {"Dorv.ShowScene", Int(1), KELMO_SHOW_SCENE_WORD, 0},
          {"Dorv.FontName", Int(2), KELMO_FONT_NAME_WORD, 0},
          {"Dorv.FontStyle", Int(4), KELMO_FONT_STYLE_WORD, 0},
          {"Dorv.FontSize", Int(12), KELMO_FONT_SIZE_WORD, 10}};
}

class SceneKeys : public quontest::TypeKeysTest {};

TEST_F(SceneKeys, StoredRecordLoadsAndSavesBackUnchanged) {
  Bytes file = Header();
  // Builds the stored record by hand as header, pairs of key and value, and end mark, so that
  // loading is not tested against the program's own writer.
  for (const KeyRecord &k : Keys()) file = file + Key(k.key) + k.value;
  file = file + EndMark();
  ASSERT_TRUE(quontest::WriteBytes(path_, file));
  WidRec w{};
  w.Typ = WT_KELMO;
  ASSERT_EQ(0, Load(&w));
  EXPECT_STREQ("scenes/plate.scn", PayloadText(&w, KELMO_FILE_WORD));
  EXPECT_STREQ("Time", PayloadText(&w, KELMO_LABEL2_WORD));
  EXPECT_EQ(1, PayloadInt(&w, KELMO_SHOW_SCENE_WORD));
  EXPECT_EQ(2, PayloadInt(&w, KELMO_FONT_NAME_WORD));
  EXPECT_EQ(4, PayloadInt(&w, KELMO_FONT_STYLE_WORD));
  EXPECT_EQ(12, PayloadInt(&w, KELMO_FONT_SIZE_WORD));
  Save(&w);
  // Save wrote over the same path, so equality here means that no key was lost, added, reordered
  // or encoded differently.
  EXPECT_EQ(file, quontest::ReadBytes(path_));
  // The record is on the stack and in no tree, so its loaded texts are released explicitly.
  ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
}

/* Every key is optional: each one left out, and all of them, give the
   defaults of the key table. */
TEST_F(SceneKeys, EachKeyLeftOutAndAllOfThem) {
  const std::vector<KeyRecord> keys = Keys();
  // Nine keys give ten rounds: rounds 0 to 8 each leave out one key, and the last, with skip equal
  // to the size, leaves out all of them.
  for (size_t skip = 0; skip <= keys.size(); skip++) {
    SCOPED_TRACE(skip < keys.size() ? keys[skip].key : "all");
    Bytes file = Header();
    // The second condition is false in the last round, so the loop does not run and the file has
    // only header and end mark.
    for (size_t i = 0; i < keys.size() && skip < keys.size(); i++)
      if (i != skip) file = file + Key(keys[i].key) + keys[i].value;
    ASSERT_TRUE(quontest::WriteBytes(path_, file + EndMark()));
    WidRec w{};
    w.Typ = WT_KELMO;
    // 7 is neither of the defaults 0 and 10, so a load that leaves a word alone instead of storing
    // its default is noticed.
    for (int i = 3; i < KELMO_WORDS; i++) SetPayloadInt(&w, i, 7);
    EXPECT_EQ(0, Load(&w));
    for (size_t i = 0; i < keys.size(); i++) {
      // Only keys missing from this round's file are checked. With skip at 8, for instance,
      // Dorv.FontSize is missing and its word must change from 7 to 10.
      if (skip == keys.size() || i == skip) {
        EXPECT_EQ(keys[i].absent, w.Data[keys[i].word]) << keys[i].key;
      }
    }
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  }
}

/* ---- generated lines ------------------------------------------------------ */

class SceneCode : public quontest::TypeDialogTest {
 protected:
  std::string Lines(WidRec *w) {
    return quontest::GeneratedLines(w, dlg);
  }
};

// A resource as a user would add it. Prefix and name together give the constant in the generated
// line, so "label1" becomes ZelvNlabel1. The preview test uses the same kind of record.
ResRec *UserText(const char *name, const char *value) {
  ResRec *r = NewResource();
  r->Name = S(name);
  r->Class = S("Scene");
  r->Prefix = S("ZelvN");
  r->Value = S(value);
  r->Type = 13; /* a string */
  r->Location = RES_IN_CODE;
  return r;
}

/* Each case's lines; all of them compile in one creation function against
   the widget set's header. */
TEST_F(SceneCode, LinesOfEachCase) {
  // Whatever catalogue an earlier test left is dropped first, so the lines depend only on the one
  // loaded next.
  FreeResourceCatalogues();
  ASSERT_EQ(0, LoadResourceCatalogue(Env("QUON_SOURCE_DIR", ".").c_str()));
  // The destructor frees the catalogue even when an ASSERT leaves the test early.
  struct Unload {
    ~Unload() { FreeResourceCatalogues(); }
  } unload;
  // One record and the lines expected for it. Null and empty texts both give no line, nor do a
  // font or style of 0 or a size of 10.
  struct Case {
    // Serves as C variable and as widget name in the generated code, so it must be a valid
    // identifier and unique within the table.
    const char *id;
    const char *file, *label1, *label2;
    int base, history, show, font, style, size;
    bool user;
    // For the case with a user resource, these are only the type's own lines; the user's line is
    // checked separately.
    const char *lines;
  } cases[] = {
      /* as MSG_NEW leaves it: the size line with 12 */
      {"viewNew", nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 12, false,
       "  XtSetArg(args[n], ZelvNfontSize, 12); n++;\n"
       "  viewNew = ZelvCreateScene(form1, \"viewNew\", args, n);\n"
       "  XtManageChild(viewNew);\n\n"},
      /* as the page leaves it: empty texts, "Default", "Normal", 10, and
         "Show" without a line of its own */
      {"viewPage", "", "", "", 0, 0, 1, 0, 0, 10, false,
       "  viewPage = ZelvCreateScene(form1, \"viewPage\", args, n);\n"
       "  XtManageChild(viewPage);\n\n"},
      {"viewFull", "scenes/\"a\"\\b.scn", "Load\nnow", "Time", 1, 1, 0, 1, 4, 14, false,
       "  XtSetArg(args[n], ZelvNgeometryFile, \"scenes/\\\"a\\\"\\\\b.scn\"); n++;\n"
       "  XtSetArg(args[n], ZelvNlabel1, \"Load\\nnow\"); n++;\n"
       "  XtSetArg(args[n], ZelvNlabel2, \"Time\"); n++;\n"
       "  XtSetArg(args[n], ZelvNshowBase, TRUE); n++;\n"
       "  XtSetArg(args[n], ZelvNshowHistory, TRUE); n++;\n"
       "  XtSetArg(args[n], ZelvNfontName, ZelvFN_TIMES_ROMAN); n++;\n"
       "  XtSetArg(args[n], ZelvNfontStyle, ZelvFS_DEFAULT); n++;\n"
       "  XtSetArg(args[n], ZelvNfontSize, 14); n++;\n"
       "  viewFull = ZelvCreateScene(form1, \"viewFull\", args, n);\n"
       "  XtManageChild(viewFull);\n\n"},
      {"viewFonts", nullptr, nullptr, "T", 0, 0, 0, 4, 1, 10, false,
       "  XtSetArg(args[n], ZelvNlabel2, \"T\"); n++;\n"
       "  XtSetArg(args[n], ZelvNfontName, ZelvFN_SYMBOL); n++;\n"
       "  XtSetArg(args[n], ZelvNfontStyle, ZelvFS_BOLD); n++;\n"
       "  viewFonts = ZelvCreateScene(form1, \"viewFonts\", args, n);\n"
       "  XtManageChild(viewFonts);\n\n"},
      {"viewMiddle", nullptr, nullptr, nullptr, 0, 0, 0, 2, 2, 10, false,
       "  XtSetArg(args[n], ZelvNfontName, ZelvFN_HELVETICA); n++;\n"
       "  XtSetArg(args[n], ZelvNfontStyle, ZelvFS_ITALIC); n++;\n"
       "  viewMiddle = ZelvCreateScene(form1, \"viewMiddle\", args, n);\n"
       "  XtManageChild(viewMiddle);\n\n"},
      {"viewThree", nullptr, nullptr, nullptr, 0, 0, 0, 3, 3, 10, false,
       "  XtSetArg(args[n], ZelvNfontName, ZelvFN_COURIER); n++;\n"
       "  XtSetArg(args[n], ZelvNfontStyle, ZelvFS_BOLD_ITALIC); n++;\n"
       "  viewThree = ZelvCreateScene(form1, \"viewThree\", args, n);\n"
       "  XtManageChild(viewThree);\n\n"},
      /* the user's label follows the type's lines */
      {"viewUser", nullptr, "Load", nullptr, 0, 0, 0, 0, 0, 10, true,
       "  XtSetArg(args[n], ZelvNlabel1, \"Load\"); n++;\n"},
  };
  // The lines of all cases are gathered here and compiled once at the end, after each has been
  // compared on its own.
  std::string all, ids;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    WidRec *w = Place(c.id, WT_KELMO, 10, 10, 110, 60);
    ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
    // The expected lines carry the case's id as the widget's name string too, so the resource name
    // is set to it after MSG_NEW has dealt with names.
    DBG_REPLACE(&w->ResName, c.id);
    // Null stays null here and does not become "", because the table has cases for both.
    SetPayloadText(w, KELMO_FILE_WORD, c.file ? S(c.file) : nullptr);
    SetPayloadText(w, KELMO_LABEL1_WORD, c.label1 ? S(c.label1) : nullptr);
    SetPayloadText(w, KELMO_LABEL2_WORD, c.label2 ? S(c.label2) : nullptr);
    SetPayloadInt(w, KELMO_SHOW_BASE_WORD, c.base);
    SetPayloadInt(w, KELMO_SHOW_HISTORY_WORD, c.history);
    SetPayloadInt(w, KELMO_SHOW_SCENE_WORD, c.show);
    SetPayloadInt(w, KELMO_FONT_NAME_WORD, c.font);
    SetPayloadInt(w, KELMO_FONT_STYLE_WORD, c.style);
    SetPayloadInt(w, KELMO_FONT_SIZE_WORD, c.size);
    // The name clashes on purpose with the label the type writes itself, so the order of the two
    // lines matters.
    if (c.user) Append(&w->Resources, UserText("label1", "Mine"));
    std::string lines = Lines(w);
    if (c.user) {
      // The user's line has to stand between the type's lines and the creation call: later than
      // the type's setting of the same resource, yet early enough to be in the argument list.
      quontest::ExpectUserLineAfterTypeLines(lines, c.lines, "ZelvNlabel1", " = ZelvCreateScene");
    } else {
      EXPECT_EQ(c.lines, lines);
    }
    // The cases share one args array, so the counter starts again at 0 before each of them.
    all += "  n = 0;\n" + lines;
    ids += std::string(", ") + c.id;
  }
  // Comparing text cannot tell whether the constants exist; compiling against the real header
  // does.
  quontest::CompileCreationLines("#include <Zelv/Scene.h>\n", ids, all, "scene3d/include");
}

/* ---- previews ------------------------------------------------------------- */

class ScenePreviews : public quontest::TypeDialogTest {
 protected:
  void SetUp() override {
    quontest::TypeDialogTest::SetUp();
    quontest::MainWindowForm(); /* error boxes and user values go through it */
  }
  // The boxes hang on the main window, so they are closed while the base fixture still has it.
  void TearDown() override {
    CloseErrorBoxes();
    quontest::TypeDialogTest::TearDown();
  }
  // A placed record with the defaults of MSG_NEW, among them frame width 1 and font size 12, on
  // which the previews below rely.
  WidRec *New(const char *id, int left, int top, int right, int bottom) {
    WidRec *w = Place(id, WT_KELMO, left, top, right, bottom);
    EXPECT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
    return w;
  }
  // A member of the fixture, so the scene files outlast the test body and TearDown.
  quontest::TempDir dir_{"quon-scenetype"};
};

TEST_F(ScenePreviews, BarePreview) {
  // MSG_NEW is not sent: the bare preview has to manage with type and position alone.
  WidRec *w = Place("view", WT_KELMO, 10, 20, 110, 70);
  ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, w, nullptr));
  ASSERT_NE(nullptr, w->Live);
  EXPECT_EQ(sceneWidgetClass, XtClass(w->Live));
  EXPECT_STREQ("dorvingArea", XtName(w->Live));
  // Creating the view does not manage it; that is left to whoever sent the message.
  EXPECT_FALSE(XtIsManaged(w->Live));
  EXPECT_EQ(w, UserData(w->Live));
  EXPECT_EQ(20, Res(w->Live, XmNy, sizeof(Position)));
  // 110 - 10 = 100 wide and 70 - 20 = 50 high, from the corners given to Place.
  EXPECT_EQ(100, Res(w->Live, XmNwidth, sizeof(Dimension)));
  EXPECT_EQ(50, Res(w->Live, XmNheight, sizeof(Dimension)));
}

/* The full preview: border 1, the record's labels, fonts and switches, a
   user's resource winning over the type's; the named scene only with
   "Show" and a readable file, and an unreadable one quietly. */
TEST_F(ScenePreviews, FullPreviewShowsTheSceneOnlyWhenAsked) {
  FreeResourceCatalogues();
  ASSERT_EQ(0, LoadResourceCatalogue(Env("QUON_SOURCE_DIR", ".").c_str()));
  struct Unload {
    ~Unload() { FreeResourceCatalogues(); }
  } unload;
  std::string scene = WriteScene(dir_, "plate.scn");
  std::string locked = WriteScene(dir_, "locked.scn");
  chmod(locked.c_str(), 0);
  // The superuser can read a file even with mode 0, so the locked case expects 2 geometries or
  // none according to what this process can really do.
  const bool rootReads = access(locked.c_str(), R_OK) == 0;
  struct Case {
    std::string file;
    int show;
    // The geometries expected in the view: 2 when kScene is loaded, 0 when the file is not asked
    // for, not readable or not named.
    int geometries;
  } cases[] = {{scene, 1, 2},
               {scene, 0, 0},
               {dir_.File("missing.scn"), 1, 0},
               {locked, 1, rootReads ? 2 : 0},
               {"", 1, 0}};
  int x = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.file + (c.show ? " shown" : ""));
    WidRec *w = New("view", x, 10, x + 60, 60);
    // Each view is 60 wide, so a step of 70 leaves a gap of 10 and none overlap.
    x += 70;
    SetPayloadText(w, KELMO_FILE_WORD, S(c.file.c_str()));
    SetPayloadInt(w, KELMO_SHOW_SCENE_WORD, c.show);
    // Both streams are captured around the creation, since a file that cannot be read must pass
    // without any message here, unlike when the page is applied.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
    // Pending events are handled before the output is collected, so a late message or error box
    // would still be noticed.
    quontest::Pump();
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(nullptr, ErrorBox());
    EXPECT_STREQ("3Dscene", XtName(w->Live));
    EXPECT_EQ(sceneWidgetClass, XtClass(w->Live));
    EXPECT_FALSE(XtIsManaged(w->Live));
    EXPECT_EQ(w, UserData(w->Live));
    EXPECT_EQ(1, Res(w->Live, XmNborderWidth, sizeof(Dimension)));
    EXPECT_EQ(c.geometries, Geometries(w->Live));
    // The file resource is set only together with a scene that loads. In the other cases the
    // widget does not even learn the name.
    EXPECT_EQ(c.geometries ? c.file : "", StringRes(w->Live, ZelvNgeometryFile));
  }

  WidRec *w = New("set", 10, 100, 110, 160);
  SetPayloadText(w, KELMO_LABEL1_WORD, S("Load"));
  SetPayloadText(w, KELMO_LABEL2_WORD, S("Time"));
  SetPayloadInt(w, KELMO_SHOW_BASE_WORD, 1);
  SetPayloadInt(w, KELMO_FONT_NAME_WORD, ZelvFN_HELVETICA);
  SetPayloadInt(w, KELMO_FONT_STYLE_WORD, ZelvFS_BOLD);
  // The record's own second label is "Time", so reading "Mine" back shows that the user's resource
  // was applied over it.
  Append(&w->Resources, UserText("label2", "Mine"));
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  EXPECT_EQ("Load", StringRes(w->Live, ZelvNlabel1));
  EXPECT_EQ("Mine", StringRes(w->Live, ZelvNlabel2));
  EXPECT_EQ(ZelvFN_HELVETICA, Res(w->Live, ZelvNfontName, sizeof(int)));
  EXPECT_EQ(ZelvFS_BOLD, Res(w->Live, ZelvNfontStyle, sizeof(int)));
  // Not set in this test: the 12 is the default from MSG_NEW carried through to the widget.
  EXPECT_EQ(12, Res(w->Live, ZelvNfontSize, sizeof(int)));
  EXPECT_TRUE(Res(w->Live, ZelvNshowBase, sizeof(Boolean)));
  EXPECT_FALSE(Res(w->Live, ZelvNshowHistory, sizeof(Boolean)));
}

/* A broken scene file shown in the preview is its reader's business: it
   warns, and the view stays without the broken geometry. */
TEST_F(ScenePreviews, BrokenSceneFileLeavesAView) {
  // In turn: a knot list that breaks off, a value block with stray braces, an element naming knots
  // 7, 8 and 9 that are not defined, and bytes that are no scene text.
  const char *texts[] = {"BEGIN_GEOMETRY g\nKNOTS\n{\n1,0,0\n", "BEGIN_VALUE\n}\n}\n",
                         "BEGIN_GEOMETRY g\nELEMENTS\n{\n1,2,7,8,9\n}\nEND_GEOMETRY\n",
                         "\x01\xff\xfe garbage"};
  int x = 0;
  for (const char *text : texts) {
    SCOPED_TRACE(text);
    std::string file = dir_.File("broken.scn");
    // The same file name is written over in each round, which works because the view is created
    // only after the write.
    ASSERT_TRUE(quontest::WriteBytes(file, Bytes(text, text + strlen(text))));
    WidRec *w = New("view", x, 10, x + 60, 60);
    x += 70;
    SetPayloadText(w, KELMO_FILE_WORD, S(file.c_str()));
    SetPayloadInt(w, KELMO_SHOW_SCENE_WORD, 1);
    quontest::WarningTrap warnings;
    ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
    ASSERT_NE(nullptr, w->Live);
    // The view itself must exist with nothing in it, and the trap must have caught at least one
    // warning about the file.
    EXPECT_EQ(0, Geometries(w->Live));
    EXPECT_FALSE(warnings.Texts().empty());
  }
}

/* ---- the page ------------------------------------------------------------- */

class ScenePages : public ScenePreviews {
 protected:
  Page &Open(WidRec *w, int purpose) { return OpenPage(w, purpose); }
  // Reduces the toolkit's answer to a plain bool, so State can turn it into one digit.
  static bool On(Widget toggle) { return XmToggleButtonGetState(toggle) ? true : false; }
  /* The toggles Base, History, Show as "010", the menu entries and the
     scale, as "010 1 1 10". */
  static std::string State(Page &p) {
    // Puts everything but the text fields into one string, so that a single comparison covers the
    // page and a failure shows all of it. Menu entries are counted from 1: the first entry shows
    // as 1 although the record stores 0 for it.
    std::string s;
    for (int i = 0; i < 3; i++) s += On(p.rec.PageFlags[i]) ? '1' : '0';
    int size = 0;
    XmScaleGetValue(p.rec.PageField, &size);
    return s + " " + std::to_string(QOptionGetIndex(p.rec.PageExtraFields[0])) + " " +
           std::to_string(QOptionGetIndex(p.rec.PageExtraFields[1])) + " " + std::to_string(size);
  }
};

TEST_F(ScenePages, NewEditAndOk) {
  std::string scene = WriteScene(dir_, "plate.scn");
  WidRec *w = Place(nullptr, WT_KELMO, 10, 20, 170, 140);
  // MSG_NEW is not sent directly here, so the frame is set by hand; the live view's border is
  // later expected to be 1.
  w->FrameW = 1;
  Page &p = Open(w, PURPOSE_NEW);
  EXPECT_STREQ("kelmo1", w->ResName);
  EXPECT_EQ("kelmo1", Page::Text(p.rec.ResNameField));
  EXPECT_EQ(w->ID, Page::Text(p.rec.IdField));
  // No toggle on, the first entry of both menus and a scale of 10. A record that has only had
  // MSG_NEW holds 12 instead.
  EXPECT_EQ("000 1 1 10", State(p));
  for (int i = 0; i < 3; i++) EXPECT_EQ("", Page::Text(p.rec.PageFields[i]));
  /* The button beside the file field opens the scene chooser as its
     child; a chosen file goes into the field, its directory under
     "DorvDir" (of a home of the test's own). */
  quontest::EnvOverride home("HOME", dir_.Path());
  Widget choose = Page::Button(p.form, "Load scene");
  ASSERT_NE(nullptr, choose);
  quontest::Click(choose);
  Widget chooser = quontest::FindByName(choose, "Load_Scene");
  ASSERT_NE(nullptr, chooser);
  XmString mask = XmStringCreateLocalized(const_cast<char *>((dir_.Path() + "/*").c_str()));
  // Moves the chooser to the test's directory, so the file named next lies in the directory it is
  // showing.
  XmFileSelectionDoSearch(chooser, mask);
  XmStringFree(mask);
  XmString chosen = XmStringCreateLocalized(const_cast<char *>(scene.c_str()));
  XtVaSetValues(chooser, XmNtextString, chosen, nullptr);
  XmStringFree(chosen);
  quontest::Click(XmFileSelectionBoxGetChild(chooser, XmDIALOG_OK_BUTTON));
  EXPECT_EQ(scene, Page::Text(p.rec.PageFields[0]));
  OwnedText stored(GetDefaultText("DorvDir"));
  ASSERT_NE(nullptr, stored);
  // The stored directory keeps its closing slash.
  EXPECT_EQ(dir_.Path() + "/", stored.get());
  // The chosen file is taken out again so that the OK below is tested with all texts empty.
  Page::SetText(p.rec.PageFields[0], "");

  /* OK as the page shows it: size 10, no texts, first entries. */
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  p.Apply(w, w->Live);
  EXPECT_EQ(10, PayloadInt(w, KELMO_FONT_SIZE_WORD));
  EXPECT_EQ(0, PayloadInt(w, KELMO_FONT_NAME_WORD));
  EXPECT_EQ(0, PayloadInt(w, KELMO_FONT_STYLE_WORD));
  // OK stores an empty text rather than null, so the record now differs from one that never had
  // its page applied.
  EXPECT_STREQ("", PayloadText(w, KELMO_FILE_WORD));
  EXPECT_EQ(0, Geometries(w->Live));

  /* Edit: names, texts, switches; the last entries of both menus. */
  Page &e = Open(w, PURPOSE_EDIT);
  Page::SetText(e.rec.PageFields[0], scene.c_str());
  Page::SetText(e.rec.PageFields[1], "Load");
  Page::SetText(e.rec.PageFields[2], "Time");
  // Base and Show are switched on while History stays off, so flags stored in each other's words
  // would be noticed.
  XmToggleButtonSetState(e.rec.PageFlags[0], True, False);
  XmToggleButtonSetState(e.rec.PageFlags[2], True, False);
  // Index 5 is the last entry of each menu; the record must then hold the symbol font and the
  // default style.
  QOptionSetIndex(e.rec.PageExtraFields[0], 5);
  QOptionSetIndex(e.rec.PageExtraFields[1], 5);
  XmScaleSetValue(e.rec.PageField, 14);
  e.Apply(w, w->Live);
  EXPECT_EQ(nullptr, ErrorBox());
  EXPECT_STREQ(scene.c_str(), PayloadText(w, KELMO_FILE_WORD));
  EXPECT_STREQ("Load", PayloadText(w, KELMO_LABEL1_WORD));
  EXPECT_STREQ("Time", PayloadText(w, KELMO_LABEL2_WORD));
  EXPECT_EQ(1, PayloadInt(w, KELMO_SHOW_BASE_WORD));
  EXPECT_EQ(0, PayloadInt(w, KELMO_SHOW_HISTORY_WORD));
  EXPECT_EQ(1, PayloadInt(w, KELMO_SHOW_SCENE_WORD));
  EXPECT_EQ(ZelvFN_SYMBOL, PayloadInt(w, KELMO_FONT_NAME_WORD));
  EXPECT_EQ(ZelvFS_DEFAULT, PayloadInt(w, KELMO_FONT_STYLE_WORD));
  EXPECT_EQ(14, PayloadInt(w, KELMO_FONT_SIZE_WORD));
  /* and onto the live view, which loads the scene */
  EXPECT_EQ(1, Res(w->Live, XmNborderWidth, sizeof(Dimension)));
  EXPECT_EQ("Load", StringRes(w->Live, ZelvNlabel1));
  EXPECT_EQ(ZelvFN_SYMBOL, Res(w->Live, ZelvNfontName, sizeof(int)));
  EXPECT_EQ(ZelvFS_DEFAULT, Res(w->Live, ZelvNfontStyle, sizeof(int)));
  EXPECT_EQ(14, Res(w->Live, ZelvNfontSize, sizeof(int)));
  EXPECT_TRUE(Res(w->Live, ZelvNshowBase, sizeof(Boolean)));
  // Show is on and the file is readable, so this OK is what loads the plate and the triangle.
  EXPECT_EQ(2, Geometries(w->Live));

  /* Editing again shows the record; the same file is not loaded again,
     an unreadable one is reported over the main window and kept. */
  int loads = 0;
  // Registered after the first load, so from here on any count above 0 means that the scene was
  // loaded once more.
  XtAddCallback(w->Live, ZelvNgeometriesChangedCallback, CountCb, &loads);
  Page &again = Open(w, PURPOSE_EDIT);
  // Base and Show on with History off, the fifth entry of both menus and size 14, just as the last
  // OK stored them.
  EXPECT_EQ("101 5 5 14", State(again));
  EXPECT_EQ(scene, Page::Text(again.rec.PageFields[0]));
  EXPECT_EQ("Time", Page::Text(again.rec.PageFields[2]));
  EXPECT_EQ("kelmo1", Page::Text(again.rec.ResNameField));
  again.Apply(w, w->Live);
  EXPECT_EQ(0, loads);
  EXPECT_EQ(nullptr, ErrorBox());
  Page &missing = Open(w, PURPOSE_EDIT);
  // The name changes and Show is still on, so this OK must try the file, fail and say so.
  Page::SetText(missing.rec.PageFields[0], dir_.File("missing.scn").c_str());
  missing.Apply(w, w->Live);
  quontest::Pump();
  EXPECT_NE(nullptr, ErrorBox());
  EXPECT_EQ(0, loads);
  // The record takes the name even though the file could not be read, so the user's entry is not
  // lost.
  EXPECT_EQ(dir_.File("missing.scn"), PayloadText(w, KELMO_FILE_WORD));
  // Closed here so that the next check for no error box is not answered by this one.
  CloseErrorBoxes();

  /* Without "Show" nothing is loaded nor reported. */
  std::string other = WriteScene(dir_, "other.scn");
  Page &off = Open(w, PURPOSE_EDIT);
  XmToggleButtonSetState(off.rec.PageFlags[2], False, False);
  Page::SetText(off.rec.PageFields[0], other.c_str());
  off.Apply(w, w->Live);
  EXPECT_EQ(0, loads);
  // The live view still names the scene it loaded earlier, although the page was applied with
  // another file.
  EXPECT_EQ(scene, StringRes(w->Live, ZelvNgeometryFile));
  EXPECT_EQ(nullptr, ErrorBox());

  /* A menu showing no choice leaves the record's value. */
  Page &none = Open(w, PURPOSE_EDIT);
  // Destroying the menu and clearing its slot makes a page with no style choice to read; the style
  // stored before must survive OK.
  XtDestroyWidget(none.rec.PageExtraFields[1]);
  none.rec.PageExtraFields[1] = nullptr;
  none.Apply(w, w->Live);
  EXPECT_EQ(ZelvFS_DEFAULT, PayloadInt(w, KELMO_FONT_STYLE_WORD));

  /* another purpose: the fields as created */
  SetPayloadInt(w, KELMO_FONT_SIZE_WORD, 40);
  Page &o = Open(w, PURPOSE_MODE);
  EXPECT_EQ("000 1 1 10", State(o));
  EXPECT_EQ("", Page::Text(o.rec.PageFields[0]));
}

/* A font size from a file beyond the scale shows at the scale's ends. */
TEST_F(ScenePages, SizesBeyondTheScale) {
  // Pairs of stored size and size shown. The scale runs from 1 to 100, so 0 and -5 show as 1, 250
  // shows as 100, and both ends show as they are.
  const int cases[][2] = {{0, 1}, {1, 1}, {100, 100}, {250, 100}, {-5, 1}};
  for (const auto &c : cases) {
    WidRec *w = New("view", 10, 10, 60, 60);
    SetPayloadInt(w, KELMO_FONT_SIZE_WORD, c[0]);
    // Motif warns when a scale is given a value outside its range. An empty trap therefore means
    // that the size was limited before it was set.
    quontest::WarningTrap warnings;
    Page &p = Open(w, PURPOSE_EDIT);
    EXPECT_EQ("000 1 1 " + std::to_string(c[1]), State(p)) << c[0];
    EXPECT_TRUE(warnings.Texts().empty()) << c[0];
  }
}

/* ---- placed with the pointer --------------------------------------------- */

class PlaceScene : public quontest::PlaceTest {};

TEST_F(PlaceScene, OneViewWithThePointer) {
  // Draws the view from 20,20 to 180,140. The dialogs this opens are then closed without OK, so
  // the record keeps what MSG_NEW gave it.
  WidRec *w = Place(WT_KELMO, 20, 20, 180, 140);
  while (VisDialog_OpenLevels() > 0) VisDialog_Close();
  ASSERT_NE(nullptr, w);
  ASSERT_EQ(WT_KELMO, w->Typ);
  EXPECT_EQ(root, w->Owner);
  ASSERT_NE(nullptr, w->Live);
  // Placing manages the view as well, whereas MSG_ADD_WIDGET alone leaves it unmanaged.
  EXPECT_TRUE(XtIsManaged(w->Live));
  EXPECT_EQ(sceneWidgetClass, XtClass(w->Live));
  EXPECT_EQ(w, UserData(w->Live));
  EXPECT_EQ(1, w->FrameW);
  EXPECT_EQ(20, w->Left);
  EXPECT_EQ(20, w->Top);
  EXPECT_STREQ("kelmo1", w->ResName);
  /* placed without its page: the size of a new view */
  EXPECT_EQ(12, PayloadInt(w, KELMO_FONT_SIZE_WORD));
}

}  // namespace
