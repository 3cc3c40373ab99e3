/*
 * Answers the class messages for the separator records of a menu. MenusepClassMessage picks a
 * handler by message number and hands what it does not know to ClassFallback. Page and record meet
 * in one toggle: AddDialog creates it and shows the stored flag, and SetData reads it back into
 * the payload word. CreateBare and Generate then choose between gadget and widget from that word.
 * AddDialog has to run before SetData, because both use the same slot of the page record.
 */
#include "types/menusep.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/resname.h"
#include "model/resources.h"
#include "types/pagekit.h"
#include "types/pulldown.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/Separator.h>
#include <Xm/SeparatoG.h>

#include <vector>

#define AT __FILE__, __LINE__

namespace {

const PayloadField kMenusepFields[] = {
    {"MSep.IsGadget", MENUSEP_GADGET_WORD, PAYLOAD_FLAG, 0, 1},
};

// The length 2 is repeated by hand in the answers to MSG_GET_CALLBACKS and MSG_GET_CALLBACK_COUNT,
// so a new entry here needs both changed.
const char *const kCallbacks[] = {"destroyCallback", "helpCallback"};

// Fills in only what is absent: a name, an ID or a nonzero Active already in the record is kept.
// Each new string is made before the old block is freed, since the maker is given the whole
// record.
int New(WidRec *w, MsgRec *m) {
  if (!TypeTextSet(w->ResName)) {
    char *fresh = UniqueResourceName(w, "separator");
    DbgFree(w->ResName, AT);
    w->ResName = fresh;
  }
  if (!TypeTextSet(w->ID)) {
    char *fresh = MakeWidgetId(HostCurrentMenu(), m ? m->parentItem : nullptr, w);
    DbgFree(w->ID, AT);
    w->ID = fresh;
  }
  if (!w->Active) w->Active = 1;
  return 1;
}

// Makes the separator without managing it or applying the record's resources. The user data leads
// from the live widget back to its record.
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  Arg args[1];
  XtSetArg(args[0], XmNuserData, w);
  if (PayloadInt(w, MENUSEP_GADGET_WORD))
    w->Live = XmCreateSeparatorGadget(parent, const_cast<char *>("separator"), args, 1);
  else
    w->Live = XmCreateSeparator(parent, const_cast<char *>("separator"), args, 1);
  return w->Live ? 1 : 0;
}

/* The live separator inside its pulldown: always a widget. */
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  if (!TypeCreateWithResources(parent, w, "separator", XmCreateSeparator, args)) return 0;
  XtManageChild(w->Live);
  return 1;
}

// The page slot shared by AddDialog and SetData; it returns a reference so that AddDialog can
// assign to it.
Widget &GadgetToggle(AttrDialogRec *r) { return r->PageFlags[0]; }

int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  GadgetToggle(r) = CreateToggleAt(form, 1, 14, GADGET, True);
  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  if (r->IdField && m->widget)
    XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets.html#1400"));
  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      TypeNameIfUnnamed(w, "separator");
      PageShowText(r->ResNameField, w->ResName);
      // The proposed variable name is only shown, not stored in the record; OwnedText holds it
      // until the statement ends.
      PageShowText(r->IdField, OwnedText(MakeVarName(w)).get());
      break;
    case PURPOSE_EDIT:
    case PURPOSE_MENU_ITEM:
      PageShowGadget(GadgetToggle(r), w, PayloadInt(w, MENUSEP_GADGET_WORD));
      PageShowText(r->ResNameField, w->ResName);
      break;
    default:
      break;
  }
  return 1;
}

int SetData(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  SetPayloadInt(w, MENUSEP_GADGET_WORD, PageGadgetValue(GadgetToggle(r), w));
  return 1;
}

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  // An entry with quick help is generated as a widget. The flag is cleared in the record itself,
  // and this must come before the create call is chosen below.
  if (TypeHasQuickHelp(w)) SetPayloadInt(w, MENUSEP_GADGET_WORD, 0);
  GenerateResourceCode(f, w);
  const char *id = w->ID ? w->ID : "";
  // The parent is the variable named in m->text, or the menu's root variable when that is null.
  // With the flag set the line reads like "id = XmCreateSeparatorGadget(parent, "separator", args,
  // n);".
  WriteCode(f, "  %s = %s(%s, %s\"%s\", args, n);\n", id,
            PayloadInt(w, MENUSEP_GADGET_WORD) ? "XmCreateSeparatorGadget" : "XmCreateSeparator",
            m->text ? m->text : MenuRootVariable(m->dialog), NameCast(),
            CStringLiteralText(w->ResName).c_str());
  WriteCode(f, "  XtManageChild(%s);\n\n", id);
  return 1;
}

}  // namespace

const PayloadTable kMenusepPayload = {"menusep", MENUSEP_WORDS, kMenusepFields,
                                      PayloadFieldCount(kMenusepFields)};

/* Save, load, copy and free go through the payload table (base handler). */
int MenusepClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w || msg == MSG_NONE) return 0;
  switch (msg) {
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kCallbacks, 2);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, 2);
    case MSG_ADD_DIALOG:
      return AddDialog(parent, w, m);
    case MSG_SET_WIDGET:
      return m ? 1 : 0;
    case MSG_SET_DATA:
      return SetData(w, m);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmAnyCallbackStruct");
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_NEW:
      return New(w, m);
    // Succeeds without writing anything: a separator has no position code of its own.
    case MSG_GENERATE_POSITION:
      return 1;
    case MSG_GET_MENU_NAME: {
      const char *line[] = {MENUSEP_LIST_TEXT};
      return MsgAnswerItems(m, line, 1);
    }
    default:
      return ClassFallback(WT_MENUSEP, msg, parent, w, m);
  }
}
