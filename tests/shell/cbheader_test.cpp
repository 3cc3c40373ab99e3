/*
 * Checks the functions that find, parse and rewrite the head of a callback taking a widget and two
 * data pointers inside C or C++ text, and the scanner that cuts such text into tokens. Most tests
 * are tables: each row holds source text and the exact text, offset or result code expected for
 * it. The style number runs through them all: 1 writes a K&R head, 2 and 3 write ANSI heads, and 3
 * also reads the text as C++. Functions that return a char pointer hand over memory that must be
 * released with DbgFree, mostly through Take, while RewriteCallbackCode returns a struct with the
 * text and line numbers. The last test gives rebuilt heads to a real compiler.
 */
#include "foundation/dbg.h"
#include "shell/cbheader.h"
#include "model/codescan.h"

#include "support/compile_c.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes over the string it is given: the text is copied first and then released, so the pointer
// must not be used after the call. A null result turns into the text "<null>", which lets a table
// compare failure and success in the same way. DbgFree is called for null too, so the tests count
// on it accepting that.
std::string Take(char *s) {
  std::string out = s ? s : "<null>";
  DbgFree(s, __FILE__, __LINE__);
  return out;
}

// The plain head shared by several tests. It has single blanks, while a rebuilt head has two after
// the return type and after each comma, so a result that was merely copied from the input does not
// match.
const char kCb[] = "void cb(Widget w, XtPointer d, XtPointer c)";

TEST(CbHeader, RewriteStyles) {
  // The third argument chooses between a prototype (1) and the head of a definition (0), which
  // ends in "{". A style 1 prototype drops the parameter names but keeps the blank before each of
  // them, hence "Widget ,".
  EXPECT_EQ("void  cb(Widget ,  XtPointer ,  XtPointer )", Take(RewriteFuncHeader(kCb, 1, 1)));
  // The K&R definition lists bare names in the brackets and declares each on a line of its own,
  // indented by one blank, before the "{".
  EXPECT_EQ("void  cb(w, d, c)\n Widget w;\n XtPointer d;\n XtPointer c;\n{",
            Take(RewriteFuncHeader(kCb, 1, 0)));
  EXPECT_EQ("void  cb(Widget w,  XtPointer d,  XtPointer c)\n{", Take(RewriteFuncHeader(kCb, 2, 0)));
  EXPECT_EQ("void  cb(Widget w,  XtPointer d,  XtPointer c)", Take(RewriteFuncHeader(kCb, 3, 1)));
  // Only styles 1 to 3 exist. A number on either side of that range gives null, not a default
  // style.
  for (int style : {0, 4, -1}) EXPECT_EQ("<null>", Take(RewriteFuncHeader(kCb, style, 0)));
}

TEST(CbHeader, OnlyTheHeaderComesBack) {
  // The input carries a whole body with a call and a closing brace. The result stops at the "{"
  // that the rewrite writes itself, so the caller has to supply the body again.
  EXPECT_EQ("static void  OkCb(Widget w,  XtPointer cd,  XtPointer cbs)\n{",
            Take(RewriteFuncHeader("static void OkCb(Widget w, XtPointer cd, XtPointer cbs)\n{\n"
                                   "  f(1, 2);\n}\n",
                                   2, 0)));
}

TEST(CbHeader, ParseCases) {
  // Result codes as the rows show them: 0 is a usable head, 1 text without an opening bracket, 2 a
  // missing return type or name before the bracket, 3 a parameter list that is unclosed or does
  // not hold exactly three plain parameters, 4 a null text. Every row with a code other than 0
  // expects no rewritten head.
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
    EXPECT_EQ(c.result, ParseFuncHeader(c.text, 2)) << (c.text ? c.text : "null");
    EXPECT_EQ(c.ansi ? c.ansi : "<null>", Take(RewriteFuncHeader(c.text, 2, 1)))
        << (c.text ? c.text : "null");
  }
}

// Brackets, commas and braces in comments before or inside the header are
// text: the header and the body's "{" are the code's own.
TEST(CbHeader, CommentsHoldNoCode) {
  // The offsets count from the start of the text. In the "f(a, b) {" row the comment and its line
  // end take 16 characters, the head 43 more and then comes one blank, so the body's "{" is at 60
  // and not at the one inside the comment.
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
    // The third argument 1 asks for a prototype, so the rebuilt text ends at ")" even where the
    // code goes on. A comment before the head stays in front of it, while one between ")" and "{"
    // is not part of the prototype.
    EXPECT_EQ(c.ansi ? c.ansi : "<null>", Take(RewriteFuncHeader(c.code, 2, 1)));
    // The result points into the text passed in and is not a copy, so subtracting the start gives
    // the offset and nothing is released. A head without a body is valid for the rewrite and still
    // gives null here.
    const char *brace = FuncBodyBrace(c.code, 2);
    EXPECT_EQ(c.brace, brace ? brace - c.code : -1);
    if (brace) {
      EXPECT_EQ('{', *brace);
    }
  }
}

