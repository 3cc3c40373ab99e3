/*
 * Answers the class messages for toggle entries of a menu, working on the toggle type's payload
 * words. Live creation, code generation and the new-record defaults are done here, while the
 * attribute page is built by ToggleClassMessage and then trimmed. Messages without a case go to
 * ClassFallback. The label, pixmap, set, indicator and resize words steer both AddFull and
 * Generate, so a change to how one reads them usually needs the same change in the other.
 */
#include "types/menutoggle.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/freelabel.h"
#include "model/geometry.h"
#include "model/project.h"
#include "model/resname.h"
#include "model/resources.h"
#include "types/pulldown.h"
#include "types/toggle.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/PushB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <string>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

const char *Label(const WidRec *w) { return PayloadText(w, TOGGLE_LABEL_WORD); }

// A name or ID already present is kept, but Active and the six payload words below are overwritten
// whatever they held. The name comes from UniqueMenuResName with the current menu.
int New(WidRec *w, MsgRec *m) {
  if (!TypeTextSet(w->ResName)) {
    char *fresh = UniqueMenuResName(HostCurrentMenu(), "toggleButton");
    DbgFree(w->ResName, AT);
    w->ResName = fresh;
  }
  if (!TypeTextSet(w->ID)) {
    char *fresh = MakeWidgetId(HostCurrentMenu(), m ? m->parentItem : nullptr, w);
    DbgFree(w->ID, AT);
    w->ID = fresh;
  }
  w->Active = 1;
  SetPayloadInt(w, TOGGLE_ALIGN_WORD, 0);
  SetPayloadInt(w, TOGGLE_INDICATOR_WORD, 1);
  SetPayloadInt(w, TOGGLE_RESIZE_WORD, 1);
  SetPayloadInt(w, TOGGLE_PIXF_WORD, 1);
  SetPayloadInt(w, TOGGLE_SELF_WORD, 1);
  SetPayloadInt(w, TOGGLE_INCL_WORD, 1);
  return 1;
}

// Creates an unmanaged toggle that ignores the payload: the alignment is fixed, and label, pixmap
// and set state are left out. AddFull is the one that follows the record.
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  Arg args[2];
  XtSetArg(args[0], XmNalignment, XmALIGNMENT_BEGINNING);
  XtSetArg(args[1], XmNuserData, w);
  w->Live = XmCreateToggleButton(parent, const_cast<char *>("toggleButton"), args, 2);
  return w->Live ? 1 : 0;
}

Pixmap LoadPixmap(Widget ref, const char *file) { return TypeLoadPicture(ref, file); }

