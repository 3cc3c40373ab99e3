#include "foundation/dbg.h"
#include "shell/cbheader.h"

#include "support/compile_c.h"

#include <string>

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
  struct { const char *text; int result; const char *ansi; } cases[] = {
      {"char *get(Widget w, XtPointer d, XtPointer c)", 0,
       "char  *get(Widget w,  XtPointer d,  XtPointer c)"},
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
      {"void cb(w, d, c)\nWidget w;\nXtPointer d;\nXtPointer c;\n{", 3, nullptr},  // K&R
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
      {"void cb(w, d, c)\nWidget w;\nXtPointer d;\nXtPointer c;\n{", nullptr, -1},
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
  // Unparsable code comes back as an unchanged copy.
  const char kr[] = "void cb(w, d, c)\nWidget w;\nXtPointer d;\nXtPointer c;\n{ }\n";
  EXPECT_EQ(kr, Take(SetHeaderDataType(kr, "int *")));
  EXPECT_EQ(kr, Take(SetHeaderFuncName(kr, "x")));
  EXPECT_EQ("no bracket", Take(SetHeaderFuncName("no bracket", "x")));
  EXPECT_EQ("<null>", Take(SetHeaderFuncName(nullptr, "x")));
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
