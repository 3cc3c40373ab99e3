#include "foundation/dbg.h"
#include "shell/cbheader.h"
#include "shell/codescan.h"

#include "support/compile_c.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Take(char *s) {
  std::string out = s ? s : "<null>";
  DbgFree(s, __FILE__, __LINE__);
  return out;
}

const char kCb[] = "void cb(Widget w, XtPointer d, XtPointer c)";

TEST(CbHeader, RewriteStyles) {
  EXPECT_EQ("void  cb(Widget ,  XtPointer ,  XtPointer )", Take(RewriteFuncHeader(kCb, 1, 1)));
  EXPECT_EQ("void  cb(w, d, c)\n Widget w;\n XtPointer d;\n XtPointer c;\n{",
            Take(RewriteFuncHeader(kCb, 1, 0)));
  EXPECT_EQ("void  cb(Widget w,  XtPointer d,  XtPointer c)\n{", Take(RewriteFuncHeader(kCb, 2, 0)));
  EXPECT_EQ("void  cb(Widget w,  XtPointer d,  XtPointer c)", Take(RewriteFuncHeader(kCb, 3, 1)));
  for (int style : {0, 4, -1}) EXPECT_EQ("<null>", Take(RewriteFuncHeader(kCb, style, 0)));
}

TEST(CbHeader, OnlyTheHeaderComesBack) {
  EXPECT_EQ("static void  OkCb(Widget w,  XtPointer cd,  XtPointer cbs)\n{",
            Take(RewriteFuncHeader("static void OkCb(Widget w, XtPointer cd, XtPointer cbs)\n{\n"
                                   "  f(1, 2);\n}\n",
                                   2, 0)));
}

TEST(CbHeader, ParseCases) {
  struct { const char *text; int result; const char *ansi;
  } cases[] = {
      {"char *get(Widget w, XtPointer d, XtPointer c)", 0,
       "char * get(Widget w,  XtPointer d,  XtPointer c)"},
      {"void cb(Widget *w, XtPointer d, XtPointer c)", 0,
       "void  cb(Widget *w,  XtPointer d,  XtPointer c)"},
      {"void cb(Widget w, XtPointer d, XtPointer c )", 0,
       "void  cb(Widget w,  XtPointer d,  XtPointer c)"},
      {"void cb (Widget w, XtPointer d, XtPointer c)", 0,
       "void  cb(Widget w,  XtPointer d,  XtPointer c)"},
      // '_' belongs to the parameter name.
      {"static void OkCb(Widget w, XtPointer client_data, XtPointer call_data)", 0,
       "static void  OkCb(Widget w,  XtPointer client_data,  XtPointer call_data)"},
      {"cb(Widget w, XtPointer d, XtPointer c)", 2, nullptr},
      {"(Widget w, XtPointer d, XtPointer c)", 2, nullptr},
      {"void cb(Widget w, XtPointer d)", 3, nullptr},
      // Commas and brackets of the body are not parameters.
      {"void cb(Widget w, XtPointer d)\n{ f(a, b); }", 3, nullptr},
      {"void cb(void)\n{ f(a, b, c); }", 3, nullptr},
      // K&R: the names in the brackets, their types declared after them.
      {"void cb(w, d, c)\nWidget w;\nXtPointer d;\nXtPointer c;\n{", 0,
       "void  cb(Widget w,  XtPointer d,  XtPointer c)"},
      // Parameter names across line breaks and comments.
      {"void cb(Widget w,\n  XtPointer d /* unused */,\n  XtPointer c\n)", 0,
       "void  cb(Widget w,  XtPointer d,  XtPointer c)"},
      {"void cb(Widget w, XtPointer d, XtPointer c, int x)", 3, nullptr},
      {"void cb(Widget w, XtPointer d, void (*f)(int))", 3, nullptr},
      {"void cb(Widget w, XtPointer d, XtPointer c", 3, nullptr},
      {"void cb", 1, nullptr},
      {nullptr, 4, nullptr},
  };
  for (auto &c : cases) {
    EXPECT_EQ(c.result, ParseFuncHeader(c.text)) << (c.text ? c.text : "null");
    EXPECT_EQ(c.ansi ? c.ansi : "<null>", Take(RewriteFuncHeader(c.text, 2, 1)))
        << (c.text ? c.text : "null");
  }
}

