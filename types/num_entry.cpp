/*
 * Implements the number entry for the designer, from the live XsNumberEntry and its attribute page
 * to the generated C code. Five payload words hold precision, range, step and value; New and
 * SetData write them, and AddFull, AddDialog and Generate read them. Both creation paths end in
 * Adopt, which links the finished widget and its text field to the record. SetWidget applies the
 * open page to the live widget and leaves the record alone, while SetData stores the page in the
 * record and leaves the widget alone. NumEntryClassMessage hands the whole job of choosing a
 * handler to ExtraDispatch.
 */
#include "types/num_entry.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/uihelpers.h"
#include "model/codewriter.h"
#include "model/resources.h"
#include "types/extrakit.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/Scale.h>
#include <Xm/XsNumberEntry.h>

#include <cstdlib>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

/* Every key is optional; a project without the precision shows one
   decimal place. */
const PayloadField kNumEntryFields[] = {
    {"XsNum.Prec", NUM_ENTRY_PRECISION_WORD, PAYLOAD_INT, 1},
    {"XsNum.Max", NUM_ENTRY_MAX_WORD, PAYLOAD_INT, 100},
    {"XsNum.Min", NUM_ENTRY_MIN_WORD, PAYLOAD_INT, 0},
    {"XsNum.Inc", NUM_ENTRY_INCREMENT_WORD, PAYLOAD_INT, 1},
    {"XsNum.Val", NUM_ENTRY_VALUE_WORD, PAYLOAD_INT, 1},
};

const char *const kCallbacks[] = {"destroyCallback", "helpCallback", "valueChangedCallback"};
const char *const kMembers[] = {"int reason", "XEvent *event", "int value"};
// Kept in step with kMembers by index, so "cbs->value" at 2 reads "int value" at 2.
const char *const kAccess[] = {"cbs->reason", "cbs->event", "cbs->value"};

// The two counts of 3 are the lengths of the arrays above and have to change with them. The null
// and 0 at the end mean that this type offers no help functions.
const ExtraTables kTables = {
    kCallbacks, 3, "XsNumberEntryCallbackStruct", "valueChangedCallback", kMembers, kAccess, 3,
    nullptr,    0};

// A new record starts with no decimal places, whereas a loaded project that lacks the precision
// key gets 1 from the table above. Changing one of these starting values does not change the
// other.
int New(WidRec *w) {
  TypeNameRecord(w, "number_entry");
  SetPayloadInt(w, NUM_ENTRY_VALUE_WORD, 1);
  SetPayloadInt(w, NUM_ENTRY_MAX_WORD, 100);
  SetPayloadInt(w, NUM_ENTRY_MIN_WORD, 0);
  SetPayloadInt(w, NUM_ENTRY_PRECISION_WORD, 0);
  SetPayloadInt(w, NUM_ENTRY_INCREMENT_WORD, 1);
  return 1;
}

/* The widget is also the outer widget; its text field points back to the
   record like the widget, so the designer finds the record over either. */
int Adopt(WidRec *w) {
  // Set before the test, so a failed creation leaves Outer null as well instead of pointing to an
  // earlier widget.
  w->Outer = w->Live;
  if (!w->Live) return 0;
  if (Widget field = XsNumberEntryGetTextField(w->Live))
    XtVaSetValues(field, XmNuserData, reinterpret_cast<XtPointer>(w), nullptr);
  return 1;
}

// Creates the entry from its geometry alone; the number settings in the payload are not applied
// here but in AddFull.
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  w->Live = XsCreateNumberEntry(parent, const_cast<char *>("number_entry"), args.data(),
                                static_cast<Cardinal>(args.size()));
  return Adopt(w);
}

