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
 * prototypes; an #include inside brackets or braces (the elements of an
 * array, an enum's list) is part of the code it stands in and stays in it.
 * The conditionals and linkage blocks open at the last head close after
 * its prototype. The code at the function's place keeps the
 * code's lines, so that a line of it is the code's own.
 *
 * The project functions stand in the program in their order, as in one C
 * file: the macros a function's code defines or undefines reach the
 * functions after it, their prototypes as their code. So the prototype
 * is followed by the #define and #undef lines that stand after the last
 * head (in its body and after it), in the conditionals around them, and a
 * code without a head has those lines in its prototype's place; the
 * generator keeps the functions' macros to their prototypes and code, out
 * of the generated code between them (the dialogs and callbacks), with
 * #pragma push_macro and pop_macro lines of their names.
 *
 * The head of a prototype macro's form ("int f P((int a))", the macro's
 * argument in double brackets) declares the word before the macro.
 *
 * Every line written from a code ends as the code's lines do: a line made
 * here, and the line end after the prototype and the code, is "\r\n" in a
 * code whose lines end so.
 */
#ifndef QUON_MODEL_FUNCPROTO_H
#define QUON_MODEL_FUNCPROTO_H

#include <string>
#include <vector>

struct FunctionCode {
  /* Whether the code holds a head to declare. */
  bool declares = false;
  /* The prototypes with what stands before them, and the macro lines the
     code leaves to the functions after it; without a head those lines
     alone (empty when there are none). */
  std::string prototype;
  /* The line of the code (from 1) that each line of the prototype came
     from; lines made here stand for the head's. */
  std::vector<int> prototypeLines;
  std::string code; /* at the function's own place */
  /* What ends a line of the code: "\r\n" when its first line ends so,
     else "\n"; it follows the prototype and the code where they are
     written. */
  std::string lineEnd = "\n";
  /* The macros the code's #define and #undef lines name, each once. */
  std::vector<std::string> macros;
};

/* The parts of the code in the style (1 K&R C, 2 ANSI C, 3 C++); a null
   code gives empty parts. */
FunctionCode SplitFunctionCode(const char *code, int style);

/* The name the code's head declares in the style; for a code without a
   head the name its first declaration declares ("fn" of "typedef int
   (*fn)(int);", "limits" of "static int limits[] = { 1 };"); "" when it
   declares none. */
std::string FunctionName(const char *code, int style);

/* Whether the code holds code: anything but comments and preprocessor
   lines (a text of #define lines shares macros with the functions after
   it and declares nothing). */
bool HoldsCode(const char *code, int style);

/* The macros the code's #define lines define, each once, in order. */
std::vector<std::string> DefinedMacros(const char *code, int style);

#endif
