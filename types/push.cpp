/*
 * Serves the push-button type through one message dispatcher, from placing the button to writing
 * its C code. The button's own attributes live in payload words of the record; creation, preview
 * and code generation read them there. An edit runs through the attribute page: AddDialog builds
 * it and stores its widgets in the page record, SetWidget tries the page's values on the live
 * button, and SetData stores them in the payload. AddDialog must therefore come before the other
 * two. The pixmap option menu is shared through a file-wide variable instead of a page slot.
 */
#include "types/push.h"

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
#include "types/toggle.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <string>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

/* Payload words (PUSH_INCL_WORD and the pixmap names are the model's). */
enum {
  // The eight words here and the model's four (pixmap, selection and insensitive names, include
  // flag) make up the 12 of kPushWords. A new word needs that count raised as well.
  kDefaultWord = 0,  /* shown as default button */
  kTextWord = 1,     /* label text */
  kRecSizeWord = 2,  /* recompute size */
  kGadgetWord = 3,   /* generated as a gadget */
  kResourceWord = 4, /* kept in the file only */
  kAlignWord = 5,    /* XmALIGNMENT_* */
  kPixFWord = 6,     /* kept in the file only */
  kSelFWord = 7,     /* kept in the file only */
  kPushWords = 12
};

// Entries stand in file order, not word order: Push.Text is word 1 but comes first. The text names
// are what a saved project is matched by, so renaming one cuts off existing files.
const PayloadField kPushFields[] = {
    {"Push.Text", kTextWord, PAYLOAD_TEXT, 0, 1},
    {"Push.Alignment", kAlignWord, PAYLOAD_INT, 0, 1},
    {"Push.Default", kDefaultWord, PAYLOAD_FLAG, 0, 1},
    {"Push.RecSize", kRecSizeWord, PAYLOAD_FLAG, 0, 1},
    {"Push.IsGadget", kGadgetWord, PAYLOAD_FLAG, 0, 1},
    {"Push.Resource", kResourceWord, PAYLOAD_FLAG, 0},
    {"Push.PixName", PUSH_PIXNAME_WORD, PAYLOAD_TEXT},
    {"Push.SelName", PUSH_SELNAME_WORD, PAYLOAD_TEXT},
    {"Push.PixF", kPixFWord, PAYLOAD_INT, 1},
    {"Push.SelF", kSelFWord, PAYLOAD_INT, 1},
    {"Push.Incl", PUSH_INCL_WORD, PAYLOAD_FLAG, 1},
    {"Push.InsName", PUSH_INSNAME_WORD, PAYLOAD_TEXT},
};

// The dispatcher passes the length 5 as a literal for both the list and the count message, so an
// added name needs both changed.
const char *const kCallbacks[] = {"activateCallback", "armCallback", "destroyCallback",
                                  "disarmCallback", "helpCallback"};
// Runs parallel to kAccess: index 2 is "int click_count" here and "cbs->click_count" there. Both
// have the length 3, which the dispatcher repeats as a literal.
const char *const kMembers[] = {"int reason", "XEvent *event", "int click_count"};
const char *const kAccess[] = {"cbs->reason", "cbs->event", "cbs->click_count"};

/* The option menu of the open page, read back on OK. */
Widget g_option = nullptr;

// Null and empty text both count as not set, so a cleared page field behaves like one never
// filled.
bool IsSet(const char *s) { return s && *s; }
const char *Text(const WidRec *w) { return PayloadText(w, kTextWord); }

// Only the value itself is stored. Anything it points to, such as a compound string, must stay
// alive until the create or set-values call has read the list.
void AddArg(std::vector<Arg> &args, const char *name, XtArgVal value) {
  Arg a;
  XtSetArg(a, const_cast<char *>(name), value);
  args.push_back(a);
}

