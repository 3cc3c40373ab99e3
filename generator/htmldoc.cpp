#include "generator/htmldoc.h"

void GenerateHtml(PrjRec *) {
  /* The HTML writer is not built yet: nothing is written. */
}
