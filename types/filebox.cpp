/*
 * Answers the messages of a file-selection box placed as a widget and supplies the steps that box
 * widgets and box roots share. A message goes first through BoxAnswerCommon, then
 * FileboxAnswerCallbacks, then the class's own switch, and what is left goes to ClassFallback.
 * Settings live in payload words found through a BoxKind, so the same code serves both variants.
 * The attribute page is built by BoxPageCommon and filled by BoxPageFinish; its values then go to
 * the live widget or into the payload, from which FileboxGenerate writes code. A session map
 * remembers what the dialog toggle did to a record's attachments until it is undone or the
 * record's data is freed.
 */
#include "types/filebox.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/project.h"
#include "model/resources.h"
#include "types/draw.h"
#include "types/filecont.h"
#include "types/manager.h"
#include "types/pagekit.h"
#include "types/static.h"
#include "types/typetable.h"
#include <Xm/FileSB.h>
#include <Xm/ToggleB.h>

#include <array>
#include <map>

#define AT __FILE__, __LINE__

namespace {

const PayloadField kFileboxFields[] = {
    {"Filebox.Size", FILEBOX_SIZE_WORD, PAYLOAD_FLAG},
    {"Filebox.Min", FILEBOX_MIN_WORD, PAYLOAD_FLAG},
    {"Filebox.RePo", FILEBOX_REPO_WORD, PAYLOAD_INT},
    {"Filebox.GenA", FILEBOX_GENA_WORD, PAYLOAD_FLAG},
};

// The -1 makes BoxIsRoot false, which keeps the shared steps away from a work-area word: this
// type's payload has only words 0 to 3.
const BoxKind kFilebox = {WT_FILEBOX,        "fileSelectionBox", "Widgets_dialogs.html#1077",
                          FILEBOX_REPO_WORD, FILEBOX_GENA_WORD,  -1};

const char *const kCallbacks[] = {"applyCallback", "cancelCallback", "destroyCallback",
                                  "focusCallback", "helpCallback",   "mapCallback",
                                  "noMatchCallback", "okCallback",   "unmapCallback"};
const char *const kMembers[] = {"int reason",      "XEvent *event",    "XmString value",
                                "int length",      "XmString mask",    "int mask_length",
                                "XmString dir",    "int dir_length",   "XmString pattern",
                                "int pattern_length"};
// Runs parallel to kMembers, so an index chosen from one list must name the same member in the
// other: index 4 is "XmString mask" there and "cbs->mask" here. The first four entries must stay
// first, because the other box types are offered just those.
const char *const kAccess[] = {"cbs->reason", "cbs->event",       "cbs->value", "cbs->length",
                               "cbs->mask",   "cbs->mask_length", "cbs->dir",   "cbs->dir_length",
                               "cbs->pattern", "cbs->pattern_length"};
constexpr int kCallbackCount = sizeof kCallbacks / sizeof kCallbacks[0];
constexpr int kFileMemberCount = sizeof kMembers / sizeof kMembers[0];

/* The toggles in creation order, their labels and the policies they stand
   for; DrawGetResizePolicy reads them in this order. */
const int kPolicyLabels[3] = {DRAW_NONE, DRAW_ANY, DRAW_GROW};
// Entry i belongs to StyleToggles[i] and kPolicyLabels[i], so the two tables must be reordered
// together.
const int kPolicies[3] = {XmRESIZE_NONE, XmRESIZE_ANY, XmRESIZE_GROW};

// Returns a reference so that FileboxAddPage can store the new toggle through it. Slots 1 and 2 of
// the same array hold the dialog and work-area toggles.
Widget &MinToggle(AttrDialogRec *r) { return r->PageFlags[0]; }

/* ---- "Generate as dialog" and the form attachments ---------------------- */

/* What switching the toggle on did to one side: nothing, a new attachment,
   or an attachment of another kind changed to the form. */
struct SideChange {
  // Stays false for a side that was already attached to the form, so undoing leaves that side
  // alone.
  bool changed = false;
  // Decides how the side is undone: a created attachment is freed, another one gets its type back.
  bool created = false;
  // Has a meaning only when `changed` is set and `created` is not.
  int32_t before = 0;
};
using SideChanges = std::array<SideChange, 4>;

/* Per record, for the running session. */
std::map<const WidRec *, SideChanges> &Changes() {
  // The key is the record's address, so an entry must not outlive its record: a later record at
  // the same address would inherit it. BoxForgetAttachments drops it on MSG_FREE_DATA.
  static std::map<const WidRec *, SideChanges> changes;
  return changes;
}

// The attachment owns its WidId text, which has to go first. The slot is cleared because the rest
// of the code takes null to mean an unattached side.
void FreeSide(WidRec *w, int side) {
  AttRec *a = w->Att[side];
  if (!a) return;
  DbgFree(a->WidId, AT);
  DbgFree(a, AT);
  w->Att[side] = nullptr;
}

/* ---- the file-selection box widget -------------------------------------- */

int New(WidRec *w) {
  BoxNew(w, kFilebox);
  SetPayloadInt(w, FILEBOX_SIZE_WORD, 0);
  SetPayloadInt(w, FILEBOX_MIN_WORD, 0);
  return 1;
}

// Full preview with the payload settings and the record's resource settings. Only a position is
// passed from the record's geometry here, no width or height.
int AddFull(Widget parent, WidRec *w) {
  std::vector<Arg> args;
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  TypeAddArg(args, XmNnoResize, PayloadInt(w, FILEBOX_SIZE_WORD) ? True : False);
  TypeAddArg(args, XmNminimizeButtons, PayloadInt(w, FILEBOX_MIN_WORD) ? True : False);
  TypeAddArg(args, XmNresizePolicy, PayloadInt(w, FILEBOX_REPO_WORD));
  return BoxCreateLive(parent, w, "fileSelectionBox", XmCreateFileSelectionBox, args, true);
}

// Creation from geometry alone: Size, Min, the policy and the resource settings are applied by
// AddFull.
int CreateBare(Widget parent, WidRec *w) {
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  return BoxCreateLive(parent, w, "fileSelectionBox", XmCreateFileSelectionBox, args, false);
}

}  // namespace