// The caller owns the result and must release it with XmStringFree. Null text gives an empty
// string, not a null one.
XmString Compound(const char *text) {
  return XmStringCreateLtoR(const_cast<char *>(text ? text : ""),
                            const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

// A result of 0 means there is no picture; the callers test for it and then leave out the pixmap
// arguments.
Pixmap LoadPixmap(Widget ref, const char *file) { return TypeLoadPicture(ref, file); }

int New(WidRec *w) {
  // The name has to be settled first, because the last step shows it as the label.
  TypeNameIfUnnamed(w, "pushButton");
  w->Active = 1;
  // Set explicitly because XmALIGNMENT_BEGINNING is 0 in Motif: a zeroed word would mean
  // left-aligned, not centred.
  SetPayloadInt(w, kAlignWord, XmALIGNMENT_CENTER);
  SetPayloadInt(w, kPixFWord, 1);
  SetPayloadInt(w, PUSH_INCL_WORD, 1);
  SetPayloadInt(w, kGadgetWord, 0);
  /* Drawn without its page, the button shows the name it is generated
     under, in the rectangle drawn. */
  TypeShowNameAsLabel(w, Text(w), true);
  return 1;
}

/* The bare button while it is placed. */
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  AddArg(args, XmNx, w->Left);
  AddArg(args, XmNy, w->Top);
  // X does not accept a window without extent, so a width or height of 0 becomes 1.
  AddArg(args, XmNwidth, GetWidgetWidth(w) ? GetWidgetWidth(w) : 1);
  AddArg(args, XmNheight, GetWidgetHeight(w) ? GetWidgetHeight(w) : 1);
  // Ties the widget back to its record, so code that is handed only the widget can find the
  // record.
  AddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  Cardinal n = static_cast<Cardinal>(args.size());
  // Only this bare form honours the gadget flag among the live buttons; AddFull makes a full
  // widget whatever the flag says.
  if (PayloadInt(w, kGadgetWord))
    w->Live =
        XmCreatePushButtonGadget(parent, const_cast<char *>("pushButtonGadget"), args.data(), n);
  else
    w->Live = XmCreatePushButton(parent, const_cast<char *>("pushButton"), args.data(), n);
  w->Outer = nullptr;
  // The button is not managed here, nor in AddFull, so it stays invisible until someone manages
  // it.
  return w->Live ? 1 : 0;
}

/* The full preview with every attribute. */
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  // Room for the fixed arguments and the resources, to save reallocations; the size that counts is
  // set by the resize further down.
  args.reserve(static_cast<size_t>(CountResources(w)) * 2 + 30);
  AddArg(args, XmNx, w->Left);
  AddArg(args, XmNy, w->Top);
  int recSize = PayloadInt(w, kRecSizeWord);
  // With recompute on, the size is left out so that the button fits itself to its label. Otherwise
  // the drawn rectangle is fixed, again at least 1 by 1.
  if (!recSize) {
    AddArg(args, XmNwidth, GetWidgetWidth(w) ? GetWidgetWidth(w) : 1);
    AddArg(args, XmNheight, GetWidgetHeight(w) ? GetWidgetHeight(w) : 1);
  }
  AddArg(args, XmNrecomputeSize, recSize ? True : False);
  AddArg(args, XmNalignment, PayloadInt(w, kAlignWord));
  // The preview marks a default button with a plain one-pixel border; the generated code sets
  // XmNshowAsDefault instead.
  if (PayloadInt(w, kDefaultWord)) AddArg(args, XmNborderWidth, 1);
  AddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  XmString label = nullptr;
  // Label text and pixmap exclude each other: a pixmap name suppresses the text. If that picture
  // cannot be loaded, neither is set here, and the arm pixmap is not tried either.
  if (!IsSet(PayloadText(w, PUSH_PIXNAME_WORD))) {
    label = Compound(TypeShownLabel(Text(w), w->ResName));
    AddArg(args, XmNlabelString, reinterpret_cast<XtArgVal>(label));
  } else if (Pixmap pix = LoadPixmap(parent, PayloadText(w, PUSH_PIXNAME_WORD))) {
    AddArg(args, XmNlabelType, XmPIXMAP);
    AddArg(args, XmNlabelPixmap, pix);
    if (Pixmap arm = LoadPixmap(parent, PayloadText(w, PUSH_SELNAME_WORD)))
      AddArg(args, XmNarmPixmap, arm);
  }
  // Remembers where the record's own resources begin. With 7 fixed arguments and 3 resources the
  // list is resized to 7 + 6 + 2 = 15 slots, SetResourceArgs fills from index 7 and moves count,
  // and only that stretch is released afterwards.
  Cardinal fixed = static_cast<Cardinal>(args.size());
  Cardinal count = fixed;
  args.resize(fixed + 2 * static_cast<size_t>(CountResources(w)) + 2);
  SetResourceArgs(w, args.data(), &count);
  w->Live = XmCreatePushButton(parent, const_cast<char *>("pushButton"), args.data(), count);
  // Must follow the creation, which still reads these values. The label can go then too, since
  // Motif keeps its own copy of a compound string.
  FreeResourceArgs(w, args.data(), fixed, count);
  if (label) XmStringFree(label);
  if (!w->Live) return 0;
  w->Outer = nullptr;
  // Lets the middle mouse button trigger the button as well. Overriding replaces just this binding
  // and leaves the others. It needs a real widget, as gadgets have no translations.
  XtOverrideTranslations(w->Live, XtParseTranslationTable("<Btn2Down>:   ArmAndActivate()"));
  return 1;
}

