/*
 * Exercises the menu kit on a real display: quick-help handlers, menu entries and their mnemonics,
 * widgets drawn from bitmap files, and the filters that accept or refuse typed text. The help
 * tests warp the pointer so that the server's crossing events run the handlers, then read the help
 * line. The entry tests read resources back from a menu bar, and the filter tests call the
 * callbacks with hand-made structures before trying them on live fields. Language, pointer place
 * and current help line are shared by all of it, and the common fixture resets them around each
 * test.
 */
#include "foundation/menukit.h"
#include "foundation/catalogue.h"
#include "foundation/formrows.h"
#include "foundation/quickhelp.h"
#include "support/xtest.h"
#include "tests/foundation/kit_pointer.h"
#include "support/files.h"

#include <X11/keysym.h>
#include <Xm/CascadeB.h>
#include <Xm/DrawnB.h>
#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using kittest::FieldText;
using kittest::PointerAway;
using kittest::PointerInto;
using quontest::Pump;

namespace {

// The id is stored as the value of the user data pointer, so it is cast back, not dereferenced. No
// user data reads as 0.
long IdOf(Widget w) {
  XtPointer data = nullptr;
  XtVaGetValues(w, XmNuserData, &data, nullptr);
  return static_cast<long>(reinterpret_cast<intptr_t>(data));
}

// Parks the pointer away from the windows before each test, so that entering a widget is a fresh
// crossing, and again afterwards, while the help line still exists. Only then is the line
// forgotten and the language set back to 1.
class KitX : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    PointerAway(quontest::Dpy());
  }
  void TearDown() override {
    PointerAway(quontest::Dpy());
    SetQuickHelpLine(nullptr);
    SetLanguage(1);
    XTest::TearDown();
  }
};

// ---- quick-help handlers under real pointer crossings ----------------------

class QuickHelpHandlers : public KitX {};

TEST_F(QuickHelpHandlers, EnterShowsTheWidgetsHelpAndLeaveBlanksIt) {
  Widget line = CreateQuickHelpLine(form_, nullptr, 0);
  XtVaSetValues(line, XmNbottomAttachment, XmATTACH_FORM, XmNleftAttachment, XmATTACH_FORM,
                XmNrightAttachment, XmATTACH_FORM, nullptr);
  Widget push = CreatePushAt(form_, 10, 40, 10, 30, CHECK_EDIT);
  // The form has to be laid out first, because PointerInto aims at the middle of the widget's
  // current size.
  Pump();
  PointerInto(push);
  EXPECT_EQ(FieldText(line), GetMessageHelp(CHECK_EDIT));
  PointerAway(quontest::Dpy());
  EXPECT_EQ(FieldText(line), std::string(20, ' '));
  EXPECT_EQ(GetQuickHelpLine(), line);
}

// An id without an entry is not hidden: 10999 appears as two spaces and the number. For SELECTION
// the line shows exactly what the catalogue returns.
TEST_F(QuickHelpHandlers, HelpOfMissingOrBlankEntriesIsShownAsTheCatalogueAnswers) {
  Widget line = CreateQuickHelpLine(form_, nullptr, 0);
  Widget missing = CreatePushAt(form_, 0, 30, 0, 20, 10999);
  Widget blank = CreatePushAt(form_, 50, 80, 0, 20, SELECTION);
  Pump();
  PointerInto(missing);
  EXPECT_EQ(FieldText(line), "  10999");
  // The pointer goes straight from one button to the other. The leave event comes before the enter
  // event, so the second help text is what remains.
  PointerInto(blank);
  EXPECT_EQ(FieldText(line), GetMessageHelp(SELECTION));
}

