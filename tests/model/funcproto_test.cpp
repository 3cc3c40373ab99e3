#include "model/funcproto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

enum { KR = 1, ANSI = 2, CPP = 3 };

// The prototype of a project function and the code left at its place, in
// the languages a text is written for; "" for the code: the text itself.
struct Split {
  const char *text;
  int style;
  const char *prototype;
  const char *code;
};

void Check(const Split &c, const std::string &text) {
  SCOPED_TRACE(c.style);
  SCOPED_TRACE(text);
  const FunctionCode got = SplitFunctionCode(text.c_str(), c.style);
  EXPECT_EQ(got.prototype, c.prototype);
  EXPECT_EQ(got.code, *c.code ? std::string(c.code) : text);
}

// The declarations a head needs go up with its prototype and leave the
// function's place, each line where it stood: nothing stands twice.
TEST(FunctionCode, WhatTheHeadNeedsGoesUpWithThePrototype) {
  const Split cases[] = {
      {"typedef int myint;\nmyint twice(myint a) { return 2 * a; }\n", ANSI,
       "typedef int myint;\nmyint twice(myint a);", "\nmyint twice(myint a) { return 2 * a; }\n"},
      {"typedef int myint;\nmyint twice(myint a) { return 2 * a; }\n", KR,
       "typedef int myint;\nmyint twice();", "\nmyint twice(myint a) { return 2 * a; }\n"},
      {"using myint = int;\nmyint twice(myint a) { return 2 * a; }\n", CPP,
       "using myint = int;\nmyint twice(myint a);", "\nmyint twice(myint a) { return 2 * a; }\n"},
      {"struct pt;\nint isnull(struct pt *p) { return !p; }\n", ANSI,
       "struct pt;\nint isnull(struct pt *p);", "\nint isnull(struct pt *p) { return !p; }\n"},
      // In C a word that only C++ keeps for itself is a name like any other.
      {"struct class;\nint isnull(struct class *p) { return !p; }\n", ANSI,
       "struct class;\nint isnull(struct class *p);",
       "\nint isnull(struct class *p) { return !p; }\n"},
      // A definition over lines, with a comment that stays in both places.
      {"/* a point */\nstruct pt {\n  int x, y;\n}; // its end\n  int dot(struct pt a)\n{ return "
       "a.x; }",
       ANSI, "/* a point */\nstruct pt {\n  int x, y;\n}; // its end\n  int dot(struct pt a);",
       "/* a point */\n\n\n // its end\n  int dot(struct pt a)\n{ return a.x; }"},
      {"typedef struct { int x; } box;\r\nint width(box b)\r\n{ return b.x; }\r\n", ANSI,
       "typedef struct { int x; } box;\r\nint width(box b);",
       "\r\nint width(box b)\r\n{ return b.x; }\r\n"},
      // An enumerator in an array's bound; a typedef chosen by a conditional.
      {"enum { N = 4 };\nint sum(int a[N]) { return a[0]; }\n", KR, "enum { N = 4 };\nint sum();",
       "\nint sum(int a[N]) { return a[0]; }\n"},
      {"#ifdef BIG\ntypedef long num;\n#else\ntypedef int num;\n#endif\nnum half(num a) { return a "
       "/ 2; }",
       ANSI, "#ifdef BIG\ntypedef long num;\n#else\ntypedef int num;\n#endif\nnum half(num a);",
       "#ifdef BIG\n\n#else\n\n#endif\nnum half(num a) { return a / 2; }"},
      // The head in a conditional and in a linkage block: they close after it.
      {"#ifndef NOHALF\ntypedef int num;\nnum half(num a) { return a / 2; }\n#endif\n", ANSI,
       "#ifndef NOHALF\ntypedef int num;\nnum half(num a);\n#endif",
       "#ifndef NOHALF\n\nnum half(num a) { return a / 2; }\n#endif\n"},
      {"extern \"C\" {\nint half(int a) { return a / 2; }\n}\n", CPP,
       "extern \"C\" {\nint half(int a);\n}", ""},
      // A linkage block before the head keeps the linkage of what it holds.
      {"extern \"C\" {\n#include \"c.h\"\n}\nint half(int a) { return a / 2; }\n", CPP,
       "extern \"C\" {\n#include \"c.h\"\n}\nint half(int a);",
       "extern \"C\" {\n\n}\nint half(int a) { return a / 2; }\n"},
      {"#ifdef __cplusplus\nextern \"C\" {\n#endif\nstatic int n;\nint half(int a) { return a / n; "
       "}\n"
       "#ifdef __cplusplus\n}\n#endif\n",
       CPP,
       "#ifdef __cplusplus\nextern \"C\" {\n#endif\nstatic int n;\nint half(int a);\n"
       "#ifdef __cplusplus\n}\n#endif",
       "#ifdef __cplusplus\nextern \"C\" {\n#endif\n\nint half(int a) { return a / n; }\n"
       "#ifdef __cplusplus\n}\n#endif\n"},
      // Code the head does not need stays where it is, as the directives
      // do, but an #include, which is read once, with the prototype.
      {"#include <stdio.h>\nstatic int calls;\nint count(void) { return ++calls; }\n", ANSI,
       "#include <stdio.h>\nint count(void);",
       "\nstatic int calls;\nint count(void) { return ++calls; }\n"},
      {"#include \"a.h\" /* a */\n#define N 2\nint count(void) { return N; }\n", KR,
       "#include \"a.h\" /* a */\n#define N 2\nint count();",
       "\n#define N 2\nint count(void) { return N; }\n"},
      // In C++ a using directive or declaration goes up with the head.
      {"#include <string>\nusing namespace std;\nstring greet(const string &who) { return who; }\n",
       CPP, "#include <string>\nusing namespace std;\nstring greet(const string &who);",
       "\n\nstring greet(const string &who) { return who; }\n"},
      {"using std::string;\nstatic int n;\nstring name() { return \"\"; }\n", CPP,
       "using std::string;\nstatic int n;\nstring name();", "\n\nstring name() { return \"\"; }\n"},
      {"/* counts */\nint count(void) { return 1; }\n", KR, "/* counts */\nint count();", ""},
  };
  for (const Split &c : cases) Check(c, c.text);
}

