/*
 * Implements the toggle button type of the interface builder, from the preview widget to the
 * generated Motif code. ToggleClassMessage is the entry point and sends each message to a handler
 * that works on the record's payload words. On the attribute page, AddDialog builds and fills the
 * controls, SetWidget tries the page's values on the live toggle, and SetData then stores them in
 * the payload, from which Generate and its helpers write code. The controls are kept in the page's
 * AttrDialogRec, except the "Pixmaps" menu in g_option, so SetData must run while the page
 * AddDialog built last is still open. A pixmap file chooser sits in front, usable by other pages
 * through OpenPixmapChooser and PixmapChooserOk.
 */
#include "types/toggle.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/kittext.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/defaults.h"
#include "model/freelabel.h"
#include "model/geometry.h"
#include "model/project.h"
#include "model/resname.h"
#include "model/resources.h"
#include "types/extrakit.h"
#include "types/manager.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/DialogS.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>
#include <Xm/XQuon.h>

#include <string>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

/* The chooser kind of a per-user directory default: "Load_Bitmap", warning
   when nothing is selected. */
ExtraChooserKind KindOf(const char *dirDefault) {
  return {"Load_Bitmap", dirDefault, true, LOAD_PIX};
}

// Cancel takes the dialog down without touching the text field or the stored directory.
void DestroyChooserCb(Widget dialog, XtPointer, XtPointer) { ExtraDestroyChooser(dialog); }

}  // namespace

// The default's name must be the same here and in ToggleChoosePixmapOkCb: one side reads the
// starting directory from it, the other stores the directory there.
void ToggleChoosePixmapCb(Widget button, XtPointer field, XtPointer) {
  OpenPixmapChooser(button, field, TOGGLE_DIR_DEFAULT, ToggleChoosePixmapOkCb);
}

void ToggleChoosePixmapOkCb(Widget dialog, XtPointer field, XtPointer call) {
  PixmapChooserOk(dialog, field, call, TOGGLE_DIR_DEFAULT);
}

// The text field travels as client data to the OK callback, so this function never looks at it.
// The kind is a local variable, and PixmapChooserOk therefore builds its own from the same default
// name.
void OpenPixmapChooser(Widget button, XtPointer field, const char *dirDefault, XtCallbackProc ok) {
  if (!button) return;
  ExtraChooserKind kind = KindOf(dirDefault);
  Widget dialog = ExtraCreateChooser(XtParent(button), &kind);
  XtAddCallback(dialog, XmNokCallback, ok, field);
  XtAddCallback(dialog, XmNcancelCallback, DestroyChooserCb, nullptr);
  XtManageChild(dialog);
}

void PixmapChooserOk(Widget dialog, XtPointer field, XtPointer call, const char *dirDefault) {
  ExtraChooserKind kind = KindOf(dirDefault);
  // The choice is read from the dialog, so this has to come before the dialog is destroyed.
  ExtraChooserTake(dialog, static_cast<Widget>(field), call, &kind);
  ExtraDestroyChooser(dialog);
}

/* ---- the toggle-button type ---------------------------------------------- */

