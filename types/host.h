/*
 * The few services of the running builder that the widget types call: the
 * design command, the attribute dialog's buttons, the help pages, the focus
 * and crossing handlers, the preview's rebuild, the scratch editor, the
 * menu being edited and the handlers of live menu entries, the table
 * content editor, the option-menu lookup of the project queries. The
 * builder fills the table once at start-up (before any widget type runs);
 * the types call through the wrappers below, which stop with a clear
 * message when an entry was never filled.
 *
 * The design-command codes the types read live here too, so that the types
 * need nothing of the designer's headers.
 */
#ifndef QUON_TYPES_HOST_H
#define QUON_TYPES_HOST_H

#include <X11/Intrinsic.h>

struct EditorRec;
struct MenuRec;
struct WidRec;

/* Purposes of the design command, read by the type pages to decide how
   to fill themselves. */
enum {
  PURPOSE_NEW = 1,
  PURPOSE_EDIT = 4,
  PURPOSE_MODE = 7,
  PURPOSE_MENU_ITEM = 9,
  PURPOSE_OPTION_ITEM = 10
};

/* Design commands (DispSetCommand), and the further effective modes. */
enum {
  MODE_ACTION = 0,
  MODE_RESET = 1001,
  MODE_FREE = 1002,
  MODE_POSITION = 1003,
  MODE_SIZE = 1004,
  MODE_EDIT = 1005,
  MODE_KILL = 1006,
  MODE_NEW = 1007,
  HANDLE_TOP_LEFT = 1008,
  HANDLE_TOP = 1009,
  HANDLE_TOP_RIGHT = 1010,
  HANDLE_RIGHT = 1011,
  HANDLE_BOTTOM_RIGHT = 1012,
  HANDLE_BOTTOM = 1013,
  HANDLE_BOTTOM_LEFT = 1014,
  HANDLE_LEFT = 1015,
  MODE_TEST = 1017,
  MODE_COPY = 1018,
  MODE_NONE = 1019,
  MODE_HIDE = 1020,
  MODE_SELECT = 1021,
  MODE_CLIP = 1023,
  MODE_PASTE = 1024
};

/* Event kinds of DispDispatch (0: a command). */
enum {
  DISP_B1_RELEASE = 1001,
  DISP_B1_PRESS = 1002,
  DISP_B2_RELEASE = 1003,
  DISP_B2_PRESS = 1004,
  DISP_B3_RELEASE = 1005,
  DISP_B3_PRESS = 1006,
  DISP_ENTER = 1007,
  DISP_LEAVE = 1008,
  DISP_B1_MOTION = 1009,
  DISP_B2_MOTION = 1010,
  DISP_B3_MOTION = 1011,
  DISP_MOTION = 1012
};

/* The builder's services, by the names of the builder's functions. */
struct TypeHost {
  int (*DispGetCommand)(void);
  int (*DispSetCommand)(int code);
  void (*DispSetPurpose)(int purpose);
  int (*DispDispatch)(Widget w, int x, int y, int command, int kind);
  int (*VisDialog_Open)(Widget parent, WidRec *w);
  void (*VisDialog_ShowAttachments)(WidRec *w);
  void (*VisAddCrossingHandlers)(Widget w);
  void (*SetLabelTextField)(Widget w);
  Widget (*TableEditor_Create)(Widget parent, WidRec *w);
  WidRec *(*FindOwningOptionMenu)(WidRec *w);
  void (*VisRefreshDialog)(void);
  EditorRec *(*EditOpenScratch)(int wordWrap);
  MenuRec *(*MenuGetCurrent)(void);
  void (*MenuSetCurrent)(MenuRec *menu);
  int (*MenuAppendItem)(WidRec *optionMenu, const char *label);
  XtCallbackProc VisDialog_OkCb;
  XtCallbackProc VisDialog_EditFrameCb;
  XtCallbackProc HelpPageCb;
  XtCallbackProc SetFocusCb;
  XtEventHandler VisCrossingCb;
  XtCallbackProc MenuItemEditCb;
  XtEventHandler MenuItemPressCb;
};

/* The one table; all entries null until the builder fills it. */
extern TypeHost g_typeHost;

/* Reports the entry that was needed but never filled, then aborts. */
[[noreturn]] void TypeHostMissing(const char *entry);

/* The entry, or the report of a missing one. */
template <class F> inline F TypeHostNeed(F f, const char *entry) {
  if (!f) TypeHostMissing(entry);
  return f;
}
#define QUON_HOST_ENTRY(name) TypeHostNeed(g_typeHost.name, #name)

/* ---- calls ---------------------------------------------------------------- */
inline int HostGetCommand(void) { return QUON_HOST_ENTRY(DispGetCommand)(); }
inline int HostSetCommand(int code) { return QUON_HOST_ENTRY(DispSetCommand)(code); }
inline void HostSetPurpose(int purpose) { QUON_HOST_ENTRY(DispSetPurpose)(purpose); }
inline int HostDispatch(Widget w, int x, int y, int command, int kind) {
  return QUON_HOST_ENTRY(DispDispatch)(w, x, y, command, kind);
}
inline int HostOpenDialog(Widget parent, WidRec *w) {
  return QUON_HOST_ENTRY(VisDialog_Open)(parent, w);
}
inline void HostShowAttachments(WidRec *w) { QUON_HOST_ENTRY(VisDialog_ShowAttachments)(w); }
inline void HostAddCrossingHandlers(Widget w) { QUON_HOST_ENTRY(VisAddCrossingHandlers)(w); }
inline void HostSetLabelTextField(Widget w) { QUON_HOST_ENTRY(SetLabelTextField)(w); }
inline Widget HostOpenTableEditor(Widget parent, WidRec *w) {
  return QUON_HOST_ENTRY(TableEditor_Create)(parent, w);
}
inline WidRec *HostFindOwningOptionMenu(WidRec *w) {
  return QUON_HOST_ENTRY(FindOwningOptionMenu)(w);
}
inline void HostRefreshDialog(void) { QUON_HOST_ENTRY(VisRefreshDialog)(); }
inline void HostOpenScratchEditor(int wordWrap) { QUON_HOST_ENTRY(EditOpenScratch)(wordWrap); }
inline MenuRec *HostCurrentMenu(void) { return QUON_HOST_ENTRY(MenuGetCurrent)(); }
inline void HostSetCurrentMenu(MenuRec *menu) { QUON_HOST_ENTRY(MenuSetCurrent)(menu); }
inline int HostAppendMenuItem(WidRec *optionMenu, const char *label) {
  return QUON_HOST_ENTRY(MenuAppendItem)(optionMenu, label);
}

/* ---- handlers, read when they are registered (the builder's own function,
   so removing or comparing them works as on the builder's side) ---------- */
inline XtCallbackProc HostOkCb(void) { return QUON_HOST_ENTRY(VisDialog_OkCb); }
inline XtCallbackProc HostEditFrameCb(void) { return QUON_HOST_ENTRY(VisDialog_EditFrameCb); }
inline XtCallbackProc HostHelpPageCb(void) { return QUON_HOST_ENTRY(HelpPageCb); }
inline XtCallbackProc HostSetFocusCb(void) { return QUON_HOST_ENTRY(SetFocusCb); }
inline XtEventHandler HostCrossingCb(void) { return QUON_HOST_ENTRY(VisCrossingCb); }
inline XtCallbackProc HostMenuItemEditCb(void) { return QUON_HOST_ENTRY(MenuItemEditCb); }
inline XtEventHandler HostMenuItemPressCb(void) { return QUON_HOST_ENTRY(MenuItemPressCb); }

#endif