const PayloadTable kFileboxPayload = {"filebox", 4, kFileboxFields,
                                      PayloadFieldCount(kFileboxFields)};

/* ---- shared by every box type -------------------------------------------- */

void BoxNew(WidRec *w, const BoxKind &k) {
  TypeNameRecord(w, k.base);
  // Zero is XmRESIZE_NONE, so a new box starts with a fixed size and BoxGeneratePolicy writes a
  // line for it.
  SetPayloadInt(w, k.repoWord, 0);
  SetPayloadInt(w, k.genaWord, 0);
  if (BoxIsRoot(k)) {
    SetPayloadInt(w, k.workWord, 0);
    // The Self test makes sure that the record is the container's own and not just placed in it;
    // otherwise the frame of a surrounding container would be switched off.
    if (w->Owner && w->Owner->Self == w) w->Owner->ShowFrame = 0;
  }
}

// True ends the dispatch with `answer`, even when that is 0; false lets the class go on with the
// message.
bool BoxAnswerCommon(int msg, WidRec *w, MsgRec *m, const BoxKind &k, int *answer) {
  switch (msg) {
    case MSG_AS_DIALOG:
      *answer = PayloadInt(w, k.genaWord) ? 1 : 0;
      return true;
    case MSG_HAS_WORK_AREA:
      if (!BoxIsRoot(k)) return false;
      *answer = PayloadInt(w, k.workWord) ? 1 : 0;
      return true;
    case MSG_GET_LABEL_RESOURCE:
      if (m) {
        // Both pointers are cleared so that the caller finds no leftover name or value in the
        // message.
        m->resName = nullptr;
        m->resValue = nullptr;
      }
      *answer = m ? 1 : 0;
      return true;
    case MSG_FREE_DATA:
      // False is returned on purpose: the map entry is dropped here, but the message must still
      // travel on to the handler that frees the data.
      BoxForgetAttachments(w);
      return false;
    default:
      return false;
  }
}

