/*
 * Connects the widget types to the builder by storing the addresses of designer, editor and shell
 * functions in the global table g_typeHost, so that the types can call them without including
 * their headers.
 */
#include "shell/typehost.h"

#include "designer/disp.h"
#include "designer/dispint.h"
#include "designer/editor.h"
#include "designer/menu.h"
#include "designer/vis.h"
#include "designer/visdialog.h"
#include "editors/tableeditor.h"
#include "shell/helppages.h"
#include "shell/queries.h"
#include "shell/services.h"
#include "types/host.h"

// Plain assignments without any other effect, so a second call just stores the same addresses
// again. A member that is not assigned here keeps its previous value; a function newly added to
// the table therefore needs its own line before a widget type calls it.
void InstallBuilderHost(void) {
  g_typeHost.DispGetCommand = DispGetCommand;
  g_typeHost.DispSetCommand = DispSetCommand;
  g_typeHost.DispSetPurpose = DispSetPurpose;
  g_typeHost.DispDispatch = DispDispatch;
  g_typeHost.VisDialog_Open = VisDialog_Open;
  g_typeHost.VisDialog_ShowAttachments = VisDialog_ShowAttachments;
  g_typeHost.VisAddCrossingHandlers = VisAddCrossingHandlers;
  g_typeHost.SetLabelTextField = SetLabelTextField;
  g_typeHost.TableEditor_Create = TableEditor_Create;
  g_typeHost.FindOwningOptionMenu = FindOwningOptionMenu;
  g_typeHost.VisRefreshDialog = VisRefreshDialog;
  g_typeHost.EditOpenScratch = EditOpenScratch;
  g_typeHost.MenuGetCurrent = MenuGetCurrent;
  g_typeHost.MenuSetCurrent = MenuSetCurrent;
  g_typeHost.MenuAppendItem = MenuAppendItem;
  g_typeHost.VisDialog_OkCb = VisDialog_OkCb;
  g_typeHost.VisDialog_EditFrameCb = VisDialog_EditFrameCb;
  g_typeHost.HelpPageCb = HelpPageCb;
  g_typeHost.SetFocusCb = SetFocusCb;
  g_typeHost.VisCrossingCb = VisCrossingCb;
  g_typeHost.MenuItemEditCb = MenuItemEditCb;
  g_typeHost.MenuItemPressCb = MenuItemPressCb;
}