TEST_F(QuickHelpHandlers, WithoutAUsableLineNothingIsShownAndTheLineIsForgotten) {
  Widget line = CreateQuickHelpLine(form_, nullptr, 0);
  Widget push = CreatePushAt(form_, 10, 40, 10, 30, CHECK_EDIT);
  Pump();
  XmTextFieldSetString(line, const_cast<char *>("before"));
  // An unmanaged line counts as unusable. The enter handler then writes nothing to it and sets the
  // current line to null, so the text "before" stays.
  XtUnmanageChild(line);
  PointerInto(push);
  EXPECT_EQ(GetQuickHelpLine(), nullptr);
  EXPECT_EQ(FieldText(line), "before");
  // Leaving with no current line writes nothing anywhere.
  PointerAway(quontest::Dpy());
  EXPECT_EQ(FieldText(line), "before");

  // An unusable current line is kept by the leave handler.
  SetQuickHelpLine(line);
  Boolean cont = True;
  // Called directly, without an event. In contrast to the enter handler, it does not drop a line
  // it cannot use.
  CoQuickHelpLeaveHandler(push, nullptr, nullptr, &cont);
  EXPECT_EQ(GetQuickHelpLine(), line);
}

// A form names its own help line in its user data, and entering the form makes that line current.
// The switch happens only if the line is both managed and sensitive; otherwise the earlier line
// stays.
TEST_F(QuickHelpHandlers, FormEnterSwitchesOnlyToManagedSensitiveLines) {
  Widget lineA = CreateQuickHelpLine(form_, nullptr, 0);
  Widget inner = XtVaCreateManagedWidget("inner", xmFormWidgetClass, form_, XmNwidth, 100,
                                         XmNheight, 100, XmNx, 300, XmNy, 100, nullptr);
  Widget lineB = CreateQuickHelpLine(form_, nullptr, 0);
  XtVaSetValues(inner, XmNuserData, lineB, nullptr);
  XtAddEventHandler(inner, EnterWindowMask, False, CoFormEnterHandler, nullptr);
  Pump();

  struct Case {
    bool managed, sensitive;
    Widget expected;
  } cases[] = {{true, true, lineB}, {true, false, lineA}, {false, true, lineA}};
  for (const Case &c : cases) {
    // Each case starts from lineA, so that lineB can be current only because of this round's
    // crossing.
    SetQuickHelpLine(lineA);
    if (c.managed)
      XtManageChild(lineB);
    else
      XtUnmanageChild(lineB);
    XtSetSensitive(lineB, c.sensitive);
    Pump();
    PointerInto(inner);
    EXPECT_EQ(GetQuickHelpLine(), c.expected) << c.managed << c.sensitive;
    // Without leaving the form, the next warp into it would cause no enter event.
    PointerAway(quontest::Dpy());
  }
}

// ---- menu entries -----------------------------------------------------------

class MenuEntries : public KitX {
 protected:
  void SetUp() override {
    KitX::SetUp();
    bar_ = XmCreateMenuBar(form_, const_cast<char *>("bar"), nullptr, 0);
    XtManageChild(bar_);
  }
  // The entry Motif keeps apart as the menu's help entry, or null if none has been set. The tests
  // use it to see which builders mark HELP_MENU specially.
  Widget HelpWidget() {
    Widget w = nullptr;
    XtVaGetValues(bar_, XmNmenuHelpWidget, &w, nullptr);
    return w;
  }
  Widget bar_ = nullptr;
};