namespace {

// Rows follow the order of the project file, not of the payload words: "Tg.IndiC" comes second but
// fills word 4, and "Tg.IndiVis" fills word 8. The word constant ties a row to its value, so rows
// and words can't be matched by position.
const PayloadField kToggleFields[] = {
    {"Tg.Lbl", TOGGLE_LABEL_WORD, PAYLOAD_TEXT, 0, 120},
    {"Tg.IndiC", TOGGLE_SET_WORD, PAYLOAD_FLAG, 0, 120},
    {"Tg.Visi", TOGGLE_VISI_WORD, PAYLOAD_FLAG, 0, 120},
    {"Tg.Gad", TOGGLE_GADGET_WORD, PAYLOAD_FLAG, 0, 120},
    {"Tg.Resource", TOGGLE_RESOURCE_WORD, PAYLOAD_FLAG, 0},
    {"Tg.IndiVis", TOGGLE_INDICATOR_WORD, PAYLOAD_FLAG, 1},
    {"Tg.Alignment", TOGGLE_ALIGN_WORD, PAYLOAD_INT, 0, 0, nullptr, "Tg.Align"},
    {"Tg.PixName", TOGGLE_PIXNAME_WORD, PAYLOAD_TEXT},
    {"Tg.SelName", TOGGLE_SELNAME_WORD, PAYLOAD_TEXT},
    {"Tg.ReSize", TOGGLE_RESIZE_WORD, PAYLOAD_INT, 0},
    {"Tg.PixF", TOGGLE_PIXF_WORD, PAYLOAD_INT, 1},
    {"Tg.SelF", TOGGLE_SELF_WORD, PAYLOAD_INT, 1},
    {"Tg.Incl", TOGGLE_INCL_WORD, PAYLOAD_FLAG, 1},
    {"Tg.InsName", TOGGLE_INSNAME_WORD, PAYLOAD_TEXT},
};

// ToggleClassMessage repeats the length 2 of this list in three answers; a new entry needs all
// three changed.
const char *const kHelpFuncs[] = {
    "XmToggleButtonGetState(Widget widget)",
    "XmToggleButtonSetState(Widget widget, Boolean state, Boolean notify)"};

/* The "Pixmaps" option menu of the open page, read back on OK. */
Widget g_option = nullptr;

const char *Label(const WidRec *w) { return PayloadText(w, TOGGLE_LABEL_WORD); }

// Gives 0 for a null or empty name as well as for a file that does not load, so callers may pass
// an unset selection name without testing it.
Pixmap LoadPixmap(Widget ref, const char *file) { return TypeLoadPicture(ref, file); }

int New(WidRec *w) {
  // The name must exist before TypeShowNameAsLabel below, which does nothing for a record without
  // one.
  TypeNameRecord(w, "toggleButton");
  SetPayloadInt(w, TOGGLE_ALIGN_WORD, XmALIGNMENT_BEGINNING);
  SetPayloadInt(w, TOGGLE_INDICATOR_WORD, 1);
  SetPayloadInt(w, TOGGLE_RESIZE_WORD, 1);
  SetPayloadInt(w, TOGGLE_PIXF_WORD, 1);
  SetPayloadInt(w, TOGGLE_SELF_WORD, 1);
  SetPayloadInt(w, TOGGLE_INCL_WORD, 1);
  /* Placed without its page, the toggle shows the name it is generated
     under. */
  TypeShowNameAsLabel(w, Label(w), false);
  return 1;
}

/* The bare toggle while it is placed. */
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNalignment, XmALIGNMENT_BEGINNING);
  // The user data leads from the widget back to its record; AddFull sets the same link.
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  w->Live = XmCreateToggleButton(parent, const_cast<char *>("toggleButton"), args.data(),
                                 static_cast<Cardinal>(args.size()));
  w->Outer = nullptr;
  return w->Live ? 1 : 0;
}

