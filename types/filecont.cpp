/*
 * Answers the messages of a file-selection box that is the root of a dialog, and holds the
 * creation steps shared by box roots. The root's record is the Self of its own container, and the
 * container's first sub-container is the work area. BoxRootCreate makes the framed box and then a
 * new work area; BoxRootAdd makes the framed box and rebuilds the children already in the model.
 * The page, the callback lists and the generated code come from the box-widget functions, which
 * are steered by kFilecont.
 */
#include "types/filecont.h"

#include "types/host.h"
#include "foundation/dbg.h"
#include "model/geometry.h"
#include "model/project.h"
#include "types/contkit.h"
#include "types/manager.h"
#include "types/static.h"
#include "types/typetable.h"
#include <Xm/FileSB.h>
#include <Xm/ToggleB.h>

#define AT __FILE__, __LINE__

namespace {

const PayloadField kFilecontFields[] = {
    {"Filecont.Size", FILEBOX_SIZE_WORD, PAYLOAD_FLAG},
    {"Filecont.Min", FILEBOX_MIN_WORD, PAYLOAD_FLAG},
    {"Filecont.RePo", FILEBOX_REPO_WORD, PAYLOAD_INT},
    {"Filecont.GenA", FILEBOX_GENA_WORD, PAYLOAD_FLAG},
    {"Filecont.Work", FILEBOX_WORK_WORD, PAYLOAD_FLAG},
};

// The work word, 4, is not negative, so BoxIsRoot holds and the shared steps also handle the
// work-area flag. The payload table therefore has five words.
const BoxKind kFilecont = {WT_FILECONT,       "fileSelectionBox", "Widgets_dialogs.html#1077",
                           FILEBOX_REPO_WORD, FILEBOX_GENA_WORD,  FILEBOX_WORK_WORD};

const char *const kHelpFuncs[] = {
    "XmFileSelectionDoSearch(Widget widget, XmString dirmask)",
    "XmFileSelectionBoxGetChild(parent, XmDIALOG_APPLY_BUTTON)",
    "XmFileSelectionBoxGetChild(parent, XmDIALOG_CANCEL_BUTTON)",
    "XmFileSelectionBoxGetChild(parent, XmDIALOG_DEFAULT_BUTTON)",
    "XmFileSelectionBoxGetChild(parent, XmDIALOG_DIR_LIST)",
    "XmFileSelectionBoxGetChild(parent, XmDIALOG_DIR_LIST_LABEL)",
    "XmFileSelectionBoxGetChild(parent, XmDIALOG_FILTER_LABEL)",
    "XmFileSelectionBoxGetChild(parent, XmDIALOG_FILTER_TEXT)",
    "XmFileSelectionBoxGetChild(parent, XmDIALOG_HELP_BUTTON)",
    "XmFileSelectionBoxGetChild(parent, XmDIALOG_LIST)",
    "XmFileSelectionBoxGetChild(parent, XmDIALOG_LIST_LABEL)",
    "XmFileSelectionBoxGetChild(parent, XmDIALOG_OK_BUTTON)",
    "XmFileSelectionBoxGetChild(parent, XmDIALOG_SELECTION_LABEL)",
    "XmFileSelectionBoxGetChild(parent, XmDIALOG_SEPARATOR)",
    "XmFileSelectionBoxGetChild(parent, XmDIALOG_TEXT)",
    "XmFileSelectionBoxGetChild(parent, XmDIALOG_WORK_AREA)"};
// Taken from the array, so the count and the bound for single lookups follow when an entry is
// added.
constexpr int kHelpFuncCount = sizeof kHelpFuncs / sizeof kHelpFuncs[0];

// Null unless the record is its container's own. A record merely placed in a container also has an
// Owner, and taking that one would act on the wrong container.
CtRec *OwnCt(const WidRec *w) { return w && w->Owner && w->Owner->Self == w ? w->Owner : nullptr; }

/* The live widget of the work area's frame record, or null. */
Widget WorkAreaFrame(const WidRec *w) {
  CtRec *ct = OwnCt(w);
  // Relies on the work area being the first entry of the sub-container list.
  CtRec *area = ct ? ct->Subs : nullptr;
  return area && area->Frame ? area->Frame->Live : nullptr;
}

/* The preview's text field takes no input. */
void ReadOnlyText(Widget box, BoxChildFn child) {
  if (!box || !child) return;
  Widget text = child(box, XmDIALOG_TEXT);
  // The text child belongs to the box and is only adjusted; hiding the cursor as well keeps it
  // from looking editable.
  if (text) XtVaSetValues(text, XmNeditable, False, XmNcursorPositionVisible, False, nullptr);
}

int New(WidRec *w) {
  // Also sets the work-area flag to 0, so a new root starts with its work area hidden.
  BoxNew(w, kFilecont);
  SetPayloadInt(w, FILEBOX_SIZE_WORD, 0);
  SetPayloadInt(w, FILEBOX_MIN_WORD, 0);
  return 1;
}

int AddFull(Widget parent, WidRec *w, MsgRec *m) {
  std::vector<Arg> args;
  // The frame around the box carries the position, so the box sits at 0, 0 inside it.
  TypeAddArg(args, XmNx, 0);
  TypeAddArg(args, XmNy, 0);
  // X allows no zero-sized window: a width of 0 becomes 1, while 340 stays 340.
  TypeAddArg(args, XmNwidth, static_cast<Dimension>(GetWidgetWidth(w) ? GetWidgetWidth(w) : 1));
  TypeAddArg(args, XmNheight, static_cast<Dimension>(GetWidgetHeight(w) ? GetWidgetHeight(w) : 1));
  TypeAddArg(args, XmNnoResize, PayloadInt(w, FILEBOX_SIZE_WORD) ? True : False);
  TypeAddArg(args, XmNminimizeButtons, PayloadInt(w, FILEBOX_MIN_WORD) ? True : False);
  TypeAddArg(args, XmNresizePolicy, PayloadInt(w, FILEBOX_REPO_WORD));
  return BoxRootAdd(parent, w, m, kFilecont, "fileSelectionBox", XmCreateFileSelectionBox, args,
                    XmFileSelectionBoxGetChild);
}

// Passes just the extent; Size, Min and the resize policy are applied when AddFull builds the box.
int CreateBare(Widget parent, WidRec *w, MsgRec *m) {
  std::vector<Arg> args;
  TypeAddArg(args, XmNwidth, static_cast<Dimension>(GetWidgetWidth(w) ? GetWidgetWidth(w) : 1));
  TypeAddArg(args, XmNheight, static_cast<Dimension>(GetWidgetHeight(w) ? GetWidgetHeight(w) : 1));
  return BoxRootCreate(parent, w, m, kFilecont, "fileSelectionBox", XmCreateFileSelectionBox, args,
                       XmFileSelectionBoxGetChild);
}

}  // namespace

