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
  };
  for (const auto &c : cases) {
    // The same in the text's CRLF twin.
    std::string crlf;
    for (const char *p = c.text; *p; p++)
      crlf += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
    for (const std::string &text : {std::string(c.text), crlf}) {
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
    }
  }
}

// The macros the code defines or undefines, and only those, are kept to
// the function's prototype and code.
TEST(FunctionCode, TheCodesMacrosAreItsOwn) {
  const struct {
    const char *text;
    std::vector<std::string> names;
  } cases[] = {
      {"#define value 3\nint three(void) { return value; }\n#undef value\n", {"value"}},
      {"# /* x */ define  args(a) a\n#undef max\n#if 0\n#define dead 1\n#endif\n"
       "int f(void) {\n#define inner \\\n  1\n  return inner; }\n",
       {"args", "max", "inner"}},
      {"#include <stdio.h>\n#ifdef X\n#endif\nint f(void) { return 0; }\n", {}},
      {"#define TABLE 4\nstatic int t[TABLE];\n", {"TABLE"}},
  };
  for (const auto &c : cases) {
    std::string open, close;
    for (const std::string &n : c.names) {
      open += "#pragma push_macro(\"" + n + "\")\n";
      close += "#pragma pop_macro(\"" + n + "\")\n";
    }
    for (int style : {KR, ANSI, CPP}) {
      const FunctionCode got = SplitFunctionCode(c.text, style);
      EXPECT_EQ(got.scopeOpen, open) << c.text;
      EXPECT_EQ(got.scopeClose, close) << c.text;
    }
  }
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
      {"#define N 1\n/* only */\n", ANSI, ""},
      {"", ANSI, ""},
  };
  for (const auto &c : cases) EXPECT_EQ(FunctionName(c.text, c.style), c.name) << c.text;
  EXPECT_EQ(FunctionName(nullptr, ANSI), "");
}

}  // namespace
