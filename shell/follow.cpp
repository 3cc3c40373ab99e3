#include "shell/follow.h"

#include "designer/disp.h"
#include "designer/editor.h"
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

}  // namespace

void FollowModel(void) {
  ModelSubscribe(MODEL_CALLBACKS_CHANGED, CallbacksChanged);
  ModelSubscribe(MODEL_PROJECT_SET, ProjectSet);
  ModelSubscribe(MODEL_WIDGET_FREED, WidgetFreed);
  ModelSubscribe(MODEL_EDITOR_DISCARDED, EditorDiscarded);
  ModelSubscribe(MODEL_NEWER_FILE_READ, NewerFileRead);
  ModelSubscribe(MODEL_NEW_OPTIONS, NewOptions);
}