TEST_F(MenuEntries, EntriesCarryLabelAndIdAndFollowTheHelpRule) {
  Widget pd = CoCreatePulldown(bar_);
  // A pulldown must stay unmanaged when built, as Motif shows it only when its cascade posts it.
  EXPECT_FALSE(XtIsManaged(pd));
  EXPECT_STREQ(XtName(pd), "menu");
  Widget file = CoCreateCascade(bar_, pd, HELP_MENU);
  EXPECT_EQ(HelpWidget(), nullptr) << "CoCreateCascade knows no help entry";
  EXPECT_EQ(IdOf(file), HELP_MENU);
  Widget sub = nullptr;
  XtVaGetValues(file, XmNsubMenuId, &sub, nullptr);
  EXPECT_EQ(sub, pd);

  Widget push = CoCreateMenuPush(pd, CHECK_EDIT, "editAgain");
  EXPECT_STREQ(XtName(push), "editAgain");
  EXPECT_TRUE(XtIsManaged(push));
  EXPECT_EQ(quontest::GetLabelText(push), GetMessage(CHECK_EDIT));
  EXPECT_EQ(IdOf(push), CHECK_EDIT);

  Widget toggle = CoCreateMenuToggle(pd, CHECK_IGNORE, True, "ignore");
  EXPECT_TRUE(XmToggleButtonGetState(toggle));
  EXPECT_EQ(IdOf(toggle), CHECK_IGNORE);

  // The label is the given path, not a catalogue text, while the id is that of loading an existing
  // project, so the entry can be told by the same user data as the others.
  Widget name = CoCreateProjectNameEntry(pd, "/home/me/demo.prj");
  EXPECT_STREQ(XtName(name), "ProjectName");
  EXPECT_EQ(quontest::GetLabelText(name), "/home/me/demo.prj");
  EXPECT_EQ(IdOf(name), ABMENU_LOAD_EXIST);

  Widget help = CoCreateCascadeMnemonic(bar_, CoCreatePulldown(bar_), HELP_MENU);
  EXPECT_EQ(HelpWidget(), help);
  KeySym m = 0;
  XtVaGetValues(help, XmNmnemonic, &m, nullptr);
  // For Latin-1 characters the keysym has the same value as the character code, so the label's
  // first character can be compared directly.
  EXPECT_EQ(m, static_cast<KeySym>(GetMessage(HELP_MENU)[0]));
}

TEST_F(MenuEntries, EveryHelpRuleMemberMakesTheHelpEntry) {
  // Push buttons and toggles go into a plain row column, which keeps the
  // help entry the same way as a menu bar.
  Widget row = XtVaCreateManagedWidget("row", xmRowColumnWidgetClass, form_, nullptr);
  // Each maker builds one HELP_MENU entry in the menu it is handed. The order matters: the loop
  // gives the first two the menu bar and the others the row column.
  Widget (*makers[])(Widget) = {
      [](Widget bar) { return CoCreateMenuBarEntry(bar, HELP_MENU); },
      [](Widget bar) { return CoCreateCascadeAt(bar, CoCreatePulldown(bar), HELP_MENU, 2); },
      [](Widget row) { return CoCreateMenuBarToggle(row, HELP_MENU, False); },
      [](Widget bar) { return CoCreateMenuPush(bar, HELP_MENU, "helpPush"); },
  };
  int i = 0;
  for (auto make : makers) {
    Widget menu = i++ < 2 ? bar_ : row;
    // Clears the help entry, so that the one set by the maker before cannot satisfy this check.
    XtVaSetValues(menu, XmNmenuHelpWidget, nullptr, nullptr);
    Widget w = make(menu);
    Widget help = nullptr;
    XtVaGetValues(menu, XmNmenuHelpWidget, &help, nullptr);
    EXPECT_EQ(help, w) << XtName(w);
    EXPECT_EQ(IdOf(w), HELP_MENU);
  }
  XtVaSetValues(row, XmNmenuHelpWidget, nullptr, nullptr);
  // The plain menu toggle is the counterexample: even with HELP_MENU it leaves the help entry
  // unset.
  CoCreateMenuToggle(row, HELP_MENU, False, "plain");
  Widget help = nullptr;
  XtVaGetValues(row, XmNmenuHelpWidget, &help, nullptr);
  EXPECT_EQ(help, nullptr);
}

// Positions count from 0. In "Edit", position 1 gives d and 0 gives E, while 4, the length, and 9
// lie past the end and give no mnemonic.
TEST_F(MenuEntries, CascadeMnemonicIsTheLabelsCharacterAtThePosition) {
  const std::string label = GetMessage(CHECK_EDIT);  // "Edit"
  // The cases read label[1], so a shorter label ends the test here.
  ASSERT_GE(label.size(), 2u);
  const KeySym none = XK_VoidSymbol;  // Motif's "no mnemonic"
  struct Case {
    int position;
    KeySym expected;
  } cases[] = {{1, static_cast<KeySym>(label[1])},
               {0, static_cast<KeySym>(label[0])},
               {static_cast<int>(label.size()), none},
               {static_cast<int>(label.size()) + 5, none}};
  for (const Case &c : cases) {
    Widget w = CoCreateCascadeAt(bar_, CoCreatePulldown(bar_), CHECK_EDIT, c.position);
    KeySym m = 0;
    XtVaGetValues(w, XmNmnemonic, &m, nullptr);
    EXPECT_EQ(m, c.expected) << "position " << c.position;
  }
}

