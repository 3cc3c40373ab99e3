/*
 * Answers the messages sent to a label record: builds its live Motif widget, fills and reads back
 * its attribute page, and writes its C code and resource lines. LabelClassMessage picks a handler
 * by message and passes the rest to ClassFallback. The handlers keep no variables between calls;
 * what they share is the record's payload words and the page record that comes with the message.
 * AddDialog has to run first on a page, because it stores the toggles and the text field that
 * SetWidget reads for the preview and SetData reads for the record. Generation then works from the
 * stored words alone, not from the page.
 */
#include "types/label.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/freelabel.h"
#include "model/geometry.h"
#include "model/project.h"
#include "model/resname.h"
#include "model/resources.h"
#include "types/manager.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/ToggleB.h>

#include <vector>

#define AT __FILE__, __LINE__

namespace {

/* Every key is required: a load without one ends with the label's code. */
constexpr int kLabelReadCode = 130;

// The last row leaves its read code out, so that member is zero there and not 130 as in the four
// rows above.
const PayloadField kLabelFields[] = {
    {"Lbl.Lbl", LABEL_TEXT_WORD, PAYLOAD_TEXT, 0, kLabelReadCode},
    {"Lbl.RSze", LABEL_RECOMPUTE_WORD, PAYLOAD_FLAG, 0, kLabelReadCode},
    {"Lbl.Algn", LABEL_ALIGN_WORD, PAYLOAD_INT, 0, kLabelReadCode},
    {"Lbl.Gad", LABEL_GADGET_WORD, PAYLOAD_FLAG, 0, kLabelReadCode},
    {"Lbl.Resource", LABEL_RESOURCE_WORD, PAYLOAD_FLAG, 0},
};

// Both callback answers in LabelClassMessage pass the count 2 as a literal, so a name added here
// needs both changed.
const char *const kCallbacks[] = {"destroyCallback", "helpCallback"};

// May return null, which is why the generators test TypeTextSet before they format the text.
// Callers here do not free the result.
const char *Text(const WidRec *w) { return PayloadText(w, LABEL_TEXT_WORD); }

int New(WidRec *w) {
  TypeNameRecord(w, "label");
  // Has to be set explicitly: a word of 0 would mean XmALIGNMENT_BEGINNING.
  SetPayloadInt(w, LABEL_ALIGN_WORD, XmALIGNMENT_CENTER);
  SetPayloadInt(w, LABEL_RECOMPUTE_WORD, 1);
  /* Placed without its page, the label shows the name it is generated
     under. */
  TypeShowNameAsLabel(w, Text(w), false);
  return 1;
}

/* The bare label while it is placed. */
int CreateBare(Widget parent, WidRec *w) {
  // Only the place comes from the record. The size is left to the widget even when the record has
  // recompute off, and no label string is passed, so Motif shows the widget name "label".
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  TypeAddArg(args, XmNrecomputeSize, True);
  // The user data leads from the live widget back to its record.
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  Cardinal n = static_cast<Cardinal>(args.size());
  // The gadget flag counts here, unlike in AddFull, so the placed label can be a windowless
  // gadget.
  if (PayloadInt(w, LABEL_GADGET_WORD))
    w->Live = XmCreateLabelGadget(parent, const_cast<char *>("label"), args.data(), n);
  else
    w->Live = XmCreateLabel(parent, const_cast<char *>("label"), args.data(), n);
  w->Outer = nullptr;
  return w->Live ? 1 : 0;
}

/* The full preview: always a widget. */
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  // Reserves two slots for each resource and 30 for the fixed arguments; 5 resources give 5 * 2 +
  // 30 = 40. The vector is still empty after this.
  args.reserve(static_cast<size_t>(CountResources(w)) * 2 + 30);
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  // Either the label sizes itself or it gets the stored width, with 0 raised to 1. No height is
  // passed in either case.
  if (PayloadInt(w, LABEL_RECOMPUTE_WORD))
    TypeAddArg(args, XmNrecomputeSize, True);
  else
    TypeAddArg(args, XmNwidth, GetWidgetWidth(w) ? GetWidgetWidth(w) : 1);
  // The widget keeps its own copy of the compound string, so this one is freed right after
  // creation, before the test for failure, and does not leak when no widget was made.
  XmString label = TypeCompound(TypeShownLabel(Text(w), w->ResName));
  TypeAddArg(args, XmNlabelString, reinterpret_cast<XtArgVal>(label));
  TypeAddArg(args, XmNalignment, PayloadInt(w, LABEL_ALIGN_WORD));
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeCreateWithResources(parent, w, "label", XmCreateLabel, args);
  XmStringFree(label);
  if (!w->Live) return 0;
  w->Outer = nullptr;
  // An empty action list replaces the widget's own binding for button 2, which in Motif starts a
  // drag of the label.
  XtOverrideTranslations(w->Live, XtParseTranslationTable("<Btn2Down>:   "));
  return 1;
}