TEST(CbHeader, SetDataTypeAndName) {
  const char code[] = "void cb(Widget w, XtPointer d, XtPointer c)\n{ g(d, c); }\n";
  // Retyping replaces the type of the second parameter and keeps its name, so "XtPointer d"
  // becomes "MyRec * d". Unlike RewriteFuncHeader, these functions return the body as well,
  // character for character.
  EXPECT_EQ("void  cb(Widget w, MyRec * d,  XtPointer c)\n{ g(d, c); }\n",
            Take(SetHeaderDataType(code, "MyRec *", 2)));
  // A renamed head gets a blank between the name and the bracket, which a retyped head does not.
  // The expected strings fix that difference too.
  EXPECT_EQ("void  NewCb (Widget w,  XtPointer d,  XtPointer c)\n{ g(d, c); }\n",
            Take(SetHeaderFuncName(code, "NewCb", 2)));
  // A K&R header comes back in ANSI form, its declarations replaced.
  const char kr[] = "void cb(w, d, c)\nWidget w;\nXtPointer d;\nXtPointer c;\n{ }\n";
  EXPECT_EQ("void  cb(Widget w, int * d,  XtPointer c)\n{ }\n",
            Take(SetHeaderDataType(kr, "int *", 2)));
  EXPECT_EQ("void  x (Widget w,  XtPointer d,  XtPointer c)\n{ }\n",
            Take(SetHeaderFuncName(kr, "x", 2)));
  // Unparsable code comes back as an unchanged copy.
  const char twoParameters[] = "void cb(Widget w, XtPointer d)\n{ }\n";
  // The caller always owns a new string here, even if nothing could be changed, so releasing it
  // works the same in both cases. RewriteFuncHeader differs: it answers such text with null.
  EXPECT_EQ(twoParameters, Take(SetHeaderDataType(twoParameters, "int *", 2)));
  EXPECT_EQ("no bracket", Take(SetHeaderFuncName("no bracket", "x", 2)));
  // Null is the one input in this test that gives null back, as there is no text to copy.
  EXPECT_EQ("<null>", Take(SetHeaderFuncName(nullptr, "x", 2)));
}

// A new type for the data parameter keeps the attributes its old type
// carried: a named parameter takes them after its name, one without a name
// before the new type. Renaming keeps every attribute where it stood.
TEST(CbHeader, RetypingKeepsTheAttributesOfTheOldType) {
  // Each row feeds the same code to both functions. For a parameter without a name the retyped
  // form reads "int * ,": the blank after the type stays although no name follows. In the row
  // "XtPointer __attribute__((unused))" the attribute therefore moves to the front, while the
  // renamed form leaves it behind the type.
  struct {
    int style;
    const char *code, *retyped, *renamed;
  } cases[] = {
      {3, "void f(Widget w, [[maybe_unused]] XtPointer, XtPointer c) {}",
       "void  f(Widget w, [[maybe_unused]] int * ,  XtPointer c) {}",
       "void  g (Widget w,  [[maybe_unused]] XtPointer,  XtPointer c) {}"},
      {2, "void f(Widget w, __attribute__((unused)) XtPointer, XtPointer c) {}",
       "void  f(Widget w, __attribute__((unused)) int * ,  XtPointer c) {}",
       "void  g (Widget w,  __attribute__((unused)) XtPointer,  XtPointer c) {}"},
      {3, "void f(Widget w, [[maybe_unused]] [[gnu::unused]] XtPointer, XtPointer c) {}",
       "void  f(Widget w, [[maybe_unused]] [[gnu::unused]] int * ,  XtPointer c) {}",
       "void  g (Widget w,  [[maybe_unused]] [[gnu::unused]] XtPointer,  XtPointer c) {}"},
      {2, "void f(Widget w, XtPointer __attribute__((unused)), XtPointer c) {}",
       "void  f(Widget w, __attribute__((unused)) int * ,  XtPointer c) {}",
       "void  g (Widget w,  XtPointer __attribute__((unused)),  XtPointer c) {}"},
      // Named: before the type, among its words, after the name.
      {3, "void f(Widget w, [[maybe_unused]] XtPointer d, XtPointer c) {}",
       "void  f(Widget w, int * d [[maybe_unused]],  XtPointer c) {}",
       "void  g (Widget w,  [[maybe_unused]] XtPointer d,  XtPointer c) {}"},
      {2, "void f(Widget w, XtPointer __attribute__((unused)) d, XtPointer c) {}",
       "void  f(Widget w, int * d __attribute__((unused)),  XtPointer c) {}",
       "void  g (Widget w,  XtPointer __attribute__((unused)) d,  XtPointer c) {}"},
      {2, "void f(Widget w, XtPointer d __attribute__((unused)), XtPointer c) {}",
       "void  f(Widget w, int * d __attribute__((unused)),  XtPointer c) {}",
       "void  g (Widget w,  XtPointer d __attribute__((unused)),  XtPointer c) {}"},
      // K&R: an attribute of the declared type.
      {1, "void f(w, d, c)\nWidget w;\n__attribute__((unused)) XtPointer d;\nXtPointer c;\n{}",
       "void  f(Widget w, int * d __attribute__((unused)),  XtPointer c)\n{}",
       "void  g (Widget w,  __attribute__((unused)) XtPointer d,  XtPointer c)\n{}"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << ": " << c.code);
    // The last argument names the function whose head is to be changed, here "f". In the renaming
    // call below, "g" is the new name and "f" again the one to look for.
    EXPECT_EQ(c.retyped, Take(SetHeaderDataType(c.code, "int *", c.style, "f")));
    EXPECT_EQ(c.renamed, Take(SetHeaderFuncName(c.code, "g", c.style, "f")));
  }
}