// Creates the entry with its five settings from the record. The user data set here covers the
// widget itself, and Adopt adds the same pointer to the text field inside it.
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XsNprecision, PayloadInt(w, NUM_ENTRY_PRECISION_WORD));
  TypeAddArg(args, XsNincrement, PayloadInt(w, NUM_ENTRY_INCREMENT_WORD));
  TypeAddArg(args, XsNmaxValue, PayloadInt(w, NUM_ENTRY_MAX_WORD));
  TypeAddArg(args, XsNminValue, PayloadInt(w, NUM_ENTRY_MIN_WORD));
  TypeAddArg(args, XsNvalue, PayloadInt(w, NUM_ENTRY_VALUE_WORD));
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeCreateWithResources(
      parent, w, "number_entry",
      [](Widget p, char *n, ArgList a, Cardinal c) { return XsCreateNumberEntry(p, n, a, c); }, args);
  return Adopt(w);
}

/* ---- the attribute page ------------------------------------------------ */

/* Page slots: maximum, minimum and value in PageFields[0..2], the
   "Multiple" and "Decimal" scales in PageExtraFields[0..1]. */
Widget &IncrementScale(AttrDialogRec *r) { return r->PageExtraFields[0]; }
Widget &PrecisionScale(AttrDialogRec *r) { return r->PageExtraFields[1]; }

// Creates the controls, links them for the Return key, and fills them according to the purpose of
// the dialog. It answers 0 when there is no form or page to build on.
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  const int rows[3] = {11, 13, 15};
  const int labels[3] = {SCALE_MAX, SCALE_MIN, SCALE_VAL};
  for (int i = 0; i < 3; i++) {
    CreateLabelAt(form, 17, rows[i], labels[i]);
    r->PageFields[i] = CreateTextAt(form, 24, 38, rows[i], 30);
  }
  // The step scale runs from 1 to 100, so a step of 0 cannot be picked; the precision scale runs
  // from 0 to 20. They start at 1 and 0, the values New stores, which is why the new-widget case
  // below does not set them.
  IncrementScale(r) = CreateScaleAt(form, 22, 30, 1, 100, 1, SCALE_MULTIPLE);
  PrecisionScale(r) = CreateScaleAt(form, 30, 30, 0, 20, 0, SCALE_DECIMAL);

  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("XsNumberEntry.html"));
  /* Return: identifier to value, maximum to minimum to value to OK. */
  if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), r->PageFields[2]);
  // The client data is the widget that gets the focus next, so the fields must exist before these
  // calls.
  XtAddCallback(r->PageFields[0], XmNactivateCallback, HostSetFocusCb(), r->PageFields[1]);
  XtAddCallback(r->PageFields[1], XmNactivateCallback, HostSetFocusCb(), r->PageFields[2]);
  // Without an OK button the chain ends at the value field.
  if (m->widget) XtAddCallback(r->PageFields[2], XmNactivateCallback, HostSetFocusCb(), m->widget);

  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      PageShowNewNames(r, w, "number_widget");
      TypeSetFieldText(r->PageFields[0], "100");
      TypeSetFieldText(r->PageFields[1], "0");
      TypeSetFieldText(r->PageFields[2], "1");
      break;
    case PURPOSE_EDIT:
      XmScaleSetValue(PrecisionScale(r), PayloadInt(w, NUM_ENTRY_PRECISION_WORD));
      XmScaleSetValue(IncrementScale(r), PayloadInt(w, NUM_ENTRY_INCREMENT_WORD));
      SetTextInt(r->PageFields[0], PayloadInt(w, NUM_ENTRY_MAX_WORD));
      SetTextInt(r->PageFields[1], PayloadInt(w, NUM_ENTRY_MIN_WORD));
      SetTextInt(r->PageFields[2], PayloadInt(w, NUM_ENTRY_VALUE_WORD));
      PageShowText(r->ResNameField, w->ResName);
      break;
    default:
      break;
  }
  return 1;
}