/* ---- the attribute page ------------------------------------------------ */

Widget &GadgetToggle(AttrDialogRec *r) { return r->PageFlags[0]; }
// These accessors return references into the page record, so the slot that AddDialog assigns is
// the very one that SetWidget and SetData read later.
Widget &RecomputeToggle(AttrDialogRec *r) { return r->PageFlags[2]; }
Widget &LabelField(AttrDialogRec *r) { return r->PageText; }

// Creates the controls, links them for the keyboard, then fills them according to the current
// command. In this message m->widget is the control that gets the OK callback; in SetWidget the
// same member is the live label.
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  GadgetToggle(r) = CreateToggleAt(form, 1, 14, GADGET, False);
  RecomputeToggle(r) = CreateToggleAt(form, 17, 11, RECOMPUTE_SIZE, True);
  CreateLabelAt(form, 17, 8, PUSH_LABEL);
  LabelField(r) = CreateTextAt(form, 24, 38, 8, 255);
  HostSetLabelTextField(LabelField(r));
  Widget editor = CreatePushAt(form, 22, 24, 8, 11, ENTRY_EDITOR);
  // Tying top and bottom to the text field gives the editor button the field's height.
  XtVaSetValues(editor, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, LabelField(r),
                XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, LabelField(r),
                nullptr);
  Widget align[3];
  Widget box = PageAlignmentBox(r, form, 22, 38, 23, -1, align);
  XtVaSetValues(box, XmNuserData, static_cast<XtArgVal>(1), nullptr);

  XtAddCallback(editor, XmNactivateCallback, ScratchEditorCb, nullptr);
  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  // Together with the next line this makes a chain: Return in the id field goes to the label
  // field, and from there to m->widget, whose activation runs the OK callback.
  if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), LabelField(r));
  if (m->widget) XtAddCallback(LabelField(r), XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets.html#1100"));

  // A new label keeps the toggle states given at creation, gadget off and recompute on. An edited
  // one takes them from its record. Other commands leave the controls as created.
  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      PageShowNewNames(r, w, "label");
      XmToggleButtonSetState(align[0], True, False);
      SetPayloadInt(w, LABEL_RESOURCE_WORD, 0);
      break;
    case PURPOSE_EDIT:
      XmToggleButtonSetState(RecomputeToggle(r), PayloadInt(w, LABEL_RECOMPUTE_WORD) ? True : False,
                             False);
      PageShowText(LabelField(r), Text(w));
      PageShowText(r->ResNameField, w->ResName);
      VisDialog_SetAlignment(nullptr, PayloadInt(w, LABEL_ALIGN_WORD), align[0], align[1],
                             align[2]);
      PageShowGadget(GadgetToggle(r), w, PayloadInt(w, LABEL_GADGET_WORD));
      break;
    default:
      break;
  }
  return 1;
}

/* An emptied field keeps the stored text (MSG_SET_DATA), and without one
   the label shows its name, as the program will. */
int SetWidget(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  Widget live = m ? m->widget : nullptr;
  // Without a page or a live preview there is nothing to refresh, and the message still counts as
  // handled.
  if (!r || !IsLiveWidget(live, AT)) return 1;
  OwnedText text(PageFieldText(LabelField(r)));
  const std::string name = TypePageResName(r, w);
  // The calls nest to give three choices in order: field text, stored text, name. With an empty
  // field and "Open" stored the preview shows "Open"; with both empty and the name "label3" it
  // shows "label3".
  XmString label = TypeCompound(TypeShownLabel(text.get(), TypeShownLabel(Text(w), name.c_str())));
  // The gadget toggle is not applied, since a live widget cannot change its class.
  XtVaSetValues(live, XmNrecomputeSize, PageToggleState(RecomputeToggle(r)) ? True : False,
                XmNalignment, VisDialog_GetAlignment(r->PageChoice), XmNlabelString, label,
                nullptr);
  XmStringFree(label);
  return 1;
}

int SetData(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  // This copy has to end in one place: it is handed to SetPayloadText, after which it is not freed
  // here, or it is freed in the else branch.
  char *text = PageFieldText(LabelField(r));
  if (TypeTextSet(text))
    SetPayloadText(w, LABEL_TEXT_WORD, text);
  else
    DbgFree(text, AT); /* an emptied field keeps the stored text */
  SetPayloadInt(w, LABEL_ALIGN_WORD, VisDialog_GetAlignment(r->PageChoice));
  SetPayloadInt(w, LABEL_RECOMPUTE_WORD, PageToggleState(RecomputeToggle(r)));
  SetPayloadInt(w, LABEL_GADGET_WORD, PageGadgetValue(GadgetToggle(r), w));
  return 1;
}

