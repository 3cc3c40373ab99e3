/*
 * Gates the freeing of label strings on two project options; null input gives 0.
 */
#include "model/freelabel.h"

#include "model/records.h"

int NeedFreeLabelString(PrjRec *prj, const char *label) {
  if (!prj || !prj->Options || !label || !*label) return 0;
  return prj->Options->GenLan && prj->Options->FreeLabelStrings ? 1 : 0;
}
