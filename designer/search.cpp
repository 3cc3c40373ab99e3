#include "designer/search.h"

#include "designer/editor.h"

void SrSearchEnd(EditorRec *ed) {
  if (!ed) return;
  ed->replaceAll = 0;
  if (ed->continueBox) {
    Widget box = ed->continueBox;
    ed->continueBox = nullptr;
    XtDestroyWidget(box);
  }
  ed->projectSearch = 0;
}
