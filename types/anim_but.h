/* The animated-button type (WT_ANIM_BUT): a Motif DrawnButton that plays a
   numbered series of picture frames in the generated program
   (QCreateAnimButton); the builder's preview shows the first frame. */
#ifndef QUON_TYPES_ANIM_BUT_H
#define QUON_TYPES_ANIM_BUT_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_ANIM_BUT = 20 };

/* Payload words, in the order of the project file's keys. */
enum {
  ANIMBUT_FILE_WORD = 0,     /* "Animbutton.FileName": base name of the frames */
  ANIMBUT_SHADOW_WORD = 1,   /* "Animbutton.ShadowType": XmSHADOW_* */
  ANIMBUT_LOOP_WORD = 2,     /* "Animbutton.Loop": number of loops */
  ANIMBUT_INTERVAL_WORD = 3, /* "Animbutton.Intervall": milliseconds between frames */
  ANIMBUT_FRAMES_WORD = 4,   /* "Animbutton.PixmapNum": number of frames */
  ANIMBUT_SIZE_WORD = 5,     /* "Animbutton.Size": OK sizes the record to the first frame */
  ANIMBUT_WORDS = 6
};

/* Every key but "Animbutton.Size" is required: a load without one ends
   with this code. */
enum { ANIMBUT_READ_CODE = 1 };

int AnimButClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

extern const PayloadTable kAnimButPayload;

#endif