/* The full preview: always a widget, never the gadget form; the
   insensitive pixmap is not shown. */
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  // Reserves room for the fixed arguments here and for the two slots per resource that
  // TypeCreateWithResources adds, so the vector need not move while it grows.
  args.reserve(static_cast<size_t>(CountResources(w)) * 2 + 30);
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  // With recompute size on, Motif takes the size from the contents, so no width or height is
  // passed. Otherwise the stored size counts, and alignment matters because the toggle can be
  // wider than its label. A stored size of 0 becomes 1, since Xt refuses to realize a widget of
  // zero width or height.
  if (PayloadInt(w, TOGGLE_RESIZE_WORD)) {
    TypeAddArg(args, XmNrecomputeSize, True);
  } else {
    TypeAddArg(args, XmNalignment, PayloadInt(w, TOGGLE_ALIGN_WORD));
    TypeAddArg(args, XmNwidth, static_cast<Dimension>(GetWidgetWidth(w) ? GetWidgetWidth(w) : 1));
    TypeAddArg(args, XmNheight,
               static_cast<Dimension>(GetWidgetHeight(w) ? GetWidgetHeight(w) : 1));
  }
  TypeAddArg(args, XmNindicatorOn, PayloadInt(w, TOGGLE_INDICATOR_WORD) ? True : False);
  XmString label = TypeCompound(TypeShownLabel(Label(w), w->ResName));
  TypeAddArg(args, XmNlabelString, reinterpret_cast<XtArgVal>(label));
  // The selection pixmap is looked at only when a label pixmap is named. If the label file does
  // not load, the label type stays as it was and the toggle shows its text.
  if (TypeTextSet(PayloadText(w, TOGGLE_PIXNAME_WORD))) {
    if (Pixmap pix = LoadPixmap(parent, PayloadText(w, TOGGLE_PIXNAME_WORD))) {
      TypeAddArg(args, XmNlabelType, XmPIXMAP);
      TypeAddArg(args, XmNlabelPixmap, pix);
    }
    if (Pixmap sel = LoadPixmap(parent, PayloadText(w, TOGGLE_SELNAME_WORD)))
      TypeAddArg(args, XmNselectPixmap, sel);
  }
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeCreateWithResources(parent, w, "toggleButton", XmCreateToggleButton, args);
  // The argument list holds only a pointer to the string, so it can be freed only after creation,
  // when the widget has its own copy.
  XmStringFree(label);
  if (!w->Live) return 0;
  w->Outer = nullptr;
  /* A button-2 press runs no action of the toggle: it opens the page. */
  XtOverrideTranslations(w->Live, XtParseTranslationTable("<Btn2Down>:   "));
  // The last argument is False so that setting the initial state runs no valueChanged callbacks.
  if (PayloadInt(w, TOGGLE_SET_WORD)) XmToggleButtonSetState(w->Live, True, False);
  return 1;
}

/* ---- the attribute page ------------------------------------------------ */

Widget &GadgetToggle(AttrDialogRec *r) { return r->PageFlags[0]; }
// Like its neighbours, this returns a reference into the shared page record: AddDialog assigns the
// new control through it, and SetWidget and SetData read the same slot back. No two of them may
// use the same index of one array.
Widget &RecomputeToggle(AttrDialogRec *r) { return r->PageFlags[1]; }
Widget &SetToggle(AttrDialogRec *r) { return r->PageFlags[2]; }
Widget &IndicatorToggle(AttrDialogRec *r) { return r->PageFlags[3]; }
Widget &LabelField(AttrDialogRec *r) { return r->PageText; }
Widget &PixField(AttrDialogRec *r) { return r->PageFields[0]; }
Widget &SelField(AttrDialogRec *r) { return r->PageFields[1]; }
Widget &InsField(AttrDialogRec *r) { return r->PageFields[2]; }

