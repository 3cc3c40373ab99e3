/*
 * Drives the text filters of XQuon.h through real text fields: an edit raises the modify-verify
 * callbacks, a filter judges the text that would result, and the field keeps its old content when
 * doit ends up False. TextFilter builds the fields; PasswordField adds the two password callbacks,
 * which show stars and collect the typed characters elsewhere. That collection is shared between
 * fields, so PasswordField empties it before a test starts. Direct calls with hand-made callback
 * structures cover null arguments and the motion check.
 */
#include <X11/IntrinsicP.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/xtest.h"

namespace {

using quontest::XTest;

// XtFree matches the toolkit's allocation here; Take below uses free because the password copy
// comes from malloc.
std::string TextOf(Widget field) {
  char *text = XmTextFieldGetString(field);
  std::string out = text ? text : "<null>";
  XtFree(text);
  return out;
}

std::string Take(char *s) {
  std::string out = s ? s : "<null>";
  free(s);
  return out;
}

void LengthThreeCb(Widget w, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmTextVerifyCallbackStruct *>(call);
  if (!ModifyVerifyCheckOnLen(w, cbs, 3)) cbs->doit = False;
}

void RefuseAllCb(Widget, XtPointer, XtPointer call) {
  static_cast<XmTextVerifyCallbackStruct *>(call)->doit = False;
}

// Runs a command with the test's display; answers its exit status.
int Shell(const std::string &command) { return system(command.c_str()); }

}  // namespace

class TextFilter : public XTest {
 protected:
  Widget Field(XtCallbackProc filter) {
    Widget field = XtVaCreateManagedWidget("field", xmTextFieldWidgetClass, form_, nullptr);
    if (filter) XtAddCallback(field, XmNmodifyVerifyCallback, filter, nullptr);
    return field;
  }

  // Sets the whole text as a program would; answers whether the field took it.
  static bool Set(Widget field, const char *text) {
    // Clearing first keeps a leftover equal text from passing as accepted: with "12" still there,
    // a refused "12" would compare equal. It also makes an empty text a real deletion when the
    // field held something.
    XmTextFieldSetString(field, const_cast<char *>(""));
    XmTextFieldSetString(field, const_cast<char *>(text));
    return TextOf(field) == text;
  }
};

TEST_F(TextFilter, FiltersAcceptAndRefuseByTheirRules) {
  struct Case {
    XtCallbackProc filter;
    const char *name;
    std::vector<const char *> accepted, refused;
  };
  // Half-typed numbers such as "-" or "3." must pass, since text arrives character by character
  // and refusing them would block "-12" or "3.5". The hex, octal and binary filters refuse signs,
  // and hex also refuses the 0x prefix.
  const Case cases[] = {
      {ModifyVerifyCheckOnIntCb, "int", {"", "-", "+", "-12", "+7", "0123"},
       {"1-", "+-1", "12a", " 1", "1.5"}},
      {ModifyVerifyCheckOnFloatCb, "float", {".", "-.", "3.", ".5", "+1.25", "-", "12"},
       {"1.2.3", "1e5", "1,5", " 1", "1-", "--1"}},
      {ModifyVerifyCheckOnHexCb, "hex", {"ff00", "ABCdef", "0129"}, {"0x1f", "-1", "g", "+f"}},
      {ModifyVerifyCheckOnOctCb, "oct", {"01234567"}, {"8", "-1"}},
      {ModifyVerifyCheckOnBinCb, "bin", {"0110"}, {"2", "-1"}},
      {ModifyVerifyCheckOnLetterCb, "letter", {"abcXYZ"}, {"a b", "a_", "a1", "\xe4"}},
      {ModifyVerifyCheckOnCNameCb, "cname", {"_a1", "", "abc_9"}, {"1a", "a b", "a-b"}},
  };
  for (const Case &c : cases) {
    Widget field = Field(c.filter);
    for (const char *text : c.accepted) EXPECT_TRUE(Set(field, text)) << c.name << " '" << text << "'";
    for (const char *text : c.refused) EXPECT_FALSE(Set(field, text)) << c.name << " '" << text << "'";
    XtDestroyWidget(field);
  }
}

TEST_F(TextFilter, EditsAreJudgedByTheTextAfterThem) {
  Widget name = Field(ModifyVerifyCheckOnCNameCb);
  ASSERT_TRUE(Set(name, "a1"));
  XmTextFieldReplace(name, 0, 1, const_cast<char *>(""));  // "1" would remain
  EXPECT_EQ("a1", TextOf(name));

  Widget number = Field(ModifyVerifyCheckOnIntCb);
  ASSERT_TRUE(Set(number, "12"));
  XmTextFieldReplace(number, 0, 2, const_cast<char *>("x"));
  EXPECT_EQ("12", TextOf(number));
  XmTextFieldReplace(number, 0, 2, const_cast<char *>("9"));
  EXPECT_EQ("9", TextOf(number));
  XmTextFieldInsert(number, 0, const_cast<char *>("-"));
  EXPECT_EQ("-9", TextOf(number));
  XmTextFieldInsert(number, 2, const_cast<char *>("-"));
  EXPECT_EQ("-9", TextOf(number));
}

