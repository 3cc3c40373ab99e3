/*
 * A project function's code as the generated program holds it: its
 * prototype, which stands with the prototypes before every dialog and
 * callback, and the code at the function's own place after the callbacks;
 * and the function's name.
 *
 * The head is that of the first function the code defines (with a body),
 * or, when it defines none, of the first it declares; a typedef, an
 * initialiser that calls a function and the like are no head. The
 * function's name is the name that head declares. The code is read
 * through the code scanner (model/codescan.h) in the style's language, as
 * the compiler reads it.
 *
 * Every head of that name is declared, in order, each in the conditionals
 * around it, so that the version a conditional compiles is the one
 * declared (#ifdef X ... #else ... #endif), and so are C++ overloads. A
 * prototype is the head as the compiler sees it, followed by ";": in C++
 * with the defaults of its parameters, which the function's own definition
 * then leaves out (C++ takes a default once only, and the callbacks before
 * the definition use it), in K&R form with every parameter list of its
 * declarator emptied ("static int (*pick())();").
 *
 * What the code declares before the heads and they need (a typedef, a
 * using alias or directive, a struct, union or enum, a constant) has to
 * stand before the prototypes too, and may not stand twice: when a head
 * names a word that the code between the heads names as well, the code
 * holds a C++ using directive or declaration there, or a linkage block
 * (extern "C" { ... }) opens before the last head, all that code goes up with the
 * prototypes, and the code at the function's place keeps only its
 * comments, its preprocessor lines and its linkage blocks' "extern "C" {"
 * and "}", each line where it was. Otherwise only the preprocessor lines
 * stand before the prototypes. The preprocessor lines stand in both
 * places but the #include lines, which are read once, with the
 * prototypes; the conditionals and linkage blocks open at the last head
 * close after its prototype. The code at the function's place keeps the
 * code's lines, so that a line of it is the code's own.
 *
 * The macros the code defines or undefines are the function's own: its
 * prototypes and its code each stand between #pragma push_macro and
 * pop_macro lines of every such name, so the generated code around them
 * reads its words as they were.
 */
#ifndef QUON_MODEL_FUNCPROTO_H
#define QUON_MODEL_FUNCPROTO_H

#include <string>
#include <vector>

struct FunctionCode {
  std::string prototype; /* empty when the code holds no head to declare */
  /* The line of the code (from 1) that each line of the prototype came
     from; lines made here stand for the head's. */
  std::vector<int> prototypeLines;
  std::string code; /* at the function's own place */
  /* The lines before and after the prototype and the code that keep the
     code's macros to them; empty when it defines none. */
  std::string scopeOpen, scopeClose;
};

/* The parts of the code in the style (1 K&R C, 2 ANSI C, 3 C++); a null
   code gives empty parts. */
FunctionCode SplitFunctionCode(const char *code, int style);

/* The name the code's head declares in the style; for a code without a
   head the name its first declaration declares ("fn" of "typedef int
   (*fn)(int);", "limits" of "static int limits[] = { 1 };"); "" when it
   declares none. */
std::string FunctionName(const char *code, int style);

#endif
