// Scene files: the reader that adds what a file describes to a scene, and
// the writer that stores a scene or one of its objects.
#pragma once
#include <cstdio>

#include "Sc.h"

namespace zelv {

// Reads the whole file into the scene through the stream's descriptor
// (nothing may have been read through the stream's buffer); 1 when it was
// read to a permitted end, 0 after a failure, which has been reported.
int ScReadScene(ScScene *scene, FILE *stream);

// 1 when everything was written; the failed write's negative result
// otherwise.
int ScWriteScene(ScScene *scene, FILE *stream);
// Type 1 geometry, 3 text, 5 value: 1 written, 0 no such object, negative
// on a write error.
int ScWriteObject(ScScene *scene, int type, const char *name, FILE *stream);
// A number as scene files write it; the buffer must hold 32 bytes.
char *ScFormatDouble(double value, char *buffer);

}  // namespace zelv