TEST_F(TextFilter, LengthLimitRefusesAPasteWhole) {
  Widget field = Field(LengthThreeCb);
  EXPECT_FALSE(Set(field, "abcd"));
  EXPECT_EQ("", TextOf(field));
  ASSERT_TRUE(Set(field, "abc"));
  // Four characters would result, so nothing is inserted; the replacement below swaps one for one,
  // stays at three and passes.
  XmTextFieldInsert(field, 3, const_cast<char *>("d"));
  EXPECT_EQ("abc", TextOf(field));
  XmTextFieldReplace(field, 1, 2, const_cast<char *>("X"));
  EXPECT_EQ("aXc", TextOf(field));
}

TEST_F(TextFilter, AcceptingLeavesAnEarlierRefusalStanding) {
  Widget field = Field(RefuseAllCb);
  // Xt runs callbacks in the order they were added, so doit is already False when the int filter
  // accepts "12"; setting it to True there would undo the refusal.
  XtAddCallback(field, XmNmodifyVerifyCallback, ModifyVerifyCheckOnIntCb, nullptr);
  XmTextFieldSetString(field, const_cast<char *>("12"));
  EXPECT_EQ("", TextOf(field));
}

TEST_F(TextFilter, WouldBeText) {
  Widget field = Field(nullptr);
  XmTextFieldSetString(field, const_cast<char *>("hello"));
  char xy[] = "XY";
  XmTextBlockRec block = {xy, 2, XmFMT_8_BIT};
  XmTextVerifyCallbackStruct cbs = {};
  // Positions 1 to 3 cover "el", so "h" + "XY" + "lo" results; with no block text the same range
  // is simply cut out, leaving "hlo".
  cbs.startPos = 1;
  cbs.endPos = 3;
  cbs.text = &block;
  cbs.doit = True;
  auto result = [&] {
    char *text = ModifyVerifyResult(field, &cbs);
    std::string out = text ? text : "<null>";
    XtFree(text);
    return out;
  };
  EXPECT_EQ("hXYlo", result());
  block.ptr = nullptr;
  block.length = 0;
  EXPECT_EQ("hlo", result());

  // Null handling differs by check: a null field gives 0 from ModifyVerifyCheck and the int check
  // but 1 from the float check, and a null third argument accepts.
  EXPECT_EQ(0, ModifyVerifyCheck(nullptr, &cbs, "abc"));
  EXPECT_EQ(0, ModifyVerifyCheck(field, nullptr, "abc"));
  EXPECT_EQ(1, ModifyVerifyCheck(field, &cbs, nullptr));
  EXPECT_EQ(0, ModifyVerifyCheckOnInt(nullptr, &cbs));
  EXPECT_EQ(0, ModifyVerifyCheckOnCName(field, nullptr));
  EXPECT_EQ(1, ModifyVerifyCheckOnFloat(nullptr, &cbs));  // no text can be formed
  EXPECT_EQ(1, ModifyVerifyCheck(field, &cbs, "hlo"));
  EXPECT_EQ(0, ModifyVerifyCheck(field, &cbs, "hl"));
  // The callback leaves doit alone when it accepts.
  cbs.doit = False;
  ModifyVerifyCheckOnLetterCb(field, nullptr, &cbs);
  EXPECT_FALSE(cbs.doit);
  cbs.doit = True;
  ModifyVerifyCheckOnLetterCb(field, nullptr, &cbs);
  EXPECT_TRUE(cbs.doit);
}

TEST_F(TextFilter, HexTextBecomesDecimalOnActivate) {
  Widget field = Field(nullptr);
  XtAddCallback(field, XmNactivateCallback, ActivationHex2IntCb, nullptr);
  const std::pair<const char *, const char *> cases[] = {
      {"ff", "255"}, {"0x10", "16"}, {"zz", "0"}, {"", "0"}, {" -0X1f", "-31"},
      {"7fffffffffffffffff", "9223372036854775807"}};
  for (const auto &c : cases) {
    XmTextFieldSetString(field, const_cast<char *>(c.first));
    XmAnyCallbackStruct cbs = {XmCR_ACTIVATE, nullptr};
    // Runs the activate callbacks directly, so no key press or realised window is needed. Text
    // without hex digits becomes 0, and " -0X1f" becomes -31 (1*16 + 15, negated).
    XtCallCallbacks(field, XmNactivateCallback, &cbs);
    EXPECT_EQ(c.second, TextOf(field)) << c.first;
  }
}

