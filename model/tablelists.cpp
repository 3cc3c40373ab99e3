// Deep copies of a table widget's cell list, geometry and font aliases.
#include "model/tablelists.h"

#include "foundation/dbg.h"

// Copies and frees the three structures by walking them to their null end: the cell list along
// next, the two pointer arrays up to a null entry. Each array copy counts first, allocates once,
// then fills and terminates the block. The free functions rely on that same null end, so a list or
// array without it would be overrun.
XsCellDataList CopyTableColumns(XsCellDataList first) {
  XsCellDataList head = nullptr;
  XsCellDataList *tail = &head;
  // A loop, not recursion along next: a long list never grows the stack.
  for (XsCellDataList cell = first; cell; cell = cell->next) {
    XsCellDataList copy = DBG_NEW(XsCellData);
    copy->row = cell->row;
    copy->column = cell->column;
    copy->datatype = cell->datatype;
    copy->changeable = cell->changeable;
    copy->alignment = cell->alignment;
    copy->margin_width = cell->margin_width;
    copy->bordermask = cell->bordermask;
    // The value is taken as it stands, so both cells share whatever it refers to; FreeTableColumns
    // leaves it alone.
    copy->user_data = cell->user_data;
    if (cell->datatype == XsSTRING_TYPE) {
      if (cell->tag && *cell->tag) copy->tag = DBG_STRDUP(cell->tag);
      if (cell->text) copy->text = XmStringCopy(cell->text);
    } else if (cell->datatype == XsPIXMAP_TYPE) {
      // Only the id is shared; FreeTableColumns does not release the pixmap, so it must outlive
      // every cell that names it.
      copy->pixmap = cell->pixmap;
    }
    *tail = copy;
    // tail holds the address of the link to fill next, first head and then the last node's next,
    // so the first cell needs no special case and order is kept.
    tail = &copy->next;
  }
  return head;
}

void FreeTableColumns(XsCellDataList first) {
  while (first) {
    // Read before the node is freed, since next lives inside it.
    XsCellDataList next = first->next;
    DBG_FREE(first->tag);
    if (first->text) XmStringFree(first->text);
    DBG_FREE(first);
    first = next;
  }
}

XsRowColGeoList *CopyIntPairArray(XsRowColGeoList *array) {
  if (!array) return nullptr;
  size_t count = 0;
  while (array[count]) count++;
  // One slot more than the entries: with 3 entries, 4 pointers are allocated and copy[3] becomes
  // the null end.
  XsRowColGeoList *copy = static_cast<XsRowColGeoList *>(
      DbgMalloc((count + 1) * sizeof(XsRowColGeoList), __FILE__, __LINE__));
  for (size_t i = 0; i < count; i++) {
    copy[i] = DBG_NEW(XsRowColGeo);
    copy[i]->number = array[i]->number;
    copy[i]->dimension = array[i]->dimension;
  }
  copy[count] = nullptr;
  return copy;
}

void FreeIntPairArray(XsRowColGeoList *array) {
  if (!array) return;
  // Entries go first, because the array holds the only pointers used to reach them.
  for (XsRowColGeoList *entry = array; *entry; entry++) DBG_FREE(*entry);
  DBG_FREE(array);
}

FontAliasRec **CopyStringPairArray(FontAliasRec **array) {
  if (!array) return nullptr;
  size_t count = 0;
  while (array[count]) count++;
  FontAliasRec **copy = static_cast<FontAliasRec **>(
      DbgMalloc((count + 1) * sizeof(FontAliasRec *), __FILE__, __LINE__));
  for (size_t i = 0; i < count; i++) {
    copy[i] = DBG_NEW(FontAliasRec);
    copy[i]->Font = DBG_STRDUP(array[i]->Font);
    copy[i]->Alias = DBG_STRDUP(array[i]->Alias);
  }
  copy[count] = nullptr;
  return copy;
}

void FreeStringPairArray(FontAliasRec **array) {
  if (!array) return;
  for (FontAliasRec **pair = array; *pair; pair++) {
    // Both texts are freed before the pair through which they are reached.
    DBG_FREE((*pair)->Font);
    DBG_FREE((*pair)->Alias);
    DBG_FREE(*pair);
  }
  DBG_FREE(array);
}
