/*
 * Checks the functions that make, test and find names, and the texts written into generated C
 * code. The first tests work on plain strings. NamesModel then builds a small dialog with two
 * nested containers and a menu and makes it current, since identifiers and variable names take
 * their prefix from it and their numbers from the menu or from container counters. Allocated
 * results go through Take, which frees them. The last tests cover escaped strings, positions and
 * units.
 */
#include "foundation/dbg.h"
#include "model/codenames.h"
#include "model/namecheck.h"
#include "shell/names.h"

#include <string>
#include <vector>

namespace {

// Takes an allocated result and frees it.
std::string Take(char *s) {
  std::string out = s ? s : "<null>";
  DbgFree(s, __FILE__, __LINE__);
  return out;
}

// The result 8 is the code that CheckNameInMenu also gives for a reserved name. Neither a part
// such as bu nor a longer word such as buff matches.
TEST(ReservedNames, WholeCaseSensitiveMatches) {
  for (const char *name : {"MainShell", "buf", "n", "tmpLabelString", "args", "PulldownMenu",
                           "BackgroundPixmap", "XPM", "XBM", "XWD", "PushButtonPixmap",
                           "ToggleButtonPixmap"})
    EXPECT_EQ(8, IsReservedName(name)) << name;
  for (const char *name : {"Buf", "bu", "buff", "N", "", "xpm", "MainShell "})
    EXPECT_EQ(0, IsReservedName(name)) << name;
  EXPECT_EQ(0, IsReservedName(nullptr));
}

// Characters that cannot stand in an identifier are dropped, but at the start an underscore takes
// their place, and a leading digit is kept behind it. So a-b c gives abc and 9lives gives _9lives.
// Of the two bytes before the x in the UTF-8 row, the first is replaced and the second dropped.
TEST(MakeIdentifier, Table) {
  struct { const char *in, *out; } cases[] = {
      {"1 abc", "_1abc"}, {"my dialog", "mydialog"}, {"-", "_"},     {"9lives", "_9lives"},
      {"a-b c", "abc"},   {"", ""},                   {"_x y", "_xy"}, {"\xc3\xa4x", "_x"},
      {"Main_SEP", "Main_SEP"},
  };
  for (auto &c : cases) EXPECT_EQ(c.out, Take(MakeIdentifier(c.in))) << c.in;
  EXPECT_EQ("", Take(MakeIdentifier(nullptr)));
}

// The result is the name that the first function head declares. Type definitions, macros, comments
// and initialised variables before it are passed over, although they contain brackets too. Blank
// text gives null, while blanks followed by a bracket give an empty string.
TEST(GetFuncName, HeadersAndWords) {
  struct {
    const char *in, *out;
  } cases[] = {
      {"int calc(void) {\n}\n", "calc"},
      {"char *get(int i)", "get"},
      {"calc(void)", "calc"},
      {"int calc (int a)", "calc"},
      {"setup", "setup"},
      {"  setup more", "more"},  // a declaration of "more"
      {"int\ncalc(void)", "calc"},
      // The name the head declares, not the word before the first bracket.
      {"typedef int (*fn)(int);\nint apply1(fn f, int x) { return f(x); }\n", "apply1"},
      {"static int base = abs(-1);\nint next(int a) { return a + base; }\n", "next"},
      {"#define TWICE(x) ((x) * 2)\nint four(void) { return TWICE(2); }\n", "four"},
      {"/* calc(a) returns a */\nint real(int a) { return a; }\n", "real"},
      {"static int sizes[] = { (1), 2 };\nint first(void) { return sizes[0]; }\n", "first"},
      {"typedef int (*fn)(int);\n", "fn"},  // no head: what it declares
      {"static void OnKey(Widget parent, XtPointer clientData, XEvent *event, Boolean *c) {}",
       "OnKey"},
      {"(void)", "_void"},  // a bracket first: the first word
      {"   (void)", ""},
      {"   ", "<null>"},
      {"", "<null>"},
  };
  for (auto &c : cases) {
    // GetFuncName writes into its argument, so it gets a writable copy and not the literal.
    std::string text = c.in;
    EXPECT_EQ(c.out, Take(GetFuncName(&text[0]))) << c.in;
  }
  EXPECT_EQ("<null>", Take(GetFuncName(nullptr)));
}

TEST(GetFuncName, TabsBeforeBracketBecomeBlanksInTheText) {
  std::string text = "static int\tcalc (int a)\t{}";
  EXPECT_EQ("calc", Take(GetFuncName(&text[0])));
  EXPECT_EQ("static int calc (int a)\t{}", text);
}

TEST(IsFuncFileName, LengthAndCase) {
  EXPECT_EQ(0, IsFuncFileName(".Func"));
  EXPECT_EQ(1, IsFuncFileName("a.Func"));
  EXPECT_EQ(0, IsFuncFileName("a.func"));
  EXPECT_EQ(0, IsFuncFileName("a.Func~"));
  EXPECT_EQ(0, IsFuncFileName(nullptr));
}

}  // namespace