// Runs in three steps: create the controls, connect their callbacks, then fill them according to
// the host's command. Without a form or a page record nothing is built and the answer is 0.
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  PrjRec *prj = GetCurrentProject();
  // The project option only gives the starting state. For a new toggle it stands until the user
  // changes it; for an edit PageShowGadget replaces it with the record's own value.
  int useGadgets = prj && prj->Options && prj->Options->USeG;
  GadgetToggle(r) = CreateToggleAt(form, 1, 14, GADGET, useGadgets ? True : False);
  RecomputeToggle(r) = CreateToggleAt(form, 1, 16, RECOMPUTE_SIZE, False);
  CreateLabelAt(form, 17, 8, PUSH_LABEL);
  LabelField(r) = CreateTextAt(form, 24, 38, 8, 255);
  HostSetLabelTextField(LabelField(r));
  Widget editor = CreatePushAt(form, 22, 24, 8, 10, ENTRY_EDITOR);
  // Both attachments point at the label field, so the editor button keeps the field's top and
  // bottom edges even when the font makes the field taller.
  XtVaSetValues(editor, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, LabelField(r),
                XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, LabelField(r),
                nullptr);
  Widget pixButton = CreatePushAt(form, 17, 23, 11, 13, TOGGLE_BITMAP);
  PixField(r) = CreateTextAt(form, 24, 38, 11, 255);
  Widget selButton = CreatePushAt(form, 17, 23, 13, 15, TOGGLE__ACTIVE_BITMAP);
  SelField(r) = CreateTextAt(form, 24, 38, 13, 255);
  Widget insButton = CreatePushAt(form, 17, 23, 15, 17, PUSH_INSENSITIVE_PIXMAP);
  InsField(r) = CreateTextAt(form, 24, 38, 15, 255);
  // The menu has no slot in the page record. SetData reads it back through g_option, which refers
  // to the page built last.
  KeepWidget(&g_option, PagePixmapOptionMenu(form, 22, 38, 19, 1));
  Widget align[3];
  PageAlignmentBox(r, form, 22, 38, 23, -1, align);
  SetToggle(r) = CreateToggleAt(form, 10, 14, TOGGLE_SET, False);
  IndicatorToggle(r) = CreateToggleAt(form, 10, 11, TOGGLE_VISIBLE, False);

  // In this message m->widget is the control that gets the OK callback, while SetWidget finds the
  // live toggle in the same member. Return in the ID field moves the focus to the label field, and
  // Return there moves it on to this control.
  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  XtAddCallback(editor, XmNactivateCallback, ScratchEditorCb, nullptr);
  // One callback serves all three buttons because each passes its own text field as client data.
  // The fields must already exist here, since the widget itself is passed and not its slot.
  XtAddCallback(pixButton, XmNactivateCallback, ToggleChoosePixmapCb, PixField(r));
  XtAddCallback(selButton, XmNactivateCallback, ToggleChoosePixmapCb, SelField(r));
  XtAddCallback(insButton, XmNactivateCallback, ToggleChoosePixmapCb, InsField(r));
  if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), LabelField(r));
  if (m->widget) XtAddCallback(LabelField(r), XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets.html#1212"));

  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      // A new page does not read the payload: the visible indicator and the first alignment are
      // set by hand, to the same values New stores.
      PageShowNewNames(r, w, "toggleButton");
      XmToggleButtonSetState(IndicatorToggle(r), True, False);
      XmToggleButtonSetState(align[0], True, False);
      SetPayloadInt(w, TOGGLE_RESOURCE_WORD, 0);
      break;
    case PURPOSE_EDIT:
      XmToggleButtonSetState(SetToggle(r), PayloadInt(w, TOGGLE_SET_WORD) ? True : False, False);
      XmToggleButtonSetState(RecomputeToggle(r), PayloadInt(w, TOGGLE_RESIZE_WORD) ? True : False,
                             False);
      XmToggleButtonSetState(IndicatorToggle(r),
                             PayloadInt(w, TOGGLE_INDICATOR_WORD) ? True : False, False);
      // Goes through PageShowGadget because a record with quick help can't be a gadget; its toggle
      // is shown off and greyed.
      PageShowGadget(GadgetToggle(r), w, PayloadInt(w, TOGGLE_GADGET_WORD));
      PageShowText(LabelField(r), Label(w));
      PageShowText(r->ResNameField, w->ResName);
      PageShowText(PixField(r), PayloadText(w, TOGGLE_PIXNAME_WORD));
      PageShowText(SelField(r), PayloadText(w, TOGGLE_SELNAME_WORD));
      PageShowText(InsField(r), PayloadText(w, TOGGLE_INSNAME_WORD));
      VisDialog_SetAlignment(nullptr, PayloadInt(w, TOGGLE_ALIGN_WORD), align[0], align[1],
                             align[2]);
      // Index 2 is the entry for pixmaps that are loaded at run time instead of compiled in. With
      // the include flag on, the menu keeps the selection it was built with.
      if (!PayloadInt(w, TOGGLE_INCL_WORD)) QOptionSetIndex(g_option, 2);
      break;
    default:
      break;
  }
  return 1;
}

