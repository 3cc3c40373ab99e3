/*
 * The whole-or-nothing writer of the builder's own files: the project file
 * with its autosave and panic copies, the defaults file with the recent
 * projects, the Makefile, the callback module and the resource catalogues.
 *
 * The writer itself (ReplacingFile, CommitTogether, RemoveReplacingLeftovers)
 * lives in the runtime library, whose table widget writes its text file
 * with it too; runtime/replacefile.h describes it.
 */
#ifndef QUON_FOUNDATION_REPLACEFILE_H
#define QUON_FOUNDATION_REPLACEFILE_H

#include "runtime/replacefile.h"

using quonfile::CommitTogether;
using quonfile::FittingName;
using quonfile::RemoveReplacingLeftovers;
using quonfile::ReplacedFile;
using quonfile::ReplacingFile;

/*
 * Makes a write beyond the file-size limit (RLIMIT_FSIZE) fail with EFBIG
 * instead of ending the process: SIGXFSZ is caught by a handler that does
 * nothing. Caught rather than ignored, because exec gives every child
 * (make, the built program, a printer command) the default action back,
 * where an ignored signal would stay ignored in them.
 */
void SurviveFileSizeLimit(void);

#endif
