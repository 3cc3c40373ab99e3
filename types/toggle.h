/*
 * The toggle-button type (WT_TOGGLE). The menu-toggle type shares its
 * payload layout, its project-file keys, its callback tables, its copy and
 * free and the compiled-in pixmap block; the pixmap file chooser that the
 * pixmap buttons of several pages use lives here too.
 */
#ifndef QUON_TYPES_TOGGLE_H
#define QUON_TYPES_TOGGLE_H

#include "types/classmessage.h"
#include "types/payload.h"
#include <X11/Intrinsic.h>

/* Payload words, the same for the menu toggle. The pixmap names and the
   include flag are the model's (TOGGLE_PIXNAME_WORD ...), which the pixmap
   include walk reads. */
enum {
  TOGGLE_LABEL_WORD = 0,     /* "Tg.Lbl": label text */
  TOGGLE_RESIZE_WORD = 3,    /* "Tg.ReSize": recompute size */
  TOGGLE_SET_WORD = 4,       /* "Tg.IndiC": initial state */
  TOGGLE_VISI_WORD = 5,      /* "Tg.Visi": kept in the file only */
  TOGGLE_GADGET_WORD = 6,    /* "Tg.Gad": generated as a gadget */
  TOGGLE_RESOURCE_WORD = 7,  /* "Tg.Resource": kept in the file only */
  TOGGLE_INDICATOR_WORD = 8, /* "Tg.IndiVis": indicator shown */
  TOGGLE_ALIGN_WORD = 9,     /* "Tg.Alignment": 0 beginning, 1 center, 2 end */
  TOGGLE_PIXF_WORD = 10,     /* "Tg.PixF": kept in the file only */
  TOGGLE_SELF_WORD = 11,     /* "Tg.SelF": kept in the file only */
  TOGGLE_WORDS = 14
};

int ToggleClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "Tg.Lbl", "Tg.IndiC", ... "Tg.InsName", in file order; the alignment is
   written as "Tg.Alignment" and asked for as "Tg.Align". */
extern const PayloadTable kTogglePayload;

/* Callback names, call-data members and their access expressions. */
extern const char *const kToggleCallbacks[5];
extern const char *const kToggleCbsMembers[3];
extern const char *const kToggleCbsAccess[3];

/*
 * The compiled-in pixmap block of generated code, written to the message's
 * file: the status variable and one XpmCreatePixmapFromData call for the
 * label pixmap and for each of the select and insensitive pixmaps that is
 * set, each taking the data array named after its file's base name. Null
 * or empty names are left out.
 */
void ToggleGenXpmData(Widget parent, WidRec *w, MsgRec *m, const char *pixName, const char *selName,
                      const char *insName);

/*
 * The pixmap block of the creation code for the record's label, select and
 * insensitive pixmaps (those set): their variables, compiled-in data or
 * QLoadXPM calls by the record's Incl, the warnings and the arguments.
 */
void ToggleGenPixmaps(Widget parent, WidRec *w, MsgRec *m);

/* MSG_SET_POSITION: x and y with recompute size, else also the width. */
int ToggleSetPosition(Widget parent, WidRec *w, MsgRec *m);

/* The per-user default that holds the chooser's last directory. */
#define TOGGLE_DIR_DEFAULT "ToggleDir"

/*
 * Activate callback of a page's pixmap button; client data: the text field
 * that receives the chosen file. Opens a new file-selection dialog
 * "Load_Bitmap" beside the button, in the last directory a file was chosen
 * from.
 */
void ToggleChoosePixmapCb(Widget button, XtPointer field, XtPointer call);

/*
 * OK of the chooser: a file chosen below the dialog's directory goes into
 * the field as its full path, and the directory is remembered for the next
 * chooser; OK on the directory itself warns "Nothing selected!" and leaves
 * the field. The dialog goes in both cases.
 */
void ToggleChoosePixmapOkCb(Widget dialog, XtPointer field, XtPointer call);

/* The chooser behind both: starts in the directory stored under the
   per-user default `dirDefault`; `ok` is its OK callback, which hands on to
   PixmapChooserOk with the same default. */
void OpenPixmapChooser(Widget button, XtPointer field, const char *dirDefault, XtCallbackProc ok);
void PixmapChooserOk(Widget dialog, XtPointer field, XtPointer call, const char *dirDefault);

#endif