/* ---- the attribute page ------------------------------------------------ */

/* Page slots of the push-button page. */
Widget &GadgetToggle(AttrDialogRec *r) { return r->PageFlags[0]; }
// The slot functions return references into the page record: AddDialog fills a slot by assigning
// to the call, and SetWidget and SetData read the same slot by the same name.
Widget &DefaultToggle(AttrDialogRec *r) { return r->PageFlags[1]; }
Widget &RecomputeToggle(AttrDialogRec *r) { return r->PageFlags[2]; }
Widget &LabelField(AttrDialogRec *r) { return r->PageText; }
Widget &PixField(AttrDialogRec *r) { return r->PageFields[0]; }
Widget &ArmField(AttrDialogRec *r) { return r->PageFields[1]; }
Widget &InsField(AttrDialogRec *r) { return r->PageFields[2]; }

// Without a form or page record nothing is built and the answer is 0. The widgets are created
// first, then wired, and filled from the record last.
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  PrjRec *prj = GetCurrentProject();
  // The project's option only presets the toggle. For a new button that preset survives, although
  // New clears the gadget word, and SetData stores the toggle's state; for an edited one the
  // record's flag replaces it.
  int useGadgets = prj && prj->Options && prj->Options->USeG;
  GadgetToggle(r) = CreateToggleAt(form, 1, 14, GADGET, useGadgets ? True : False);
  DefaultToggle(r) = CreateToggleAt(form, 22, 31, SHOW_AS_DEFAULT, False);
  RecomputeToggle(r) = CreateToggleAt(form, 22, 33, RECOMPUTE_SIZE, False);
  Widget pixButton = CreatePushAt(form, 17, 23, 11, 13, PUSH_PIXMAP);
  PixField(r) = CreateTextAt(form, 24, 38, 11, 255);
  Widget armButton = CreatePushAt(form, 17, 23, 13, 15, PUSH_ARM_PIXMAP);
  ArmField(r) = CreateTextAt(form, 24, 38, 13, 255);
  Widget insButton = CreatePushAt(form, 17, 23, 15, 17, PUSH_INSENSITIVE_PIXMAP);
  InsField(r) = CreateTextAt(form, 24, 38, 15, 255);
  CreateLabelAt(form, 17, 8, PUSH_LABEL);
  LabelField(r) = CreateTextAt(form, 24, 38, 8, 0);
  HostSetLabelTextField(LabelField(r));
  Widget editor = CreatePushAt(form, 22, 24, 8, 10, ENTRY_EDITOR);
  // Attaching to the opposite edges of the label field keeps the editor button exactly as high as
  // the field and level with it.
  XtVaSetValues(editor, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, LabelField(r),
                XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, LabelField(r),
                nullptr);
  Widget align[3];
  PageAlignmentBox(r, form, 22, 38, 22, -1, align);
  // There is one variable for the whole file, so only the menu of the page built last can be
  // reached. The edit case below and SetData both go through it.
  KeepWidget(&g_option, PagePixmapOptionMenu(form, 22, 38, 19, 1));

  // Here the message's widget receives the OK callback, with the record as client data. In
  // SetWidget the same message field is the live button to change.
  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  XtAddCallback(pixButton, XmNactivateCallback, ToggleChoosePixmapCb, PixField(r));
  XtAddCallback(armButton, XmNactivateCallback, ToggleChoosePixmapCb, ArmField(r));
  XtAddCallback(insButton, XmNactivateCallback, ToggleChoosePixmapCb, InsField(r));
  XtAddCallback(editor, XmNactivateCallback, ScratchEditorCb, nullptr);
  // Pressing Return walks through the page: from the ID field to the label field, and from there
  // to the widget that carries the OK callback.
  if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), LabelField(r));
  if (m->widget) XtAddCallback(LabelField(r), XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets.html#1043"));

  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      XmToggleButtonSetState(align[0], True, False);
      SetPayloadInt(w, kResourceWord, 0);
      // Has to run before the names are shown, because it fills them in. The label field is left
      // blank.
      New(w);
      PageShowText(r->ResNameField, w->ResName);
      PageShowText(r->IdField, w->ID);
      break;
    case PURPOSE_EDIT:
      // The last argument False sets the toggles without calling their value-changed callbacks, so
      // filling the page does not count as user input.
      XmToggleButtonSetState(RecomputeToggle(r), PayloadInt(w, kRecSizeWord) ? True : False, False);
      XmToggleButtonSetState(DefaultToggle(r), PayloadInt(w, kDefaultWord) ? True : False, False);
      // A button with a help name cannot be a gadget. The toggle is switched off and locked here,
      // and SetData and Generate enforce the same rule on the payload word.
      if (IsSet(w->Qhelp_name)) {
        XmToggleButtonSetState(GadgetToggle(r), False, False);
        XtSetSensitive(GadgetToggle(r), False);
      } else {
        XmToggleButtonSetState(GadgetToggle(r), PayloadInt(w, kGadgetWord) ? True : False, False);
      }
      VisDialog_SetAlignment(nullptr, PayloadInt(w, kAlignWord), align[0], align[1], align[2]);
      PageShowText(LabelField(r), Text(w));
      PageShowText(r->ResNameField, w->ResName);
      PageShowText(PixField(r), PayloadText(w, PUSH_PIXNAME_WORD));
      PageShowText(ArmField(r), PayloadText(w, PUSH_SELNAME_WORD));
      PageShowText(InsField(r), PayloadText(w, PUSH_INSNAME_WORD));
      // The include flag 0 selects index 2; for any other value the menu stays as it was built.
      if (!PayloadInt(w, PUSH_INCL_WORD)) QOptionSetIndex(g_option, 2);
      break;
    default:
      break;
  }
  return 1;
}

