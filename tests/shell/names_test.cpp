#include "foundation/dbg.h"
#include "shell/names.h"

#include <string>

namespace {

// Takes an allocated result and frees it.
std::string Take(char *s) {
  std::string out = s ? s : "<null>";
  DbgFree(s, __FILE__, __LINE__);
  return out;
}

TEST(ReservedNames, WholeCaseSensitiveMatches) {
  for (const char *name : {"MainShell", "buf", "n", "tmpLabelString", "args", "PulldownMenu",
                           "BackgroundPixmap", "XPM", "XBM", "XWD", "PushButtonPixmap",
                           "ToggleButtonPixmap"})
    EXPECT_EQ(8, IsReservedName(name)) << name;
  for (const char *name : {"Buf", "bu", "buff", "N", "", "xpm", "MainShell "})
    EXPECT_EQ(0, IsReservedName(name)) << name;
  EXPECT_EQ(0, IsReservedName(nullptr));
}

TEST(MakeIdentifier, Table) {
  struct { const char *in, *out; } cases[] = {
      {"1 abc", "_1abc"}, {"my dialog", "mydialog"}, {"-", "_"},     {"9lives", "_9lives"},
      {"a-b c", "abc"},   {"", ""},                   {"_x y", "_xy"}, {"\xc3\xa4x", "_x"},
      {"Main_SEP", "Main_SEP"},
  };
  for (auto &c : cases) EXPECT_EQ(c.out, Take(MakeIdentifier(c.in))) << c.in;
  EXPECT_EQ("", Take(MakeIdentifier(nullptr)));
}

TEST(GetFuncName, HeadersAndWords) {
  struct { const char *in, *out; } cases[] = {
      {"int calc(void) {\n}\n", "calc"},
      {"char *get(int i)", "get"},
      {"calc(void)", "calc"},
      {"int calc (int a)", "calc"},
      {"setup", "setup"},
      {"  setup more", "setup"},
      {"int\ncalc(void)", "intcalc"},
      {"static void OnKey(Widget parent, XtPointer clientData, XEvent *event, Boolean *c) {}",
       "OnKey"},
      {"(void)", "_void"},  // a bracket first: the first word
      {"   (void)", ""},
      {"   ", "<null>"},
      {"", "<null>"},
  };
  for (auto &c : cases) {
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