// A warning handler gets the text alone and no client data, so the texts are gathered in a global.
// The test that uses it clears it first.
std::vector<std::string> g_warnings;
void RecordWarning(String text) { g_warnings.push_back(text ? text : ""); }

// Counts only the toolkit's complaint about mnemonics, so that unrelated warnings do not disturb
// the test.
int MnemonicWarnings() {
  int n = 0;
  for (const std::string &w : g_warnings)
    n += w.find("Illegal mnemonic character") != std::string::npos;
  return n;
}

KeySym MnemonicOf(Widget w) {
  KeySym m = 0;
  XtVaGetValues(w, XmNmnemonic, &m, nullptr);
  return m;
}

// A keycode that the keyboard leaves without keysyms, given Ä and ä while
// the object lives, as a German keyboard has them.
class UmlautKey {
 public:
  // Searches from the highest keycode down and stops at the first that has no keysym at all. If
  // there is none, code_ stays 0, nothing is mapped, and the caller has to check code() before
  // relying on the key.
  explicit UmlautKey(Display *dpy) : dpy_(dpy) {
    int min = 0, max = 0, per = 0;
    XDisplayKeycodes(dpy, &min, &max);
    KeySym *map = XGetKeyboardMapping(dpy, static_cast<KeyCode>(min), max - min + 1, &per);
    for (int k = max; k >= min && !code_; k--) {
      bool empty = true;
      // The map holds per keysyms for each keycode, one row after the other from min on. With min
      // 8 and 7 per code, the row of keycode 10 is entries 14 to 20.
      for (int i = 0; i < per; i++) empty = empty && map[(k - min) * per + i] == NoSymbol;
      if (empty) code_ = k;
    }
    XFree(map);
    // The first keysym is the plain key, the second the one with Shift. Map relies on the capital
    // letter being second.
    if (code_) Map({XK_adiaeresis, XK_Adiaeresis});
  }
  // Empties the key again, so that the tests that follow find the keyboard as it was.
  ~UmlautKey() {
    if (code_) Map({NoSymbol, NoSymbol});
  }
  int code() const { return code_; }

 private:
  void Map(std::vector<KeySym> syms) {
    XChangeKeyboardMapping(dpy_, code_, 2, syms.data(), 1);
    /* The toolkit takes the change in when its MappingNotify comes. */
    KeyCode wanted = syms[1] ? static_cast<KeyCode>(code_) : 0;
    // XKeysymToKeycode answers from the client's copy of the mapping, so the change is waited for
    // while events are pumped. When the key is being emptied, syms[1] is NoSymbol, which is 0, and
    // the awaited answer is 0, "no such key".
    EXPECT_TRUE(
        quontest::PumpUntil([&] { return XKeysymToKeycode(dpy_, XK_Adiaeresis) == wanted; }, 3000));
  }
  Display *dpy_;
  int code_ = 0;
};

