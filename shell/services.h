/*
 * Small services of the builder shell: path splitting, the project-file
 * test, moving files, the date text, line arithmetic for the source editor,
 * the label-text field and the attribute-dialog busy flag, the sample-text
 * height, scaling helpers and two stock callbacks.
 *
 * The main window's quick-help line (SetMainQuickHelpLine,
 * GetMainQuickHelpLine) is kept in shell/mainwindow.h.
 */
#ifndef QUON_SHELL_SERVICES_H
#define QUON_SHELL_SERVICES_H

#include "foundation/msgbox.h"
#include <X11/Intrinsic.h>

/* New string (DbgFree): the path up to and including its last '/'; "" for no
   path, an empty path or a path without '/'. */
char *GetDirWithSlash(const char *path);
/* The same as GetDirWithSlash. */
char *GetDirOfPath(const char *path);

/* The text after the last '/' as a new string (DbgFree); "" for a path
   ending in '/'. A path without '/' is answered itself, not copied: callers
   free the result only when it differs from the argument. No path gives
   NULL. */
char *GetFileOfPath(char *path);

/* Results of CheckProjectFile. */
enum { PROJECT_FILE_EXISTS = 3, PROJECT_FILE_MISSING = 4 };

/* Cuts the buffer's text right after its first ".prj" ("a.prj.sav" becomes
   "a.prj"), then tests the file: 3 when it exists, 4 when it does not or no
   path is given. */
int CheckProjectFile(char *path);

/* Moves the file (or, within one file system, any directory entry) from
   source to target, replacing an existing target file. Across file systems
   the file is copied to a new temporary file in the target's directory,
   which is then renamed to the target, and the source is removed. Nothing
   runs through a shell. 0 on success; else -1 with errno set and the error
   reported on standard error. */
int MoveFile(const char *source, const char *target);

/* Offset of the first character of the line (counted from 1): 0 for no text
   or a line of 1 or less; when the text ends first, the offset of its last
   character (0 for an empty text). */
int GetLineOffset(const char *text, int line);

/* 1 with the offsets of the line's first non-blank character (white space,
   newlines included, is skipped, so a blank line leads on to the next one)
   and of the newline that ends that line; 0 with both set to 0 for no text,
   a line below 1, an empty line, or when the text ends before that newline.
   Either out pointer may be NULL. */
int FindLineBounds(const char *text, int line, int *start, int *end);

/* Height in pixels of "ABCDEFGhijklmnop" in the widget's fontList; 0 when the
   widget has no font list. */
Dimension GetSampleTextHeight(Widget w);

/* a * (c / b) and a / (c / b), rounded (0.5 added, truncated toward zero);
   a divisor b below 1 counts as 1. UnscaleValue answers a unchanged for a
   factor c of 0. */
int ScaleValue(int a, int b, int c);
int UnscaleValue(int a, int b, int c);

/* The multi-line label field of the open attribute page, shared with the
   scratch editor. */
void SetLabelTextField(Widget w);
Widget GetLabelTextField(void);

/* Set while a widget attribute dialog opens and is open. */
void SetAttrDialogBusy(void);
void ClearAttrDialogBusy(void);
int IsAttrDialogBusy(void);

/* A callback that does nothing, for slots that must not act (such as a
   window-close protocol handler): NoopCb of the message boxes under the
   shell's name. */
inline constexpr XtCallbackProc NoOpCb = NoopCb;

/* Moves the keyboard focus to the target widget given as client data;
   nothing without a target. SetFocusHandler is the same as an event handler
   (for example on Expose of a field, so the target gets the focus whenever
   the field is exposed). */
void SetFocusCb(Widget w, XtPointer target, XtPointer call);
void SetFocusHandler(Widget w, XtPointer target, XEvent *event, Boolean *go_on);

#endif
