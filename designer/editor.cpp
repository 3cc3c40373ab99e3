#include "designer/editor.h"

#include "foundation/dbg.h"

void EditDiscard(EditorRec *ed) {
  if (!ed) return;
  if (ed->shell) {
    Widget shell = ed->shell;
    ed->shell = nullptr;
    XtDestroyWidget(shell);
  }
  DbgFree(ed->name, __FILE__, __LINE__);
  DbgFree(ed->buffer, __FILE__, __LINE__);
  DbgFree(ed, __FILE__, __LINE__);
}
