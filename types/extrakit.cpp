/*
 * Provides the common machinery of the extra widget types: a dispatcher that tries a type's own
 * functions, then its fixed tables, then the class fallback, and a file chooser that fills a text
 * field. ExtraDispatch relies on the handled flag of ExtraTableAnswer to tell an answer from a
 * refusal. A chooser's callbacks share one counted ChooserLink, which is freed when the last
 * widget holding it is destroyed.
 */
#include "types/extrakit.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/kittext.h"
#include "foundation/texthelp.h"
#include "foundation/uihelpers.h"
#include "foundation/windows.h"
#include "model/defaults.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/DialogS.h>
#include <Xm/FileSB.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#define AT __FILE__, __LINE__

// The callback list, its count and the call-data type are answered whatever the counts in the
// table are; only the later groups depend on their count or pointer being set. The return value
// alone does not show a refusal, since 0 can also be an answer, so callers must test handled.
int ExtraTableAnswer(const ExtraTables &t, int msg, MsgRec *m, bool *handled) {
  *handled = true;
  switch (msg) {
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, t.callbacks, t.callbackCount);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, t.callbackCount);
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, t.cbsType);
    default:
      break;
  }
  if (t.defaultCallback && msg == MSG_GET_DEFAULT_CALLBACK)
    return MsgAnswerText(m, t.defaultCallback);
  if (t.memberCount > 0) {
    switch (msg) {
      case MSG_GET_CBS_MEMBERS:
        return MsgAnswerItems(m, t.members, t.memberCount);
      case MSG_GET_CBS_MEMBER:
        return MsgAnswerIndexed(m, t.access, t.memberCount);
      case MSG_GET_CBS_MEMBER_COUNT:
        return MsgAnswerCount(m, t.memberCount);
      default:
        break;
    }
  }
  if (t.helpFuncCount > 0) {
    switch (msg) {
      case MSG_GET_HELPFUNCS:
        return MsgAnswerItems(m, t.helpFuncs, t.helpFuncCount);
      case MSG_GET_HELPFUNC:
        return MsgAnswerIndexed(m, t.helpFuncs, t.helpFuncCount);
      case MSG_GET_HELPFUNC_COUNT:
        return MsgAnswerCount(m, t.helpFuncCount);
      default:
        break;
    }
  }
  *handled = false;
  return 0;
}

// Searches for the callback's name and returns the first match, or the static default. The result
// is a reference into the table, so the table must outlive its use.
const ExtraCallData &ExtraCallDataFor(const std::vector<ExtraCallData> &table, const MsgRec *m) {
  static const ExtraCallData any = {"", "XmAnyCallbackStruct", {"int reason", "XEvent *event"}};
  const char *name = m ? m->cbName : nullptr;
  if (name && *name)
    for (const ExtraCallData &c : table)
      if (strcmp(c.callback, name) == 0) return c;
  return any;
}

namespace {

/* "cbs->" and the name a declaration declares ("Boolean **cells": cells). */
std::string AccessOf(const char *declaration) {
  std::string d = declaration;
  // Cuts after the last blank or star, so "XEvent *event" gives "cbs->event". A declaration with
  // neither is taken whole.
  size_t at = d.find_last_of(" *");
  return "cbs->" + (at == std::string::npos ? d : d.substr(at + 1));
}

}  // namespace

int ExtraCallDataAnswer(const ExtraCallData &data, int msg, MsgRec *m, bool *handled) {
  *handled = true;
  const int n = static_cast<int>(data.members.size());
  switch (msg) {
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, data.type);
    case MSG_GET_CBS_MEMBERS:
      return MsgAnswerItems(m, data.members.data(), n);
    case MSG_GET_CBS_MEMBER_COUNT:
      return MsgAnswerCount(m, n);
    case MSG_GET_CBS_MEMBER: {
      std::vector<std::string> access;
      std::vector<const char *> texts;
      // All strings are built before any pointer is taken. Growing the access vector can move its
      // strings, which would leave pointers collected in the same loop dangling.
      for (const char *member : data.members) access.push_back(AccessOf(member));
      for (const std::string &a : access) texts.push_back(a.c_str());
      return MsgAnswerIndexed(m, texts.data(), n);
    }
    default:
      *handled = false;
      return 0;
  }
}