const PayloadTable kFilecontPayload = {"filecont", 5, kFilecontFields,
                                       PayloadFieldCount(kFilecontFields)};

// Needs a live box in `w`, since the work area is created beneath it. A record that isn't its
// container's own gets no work area.
void FilecontCreateWorkArea(WidRec *w) {
  CtRec *box = OwnCt(w);
  if (!box) return;
  WidRec *area = NewWidget(nullptr);
  CtRec *ct = area ? NewContainer() : nullptr;
  if (!ct) {
    // Without a container the new area record has no owner yet, so it is given back here and the
    // box goes on without a work area.
    DbgFree(area, AT);
    return;
  }
  ct->Self = area;
  ct->Parent = box;
  AddContainer(ct);
  area->Left = 0;
  area->Top = 0;
  area->Right = 100;
  area->Bottom = 100;
  area->Typ = WT_DYNAMIC;
  // Together with ct->Self this makes the area its container's own record, the relation OwnCt
  // tests.
  area->Owner = ct;
  {
    // MSG_NEW has to fill in the type's defaults before the widget is created from the record. The
    // block ends the guarded message's life before that next step.
    MsgGuard m;
    ClassMessageOrWarn(MSG_NEW, w->Live, area, m.get());
  }
  ClassMessageOrWarn(MSG_CREATE_WIDGET, w->Live, area, nullptr);
  // The record and its container stay in the model; there is just no widget to show or hide.
  if (!area->Live) return;
  // Asked as a message because no BoxKind is passed in. A freshly made root answers 0 and takes
  // the second branch, which hides the frame and not just the form inside it.
  if (ClassMessage(MSG_HAS_WORK_AREA, nullptr, w, nullptr) == 1) {
    XtManageChild(area->Live);
    HostAddCrossingHandlers(area->Live);
  } else if (Widget frame = WorkAreaFrame(w)) {
    XtUnmanageChild(frame);
  }
}