// The head is that of the first function the code defines: a typedef, an
// initialiser and a declaration before it are none.
TEST(FunctionCode, TheHeadIsTheFirstDefinition) {
  const Split cases[] = {
      {"typedef int (*fn)(int);\nint apply1(fn f, int x) { return f(x); }\n", ANSI,
       "typedef int (*fn)(int);\nint apply1(fn f, int x);",
       "\nint apply1(fn f, int x) { return f(x); }\n"},
      {"static int base = abs(-1);\nint next(int a) { return a + base; }\n", CPP,
       "\nint next(int a);", ""},
      {"static int base(abs(-1));\nint next(int a) { return a + base; }\n", CPP,
       "\nint next(int a);", ""},
      {"static int (*hook)(void) = 0;\nint helper(int);\nint run(void) { return helper(1); }\n",
       ANSI, "\nint run(void);", ""},
      {"template <typename T = int> T twice(T a) { return 2 * a; }\n", CPP,
       "template <typename T = int> T twice(T a);",
       "template <typename T> T twice(T a) { return 2 * a; }\n"},
      {"template <class T, class U = std::pair<T, T>> U pair(T a) { return U(a, a); }\n", CPP,
       "template <class T, class U = std::pair<T, T>> U pair(T a);",
       "template <class T, class U> U pair(T a) { return U(a, a); }\n"},
      // A member's definition is no head: it goes up as code the head needs.
      {"struct A { int get(); };\nint A::get() { return 1; }\nint one(A a) { return a.get(); }\n",
       CPP, "struct A { int get(); };\nint A::get() { return 1; }\nint one(A a);",
       "\n\nint one(A a) { return a.get(); }\n"},
      {"int old(a, b)\nint a;\nchar *b;\n{ return a; }\n", KR, "int old();", ""},
      // Without a definition, the first declaration.
      {"extern int helper(int);\n", ANSI, "extern int helper(int);", ""},
      // No head at all.
      {"static int table[] = { 1, 2 };\n", ANSI, "", ""},
      {"typedef int (*fn)(int);\n", CPP, "", ""},
  };
  for (const Split &c : cases) Check(c, c.text);
}

