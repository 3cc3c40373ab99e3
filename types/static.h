/*
 * The static container type (a form whose children sit at fixed
 * positions), and the parts of it that the dynamic container shares.
 */
#ifndef QUON_TYPES_STATIC_H
#define QUON_TYPES_STATIC_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_STATIC = 1002, WT_DYNAMIC = 1003 };

int StaticClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* "Static.Grid". */
extern const PayloadTable kStaticPayload;

/* ---- shared with the dynamic container ---------------------------------- */

/* Callback names of both forms, and their count. */
extern const char *const kFormCallbacks[];
enum { FORM_CALLBACK_COUNT = 5 };

/*
 * MSG_NEW of a form container: right and bottom 500 where they are 0, a
 * unique resource name from "form" and a variable name where they are
 * empty, IncPix 1, the frame shown for a sub-container and not for a root,
 * active; the payload word `gridWord` becomes `grid` when it is 0.
 */
int StaticNewForm(WidRec *w, int gridWord, int grid);

/* What the page of a form container differs in. */
struct FormPage {
  int gridWord;     /* payload word the scale shows */
  int scaleMaximum; /* 100 static, 200 dynamic */
  int withResize;   /* the "Resize while edit" toggle (dynamic) */
  int resizeWord;   /* payload word it shows */
  const char *help; /* help page */
};

/* MSG_ADD_DIALOG of a form container. */
int StaticAddFormPage(Widget form, WidRec *w, MsgRec *m, const FormPage &page);
/* MSG_SET_DATA of a form container. */
int StaticReadFormPage(WidRec *w, MsgRec *m, const FormPage &page);

/* MSG_GENERATE_WIDGET of a form container: optional frame, own position,
   background pixmap, resources, the XmCreateForm line, the manage line. */
int StaticGenerateForm(WidRec *w, MsgRec *m);

/* What the class message of a form container differs in. */
struct FormType {
  int type;                /* WT_STATIC or WT_DYNAMIC */
  const FormPage *page;    /* its page */
  int newGrid;             /* MSG_NEW value of page->gridWord where it is 0 */
  int positionMsg;         /* message that places a child */
  int generatePositionMsg; /* message that writes a child's position */
  int (*add)(Widget parent, WidRec *w, MsgRec *m);    /* MSG_ADD_WIDGET */
  int (*create)(Widget parent, WidRec *w, MsgRec *m); /* MSG_CREATE_WIDGET */
  int (*place)(WidRec *child, MsgRec *m);             /* positionMsg */
  int (*generatePosition)(WidRec *child, MsgRec *m);  /* generatePositionMsg */
};

/* The class message of a form container of the given type. */
int StaticFormClassMessage(const FormType &type, int msg, Widget parent, WidRec *w, MsgRec *m);

#endif