// What stands before the callback's function, its head as people lay it
// out, and a body: the head of the function that bears the callback's name
// is rebuilt, everything else stays as it is.
TEST(CbHeader, TheHeadOfTheCallbacksFunctionIsFoundPastWhatStandsBeforeIt) {
  // Each entry tries to mislead a search that does not read tokens: the callback's name or a
  // bracket in a comment, string, character constant or macro, helper functions in both forms, and
  // a prototype and a call of pushCb itself. The empty entry is the plain case with nothing before
  // the head.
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
  // Each head, and the comment between its ")" and "{" that stays after
  // the rebuilt head's ")".
  const struct {
    // Comments inside the parameter list are lost in the rebuilt head, since it is written from
    // the parsed parameters. Only one between ")" and "{" survives, which here is the case for the
    // "from Motif" row.
    const char *text, *kept;
  } heads[] = {
      {"static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n{", ""},
      {"static void pushCb(parent, data, cbs)\nWidget parent;\nXtPointer data;\n"
       "XmPushButtonCallbackStruct *cbs;\n{",
       ""},
      {"static void pushCb(parent, /* the button */ data,\n  cbs) /* from Motif */\n"
       "Widget parent; XtPointer\ndata;\nXmPushButtonCallbackStruct\n  *cbs;\n{",
       " /* from Motif */"},
      {"static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs\n)\n{",
       ""},
      {"static void pushCb(Widget parent /* the button */, XtPointer data /* unused */,\n"
       "                   XmPushButtonCallbackStruct *cbs // Motif's\n)\n{",
       ""},
  };
  const std::string body = "\n  (void) parent;\n}\n";
  // Indexed directly by style, so entry 0 is an unused filler. Entries 2 and 3 are equal because
  // both styles write the same ANSI head for these parameters.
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
    for (const auto &head : heads) {
      const char *h = head.text;
      const std::string code = b + std::string(h) + body;
      SCOPED_TRACE(code);
      EXPECT_EQ(HEADER_OK, ParseFuncHeader(code.c_str(), 2, "pushCb"));
      const char *brace = FuncBodyBrace(code.c_str(), 2, "pushCb");
      // An ASSERT leaves the test at once, so the subtraction below is never done with a null
      // pointer.
      ASSERT_NE(brace, nullptr);
      // Every head text ends in its "{", so the brace must be the last character of what precedes
      // the body: the length of both parts less one.
      EXPECT_EQ(brace - code.c_str(), static_cast<long>(strlen(b) + strlen(h)) - 1);
      for (int style = 1; style <= 3; style++) {
        // All three styles start from the same code, so each head layout is converted to K&R and
        // to ANSI whichever form it had.
        CallbackCode r = RewriteCallbackCode(code.c_str(), "pushCb", style);
        std::string written = rebuilt[style];
        // The first ")" followed by a line end closes the parameter list in both forms, and adding
        // one puts the comment just behind the bracket. In K&R form it therefore stands before the
        // declarations, not before the "{".
        written.insert(written.find(")\n") + 1, head.kept);
        const std::string text = b + written + body;
        EXPECT_TRUE(r.rebuilt) << style;
        EXPECT_EQ(text, r.text) << style;
        EXPECT_EQ(lineOf(code, strlen(b)), r.headLine) << style;
        EXPECT_EQ(lineOf(text, strlen(b) + written.size() - 1), r.writtenBraceLine) << style;
        EXPECT_EQ(lineOf(code, strlen(b) + strlen(h) - 1), r.codeBraceLine) << style;
      }
    }
  }
}

// Code that holds no function of the callback's name with a body comes
// back as it is.
TEST(CbHeader, CodeWithoutTheCallbacksFunctionStaysAsItIs) {
  // Each text misses one thing a rewrite needs: a function at all, the exact name (case counts), a
  // body, a place outside comments, strings, macros and other functions, a return type, or three
  // parameters. The definition inside f stays because it is nested in another function's body.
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
      // Line numbers start at 1, so 0 can stand for no head found.
      EXPECT_EQ(0, r.headLine);
    }
  }
  // Missing code, a missing name and a style above 3 are all reported through the flag alone, even
  // if, as in the last call, the code holds a well-formed callback.
  EXPECT_FALSE(RewriteCallbackCode(nullptr, "pushCb", 2).rebuilt);
  EXPECT_FALSE(RewriteCallbackCode(kCb, nullptr, 2).rebuilt);
  EXPECT_FALSE(
      RewriteCallbackCode("void cb(Widget w, XtPointer d, XtPointer c) {}", "cb", 4).rebuilt);
}

