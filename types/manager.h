/*
 * The base handler at the end of every fallback chain, the placing of a
 * child through the type of its parent container, the live subtree of a
 * container, frame records, background pixmaps and form attachments.
 */
#ifndef QUON_TYPES_MANAGER_H
#define QUON_TYPES_MANAGER_H

#include "types/classmessage.h"

#include <cstdio>
#include <string>
#include <vector>

/* Position codes of MsgRec.state. */
enum {
  POS_XY = 3,
  POS_XYWH = 4, /* the default */
  POS_XYW = 5,
  POS_XYH = 6,
  POS_DEFAULT_BUTTON = 9,
  POS_TEXT_BOTTOM = 10,
  POS_BOX_CHILD = 11
};

/* Generation contexts of MSG_GENERATE_WIDGET. */
enum { GEN_MAIN_ROOT = 7, GEN_OTHER_ROOT = 8, GEN_CASCADE_ITEM = 33 };

/* The type code of the container that holds the record: the owner's for a
   widget, the parent container's for a container's own record; 0 when
   there is none. */
int32_t ManagerParentType(const WidRec *w);

/* MSG_SET_POSITION: sends the parent container's placing message for the
   child. 1 for radio-box parents, the container's answer, else 0. */
int ManagerSetPosition(WidRec *w, MsgRec *m);
/* MSG_GENERATE_POSITION: the same for the generated position arguments. */
int ManagerGeneratePosition(WidRec *w, MsgRec *m);
/* MSG_NEW: resource name from the class name, a variable name, active. */
int ManagerNew(WidRec *w, MsgRec *m);
/* Builds the live children, the next sibling and the first sub-container of
   a container whose own live widget exists; 1, or 0 at the first failure. */
int ManagerAddContainer(WidRec *w);
/* Creates the frame record of a container with its live frame widget under
   the parent; the frame's live widget, or null. */
Widget ManagerCreateFrame(Widget parent, WidRec *w, MsgRec *m);
/* The size a container's own widget takes inside its live frame so that
   the frame has the record's size: the record's width and height less the
   frame's shadow and margins on both sides, at least 1. */
void ManagerInnerSize(WidRec *w, Dimension *width, Dimension *height);
/* Gives the container's live frame the shadow (2 shown, 0 hidden); the
   widget inside grows or shrinks by as much, so that the frame keeps its
   size. */
void ManagerSetFrameShadow(WidRec *w, int shadow);
/* MSG_DESTROY_WIDGET; 0 when there was no managed live widget. */
int ManagerDestroyWidget(WidRec *w);
/* MSG_REDISPLAY: the live widget rebuilt under the parent; 1. */
int ManagerRedisplay(Widget parent, WidRec *w, MsgRec *m);
/* Destroys the live widgets of a container subtree, the container last. */
void ManagerDestroyContainer(WidRec *w, MsgRec *m);
/* The container's background pixmap on its live widget, when it loads. */
void ManagerSetBackgroundPixmap(WidRec *w);
/* The generated lines of the container's background pixmap. */
void ManagerGenerateBackgroundPixmap(MsgRec *m, WidRec *w);
/* The name of the XPM data array of a pixmap file in generated code: the
   file's base name (no directory, no extension) as an identifier. */
std::string ManagerPixmapDataName(const char *path);
/* One picture of a pixmap block whose pictures are compiled in: its file,
   the word of its comment ("label", ...; null for none) and its variable. */
struct IncludedPixmap {
  const char *file;
  const char *comment;
  const char *var;
};
/* The generated lines that make the pixmaps of the pictures with a file
   from the data compiled in: the status variable and, for each, one
   XpmCreatePixmapFromData call on the data its file holds. A picture that
   the generation leaves out (PictureIncluded) gets no pixmap instead, and
   the status is declared only where a call uses it. */
void ManagerGenIncludedPixmaps(FILE *f, const std::vector<IncludedPixmap> &pictures);
/* The "....." button beside a page's label field: opens the scratch editor
   on the field's text. */
void ScratchEditorCb(Widget w, XtPointer client, XtPointer call);

/* ---- form attachments ---------------------------------------------------- */

/* The AttRec.Type values (ATTACH_FORM ...) are the model's: model/records.h. */

/* The live widget that the parent container places: a container's frame,
   else the widget's outer widget when it has one, else its live widget. */
Widget ManagerPlacedWidget(WidRec *w);

/* The sibling that the record's attachment names by ID, or null. */
WidRec *ManagerFindAttachedWidget(WidRec *w, const char *id);
/* Applies one side's attachment to the live widget (full build). */
void ManagerApplyAttachment(WidRec *w, int side);
/* Applies every side of every child and sub-container of a container. */
void ManagerApplyAttachments(WidRec *container);
/* Applies one side when one child is placed; 1 when something was set. */
int DynamicApplyAttachment(WidRec *w, int side);
/* Writes the position lines of one side except the widget kinds; 1 when
   the side has an attachment. */
int DynamicGenerateAttachment(WidRec *w, int side, MsgRec *m);
/* Writes the lines of one side's widget attachment; 1 when written. */
int ManagerGenerateAttachment(WidRec *w, int side, FILE *file);
/* 1 when a side is attached to a widget. */
int ManagerHasWidgetAttachment(WidRec *w);

#endif
