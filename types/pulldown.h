/* The menu bar (type 12) and the popup menu (type 13) of a dialog. */
#ifndef QUON_TYPES_PULLDOWN_H
#define QUON_TYPES_PULLDOWN_H

#include "types/classmessage.h"

enum { WT_MENUBAR = 12, WT_POPUP = 13 };

/*
 * Neither falls back to another handler: what they do not answer is 0.
 * The record is a scratch one that only selects the handler; the menu
 * comes in the message's `menu`.
 */
int PulldownClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);
int PopupClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m);

/* Messages a menu takes without doing anything: its items carry the
   callbacks, pages, fields and payloads. */
bool MenuAcceptsWithoutEffect(int msg);

/* The variable of the dialog's root widget in generated code ("" when the
   dialog has none). */
const char *MenuRootVariable(const DlgRec *dlg);

/* The creation code of every entry of the message's menu, in order, each
   with the menu's variable as its parent (GenerateWidgets). */
void MenuGenerateEntries(MsgRec *m);

#endif
