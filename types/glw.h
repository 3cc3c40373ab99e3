/*
 * The GLw widget header for C++ sources. Mesa's gl.h defines GLAPI without
 * "extern" for gcc, so in C++ the header's class variable would become a
 * definition of its own in every source, hiding the library's class; the
 * header is read here with GLAPI as a declaration.
 */
#ifndef QUON_TYPES_GLW_H
#define QUON_TYPES_GLW_H

#include <GL/gl.h>
#include <GL/glx.h>
#ifndef __GLX_MOTIF
#define __GLX_MOTIF 1
#endif
#pragma push_macro("GLAPI")
#undef GLAPI
#define GLAPI extern "C"
#include <GL/GLwMDrawA.h>
#pragma pop_macro("GLAPI")

#endif