/* The page onto the live toggle, before MSG_SET_DATA stores it. The state
   follows the page's Set toggle both ways. */
int SetWidget(Widget parent, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  Widget live = m ? m->widget : nullptr;
  // Having no page or no live widget is not a failure: there is nothing to show, and SetData can
  // still store the page.
  if (!r || !IsLiveWidget(live, AT)) return 1;
  std::vector<Arg> args;
  TypeAddArg(args, XmNindicatorOn, PageToggleState(IndicatorToggle(r)) ? True : False);
  if (PageToggleState(RecomputeToggle(r)))
    TypeAddArg(args, XmNrecomputeSize, True);
  else
    TypeAddArg(args, XmNalignment, VisDialog_GetAlignment(r->PageChoice));
  // The pixmap loader needs some widget as reference, and the live toggle serves when no parent is
  // given.
  Widget ref = parent ? parent : live;
  OwnedText pix(PageFieldText(PixField(r)));
  if (TypeTextSet(pix.get())) {
    // The record gets its own copy because OwnedText frees the field's text when this function
    // returns.
    SetPayloadText(w, TOGGLE_PIXNAME_WORD, DbgStrdup(pix.get(), AT));
    if (Pixmap p = LoadPixmap(ref, pix.get())) {
      TypeAddArg(args, XmNlabelType, XmPIXMAP);
      TypeAddArg(args, XmNlabelPixmap, p);
    }
    OwnedText sel(PageFieldText(SelField(r)));
    if (TypeTextSet(sel.get())) {
      SetPayloadText(w, TOGGLE_SELNAME_WORD, DbgStrdup(sel.get(), AT));
      if (Pixmap p = LoadPixmap(ref, sel.get())) TypeAddArg(args, XmNselectPixmap, p);
    }
  }
  OwnedText text(PageFieldText(LabelField(r)));
  /* Without a text the toggle shows the name OK gives it. */
  const std::string name = TypePageResName(r, w);
  XmString label = XmStringCreate(const_cast<char *>(TypeShownLabel(text.get(), name.c_str())),
                                  const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  TypeAddArg(args, XmNlabelString, reinterpret_cast<XtArgVal>(label));
  XtSetValues(live, args.data(), static_cast<Cardinal>(args.size()));
  XmStringFree(label);
  // Set without notification, so trying out the page does not run the toggle's callbacks.
  XmToggleButtonSetState(live, PageToggleState(SetToggle(r)) ? True : False, False);
  return 1;
}

// Each text that PageFieldText returns is handed straight to the record, which then owns it;
// nothing is freed here. Empty fields are stored too, so clearing a field clears the payload word.
int SetData(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  SetPayloadText(w, TOGGLE_LABEL_WORD, PageFieldText(LabelField(r)));
  SetPayloadText(w, TOGGLE_PIXNAME_WORD, PageFieldText(PixField(r)));
  SetPayloadText(w, TOGGLE_SELNAME_WORD, PageFieldText(SelField(r)));
  SetPayloadText(w, TOGGLE_INSNAME_WORD, PageFieldText(InsField(r)));
  SetPayloadInt(w, TOGGLE_SET_WORD, PageToggleState(SetToggle(r)));
  SetPayloadInt(w, TOGGLE_INDICATOR_WORD, PageToggleState(IndicatorToggle(r)));
  SetPayloadInt(w, TOGGLE_ALIGN_WORD, VisDialog_GetAlignment(r->PageChoice));
  SetPayloadInt(w, TOGGLE_RESIZE_WORD, PageToggleState(RecomputeToggle(r)));
  // Answers 0 for a record with quick help, whatever the control shows.
  SetPayloadInt(w, TOGGLE_GADGET_WORD, PageGadgetValue(GadgetToggle(r), w));
  SetPayloadInt(w, TOGGLE_INCL_WORD, PagePixmapIncluded(g_option));
  return 1;
}

/* ---- generated code ----------------------------------------------------- */

/* One pixmap of the block: its variable and the words of its warning. */
struct PixmapSlot {
  const char *file;
  const char *var;
  const char *what;     /* "label", "selection", "insensitive" */
  const char *resource; /* XmNlabelPixmap ... */
};

// Writes a braced block, so the Pixmap variables are local to it and can be declared at its start
// as C requires. It goes over the slots three times: to declare the variables, to load them, and
// to check each one and add its arguments. A slot with a null or empty file name is skipped each
// time.
void GeneratePixmaps(Widget parent, FILE *f, WidRec *w, MsgRec *m) {
  const char *pix = PayloadText(w, TOGGLE_PIXNAME_WORD);
  const char *sel = PayloadText(w, TOGGLE_SELNAME_WORD);
  const char *ins = PayloadText(w, TOGGLE_INSNAME_WORD);
  const PixmapSlot slots[] = {
      {pix, "ToggleButtonPixmap", "label", "XmNlabelPixmap"},
      {sel, "SelectButtonPixmap", "selection", "XmNselectPixmap"},
      {ins, "InsensitiveButtonPixmap", "insensitive", "XmNlabelInsensitivePixmap"}};
  WriteCode(f, "  {\n");
  for (const PixmapSlot &s : slots)
    if (TypeTextSet(s.file)) WriteCode(f, "    Pixmap %s;\n", s.var);
  // Both branches must assign the variables declared above. ToggleGenXpmData repeats their names
  // in its own list, so renaming one here means renaming it there.
  if (PayloadInt(w, TOGGLE_INCL_WORD)) {
    ToggleGenXpmData(parent, w, m, pix, sel, ins);
  } else {
    WriteCode(f, "\n");
    // The width 23 is the length of InsensitiveButtonPixmap, the longest name, so the equals signs
    // line up; ToggleButtonPixmap with 18 characters gets 5 blanks.
    for (const PixmapSlot &s : slots)
      if (TypeTextSet(s.file))
        WriteCode(f, "    %-23s = QLoadXPM(parent,%s\"%s\");\n", s.var, NameCast(),
                  CStringLiteralText(s.file).c_str());
    WriteCode(f, "\n");
  }
  for (const PixmapSlot &s : slots) {
    if (!TypeTextSet(s.file)) continue;
    // For a label file on.xpm this writes: if (!(ToggleButtonPixmap)) XtWarning("Unable to load
    // label Pixmap: on.xpm"); The arguments go into the else branch, so a failed pixmap never
    // reaches the generated widget.
    WriteCode(f, "    if (!(%s)) XtWarning(\"Unable to load %s Pixmap: %s\");\n", s.var, s.what,
              CStringLiteralText(s.file).c_str());
    WriteCode(f, "    else {\n");
    // Compares pointers, not text: only the label slot holds this very pointer, so the label type
    // is set once even if two slots name the same file.
    if (s.file == pix) WriteCode(f, "      XtSetArg(args[n], XmNlabelType, XmPIXMAP); n++;\n");
    WriteCode(f, "      XtSetArg(args[n], %s, %s ); n++;\n", s.resource, s.var);
    WriteCode(f, "    }\n");
  }
  WriteCode(f, "  }\n");
  WriteCode(f, "\n");
}

// Writes the arguments first, then the create call that uses them, then the clean-up and the
// manage call. The generated lines rely on args, n and tmpLabelString being declared in the
// surrounding code.
int Generate(Widget parent, WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  PrjRec *prj = GetCurrentProject();
  bool genLan = prj && prj->Options && prj->Options->GenLan;
  // Changes the record itself, not just this output, so later readers of the word also see a plain
  // widget.
  if (TypeHasQuickHelp(w)) SetPayloadInt(w, TOGGLE_GADGET_WORD, 0);
  const char *label = Label(w);
  if (TypeTextSet(label) && genLan) {
    // XmStringCreateLtoR turns newlines into line breaks of the compound string; XmStringCreate
    // would not.
    if (HasNewline(label)) {
      WriteCode(f, "  tmpLabelString =  XmStringCreateLtoR(%s\"", NameCast());
      WriteEscapedString(label, f);
      WriteCode(f, " \", XmFONTLIST_DEFAULT_TAG);\n");
    } else {
      WriteCode(f, "  tmpLabelString =  XmStringCreate(%s\"%s\", XmFONTLIST_DEFAULT_TAG);\n", NameCast(),
                CStringLiteralText(label).c_str());
    }
    WriteCode(f, "  XtSetArg(args[n], XmNlabelString, tmpLabelString); n++;\n");
  }
  if (TypeTextSet(PayloadText(w, TOGGLE_PIXNAME_WORD))) GeneratePixmaps(parent, f, w, m);
  if (PayloadInt(w, TOGGLE_SET_WORD)) WriteCode(f, "  XtSetArg(args[n], XmNset, TRUE ); n++;\n");
  if (!PayloadInt(w, TOGGLE_INDICATOR_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNindicatorOn, FALSE ); n++;\n");
  if (PayloadInt(w, TOGGLE_RESIZE_WORD)) {
    WriteCode(f, "  XtSetArg(args[n], XmNrecomputeSize, TRUE ); n++;\n");
  } else {
    // Any value other than 1 or 2 falls back to beginning.
    int align = PayloadInt(w, TOGGLE_ALIGN_WORD);
    WriteCode(f, "  XtSetArg(args[n], XmNalignment, %s); n++;\n",
              align == 1   ? "XmALIGNMENT_CENTER"
              : align == 2 ? "XmALIGNMENT_END"
                           : "XmALIGNMENT_BEGINNING");
  }
  GenerateResourceCode(f, w);
  WriteCode(
      f, "  %s = %s(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "",
      PayloadInt(w, TOGGLE_GADGET_WORD) ? "XmCreateToggleButtonGadget" : "XmCreateToggleButton",
      TypeParentVariable(w), NameCast(), CStringLiteralText(w->ResName).c_str());
  // Must follow the create call, because args still points at the string until the widget has
  // copied it.
  if (NeedFreeLabelString(prj, label)) WriteCode(f, "  XmStringFree(tmpLabelString);\n");
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

int GeneratePosition(WidRec *w, MsgRec *m) {
  if (!m) return 0;
  // The width is left out if the toggle recomputes its size, or if a visible indicator and the
  // text both start at the left. With recompute off and the indicator on, alignment 0 gives POS_XY
  // and alignment 1 gives POS_XYW.
  bool sizesItself = PayloadInt(w, TOGGLE_RESIZE_WORD) ||
                     (PayloadInt(w, TOGGLE_INDICATOR_WORD) &&
                      PayloadInt(w, TOGGLE_ALIGN_WORD) == XmALIGNMENT_BEGINNING);
  m->state = sizesItself ? POS_XY : POS_XYW;
  return ManagerGeneratePosition(w, m);
}

// Writes one resource-file line, path.labelString and the text. An empty label writes nothing and
// still counts as done.
int GenerateResources(WidRec *w, MsgRec *m) {
  if (!m || !TypeTextSet(Label(w))) return 1;
  OwnedText path(GetResourcePath(w));
  WriteCode(m->file, "%s.labelString:   %s\n", path ? path.get() : "",
            XrmValueText(Label(w)).c_str());
  return 1;
}

}  // namespace

const PayloadTable kTogglePayload = {"toggle", TOGGLE_WORDS, kToggleFields,
                                     PayloadFieldCount(kToggleFields)};

const char *const kToggleCallbacks[5] = {"armCallback", "destroyCallback", "disarmCallback",
                                         "helpCallback", "valueChangedCallback"};
// This list and kToggleCbsAccess run in parallel: entry 2 is "int set" here and "cbs->set" there.
// Both must keep the same order and length.
const char *const kToggleCbsMembers[3] = {"int reason", "XEvent *event", "int set"};
const char *const kToggleCbsAccess[3] = {"cbs->reason", "cbs->event", "cbs->set"};

void ToggleGenXpmData(Widget, WidRec *, MsgRec *m, const char *pixName, const char *selName,
                      const char *insName) {
  if (!m) return;
  WriteCode(m->file, "\n");
  ManagerGenIncludedPixmaps(m->file, {{pixName, "label", "ToggleButtonPixmap"},
                                      {selName, "selection", "SelectButtonPixmap"},
                                      {insName, "insensitive", "InsensitiveButtonPixmap"}});
}

// Does not check for a label pixmap as Generate does, so the braces are written even when no name
// is set.
void ToggleGenPixmaps(Widget parent, WidRec *w, MsgRec *m) {
  if (m && m->file) GeneratePixmaps(parent, m->file, w, m);
}

int ToggleSetPosition(Widget, WidRec *w, MsgRec *m) {
  if (!m) {
    XtWarning("ToggleSetPosition: MSG is NULL !!!");
    return 0;
  }
  // Looks at recompute size alone; the indicator and alignment, which GeneratePosition also
  // weighs, play no part here.
  m->state = PayloadInt(w, TOGGLE_RESIZE_WORD) ? POS_XY : POS_XYW;
  return ManagerSetPosition(w, m);
}

/* Save, load, copy and free go through the payload table (base handler). */
int ToggleClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kToggleCallbacks, 5);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, 5);
    case MSG_ADD_DIALOG:
      return AddDialog(parent, w, m);
    case MSG_SET_WIDGET:
      return SetWidget(parent, w, m);
    case MSG_SET_DATA:
      return SetData(w, m);
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmToggleButtonCallbackStruct");
    case MSG_GENERATE_WIDGET:
      return Generate(parent, w, m);
    case MSG_GET_DEFAULT_CALLBACK:
      return MsgAnswerText(m, "valueChangedCallback");
    case MSG_GET_CBS_MEMBERS:
      return MsgAnswerItems(m, kToggleCbsMembers, 3);
    case MSG_GET_CBS_MEMBER:
      return MsgAnswerIndexed(m, kToggleCbsAccess, 3);
    case MSG_GET_CBS_MEMBER_COUNT:
      return MsgAnswerCount(m, 3);
    case MSG_SET_POSITION:
      return ToggleSetPosition(parent, w, m);
    case MSG_NEW:
      return New(w);
    case MSG_GENERATE_POSITION:
      return GeneratePosition(w, m);
    case MSG_GET_LABEL_RESOURCE:
      if (!m) return 0;
      m->resName = "labelString";
      // Hands out the record's own text, not a copy, so it is valid only until the label is
      // replaced or the record is freed.
      m->resValue = Label(w);
      return 1;
    case MSG_GENERATE_RESOURCES:
      return GenerateResources(w, m);
    case MSG_GET_HELPFUNCS:
      return MsgAnswerItems(m, kHelpFuncs, 2);
    case MSG_GET_HELPFUNC_COUNT:
      return MsgAnswerCount(m, 2);
    case MSG_GET_HELPFUNC:
      return MsgAnswerIndexed(m, kHelpFuncs, 2);
    default:
      return ClassFallback(WT_TOGGLE, msg, parent, w, m);
  }
}
