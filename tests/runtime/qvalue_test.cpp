/*
 * Exercises the widget helpers of XQuon.h against live Motif widgets: values in texts and scales,
 * text files, lists, option menus, radio boxes, and the closing of windows. QValue adds a list
 * builder to the common fixture, and QOption builds an option menu on top of it. Tests change
 * state through one call and read it back through another helper or the toolkit's own resources.
 * Setters answer 1 for done and 0 for refused; positions count from 1, which leaves 0 free for
 * none. Returned strings differ in ownership, hence two takers: Take for free and TakeXt for
 * XtFree.
 */
#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <climits>
#include <string>
#include <type_traits>
#include <vector>

#include "support/xtest.h"
#include "support/files.h"
#include "support/writeplaces.h"

namespace {

using quontest::XTest;

std::string Take(char *s) {
  std::string out = s ? s : "<null>";
  free(s);
  return out;
}

std::string TakeXt(char *s) {
  std::string out = s ? s : "<null>";
  XtFree(s);
  return out;
}

std::vector<std::string> ListTexts(Widget list) {
  int count = 0;
  XmStringTable items = nullptr;
  // The toolkit hands out the list's own item table, not a copy, so items is read and left
  // unfreed; the strings made from it are freed by Take.
  XtVaGetValues(list, XmNitemCount, &count, XmNitems, &items, nullptr);
  std::vector<std::string> out;
  for (int i = 0; i < count; i++) out.push_back(Take(QStringGetText(items[i])));
  return out;
}

std::string TextOf(Widget w) { return TakeXt(XmTextGetString(w)); }

using quontest::TempDir;

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

class QValue : public XTest {
 protected:
  Widget MakeList(const std::vector<const char *> &texts, int visible = 10,
                  unsigned char policy = XmMULTIPLE_SELECT) {
    Widget list = XtVaCreateManagedWidget("list", xmListWidgetClass, form_, XmNvisibleItemCount,
                                          visible, XmNselectionPolicy, policy, nullptr);
    std::vector<char *> arr;
    for (const char *t : texts) arr.push_back((char *)t);
    // A count of -1 makes QListAddItems stop at the null entry, so the terminator is needed; an
    // empty texts still makes a valid call that adds nothing.
    arr.push_back(nullptr);
    EXPECT_EQ(QListAddItems(list, arr.data(), -1), 1);
    return list;
  }
};

TEST_F(QValue, TextNumbersInFieldsAndTexts) {
  Widget field = XtVaCreateManagedWidget("field", xmTextFieldWidgetClass, form_, nullptr);
  Widget text = XtVaCreateManagedWidget("text", xmTextWidgetClass, form_, nullptr);
  for (Widget w : {field, text}) {
    EXPECT_EQ(QTextSetInt(w, -1234), 1);
    EXPECT_EQ(QTextGetInt(w), -1234);
    EXPECT_EQ(QTextSetDouble(w, 2.5), 1);
    double d = 0;
    EXPECT_EQ(QTextGetDouble(w, &d), 1);
    EXPECT_DOUBLE_EQ(d, 2.5);
    EXPECT_EQ(QTextSetHex(w, 255), 1);
    EXPECT_EQ(QTextGetHex(w), 255);
    // -1 is written as the 32-bit pattern "ffffffff" and must read back as -1, not as an overflow.
    EXPECT_EQ(QTextSetHex(w, -1), 1);
    EXPECT_EQ(QTextGetHex(w), -1);
  }
  // Still holds the loop's last write. Short values are padded to eight digits, so 255 shows as
  // "000000ff" below.
  char *s = XmTextFieldGetString(field);
  EXPECT_STREQ(s, "ffffffff");
  XtFree(s);
  QTextSetHex(text, 255);
  EXPECT_EQ(TextOf(text), "000000ff");
  QTextSetDouble(text, 2.5);
  EXPECT_EQ(TextOf(text), "2.500000");

  XmTextSetString(text, (char *)"");
  EXPECT_EQ(QTextGetHex(text), 0);
  XmTextSetString(text, (char *)"xyz");
  EXPECT_EQ(QTextGetHex(text), 0);
  EXPECT_EQ(QTextGetInt(text), 0);
  double d = 7;
  // Text that is no number still answers 1 and stores 0.0, so the answer reports a usable widget,
  // not a valid number; d starts at 7 to show the store.
  EXPECT_EQ(QTextGetDouble(text, &d), 1);
  EXPECT_EQ(d, 0.0);
}

namespace {
int g_warnings = 0;
// Xt reports warnings through two separate handlers, one for plain strings and one for named
// messages, so both are counted.
void CountWarning(String) { g_warnings++; }
void CountWarningMsg(String, String, String, String, String *, Cardinal *) { g_warnings++; }
}  // namespace

TEST_F(QValue, WrongOrNullWidgetsGiveFailureValues) {
  Widget label = XtVaCreateManagedWidget("label", xmLabelWidgetClass, form_, nullptr);
  // Silently: no toolkit warning either.
  g_warnings = 0;
  // The old handlers are put back at the end. The checks between are EXPECT, not ASSERT, because a
  // fatal one would leave the test early with the counters still installed.
  XtErrorHandler old_warning = XtAppSetWarningHandler(quontest::App(), CountWarning);
  XtErrorMsgHandler old_warning_msg = XtAppSetWarningMsgHandler(quontest::App(), CountWarningMsg);
  // The label is a live widget of the wrong class, so a null test alone does not satisfy the loop.
  for (Widget w : {(Widget) nullptr, label}) {
    EXPECT_EQ(QTextGetInt(w), 0);
    double d = 42;
    EXPECT_EQ(QTextGetDouble(w, &d), 0);
    EXPECT_EQ(d, 42);
    EXPECT_EQ(QTextSetInt(w, 1), 0);
    EXPECT_EQ(QTextSetDouble(w, 1), 0);
    EXPECT_EQ(QTextGetHex(w), 0);
    EXPECT_EQ(QTextSetHex(w, 1), 0);
    EXPECT_EQ(QMessageBoxSetText(w, (char *)"x"), 0);
    EXPECT_EQ(QScaleSetValue(w, 1), 0);
    EXPECT_EQ(QScaleGetValue(w, &d), 0);
    EXPECT_EQ(d, 42);
    EXPECT_EQ(QListAddItem(w, (char *)"x"), 0);
    char *none[] = {nullptr};
    EXPECT_EQ(QListAddItems(w, none, 0), 0);  // class test before the count
    QListDeleteAll(w);
    QListSelectAll(w);
    QListShowPos(w, 3);
    EXPECT_EQ(QListGetSelectedCount(w), 0);
    EXPECT_EQ(QListGetSelectedPos(w), 0);
    EXPECT_EQ(QListGetSelectedPositions(w), nullptr);
    EXPECT_EQ(QListGetSelectedItem(w), nullptr);
    EXPECT_EQ(QListGetSelectedItems(w), nullptr);
    EXPECT_EQ(QListReplaceSelected(w, (char *)"x"), 0);
    EXPECT_EQ(QListSortItems(w), 0);
    EXPECT_EQ(QOptionGetLabel(w), nullptr);
    EXPECT_EQ(QOptionGetIndex(w), 0);
    EXPECT_EQ(QRadioGetLabel(w), nullptr);
    EXPECT_EQ(QRadioGetIndex(w), 0);
  }
  EXPECT_EQ(QAddDeleteWindowCallback(nullptr, nullptr, nullptr), 0);
  XtAppSetWarningHandler(quontest::App(), old_warning);
  XtAppSetWarningMsgHandler(quontest::App(), old_warning_msg);
  EXPECT_EQ(g_warnings, 0);
}

// A text's file is written as Quon writes its own: whole, through a link,
// and a FIFO or a directory in its place is refused at once by the writer
// and both readers, none of which waits for the other end of a FIFO.
TEST_F(QValue, TextFilesAreWrittenWholeAndOnlyPlainFilesAreRead) {
  TempDir dir;
  Widget text = XtVaCreateManagedWidget("text", xmTextWidgetClass, form_, XmNeditMode,
                                        XmMULTI_LINE_EDIT, nullptr);
  const std::string real = dir.Path() + "/real.txt", link = dir.Path() + "/notes.txt";
  const std::string fifo = dir.Path() + "/fifo";
  // The link points at a file with content, so the write has to replace "old" and yet keep the
  // link itself.
  std::ofstream(real) << "old";
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

  XmTextSetString(text, const_cast<char *>("first\nsecond"));
  EXPECT_EQ(QTextWriteFile(text, const_cast<char *>(link.c_str())), 1);
  struct stat st;
  // lstat looks at the link itself; stat would follow it and miss a link replaced by a plain file.
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(ReadFile(real), "first\nsecond");
  XmTextSetString(text, const_cast<char *>(""));
  EXPECT_EQ(QTextReadFile(text, const_cast<char *>(link.c_str())), 1);
  EXPECT_EQ(TextOf(text), "first\nsecond");

  // Nobody has the other end of the FIFO open, so a plain blocking open would hang the test here.
  for (const std::string &place : {fifo, dir.Path()}) {
    SCOPED_TRACE(place);
    EXPECT_EQ(QTextWriteFile(text, const_cast<char *>(place.c_str())), 0);
    EXPECT_EQ(QTextReadFile(text, const_cast<char *>(place.c_str())), 0);
    EXPECT_EQ(QTextInsertFile(text, const_cast<char *>(place.c_str())), 0);
  }
  EXPECT_EQ(TextOf(text), "first\nsecond");
  EXPECT_EQ(ReadFile(real), "first\nsecond");
}

// A program's user names the file: it is written wherever fopen(path, "w")
// writes, the log file an administrator prepared in a folder of theirs and
// /dev/null among them.
TEST_F(QValue, TextFilesAreWrittenWhereOpenWrites) {
  Widget text = XtVaCreateManagedWidget("text", xmTextWidgetClass, form_, XmNeditMode,
                                        XmMULTI_LINE_EDIT, nullptr);
  XmTextSetString(text, const_cast<char *>("first\nsecond"));
  quontest::ExpectWritesWhereOpenWrites([&](const std::string &path) {
    return QTextWriteFile(text, const_cast<char *>(path.c_str())) == 1;
  });
}

TEST_F(QValue, MessageBoxText) {
  Widget box = XtVaCreateManagedWidget("box", xmMessageBoxWidgetClass, form_, nullptr);
  EXPECT_EQ(QMessageBoxSetText(box, nullptr), 0);
  EXPECT_EQ(QMessageBoxSetText(box, (char *)"one\ntwo"), 1);
  XmString xs = nullptr;
  XtVaGetValues(box, XmNmessageString, &xs, nullptr);
  EXPECT_EQ(Take(QStringGetText(xs)), "one\ntwo");
  // The message box gives out a copy of its string, unlike the list's items in ListTexts, so it is
  // freed here.
  XmStringFree(xs);
}

TEST_F(QValue, ScaleValuesWithDecimals) {
  // The range decides the later cases: a stored value of 10000 fits, while 5.0 with ten decimals
  // would be 50000000000 and does not.
  Widget scale = XtVaCreateManagedWidget("scale", xmScaleWidgetClass, form_, XmNminimum, -1000,
                                         XmNmaximum, 100000, nullptr);
  auto value = [&] { return (int)quontest::GetIntResource(scale, XmNvalue, sizeof(int)); };
  auto decimals = [&](short n) { XtVaSetValues(scale, XmNdecimalPoints, n, nullptr); };

  decimals(2);
  EXPECT_EQ(QScaleSetValue(scale, 0.29), 1);
  EXPECT_EQ(value(), 28);  // 28.999... truncated, not rounded
  decimals(0);
  EXPECT_EQ(QScaleSetValue(scale, -1.7), 1);
  // Truncation is toward zero: -1.7 gives -1, where rounding down would give -2.
  EXPECT_EQ(value(), -1);
  EXPECT_EQ(QScaleSetValue(scale, 12.0), 1);
  decimals(11);
  EXPECT_EQ(QScaleSetValue(scale, 1.0), 0);
  EXPECT_EQ(value(), 12);

  // Ten decimals no longer fit an int power of ten; small values still work
  // and a value the scale cannot hold is refused.
  decimals(10);
  // 0.000001 times 10^10 is 10000, which fits though 10^10 itself exceeds INT_MAX.
  EXPECT_EQ(QScaleSetValue(scale, 0.000001), 1);
  EXPECT_EQ(value(), 10000);
  EXPECT_EQ(QScaleSetValue(scale, 5.0), 0);
  EXPECT_EQ(value(), 10000);

  XtVaSetValues(scale, XmNvalue, 1234, XmNdecimalPoints, 2, nullptr);
  double d = 0;
  EXPECT_EQ(QScaleGetValue(scale, &d), 1);
  EXPECT_DOUBLE_EQ(d, 12.34);
  decimals(0);
  EXPECT_EQ(QScaleGetValue(scale, &d), 1);
  EXPECT_EQ(d, 1234.0);
}

TEST(QPow10, ExactUpToTheNinthAndIntMaxBeyond) {
  static_assert(std::is_same<decltype(QPow10(1)), int>::value, "QPow10 answers an int");
  // Zero answers 0, not the mathematical 1, so a caller with no decimals must not multiply by this
  // result.
  EXPECT_EQ(QPow10(0), 0);
  EXPECT_EQ(QPow10(-3), 0);
  EXPECT_EQ(QPow10(INT_MIN), 0);
  int expected = 1;
  // Stops at 9 because 10^9 is below INT_MAX (2147483647), while a tenth step would overflow
  // expected.
  for (int n = 1; n <= 9; n++) {
    expected *= 10;
    EXPECT_EQ(QPow10(n), expected) << n;
  }
  for (int n : {10, 11, 18, 400, INT_MAX}) EXPECT_EQ(QPow10(n), INT_MAX) << n;
}

TEST_F(QValue, ListAddSelectAndRead) {
  Widget list = MakeList({});
  EXPECT_EQ(QListAddItem(list, nullptr), 0);
  EXPECT_EQ(QListAddItem(list, (char *)"one"), 1);
  // The count of 2 keeps the third entry out. Zero is a valid count that adds nothing, and -2 is
  // refused although -1 means null-terminated.
  char *more[] = {(char *)"two", (char *)"three", (char *)"ignored"};
  EXPECT_EQ(QListAddItems(list, more, 2), 1);
  EXPECT_EQ(QListAddItems(list, more, 0), 1);
  EXPECT_EQ(QListAddItems(list, more, -2), 0);
  EXPECT_EQ(QListAddItems(list, nullptr, 1), 0);
  EXPECT_EQ(ListTexts(list), (std::vector<std::string>{"one", "two", "three"}));

  EXPECT_EQ(QListGetSelectedPos(list), 0);
  EXPECT_EQ(QListGetSelectedItem(list), nullptr);
  EXPECT_EQ(QListGetSelectedItems(list), nullptr);
  EXPECT_EQ(QListGetSelectedPositions(list), nullptr);

  // Selected in reverse, 3 before 2, to show that the answers come in list order; the last
  // argument False runs no selection callbacks.
  XmListSelectPos(list, 3, False);
  XmListSelectPos(list, 2, False);
  EXPECT_EQ(QListGetSelectedCount(list), 2);
  EXPECT_EQ(QListGetSelectedPos(list), 2);
  int *positions = QListGetSelectedPositions(list);
  ASSERT_NE(positions, nullptr);
  EXPECT_EQ(positions[0], 2);
  EXPECT_EQ(positions[1], 3);
  XtFree((char *)positions);
  EXPECT_EQ(TakeXt(QListGetSelectedItem(list)), "two");
  // A null-terminated array whose strings and array are freed separately with free, while the
  // positions and the single item above go to XtFree.
  char **texts = QListGetSelectedItems(list);
  ASSERT_NE(texts, nullptr);
  std::vector<std::string> got;
  for (char **p = texts; *p; p++) got.push_back(Take(*p));
  free(texts);
  EXPECT_EQ(got, (std::vector<std::string>{"two", "three"}));

  QListSelectAll(list);
  EXPECT_EQ(QListGetSelectedCount(list), 3);
  QListDeleteAll(list);
  EXPECT_TRUE(ListTexts(list).empty());
}

TEST_F(QValue, ListReplace) {
  for (unsigned char policy : {XmMULTIPLE_SELECT, XmBROWSE_SELECT, XmEXTENDED_SELECT}) {
    SCOPED_TRACE(policy);
    Widget list = MakeList({"a", "b", "c"}, 10, policy);
    XmString repl = QStringCreate((char *)"B");
    EXPECT_EQ(QListReplaceItem(list, nullptr, repl), 0);  // nothing selected
    // With nothing selected this answers 1 and changes nothing, whereas QListReplaceItem with a
    // null old item answers 0.
    EXPECT_EQ(QListReplaceSelected(list, (char *)"X"), 1);
    EXPECT_EQ(ListTexts(list), (std::vector<std::string>{"a", "b", "c"}));

    XmListSelectPos(list, 2, False);
    EXPECT_EQ(QListReplaceItem(list, nullptr, repl), 1);
    EXPECT_EQ(ListTexts(list), (std::vector<std::string>{"a", "B", "c"}));
    // The selection has to survive the replacement under each policy, so that the second
    // replacement finds the same row.
    EXPECT_TRUE(XmListPosSelected(list, 2));
    EXPECT_EQ(QListReplaceSelected(list, (char *)"beta"), 1);
    EXPECT_EQ(ListTexts(list), (std::vector<std::string>{"a", "beta", "c"}));
    EXPECT_TRUE(XmListPosSelected(list, 2));
    EXPECT_EQ(QListReplaceSelected(list, nullptr), 0);

    XmString old_c = XmStringCreateSimple((char *)"c");
    XmString gamma = XmStringCreateSimple((char *)"gamma");
    // A given old item is found by its content, not by selection: row 3 changes while row 2 is the
    // selected one.
    EXPECT_EQ(QListReplaceItem(list, old_c, gamma), 1);
    EXPECT_EQ(ListTexts(list), (std::vector<std::string>{"a", "beta", "gamma"}));
    XmStringFree(old_c);
    XmStringFree(gamma);
    XmStringFree(repl);
  }
}

TEST_F(QValue, ListShowPos) {
  std::vector<std::string> store;
  for (int i = 1; i <= 100; i++) store.push_back("item " + std::to_string(i));
  std::vector<const char *> texts;
  // Pointers are taken after store is complete, since growing the vector could move the strings;
  // store must also outlive the MakeList call.
  for (auto &s : store) texts.push_back(s.c_str());
  Widget list = MakeList(texts, 10);
  auto top = [&] { return (int)quontest::GetIntResource(list, XmNtopItemPosition, sizeof(int)); };
  // With ten rows, 46 to 55 puts 50 fifth from the top. The same for 98 would start at 94 and run
  // past the end, so the top stops at 91.
  QListShowPos(list, 50);
  EXPECT_EQ(top(), 46);  // bottom row 55
  QListShowPos(list, 98);
  EXPECT_EQ(top(), 91);  // bottom row 100

  // Eight items fit in ten rows, so nothing scrolls and the top stays 1.
  Widget small = MakeList({"1", "2", "3", "4", "5", "6", "7", "8"}, 10);
  QListShowPos(small, 7);
  EXPECT_EQ(quontest::GetIntResource(small, XmNtopItemPosition, sizeof(int)), 1);
}

namespace {
int g_list_callbacks = 0;
void CountCb(Widget, XtPointer, XtPointer) { g_list_callbacks++; }
}  // namespace

TEST_F(QValue, ListSortIgnoresCaseKeepsOrderOfEqualsAndClearsSelection) {
  Widget list = MakeList({"pear", "Apple", "apple", "Fig"});
  XtAddCallback(list, XmNmultipleSelectionCallback, CountCb, nullptr);
  XmListSelectPos(list, 1, False);
  XmListSelectPos(list, 4, False);
  g_list_callbacks = 0;
  EXPECT_EQ(QListSortItems(list), 1);
  // "Apple" stays before "apple" as in the input: they compare equal and the sort is stable.
  EXPECT_EQ(ListTexts(list), (std::vector<std::string>{"Apple", "apple", "Fig", "pear"}));
  EXPECT_EQ(QListGetSelectedCount(list), 0);
  EXPECT_EQ(g_list_callbacks, 0);
  quontest::Pump();

  // One item needs no sorting, yet its selection must still be cleared; an empty list answers 1
  // too.
  Widget one = MakeList({"only"});
  XmListSelectPos(one, 1, False);
  EXPECT_EQ(QListSortItems(one), 1);
  EXPECT_EQ(QListGetSelectedCount(one), 0);
  Widget none = MakeList({});
  EXPECT_EQ(QListSortItems(none), 1);
}

class QOption : public QValue {
 protected:
  // An option menu whose pane holds a label, a separator and three buttons.
  void SetUp() override {
    QValue::SetUp();
    pane_ = XmCreatePulldownMenu(form_, (char *)"pane", nullptr, 0);
    // Fixes the child order that positions refer to: title 1, sep 2, first 3, second 4, third 5.
    XtVaCreateManagedWidget("title", xmLabelWidgetClass, pane_, nullptr);
    XtVaCreateManagedWidget("sep", xmSeparatorWidgetClass, pane_, nullptr);
    for (const char *name : {"first", "second", "third"}) {
      XmString xs = QStringCreate((char *)name);
      buttons_.push_back(XtVaCreateManagedWidget(name, xmPushButtonWidgetClass, pane_,
                                                 XmNlabelString, xs, nullptr));
      XmStringFree(xs);
    }
    Arg args[2];
    XtSetArg(args[0], XmNsubMenuId, pane_);
    // The history names the current button, here "second", which is why the test starts at index
    // 4, not 2.
    XtSetArg(args[1], XmNmenuHistory, buttons_[1]);
    option_ = XmCreateOptionMenu(form_, (char *)"option", args, 2);
    XtManageChild(option_);
  }
  Widget pane_ = nullptr, option_ = nullptr;
  std::vector<Widget> buttons_;
};

TEST_F(QOption, IndexLabelButtonsAndAdding) {
  EXPECT_EQ(QOptionGetIndex(option_), 4);
  EXPECT_EQ(Take(QOptionGetLabel(option_)), "second");
  EXPECT_EQ(QOptionGetButton(option_, 1), XtNameToWidget(pane_, "title"));
  EXPECT_EQ(QOptionGetButton(option_, 5), buttons_[2]);
  EXPECT_EQ(QOptionGetButton(option_, 0), nullptr);
  EXPECT_EQ(QOptionGetButton(option_, 6), nullptr);
  // The pane has five children, so 6 is refused; after QOptionAddButton below, 6 finds the new
  // button.
  EXPECT_EQ(QOptionSetIndex(option_, 6), 0);
  EXPECT_EQ(QOptionSetIndex(option_, 5), 1);
  EXPECT_EQ(QOptionGetIndex(option_), 5);
  EXPECT_EQ(Take(QOptionGetLabel(option_)), "third");

  Widget added = QOptionAddButton(option_, (char *)"fourth");
  ASSERT_NE(added, nullptr);
  EXPECT_STREQ(XtName(added), "cascadeButton");
  EXPECT_TRUE(XtIsManaged(added));
  EXPECT_EQ(QOptionGetButton(option_, 6), added);
  EXPECT_EQ(quontest::GetLabelText(added), "fourth");
  EXPECT_EQ(QOptionAddButton(option_, nullptr), nullptr);

  // A row column that is no option menu has no pane and no current button.
  Widget plain = XtVaCreateManagedWidget("rc", xmRowColumnWidgetClass, form_, nullptr);
  EXPECT_EQ(QOptionGetIndex(plain), 0);
  EXPECT_EQ(QOptionGetLabel(plain), nullptr);
  EXPECT_EQ(QOptionGetButton(plain, 1), nullptr);
  EXPECT_EQ(QOptionAddButton(plain, (char *)"x"), nullptr);
}

namespace {
int g_toggle_callbacks = 0;
void ToggleCb(Widget, XtPointer, XtPointer) { g_toggle_callbacks++; }
}  // namespace

TEST_F(QValue, RadioBox) {
  Widget radio = XmCreateRadioBox(form_, (char *)"radio", nullptr, 0);
  XtManageChild(radio);
  std::vector<Widget> toggles;
  for (const char *name : {"red", "green", "blue"}) {
    XmString xs = QStringCreate((char *)name);
    Widget t = XtVaCreateManagedWidget(name, xmToggleButtonWidgetClass, radio, XmNlabelString, xs,
                                       nullptr);
    XtAddCallback(t, XmNvalueChangedCallback, ToggleCb, nullptr);
    toggles.push_back(t);
    XmStringFree(xs);
  }
  // With no toggle set the answer is one shared empty string, the same pointer on both calls, that
  // must not be freed. With one set it is malloced, as the Take below shows; QRadioGetIndex tells
  // the cases apart by 0.
  char *none = QRadioGetLabel(radio);
  ASSERT_NE(none, nullptr);
  EXPECT_STREQ(none, "");  // borrowed: not freed
  EXPECT_EQ(QRadioGetLabel(radio), none);
  EXPECT_EQ(QRadioGetIndex(radio), 0);

  g_toggle_callbacks = 0;
  EXPECT_EQ(QRadioSetIndex(radio, 2), 1);
  // Setting by program does not run the toggles' value-changed callbacks.
  EXPECT_EQ(g_toggle_callbacks, 0);
  EXPECT_EQ(QRadioGetIndex(radio), 2);
  EXPECT_EQ(Take(QRadioGetLabel(radio)), "green");
  EXPECT_EQ(QRadioGetToggle(radio, 3), toggles[2]);
  EXPECT_EQ(QRadioGetToggle(radio, 0), nullptr);
  EXPECT_EQ(QRadioGetToggle(radio, 4), nullptr);
  EXPECT_EQ(QRadioSetIndex(radio, 4), 0);
}

TEST_F(QValue, TextFilesReadInsertWrite) {
  TempDir dir;
  std::string in = dir.File("in.txt"), out = dir.File("out.txt");
  {
    std::ofstream f(in);
    f << "line 1\nline 2\n";
  }
  Widget text = XtVaCreateManagedWidget("text", xmTextWidgetClass, form_, XmNeditMode,
                                        XmMULTI_LINE_EDIT, nullptr);
  XmTextSetString(text, (char *)"keep");
  EXPECT_EQ(QTextReadFile(text, (char *)dir.File("missing").c_str()), 0);
  EXPECT_EQ(QTextReadFile(text, (char *)dir.File("").c_str()), 0);  // a directory
  EXPECT_EQ(TextOf(text), "keep");
  EXPECT_EQ(QTextReadFile(text, (char *)in.c_str()), 1);
  EXPECT_EQ(TextOf(text), "line 1\nline 2\n");

  XmTextSetString(text, (char *)"AB");
  // The file goes in at the cursor: between A and B, with neither replaced.
  XmTextSetInsertionPosition(text, 1);
  EXPECT_EQ(QTextInsertFile(text, (char *)in.c_str()), 1);
  EXPECT_EQ(TextOf(text), "Aline 1\nline 2\nB");
  EXPECT_EQ(QTextInsertFile(text, (char *)dir.File("missing").c_str()), 0);

  EXPECT_EQ(QTextWriteFile(text, (char *)out.c_str()), 1);
  EXPECT_EQ(ReadFile(out), "Aline 1\nline 2\nB");
  XmTextSetString(text, (char *)"");
  EXPECT_EQ(QTextWriteFile(text, (char *)out.c_str()), 1);  // emptied
  EXPECT_EQ(access(out.c_str(), F_OK), 0);
  EXPECT_EQ(ReadFile(out), "");
  EXPECT_EQ(QTextWriteFile(text, (char *)dir.File("no/such/dir").c_str()), 0);
  // /dev/full opens normally and fails on writing, so the error appears at write or close time;
  // the check is skipped where the device is absent.
  if (access("/dev/full", W_OK) == 0) {
    XmTextSetString(text, (char *)"data");
    EXPECT_EQ(QTextWriteFile(text, (char *)"/dev/full"), 0);  // write error is no success
  }
}

namespace {
int g_delete_calls = 0;
// Adds the client value rather than 1, so the sum shows both that the call came and that its data
// arrived intact.
void DeleteCb(Widget, XtPointer client, XtPointer) { g_delete_calls += (int)(intptr_t)client; }
}  // namespace

TEST_F(QValue, CloseDialogDestroysOnlyThatDialog) {
  Widget dialog = XmCreateFormDialog(form_, (char *)"dlg", nullptr, 0);
  Widget button = XtVaCreateManagedWidget("ok", xmPushButtonWidgetClass, dialog, nullptr);
  XtManageChild(dialog);
  quontest::Pump();
  // XmCreateFormDialog answers the form; the dialog shell it made around it is the parent.
  Widget shell = XtParent(dialog);
  ASSERT_TRUE(XtIsSubclass(shell, xmDialogShellWidgetClass));
  bool destroyed = false;
  // The shell pointer may not be read once the shell is destroyed, so the callback records the end
  // in a local that outlives it.
  XtAddCallback(
      shell, XmNdestroyCallback, [](Widget, XtPointer flag, XtPointer) { *(bool *)flag = true; },
      &destroyed);
  QCloseDialog(button);
  quontest::Pump();
  EXPECT_TRUE(destroyed);
  // The dialog shell hangs from form_, so a climb that went one step too far would take the main
  // window with it.
  EXPECT_FALSE((form_)->core.being_destroyed);
  EXPECT_TRUE(XtIsRealized(top_));

  // A separate top-level window goes as a whole.
  Widget top =
      XtVaAppCreateShell("other", "Quon", topLevelShellWidgetClass, quontest::Dpy(), nullptr);
  Widget inner = XtVaCreateManagedWidget("b", xmPushButtonWidgetClass, top, nullptr);
  bool top_gone = false;
  XtAddCallback(
      top, XmNdestroyCallback, [](Widget, XtPointer flag, XtPointer) { *(bool *)flag = true; },
      &top_gone);
  QCloseDialog(inner);
  quontest::Pump();
  EXPECT_TRUE(top_gone);
}

TEST_F(QValue, DeleteWindowCallbackOnTheEnclosingShell) {
  Widget dialog = XmCreateFormDialog(form_, (char *)"dlg", nullptr, 0);
  Widget button = XtVaCreateManagedWidget("ok", xmPushButtonWidgetClass, dialog, nullptr);
  XtManageChild(dialog);
  quontest::Pump();
  Widget shell = XtParent(dialog);
  g_delete_calls = 0;
  // Given the button, the call has to find the enclosing shell itself, where the close request
  // arrives.
  EXPECT_EQ(QAddDeleteWindowCallback(button, DeleteCb, (XtPointer)3), 1);
  // The toolkit would otherwise act on the close request itself; with XmDO_NOTHING the decision is
  // left to the callback.
  EXPECT_EQ(quontest::GetIntResource(shell, XmNdeleteResponse, sizeof(unsigned char)),
            XmDO_NOTHING);
  quontest::SendCloseRequest(shell);
  EXPECT_EQ(g_delete_calls, 3);
  EXPECT_FALSE((shell)->core.being_destroyed);
  XtDestroyWidget(shell);
}
