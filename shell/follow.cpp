/*
 * Connects model events to the shell and designer code that reacts to them. FollowModel subscribes
 * one handler per event, and each handler casts the event's untyped argument to the type it
 * expects, so publisher and handler must agree on it. Some handlers pass the event on; others
 * write an answer into the record they get.
 */
#include "shell/follow.h"

#include "designer/disp.h"
#include "designer/editor.h"
#include "designer/search.h"
#include "model/notify.h"
#include "model/records.h"
#include "shell/appres.h"
#include "shell/versionbox.h"
#include "shell/workbench.h"

namespace {

void CallbacksChanged(void *) { WorkbenchUpdateCallbacks(); }

void ProjectSet(void *prj) { WorkbenchSetProject(static_cast<PrjRec *>(prj)); }

void WidgetFreed(void *w) { DispForgetWidget(static_cast<WidRec *>(w)); }

void EditorDiscarded(void *ed) { EditDiscard(static_cast<EditorRec *>(ed)); }

void NewerFileRead(void *main) { ProjectVersion_Create(static_cast<Widget>(main)); }

void NewOptions(void *options) {
  static_cast<PrjOptions *>(options)->UseFvwmWorkaround = GetUseFvwm();
}

void EditorMatch(void *record) {
  auto *match = static_cast<ModelEditorMatch *>(record);
  // Only a match is written; same keeps its earlier value otherwise, so the sender has to preset
  // it.
  if (match->editor->id == match->id) match->same = 1;
}

void EditorOwner(void *record) {
  auto *follow = static_cast<ModelEditorOwner *>(record);
  follow->editor->owner = follow->owner;
}

/* Only an editor the project search opened and waits in ends the search. */
void SearchEditorClosing(void *record) {
  auto *ed = static_cast<EditorRec *>(record);
  // Closing an editor that fails one of these conditions leaves the search running.
  if (ed->openedBy == EDIT_OPENED_BY_SEARCH && ed->projectSearch && ed->continueBox)
    SrSearchEnd(ed);
}

}  // namespace

void FollowModel(void) {
  ModelSubscribe(MODEL_CALLBACKS_CHANGED, CallbacksChanged);
  ModelSubscribe(MODEL_PROJECT_SET, ProjectSet);
  ModelSubscribe(MODEL_WIDGET_FREED, WidgetFreed);
  ModelSubscribe(MODEL_EDITOR_DISCARDED, EditorDiscarded);
  ModelSubscribe(MODEL_NEWER_FILE_READ, NewerFileRead);
  ModelSubscribe(MODEL_NEW_OPTIONS, NewOptions);
  ModelSubscribe(MODEL_EDITOR_MATCH, EditorMatch);
  ModelSubscribe(MODEL_EDITOR_OWNER, EditorOwner);
  ModelSubscribe(MODEL_SEARCH_EDITOR_CLOSING, SearchEditorClosing);
}