// A menu's mnemonic is a key the keyboard has: German "Ändern" on a
// keyboard without Ä takes its n, without the toolkit's "Illegal mnemonic
// character", and a person opens the menu with Alt and n; a keyboard with
// an Ä key keeps the label's first character. English "Modify" keeps its M.
TEST_F(MenuEntries, MnemonicIsAKeyTheKeyboardHas) {
  g_warnings.clear();
  // The handler before is kept and put back at the end of the test.
  XtErrorHandler old = XtAppSetWarningHandler(quontest::App(), RecordWarning);
  SetLanguage(1);
  Widget pane = CoCreatePulldown(bar_);
  CoCreateMenuPush(pane, CHECK_EDIT, "entry");
  Widget modify = CoCreateCascadeMnemonic(bar_, pane, VIS_MODIFY);
  ASSERT_EQ(quontest::GetLabelText(modify), "\xc4ndern");
  Pump();
  EXPECT_EQ(MnemonicOf(modify), static_cast<KeySym>(XK_n));
  EXPECT_EQ(MnemonicWarnings(), 0);

  PointerInto(modify);
  quontest::KeyTap(XK_n, {XK_Alt_L});
  // The menu is posted while events are dispatched, so the state is polled for up to three seconds
  // instead of being read once.
  EXPECT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(pane); }, 3000))
      << "Alt+n posts the menu";
  // Takes the menu down again, so that it is not open while the keyboard mapping is changed below.
  quontest::KeyTap(XK_Escape);
  quontest::PumpUntil([&] { return !quontest::Viewable(pane); }, 3000);

  {
    // The key exists until the end of this block; the destructor then removes it, before the
    // English entry is made.
    UmlautKey umlaut(quontest::Dpy());
    // Without a free keycode the entry below could not take the umlaut, and the check on it would
    // mean nothing.
    ASSERT_NE(umlaut.code(), 0) << "no free key to give the umlaut";
    Widget again = CoCreateCascadeMnemonic(bar_, CoCreatePulldown(bar_), VIS_MODIFY);
    Pump();
    EXPECT_EQ(MnemonicOf(again), static_cast<KeySym>(XK_Adiaeresis));
    // The entry goes while its key still exists, so that none is left asking for Ä once the
    // mapping is undone.
    XtDestroyWidget(again);
    Pump();
  }
  SetLanguage(0);
  Widget english = CoCreateCascadeMnemonic(bar_, CoCreatePulldown(bar_), VIS_MODIFY);
  EXPECT_EQ(MnemonicOf(english), static_cast<KeySym>(XK_M));
  Pump();
  // The warnings were cleared only at the start, so this covers the German entries with and
  // without the key as well as the English one.
  EXPECT_EQ(MnemonicWarnings(), 0);
  XtAppSetWarningHandler(quontest::App(), old);
}

TEST_F(MenuEntries, MenuEntriesShowTheirQuickHelp) {
  Widget line = CreateQuickHelpLine(form_, nullptr, 0);
  XtVaSetValues(line, XmNtopAttachment, XmATTACH_POSITION, XmNtopPosition, 80,
                XmNbottomAttachment, XmATTACH_FORM, nullptr);
  Widget entry = CoCreateMenuBarEntry(bar_, CHECK_IGNORE);
  Widget cascade = CoCreateCascade(bar_, CoCreatePulldown(bar_), CHECK_EDIT);
  Pump();
  PointerInto(entry);
  EXPECT_EQ(FieldText(line), GetMessageHelp(CHECK_IGNORE));
  // Entries keep their text after the pointer leaves; cascades blank it.
  PointerAway(quontest::Dpy());
  EXPECT_EQ(FieldText(line), GetMessageHelp(CHECK_IGNORE));
  PointerInto(cascade);
  EXPECT_EQ(FieldText(line), GetMessageHelp(CHECK_EDIT));
  PointerAway(quontest::Dpy());
  EXPECT_EQ(FieldText(line), std::string(20, ' '));
}

TEST_F(MenuEntries, SeparatorsAndTearOffMenus) {
  Widget sep = CoCreateSeparator(form_);
  EXPECT_STREQ(XtName(sep), "Separator");
  EXPECT_TRUE(XtIsManaged(sep));
  // The arguments are left, right and top: 5, none and 0. The -1 leaves the right side unattached.
  Widget at = CoCreateSeparatorAt(form_, 5, -1, 0);
  unsigned char left = 0, right = 0, top = 0;
  // topPos starts at -1 because the expected value is 0, which an untouched variable must not
  // match.
  int leftPos = 0, topPos = -1;
  XtVaGetValues(at, XmNleftAttachment, &left, XmNrightAttachment, &right, XmNtopAttachment,
                &top, XmNleftPosition, &leftPos, XmNtopPosition, &topPos, nullptr);
  EXPECT_EQ(left, XmATTACH_POSITION);
  EXPECT_EQ(right, XmATTACH_NONE);
  EXPECT_EQ(top, XmATTACH_POSITION);
  EXPECT_EQ(leftPos, 5);
  EXPECT_EQ(topPos, 0);
  Widget tear = CoCreateTearOffMenu(bar_);
  unsigned char model = 0;
  XtVaGetValues(tear, XmNtearOffModel, &model, nullptr);
  EXPECT_EQ(model, XmTEAR_OFF_ENABLED);
}

