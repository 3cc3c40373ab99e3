#include "model/funcproto.h"

#include <gtest/gtest.h>

#include <string>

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
      {"#ifdef __cplusplus\nextern \"C\" {\n#endif\nstatic int n;\nint half(int a) { return a / n; "
       "}\n"
       "#ifdef __cplusplus\n}\n#endif\n",
       CPP,
       "#ifdef __cplusplus\nextern \"C\" {\n#endif\nstatic int n;\nint half(int a);\n"
       "#ifdef __cplusplus\n}\n#endif",
       "#ifdef __cplusplus\nextern \"C\" {\n#endif\n\nint half(int a) { return a / n; }\n"
       "#ifdef __cplusplus\n}\n#endif\n"},
      // Code the head does not need stays where it is, as the directives do.
      {"#include <stdio.h>\nstatic int calls;\nint count(void) { return ++calls; }\n", ANSI,
       "#include <stdio.h>\nint count(void);", ""},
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
       "template <typename T> T twice(T a);", ""},
      {"template <class T, class U = std::pair<T, T>> U pair(T a) { return U(a, a); }\n", CPP,
       "template <class T, class U> U pair(T a);", ""},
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

// The prototype is the head the compiler sees: in C++ without the
// defaults of the parameters, in K&R form with every parameter list of
// the declarator emptied.
TEST(FunctionCode, DefaultsAndParameterListsOfTheHead) {
  const Split cases[] = {
      {"int len(const char *s = \")\") { return 0; }\n", CPP, "int len(const char *s);", ""},
      {"int f(int a, int b = g(1, 2), std::pair<int, int> p = std::pair<int, int>(1, 2),\n"
       "      bool c = 1 < 2, int d /* ) */ = {3}) { return a; }",
       CPP, "int f(int a, int b, std::pair<int, int> p,\n      bool c, int d);", ""},
      {"bool same(int a, int b = 1 == 2) noexcept { return a == b; }\n", CPP,
       "bool same(int a, int b) noexcept;", ""},
      {"static int (*pick(int which))(int) { return 0; }\n", KR, "static int (*pick())();", ""},
      {"static int (*pick(int which = 1))(int) { return 0; }\n", CPP,
       "static int (*pick(int which))(int);", ""},
      {"int (*rows(int n))[4] { return 0; }\n", KR, "int (*rows())[4];", ""},
      {"void each(int n, void (*cb)(int))\n{ }\n", KR, "void each();", ""},
      {"int (pick)(int a) { return a; }\n", KR, "int (pick)();", ""},
      {"char *\nname(a)\nint a;\n{ return 0; }\n", KR, "char *\nname();", ""},
  };
  for (const Split &c : cases) Check(c, c.text);
}

}  // namespace
