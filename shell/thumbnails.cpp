#include "shell/thumbnails.h"

void ThumbScaleCb(Widget, XtPointer, XtPointer) {
  /* No thumbnails are shown yet: nothing to rescale. */
}
