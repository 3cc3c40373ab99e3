// The selection, row sizes and the view of the XsTable widget by program.
#include "tableint.h"

using namespace xstable;

extern "C" {

Boolean XsTableGetSelectedPos(Widget w, int *ret_sr, int *ret_sc, int *ret_er, int *ret_ec) {
  int *out[] = {ret_sr, ret_sc, ret_er, ret_ec};
  if (!IsTable(w)) {
    XtWarning(
        "Function XsTableGetSelectedPos: the first argument passed in, must be a subclass of "
        "XsTable!\n");
    for (int *p : out)
      if (p) *p = 0;
    return False;
  }
  XsTablePart &t = T(w);
  const int values[] = {t.selectStartRow + 1, t.selectStartColumn + 1, t.selectEndRow + 1,
                        t.selectEndColumn + 1};
  for (int i = 0; i < 4; i++)
    if (out[i]) *out[i] = values[i];
  return True;
}

}  // extern "C"