int ExtraDispatch(const ExtraHandlers &h, int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  // Holds the handler for the two messages whose functions share this signature. If the type left
  // it null, the message goes on to the tables and the fallback, just as after a break in the
  // other cases.
  int (*own)(WidRec *, MsgRec *) = nullptr;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_NEW:
      if (h.newRecord) return h.newRecord(w);
      break;
    case MSG_CREATE_WIDGET:
      if (h.createBare) return h.createBare(parent, w);
      break;
    case MSG_ADD_WIDGET:
      if (h.addFull) return h.addFull(parent, w);
      break;
    case MSG_ADD_DIALOG:
      if (h.addDialog) return h.addDialog(parent, w, m);
      break;
    case MSG_SET_WIDGET:
      if (h.setWidget) return h.setWidget(m);
      break;
    case MSG_SET_DATA:
      own = h.setData;
      break;
    case MSG_GENERATE_WIDGET:
      own = h.generate;
      break;
    default:
      break;
  }
  if (own) return own(w, m);
  if (h.tables) {
    bool handled = false;
    int answer = ExtraTableAnswer(*h.tables, msg, m, &handled);
    if (handled) return answer;
  }
  return ClassFallback(h.code, msg, parent, w, m);
}

int ExtraFieldNumber(Widget field) {
  OwnedText text(PageFieldText(field));
  return text ? atoi(text.get()) : 0;
}

void ExtraNameRecord(WidRec *w, const char *resName) {
  if (!w) return;
  // An existing resource name is kept. An empty one still owns memory, so it is freed before the
  // default replaces it.
  if (!w->ResName || !*w->ResName) {
    DbgFree(w->ResName, AT);
    w->ResName = DbgStrdup(resName, AT);
  }
  TypeNameRecord(w, resName);
}

/* ---- the file chooser ---------------------------------------------------- */

namespace {

/* What an open chooser writes to; freed with the dialog. */
struct ChooserLink {
  // Becomes null when a field watched through ExtraChooserButton is destroyed.
  Widget field;
  const ExtraChooserKind *kind;
  int holders; /* the widgets whose destruction frees the link */
};

// Gives up one hold and frees the link with the last one, so a caller must not touch the link
// afterwards.
void ReleaseLink(ChooserLink *link) {
  if (--link->holders <= 0) DbgFree(link, AT);
}

ChooserLink *NewLink(Widget field, const ExtraChooserKind *kind) {
  ChooserLink *link = DBG_NEW(ChooserLink);
  link->field = field;
  link->kind = kind;
  // The first hold belongs to the caller, which must release it or hand it to a destroy callback.
  link->holders = 1;
  return link;
}

void ChooserCancelCb(Widget dialog, XtPointer, XtPointer) { ExtraDestroyChooser(dialog); }

void ChooserGoneCb(Widget, XtPointer client, XtPointer) {
  ReleaseLink(static_cast<ChooserLink *>(client));
}

void ChooserOkCb(Widget dialog, XtPointer client, XtPointer call) {
  auto *link = static_cast<ChooserLink *>(client);
  // The selection is read from the call data or the dialog, so it must be taken before the dialog
  // is destroyed. The link is not used after that, because the dialog's destruction gives up its
  // hold.
  ExtraChooserTake(dialog, link->field, call, link->kind);
  ExtraDestroyChooser(dialog);
}

void ChooserFieldGoneCb(Widget, XtPointer client, XtPointer) {
  auto *link = static_cast<ChooserLink *>(client);
  // Cleared before the hold is released, so a chooser that is still open finds null and not a
  // destroyed widget.
  link->field = nullptr;
  ReleaseLink(link);
}

Widget OpenChooser(Widget parent, ChooserLink *link);

void ChooserButtonCb(Widget button, XtPointer client, XtPointer) {
  OpenChooser(button, static_cast<ChooserLink *>(client));
}

void ChooserButtonGoneCb(Widget, XtPointer client, XtPointer) {
  ReleaseLink(static_cast<ChooserLink *>(client));
}

/* The chooser dialog writing through the link, which it holds as well. */
Widget OpenChooser(Widget parent, ChooserLink *link) {
  Widget dialog = ExtraCreateChooser(parent, link->kind);
  // Each open dialog adds a hold of its own, given back by ChooserGoneCb. The button or page can
  // therefore go first without taking the link from an open dialog.
  link->holders++;
  XtAddCallback(dialog, XmNokCallback, ChooserOkCb, link);
  XtAddCallback(dialog, XmNcancelCallback, ChooserCancelCb, nullptr);
  XtAddCallback(dialog, XmNdestroyCallback, ChooserGoneCb, link);
  XtManageChild(dialog);
  return dialog;
}

}  // namespace

