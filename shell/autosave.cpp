#include "shell/autosave.h"

#include "foundation/catalogue.h"
#include "foundation/quickhelp.h"
#include "model/project.h"
#include "model/saveload.h"
#include "shell/mainwindow.h"

#include <string>

namespace {

XtIntervalId g_timer = 0;

}  // namespace

void StartAutosaveTimer(Widget mainWindow, unsigned long milliseconds) {
  if (!mainWindow) return;
  StopAutosaveTimer();
  g_timer = XtAppAddTimeOut(XtWidgetToApplicationContext(mainWindow), milliseconds,
                            AutosaveTimer, mainWindow);
}

void StopAutosaveTimer(void) {
  if (g_timer) XtRemoveTimeOut(g_timer);
  g_timer = 0;
}

int AutosaveTimerPending(void) { return g_timer ? 1 : 0; }

void AutosaveTimer(XtPointer client, XtIntervalId *) {
  g_timer = 0; /* this one has fired */
  Widget mainWindow = static_cast<Widget>(client);
  PrjRec *prj = GetCurrentProject();
  if (!prj || !prj->Options || !prj->Options->AutoSaveOn || prj->Options->SaveTime < 2) return;
  if (prj->Options->AutoSaveLocked) {
    SetQuickHelpText(GetMainQuickHelpLine(), GetMessage(MSG_AUTOSAVE_LOCKED));
    StartAutosaveTimer(mainWindow, 10000);
    return;
  }
  SetQuickHelpText(GetMainQuickHelpLine(), GetMessage(MSG_AUTOSAVE_PERFORM));
  if (prj->Path) SaveProject(prj, (std::string(prj->Path) + ".sav").c_str(), 1);
  StartAutosaveTimer(mainWindow, static_cast<unsigned long>(prj->Options->SaveTime) * 60000UL);
}