int BoxRootAdd(Widget parent, WidRec *w, MsgRec *m, const BoxKind &k, const char *name,
               TypeCreateFn create, std::vector<Arg> &args, BoxChildFn child) {
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  if (!ContAddInFrame(parent, w, m, "ERROR IN MSG_ADD_WIDGET (filebox)", name, create, args))
    return 0;
  ReadOnlyText(w->Live, child);
  // Comes after the box is live, as the children are built inside it, and before the test below,
  // which needs the work area's frame to exist.
  ManagerAddContainer(w);
  if (!PayloadInt(w, k.workWord))
    if (Widget frame = WorkAreaFrame(w)) XtUnmanageChild(frame);
  return 1;
}

int BoxRootCreate(Widget parent, WidRec *w, MsgRec *m, const BoxKind &, const char *name,
                  TypeCreateFn create, std::vector<Arg> &args, BoxChildFn child) {
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  if (!ContCreateInFrame(parent, w, m, name, create, args)) return 0;
  ReadOnlyText(w->Live, child);
  // Creates a fresh area, whereas BoxRootAdd rebuilds one that the model already holds.
  FilecontCreateWorkArea(w);
  return 1;
}

void FilecontDialogToggleCb(Widget toggle, XtPointer client, XtPointer) {
  WidRec *w = static_cast<WidRec *>(client);
  CtRec *own = OwnCt(w);
  if (!own) return;
  // The attachments are the root's, but what counts is the container around the root's own one. If
  // there is none, BoxDialogAttachments does nothing.
  BoxDialogAttachments(w, own->Parent, XmToggleButtonGetState(toggle) == True);
}

// Follows the same order as the box widget's dispatch and adds the help-function messages. For
// MSG_ADD_DIALOG, `parent` is the form of the page.
int FilecontClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  int answer = 0;
  if (BoxAnswerCommon(msg, w, m, kFilecont, &answer)) return answer;
  if (FileboxAnswerCallbacks(msg, w, m, &answer)) return answer;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_NEW:
      return New(w);
    case MSG_ADD_WIDGET:
      return AddFull(parent, w, m);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w, m);
    case MSG_ADD_DIALOG:
      return FileboxAddPage(parent, w, m, kFilecont);
    case MSG_SET_WIDGET:
      return FileboxSetWidget(m);
    case MSG_SET_DATA:
      return FileboxSetData(w, m, kFilecont);
    case MSG_GENERATE_WIDGET:
      return FileboxGenerate(w, m, kFilecont);
    case MSG_GET_HELPFUNCS:
      return MsgAnswerItems(m, kHelpFuncs, kHelpFuncCount);
    case MSG_GET_HELPFUNC_COUNT:
      return MsgAnswerCount(m, kHelpFuncCount);
    case MSG_GET_HELPFUNC:
      return MsgAnswerIndexed(m, kHelpFuncs, kHelpFuncCount);
    default:
      return ClassFallback(WT_FILECONT, msg, parent, w, m);
  }
}
