#include "shell/autosave.h"

#include "foundation/catalogue.h"
#include "foundation/fileaccess.h"
#include "foundation/quickhelp.h"
#include "model/project.h"
#include "model/saveload.h"
#include "shell/mainwindow.h"

#include <string>

namespace {

const unsigned long kMinute = 60000;
const unsigned long kRetry = 10000;

XtIntervalId g_timer = 0;
unsigned long g_minute = kMinute;
unsigned long g_retry = kRetry;

bool AutosaveWanted(const PrjRec *prj) {
  return prj && prj->Options && prj->Options->AutoSaveOn && prj->Options->SaveTime >= 2;
}

unsigned long Interval(const PrjRec *prj) {
  return static_cast<unsigned long>(prj->Options->SaveTime) * g_minute;
}

/* The status text of an autosave copy that could not be written: why,
   and whose file at its name refused it. */
std::string CopyNotWrittenText() {
  std::string text = std::string(GetMessage(MSG_AUTOSAVE_NOT_WRITTEN)) + " " + SaveFailure();
  uid_t owner = 0;
  if (SaveRefusedByOwner(&owner))
    text += " - " + std::string(GetMessage(FILE_THERE_BELONGS)) + " " + UserName(owner);
  return text;
}

}  // namespace

void StartAutosaveTimer(Widget mainWindow, unsigned long milliseconds) {
  if (!mainWindow) return;
  StopAutosaveTimer();
  g_timer = XtAppAddTimeOut(XtWidgetToApplicationContext(mainWindow), milliseconds,
                            AutosaveTimer, mainWindow);
}

void ArmAutosaveTimer(Widget mainWindow, PrjRec *prj) {
  if (AutosaveWanted(prj))
    StartAutosaveTimer(mainWindow, Interval(prj));
  else
    StopAutosaveTimer();
}

void SetAutosaveTimeUnits(unsigned long minute, unsigned long retry) {
  g_minute = minute ? minute : kMinute;
  g_retry = retry ? retry : kRetry;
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
  if (!mainWindow || !AutosaveWanted(prj)) return;
  if (prj->Options->AutoSaveLocked) {
    SetQuickHelpText(GetMainQuickHelpLine(), GetMessage(MSG_AUTOSAVE_LOCKED));
    StartAutosaveTimer(mainWindow, g_retry);
    return;
  }
  SetQuickHelpText(GetMainQuickHelpLine(), GetMessage(MSG_AUTOSAVE_PERFORM));
  /* The status line does not go on saying that it saves when the copy
     could not be written: it says so, and what refused it, as the project
     file itself is as it was. */
  if (prj->Path && !SaveProjectCopy(prj, AutosavePath(ProjectFilePath(prj)).c_str(), 0))
    SetQuickHelpText(GetMainQuickHelpLine(), CopyNotWrittenText().c_str());
  /* The interval is read again: a changed one applies from now on. */
  StartAutosaveTimer(mainWindow, Interval(prj));
}
