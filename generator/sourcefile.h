/*
 * The file of the generated program source and its namesake of the other
 * language: "<ProDir><ProName>.c" for K&R and ANSI C, ".cc" for C++. make
 * builds "<ProName>.o" from whichever of the two its suffix rules try
 * first, so a source of the language the project left must not stay
 * beside the new one.
 */
#ifndef QUON_GENERATOR_SOURCEFILE_H
#define QUON_GENERATOR_SOURCEFILE_H

#include <string>

struct PrjRec;

/* The source generated for the project's language. */
std::string GeneratedSourcePath(const PrjRec *prj);
/* The same name with the extension of the other language. */
std::string OtherLanguageSourcePath(const PrjRec *prj);

/* 1 when the path is a plain file (not a link) that begins as the program
   source Quon generates: its banner line, an empty line and the rule of the
   project box, in C or C++ form. A callback module, also Quon's, is not. */
int IsGeneratedSource(const char *path);

/*
 * After a generation: the source of the other language is removed when
 * Quon generated it. 1 when none is left; 0 when a file Quon did not
 * generate (or a link) stands there, which is left alone.
 */
int RemoveOtherLanguageSource(const PrjRec *prj);

#endif
