/*
 * Pieces that several type modules share: argument lists of live widgets,
 * default names, the gadget rule, the parent variable of generated code and
 * the picture files a preview shows.
 */
#ifndef QUON_TYPES_TYPEKIT_H
#define QUON_TYPES_TYPEKIT_H

#include "types/pagekit.h"
#include "model/records.h"
#include <X11/Intrinsic.h>
#include <Xm/Xm.h>

#include <string>
#include <vector>

/* A text that is set: not null and not empty. */
inline bool TypeTextSet(const char *s) { return s && *s; }

/* Appends one argument to a live widget's argument list. */
void TypeAddArg(std::vector<Arg> &args, const char *name, XtArgVal value);

/* The text as a compound string with the default tag ("" for none); the
   caller frees it. */
XmString TypeCompound(const char *text);

/*
 * The text a Motif label, button or toggle of a record shows: its label
 * text, or without one its resource name `name` ("" for none). The
 * generated program creates the widget under that name and gives it no
 * label string, and Motif shows a label's name then.
 */
inline const char *TypeShownLabel(const char *text, const char *name) {
  return TypeTextSet(text) ? text : name ? name : "";
}

/*
 * The resource name the page's name field holds, or the record's while the
 * field is empty: the name OK gives the widget, which it shows without a
 * label text (TypeShownLabel).
 */
std::string TypePageResName(AttrDialogRec *r, const WidRec *w);

/*
 * The record's live label, button or toggle shows its resource name when
 * `text` is unset, as the program will (TypeShownLabel); `keepSize` keeps
 * the size it has (a push button keeps the rectangle drawn). Nothing for a
 * text, a widget that is gone or one of another class.
 */
void TypeShowNameAsLabel(WidRec *w, const char *text, bool keepSize);

/* Widget creation call of the Motif kind (XmCreateLabel ...). */
typedef Widget (*TypeCreateFn)(Widget parent, String name, ArgList args, Cardinal count);

/*
 * Creates the live widget with the arguments followed by the record's
 * resource-editor settings, and frees what the settings made once the
 * widget has taken it. The record's live widget, or null.
 */
Widget TypeCreateWithResources(Widget parent, WidRec *w, const char *name, TypeCreateFn create,
                               std::vector<Arg> &args);

/*
 * Default names of MSG_NEW: a record without resource name gets one made
 * unique from `base`, one without identifier a variable name; Active 1.
 */
void TypeNameRecord(WidRec *w, const char *base);

/* The page of a new widget: names the record (TypeNameRecord) and shows the
   names in the level's resource-name and identifier fields. */
void PageShowNewNames(AttrDialogRec *r, WidRec *w, const char *base);

/*
 * The gadget toggle of a page that edits a record: unset and insensitive
 * while the record has a quick-help text, else showing `gadget`.
 */
void PageShowGadget(Widget toggle, const WidRec *w, int gadget);
/* The gadget flag the page stores: 0 with a quick-help text, else the
   toggle's state. */
int PageGadgetValue(Widget toggle, const WidRec *w);

/* Whether the record has a quick-help text (and so is never a gadget). */
inline bool TypeHasQuickHelp(const WidRec *w) { return w && TypeTextSet(w->Qhelp_name); }

/* The variable of the enclosing container in generated code ("" when the
   record has none). */
const char *TypeParentVariable(const WidRec *w);

/* A record without resource name gets one made unique among its siblings
   from the base; one without ID a variable name (MakeVarName). */
void TypeNameIfUnnamed(WidRec *w, const char *base);

/* x, y, width and height of the record (width and height at least 1). */
void TypeAddGeometry(std::vector<Arg> &args, WidRec *w, bool withHeight);

/* Replaces the text of a page's text field or text widget; a null text
   clears it. Nothing when the widget is gone. */
void TypeSetFieldText(Widget field, const char *text);

/* Draws the named picture at every exposure of an edited button: a new
   button gets `expose` with `file` as client data, an edited one has its
   earlier drawing replaced; the owned file name then goes with the button.
   For any other purpose the name is freed at once. */
void TypeExposeWithFile(Widget live, XtCallbackProc expose, char *file);

/* The XPM picture a record names, for a preview on the screen of `ref`
   (QLoadXPM): 0 for no name or a file that does not load. A file that is
   not a plain file is never waited on; with `report` a picture that does
   not load is named in the status line with the reason
   (TypeReportXpmLeftOut). */
Pixmap TypeLoadPicture(Widget ref, const char *file, bool report = true);

/* The picture of Motif's image cache that a record names, in the colours
   of `ref` (QGetBitmap): 0 for no name or none found. A name that stands
   for anything but a plain file is not looked up (Motif would read it by
   itself) and is named in the status line; with `report` so is a name for
   which none is found, with the reason (TypeReportCachedLeftOut). */
Pixmap TypeCachedPicture(Widget ref, const char *name, bool report = true);

/* The status line names a picture left out of a preview and why
   (ReportPictureLeftOut): the XPM file the name gives, or the file Motif's
   image cache finds for it on the display of `ref`. A file that passes the
   check of the file a library reads holds no picture that reader takes.
   Nothing for no name. */
void TypeReportXpmLeftOut(const char *file);
void TypeReportCachedLeftOut(Widget ref, const char *name);

/* The record of a live widget whose class has no userData resource (the
   system's SciPlot is a plain Core widget): kept beside the widget and
   forgotten when it is destroyed. */
void TypeRememberRecord(Widget live, WidRec *w);
WidRec *TypeRememberedRecord(Widget live);

#endif