TEST_F(MenuEntries, SetFullModal) {
  Widget dialog = XmCreateFormDialog(form_, const_cast<char *>("d"), nullptr, 0);
  CoSetFullModal(dialog);
  unsigned char style = 0;
  XtVaGetValues(dialog, XmNdialogStyle, &style, nullptr);
  EXPECT_EQ(style, XmDIALOG_FULL_APPLICATION_MODAL);
}

// ---- bitmap widgets -----------------------------------------------------------

const char kBitmap[] =
    "#define tool_width 16\n#define tool_height 12\n"
    "static unsigned char tool_bits[] = {\n"
    " 0xff,0xff,0x01,0x80,0x01,0x80,0x01,0x80,0x01,0x80,0x01,0x80,\n"
    " 0x01,0x80,0x01,0x80,0x01,0x80,0x01,0x80,0x01,0x80,0xff,0xff};\n";

// Lays out data/bitmaps under a scratch folder, which is where the builders look below the folder
// they are given. "both" comes with a second picture, "botha", while "tool" has none, so the tests
// can cover a complete pair, a missing second picture and, with "nosuch", no picture at all.
class BitmapWidgets : public KitX {
 protected:
  void SetUp() override {
    KitX::SetUp();
    tmp_ = std::make_unique<quontest::TempDir>("quonkit");
    dir_ = tmp_->Path();
    ASSERT_FALSE(dir_.empty());
    std::string bitmaps = dir_ + "/data/bitmaps";
    std::filesystem::create_directories(bitmaps);
    // The unnamed stream is closed at the end of the statement, so the file is complete before a
    // builder reads it.
    std::ofstream(bitmaps + "/tool") << kBitmap;
    std::ofstream(bitmaps + "/both") << kBitmap;
    std::ofstream(bitmaps + "/botha") << kBitmap;
  }
  void TearDown() override {
    tmp_.reset();
    KitX::TearDown();
  }
  std::unique_ptr<quontest::TempDir> tmp_;
  int Children(Widget w) {
    Cardinal n = 0;
    XtVaGetValues(w, XmNnumChildren, &n, nullptr);
    return static_cast<int>(n);
  }
  std::string dir_;
};

TEST_F(BitmapWidgets, DrawnButtonNeedsItsBitmap) {
  // The builder reports the path it could not load on standard output, which is captured so that
  // the text can be compared.
  testing::internal::CaptureStdout();
  Widget none = CoCreateDrawnButton(form_, 0, 40, "nosuch", dir_.c_str(), "label");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(out, "Try to load: " + dir_ + "/data/bitmaps/nosuch\n");
  // A failed load must leave no half-made widget behind in the form.
  EXPECT_EQ(Children(form_), 0);

  Widget b = CoCreateDrawnButton(form_, 0, 40, "tool", dir_.c_str(), "Dialog 1");
  ASSERT_NE(b, nullptr);
  EXPECT_STREQ(XtName(b), "DButton");
  EXPECT_EQ(quontest::GetLabelText(b), "Dialog 1");
  EXPECT_EQ(quontest::GetIntResource(b, XmNheight, sizeof(Dimension)), 40);
}