int BoxCreateLive(Widget parent, WidRec *w, const char *name, TypeCreateFn create,
                  std::vector<Arg> &args, bool withResources) {
  if (!parent) return 0;
  // Leads from the live widget back to its record. It has to be in the list before the widget is
  // created from it.
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  if (withResources) {
    TypeCreateWithResources(parent, w, name, create, args);
  } else {
    w->Live =
        create(parent, const_cast<char *>(name), args.data(), static_cast<Cardinal>(args.size()));
  }
  // A box widget has no frame of its own around it, so the outer widget is the box itself. Live is
  // read back here, also after TypeCreateWithResources, which returns nothing to this function.
  w->Outer = w->Live;
  return w->Live ? 1 : 0;
}

Widget BoxDialogToggle(AttrDialogRec *r) { return r ? r->PageFlags[1] : nullptr; }
Widget BoxWorkToggle(AttrDialogRec *r) { return r ? r->PageFlags[2] : nullptr; }

void BoxPageCommon(Widget form, WidRec *w, MsgRec *m, const BoxKind &k) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return;
  Widget box = CreateRadioBoxAt(form, 22, 38, 23, -1);
  for (int i = 0; i < 3; i++)
    r->StyleToggles[i] = CreateToggleAt(box, 22, 23 + 3 * i, kPolicyLabels[i], False);
  Widget dialog = CreateToggleAt(form, 22, 31, GEN_AS_DIALOG, False);
  r->PageFlags[1] = dialog;
  // The two callbacks differ in the container they pass on: a box widget is attached within its
  // Owner, a root within the parent of its own container.
  XtAddCallback(dialog, XmNvalueChangedCallback,
                BoxIsRoot(k) ? FilecontDialogToggleCb : FileboxDialogToggleCb, w);
  if (BoxIsRoot(k)) {
    DlgRec *dlg = GetCurrentDialog();
    // The toggle is only greyed out; BoxPageFinish still sets it from the payload and
    // BoxReadCommon still reads it back.
    if (dlg && dlg->Main) XtSetSensitive(dialog, False);
    r->PageFlags[2] = CreateToggleAt(form, 22, 33, FILE_WORKAREA, False);
  }
}

// Runs after BoxPageCommon, whose toggles it sets. For a new box they keep the off state they were
// created with. The purpose is returned so that the caller can fill its own controls in the same
// case.
int BoxPageFinish(WidRec *w, MsgRec *m, const BoxKind &k) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 0;
  if (m->widget) {
    XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
    if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), m->widget);
  }
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(), const_cast<char *>(k.help));
  int purpose = HostGetCommand();
  switch (purpose) {
    case PURPOSE_NEW:
      PageShowNewNames(r, w, k.base);
      break;
    case PURPOSE_EDIT: {
      int32_t policy = PayloadInt(w, k.repoWord);
      // Each toggle is set explicitly on or off. With XmRESIZE_GROW stored, the three get False,
      // False, True; a value missing from kPolicies leaves all of them off.
      for (int i = 0; i < 3; i++)
        XmToggleButtonSetState(r->StyleToggles[i], kPolicies[i] == policy ? True : False, False);
      // The last argument suppresses notification. Otherwise opening the page would run the
      // toggle's callback and change the record's attachments.
      XmToggleButtonSetState(BoxDialogToggle(r), PayloadInt(w, k.genaWord) ? True : False, False);
      if (BoxIsRoot(k))
        XmToggleButtonSetState(BoxWorkToggle(r), PayloadInt(w, k.workWord) ? True : False, False);
      PageShowText(r->ResNameField, w->ResName);
      break;
    }
    default:
      break;
  }
  return purpose;
}

void BoxApplyPolicy(MsgRec *m) {
  // Here `widget` is the live box, not the OK button that BoxPageFinish finds in the same field.
  // The record is left untouched; BoxReadCommon stores the policy.
  if (!m || !m->page || !IsLiveWidget(m->widget, AT)) return;
  XtVaSetValues(m->widget, XmNresizePolicy, static_cast<unsigned char>(DrawGetResizePolicy(m)),
                nullptr);
}

void BoxReadCommon(WidRec *w, MsgRec *m, const BoxKind &k) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return;
  SetPayloadInt(w, k.repoWord, DrawGetResizePolicy(m));
  SetPayloadInt(w, k.genaWord, PageToggleState(BoxDialogToggle(r)));
  if (BoxIsRoot(k)) SetPayloadInt(w, k.workWord, PageToggleState(BoxWorkToggle(r)));
}