// The prototype is the head the compiler sees: in C++ with the defaults
// of the parameters, which the definition leaves out, its lines kept; in
// K&R form with every parameter list of the declarator emptied.
TEST(FunctionCode, DefaultsAndParameterListsOfTheHead) {
  const Split cases[] = {
      {"int len(const char *s = \")\") { return 0; }\n", CPP, "int len(const char *s = \")\");",
       "int len(const char *s) { return 0; }\n"},
      {"int f(int a, int b = g(1, 2), std::pair<int, int> p = std::pair<int, int>(1, 2),\n"
       "      bool c = 1 < 2, int d /* ) */ = {3}) { return a; }",
       CPP,
       "int f(int a, int b = g(1, 2), std::pair<int, int> p = std::pair<int, int>(1, 2),\n"
       "      bool c = 1 < 2, int d /* ) */ = {3});",
       "int f(int a, int b, std::pair<int, int> p,\n      bool c, int d) { return a; }"},
      {"int f(int a = 1 +\r\n  2, int b = 3) { return a; }", CPP,
       "int f(int a = 1 +\r\n  2, int b = 3);", "int f(int a\r\n, int b) { return a; }"},
      {"bool same(int a, int b = 1 == 2) noexcept { return a == b; }\n", CPP,
       "bool same(int a, int b = 1 == 2) noexcept;",
       "bool same(int a, int b) noexcept { return a == b; }\n"},
      {"static int (*pick(int which))(int) { return 0; }\n", KR, "static int (*pick())();", ""},
      {"static int (*pick(int which = 1))(int) { return 0; }\n", CPP,
       "static int (*pick(int which = 1))(int);",
       "static int (*pick(int which))(int) { return 0; }\n"},
      // A declaration with the defaults before the definition.
      {"int f(int a = 1);\nint f(int a) { return a; }\n", CPP, "int f(int a = 1);\nint f(int a);",
       "int f(int a);\nint f(int a) { return a; }\n"},
      {"int (*rows(int n))[4] { return 0; }\n", KR, "int (*rows())[4];", ""},
      {"void each(int n, void (*cb)(int))\n{ }\n", KR, "void each();", ""},
      {"int (pick)(int a) { return a; }\n", KR, "int (pick)();", ""},
      {"char *\nname(a)\nint a;\n{ return 0; }\n", KR, "char *\nname();", ""},
  };
  for (const Split &c : cases) Check(c, c.text);
}

// Every head of the function's name is declared where it stands among
// the conditionals: the version compiled is the one declared.
TEST(FunctionCode, EveryVersionOfTheHeadIsDeclared) {
  const Split cases[] = {
      {"#ifdef BIG\nlong half(long a)\n{\n#ifdef TRACE\n  puts(\"half\");\n#endif\n"
       "  return a / 2;\n}\n#else\nint half(int a) { return a / 2; }\n#endif\n",
       ANSI,
       "#ifdef BIG\nlong half(long a);\n#ifdef TRACE\n#endif\n#else\nint half(int a);\n#endif", ""},
      {"#ifdef BIG\nlong half(long a)\n{ return a / 2; }\n#else\nint half(int a)\n{ return a / 2; "
       "}\n#endif\n",
       KR, "#ifdef BIG\nlong half();\n#else\nint half();\n#endif", ""},
      // The versions share one body.
      {"#ifdef BIG\nstatic long third(long a)\n#else\nstatic int third(int a)\n#endif\n{ return a "
       "/ 3; }\n",
       ANSI, "#ifdef BIG\nstatic long third(long a);\n#else\nstatic int third(int a);\n#endif", ""},
      // What a version needs goes up with all versions; the bodies stay.
      {"#ifdef BIG\ntypedef long num;\nnum half(num a) { return a / 2; }\n#else\ntypedef int "
       "num;\nnum half(num a) { return a / 2; }\n#endif\n",
       ANSI,
       "#ifdef BIG\ntypedef long num;\nnum half(num a);\n#else\ntypedef int num;\nnum half(num "
       "a);\n#endif",
       "#ifdef BIG\n\nnum half(num a) { return a / 2; }\n#else\n\nnum half(num a) { return a / 2; "
       "}\n#endif\n"},
      // C++ overloads, and a helper of another name between them.
      {"int size(int a) { return a; }\nstatic int helper(void) { return 0; }\n"
       "int size(const char *s) { return helper(); }\n",
       CPP, "int size(int a);\nint size(const char *s);", ""},
  };
  for (const Split &c : cases) Check(c, c.text);
}