// Kinds 11 and 12 have names of their own, and kind 3 gets the general one. In contrast to the
// drawn button, a toggle is still built when a picture is missing, and that picture stays unset.
TEST_F(BitmapWidgets, ToggleIsNamedByKindAndKeepsWhatItCouldRead) {
  struct Case {
    int kind;
    const char *name;
  } cases[] = {{11, "PrimitiveToggle"}, {12, "ContainerToggle"}, {3, "BitmapToggle"}};
  for (const Case &c : cases) {
    Widget t = CoCreateBitmapToggle(0, 0, 30, 30, "both", dir_.c_str(), form_, c.kind);
    EXPECT_STREQ(XtName(t), c.name);
  }
  testing::internal::CaptureStdout();
  Widget t = CoCreateBitmapToggle(0, 0, 30, 30, "tool", dir_.c_str(), form_, 11);
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(out, "Try to load: " + dir_ + "/data/bitmaps/toola\n");
  // Both start at the opposite of what is expected, so the checks pass only on values read from
  // the toggle.
  Pixmap label = XmUNSPECIFIED_PIXMAP, select = 0;
  XtVaGetValues(t, XmNlabelPixmap, &label, XmNselectPixmap, &select, nullptr);
  EXPECT_NE(label, XmUNSPECIFIED_PIXMAP);
  EXPECT_EQ(select, XmUNSPECIFIED_PIXMAP);
  EXPECT_EQ(quontest::GetIntResource(t, XmNwidth, sizeof(Dimension)), 30);
}

// The button gives up the asked 40 by 40 and takes the size of its picture plus its borders. It
// must then stay at that size however often it is redrawn.
TEST_F(BitmapWidgets, BitmapButtonSettlesAroundItsPicture) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(CoCreateBitmapButton(5, 5, 40, 40, "nosuch", dir_.c_str(), form_), nullptr);
  testing::internal::GetCapturedStdout();

  Widget b = CoCreateBitmapButton(5, 5, 40, 40, "tool", dir_.c_str(), form_);
  ASSERT_NE(b, nullptr);
  Pump();
  Dimension ht = 0, st = 0;
  XtVaGetValues(b, XmNhighlightThickness, &ht, XmNshadowThickness, &st, nullptr);
  // The picture is 16 by 12, and highlight and shadow lie on both sides of it. With a thickness of
  // 2 for each, the size would be 16 + 8 = 24 by 12 + 8 = 20.
  const long w = 16 + 2 * (ht + st), h = 12 + 2 * (ht + st);
  EXPECT_EQ(quontest::GetIntResource(b, XmNwidth, sizeof(Dimension)), w);
  EXPECT_EQ(quontest::GetIntResource(b, XmNheight, sizeof(Dimension)), h);
  // Exposures and resizes redraw without changing the size again.
  for (int i = 0; i < 5; i++) {
    // Width and height 0 mean the whole window, and True asks the server for an exposure. Together
    // with the resize callbacks this would show a button that adds its borders anew each time.
    XClearArea(XtDisplay(b), XtWindow(b), 0, 0, 0, 0, True);
    XtCallCallbacks(b, XmNresizeCallback, nullptr);
    Pump();
  }
  EXPECT_EQ(quontest::GetIntResource(b, XmNwidth, sizeof(Dimension)), w);
  EXPECT_EQ(quontest::GetIntResource(b, XmNheight, sizeof(Dimension)), h);
  // Asks for the X window's own size too, not only for what the widget records.
  EXPECT_EQ(quontest::WindowGeometry(b).width, static_cast<unsigned>(w));
}

// ---- input filters --------------------------------------------------------------

struct VerifyCase {
  const char *before;  // text in the field
  long start, end;     // range replaced
  const char *insert;  // inserted text
  bool accepted;
};

// Hands the filter the structure Motif would pass for replacing start to end with the insert, and
// returns its verdict. The replacement itself is not carried out; the field still holds the text
// from before.
bool RunVerify(XtCallbackProc cb, Widget field, const VerifyCase &c) {
  // No filter is attached to the field in these tests, so any starting text can be set, even "_9"
  // or "a1b".
  XmTextFieldSetString(field, const_cast<char *>(c.before));
  XmTextBlockRec block = {const_cast<char *>(c.insert), static_cast<int>(strlen(c.insert)),
                          XmFMT_8_BIT};
  XmTextVerifyCallbackStruct cbs = {};
  cbs.reason = XmCR_MODIFYING_TEXT_VALUE;
  // The change counts as accepted unless the filter clears this.
  cbs.doit = True;
  cbs.startPos = c.start;
  cbs.endPos = c.end;
  cbs.text = &block;
  cb(field, nullptr, &cbs);
  return cbs.doit;
}