const char *BoxParentVariable(const WidRec *w, const BoxKind &k) {
  if (!BoxIsRoot(k)) return TypeParentVariable(w);
  // A root's Owner is the container it stands for, so the holder is one level further up. A
  // missing link or identifier gives an empty string, which keeps null out of the format calls.
  CtRec *own = w && w->Owner && w->Owner->Self == w ? w->Owner : nullptr;
  const WidRec *holder = own && own->Parent ? own->Parent->Self : nullptr;
  return holder && holder->ID ? holder->ID : "";
}

// XmRESIZE_ANY is the Motif default and therefore needs no line.
void BoxGeneratePolicy(FILE *f, WidRec *w, const BoxKind &k) {
  switch (PayloadInt(w, k.repoWord)) {
    case XmRESIZE_NONE:
      WriteCode(f, "  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_NONE); n++;\n");
      break;
    case XmRESIZE_GROW:
      WriteCode(f, "  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_GROW); n++;\n");
      break;
    default:
      break;
  }
}

void BoxGenerateCreate(FILE *f, WidRec *w, const BoxKind &k, const char *dialogCall,
                       const char *boxCall) {
  const char *id = w->ID ? w->ID : "";
  // The escaped text is kept in a local string because both branches pass its c_str() to
  // WriteCode.
  std::string name = CStringLiteralText(w->ResName);
  if (PayloadInt(w, k.genaWord))
    WriteCode(f, "  %s = %s(parent, %s\"%s\", args, n);\n", id, dialogCall, NameCast(), name.c_str());
  else
    WriteCode(f, "  %s = %s(%s, %s\"%s\", args, n);\n", id, boxCall, BoxParentVariable(w, k), NameCast(),
              name.c_str());
}

void BoxGenerateManage(FILE *f, WidRec *w, const BoxKind &k) {
  if (!BoxIsRoot(k)) WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
}

// Suppose the left side is empty, the top is on the form and the right has another kind. Setting
// creates the left, skips the top and remembers the right's kind; unsetting frees the left, leaves
// the top and restores the right.
void BoxDialogAttachments(WidRec *w, CtRec *holder, bool set) {
  if (!w || !holder || !holder->Self || holder->Self->Typ != WT_DYNAMIC) return;
  if (set) {
    SideChanges &changes = Changes()[w];
    for (int side = 0; side < 4; side++) {
      AttRec *&a = w->Att[side];
      SideChange &c = changes[side];
      // Skipping before the entry is reset matters when the toggle is set twice: the second pass
      // finds every side on the form and keeps the first pass's memory.
      if (a && a->Type == ATTACH_FORM) continue; /* already attached to the form */
      c = SideChange();
      c.changed = true;
      if (!a) {
        a = DBG_NEW(AttRec);
        // After a failed allocation the slot stays null, and the undo skips it for that reason.
        if (!a) continue;
        c.created = true;
      } else {
        c.before = a->Type;
      }
      a->Type = ATTACH_FORM;
    }
  } else {
    auto it = Changes().find(w);
    if (it != Changes().end()) {
      for (int side = 0; side < 4; side++) {
        const SideChange &c = it->second[side];
        if (!c.changed || !w->Att[side]) continue;
        if (c.created)
          FreeSide(w, side);
        else
          w->Att[side]->Type = c.before;
      }
      // Once undone, the changes are forgotten, so a second unset restores nothing and the next
      // set starts from the sides as they are then.
      Changes().erase(it);
    }
  }
  HostShowAttachments(w);
}

void BoxForgetAttachments(const WidRec *w) { Changes().erase(w); }

void FileboxDialogToggleCb(Widget toggle, XtPointer client, XtPointer) {
  WidRec *w = static_cast<WidRec *>(client);
  if (!w) return;
  BoxDialogAttachments(w, w->Owner, XmToggleButtonGetState(toggle) == True);
}