// Shows the page's current values on the live button, reading them from the page and not from the
// payload. With no page or no live widget there is nothing to show, and the answer is still 1.
int SetWidget(Widget button, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  Widget live = m ? m->widget : nullptr;
  if (!r || !IsLiveWidget(live, AT)) return 1;
  std::vector<Arg> args;
  if (PageToggleState(DefaultToggle(r))) AddArg(args, XmNborderWidth, 1);
  int recSize = PageToggleState(RecomputeToggle(r));
  AddArg(args, XmNrecomputeSize, recSize ? True : False);
  AddArg(args, XmNalignment, VisDialog_GetAlignment(r->PageChoice));
  OwnedText label(PageFieldText(LabelField(r)));
  /* Without a text the button shows the name OK gives it. */
  const std::string name = TypePageResName(r, w);
  XmString text = Compound(TypeShownLabel(label.get(), name.c_str()));
  AddArg(args, XmNlabelString, reinterpret_cast<XtArgVal>(text));
  // The size comes from the record, as the page has no fields for it here. With recompute on, it
  // is left to the button.
  if (!recSize) {
    AddArg(args, XmNwidth, GetWidgetWidth(w) ? GetWidgetWidth(w) : 1);
    AddArg(args, XmNheight, GetWidgetHeight(w) ? GetWidgetHeight(w) : 1);
  }
  // Pictures are loaded relative to this widget; the live button steps in when the message brought
  // none.
  Widget ref = button ? button : live;
  OwnedText pix(PageFieldText(PixField(r)));
  if (IsSet(pix.get())) {
    // The pixmap names, unlike the other values, reach the payload already at this point. The
    // record gets a duplicate because the OwnedText releases its own text at the end of the block.
    SetPayloadText(w, PUSH_PIXNAME_WORD, DbgStrdup(pix.get(), AT));
    if (Pixmap p = LoadPixmap(ref, pix.get())) {
      AddArg(args, XmNlabelType, XmPIXMAP);
      AddArg(args, XmNlabelPixmap, p);
    }
    // The arm pixmap is looked at only when a label pixmap is named; alone it is not applied to
    // the live button.
    OwnedText arm(PageFieldText(ArmField(r)));
    if (IsSet(arm.get())) {
      SetPayloadText(w, PUSH_SELNAME_WORD, DbgStrdup(arm.get(), AT));
      if (Pixmap p = LoadPixmap(ref, arm.get())) AddArg(args, XmNarmPixmap, p);
    }
  }
  XtSetValues(live, args.data(), static_cast<Cardinal>(args.size()));
  // Released only after XtSetValues has read it; the button holds its own copy.
  XmStringFree(text);
  return 1;
}

