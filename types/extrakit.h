/*
 * What the extra widget types (meter, number entry, strip chart, OpenGL
 * area and the picture, scene, table, matrix, plot, list-tree and HTML
 * types) share: the answers that come from the type's fixed tables of
 * callbacks, call-data members and library prototypes, and the file
 * chooser that opens over a page beside its file-name field.
 */
#ifndef QUON_TYPES_EXTRAKIT_H
#define QUON_TYPES_EXTRAKIT_H

#include "types/classmessage.h"

#include <vector>

/* The fixed tables of one type. A count of 0 (or a null default callback)
   leaves those messages to the base handler. */
struct ExtraTables {
  const char *const *callbacks;
  int callbackCount;
  const char *cbsType;         /* MSG_GET_CBS_TYPE, whichever callback is named */
  const char *defaultCallback; /* MSG_GET_DEFAULT_CALLBACK */
  const char *const *members;  /* declarations ("int reason") */
  const char *const *access;   /* access expressions ("cbs->reason") */
  int memberCount;
  const char *const *helpFuncs; /* library prototypes for the code editor */
  int helpFuncCount;
};

/*
 * Answers a message that the tables answer (the callback, call-data and
 * prototype messages) and sets *handled; leaves *handled false for any
 * other message and for those the tables leave to the base.
 */
int ExtraTableAnswer(const ExtraTables &tables, int msg, MsgRec *m, bool *handled);

/* The call data of one callback, for the types whose callbacks have
   structures of their own: the structure and its member declarations. */
struct ExtraCallData {
  const char *callback;
  const char *type;
  std::vector<const char *> members;
};

/* The entry of the table for the callback the message names; an empty or
   unknown name (and "destroyCallback", "helpCallback" when the table has
   no line for them) gives XmAnyCallbackStruct with reason and event. */
const ExtraCallData &ExtraCallDataFor(const std::vector<ExtraCallData> &table, const MsgRec *m);

/*
 * Answers the call-data messages (MSG_GET_CBS_TYPE and the member
 * messages) from the entry and sets *handled; the access expression of a
 * member is "cbs->" and the member's name. Leaves *handled false for any
 * other message.
 */
int ExtraCallDataAnswer(const ExtraCallData &data, int msg, MsgRec *m, bool *handled);

/*
 * What a type does itself for the messages of the common pattern, one
 * function each (a null one leaves the message to the fallback), and its
 * fixed tables.
 */
struct ExtraHandlers {
  int32_t code; /* the type code, whose fallback takes the rest */
  int (*newRecord)(WidRec *w);
  int (*createBare)(Widget parent, WidRec *w);
  int (*addFull)(Widget parent, WidRec *w);
  int (*addDialog)(Widget form, WidRec *w, MsgRec *m);
  int (*setWidget)(MsgRec *m);
  int (*setData)(WidRec *w, MsgRec *m);
  int (*generate)(WidRec *w, MsgRec *m);
  const ExtraTables *tables;
};

/*
 * The handler of an extra type: MSG_NONE answers 0, the messages above go
 * to the type's functions, the callback and prototype messages to its
 * tables, and every other message unchanged to the type's fallback (the
 * base handler, which saves, loads, copies and frees through the type's
 * payload table). A type with messages of its own answers them first.
 */
int ExtraDispatch(const ExtraHandlers &h, int msg, Widget parent, WidRec *w, MsgRec *m);

/* The number in a page's text field as atoi reads it: an empty or
   non-numeric text, or a field that is gone, gives 0. */
int ExtraFieldNumber(Widget field);

/*
 * Default names of MSG_NEW for the types that give every new widget the
 * same resource name: the name itself when the record has none, an
 * identifier from MakeVarName when it has none; Active 1.
 */
void ExtraNameRecord(WidRec *w, const char *resName);

/* One kind of file chooser: the dialog's instance name, the per-user
   defaults key of its directory, whether OK without a chosen file warns,
   and the catalogue id of its title. */
struct ExtraChooserKind {
  const char *instance;
  const char *defaultsKey;
  bool warnWhenEmpty;
  long title;
};

/*
 * Opens the file-selection dialog of the kind under `parent` (the button
 * or the page): 300 by 300 scaled, catalogue labels, the directory stored
 * under the kind's key. OK with a file chosen puts the whole path into
 * `field` and stores the directory; OK with nothing chosen warns "Nothing
 * selected!" when the kind says so. OK and Cancel destroy the dialog.
 * The kind must outlive the dialog (a constant). Answers the dialog.
 */
Widget ExtraOpenFileChooser(Widget parent, Widget field, const ExtraChooserKind *kind);

/* The chooser dialog of the kind alone, without callbacks: for pages that
   wire OK and Cancel themselves. */
Widget ExtraCreateChooser(Widget parent, const ExtraChooserKind *kind);

/* What OK of a chooser does before the dialog goes: a chosen file into the
   field (nothing when the field is gone) and its directory stored, or the
   warning of the kind when only the directory is selected. */
void ExtraChooserTake(Widget dialog, Widget field, XtPointer call, const ExtraChooserKind *kind);

/* Destroys a chooser with its dialog shell. */
void ExtraDestroyChooser(Widget dialog);

/* Makes the button open the chooser of the kind for the field; the link
   goes with the button. */
void ExtraChooserButton(Widget button, Widget field, const ExtraChooserKind *kind);

#endif
