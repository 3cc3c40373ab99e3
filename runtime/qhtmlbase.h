// Showing and following HTML pages without changing the working directory,
// for the builder's own help browser: a relative path is resolved against a
// base directory (the given one, or the directory of the current document
// for links) instead of the process's working directory. Paths handed out
// are new texts, freed with free(). Also the images of pages for the
// builder's views.
#pragma once
#include <X11/Intrinsic.h>
#include <XmHTML/XmHTML.h>

extern "C" {

// Shows path at anchor (NULL: the top) in an XmHTML view; a relative path
// is taken against base (NULL: the working directory). Answers the absolute
// path shown, or NULL for a NULL view or path.
char *QHtmlShowFileFrom(Widget view, const char *base, const char *path, const char *anchor);

// The directory (with its final '/') of the current document: the one
// shown last, or the one being shown while the view loads it, so that the
// view's image procedure takes the page's relative pictures from the page's
// own directory. NULL before the first document.
char *QHtmlDocumentDirectory(void);

// The XmHTML activate callback that follows local links against the
// directory of the current document and records them in the view's history.
void QHtmlFollowLinkCallback(Widget view, XtPointer client_data, XtPointer call_data);

// Forward and back through the view's history: as QHtmlForward and
// QHtmlBack, without a change of directory.
int QHtmlForwardFrom(Widget view, char **shown);
int QHtmlBackFrom(Widget view, char **shown);

// An image that a page names as `src`, found at `path`, for the image
// procedure of a view: the file is read through the plain-file opener (a
// FIFO or a device in its place is refused at once, never waited on) and
// its bytes go to XmHTMLImageDefaultProc. NULL when it cannot be read, is
// empty or holds no image XmHTML knows; the view then reads `src` by
// itself, so where that or `path` is not a plain file, an empty picture
// stands in instead, and *left_out (may be NULL) becomes 1. A file that
// XmHTML takes for an image is read only when its head, read as XmHTML
// reads it (every frame of a GIF, every size a bitmap defines), stays
// within the bounds of every picture reader (runtime/picturefile.h); an
// empty picture stands in for one too big, with *left_out 2, and for one
// whose size cannot be told, with *left_out 3.
XmImageInfo *QHtmlReadImage(Widget view, const char *path, const char *src, int *left_out);
}
