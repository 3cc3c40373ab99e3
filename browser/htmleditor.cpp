#include "browser/htmleditor.h"

void HtmlEditor_Create(Widget, char **, char **) {
  /* The editor window is not built yet: the texts stay as they are. */
}
