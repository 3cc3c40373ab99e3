/*
 * A project function's code as the generated program holds it: its
 * prototype, which stands with the prototypes before every dialog and
 * callback, and the code at the function's own place after the callbacks.
 *
 * The prototype declares the first function the code defines (with a
 * body), or, when it defines none, the first it declares; a typedef, an
 * initialiser that calls a function and the like are no head. The code is
 * read through the code scanner (model/codescan.h) in the style's
 * language, as the compiler reads it. The prototype is the head as the
 * compiler sees it, followed by ";": in C++ without the defaults of its
 * parameters (a default may not be given twice), in K&R form with every
 * parameter list of its declarator emptied ("static int (*pick())();").
 *
 * What the code declares before that head and the head needs (a typedef,
 * a using alias, a struct, union or enum, a constant) has to stand before
 * the prototype too, and may not stand twice: when the head names a word
 * that the code before it names as well, or the head stands in a linkage
 * block (extern "C" { ... }), all the code before the head goes up with
 * the prototype, and the code at the function's place keeps only its
 * comments, its preprocessor lines and the linkage blocks still open at
 * the head, each line where it was, so that the lines of both are the
 * code's own. Otherwise only the preprocessor lines before the head stand
 * before the prototype. Preprocessor lines stand in both places, and the
 * conditionals and linkage blocks open at the head close after the
 * prototype.
 */
#ifndef QUON_MODEL_FUNCPROTO_H
#define QUON_MODEL_FUNCPROTO_H

#include <string>

struct FunctionCode {
  std::string prototype; /* empty when the code holds no head to declare */
  std::string code;      /* at the function's own place */
};

/* The parts of the code in the style (1 K&R C, 2 ANSI C, 3 C++); a null
   code gives two empty parts. */
FunctionCode SplitFunctionCode(const char *code, int style);

#endif