// Each line of the prototype is a line of the code: what stayed at the
// function's place leaves no line of it; lines made for the prototype
// stand for the head's.
TEST(FunctionCode, PrototypeLinesAreTheCodesLines) {
  const struct {
    const char *text;
    int style;
    std::vector<int> lines;
  } cases[] = {
      {"/* a */\n#define N 2\n/* the head\n   follows */\nint scale(int a)\n{ return N * a; }\n",
       ANSI,
       {2, 3, 4, 5}},
      {"/* a */\n#ifndef N\n#define N 2\n#endif\nstatic int n;\nint scale(int a,\n  int b)\n{ "
       "return a; }\n",
       KR,
       {2, 3, 4, 6}},
      {"typedef int num;\n\nnum twice(num a) { return a; }\n", ANSI, {1, 2, 3}},
      {"#ifdef BIG\nlong half(long a)\n{\n  return a;\n}\n#else\nint half(int a)\n{ return a; "
       "}\n#endif\n",
       ANSI,
       {1, 2, 6, 7, 7}},
      {"#ifdef __cplusplus\nextern \"C\" {\n#endif\nint one(void) { return 1; }\n#ifdef "
       "__cplusplus\n}\n#endif\n",
       CPP,
       {1, 2, 3, 4, 4, 4, 4}},
      // A directive, then declarations the head does not use, then the head.
      {"#define X 1\nstatic int n;\nstruct s { int a; };\ntypedef int t;\nint f(void)\n{ return n; "
       "}\n",
       ANSI,
       {1, 5}},
      {"#include <stdio.h>\n#if 1\nstatic int n;\n#endif\nint f(void)\n{ return n; }\n",
       KR,
       {1, 2, 4, 5}},
      // The macro lines after the head, and the conditional opened again
      // for them, which stands for the head.
      {"int f(void) { return 0; }\n\n#define LATE 5\n", ANSI, {1, 3}},
      {"#ifdef A\nint f(void) {\n#define X 1\n  return 0; }\n#endif\n", ANSI, {1, 2, 2, 2, 3, 5}},
  };
  for (const auto &c : cases) {
    // The same in the text's CRLF twin.
    std::string crlf;
    for (const char *p = c.text; *p; p++)
      crlf += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    for (const bool twin : {false, true}) {
      const std::string text = twin ? crlf : std::string(c.text);
      const FunctionCode got = SplitFunctionCode(text.c_str(), c.style);
      EXPECT_EQ(got.prototypeLines, c.lines) << text << "\n" << got.prototype;
      EXPECT_EQ(
          got.prototypeLines.size(),
          static_cast<size_t>(std::count(got.prototype.begin(), got.prototype.end(), '\n')) + 1)
          << got.prototype;
      // The code at the function's place keeps the text's lines.
      EXPECT_EQ(std::count(got.code.begin(), got.code.end(), '\n'),
                std::count(text.begin(), text.end(), '\n'))
          << got.code;
      // Every line ends as the text's lines do; a carriage return of its
      // own would be a line of its own to the compiler.
      EXPECT_EQ(got.lineEnd, twin ? "\r\n" : "\n");
      for (const std::string *part : {&got.prototype, &got.code})
        for (size_t i = 0; i < part->size(); i++) {
          if ((*part)[i] == '\r') {
            EXPECT_EQ(part->substr(i, 2), "\r\n") << *part;
          }
          if ((*part)[i] == '\n' && twin) {
            EXPECT_TRUE(i > 0 && (*part)[i - 1] == '\r') << *part;
          }
        }
    }
  }
}