// Brackets, commas and braces in comments before or inside the header are
// text: the header and the body's "{" are the code's own.
TEST(CbHeader, CommentsHoldNoCode) {
  struct {
    const char *code;
    const char *ansi; /* the rebuilt prototype, or null */
    long brace;       /* offset of the body's "{", -1 for none */
  } cases[] = {
      {"void cb(Widget w, XtPointer d, XtPointer c)\n{ }",
       "void  cb(Widget w,  XtPointer d,  XtPointer c)", 44},
      {"/* Sets {x} to one. */\nvoid cb(Widget w, XtPointer d, XtPointer c)\n{ x = 1; }",
       "/* Sets {x} to one. */\nvoid  cb(Widget w,  XtPointer d,  XtPointer c)", 67},
      {"/* f(a, b) { */\nvoid cb(Widget w, XtPointer d, XtPointer c) {}",
       "/* f(a, b) { */\nvoid  cb(Widget w,  XtPointer d,  XtPointer c)", 60},
      {"// g(x) {\nvoid cb(Widget w, XtPointer d, XtPointer c) /* { */ {}",
       "// g(x) {\nvoid  cb(Widget w,  XtPointer d,  XtPointer c)", 62},
      // A comment that never ends hides what follows it.
      {"/* open (\nvoid cb(Widget w, XtPointer d, XtPointer c)\n{}", nullptr, -1},
      {"void cb(Widget w, XtPointer d, XtPointer c) /* {",
       "void  cb(Widget w,  XtPointer d,  XtPointer c)", -1},
      {"void cb(Widget w, XtPointer d, XtPointer c)",
       "void  cb(Widget w,  XtPointer d,  XtPointer c)", -1},
      {"void cb(w, d, c)\nWidget w;\nXtPointer d;\nXtPointer c;\n{",
       "void  cb(Widget w,  XtPointer d,  XtPointer c)", 53},
      {nullptr, nullptr, -1},
  };
  for (auto &c : cases) {
    SCOPED_TRACE(c.code ? c.code : "null");
    EXPECT_EQ(c.ansi ? c.ansi : "<null>", Take(RewriteFuncHeader(c.code, 2, 1)));
    const char *brace = FuncBodyBrace(c.code);
    EXPECT_EQ(c.brace, brace ? brace - c.code : -1);
    if (brace) {
      EXPECT_EQ('{', *brace);
    }
  }
}

TEST(CbHeader, SetDataTypeAndName) {
  const char code[] = "void cb(Widget w, XtPointer d, XtPointer c)\n{ g(d, c); }\n";
  EXPECT_EQ("void  cb(Widget w, MyRec * d,  XtPointer c)\n{ g(d, c); }\n",
            Take(SetHeaderDataType(code, "MyRec *")));
  EXPECT_EQ("void  NewCb (Widget w,  XtPointer d,  XtPointer c)\n{ g(d, c); }\n",
            Take(SetHeaderFuncName(code, "NewCb")));
  // A K&R header comes back in ANSI form, its declarations replaced.
  const char kr[] = "void cb(w, d, c)\nWidget w;\nXtPointer d;\nXtPointer c;\n{ }\n";
  EXPECT_EQ("void  cb(Widget w, int * d,  XtPointer c)\n{ }\n",
            Take(SetHeaderDataType(kr, "int *")));
  EXPECT_EQ("void  x (Widget w,  XtPointer d,  XtPointer c)\n{ }\n",
            Take(SetHeaderFuncName(kr, "x")));
  // Unparsable code comes back as an unchanged copy.
  const char twoParameters[] = "void cb(Widget w, XtPointer d)\n{ }\n";
  EXPECT_EQ(twoParameters, Take(SetHeaderDataType(twoParameters, "int *")));
  EXPECT_EQ("no bracket", Take(SetHeaderFuncName("no bracket", "x")));
  EXPECT_EQ("<null>", Take(SetHeaderFuncName(nullptr, "x")));
}