// Takes over every page value into the payload, the counterpart of the edit case in AddDialog.
// Each field text is handed straight to the record, without the duplicate that SetWidget makes.
int SetData(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  SetPayloadText(w, kTextWord, PageFieldText(LabelField(r)));
  SetPayloadInt(w, kAlignWord, VisDialog_GetAlignment(r->PageChoice));
  SetPayloadInt(w, kRecSizeWord, PageToggleState(RecomputeToggle(r)));
  SetPayloadInt(w, kDefaultWord, PageToggleState(DefaultToggle(r)));
  SetPayloadText(w, PUSH_PIXNAME_WORD, PageFieldText(PixField(r)));
  SetPayloadText(w, PUSH_SELNAME_WORD, PageFieldText(ArmField(r)));
  SetPayloadText(w, PUSH_INSNAME_WORD, PageFieldText(InsField(r)));
  SetPayloadInt(w, PUSH_INCL_WORD, PagePixmapIncluded(g_option));
  // The help name wins over the toggle: with one set, the word becomes 0 whatever the page shows.
  SetPayloadInt(w, kGadgetWord, IsSet(w->Qhelp_name) ? 0 : PageToggleState(GadgetToggle(r)));
  return 1;
}

/* ---- position ----------------------------------------------------------- */

int SetPosition(WidRec *w, MsgRec *m) {
  if (!m) {
    XtWarning("PushSetPosition: MSG is NULL !!!");
    return 0;
  }
  // The state tells the manager which parts of the geometry count. A button that sizes itself gets
  // only x and y, so that its computed size is not overruled.
  m->state = PayloadInt(w, kRecSizeWord) ? POS_XY : POS_XYWH;
  return ManagerSetPosition(w, m);
}

int GeneratePosition(WidRec *w, MsgRec *m) {
  if (!m) return 0;
  // The later assignment wins: a default button uses POS_DEFAULT_BUTTON, but one that also
  // recomputes its size ends up with POS_XY.
  m->state = POS_XYWH;
  if (PayloadInt(w, kDefaultWord)) m->state = POS_DEFAULT_BUTTON;
  if (PayloadInt(w, kRecSizeWord)) m->state = POS_XY;
  return ManagerGeneratePosition(w, m);
}

/* ---- generated code ----------------------------------------------------- */

const char *ParentVariable(const WidRec *w) {
  // Falls back to "" because the result goes into a %s of the code writer, where a null pointer
  // must not arrive.
  const char *id = w->Owner && w->Owner->Self ? w->Owner->Self->ID : nullptr;
  return id ? id : "";
}