int SetWidget(MsgRec *m) {
  Widget live = m ? m->widget : nullptr;
  if (!m || !m->page || !IsLiveWidget(live, AT)) return 1;
  AttrDialogRec *r = m->page;
  // The settings go in one call, so the widget receives the new range together with the new value.
  // When the maximum goes from 100 to 500 and the value to 300, the 300 is not set on its own
  // against the old maximum.
  XtVaSetValues(live, XsNprecision, PageScaleValue(PrecisionScale(r)), XsNincrement,
                PageScaleValue(IncrementScale(r)), XsNmaxValue, ExtraFieldNumber(r->PageFields[0]),
                XsNminValue, ExtraFieldNumber(r->PageFields[1]), XsNvalue,
                ExtraFieldNumber(r->PageFields[2]), nullptr);
  return 1;
}

// Reads the same controls as SetWidget, but into the payload; with no page the record stays as it
// is and the answer is 1.
int SetData(WidRec *w, MsgRec *m) {
  if (!m || !m->page) return 1;
  AttrDialogRec *r = m->page;
  SetPayloadInt(w, NUM_ENTRY_PRECISION_WORD, PageScaleValue(PrecisionScale(r)));
  SetPayloadInt(w, NUM_ENTRY_INCREMENT_WORD, PageScaleValue(IncrementScale(r)));
  SetPayloadInt(w, NUM_ENTRY_MAX_WORD, ExtraFieldNumber(r->PageFields[0]));
  SetPayloadInt(w, NUM_ENTRY_MIN_WORD, ExtraFieldNumber(r->PageFields[1]));
  SetPayloadInt(w, NUM_ENTRY_VALUE_WORD, ExtraFieldNumber(r->PageFields[2]));
  return 1;
}

/* ---- generated code ----------------------------------------------------- */

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  // Settings equal to the assumed defaults are left out. A record fresh from New, with precision
  // 0, range 0 to 100, step 1 and value 1, therefore writes a single argument line of these five:
  // the one for the value.
  int precision = PayloadInt(w, NUM_ENTRY_PRECISION_WORD);
  if (precision > 0) WriteCode(f, "  XtSetArg(args[n], XsNprecision, %d); n++;\n", precision);
  if (PayloadInt(w, NUM_ENTRY_MIN_WORD))
    WriteCode(f, "  XtSetArg(args[n], XsNminValue, %d); n++;\n", PayloadInt(w, NUM_ENTRY_MIN_WORD));
  if (PayloadInt(w, NUM_ENTRY_MAX_WORD) != 100)
    WriteCode(f, "  XtSetArg(args[n], XsNmaxValue, %d); n++;\n", PayloadInt(w, NUM_ENTRY_MAX_WORD));
  /* Left out only at the widget's own 0: a new entry's page shows 1. */
  if (PayloadInt(w, NUM_ENTRY_VALUE_WORD) != 0)
    WriteCode(f, "  XtSetArg(args[n], XsNvalue, %d); n++;\n", PayloadInt(w, NUM_ENTRY_VALUE_WORD));
  if (PayloadInt(w, NUM_ENTRY_INCREMENT_WORD) != 1)
    WriteCode(f, "  XtSetArg(args[n], XsNincrement, %d); n++;\n",
              PayloadInt(w, NUM_ENTRY_INCREMENT_WORD));
  // The resource lines add to the same args and n, so they must come before the creation call.
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XsCreateNumberEntry(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "",
            TypeParentVariable(w), NameCast(), CStringLiteralText(w->ResName).c_str());
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

// Positional like the table type itself: swapping two functions of the same signature, such as New
// and another taking a record, would compile and answer the wrong message.
const ExtraHandlers kHandlers = {WT_NUM_ENTRY, New,     CreateBare, AddFull, AddDialog,
                                 SetWidget,    SetData, Generate,   &kTables};

}  // namespace

// The word count and the field count are given separately; a new setting needs a new word, a
// higher NUM_ENTRY_WORDS and a row in the fields table.
const PayloadTable kNumEntryPayload = {"num_entry", NUM_ENTRY_WORDS, kNumEntryFields,
                                       PayloadFieldCount(kNumEntryFields)};

/* Save, load, copy and free go through the payload table (base handler). */
int NumEntryClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  return ExtraDispatch(kHandlers, msg, parent, w, m);
}
