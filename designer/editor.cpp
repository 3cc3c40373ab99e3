#include "designer/editor.h"

#include "foundation/dbg.h"
#include "shell/services.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>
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

namespace {

/* The window went: its record goes with it. */
void EditorShellDestroyedCb(Widget, XtPointer client, XtPointer) {
  EditorRec *ed = static_cast<EditorRec *>(client);
  if (!ed || !ed->shell) return; /* EditDiscard frees it itself */
  ed->shell = nullptr;
  ed->text = nullptr;
  DbgFree(ed->name, __FILE__, __LINE__);
  DbgFree(ed->buffer, __FILE__, __LINE__);
  DbgFree(ed, __FILE__, __LINE__);
}

}  // namespace

EditorRec *EditCreate(Widget parent, const char *name, WidRec *owner, int kind, int startLine,
                      int context) {
  Widget field = kind == EDIT_SCRATCH ? GetLabelTextField() : nullptr;
  if (!parent || !IsLiveWidget(field, __FILE__, __LINE__)) {
    XtWarning("Unable to find editors text-field!");
    return nullptr;
  }
  EditorRec *ed = NewEditorRec();
  if (!ed) return nullptr;
  ed->name = DbgStrdup(name ? name : "", __FILE__, __LINE__);
  ed->owner = owner;
  ed->kind = kind;
  ed->startLine = startLine;
  ed->context = context;
  ed->shell = XtVaCreatePopupShell("Pelk", topLevelShellWidgetClass, parent, XmNdeleteResponse,
                                   XmDESTROY, XmNtitle, ed->name, nullptr);
  Arg args[3];
  Cardinal n = 0;
  XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT);
  n++;
  XtSetArg(args[n], XmNrows, 20);
  n++;
  XtSetArg(args[n], XmNcolumns, 80);
  n++;
  ed->text = XmCreateScrolledText(ed->shell, const_cast<char *>("text"), args, n);
  XmTextSetSource(ed->text, XmTextGetSource(field), 0, 0);
  XtManageChild(ed->text);
  XtAddCallback(ed->shell, XmNdestroyCallback, EditorShellDestroyedCb, ed);
  XtPopup(ed->shell, XtGrabNone);
  return ed;
}