// Renaming and retyping change the head of the function of the name, not
// a helper's before it.
TEST(CbHeader, RenamingChangesTheHeadOfTheNamedFunction) {
  // The helper comes first and has a complete head with a body, so taking the first function in
  // the text would change the wrong one. The name passed last decides which head is meant.
  const char code[] =
      "static int twice(int x) { return 2 * x; }\n"
      "static void pushCb(Widget w, XtPointer d, XtPointer c)\n{ }\n";
  EXPECT_EQ(
      "static int twice(int x) { return 2 * x; }\n"
      "static void  okCb (Widget w,  XtPointer d,  XtPointer c)\n{ }\n",
      Take(SetHeaderFuncName(code, "okCb", 2, "pushCb")));
  EXPECT_EQ(
      "static int twice(int x) { return 2 * x; }\n"
      "static void  pushCb(Widget w, int * d,  XtPointer c)\n{ }\n",
      Take(SetHeaderDataType(code, "int *", 2, "pushCb")));
}

TEST(CodeScan, TokensOfCodeText) {
  // Only the kinds are compared here. Blanks and line ends give no token, the sign in "1.5e+3"
  // belongs to the number, and a '#' in the middle of a line is plain punctuation. The directive
  // row runs on over a spliced line and over a comment that contains a line end, and stops before
  // "next".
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
    const CodeScan scan(c.text, CODE_C);
    // Next gives the token found from an offset on, so passing the end of the last one walks the
    // text without gaps. The walk stops only at CODE_END, which empty text gives right away.
    for (CodeToken tok = scan.Next(0); tok.kind != CODE_END; tok = scan.Next(tok.end))
      kinds.push_back(tok.kind);
    EXPECT_EQ(c.kinds, kinds) << c.text;
  }
}

