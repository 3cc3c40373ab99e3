/* Sorting of item lists shown in the builder's choice lists. */
#ifndef QUON_SHELL_SORTLIST_H
#define QUON_SHELL_SORTLIST_H

#include <Xm/Xm.h>

/* Sorts the compound strings in place by their text (default character set),
   ascending by byte comparison. */
void SortXmStrings(XmString *items, int count);

/* qsort comparison of two text pointers (char **): their upper-case forms,
   byte-wise. */
int CompareNoCase(const void *a, const void *b);

#endif
