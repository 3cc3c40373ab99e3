#include "designer/editor.h"

#include "foundation/dbg.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/Text.h>
#include <cstring>

static int g_next_editor_id = 1;

EditorRec *NewEditorRec(void) {
  EditorRec *ed = DBG_NEW(EditorRec);
  if (ed) ed->id = g_next_editor_id++;
  return ed;
}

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

char *EditGetText(EditorRec *ed) {
  if (!ed || !ed->text || ed->text->core.being_destroyed) return nullptr;
  char *shown = XmTextGetString(ed->text);
  char *copy = DbgStrdup(shown ? shown : "", __FILE__, __LINE__);
  if (shown) XtFree(shown);
  return copy;
}

int EditHasChanges(EditorRec *ed) {
  if (!ed || !ed->text || ed->text->core.being_destroyed) return 0;
  char *shown = XmTextGetString(ed->text);
  int changed = strcmp(shown ? shown : "", ed->buffer ? ed->buffer : "") != 0;
  if (shown) XtFree(shown);
  return changed;
}