Widget ExtraCreateChooser(Widget parent, const ExtraChooserKind *kind) {
  FileBoxArgs args;
  args.Add(XmNwidth, ScaleSize(300));
  args.Add(XmNheight, ScaleSize(300));
  OwnedText dir(GetDefaultText(kind->defaultsKey));
  // Without a stored directory the argument is left out and Motif picks the starting directory.
  XmString start = dir && *dir ? KitString(dir.get()) : nullptr;
  if (start) args.Add(XmNdirectory, reinterpret_cast<XtArgVal>(start));
  Widget dialog = XmCreateFileSelectionDialog(parent, const_cast<char *>(kind->instance),
                                              args.args(), args.count());
  SetBoxTitle(dialog, kind->title);
  // The argument list points at this string, so it can be freed only once the dialog has been
  // created.
  if (start) XmStringFree(start);
  /* Closed by the window manager, a chooser goes as by its Cancel. */
  CloseBoxPresses(dialog, XmDIALOG_CANCEL_BUTTON);
  return dialog;
}

void ExtraChooserTake(Widget dialog, Widget field, XtPointer call, const ExtraChooserKind *kind) {
  auto *cbs = static_cast<XmFileSelectionBoxCallbackStruct *>(call);
  // Without call data the same two texts are read from the dialog's resources.
  std::string dir = cbs ? XmStringPlainText(cbs->dir) : XmStringResourceText(dialog, XmNdirectory);
  std::string chosen =
      cbs ? XmStringPlainText(cbs->value) : XmStringResourceText(dialog, XmNtextString);
  // When only a directory is selected, both texts are equal, such as "/home/a/", and the field is
  // left alone. With "/home/a/x.gif" they differ: the field gets the full path, and the directory
  // is stored with size 8 + 1 = 9, counting the terminator.
  if (dir != chosen) {
    TypeSetFieldText(field, chosen.c_str());
    StoreDefault(kind->defaultsKey, static_cast<int>(dir.size() + 1), dir.c_str());
  } else if (kind->warnWhenEmpty) {
    XtWarning("Nothing selected!");
  }
}

void ExtraDestroyChooser(Widget dialog) {
  Widget shell = XtParent(dialog);
  // Motif puts the selection box inside a dialog shell, and destroying only the box would leave
  // the empty shell behind. With any other parent just the box is destroyed, so a surrounding page
  // survives.
  XtDestroyWidget(shell && XmIsDialogShell(shell) ? shell : dialog);
}

Widget ExtraOpenFileChooser(Widget parent, Widget field, const ExtraChooserKind *kind) {
  if (!parent || !kind) return nullptr;
  ChooserLink *link = NewLink(field, kind);
  if (!link) return nullptr;
  Widget dialog = OpenChooser(parent, link);
  // Drops the hold from NewLink now that the dialog has its own: the count goes 1, 2, 1, and
  // destroying the dialog brings it to 0. Releasing before OpenChooser would free the link too
  // early.
  ReleaseLink(link);
  return dialog;
}

void ExtraChooserButton(Widget button, Widget field, const ExtraChooserKind *kind) {
  if (!button || !kind) return;
  ChooserLink *link = NewLink(field, kind);
  if (!link) return;
  // The hold from NewLink belongs to the button and is released by ChooserButtonGoneCb; a field
  // adds a second. With one dialog open the count is 3, and the three may be destroyed in any
  // order.
  if (field) {
    link->holders++;
    XtAddCallback(field, XmNdestroyCallback, ChooserFieldGoneCb, link);
  }
  XtAddCallback(button, XmNactivateCallback, ChooserButtonCb, link);
  XtAddCallback(button, XmNdestroyCallback, ChooserButtonGoneCb, link);
}