#include "model/codewriter.h"
#include "support/compile_c.h"
#include "model/project.h"

namespace {

char *S(const char *s) { return DbgStrdup(s, __FILE__, __LINE__); }

void FreeWidgetList(WidRec *w) {
  while (w) {
    // Next is read before the record is freed. Siblings are walked in the loop and only children
    // recurse. Data is left alone, as the labels in it belong to the tests.
    WidRec *next = w->Next;
    FreeWidgetList(w->Children);
    DbgFree(w->ID, __FILE__, __LINE__);
    DbgFree(w->ResName, __FILE__, __LINE__);
    DbgFree(w, __FILE__, __LINE__);
    w = next;
  }
}

// A dialog "Main" with a root container, a sub-container whose own widget is
// "Main_Form", and a menu bar "FileMenu"; made current for the test.
class NamesModel : public ::testing::Test {
 protected:
  void SetUp() override {
    dlg_ = DBG_NEW(DlgRec);
    dlg_->Name = S("Main");
    root_ = DBG_NEW(CtRec);
    dlg_->Containers = root_;
    sub_ = DBG_NEW(CtRec);
    sub_->Parent = root_;
    root_->Subs = sub_;
    // The container's own widget names sub_ itself as owner. MakeVarName must go on to the parent
    // for its number, which VariableNames checks.
    sub_->Self = Widget(WT_CONTAINER_MIN + 1, "form", sub_);
    sub_->Self->ID = S("Main_Form");
    menu_ = DBG_NEW(MenuRec);
    menu_->ID = S("FileMenu");
    SetCurrentDialog(dlg_);
  }
  void TearDown() override {
    SetCurrentDialog(nullptr);
    // owned_ lists every widget, linked or not. The links are cut before each is freed, otherwise
    // an entry reached through Next or Children would be freed a second time on its own turn.
    for (WidRec *w : owned_) w->Next = nullptr, w->Children = nullptr, FreeWidgetList(w);
    DbgFree(menu_->ID, __FILE__, __LINE__);
    DbgFree(menu_, __FILE__, __LINE__);
    DbgFree(sub_, __FILE__, __LINE__);
    DbgFree(root_, __FILE__, __LINE__);
    DbgFree(dlg_->Name, __FILE__, __LINE__);
    DbgFree(dlg_->Par, __FILE__, __LINE__);
    DbgFree(dlg_, __FILE__, __LINE__);
  }
  WidRec *Widget(int typ, const char *resName, CtRec *owner) {
    WidRec *w = DBG_NEW(WidRec);
    w->Typ = typ;
    w->ResName = S(resName);
    w->Owner = owner;
    owned_.push_back(w);
    return w;
  }
  // A new entry of the menu bar (appended) with its default identifier.
  WidRec *AddEntry(int typ, const char *label, WidRec *parent = nullptr) {
    WidRec *w = Widget(typ, "entry", nullptr);
    w->Owner = nullptr;
    // Only the pointer is stored, so the label must outlive the entry. It has to be set before
    // MakeWidgetId, which builds the identifier from it.
    w->Data[0] = reinterpret_cast<intptr_t>(label);
    w->ID = MakeWidgetId(menu_, parent, w);
    WidRec **link = parent ? &parent->Children : &menu_->Items;
    while (*link) link = &(*link)->Next;
    *link = w;
    return w;
  }
  DlgRec *dlg_ = nullptr;
  CtRec *root_ = nullptr, *sub_ = nullptr;
  MenuRec *menu_ = nullptr;
  std::vector<WidRec *> owned_;
};

// A separator has no label, and its identifier leaves out the menu's name. The first gets no
// number, the later ones take _1 and _2.
TEST_F(NamesModel, SeparatorsAreNumberedWithinTheMenu) {
  EXPECT_STREQ("Main_SEP", AddEntry(WT_MENUSEP, nullptr)->ID);
  EXPECT_STREQ("Main_SEP_1", AddEntry(WT_MENUSEP, nullptr)->ID);
  EXPECT_STREQ("Main_SEP_2", AddEntry(WT_MENUSEP, nullptr)->ID);
}

TEST_F(NamesModel, MenuEntryIdentifiers) {
  // The parts are dialog, menu and label without blanks: Main, FileMenu and Saveas. A second entry
  // with the same label gets _1.
  WidRec *save = AddEntry(501, "Save as");
  EXPECT_STREQ("Main_FileMenu_Saveas", save->ID);
  EXPECT_STREQ("Main_FileMenu_Saveas_1", AddEntry(501, "Save as")->ID);
  // Below a cascade entry the parent's identifier leads.
  EXPECT_STREQ("Main_FileMenu_Saveas_Recent", AddEntry(501, "Recent", save)->ID);
  EXPECT_STREQ("Main_FileMenu_Saveas_SEP", AddEntry(WT_MENUSEP, nullptr, save)->ID);
  // The entry itself does not clash with its own identifier.
  EXPECT_EQ("Main_FileMenu_Saveas", Take(MakeWidgetId(menu_, nullptr, save)));
  // Without a menu only reserved names are avoided.
  WidRec *loose = Widget(501, "x", nullptr);
  loose->Data[0] = reinterpret_cast<intptr_t>("1 abc");
  EXPECT_EQ("Main_1abc", Take(MakeWidgetId(nullptr, nullptr, loose)));
  // Shortening the name in place leaves the allocated block for TearDown to free. With an empty
  // prefix the joining underscore remains, so n becomes _n and is no longer reserved.
  dlg_->Name[0] = '\0';
  loose->Data[0] = reinterpret_cast<intptr_t>("n");
  EXPECT_EQ("_n", Take(MakeWidgetId(nullptr, nullptr, loose)));
  // A reserved name as the whole identifier moves on to the numbered form.
  WidRec *parent = Widget(501, "p", nullptr);
  parent->ID = S("");
  loose->Data[0] = reinterpret_cast<intptr_t>("XPM");
  EXPECT_EQ("_XPM", Take(MakeWidgetId(nullptr, parent, loose)));
  DbgFree(parent->ID, __FILE__, __LINE__);
  parent->ID = S("buf");
  loose->Data[0] = reinterpret_cast<intptr_t>("");
  EXPECT_EQ("buf_", Take(MakeWidgetId(nullptr, parent, loose)));
}

// The codes are 8 for a reserved name, 2 for one that another entry has, 9 for the menu's own
// identifier and 0 for a free one. The first argument is the entry to leave out, so e may keep its
// name. With no menu the reserved names still count.
TEST_F(NamesModel, MenuCheckCodes) {
  WidRec *e = AddEntry(501, "Open");
  EXPECT_EQ(8, CheckNameInMenu(nullptr, menu_, "args"));
  EXPECT_EQ(2, CheckNameInMenu(nullptr, menu_, "Main_FileMenu_Open"));
  EXPECT_EQ(0, CheckNameInMenu(e, menu_, "Main_FileMenu_Open"));
  EXPECT_EQ(9, CheckNameInMenu(nullptr, menu_, "FileMenu"));
  EXPECT_EQ(0, CheckNameInMenu(nullptr, nullptr, "FileMenu"));
  EXPECT_EQ(8, CheckNameInMenu(nullptr, nullptr, "XWD"));
}

TEST_F(NamesModel, LongLabelsHaveNoLimit) {
  std::string label(20000, 'x');
  WidRec *w = AddEntry(501, label.c_str());
  EXPECT_EQ("Main_FileMenu_" + label, w->ID);
  EXPECT_EQ("Main_FileMenu_" + label + "_1", std::string(AddEntry(501, label.c_str())->ID));
}

// Each successful call uses up one number of the container, even for the same widget, so push gets
// 0 and then 1. The root's numbers go on through the test: form 2, abc 3, the long name 4 and item
// 5, which leaves Cnt at 6. The counter of sub_ is separate.
TEST_F(NamesModel, VariableNames) {
  WidRec *push = Widget(1, "pushButton", root_);
  EXPECT_EQ("Main_pushButton0", Take(MakeVarName(push)));
  EXPECT_EQ(1u, root_->Cnt);
  EXPECT_EQ("Main_pushButton1", Take(MakeVarName(push)));
  // Inside a sub-container its own widget's identifier is the prefix.
  EXPECT_EQ("Main_Form_label0", Take(MakeVarName(Widget(2, "label", sub_))));
  // A container widget is numbered in its owner's parent.
  EXPECT_EQ("Main_form2", Take(MakeVarName(sub_->Self)));
  EXPECT_EQ(3u, root_->Cnt);
  EXPECT_EQ(1u, sub_->Cnt);
  // White space is removed.
  EXPECT_EQ("Main_abc3", Take(MakeVarName(Widget(1, " a b\tc", root_))));
  // Names far beyond a line's length.
  std::string longName(5000, 'r');
  EXPECT_EQ("Main_" + longName + "4", Take(MakeVarName(Widget(1, longName.c_str(), root_))));
  // No enclosing container: numbered in the dialog's root container.
  EXPECT_EQ("Main_item5", Take(MakeVarName(Widget(1, "item", nullptr))));
  SetCurrentDialog(nullptr);
  EXPECT_EQ("\"\"", Take(MakeVarName(push)));
  EXPECT_EQ(6u, root_->Cnt);
}

// A project on the stack with just the language set is enough here. Language 1 gives the old C
// form with declarations below the head, 2 and 3 put them in the brackets. In language 1 a nonzero
// proto leaves the brackets empty.
std::string Header(DlgRec *dlg, int lan, int proto) {
  PrjOptions opt = {};
  opt.Lan = lan;
  PrjRec prj = {};
  prj.Options = &opt;
  return Take(MakeDialogCreateHeader(dlg, &prj, proto));
}

TEST_F(NamesModel, CreationFunctionHeaders) {
  EXPECT_EQ("Widget Main_Create()", Header(dlg_, 1, 1));
  EXPECT_EQ("Widget Main_Create(parent)\nWidget parent;\n", Header(dlg_, 1, 0));
  EXPECT_EQ("Widget Main_Create(Widget parent)", Header(dlg_, 2, 0));
  EXPECT_EQ("Widget Main_Create(Widget parent)", Header(dlg_, 3, 1));
  // The old form needs the bare name in the brackets and the whole declaration below, so the name
  // must be found: f in int (*f)(int), x in int x[10]. Without both a type and a name, as in count
  // or int *, it leaves the parameter out, while the ANSI form still copies the text.
  struct { const char *par, *kr, *ansi; } cases[] = {
      {"  int count  ", "Widget Main_Create(parent, count  )\nWidget parent;\n  int count  ;\n",
       "Widget Main_Create(Widget parent,int count  )"},
      {"int *count", "Widget Main_Create(parent, count)\nWidget parent;\nint *count;\n",
       "Widget Main_Create(Widget parent,int *count)"},
      {"char*s", "Widget Main_Create(parent, s)\nWidget parent;\nchar*s;\n",
       "Widget Main_Create(Widget parent,char*s)"},
      {"int x[10]", "Widget Main_Create(parent, x)\nWidget parent;\nint x[10];\n",
       "Widget Main_Create(Widget parent,int x[10])"},
      {"int (*f)(int)", "Widget Main_Create(parent, f)\nWidget parent;\nint (*f)(int);\n",
       "Widget Main_Create(Widget parent,int (*f)(int))"},
      {"count", "Widget Main_Create(parent)\nWidget parent;\n", "Widget Main_Create(Widget parent,count)"},
      {"*count", "Widget Main_Create(parent)\nWidget parent;\n", "Widget Main_Create(Widget parent,*count)"},
      {"int *", "Widget Main_Create(parent)\nWidget parent;\n", "Widget Main_Create(Widget parent,int *)"},
      {"   ", "Widget Main_Create(parent)\nWidget parent;\n", "Widget Main_Create(Widget parent)"},
      {"", "Widget Main_Create(parent)\nWidget parent;\n", "Widget Main_Create(Widget parent)"},
  };
  for (auto &c : cases) {
    DbgFree(dlg_->Par, __FILE__, __LINE__);
    dlg_->Par = S(c.par);
    EXPECT_EQ(c.kr, Header(dlg_, 1, 0)) << c.par;
    EXPECT_EQ(c.ansi, Header(dlg_, 2, 0)) << c.par;
    EXPECT_EQ("Widget Main_Create()", Header(dlg_, 1, 1)) << c.par;
  }
  dlg_->Stat = 1;
  dlg_->Name[1] = ' ';  // "M in": the name is made an identifier
  EXPECT_EQ("static Widget Min_Create(parent)\nWidget parent;\n", Header(dlg_, 1, 0));
  EXPECT_EQ("static Widget Min_Create(Widget parent)", Header(dlg_, 2, 1));
  // A parameter declaration of any length.
  std::string par = "int " + std::string(3000, 'v');
  DbgFree(dlg_->Par, __FILE__, __LINE__);
  dlg_->Par = S(par.c_str());
  EXPECT_EQ("static Widget Min_Create(Widget parent," + par + ")", Header(dlg_, 2, 0));
  // Without a project the ANSI form is written.
  EXPECT_EQ("static Widget Min_Create(Widget parent," + par + ")",
            Take(MakeDialogCreateHeader(dlg_, nullptr, 0)));
}

TEST_F(NamesModel, CreationFunctionsCompile) {
  std::string src = "#include <Xm/Xm.h>\n";
  const char *pars[] = {"int count", "  int *count  ", "char*s", "int x[10]", "int (*f)(int)",
                        "", "  "};
  int n = 0;
  for (int lan = 1; lan <= 3; lan++)
    for (const char *par : pars) {
      // A name for each combination, D0 to D20 for three languages and seven parameter texts, so
      // that all the functions fit into one source without clashing.
      std::string name = "D" + std::to_string(n++);
      DbgFree(dlg_->Name, __FILE__, __LINE__);
      dlg_->Name = S(name.c_str());
      DbgFree(dlg_->Par, __FILE__, __LINE__);
      dlg_->Par = S(par);
      // n has already been counted up, so D0 is static, D1 is not, and so on in turn.
      dlg_->Stat = n % 2;
      src += Header(dlg_, lan, 1) + ";\n" + Header(dlg_, lan, 0) + "\n{ return parent; }\n";
    }
  EXPECT_EQ(0, quontest::CompileC(src)) << src;
}

std::string Escaped(const char *text) {
  FILE *f = tmpfile();
  WriteEscapedString(text, f);
  std::string out;
  rewind(f);
  for (int c; (c = fgetc(f)) != EOF;) out += static_cast<char>(c);
  fclose(f);
  return out;
}

TEST(EscapedStrings, QuotesNewlinesAndLongTexts) {
  EXPECT_EQ("say \\\"hi\\\"\\nC:\\\\dir 100%", Escaped("say \"hi\"\nC:\\dir 100%"));
  // A backslash at the end cannot swallow the closing quote; control bytes
  // get their escapes.
  EXPECT_EQ("end\\\\", Escaped("end\\"));
  // Three octal digits are the most an octal escape can take, so the c behind it cannot become
  // part of it. The tab is written as it is.
  EXPECT_EQ("a\\rb\\033c\td", Escaped("a\rb\033c\td"));
  EXPECT_EQ("", Escaped(nullptr));
  EXPECT_EQ("", Escaped(""));
  std::string first(150, 'a'), second(149, 'b');
  std::string text = first + "\n" + second;  // 300 characters
  EXPECT_EQ(first + "\\n\\\n" + second, Escaped(text.c_str()));
  // 255 characters, the newline included, are still written without a line break. With one more,
  // as in at256, the escaped newline is followed by a backslash and a real line break, which C
  // joins again.
  std::string at255 = std::string(254, 'c') + "\n";
  EXPECT_EQ(std::string(254, 'c') + "\\n", Escaped(at255.c_str()));
  std::string at256 = std::string(255, 'c') + "\n";
  EXPECT_EQ(std::string(255, 'c') + "\\n\\\n", Escaped(at256.c_str()));
}

TEST(SmallNames, NewlinesPositionsUnits) {
  EXPECT_EQ(1, HasNewline("a\nb"));
  EXPECT_EQ(0, HasNewline("ab"));
  EXPECT_EQ(0, HasNewline(nullptr));
  // Both results are fetched before either is compared, which shows that the second call does not
  // overwrite the first.
  const char *x = FormatXPos(nullptr, nullptr, 12);
  const char *y = FormatYPos(nullptr, nullptr, -7);
  EXPECT_STREQ("12", x);
  EXPECT_STREQ("-7", y);
  EXPECT_STREQ("-2147483648", FormatXPos(nullptr, nullptr, INT32_MIN));
  const char *names[] = {"XmPIXELS", "Xm100TH_MILLIMETERS", "Xm1000TH_INCHES", "Xm100TH_POINTS",
                         "Xm100TH_FONT_UNITS"};
  for (int u = 0; u <= 4; u++) {
    EXPECT_STREQ(names[u], GetUnitTypeName(u));
    EXPECT_EQ(u, GetUnitType(u));
  }
  for (int u : {7, -1, 5}) {
    EXPECT_STREQ("XmPIXELS", GetUnitTypeName(u));
    EXPECT_EQ(0, GetUnitType(u));
  }
}

}  // namespace