// Returns 1 when the message was one of these, with the result in `answer`. The record's type
// picks the member count: 10 for the two file-selection types, 4 for others and for a null record.
int FileboxAnswerCallbacks(int msg, const WidRec *w, MsgRec *m, int *answer) {
  /* The selection boxes' call data ends after the value's length; the
     directory, mask and pattern are the file-selection box's own. */
  const bool files = w && (w->Typ == WT_FILEBOX || w->Typ == WT_FILECONT);
  const int kMemberCount = files ? kFileMemberCount : 4;
  switch (msg) {
    case MSG_GET_CALLBACKS:
      *answer = MsgAnswerItems(m, kCallbacks, kCallbackCount);
      return 1;
    case MSG_GET_CALLBACK_COUNT:
      *answer = MsgAnswerCount(m, kCallbackCount);
      return 1;
    case MSG_GET_CBS_MEMBERS:
      *answer = MsgAnswerItems(m, kMembers, kMemberCount);
      return 1;
    case MSG_GET_CBS_MEMBER:
      *answer = MsgAnswerIndexed(m, kAccess, kMemberCount);
      return 1;
    case MSG_GET_CBS_MEMBER_COUNT:
      *answer = MsgAnswerCount(m, kMemberCount);
      return 1;
    case MSG_GET_DEFAULT_CALLBACK:
      *answer = MsgAnswerText(m, "okCallback");
      return 1;
    case MSG_GET_CBS_TYPE:
      *answer = MsgAnswerText(m, "XmFileSelectionBoxCallbackStruct");
      return 1;
    default:
      return 0;
  }
}

/* ---- the file-selection box's page and code, both variants ---------------- */

int FileboxAddPage(Widget form, WidRec *w, MsgRec *m, const BoxKind &k) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  BoxPageCommon(form, w, m, k);
  // Created after the common controls but before the fill, since BoxPageFinish's purpose decides
  // whether the toggle takes the stored value.
  MinToggle(r) = CreateToggleAt(form, 1, 14, FILE_MIN_BUTTON, False);
  if (BoxPageFinish(w, m, k) == PURPOSE_EDIT)
    XmToggleButtonSetState(MinToggle(r), PayloadInt(w, FILEBOX_MIN_WORD) ? True : False, False);
  return 1;
}

// Answers 1 even without a page or a live widget; there is then simply nothing to preview.
int FileboxSetWidget(MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r || !IsLiveWidget(m->widget, AT)) return 1;
  XtVaSetValues(m->widget, XmNminimizeButtons, PageToggleState(MinToggle(r)) ? True : False,
                nullptr);
  BoxApplyPolicy(m);
  return 1;
}

// The page has no control for Size, so that word keeps its value.
int FileboxSetData(WidRec *w, MsgRec *m, const BoxKind &k) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  SetPayloadInt(w, FILEBOX_MIN_WORD, PageToggleState(MinToggle(r)));
  BoxReadCommon(w, m, k);
  return 1;
}

/* The live preview applies Size as "noResize" and Min as "minimizeButtons";
   the generated box does the same. */
int FileboxGenerate(WidRec *w, MsgRec *m, const BoxKind &k) {
  if (!m) return 1;
  FILE *f = m->file;
  // The argument lines must precede the creation line, which uses up `args` and `n`. With policy
  // XmRESIZE_ANY, Size 1 and Min 0, only the noResize line comes before the resource code.
  BoxGeneratePolicy(f, w, k);
  if (PayloadInt(w, FILEBOX_SIZE_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNnoResize, TRUE ); n++;\n");
  if (PayloadInt(w, FILEBOX_MIN_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNminimizeButtons, TRUE ); n++;\n");
  GenerateResourceCode(f, w);
  BoxGenerateCreate(f, w, k, "XmCreateFileSelectionDialog", "XmCreateFileSelectionBox");
  BoxGenerateManage(f, w, k);
  return 1;
}

// A 0 can be a real answer, such as MSG_AS_DIALOG with the toggle off, as well as the result for a
// null record.
int FileboxClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  int answer = 0;
  if (BoxAnswerCommon(msg, w, m, kFilebox, &answer)) return answer;
  if (FileboxAnswerCallbacks(msg, w, m, &answer)) return answer;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_NEW:
      return New(w);
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_ADD_DIALOG:
      return FileboxAddPage(parent, w, m, kFilebox);
    case MSG_SET_WIDGET:
      return FileboxSetWidget(m);
    case MSG_SET_DATA:
      return FileboxSetData(w, m, kFilebox);
    case MSG_GENERATE_WIDGET:
      return FileboxGenerate(w, m, kFilebox);
    default:
      return ClassFallback(WT_FILEBOX, msg, parent, w, m);
  }
}
