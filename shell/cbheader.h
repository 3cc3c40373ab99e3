/*
 * Rewriting the function header of a callback's code:
 * 'static void OkCb(Widget w, XtPointer clientData, XtPointer callData)'.
 * The header is parsed into its return part, name and three (type, name)
 * pairs and joined again in K&R or ANSI form; the body is never touched.
 *
 * Only headers with exactly three parameters parse, in ANSI form (a type
 * and a name each, attributes before the type and after the name; in C++
 * a type alone) or in K&R form (names alone, declared after the ")"
 * before the body's "{"). In C++ attributes, an exception specification
 * and a trailing return type may follow the ")". The code is read through
 * the code scanner (model/codescan.h) in the style's language, as the
 * compiler reads it: brackets, commas, braces and quotes inside comments,
 * literals, preprocessor lines and the text a constant conditional leaves
 * out are not code, and parameter names are found across line breaks and
 * comments. Text before the head (comments, declarations, macros, helper
 * functions) stays as it is, and so do the comments between the head's
 * ")" and its "{". Results are allocated with DbgMalloc and freed by the
 * caller with DbgFree.
 */
#ifndef QUON_SHELL_CBHEADER_H
#define QUON_SHELL_CBHEADER_H

#include <string>

/* Parse results. */
enum {
  HEADER_OK = 0,
  HEADER_NO_BRACKET = 1,
  HEADER_NO_RETURN_PART = 2,
  HEADER_BAD_PARAMETER = 3,
  HEADER_NO_TEXT = 4
};

/* Header styles (the project's language): 1 K&R C, 2 ANSI C, 3 C++. The
   style is also the language the code is read in: C++ for 3, else C. */

/*
 * Which head of a code text is meant: with a function name, the first
 * function of that name that has a body, else the first head of that name
 * without one; words inside bodies, comments, literals, preprocessor
 * lines and text left out by a constant conditional never count; the
 * braces of extern "C" { } hold heads as the text outside them does. Without a name (NULL), the first "(" outside brackets
 * and braces, named by the word before it. The head's return part starts
 * after the ";", "}" or preprocessor line before it (the text's start when
 * there is none).
 */

/* The header of the text (which may go on past the header) rebuilt in the
   style: a prototype (no parameter names in K&R form) when the flag is set,
   else a definition ending in "{" (K&R with a declaration line for each
   parameter), what stays between ")" and "{" after its ")". The header
   alone; NULL when the text does not parse or the
   style is not 1, 2 or 3. */
char *RewriteFuncHeader(const char *text, int style, int prototype);

/* The "{" that opens the body of the head: the first one after its ")" (and
   its K&R declarations) outside comments. NULL when the head does not parse
   or no "{" follows it. */
const char *FuncBodyBrace(const char *code, int style, const char *name = nullptr);

/* A callback's code as the generated program holds it. */
struct CallbackCode {
  std::string text;         /* what is written */
  bool rebuilt = false;     /* false: no function of the name with a body was
                                found, and text is the code unchanged */
  int headLine = 0;         /* the line of the function's name (from 1), the
                                same in the code and in text: the lines before
                                it are the code's own */
  int writtenBraceLine = 0; /* the line of the body's "{" in text */
  int codeBraceLine = 0;    /* and in the code */
};

/* The code with the head of the function `name` rebuilt as a definition in
   the style, the text before that head and the body after its "{" as they
   are; unchanged (rebuilt false) when the code holds no such function or
   the style is not 1, 2 or 3. */
CallbackCode RewriteCallbackCode(const char *code, const char *name, int style);

/* The name of the function the code of a callback of the name `current`
   defines: `current` when it holds a function of that name with a body;
   else the last function with a body whose header parses (a renamed
   callback's, after helpers of its own); else the word before the first
   "(" outside comments, literals and preprocessor lines; "" for none. */
std::string CodeFunctionName(const char *code, int style, const char *current);

/* The code, read in the style's language, with a rebuilt ANSI header whose
   second parameter has the new type, followed by the comments among its
   K&R declarations and the code after the header (its ")", or its last K&R
   declaration); the text before the header stays. `current` names the
   function whose head it is (NULL, or no head of that name: the first
   head). A header that does not parse gives an unchanged copy. */
char *SetHeaderDataType(const char *code, const char *type, int style,
                        const char *current = nullptr);

/* The same with the function renamed. */
char *SetHeaderFuncName(const char *code, const char *name, int style,
                        const char *current = nullptr);

/* Parses the head (of the function `name`, see above); HEADER_OK or the
   reason it does not parse. For tests and diagnostics. */
int ParseFuncHeader(const char *text, int style, const char *name = nullptr);

#endif
