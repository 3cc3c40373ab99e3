/*
 * Small helpers of the builder's own user interface: a file-access test that
 * explains a failure, the note on a picture file left out, named colours,
 * integers in text widgets, list items as texts, keeping a window on top,
 * timing output.
 */
#ifndef QUON_FOUNDATION_UIHELPERS_H
#define QUON_FOUNDATION_UIHELPERS_H

#include "runtime/picturefile.h"

#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

/* 1 when access(path, mode) succeeds; otherwise 0, after showing an error
   dialog "ERROR" under parent (the main window when parent is NULL) that
   explains the failure, when report is set. A NULL path fails as a missing
   file. */
int CheckAccess(Widget parent, const char *path, int mode, int report);

/* A picture file that a project or a page names (a button's pixmap, a
   background, an image of a page) is left out where it would show when it
   is not a plain file but a directory, a FIFO or a device; this names it,
   the first time it is met, in the main window's status line (later calls
   for the same path show nothing). True when the path is such a file. */
bool ReportPictureNotPlain(const char *path);

/* The catalogue id of the words that tell why a picture of the verdict
   (runtime/picturefile.h) is left out: missing, not a plain file, no
   picture, too large; 0 for a picture that fits. */
long PictureLeftOutMessage(quonpicture::Verdict why);

/* The main window's status line names the picture file left out and why
   (its name first), the first time it is left out for that reason (later
   calls show nothing, as ReportPictureNotPlain). Nothing for a null or
   empty path or a picture that fits. */
void ReportPictureLeftOut(const char *path, quonpicture::Verdict why);

/* Catalogue id of the message that explains a failed file access with the
   given errno value (ERROR_ENOENT ... ERROR_UNKNOWN). */
long AccessErrorMessageId(int err);

/* Pixel of the named colour on the default colormap of the main window's
   default screen; the screen's black pixel when it cannot be allocated
   (0 without a main window). */
Pixel AllocNamedColor(const char *name);

/* Shows the integer ("%d") as the text widget's text; nothing for a null
   widget or one that is not an Xt object. */
void SetTextInt(Widget text, int value);

/* New NULL-terminated array (DbgMalloc) of new texts (free), one per item of
   a Motif list; NULL when the widget is null, not a list, or has no items.
   FreeListItemTexts releases the array and its texts. */
char **GetListItemTexts(Widget list);
void FreeListItemTexts(char **texts);
/* New text (free) of the item at position (from 1); NULL when the widget is
   not a list or the position is not between 1 and the item count. */
char *GetListItemText(Widget list, int position);

/* Key-press handler for a Motif list: Ctrl+S (the Control modifier alone)
   sorts the list's items, ignoring case. Other widgets and keys are left
   alone. */
void ListSortKeyCb(Widget w, XtPointer client_data, XEvent *event, Boolean *go_on);

/* The text accelerators (XmNtextAccelerators, a creation resource) of the
   builder's own selection, prompt and file-selection boxes: Up and Down
   walk the box's list and put the item into the text field, and every
   other key edits the field as in any text field. Motif's own set also
   puts the list's first or last item in place of the text on Home and End,
   where a person typing a name means to move the cursor. Made once. */
XtAccelerators BoxTextAccelerators(void);

/* The creation arguments of the builder's own file-selection boxes: the
   labels of their buttons and lists (OK, Cancel, Help, filter,
   directories, files, selection) from the catalogue in the current
   language, and the editing keys of BoxTextAccelerators. A caller adds its
   own arguments (room for eight) and passes args() and count(). */
class FileBoxArgs {
 public:
  FileBoxArgs();
  ~FileBoxArgs();
  FileBoxArgs(const FileBoxArgs &) = delete;
  FileBoxArgs &operator=(const FileBoxArgs &) = delete;
  void Add(const char *name, XtArgVal value);
  ArgList args() { return args_; }
  Cardinal count() const { return count_; }

 private:
  static const int kLabels = 7;
  XmString labels_[kLabels];
  Arg args_[kLabels + 1 + 8];
  Cardinal count_ = 0;
};

/* Event handler for VisibilityChangeMask: keeps the widget's window in
   front of the builder's other windows. Covered, it is raised, but never
   over another such window or a modal box lying above it (the newest box
   holds the input); when one of these windows goes, the others come
   forward again where they lie covered. Called without an event, it
   raises the window. */
void RaiseWindowCb(Widget w, XtPointer client_data, XEvent *event, Boolean *go_on);

/* Prints "label: " (when label is set) and, when report is set and this is
   not the first call, the real, user and system time since the previous
   call; then starts the next measurement. */
void TimingReport(const char *label, int report);

#endif
