#include "designer/disp.h"

#include "model/records.h"

void DispForgetWidget(WidRec * /*w*/) {
  /* The controller keeps no state yet: nothing refers to the record. */
}
