/* The table type (WT_TABLE): the spreadsheet-like XsTable of the widget
   library with its designed contents. */
#ifndef QUON_TYPES_TABLE_H
#define QUON_TYPES_TABLE_H

#include "types/classmessage.h"
#include "types/payload.h"

#include <Xm/Table.h>

enum { WT_TABLE = 29 };

/* Payload words. The first four are the project file's leading keys. */
enum {
  TABLE_ROWS_WORD = 0,      /* "Table.Zeilen" */
  TABLE_COLUMNS_WORD = 1,   /* "Table.Spalten" */
  TABLE_INDI_WORD = 2,      /* "Table.Indi": the row and column header buttons */
  TABLE_SHAD_WORD = 3,      /* "Table.Shad": 1 shadow frames, 0 line frames */
  TABLE_CELLS_WORD = 4,     /* owned XsCellDataList chain (model/tablelists.h) */
  TABLE_ROWGEO_WORD = 5,    /* owned null-ended XsRowColGeoList array */
  TABLE_COLGEO_WORD = 6,    /* owned null-ended XsRowColGeoList array */
  TABLE_FONTLIST_WORD = 7,  /* owned XmFontList built from the aliases */
  TABLE_ALIASES_WORD = 8,   /* owned null-ended FontAliasRec* array */
  TABLE_WORDS = 9
};

/* Every table key is required: a load without one ends with this code. */
enum { TABLE_READ_CODE = 140 };

int TableClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

extern const PayloadTable kTablePayload;

/* Typed access to the owned contents (the record keeps ownership). */
inline XsCellDataList TableCells(const WidRec *w) {
  return PayloadPointer<XsCellData>(w, TABLE_CELLS_WORD);
}
inline XsRowColGeoList *TableRowGeometry(const WidRec *w) {
  return PayloadPointer<XsRowColGeoList>(w, TABLE_ROWGEO_WORD);
}
inline XsRowColGeoList *TableColumnGeometry(const WidRec *w) {
  return PayloadPointer<XsRowColGeoList>(w, TABLE_COLGEO_WORD);
}
inline XmFontList TableFontList(const WidRec *w) {
  return reinterpret_cast<XmFontList>(w->Data[TABLE_FONTLIST_WORD]);
}
inline FontAliasRec **TableAliases(const WidRec *w) {
  return PayloadPointer<FontAliasRec *>(w, TABLE_ALIASES_WORD);
}

/* The font-list entry of a font under the alias as tag, or null when the
   server does not know the font (no warning then). The caller frees it. */
XmFontListEntry TableLoadFontEntry(Display *dpy, const char *font, const char *alias);

/* Replace one owned part of the record, freeing what it held before. */
void TableSetCells(WidRec *w, XsCellDataList cells);
void TableSetRowGeometry(WidRec *w, XsRowColGeoList *geometry);
void TableSetColumnGeometry(WidRec *w, XsRowColGeoList *geometry);
void TableSetFontList(WidRec *w, XmFontList fonts);
void TableSetAliases(WidRec *w, FontAliasRec **aliases);

#endif