/* ---- position ----------------------------------------------------------- */

int PositionCode(const WidRec *w) {
  // A label that sizes itself has its width and height set by its text, so only x and y count as
  // its position.
  return PayloadInt(w, LABEL_RECOMPUTE_WORD) ? POS_XY : POS_XYWH;
}

// The code must be in m->state before the manager's handler is called; GeneratePosition follows
// the same order.
int SetPosition(WidRec *w, MsgRec *m) {
  if (!m) {
    XtWarning("LableSetPosition: MSG is NULL !!!");
    return 0;
  }
  m->state = PositionCode(w);
  return ManagerSetPosition(w, m);
}

int GeneratePosition(WidRec *w, MsgRec *m) {
  if (!m) return 0;
  m->state = PositionCode(w);
  return ManagerGeneratePosition(w, m);
}

/* ---- generated code ----------------------------------------------------- */

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  PrjRec *prj = GetCurrentProject();
  // The text enters the C code only with this option on. GenerateResources writes it as a resource
  // line whatever the option says.
  bool genLan = prj && prj->Options && prj->Options->GenLan;
  const char *text = Text(w);
  if (genLan && TypeTextSet(text)) {
    WriteCode(f, "  tmpLabelString =  XmStringCreateLtoR(%s\"", NameCast());
    WriteEscapedString(text, f);
    // Text that contains a newline gets a space before the closing quote.
    WriteCode(
        f, HasNewline(text) ? " \", XmFONTLIST_DEFAULT_TAG);\n" : "\", XmFONTLIST_DEFAULT_TAG);\n");
    WriteCode(f, "  XtSetArg(args[n], XmNlabelString, tmpLabelString); n++;\n");
  }
  // Quick help forces a widget. The flag is cleared in the record itself, so the change outlasts
  // this call, and it has to happen before the creation function is chosen below.
  if (TypeHasQuickHelp(w)) SetPayloadInt(w, LABEL_GADGET_WORD, 0);
  if (PayloadInt(w, LABEL_RECOMPUTE_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNrecomputeSize, TRUE ); n++;\n");
  WriteCode(f, "  XtSetArg(args[n], XmNalignment, %d ); n++;\n", PayloadInt(w, LABEL_ALIGN_WORD));
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = %s(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "",
            PayloadInt(w, LABEL_GADGET_WORD) ? "XmCreateLabelGadget" : "XmCreateLabel",
            TypeParentVariable(w), NameCast(), CStringLiteralText(w->ResName).c_str());
  // Comes after the creation call in the generated program, because that call still reads
  // tmpLabelString through args.
  if (NeedFreeLabelString(prj, text)) WriteCode(f, "  XmStringFree(tmpLabelString);\n");
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

// A record without text gets no line. With the path "main.label1" and the text "Open" the line is
// "main.label1.labelString:   Open"; a null path leaves the part before the dot empty.
int GenerateResources(WidRec *w, MsgRec *m) {
  if (!m || !TypeTextSet(Text(w))) return 1;
  OwnedText path(GetResourcePath(w));
  WriteCode(m->file, "%s.labelString:   %s\n", path ? path.get() : "",
            XrmValueText(Text(w)).c_str());
  return 1;
}

}  // namespace

const PayloadTable kLabelPayload = {"label", LABEL_WORDS, kLabelFields,
                                    PayloadFieldCount(kLabelFields)};

/* Save, load, copy and free go through the payload table (base handler). */
int LabelClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  switch (msg) {
    case MSG_NEW:
      return New(w);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_ADD_DIALOG:
      return AddDialog(parent, w, m);
    case MSG_SET_WIDGET:
      return SetWidget(w, m);
    case MSG_SET_DATA:
      return SetData(w, m);
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_GENERATE_RESOURCES:
      return GenerateResources(w, m);
    case MSG_SET_POSITION:
      return SetPosition(w, m);
    case MSG_GENERATE_POSITION:
      return GeneratePosition(w, m);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kCallbacks, 2);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, 2);
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmAnyButtonCallbackStruct");
    case MSG_GET_DEFAULT_CALLBACK:
      return MsgAnswerText(m, "destroyCallback");
    // The answer points at the record's own text and may be null, so it holds only as long as the
    // record keeps that text.
    case MSG_GET_LABEL_RESOURCE:
      if (!m) return 0;
      m->resName = "labelString";
      m->resValue = Text(w);
      return 1;
    default:
      return ClassFallback(WT_LABEL, msg, parent, w, m);
  }
}
