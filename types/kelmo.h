/* The 3-D scene-view type (WT_KELMO): the Scene widget of libZelv
   (ZelvCreateScene), which shows a scene file and turns, moves and zooms
   it with the pointer. */
#ifndef QUON_TYPES_KELMO_H
#define QUON_TYPES_KELMO_H

#include "types/classmessage.h"
#include "types/payload.h"

enum { WT_KELMO = 25 };

/* Payload words; every key is optional. */
enum {
  KELMO_FILE_WORD = 0,         /* "Dorv.FileName": the scene file ("geometryFile") */
  KELMO_LABEL1_WORD = 1,       /* "Dorv.Label1": "label1" */
  KELMO_LABEL2_WORD = 2,       /* "Dorv.Label2": "label2" */
  KELMO_SHOW_BASE_WORD = 3,    /* "Dorv.ShowBase": "showBase" */
  KELMO_SHOW_HISTORY_WORD = 4, /* "Dorv.ShowHistory": "showHistory" */
  KELMO_SHOW_SCENE_WORD = 5,   /* "Dorv.ShowScene": the builder's preview loads the file */
  KELMO_FONT_NAME_WORD = 6,    /* "Dorv.FontName": 0 the widget's own, else ZelvFN_* */
  KELMO_FONT_STYLE_WORD = 7,   /* "Dorv.FontStyle": 0 normal, else ZelvFS_* */
  KELMO_FONT_SIZE_WORD = 8,    /* "Dorv.FontSize": 10 is the widget's default */
  KELMO_WORDS = 9
};

/* The per-user default that holds the scene chooser's last directory. */
#define KELMO_DIR_DEFAULT "DorvDir"

int KelmoClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

extern const PayloadTable kKelmoPayload;

#endif