class PasswordField : public TextFilter {
 protected:
  void SetUp() override {
    TextFilter::SetUp();
    // The buffer outlives fields and tests; taking its content here keeps characters from an
    // earlier test out of this one. With nothing stored, free gets null.
    free(QTextGetPassword());
  }
  Widget Password() {
    Widget field = Field(ModifyVerifyPasswordCb);
    XtAddCallback(field, XmNmotionVerifyCallback, MotionVerifyPasswordCb, nullptr);
    return field;
  }
  static void Type(Widget field, const char *chars) {
    for (const char *c = chars; *c; c++) {
      char one[2] = {*c, 0};
      XmTextFieldInsert(field, XmTextFieldGetLastPosition(field), one);
    }
  }
};

TEST_F(PasswordField, KeysShowStarsAndFillTheBuffer) {
  if (Shell("command -v xdotool >/dev/null") != 0) GTEST_SKIP() << "xdotool missing";
  Widget field = Password();
  XtRealizeWidget(top_);
  quontest::Pump();
  // The server rejects focus for a window that is not viewable, so the shell is realised and
  // events are pumped first. Traversal then moves the keyboard to the field inside the shell.
  XSetInputFocus(quontest::Dpy(), XtWindow(top_), RevertToParent, CurrentTime);
  XmProcessTraversal(field, XmTRAVERSE_CURRENT);
  quontest::Pump();
  ASSERT_EQ(0, Shell("xdotool type --delay 20 'aB3'"));
  ASSERT_TRUE(quontest::PumpUntil([&] { return TextOf(field) == "***"; })) << TextOf(field);
  // Backspace and a move to the left are refused.
  ASSERT_EQ(0, Shell("xdotool key BackSpace Left"));
  // A refused key changes nothing that could be waited for, so events run for a fixed time before
  // the checks.
  quontest::PumpFor(100);
  EXPECT_EQ("***", TextOf(field));
  EXPECT_EQ(3, XmTextFieldGetInsertionPosition(field));
  EXPECT_EQ("aB3", Take(QTextGetPassword()));
  EXPECT_EQ("<null>", Take(QTextGetPassword()));
}

TEST_F(PasswordField, OnlySingleCharactersAtTheEndAreTaken) {
  Widget field = Password();
  Type(field, "xyz");
  EXPECT_EQ("***", TextOf(field));
  XmTextFieldReplace(field, 2, 3, const_cast<char *>(""));  // a deletion
  XmTextFieldInsert(field, 3, const_cast<char *>("pq"));     // a paste
  EXPECT_EQ("***", TextOf(field));
  // An empty text passes and stores nothing.
  XmTextFieldSetString(field, const_cast<char *>(""));
  // Clearing the field did not clear the buffer: the two are separate.
  EXPECT_EQ("xyz", Take(QTextGetPassword()));
  XmTextFieldSetString(field, const_cast<char *>(""));
  EXPECT_EQ("<null>", Take(QTextGetPassword()));

  XmTextVerifyCallbackStruct move = {};
  move.doit = True;
  move.currInsert = 3;
  move.newInsert = 2;
  // Called directly: a move from 3 to 2 is refused, while staying at 3, the end, passes.
  MotionVerifyPasswordCb(field, nullptr, &move);
  EXPECT_FALSE(move.doit);
  move.doit = True;
  move.newInsert = 3;
  MotionVerifyPasswordCb(field, nullptr, &move);
  EXPECT_TRUE(move.doit);
}

TEST_F(PasswordField, FieldsShareOneBuffer) {
  Widget first = Password();
  Widget second = Password();
  Type(first, "a");
  Type(second, "b");
  Type(first, "c");
  EXPECT_EQ("**", TextOf(first));
  EXPECT_EQ("*", TextOf(second));
  EXPECT_EQ("abc", Take(QTextGetPassword()));
  Type(second, "d");
  EXPECT_EQ("d", Take(QTextGetPassword()));
}

#if !defined(__SANITIZE_ADDRESS__)
// The buffer's blocks are wiped before they are freed: the next block of
// the same size that the allocator hands out holds none of the password.
TEST_F(PasswordField, FreedBlocksHoldNoPassword) {
  Widget field = Password();
  const std::string secret = "correct-horse-battery-staple-42";
  Type(field, secret.c_str());
  char *copy = QTextGetPassword();
  ASSERT_EQ(secret, copy);
  // The copy is still allocated, so malloc must hand out another block, 32 bytes like it. The
  // first 16 bytes are left out because the allocator may keep its own links there; "ttery-st" is
  // looked for in the rest.
  char *reused = static_cast<char *>(malloc(secret.size() + 1));
  std::string tail(reused + 16, secret.size() - 16);
  EXPECT_EQ(std::string::npos, tail.find(secret.substr(16, 8)));
  free(reused);
  free(copy);
}
#endif