// What stands before the callback's function, its head as people lay it
// out, and a body: the head of the function that bears the callback's name
// is rebuilt, everything else stays as it is.
TEST(CbHeader, TheHeadOfTheCallbacksFunctionIsFoundPastWhatStandsBeforeIt) {
  const char *before[] = {
      "",
      "/* pushCb(Widget w) { */\n",
      "// twice(x) {\n",
      "static const char *open = \"/*\";\n",
      "static const char *text = \"{ ( \\\" */ )\";\n",
      "static const char quote = '\"', brace = '{', paren = '(';\n",
      "#define TWICE(x) ((x) * 2)\n#define PAIR(a, \\\n             b) { a, b }\n",
      "static int twice(int x) { return 2 * x; }\n",
      "static int twiceKr(x)\nint x;\n{\n  return 2 * x;\n}\n",
      "static void pushCb(Widget, XtPointer, XmPushButtonCallbackStruct *);\n"
      "static void call(void) { pushCb(NULL, NULL, NULL); }\n",
      "static const char *name = \"pushCb(\";\n",
      "struct point { int x, y; };\nstatic struct point origin = { 0, 0 };\n",
  };
  const char *heads[] = {
      "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n{",
      "static void pushCb(parent, data, cbs)\nWidget parent;\nXtPointer data;\n"
      "XmPushButtonCallbackStruct *cbs;\n{",
      "static void pushCb(parent, /* the button */ data,\n  cbs) /* from Motif */\n"
      "Widget parent; XtPointer\ndata;\nXmPushButtonCallbackStruct\n  *cbs;\n{",
      "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs\n)\n{",
      "static void pushCb(Widget parent /* the button */, XtPointer data /* unused */,\n"
      "                   XmPushButtonCallbackStruct *cbs // Motif's\n)\n{",
  };
  const std::string body = "\n  (void) parent;\n}\n";
  const std::string rebuilt[] = {
      "",
      "static void  pushCb(parent, data, cbs)\n Widget parent;\n XtPointer data;\n"
      " XmPushButtonCallbackStruct *cbs;\n{",
      "static void  pushCb(Widget parent,  XtPointer data,  XmPushButtonCallbackStruct *cbs)\n{",
      "static void  pushCb(Widget parent,  XtPointer data,  XmPushButtonCallbackStruct *cbs)\n{",
  };
  auto lineOf = [](const std::string &text, size_t at) {
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  };
  for (const char *b : before) {
    for (const char *h : heads) {
      const std::string code = b + std::string(h) + body;
      SCOPED_TRACE(code);
      EXPECT_EQ(HEADER_OK, ParseFuncHeader(code.c_str(), "pushCb"));
      const char *brace = FuncBodyBrace(code.c_str(), "pushCb");
      ASSERT_NE(brace, nullptr);
      EXPECT_EQ(brace - code.c_str(), static_cast<long>(strlen(b) + strlen(h)) - 1);
      for (int style = 1; style <= 3; style++) {
        CallbackCode r = RewriteCallbackCode(code.c_str(), "pushCb", style);
        const std::string text = b + rebuilt[style] + body;
        EXPECT_TRUE(r.rebuilt) << style;
        EXPECT_EQ(text, r.text) << style;
        EXPECT_EQ(lineOf(code, strlen(b)), r.headLine) << style;
        EXPECT_EQ(lineOf(text, strlen(b) + rebuilt[style].size() - 1), r.writtenBraceLine) << style;
        EXPECT_EQ(lineOf(code, strlen(b) + strlen(h) - 1), r.codeBraceLine) << style;
      }
    }
  }
}

// Code that holds no function of the callback's name with a body comes
// back as it is.
TEST(CbHeader, CodeWithoutTheCallbacksFunctionStaysAsItIs) {
  const char *codes[] = {
      "exit(0);",
      "static void other(Widget w, XtPointer d, XtPointer c)\n{ }\n",
      "static void pushCB(Widget w, XtPointer d, XtPointer c)\n{ }\n",
      "static void pushCb(Widget w, XtPointer d, XtPointer c);\n",
      "/* static void pushCb(Widget w, XtPointer d, XtPointer c) { */\n",
      "static const char *s = \"static void pushCb(Widget w, XtPointer d, XtPointer c) {\";\n",
      "#define pushCb(w, d, c) { }\n",
      "void f(void) { static void pushCb(Widget w, XtPointer d, XtPointer c) { } }\n",
      "pushCb(w, d, c)\nWidget w;\nXtPointer d;\nXtPointer c;\n{ }\n",
      "static void pushCb(Widget w, XtPointer d)\n{ }\n",
      "static void pushCb(Widget w, XtPointer d, XtPointer c)\n",
      "",
  };
  for (const char *code : codes) {
    for (int style = 1; style <= 3; style++) {
      CallbackCode r = RewriteCallbackCode(code, "pushCb", style);
      EXPECT_FALSE(r.rebuilt) << code;
      EXPECT_EQ(code, r.text);
      EXPECT_EQ(0, r.headLine);
    }
  }
  EXPECT_FALSE(RewriteCallbackCode(nullptr, "pushCb", 2).rebuilt);
  EXPECT_FALSE(RewriteCallbackCode(kCb, nullptr, 2).rebuilt);
  EXPECT_FALSE(
      RewriteCallbackCode("void cb(Widget w, XtPointer d, XtPointer c) {}", "cb", 4).rebuilt);
}