// The output is wrapped in braces of its own, so the fixed names such as PushButtonPixmap can be
// declared again for the next button in the same generated function.
void GeneratePixmaps(FILE *f, WidRec *w) {
  const char *pix = PayloadText(w, PUSH_PIXNAME_WORD);
  const char *sel = PayloadText(w, PUSH_SELNAME_WORD);
  const char *ins = PayloadText(w, PUSH_INSNAME_WORD);
  bool hasSel = IsSet(sel), hasIns = IsSet(ins);
  WriteCode(f, "  {\n");
  WriteCode(f, "    Pixmap PushButtonPixmap;\n");
  if (hasSel) WriteCode(f, "    Pixmap SelectButtonPixmap;\n");
  if (hasIns) WriteCode(f, "    Pixmap InsensitiveButtonPixmap;\n");
  // With the include flag the pictures are written into the program by the manager's helper;
  // without it the program loads them from their files when it runs. A null name marks a picture
  // that is not set.
  if (PayloadInt(w, PUSH_INCL_WORD)) {
    WriteCode(f, "\n");
    ManagerGenIncludedPixmaps(f,
                              {{pix, "label", "PushButtonPixmap"},
                               {hasSel ? sel : nullptr, "selection", "SelectButtonPixmap"},
                               {hasIns ? ins : nullptr, "insensitive", "InsensitiveButtonPixmap"}});
  } else {
    WriteCode(f, "\n");
    // The generated call names a variable "parent" literally, so the surrounding generated
    // function must have one. The file name is escaped to be valid inside a C string.
    WriteCode(f, "    PushButtonPixmap        = QLoadXPM(parent,%s\"%s\");\n", NameCast(),
              CStringLiteralText(pix).c_str());
    if (hasSel)
      WriteCode(f, "    SelectButtonPixmap      = QLoadXPM(parent,%s\"%s\");\n", NameCast(),
                CStringLiteralText(sel).c_str());
    if (hasIns)
      WriteCode(f, "    InsensitiveButtonPixmap = QLoadXPM(parent,%s\"%s\");\n", NameCast(),
                CStringLiteralText(ins).c_str());
    WriteCode(f, "\n");
  }
  // In the generated program a picture that fails to load only produces a warning: its arguments
  // are skipped, and the button is still created.
  WriteCode(f, "    if (!(PushButtonPixmap)) XtWarning(\"Unable to load label Pixmap: %s\");\n",
            CStringLiteralText(pix).c_str());
  WriteCode(f, "    else {\n");
  WriteCode(f, "      XtSetArg(args[n], XmNlabelType, XmPIXMAP); n++;\n");
  // XtSetArg is a macro that evaluates its first argument more than once, so the generated n++ has
  // to stay a separate statement.
  WriteCode(f, "      XtSetArg(args[n], XmNlabelPixmap, PushButtonPixmap ); n++;\n");
  WriteCode(f, "    }\n");
  if (hasSel) {
    WriteCode(
        f, "    if (!(SelectButtonPixmap)) XtWarning(\"Unable to load selection Pixmap: %s\");\n",
        CStringLiteralText(sel).c_str());
    WriteCode(f, "    else {\n");
    WriteCode(f, "      XtSetArg(args[n], XmNarmPixmap, SelectButtonPixmap ); n++;\n");
    WriteCode(f, "    }\n");
  }
  if (hasIns) {
    WriteCode(f,
              "    if (!(InsensitiveButtonPixmap)) XtWarning(\"Unable to load insensitive "
              "Pixmap: %s\");\n",
              CStringLiteralText(ins).c_str());
    WriteCode(f, "    else {\n");
    WriteCode(f,
              "      XtSetArg(args[n], XmNlabelInsensitivePixmap, InsensitiveButtonPixmap ); "
              "n++;\n");
    WriteCode(f, "    }\n");
  }
  WriteCode(f, "  }\n");
  WriteCode(f, "\n");
}

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  PrjRec *prj = GetCurrentProject();
  bool genLan = prj && prj->Options && prj->Options->GenLan;
  // Generating changes the record itself: the gadget word is cleared for a button with a help
  // name, so the creation call further down picks the widget form.
  if (IsSet(w->Qhelp_name)) SetPayloadInt(w, kGadgetWord, 0);
  const char *text = Text(w);
  // The label is put into the code only when the project's GenLan option is on. GenerateResources
  // writes it as a resource line whether or not the option is set.
  if (IsSet(text) && genLan) {
    if (HasNewline(text)) {
      WriteCode(f, "  tmpLabelString =  XmStringCreateLtoR(%s\"", NameCast());
      WriteEscapedString(text, f);
      WriteCode(f, " \", XmFONTLIST_DEFAULT_TAG);\n");
    } else {
      WriteCode(f, "  tmpLabelString = XmStringCreateLtoR(%s\"%s\", XmFONTLIST_DEFAULT_TAG);\n", NameCast(),
                CStringLiteralText(text).c_str());
    }
    WriteCode(f, "  XtSetArg(args[n], XmNlabelString, tmpLabelString); n++;\n");
  }
  if (IsSet(PayloadText(w, PUSH_PIXNAME_WORD))) GeneratePixmaps(f, w);
  if (PayloadInt(w, kDefaultWord))
    WriteCode(f, "  XtSetArg(args[n], XmNshowAsDefault, TRUE); n++;\n");
  if (PayloadInt(w, kRecSizeWord))
    WriteCode(f, "  XtSetArg(args[n], XmNrecomputeSize, TRUE ); n++;\n");
  // Centred is Motif's default and needs no line. A left-aligned button has the value 0 and does
  // get one.
  if (PayloadInt(w, kAlignWord) != XmALIGNMENT_CENTER)
    WriteCode(f, "  XtSetArg(args[n], XmNalignment, %d ); n++;\n", PayloadInt(w, kAlignWord));
  GenerateResourceCode(f, w);
  // The function writes no reset of n, so its arguments extend those the generated code has
  // already collected.
  WriteCode(f, "  %s = %s(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "",
            PayloadInt(w, kGadgetWord) ? "XmCreatePushButtonGadget" : "XmCreatePushButton",
            ParentVariable(w), NameCast(), CStringLiteralText(w->ResName).c_str());
  // Placed after the creation call, which reads the string. The test must agree with the condition
  // under which tmpLabelString was written above.
  if (NeedFreeLabelString(prj, text)) WriteCode(f, "  XmStringFree(tmpLabelString);\n");
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

