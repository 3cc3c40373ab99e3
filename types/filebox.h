/*
 * The file-selection box placed as a widget (201) and what all the Motif
 * dialog-box types share, box widgets (201-204) and box roots (2001-2004):
 * names and defaults, the common part of their attribute page, the
 * "Generate as dialog" toggle and its form attachments, the resize policy
 * and the frame of their generated creation code.
 */
#ifndef QUON_TYPES_FILEBOX_H
#define QUON_TYPES_FILEBOX_H

#include "types/classmessage.h"
#include "types/payload.h"
#include "types/typekit.h"

#include <vector>

enum {
  WT_FILEBOX = 201,
  WT_SELBOX = 202,
  WT_PROMPT = 203,
  WT_MESSAGEBOX = 204,
  WT_FILECONT = 2001,
  WT_SELCONT = 2002,
  WT_PROMPTCONT = 2003,
  WT_MESSAGECONT = 2004
};

/* What the shared steps need to know of one box type. */
struct BoxKind {
  int32_t typ;
  const char *base; /* base of new resource names */
  const char *help; /* help page of the attribute page */
  int repoWord;     /* resize policy */
  int genaWord;     /* generate as dialog */
  int workWord;     /* box roots: show the work area; -1 for box widgets */
};

inline bool BoxIsRoot(const BoxKind &k) { return k.workWord >= 0; }

int FileboxClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "Filebox.Size", "Filebox.Min", "Filebox.RePo", "Filebox.GenA". */
extern const PayloadTable kFileboxPayload;

/* Payload words of the file-selection box types. */
enum {
  FILEBOX_SIZE_WORD = 0,
  FILEBOX_MIN_WORD = 1,
  FILEBOX_REPO_WORD = 2,
  FILEBOX_GENA_WORD = 3,
  FILEBOX_WORK_WORD = 4
};

/* The callback names, call-data members and default callback of the
   file-selection box, which the selection and prompt boxes share. */
int FileboxAnswerCallbacks(int msg, const WidRec *w, MsgRec *m, int *answer);

/* The file-selection box's own page, page values and creation code, for
   both variants. */
int FileboxAddPage(Widget form, WidRec *w, MsgRec *m, const BoxKind &k);
int FileboxSetWidget(MsgRec *m);
int FileboxSetData(WidRec *w, MsgRec *m, const BoxKind &k);
int FileboxGenerate(WidRec *w, MsgRec *m, const BoxKind &k);

/* ---- shared by every box type -------------------------------------------- */

/*
 * MSG_NEW: a record without resource name gets one from the base, one
 * without identifier a variable name; Active 1; resize policy, "Generate as
 * dialog" and the work-area flag 0; a box root's container shows no frame.
 */
void BoxNew(WidRec *w, const BoxKind &k);

/* The answers every box type gives alike: MSG_AS_DIALOG,
   MSG_HAS_WORK_AREA (roots), MSG_GET_LABEL_RESOURCE. True when the message
   is one of them, with the answer in `answer`. */
bool BoxAnswerCommon(int msg, WidRec *w, MsgRec *m, const BoxKind &k, int *answer);

/* The live box widget of a box widget type with the arguments, "userData"
   and the record's resource-editor settings; its live and outer widget.
   Not managed. 1, or 0 when nothing was made. */
int BoxCreateLive(Widget parent, WidRec *w, const char *name, TypeCreateFn create,
                  std::vector<Arg> &args, bool withResources);

/*
 * The common part of the attribute page: the resize-policy radio box with
 * its toggles (the level's first three StyleToggles), "Generate as dialog"
 * and, for a root, "Show working area". The type's own controls follow.
 */
void BoxPageCommon(Widget form, WidRec *w, MsgRec *m, const BoxKind &k);
/* OK, focus from the identifier field to OK and Help; then the common
   filling by the design purpose, which it answers. */
int BoxPageFinish(WidRec *w, MsgRec *m, const BoxKind &k);
/* The page's "Generate as dialog" and "Show working area" toggles. */
Widget BoxDialogToggle(AttrDialogRec *r);
Widget BoxWorkToggle(AttrDialogRec *r);

/* MSG_SET_WIDGET's resize policy on the live widget given in `widget`. */
void BoxApplyPolicy(MsgRec *m);
/* MSG_SET_DATA's common fields: resize policy, "Generate as dialog", the
   root's work-area flag. */
void BoxReadCommon(WidRec *w, MsgRec *m, const BoxKind &k);

/* The variable of the widget that holds the box in generated code: the
   holding container's for a box widget, the one that holds the box root's
   container for a root. */
const char *BoxParentVariable(const WidRec *w, const BoxKind &k);
/* The resize-policy line: none for XmRESIZE_ANY. */
void BoxGeneratePolicy(FILE *f, WidRec *w, const BoxKind &k);
/* The creation line: `dialogCall` on the creation function's `parent` when
   the box is generated as a dialog, else `boxCall` on the parent variable. */
void BoxGenerateCreate(FILE *f, WidRec *w, const BoxKind &k, const char *dialogCall,
                       const char *boxCall);
/* A box widget's manage line; a root writes none. */
void BoxGenerateManage(FILE *f, WidRec *w, const BoxKind &k);

/*
 * The "Generate as dialog" toggle on a box's page in a dynamic form: set,
 * it attaches the four sides to the form; unset, it takes back what
 * setting it did in this session (new sides go, changed sides get their
 * earlier kind back). Nothing for a box in another kind of container.
 */
void BoxDialogAttachments(WidRec *w, CtRec *holder, bool set);
/* Forgets what the toggle did to the record (the record goes). */
void BoxForgetAttachments(const WidRec *w);
/* Value-changed callback of the toggle on a box widget's page; client
   data: the record. */
void FileboxDialogToggleCb(Widget toggle, XtPointer client, XtPointer call);

#endif