// Renaming and retyping change the head of the function of the name, not
// a helper's before it.
TEST(CbHeader, RenamingChangesTheHeadOfTheNamedFunction) {
  const char code[] =
      "static int twice(int x) { return 2 * x; }\n"
      "static void pushCb(Widget w, XtPointer d, XtPointer c)\n{ }\n";
  EXPECT_EQ(
      "static int twice(int x) { return 2 * x; }\n"
      "static void  okCb (Widget w,  XtPointer d,  XtPointer c)\n{ }\n",
      Take(SetHeaderFuncName(code, "okCb", "pushCb")));
  EXPECT_EQ(
      "static int twice(int x) { return 2 * x; }\n"
      "static void  pushCb(Widget w, int * d,  XtPointer c)\n{ }\n",
      Take(SetHeaderDataType(code, "int *", "pushCb")));
}

TEST(CodeScan, TokensOfCodeText) {
  struct {
    const char *text;
    std::vector<CodeTokenKind> kinds;
  } cases[] = {
      {"a(1.5e+3, 'x')", {CODE_WORD, CODE_PUNCT, CODE_NUMBER, CODE_PUNCT, CODE_CHAR, CODE_PUNCT}},
      {"\"/*\" /* \" */ x", {CODE_STRING, CODE_COMMENT, CODE_WORD}},
      {"'\\'' \"\\\"{\" // }\n}", {CODE_CHAR, CODE_STRING, CODE_COMMENT, CODE_PUNCT}},
      {"  # define F(x) \\\n  (x) /* a\n b */ more\nnext", {CODE_PREPROCESSOR, CODE_WORD}},
      {"x # y", {CODE_WORD, CODE_PUNCT, CODE_WORD}},
      // Unclosed literals end with their line, an unclosed comment with the text.
      {"\"open\nx /* open", {CODE_STRING, CODE_WORD, CODE_COMMENT}},
      {"", {}},
  };
  for (const auto &c : cases) {
    std::vector<CodeTokenKind> kinds;
    const std::string_view t(c.text);
    for (CodeToken tok = NextCodeToken(t, 0); tok.kind != CODE_END; tok = NextCodeToken(t, tok.end))
      kinds.push_back(tok.kind);
    EXPECT_EQ(c.kinds, kinds) << c.text;
  }
}

using quontest::CompileC;

TEST(CbHeader, GeneratedHeadersCompile) {
  const char *headers[] = {
      "static void OkCb(Widget w, XtPointer client_data, XtPointer call_data)",
      "void cb(Widget *w, XtPointer d, XmAnyCallbackStruct *cbs)",
      "static void Cb1 (Widget w , XtPointer d , XtPointer c )",
  };
  std::string src = "#include <Xm/Xm.h>\n";
  int n = 0;
  for (const char *h : headers) {
    for (int style = 1; style <= 3; style++) {
      // Each function gets a name of its own, then a prototype and a body.
      std::string name = "F" + std::to_string(n++);
      char *renamed = SetHeaderFuncName(h, name.c_str());
      std::string proto = Take(RewriteFuncHeader(renamed, style, 1));
      std::string def = Take(RewriteFuncHeader(renamed, style, 0));
      DbgFree(renamed, __FILE__, __LINE__);
      ASSERT_NE("<null>", proto) << h;
      ASSERT_NE("<null>", def) << h;
      src += proto + ";\n";
      src += def + "\n  (void)w; }\n";
    }
    char *typed = SetHeaderDataType(h, "int *");
    std::string name = "T" + std::to_string(n++);
    char *renamed = SetHeaderFuncName(typed, name.c_str());
    src += std::string(renamed) + "\n{ (void)w; }\n";
    DbgFree(typed, __FILE__, __LINE__);
    DbgFree(renamed, __FILE__, __LINE__);
  }
  src += "int main(void) { return 0; }\n";
  EXPECT_EQ(0, CompileC(src)) << src;
  EXPECT_NE(0, CompileC("#include <Xm/Xm.h>\nvoid  f(w, d, c)\n{ }\n"));  // the check bites
}

}  // namespace