// The scanner reads as the compiler does: a backslash at a line's end
// joins the next line (also to a line comment), a '#' after a comment
// starts a directive, what a constant conditional leaves out belongs to
// the directive before it, and C++ raw strings and digit separators are
// whole tokens in C++ only.
TEST(CodeScan, TokensAsTheCompilerReadsThem) {
  using Tokens = std::vector<std::pair<CodeTokenKind, std::string>>;
  // Tokens hold the text exactly as written, splices included. A directive stops before its line
  // end unless a branch is left out: for "#if 0" the token takes in the line end and all text up
  // to the "#else", "#elif" or "#endif" of the same level. Nested conditionals are skipped whole,
  // and an "#endif" inside a comment does not count.
  struct {
    // The same text can differ by language: "#else" after "#if true" is left out in C++ only,
    // where true is a constant, and "1'000" is one number in C++ but a number and an unclosed
    // character constant in C.
    CodeLanguage language;
    const char *text;
    Tokens tokens;
  } cases[] = {
      {CODE_C, "// a \\\n { (\nc", {{CODE_COMMENT, "// a \\\n { ("}, {CODE_WORD, "c"}}},
      {CODE_C, "// a \\  \r\n {\nc", {{CODE_COMMENT, "// a \\  \r\n {"}, {CODE_WORD, "c"}}},
      {CODE_C, "pus\\\nhCb(", {{CODE_WORD, "pus\\\nhCb"}, {CODE_PUNCT, "("}}},
      {CODE_C,
       "/* a\n b */ #define X {\ny",
       {{CODE_COMMENT, "/* a\n b */"}, {CODE_PREPROCESSOR, "#define X {"}, {CODE_WORD, "y"}}},
      {CODE_C,
       "x; /* c */ #define",
       {{CODE_WORD, "x"},
        {CODE_PUNCT, ";"},
        {CODE_COMMENT, "/* c */"},
        {CODE_PUNCT, "#"},
        {CODE_WORD, "define"}}},
      {CODE_C,
       "#if 0\n{ (\n#else\n}\n#endif\nz",
       {{CODE_PREPROCESSOR, "#if 0\n{ (\n"},
        {CODE_PREPROCESSOR, "#else"},
        {CODE_PUNCT, "}"},
        {CODE_PREPROCESSOR, "#endif"},
        {CODE_WORD, "z"}}},
      {CODE_C,
       "#if 1\na\n#elif 0\nb\n#else\nc\n#endif",
       {{CODE_PREPROCESSOR, "#if 1"},
        {CODE_WORD, "a"},
        {CODE_PREPROCESSOR, "#elif 0\nb\n"},
        {CODE_PREPROCESSOR, "#else\nc\n"},
        {CODE_PREPROCESSOR, "#endif"}}},
      {CODE_C,
       "#if 0\n#if X\n#else\n#endif\n/* #endif */ a\n#elif X\nb\n# endif",
       {{CODE_PREPROCESSOR, "#if 0\n#if X\n#else\n#endif\n/* #endif */ a\n"},
        {CODE_PREPROCESSOR, "#elif X"},
        {CODE_WORD, "b"},
        {CODE_PREPROCESSOR, "# endif"}}},
      {CODE_C, "#if (0L) /* off */\n{", {{CODE_PREPROCESSOR, "#if (0L) /* off */\n{"}}},
      {CODE_C,
       "#if false\na\n#endif",
       {{CODE_PREPROCESSOR, "#if false\na\n"}, {CODE_PREPROCESSOR, "#endif"}}},
      // Other conditions leave nothing out.
      {CODE_C,
       "#ifdef X\na\n#else\nb\n#endif",
       {{CODE_PREPROCESSOR, "#ifdef X"},
        {CODE_WORD, "a"},
        {CODE_PREPROCESSOR, "#else"},
        {CODE_WORD, "b"},
        {CODE_PREPROCESSOR, "#endif"}}},
      {CODE_C,
       "#if true\na\n#else\nb\n#endif",
       {{CODE_PREPROCESSOR, "#if true"},
        {CODE_WORD, "a"},
        {CODE_PREPROCESSOR, "#else"},
        {CODE_WORD, "b"},
        {CODE_PREPROCESSOR, "#endif"}}},
      {CODE_CPP,
       "#if true\na\n#else\nb\n#endif",
       {{CODE_PREPROCESSOR, "#if true"},
        {CODE_WORD, "a"},
        {CODE_PREPROCESSOR, "#else\nb\n"},
        {CODE_PREPROCESSOR, "#endif"}}},
      {CODE_CPP, "R\"x(a)\" )x\" b", {{CODE_STRING, "R\"x(a)\" )x\""}, {CODE_WORD, "b"}}},
      {CODE_C,
       "R\"x(a)\" )x\" b",
       {{CODE_WORD, "R"},
        {CODE_STRING, "\"x(a)\""},
        {CODE_PUNCT, ")"},
        {CODE_WORD, "x"},
        {CODE_STRING, "\" b"}}},
      {CODE_CPP,
       "u8R\"(\n{)\" LR\"(\\)\" c",
       {{CODE_STRING, "u8R\"(\n{)\""}, {CODE_STRING, "LR\"(\\)\""}, {CODE_WORD, "c"}}},
      {CODE_CPP, "R\"(open", {{CODE_STRING, "R\"(open"}}},
      {CODE_CPP,
       "1'000'000 0x1'F 'a'",
       {{CODE_NUMBER, "1'000'000"}, {CODE_NUMBER, "0x1'F"}, {CODE_CHAR, "'a'"}}},
      {CODE_C, "1'000", {{CODE_NUMBER, "1"}, {CODE_CHAR, "'000"}}},
      {CODE_C,
       "x __attribute__ ((aligned(8), unused)), [[maybe_unused]] y",
       {{CODE_WORD, "x"},
        {CODE_ATTRIBUTE, "__attribute__ ((aligned(8), unused))"},
        {CODE_PUNCT, ","},
        {CODE_ATTRIBUTE, "[[maybe_unused]]"},
        {CODE_WORD, "y"}}},
      {CODE_C,
       "__attribute__((",
       {{CODE_WORD, "__attribute__"}, {CODE_PUNCT, "("}, {CODE_PUNCT, "("}}},
      {CODE_C,
       "[[ a [[ b ]] c",
       {{CODE_PUNCT, "["},
        {CODE_PUNCT, "["},
        {CODE_WORD, "a"},
        {CODE_ATTRIBUTE, "[[ b ]]"},
        {CODE_WORD, "c"}}},
      // Attributes and text left out that run over many tokens.
      {CODE_CPP,
       "[[deprecated(\"a\"), x, y, z, w, v, u, t, s, r, q]] f",
       {{CODE_ATTRIBUTE, "[[deprecated(\"a\"), x, y, z, w, v, u, t, s, r, q]]"}, {CODE_WORD, "f"}}},
      {CODE_C,
       "#if 0\n a b c d e f g h i j k l m n o p q r s\n#endif\nz",
       {{CODE_PREPROCESSOR, "#if 0\n a b c d e f g h i j k l m n o p q r s\n"},
        {CODE_PREPROCESSOR, "#endif"},
        {CODE_WORD, "z"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const CodeScan scan(c.text, c.language);
    Tokens tokens;
    // Begin is the first character and end the one after the last, so their difference is the
    // length of the token.
    for (CodeToken tok = scan.Next(0); tok.kind != CODE_END; tok = scan.Next(tok.end))
      tokens.emplace_back(tok.kind, std::string(c.text + tok.begin, tok.end - tok.begin));
    EXPECT_EQ(c.tokens, tokens);
    // The text is read only as far as a reader asks: the first token asked
    // for at any place is the one a reader that walked the whole text gets.
    for (size_t at = 0; at <= strlen(c.text) + 1; at++) {
      // A new scanner is made for every offset, because one that has been asked before may already
      // have read on. The other scanner has walked the whole text by now and serves as the
      // reference.
      const CodeScan fresh(c.text, c.language);
      const CodeToken first = fresh.Next(at), walked = scan.Next(at);
      EXPECT_EQ(walked.kind, first.kind) << at;
      EXPECT_EQ(walked.begin, first.begin) << at;
      EXPECT_EQ(walked.end, first.end) << at;
    }
  }
  const char split[] = "pus\\\nhCb";
  const CodeScan words(split, CODE_C);
  // Spelling removes the backslash and line end, unlike the token's raw text, so a name split over
  // two lines can be compared with "pushCb".
  EXPECT_EQ("pushCb", words.Spelling(words.Next(0)));
  // A raw string keeps its backslash and line's end.
  const char raw[] = "R\"(a\\\nb)\"";
  const CodeScan strings(raw, CODE_CPP);
  // The language matters here: read as C, the R would be a word of its own and the rest an
  // ordinary string.
  EXPECT_EQ(raw, strings.Spelling(strings.Next(0)));
}

// The head rebuilt is the one the compiler reads: text that a line splice
// joins to a line comment or that a constant conditional leaves out is no
// code; C++ raw strings and digit separators, attributes, parameters
// without names, what C++ lets follow the ")" and linkage blocks hide no
// head. Each case: the style (and language), the code, its live head (up
// to its "{") and that head rebuilt; null when the code stays as it is.
TEST(CbHeader, TheHeadFoundIsTheOneTheCompilerSees) {
  // The live head comes in both forms so that many rows convert from one to the other. Even where
  // the form stays the same, the rebuilt head has extra blanks, so a head that was left alone
  // would be noticed.
  const std::string ansi =
      "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n{";
  const std::string kr =
      "static void pushCb(parent, data, cbs)\nWidget parent;\nXtPointer data;\n"
      "XmPushButtonCallbackStruct *cbs;\n{";
  const std::string toAnsi =
      "static void  pushCb(Widget parent,  XtPointer data,  XmPushButtonCallbackStruct *cbs)\n{";
  const std::string toKr =
      "static void  pushCb(parent, data, cbs)\n Widget parent;\n XtPointer data;\n"
      " XmPushButtonCallbackStruct *cbs;\n{";
  const std::string body = "\n  (void) parent;\n}\n";
  // An earlier function of the same name with one parameter. If a search took this one, the
  // parameter count would not fit and the live head would stay unchanged.
  const std::string old = "static void pushCb(Widget w)\n{\n  old();\n}\n";
  const std::string unused =
      "static void pushCb(Widget parent __attribute__((unused)), __attribute__((unused)) "
      "XtPointer data, XmPushButtonCallbackStruct *cbs)\n{";
  // The bracket and the brace in the two comments must not count, and the line comment has to keep
  // its line end, or it would swallow the "{" that follows.
  const std::string noted =
      "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs) "
      "/* ( */ // {\n{";
  struct {
    // The style also picks the language. After R"("; the head is found in style 2, where the text
    // is the word R and a closed string. In style 3 it opens a raw string that never ends and
    // hides the head. Likewise 0'x' + '{' is harmless in C, but in C++ the quote after 0 is a
    // digit separator, so the quotes pair up differently and the "{" becomes an open brace before
    // the head.
    int style;
    std::string code, head;
    // Points into the strings declared above or to literals. Those strings are const and live as
    // long as the table, so the pointers stay valid.
    const char *rebuilt;
  } cases[] = {
      // A line comment that a backslash carries into the next line.
      {1, "// the old one \\\n  { (\n" + ansi + body, ansi, toKr.c_str()},
      {3, "// blanks after the backslash \\  \n  { (\n" + kr + body, kr, toAnsi.c_str()},
      // An old head left out before the live one.
      {3, "#if 0\n" + old + "#endif\n" + kr + body, kr, toAnsi.c_str()},
      {1, "#if 0\nstatic void pushCb(Widget w) {\n#else\n" + ansi + body + "#endif\n", ansi,
       toKr.c_str()},
      {2,
       "#if 0\n#ifdef OLD\n}\n#endif\nstatic void pushCb(Widget w) {\n#elif 0\n{\n#elif 1\n" + kr +
           body + "#else\n{\n#endif\n",
       kr, toAnsi.c_str()},
      {2, "#if (0) /* off */\n{\n#endif\n#if 1\n" + kr + body + "#else\n{\n#endif\n", kr,
       toAnsi.c_str()},
      {3, "#if false\n" + ansi + body + "#endif\n" + kr + body, kr, toAnsi.c_str()},
      // Any other condition is no constant: its text counts.
      {2, "#ifdef OLD\n" + kr + body + "#endif\n", kr, toAnsi.c_str()},
      {2, "#if 0\n" + ansi + body + "#endif\n", ansi, nullptr},
      // A head that a directive parts from its "{" keeps the directive.
      {1,
       "#if 0\nstatic void pushCb(Widget w)\n#else\n"
       "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
       "#endif\n{" +
           body,
       "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n"
       "#endif\n{",
       "static void  pushCb(parent, data, cbs)\n#endif\n Widget parent;\n XtPointer data;\n"
       " XmPushButtonCallbackStruct *cbs;\n{"},
      // Raw strings, in C++ only.
      {3, "static const char *raw = R\"(a */ b \" c { pushCb( )\";\n" + ansi + body, ansi,
       toAnsi.c_str()},
      {3,
       "static const char *raw = R\"xy(a )\" { )xy\", *lines = R\"(\n{\n)\";\n"
       "static const char *u8 = u8R\"(\" {)\";\nstatic const wchar_t *l = LR\"(\" {)\";\n"
       "static const char16_t *u = uR\"(\" {)\";\nstatic const char32_t *U = UR\"(\" {)\";\n" +
           kr + body,
       kr, toAnsi.c_str()},
      {2, "static const char *r = R\"(\";\n" + ansi + body, ansi, toAnsi.c_str()},
      {3, "static const char *r = R\"(\";\n" + ansi + body, ansi, nullptr},
      // Digit separators, in C++ only.
      {3,
       "static const long big = 1'000'000, mask = 0xF'FF; static const char open = '{';\n" + ansi +
           body,
       ansi, toAnsi.c_str()},
      {2, "static const int n = 0'x' + '{';\n" + ansi + body, ansi, toAnsi.c_str()},
      {3, "static const int n = 0'x' + '{';\n" + ansi + body, ansi, nullptr},
      // Attributes.
      {1, unused + body, unused,
       "static void  pushCb(parent, data, cbs)\n Widget parent __attribute__((unused));\n"
       " XtPointer data __attribute__((unused));\n XmPushButtonCallbackStruct *cbs;\n{"},
      {2, unused + body, unused,
       "static void  pushCb(Widget parent __attribute__((unused)),  __attribute__((unused)) "
       "XtPointer data,  XmPushButtonCallbackStruct *cbs)\n{"},
      {2,
       "static void pushCb(parent, data, cbs)\nWidget parent;\nXtPointer data "
       "__attribute__((unused));\nXmPushButtonCallbackStruct *cbs;\n{" +
           body,
       "static void pushCb(parent, data, cbs)\nWidget parent;\nXtPointer data "
       "__attribute__((unused));\nXmPushButtonCallbackStruct *cbs;\n{",
       "static void  pushCb(Widget parent,  XtPointer data __attribute__((unused)),  "
       "XmPushButtonCallbackStruct *cbs)\n{"},
      {3,
       "static void pushCb([[maybe_unused]] Widget parent, XtPointer data [[maybe_unused]], "
       "XmPushButtonCallbackStruct *cbs)\n{" +
           body,
       "static void pushCb([[maybe_unused]] Widget parent, XtPointer data [[maybe_unused]], "
       "XmPushButtonCallbackStruct *cbs)\n{",
       "static void  pushCb([[maybe_unused]] Widget parent,  XtPointer data [[maybe_unused]],  "
       "XmPushButtonCallbackStruct *cbs)\n{"},
      // Parameters without names: the ANSI form, also in K&R.
      {3, "static void pushCb(Widget, XtPointer, XmPushButtonCallbackStruct *) {}\n",
       "static void pushCb(Widget, XtPointer, XmPushButtonCallbackStruct *) {",
       "static void  pushCb(Widget,  XtPointer,  XmPushButtonCallbackStruct *)\n{"},
      {3, "static void pushCb(Widget, XtPointer, XtPointer)\n{}\n",
       "static void pushCb(Widget, XtPointer, XtPointer)\n{",
       "static void  pushCb(Widget,  XtPointer,  XtPointer)\n{"},
      {1, "static void pushCb(Widget parent, XtPointer, XmPushButtonCallbackStruct *)\n{}\n",
       "static void pushCb(Widget parent, XtPointer, XmPushButtonCallbackStruct *)\n{",
       "static void  pushCb(Widget parent,  XtPointer,  XmPushButtonCallbackStruct *)\n{"},
      // An unclosed brace left out.
      {2, "#if 0\nstatic void pushCb(Widget w) {\n#endif\n" + ansi + body, ansi, toAnsi.c_str()},
      // What C++ lets follow the ")".
      {3,
       "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs) "
       "noexcept {" +
           body,
       "static void pushCb(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs) "
       "noexcept {",
       "static void  pushCb(Widget parent,  XtPointer data,  XmPushButtonCallbackStruct *cbs) "
       "noexcept {"},
      {3,
       "static auto pushCb(Widget parent, XtPointer, XmPushButtonCallbackStruct *cbs) "
       "noexcept(true) -> void\n{" +
           body,
       "static auto pushCb(Widget parent, XtPointer, XmPushButtonCallbackStruct *cbs) "
       "noexcept(true) -> void\n{",
       "static auto  pushCb(Widget parent,  XtPointer,  XmPushButtonCallbackStruct *cbs) "
       "noexcept(true) -> void\n{"},
      // Linkage blocks, also as C guards them.
      {3, "extern \"C\" {\n" + ansi + body + "}\n", ansi, toAnsi.c_str()},
      {2,
       "#ifdef __cplusplus\nextern \"C\" {\n#endif\n" + kr + body +
           "#ifdef __cplusplus\n}\n#endif\n",
       kr, toAnsi.c_str()},
      // A directive after a comment.
      {2, "/* opens */ #define OPEN {\n" + ansi + body, ansi, toAnsi.c_str()},
      // Comments between the ")" and the "{" stay.
      {1, noted + body, noted,
       "static void  pushCb(parent, data, cbs) /* ( */ // {\n Widget parent;\n XtPointer data;\n"
       " XmPushButtonCallbackStruct *cbs;\n{"},
      {3, noted + body, noted,
       "static void  pushCb(Widget parent,  XtPointer data,  XmPushButtonCallbackStruct *cbs) "
       "/* ( */ // {\n{"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << ":\n" << c.code);
    const size_t at = c.code.find(c.head);
    // The head must occur exactly once in the code. The expected text is made by replacing it at
    // this offset, and a second match would leave open which one the row means.
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(c.code.find(c.head, at + 1), std::string::npos);
    CallbackCode r = RewriteCallbackCode(c.code.c_str(), "pushCb", c.style);
    EXPECT_EQ(c.rebuilt != nullptr, r.rebuilt);
    // Only the head is exchanged, so everything before and after it has to come back unchanged,
    // including the parts left out by conditionals. Without a rebuilt head the whole code is
    // expected as it was.
    std::string expected = c.code;
    if (c.rebuilt) expected.replace(at, c.head.size(), c.rebuilt);
    EXPECT_EQ(expected, r.text);
    // The editor's rename and retyping find the same head.
    EXPECT_EQ(c.rebuilt ? "pushCb" : "", CodeFunctionName(c.code.c_str(), c.style, "other"));
    // The remaining checks need a head that was found.
    if (!c.rebuilt) continue;
    const char *brace = FuncBodyBrace(c.code.c_str(), c.style, "pushCb");
    // Each head in the table ends in its "{", so the brace is the last character of the head.
    EXPECT_EQ(brace ? brace - c.code.c_str() : -1, static_cast<long>(at + c.head.size() - 1));
    EXPECT_EQ(std::count(c.code.begin(), c.code.begin() + static_cast<long>(at), '\n') + 1,
              r.headLine);
    const std::string renamed =
        Take(SetHeaderFuncName(c.code.c_str(), "renamedCb", c.style, "pushCb"));
    // Compares only the part before the head, which renaming must not touch. The new head is
    // checked by asking for its name.
    EXPECT_EQ(c.code.substr(0, at), renamed.substr(0, at));
    EXPECT_EQ("renamedCb", CodeFunctionName(renamed.c_str(), c.style, "pushCb"));
  }
}

using quontest::CompileC;

TEST(CbHeader, GeneratedHeadersCompile) {
  // Each head names its first parameter w, because the bodies added below use it. They differ in
  // what the parser must cope with: a pointer to Widget, a type other than XtPointer for the last
  // parameter, and blanks before commas and brackets.
  const char *headers[] = {
      "static void OkCb(Widget w, XtPointer client_data, XtPointer call_data)",
      "void cb(Widget *w, XtPointer d, XmAnyCallbackStruct *cbs)",
      "static void Cb1 (Widget w , XtPointer d , XtPointer c )",
  };
  std::string src = "#include <Xm/Xm.h>\n";
  // Runs on over all heads and both prefixes, so no name occurs twice in the one source file: the
  // first head gives F0, F1, F2 and T3, the next starts at F4.
  int n = 0;
  for (const char *h : headers) {
    for (int style = 1; style <= 3; style++) {
      // Each function gets a name of its own, then a prototype and a body.
      std::string name = "F" + std::to_string(n++);
      // Renaming comes first, and both rewrites read its result, so it can be released only after
      // them.
      char *renamed = SetHeaderFuncName(h, name.c_str(), style);
      std::string proto = Take(RewriteFuncHeader(renamed, style, 1));
      std::string def = Take(RewriteFuncHeader(renamed, style, 0));
      // Released before the ASSERT lines, since a failing one leaves the test and would skip the
      // release.
      DbgFree(renamed, __FILE__, __LINE__);
      ASSERT_NE("<null>", proto) << h;
      ASSERT_NE("<null>", def) << h;
      // The prototype needs only a semicolon. The definition already ends in "{", so just the
      // statement and the closing brace are added. With both in the file, the compiler also checks
      // that the two forms of one function agree, which matters most for K&R definitions.
      src += proto + ";\n";
      src += def + "\n  (void)w; }\n";
    }
    // Retyping and then renaming shows that the output of one function is valid input for the
    // other. The input had no body, so the result has no "{" and the line below adds the whole
    // body.
    char *typed = SetHeaderDataType(h, "int *", 2);
    std::string name = "T" + std::to_string(n++);
    char *renamed = SetHeaderFuncName(typed, name.c_str(), 2);
    src += std::string(renamed) + "\n{ (void)w; }\n";
    DbgFree(typed, __FILE__, __LINE__);
    DbgFree(renamed, __FILE__, __LINE__);
  }
  src += "int main(void) { return 0; }\n";
  // Zero means the source compiled. The whole source is printed on failure, since it is put
  // together at run time and found nowhere else.
  EXPECT_EQ(0, CompileC(src)) << src;
  // A K&R list whose names have no declared types has to be refused. This shows that CompileC does
  // report bad heads, so the zero above means something.
  EXPECT_NE(0, CompileC("#include <Xm/Xm.h>\nvoid  f(w, d, c)\n{ }\n"));  // the check bites
}

}  // namespace