// The macros the code defines or undefines, each once: the generator
// keeps them to the functions' prototypes and code. Those it defines name
// the function in the error list's notes.
TEST(FunctionCode, TheMacrosTheCodeNames) {
  const struct {
    const char *text;
    std::vector<std::string> names, defined;
  } cases[] = {
      {"#define value 3\nint three(void) { return value; }\n#undef value\n", {"value"}, {"value"}},
      {"# /* x */ define  args(a) a\n#undef max\n#if 0\n#define dead 1\n#endif\n"
       "int f(void) {\n#define inner \\\n  1\n  return inner; }\n",
       {"args", "max", "inner"},
       {"args", "inner"}},
      {"#include <stdio.h>\n#ifdef X\n#endif\nint f(void) { return 0; }\n", {}, {}},
      {"#define TABLE 4\nstatic int t[TABLE];\n", {"TABLE"}, {"TABLE"}},
  };
  for (const auto &c : cases)
    for (int style : {KR, ANSI, CPP}) {
      EXPECT_EQ(SplitFunctionCode(c.text, style).macros, c.names) << c.text;
      EXPECT_EQ(DefinedMacros(c.text, style), c.defined) << c.text;
    }
  EXPECT_EQ(DefinedMacros(nullptr, ANSI), std::vector<std::string>{});
}

// The functions after this one see the macros it defines or undefines
// after its head, in its body or after it, as in one C file: the
// prototype is followed by those lines, in the conditionals they stand in;
// a code without a head has those lines alone in the prototype's place.
TEST(FunctionCode, TheMacrosAfterTheHeadFollowThePrototype) {
  const Split cases[] = {
      {"int f(void) { return 0; }\n#define LATE 5\n", ANSI, "int f(void);\n#define LATE 5", ""},
      {"int f(void) {\n#define inner \\\n  1\n  return inner; }\n#undef inner\n", KR,
       "int f();\n#define inner \\\n  1\n#undef inner", ""},
      {"#ifndef N\n#define N 2\n#endif\nint scale(int a) { return N * a; }\n#undef N\n", ANSI,
       "#ifndef N\n#define N 2\n#endif\nint scale(int a);\n#undef N", ""},
      // The conditional open at the head opens again for the lines after it.
      {"#ifdef A\nint f(void) {\n#define X 1\n  return X; }\n#endif\n", ANSI,
       "#ifdef A\nint f(void);\n#endif\n#ifdef A\n#define X 1\n#endif", ""},
      {"#ifdef BIG\nint f(void) { return 1; }\n#define SIZE 2\n#else\nint f(void) { return 0; "
       "}\n#define SIZE 1\n#endif\n",
       ANSI,
       "#ifdef BIG\nint f(void);\n#define SIZE 2\n#else\nint f(void);\n#endif\n#ifdef BIG\n#else\n"
       "#define SIZE 1\n#endif",
       ""},
      // A version's body before the last head: its conditionals and macros.
      {"#ifdef BIG\nlong half(long a)\n{\n#define HALF 2\n#include \"x.h\"\n  return a / HALF;\n}\n"
       "#else\nint half(int a) { return a / 2; }\n#endif\n",
       ANSI, "#ifdef BIG\nlong half(long a);\n#define HALF 2\n#else\nint half(int a);\n#endif", ""},
      // Conditionals without macro lines add nothing.
      {"int f(void) {\n#ifdef TRACE\n  puts(\"f\");\n#endif\n  return 0; }\n", ANSI, "int f(void);",
       ""},
      // Without a head, the macro lines alone.
      {"#define TABLE 4\nstatic int t[TABLE];\n#ifdef BIG\n#undef TABLE\n#endif\n", ANSI,
       "#define TABLE 4\n#ifdef BIG\n#undef TABLE\n#endif", ""},
      {"static int table[] = { 1, 2 };\n", ANSI, "", ""},
  };
  for (const Split &c : cases) Check(c, c.text);
}