/* The label as one line of text: newlines are not separators here. */
XmString OneLine(const char *text) {
  return XmStringCreate(const_cast<char *>(text ? text : ""),
                        const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  // Room for the fixed arguments and the record's own resources: 10 resources reserve 50 places.
  // This only saves reallocation, as the vector can still grow.
  args.reserve(static_cast<size_t>(CountResources(w)) * 2 + 30);
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  // With resizing on, the toggle computes its own size, so no alignment, width or height is
  // passed. With it off the stored size counts, and a width or height of 0 becomes 1 because an X
  // window cannot have a zero size.
  if (PayloadInt(w, TOGGLE_RESIZE_WORD)) {
    TypeAddArg(args, XmNrecomputeSize, True);
  } else {
    TypeAddArg(args, XmNalignment, PayloadInt(w, TOGGLE_ALIGN_WORD));
    TypeAddArg(args, XmNwidth, static_cast<Dimension>(GetWidgetWidth(w) ? GetWidgetWidth(w) : 1));
    TypeAddArg(args, XmNheight,
               static_cast<Dimension>(GetWidgetHeight(w) ? GetWidgetHeight(w) : 1));
  }
  TypeAddArg(args, XmNindicatorOn, PayloadInt(w, TOGGLE_INDICATOR_WORD) ? True : False);
  XmString label = nullptr;
  // A pixmap name takes precedence over the label. The select pixmap is tried only once the main
  // one has loaded; if the main one does not load, neither pixmap nor label string is passed.
  if (TypeTextSet(PayloadText(w, TOGGLE_PIXNAME_WORD))) {
    if (Pixmap pix = LoadPixmap(parent, PayloadText(w, TOGGLE_PIXNAME_WORD))) {
      TypeAddArg(args, XmNlabelType, XmPIXMAP);
      TypeAddArg(args, XmNlabelPixmap, pix);
      if (Pixmap sel = LoadPixmap(parent, PayloadText(w, TOGGLE_SELNAME_WORD)))
        TypeAddArg(args, XmNselectPixmap, sel);
    }
  } else {
    /* Without a text the entry shows its name, as in the program. */
    label = OneLine(TypeShownLabel(Label(w), w->ResName));
    TypeAddArg(args, XmNlabelString, reinterpret_cast<XtArgVal>(label));
  }
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  Widget live = TypeCreateWithResources(parent, w, "toggleButton", XmCreateToggleButton, args);
  // The toggle keeps its own copy of the label, so this one is released right after creation, and
  // before the failure test so that both ways out free it.
  if (label) XmStringFree(label);
  if (!live) return 0;
  // The empty action list replaces the toggle's own binding for button 2, so pressing it starts no
  // action of the widget, such as a drag.
  XtOverrideTranslations(live, XtParseTranslationTable("<Btn2Down>:   "));
  XtManageChild(live);
  XtAddCallback(live, XmNvalueChangedCallback, HostMenuItemEditCb(), w);
  XtAddEventHandler(live, ButtonPressMask, False, HostMenuItemPressCb(), w);
  // The last argument False suppresses the value-changed callback, which is already attached here;
  // otherwise merely showing a set toggle would run the edit callback.
  if (PayloadInt(w, TOGGLE_SET_WORD)) XmToggleButtonSetState(live, True, False);
  return 1;
}

/* The toggle type's page, without the label editor's button and with the
   shorter pixmap fields of a menu entry; opened from the submenu editor it
   shows the record as for editing. */
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  int purpose = HostGetCommand();
  // ToggleClassMessage is run under PURPOSE_EDIT in place of the submenu editor's purpose. The old
  // purpose is put back before the answer is tested, so it is restored after a failure too.
  if (purpose == PURPOSE_MENU_ITEM) HostSetPurpose(PURPOSE_EDIT);
  int answer = ToggleClassMessage(MSG_ADD_DIALOG, form, w, m);
  if (purpose == PURPOSE_MENU_ITEM) HostSetPurpose(PURPOSE_MENU_ITEM);
  if (!answer) return 0;
  std::string editorLabel = GetMessage(ENTRY_EDITOR);
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(form, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  // The label editor's button is recognised by its text, compared with the same catalogue message,
  // and is unmanaged rather than destroyed. The child list belongs to the form and must not be
  // freed.
  for (Cardinal i = 0; i < n; i++)
    if (XmIsPushButton(kids[i]) && XmStringResourceText(kids[i], XmNlabelString) == editorLabel)
      XtUnmanageChild(kids[i]);
  for (Widget field : {r->PageFields[0], r->PageFields[1]})
    if (IsLiveWidget(field, AT)) XtVaSetValues(field, XmNmaxLength, 30, nullptr);
  return 1;
}

// Writes the arguments first, then the create call that uses them, then the release of the label
// and the manage call. The written order matters, since each argument line adds to args[n] before
// n is passed on.
int Generate(Widget parent, WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  PrjRec *prj = GetCurrentProject();
  bool genLan = prj && prj->Options && prj->Options->GenLan;
  const std::string p = m->text ? m->text : MenuRootVariable(m->dialog);
  // Quick help forces a widget instead of a gadget. The flag is changed in the record and stays
  // changed after generation.
  if (TypeHasQuickHelp(w)) SetPayloadInt(w, TOGGLE_GADGET_WORD, 0);
  const char *label = Label(w);
  bool pixmap = TypeTextSet(PayloadText(w, TOGGLE_PIXNAME_WORD));
  if (pixmap) {
    // A pixmap name rules out the label lines. Without one, the label goes into the code only when
    // the project's GenLan option is on; GenerateResources writes it to the resource output
    // regardless of that option.
    ToggleGenPixmaps(parent, w, m);
  } else if (TypeTextSet(label) && genLan) {
    WriteCode(f, "  tmpLabelString =  XmStringCreate(%s\"%s\", XmFONTLIST_DEFAULT_TAG);\n", NameCast(),
              CStringLiteralText(label).c_str());
    WriteCode(f, "  XtSetArg(args[n], XmNlabelString, tmpLabelString); n++;\n");
  }
  if (PayloadInt(w, TOGGLE_SET_WORD)) WriteCode(f, "  XtSetArg(args[n], XmNset, TRUE ); n++;\n");
  if (!PayloadInt(w, TOGGLE_INDICATOR_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNindicatorOn, FALSE ); n++;\n");
  if (PayloadInt(w, TOGGLE_RESIZE_WORD)) {
    WriteCode(f, "  XtSetArg(args[n], XmNrecomputeSize, TRUE ); n++;\n");
  } else {
    int align = PayloadInt(w, TOGGLE_ALIGN_WORD);
    // Stored 1 gives CENTER and 2 gives END; 0 and any other number give BEGINNING.
    WriteCode(f, "  XtSetArg(args[n], XmNalignment, %s); n++;\n",
              align == 1   ? "XmALIGNMENT_CENTER"
              : align == 2 ? "XmALIGNMENT_END"
                           : "XmALIGNMENT_BEGINNING");
  }
  GenerateResourceCode(f, w);
  WriteCode(
      f, "  %s = %s(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "",
      PayloadInt(w, TOGGLE_GADGET_WORD) ? "XmCreateToggleButtonGadget" : "XmCreateToggleButton",
      p.c_str(), NameCast(), CStringLiteralText(w->ResName).c_str());
  // Comes after the create call because args still refers to tmpLabelString until then. The pixmap
  // and GenLan tests repeat the conditions under which the string could have been written.
  if (!pixmap && genLan && NeedFreeLabelString(prj, label))
    WriteCode(f, "  XmStringFree(tmpLabelString);\n");
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

// Writes one resource line, such as "path.labelString:   Open" for the label Open. A record
// without a label writes nothing and still counts as success.
int GenerateResources(WidRec *w, MsgRec *m) {
  if (!m || !TypeTextSet(Label(w))) return 1;
  OwnedText path(GetMenuItemResourcePath(w, GetCurrentProject()));
  WriteCode(m->file, "%s.labelString:   %s\n", path ? path.get() : "",
            XrmValueText(Label(w)).c_str());
  return 1;
}

}  // namespace

int MenutoggleClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w || msg == MSG_NONE) return 0;
  switch (msg) {
    case MSG_ADD_WIDGET:
      return AddFull(parent, w);
    case MSG_ADD_DIALOG:
      return AddDialog(parent, w, m);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
    case MSG_GENERATE_WIDGET:
      return Generate(parent, w, m);
    case MSG_SET_POSITION:
    case MSG_GENERATE_POSITION:
      return 1; /* laid out by its pulldown */
    case MSG_NEW:
      return New(w, m);
    case MSG_GET_MENU_NAME: {
      // The menu editors get the label, or the ID when there is no label, or an empty text when
      // both are absent.
      const char *name[] = {TypeTextSet(Label(w)) ? Label(w) : w->ID ? w->ID : ""};
      return MsgAnswerItems(m, name, 1);
    }
    case MSG_GENERATE_RESOURCES:
      return GenerateResources(w, m);
    default:
      /* MSG_SET_WIDGET and MSG_SET_DATA are the toggle's: the live state
         follows the page's Set toggle. */
      return ClassFallback(WT_MENUTOGGLE, msg, parent, w, m);
  }
}
