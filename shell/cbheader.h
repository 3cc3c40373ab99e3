/*
 * Rewriting the function header at the start of a callback's code:
 * 'static void OkCb(Widget w, XtPointer clientData, XtPointer callData)'.
 * The header is parsed into its return part, name and three (type, name)
 * pairs and joined again in K&R or ANSI form; the body is never touched.
 *
 * Only headers with exactly three typed parameters parse; K&R headers
 * (names alone inside the brackets) do not. Brackets, commas and braces
 * inside comments are not code: a comment before the header may hold them.
 * Results are allocated with DbgMalloc and freed by the caller with DbgFree.
 */
#ifndef QUON_SHELL_CBHEADER_H
#define QUON_SHELL_CBHEADER_H

/* Parse results. */
enum {
  HEADER_OK = 0,
  HEADER_NO_BRACKET = 1,
  HEADER_NO_RETURN_PART = 2,
  HEADER_BAD_PARAMETER = 3,
  HEADER_NO_TEXT = 4
};

/* Header styles (the project's language): 1 K&R C, 2 ANSI C, 3 C++. */

/* The header of the text (which may go on past the header) rebuilt in the
   style: a prototype (no parameter names in K&R form) when the flag is set,
   else a definition ending in "{" (K&R with a declaration line for each
   parameter). The header alone; NULL when the text does not parse or the
   style is not 1, 2 or 3. */
char *RewriteFuncHeader(const char *text, int style, int prototype);

/* The "{" that opens the body of the code: the first one after the ")"
   that ends the header, outside comments (a comment before the header may
   hold braces of its own). NULL when the header does not parse or no "{"
   follows it. */
const char *FuncBodyBrace(const char *code);

/* The code with a rebuilt ANSI header whose second parameter has the new
   type, followed by the code after the header's ")". A header that does not
   parse gives an unchanged copy. */
char *SetHeaderDataType(const char *code, const char *type);

/* The same with the function renamed. */
char *SetHeaderFuncName(const char *code, const char *name);

/* Parses the header of the text; HEADER_OK or the reason it does not parse.
   For tests and diagnostics. */
int ParseFuncHeader(const char *text);

#endif