int GenerateResources(WidRec *w, MsgRec *m) {
  if (!m || !IsSet(Text(w))) return 1;
  // With the path "form.ok" and the text "OK" the line reads "form.ok.labelString:   OK". The path
  // belongs to this function and is released on return.
  OwnedText path(GetResourcePath(w));
  WriteCode(m->file, "%s.labelString:   %s\n", path ? path.get() : "",
            XrmValueText(Text(w)).c_str());
  return 1;
}

}  // namespace

const PayloadTable kPushPayload = {"push", kPushWords, kPushFields, PayloadFieldCount(kPushFields)};

/* Save, load, copy and free go through the payload table (base handler). */
int PushClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  // Needed up front, because most handlers use the record without checking it. The message may be
  // null, and the handlers test that themselves.
  if (!w) return 0;
  switch (msg) {
    case MSG_NONE:
      return 0;
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kCallbacks, 5);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, 5);
    case MSG_ADD_DIALOG:
      // The parent argument changes its meaning with the message: here it is the form to fill, for
      // MSG_SET_WIDGET a widget to load pictures with.
      return AddDialog(parent, w, m);
    case MSG_SET_WIDGET:
      return SetWidget(parent, w, m);
    case MSG_SET_DATA:
      return SetData(w, m);
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmPushButtonCallbackStruct");
    case MSG_GENERATE_WIDGET:
      return Generate(w, m);
    case MSG_GET_CBS_MEMBERS:
      return MsgAnswerItems(m, kMembers, 3);
    case MSG_GET_CBS_MEMBER:
      return MsgAnswerIndexed(m, kAccess, 3);
    case MSG_GET_CBS_MEMBER_COUNT:
      return MsgAnswerCount(m, 3);
    case MSG_SET_POSITION:
      return SetPosition(w, m);
    case MSG_NEW:
      return New(w);
    case MSG_GENERATE_POSITION:
      return GeneratePosition(w, m);
    case MSG_GET_LABEL_RESOURCE:
      if (!m) return 0;
      m->resName = "labelString";
      // Hands out the payload's text pointer itself, not a duplicate, so the receiver must not
      // free it.
      m->resValue = Text(w);
      return 1;
    case MSG_GENERATE_RESOURCES:
      return GenerateResources(w, m);
    default:
      return ClassFallback(WT_PUSH, msg, parent, w, m);
  }
}