// An #include inside brackets or braces before the head (an array's
// elements, an enum's list) belongs to the code it stands in: it stays
// there and does not go up alone; with the code that goes up, it goes too.
TEST(FunctionCode, AnIncludeInsideBracesStaysInItsCode) {
  const Split cases[] = {
      {"static const int tab[] = {\n#include \"tab.inc\"\n};\nint sum(void) { return tab[0]; }\n",
       ANSI, "\nint sum(void);", ""},
      {"enum {\n#include \"list.def\"\n};\nint count(void) { return 3; }\n", KR, "\nint count();",
       ""},
      {"#include <stdio.h>\nstatic const char *names[] = {\n#include \"names.inc\"\n};\n"
       "int first(void) { return names[0][0]; }\n",
       CPP, "#include <stdio.h>\nint first(void);",
       "\nstatic const char *names[] = {\n#include \"names.inc\"\n};\n"
       "int first(void) { return names[0][0]; }\n"},
      // The head names the enum's type: the whole code goes up.
      {"enum colour {\n#include \"colours.def\"\n};\nint hue(enum colour c) { return c; }\n", ANSI,
       "enum colour {\n#include \"colours.def\"\n};\nint hue(enum colour c);",
       "\n\n\nint hue(enum colour c) { return c; }\n"},
  };
  for (const Split &c : cases) Check(c, c.text);
}

// A function's name is the name its head declares; without a head, the
// name its first declaration declares.
TEST(FunctionName, TheNameTheHeadDeclares) {
  const struct {
    const char *text;
    int style;
    const char *name;
  } cases[] = {
      {"int calc(void) {\n}\n", ANSI, "calc"},
      {"typedef int (*fn)(int);\nint apply1(fn f, int x) { return f(x); }\n", ANSI, "apply1"},
      {"static int base = abs(-1);\nint next(int a) { return a + base; }\n", CPP, "next"},
      {"#define TWICE(x) ((x) * 2)\nint four(void) { return TWICE(2); }\n", ANSI, "four"},
      {"/* calc(a) { */\nint real(int a) { return a; }\n", KR, "real"},
      {"static int (*pick(int which))(int) { return 0; }\n", ANSI, "pick"},
      {"int (pick)(int a) { return a; }\n", KR, "pick"},
      {"int\ncalc(void)", ANSI, "calc"},
      {"template <typename T> T maxof(T a, T b = T()) { return a; }\n", CPP, "maxof"},
      {"auto later(int a) -> int { return a; }\n", CPP, "later"},
      {"int spl\\\nit(void) { return 0; }\n", ANSI, "split"},
      {"#if 0\nint dead(void) {}\n#endif\nint live(void) {}\n", ANSI, "live"},
      {"extern int helper(int);\n", ANSI, "helper"},
      {"typedef int (*fn)(int);\n", CPP, "fn"},
      {"static int limits[] = { 1, 2 };\n", ANSI, "limits"},
      {"typedef struct { int x; } box;\n", ANSI, "box"},
      {"static std::vector<int> table;\n", CPP, "table"},
      {"setup", ANSI, "setup"},
      // A head in a prototype macro's form names the word before the macro.
      {"#define P(args) args\nint f P((int a)) { return a; }\n", ANSI, "f"},
      {"int g P((int b, char *c));\n", KR, "g"},
      {"static char *\nh __P((void))\n{ return 0; }\n", CPP, "h"},
      {"static int (*pick P((int which)))(int) { return 0; }\n", ANSI, "pick"},
      {"#define N 1\n/* only */\n", ANSI, ""},
      {"", ANSI, ""},
  };
  for (const auto &c : cases) EXPECT_EQ(FunctionName(c.text, c.style), c.name) << c.text;
  EXPECT_EQ(FunctionName(nullptr, ANSI), "");
}

}  // namespace