class Filters : public KitX {};

// The whole text that would result is judged, not just the insert. Deleting the a of "a1b" leaves
// "1b" and is refused, while deleting its 1 leaves "ab" and passes. A digit may follow a letter or
// an underscore but not come first, an empty result is fine, and letters outside ASCII are
// refused.
TEST_F(Filters, IdentifierFilter) {
  Widget f = XmCreateTextField(form_, const_cast<char *>("f"), nullptr, 0);
  const VerifyCase cases[] = {
      {"", 0, 0, "a", true},       {"a", 1, 1, "1", true},      {"a1", 2, 2, "_", true},
      {"", 0, 0, "1", false},      {"abc", 0, 0, "9", false},   {"", 0, 0, "a-b", false},
      {"ab", 1, 1, "-", false},    {"abc", 3, 3, "4", true},    {"abc", 0, 1, "7", false},
      {"abc", 0, 1, "x", true},    {"a1b", 0, 1, "", false},    {"a1b", 0, 3, "", true},
      {"ab1", 0, 1, "", true},     {"a1b", 1, 2, "", true},     {"", 0, 0, "\xe4", false},
      {"_9", 0, 1, "", false},     {"abc", 2, 2, "", true},     {"", 0, 0, "_x9", true},
  };
  for (const VerifyCase &c : cases)
    EXPECT_EQ(RunVerify(CoIdentifierVerifyCb, f, c), c.accepted)
        << "'" << c.before << "' [" << c.start << "," << c.end << ") <- '" << c.insert << "'";
  XtDestroyWidget(f);
}

// Digits pass in any number and deletions pass too, down to an empty field. Letters, blanks and
// characters outside ASCII are refused.
TEST_F(Filters, DigitsFilter) {
  Widget f = XmCreateTextField(form_, const_cast<char *>("f"), nullptr, 0);
  const VerifyCase cases[] = {
      {"", 0, 0, "1234", true}, {"", 0, 0, "12a", false}, {"123", 0, 3, "", true},
      {"12", 1, 2, "", true},   {"1", 1, 1, "\xfc", false}, {"1", 1, 1, " ", false},
  };
  for (const VerifyCase &c : cases)
    EXPECT_EQ(RunVerify(CoDigitsVerifyCb, f, c), c.accepted) << "'" << c.insert << "'";
  XtDestroyWidget(f);
}

// Runs the filters as attached callbacks, where a refusal makes the toolkit drop the change. The 1
// at the front would give "1name" and is dropped, so "_2" at position 4 lands right after "name".
// The digits filter is attached to a text widget instead of a text field, and there the x is
// dropped.
TEST_F(Filters, FiltersActOnRealFields) {
  Widget f = XtVaCreateManagedWidget("f", xmTextFieldWidgetClass, form_, nullptr);
  XtAddCallback(f, XmNmodifyVerifyCallback, CoIdentifierVerifyCb, nullptr);
  XmTextFieldInsert(f, 0, const_cast<char *>("name"));
  XmTextFieldInsert(f, 0, const_cast<char *>("1"));
  XmTextFieldInsert(f, 4, const_cast<char *>("_2"));
  EXPECT_EQ(FieldText(f), "name_2");
  Widget t = XtVaCreateManagedWidget("t", xmTextWidgetClass, form_, nullptr);
  XtAddCallback(t, XmNmodifyVerifyCallback, CoDigitsVerifyCb, nullptr);
  XmTextInsert(t, 0, const_cast<char *>("42"));
  XmTextInsert(t, 2, const_cast<char *>("x"));
  char *s = XmTextGetString(t);
  EXPECT_STREQ(s, "42");
  XtFree(s);
}

}  // namespace
