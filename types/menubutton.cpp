/*
 * Implements the entries of menus: a record becomes a push button, or a cascade button that can
 * open a pulldown holding its child records. MenubuttonClassMessage routes each message, and both
 * the live build and the code generation descend the tree by sending the same message to the
 * children through ClassMessage. The message record steers the choices on the way: its context
 * marks option menus, its state marks entries inside a pulldown, and during generation its text
 * carries the parent's variable name. Label, accelerator, mnemonic and flags live in the payload,
 * which the attribute page edits.
 */
#include "types/menubutton.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/freelabel.h"
#include "model/project.h"
#include "model/resname.h"
#include "model/resources.h"
#include "types/pagekit.h"
#include "types/pulldown.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/CascadeB.h>
#include <Xm/CascadeBG.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/ToggleB.h>

#include <string>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

const PayloadField kMenubuttonFields[] = {
    {"Menubutton.Text", MENUBUTTON_TEXT_WORD, PAYLOAD_TEXT, 0, 1},
    {"Menubutton.Help", MENUBUTTON_HELP_WORD, PAYLOAD_FLAG, 0, 1},
    {"Menubutton.Acc", MENUBUTTON_ACC_WORD, PAYLOAD_TEXT, 0, 1},
    {"Menubutton.AccText", MENUBUTTON_ACCTEXT_WORD, PAYLOAD_TEXT, 0, 1},
    {"Menubutton.Mnemonic", MENUBUTTON_MNEMONIC_WORD, PAYLOAD_TEXT, 0, 1},
    {"Menubutton.Resource", MENUBUTTON_RESOURCE_WORD, PAYLOAD_FLAG, 0},
    {"Menubutton.TearOff", MENUBUTTON_TEAROFF_WORD, PAYLOAD_FLAG, 0},
};

// MenubuttonClassMessage passes the length 5 by hand, in both the list and the count answer.
const char *const kCallbacks[] = {"activateCallback", "armCallback", "destroyCallback",
                                  "disarmCallback", "helpCallback"};
// Runs parallel to kAccess: index 1 is the declaration of event here and the expression cbs->event
// there. Both follow XmPushButtonCallbackStruct, the type given for MSG_GET_CBS_TYPE, and the
// dispatcher passes their length 3 by hand.
const char *const kMembers[] = {"int reason", "XEvent *event", "int click_count"};
const char *const kAccess[] = {"cbs->reason", "cbs->event", "cbs->click_count"};

// May be null when the entry has no text; callers test it or pass it to helpers that do.
const char *Text(const WidRec *w) { return PayloadText(w, MENUBUTTON_TEXT_WORD); }
const char *Id(const WidRec *w) { return w->ID ? w->ID : ""; }

// A null message counts as not being in an option menu, which AddFull relies on for entries built
// by AddPulldown.
bool OptionEntry(const MsgRec *m) { return m && m->context == MENU_CONTEXT_OPTION; }

// Gives the entry its names where they are missing; names it already has are kept.
int New(WidRec *w, MsgRec *m) {
  if (!w->Active) w->Active = 1;
  if (!TypeTextSet(w->ResName)) {
    /* An entry inside a pulldown is made a push button until it gets a
       submenu of its own; the menu bar's own entries are cascade buttons. */
    const char *base = m && m->state == MENU_STATE_IN_PULLDOWN ? "pushButton" : "cascadeButton";
    // Entries of an option menu are named apart from the current menu. Elsewhere the state
    // decides: inside a pulldown the name is built on "pushButton", otherwise, or without a
    // message, on "cascadeButton".
    char *fresh = OptionEntry(m) ? UniqueContainerResName(w, "cascadeButton")
                                 : UniqueMenuResName(HostCurrentMenu(), base);
    // The old text is released only after the new name exists, because the naming function
    // receives the record that still points to it. The ID below follows the same order.
    DbgFree(w->ResName, AT);
    w->ResName = fresh;
  }
  if (!TypeTextSet(w->ID)) {
    char *fresh = OptionEntry(m) ? MakeVarName(w)
                                 : MakeWidgetId(HostCurrentMenu(), m ? m->parentItem : nullptr, w);
    DbgFree(w->ID, AT);
    w->ID = fresh;
  }
  SetPayloadInt(w, MENUBUTTON_RESOURCE_WORD, 0);
  return 1;
}

// Makes an unmanaged gadget with a fixed name, carrying only the reference back to the record.
// Text, resources and children are left to AddFull.
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  Arg args[1];
  XtSetArg(args[0], XmNuserData, w);
  w->Live = XmCreateCascadeButtonGadget(parent, const_cast<char *>("cascadeButton"), args, 1);
  return w->Live ? 1 : 0;
}

/* ---- the live entry ------------------------------------------------------ */

/* The entries (at any depth) no longer refer to live widgets. */
void ForgetLive(WidRec *item) {
  // Walks the siblings in the loop and their children by recursion. Entries that were not built
  // yet are simply set to null again.
  for (; item; item = item->Next) {
    item->Live = nullptr;
    ForgetLive(item->Children);
  }
}

/* The pulldown of a cascade with its entries; null when an entry cannot be
   made (the pulldown is gone again then). */
Widget AddPulldown(Widget parent, WidRec *w) {
  // The pulldown hangs from the same parent as its cascade button, as Motif requires, and exists
  // before that button. The entries are built through ClassMessage, so an entry with children
  // comes back here for its own pulldown.
  std::vector<Arg> args;
  if (PayloadInt(w, MENUBUTTON_TEAROFF_WORD)) TypeAddArg(args, XmNtearOffModel, XmTEAR_OFF_ENABLED);
  Widget pulldown = XmCreatePulldownMenu(parent, const_cast<char *>("pulldown"), args.data(),
                                         static_cast<Cardinal>(args.size()));
  if (!pulldown) return nullptr;
  for (WidRec *child = w->Children; child; child = child->Next) {
    child->Outer = pulldown;
    /* Without a message: an entry inside a pulldown is a push button. */
    if (!ClassMessage(MSG_ADD_WIDGET, pulldown, child, nullptr)) {
      XtWarning("Undef Function in MSG_NEW");
      // Destroying the pulldown takes the entries already made with it, so their records must drop
      // the pointers before anyone uses them.
      XtDestroyWidget(pulldown);
      ForgetLive(w->Children);
      return nullptr;
    }
  }
  return pulldown;
}

// Makes the managed live entry. With children it is a cascade button with a pulldown; without them
// it is a push button inside a pulldown or an option menu, and a cascade button elsewhere.
int AddFull(Widget parent, WidRec *w, MsgRec *m) {
  if (!parent) return 0;
  std::vector<Arg> args;
  // Enough for the later resize to stay within the reserved space. With 3 resources, 36 places are
  // reserved, while at most 4 fixed arguments plus 2 * 3 + 3 make 13.
  args.reserve(static_cast<size_t>(CountResources(w)) * 2 + 30);
  XmString accText = nullptr;
  if (const char *s = PayloadText(w, MENUBUTTON_ACCTEXT_WORD)) {
    // The argument holds only a pointer, so this string and the label must live until the widget
    // is created. Motif keeps its own copy, which is why both are freed afterwards.
    accText = TypeCompound(s);
    TypeAddArg(args, XmNacceleratorText, reinterpret_cast<XtArgVal>(accText));
  }
  // Only the first byte counts: "Open" gives O. The cast through unsigned char keeps a byte such
  // as 0xE9 at 233 instead of letting it turn negative and become a huge KeySym.
  if (const char *s = PayloadText(w, MENUBUTTON_MNEMONIC_WORD))
    TypeAddArg(args, XmNmnemonic, static_cast<KeySym>(static_cast<unsigned char>(*s)));
  XmString label = TypeCompound(Text(w));
  TypeAddArg(args, XmNlabelString, reinterpret_cast<XtArgVal>(label));
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  Widget live = nullptr;
  if (w->Children) {
    // Built first because the cascade button receives the pulldown as a creation argument. If it
    // fails, live stays null and the entry fails as a whole.
    Widget pulldown = AddPulldown(parent, w);
    if (pulldown) {
      /* The sub-menu after the entry's own resources. */
      Cardinal fixed = static_cast<Cardinal>(args.size());
      Cardinal count = fixed;
      // Leaves two places for each resource and three spare. With 3 fixed arguments and 2
      // resources that is 10 places; SetResourceArgs starts writing at index 3 and advances count.
      args.resize(fixed + 2 * static_cast<size_t>(CountResources(w)) + 3);
      SetResourceArgs(w, args.data(), &count);
      XtSetArg(args[count], XmNsubMenuId, pulldown);
      count++;
      live = w->Live =
          XmCreateCascadeButton(parent, const_cast<char *>("cascadeButton"), args.data(), count);
      // Here count - 1 is the count SetResourceArgs left, so the range to release excludes both
      // the fixed arguments and the sub-menu ID added last.
      FreeResourceArgs(w, args.data(), fixed, count - 1);
    }
  } else if (!m || OptionEntry(m)) {
    // Covers the entries AddPulldown builds without a message, and those of an option menu.
    live = TypeCreateWithResources(parent, w, "pushButton", XmCreatePushButton, args);
  } else {
    live = TypeCreateWithResources(parent, w, "pushButton", XmCreateCascadeButton, args);
  }
  // The strings are freed before the result is tested, so a failed creation does not leak them.
  XmStringFree(label);
  if (accText) XmStringFree(accText);
  if (!live) return 0;
  // Binds button 2 to an empty action list, replacing the widget's own binding for it.
  XtOverrideTranslations(live, XtParseTranslationTable("<Btn2Down>:   "));
  XtManageChild(live);
  XtAddCallback(live, XmNactivateCallback, HostMenuItemEditCb(), w);
  XtAddEventHandler(live, ButtonPressMask, False, HostMenuItemPressCb(), w);
  // The help mark is a resource of the menu, not of the entry, so it is set on the parent. In an
  // option menu the same word marks the current choice and must not reach it.
  if (PayloadInt(w, MENUBUTTON_HELP_WORD) && !OptionEntry(m))
    XtVaSetValues(parent, XmNmenuHelpWidget, live, nullptr);
  return 1;
}

/* ---- the attribute page -------------------------------------------------- */

Widget &HelpToggle(AttrDialogRec *r) { return r->PageFlags[0]; }
// Returns a reference, like its neighbours, so that AddDialog can store the new widget through it
// and SetData reads the same slot.
Widget &LabelField(AttrDialogRec *r) { return r->PageText; }
Widget &AccField(AttrDialogRec *r) { return r->PageFields[0]; }
Widget &AccTextField(AttrDialogRec *r) { return r->PageFields[1]; }
Widget &MnemonicField(AttrDialogRec *r) { return r->PageFields[2]; }

// Builds the page, links its fields, and fills them by purpose. The purpose is read once at the
// start because it decides both the toggle and the filling.
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  int purpose = HostGetCommand();
  if (purpose == PURPOSE_OPTION_ITEM) {
    /* The entry of an option menu: its mark is the current choice, set on
       the option menu's page; the toggle only carries it. */
    HelpToggle(r) = CreateToggleAt(form, 1, 14, PD_CURR_SELECT, False);
    // The toggle is hidden but still exists, so SetData can read its state back and the mark of an
    // option entry survives an edit of the page.
    XtUnmanageChild(HelpToggle(r));
  } else {
    HelpToggle(r) = CreateToggleAt(form, 1, 14, PD_HELP, False);
  }
  // The field member is a reference to the page slot, so the loop below stores each text widget
  // directly in the page record.
  const struct {
    int row, label;
    Widget &field;
  } rows[] = {{8, PUSH_LABEL, LabelField(r)},
              {11, PD_ACC, AccField(r)},
              {13, PD_ACC_TEXT, AccTextField(r)},
              {15, PD_MNEMONIC, MnemonicField(r)}};
  for (const auto &row : rows) {
    CreateLabelAt(form, 17, row.row, row.label);
    row.field = CreateTextAt(form, 24, 38, row.row, 30);
  }

  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  // Copies the widget values, so it has to come after the loop that creates the fields.
  Widget chain[] = {r->IdField,      LabelField(r),    AccField(r),
                    AccTextField(r), MnemonicField(r), m->widget};
  // Return moves from each field to the next and from the mnemonic to m->widget. A null member
  // drops the links on both sides of it.
  for (size_t i = 0; i + 1 < sizeof chain / sizeof chain[0]; i++)
    if (chain[i] && chain[i + 1])
      XtAddCallback(chain[i], XmNactivateCallback, HostSetFocusCb(), chain[i + 1]);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets.html#1043"));

  switch (purpose) {
    case PURPOSE_NEW:
      TypeNameIfUnnamed(w, "cascadeButton");
      PageShowText(r->ResNameField, w->ResName);
      // The suggested ID is only shown, not stored in the record. The temporary owner keeps the
      // text until PageShowText has returned and then releases it.
      PageShowText(r->IdField, OwnedText(MakeVarName(w)).get());
      return 1;
    case PURPOSE_MENU_ITEM:
    case PURPOSE_OPTION_ITEM:
      /* The menu editors rename entries. */
      XtVaSetValues(LabelField(r), XmNeditable, False, nullptr);
      /* fall through */
    case PURPOSE_EDIT:
      // Set without notification, because this restores the stored mark and is not a user's click.
      XmToggleButtonSetState(HelpToggle(r), PayloadInt(w, MENUBUTTON_HELP_WORD) ? True : False,
                             False);
      PageShowText(LabelField(r), Text(w));
      PageShowText(AccField(r), PayloadText(w, MENUBUTTON_ACC_WORD));
      PageShowText(AccTextField(r), PayloadText(w, MENUBUTTON_ACCTEXT_WORD));
      PageShowText(MnemonicField(r), PayloadText(w, MENUBUTTON_MNEMONIC_WORD));
      PageShowText(r->ResNameField, w->ResName);
      return 1;
    default:
      return 1;
  }
}

// Writes the page back into the payload. For menu entries the read-only label field still holds
// the text shown at the start, so storing it changes nothing. The tear-off and resource words have
// no control on this page and stay as they are.
int SetData(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  SetPayloadText(w, MENUBUTTON_ACC_WORD, PageFieldText(AccField(r)));
  SetPayloadText(w, MENUBUTTON_ACCTEXT_WORD, PageFieldText(AccTextField(r)));
  SetPayloadText(w, MENUBUTTON_MNEMONIC_WORD, PageFieldText(MnemonicField(r)));
  SetPayloadText(w, MENUBUTTON_TEXT_WORD, PageFieldText(LabelField(r)));
  SetPayloadInt(w, MENUBUTTON_HELP_WORD, PageToggleState(HelpToggle(r)));
  return 1;
}

/* ---- generated code ------------------------------------------------------ */

/* The first character of the text, as it stands between the quotes of a C
   character literal. */
std::string CharLiteral(const char *text) {
  // A single quote needs its own case because it is harmless in a string literal but would end a
  // character literal. Null or empty text gives \0, and "Open" gives O.
  char c = text ? *text : '\0';
  if (c == '\'') return "\\'";
  if (c == '\0') return "\\0";
  return CStringLiteralText(std::string(1, c).c_str());
}

// Writes the creation code of the entry and, by sending the message on, of everything below it.
// The caller has already written the reset of n, as the child loop here does for its entries.
int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  PrjRec *prj = GetCurrentProject();
  bool genLan = prj && prj->Options && prj->Options->GenLan;
  // Copied, because the child loop replaces m->text while the parent's name is still needed for
  // the help line at the end.
  const std::string parent = m->text ? m->text : MenuRootVariable(m->dialog);
  const char *text = Text(w);
  // Texts go into the code only with GenLan set. GenerateResources writes the same four values as
  // resource lines.
  if (genLan) {
    if (TypeTextSet(text)) {
      WriteCode(f, "  tmpLabelString =  XmStringCreate(%s\"%s\", XmFONTLIST_DEFAULT_TAG);\n", NameCast(),
                CStringLiteralText(text).c_str());
      WriteCode(f, "  XtSetArg(args[n], XmNlabelString, tmpLabelString); n++;\n");
    }
    if (const char *acc = PayloadText(w, MENUBUTTON_ACC_WORD); TypeTextSet(acc))
      WriteCode(f, "  XtSetArg(args[n], XmNaccelerator, \"%s\"); n++;\n",
                CStringLiteralText(acc).c_str());
    if (const char *accText = PayloadText(w, MENUBUTTON_ACCTEXT_WORD); TypeTextSet(accText))
      WriteCode(f,
                "  XtSetArg(args[n], XmNacceleratorText, XmStringCreate(%s\"%s\", "
                "XmFONTLIST_DEFAULT_TAG)); n++;\n", NameCast(),
                CStringLiteralText(accText).c_str());
    if (const char *mnemonic = PayloadText(w, MENUBUTTON_MNEMONIC_WORD); TypeTextSet(mnemonic))
      WriteCode(f, "  XtSetArg(args[n], XmNmnemonic, '%s'); n++;\n", CharLiteral(mnemonic).c_str());
  }
  GenerateResourceCode(f, w);
  bool inOption = m->parentItem && m->parentItem->Typ == WT_OPTION;
  // Must be settled before the child loop changes m->state. A childless entry of the menu bar
  // stays a cascade button; the same entry inside a pulldown becomes a push button.
  bool push = (!w->Children && m->state == MENU_STATE_IN_PULLDOWN) || inOption;
  WriteCode(f, "  %s = %s(%s, %s\"%s\", args, n);\n", Id(w),
            push ? "XmCreatePushButton" : "XmCreateCascadeButton", parent.c_str(), NameCast(),
            CStringLiteralText(w->ResName).c_str());
  // Comes after the create call, which still reads the string through args.
  if (genLan && NeedFreeLabelString(prj, text)) WriteCode(f, "  XmStringFree(tmpLabelString);\n");
  if (w->Children) {
    // An entry with the ID file gets the variable file_SubId for its pulldown.
    std::string sub = std::string(Id(w)) + "_SubId";
    if (PayloadInt(w, MENUBUTTON_TEAROFF_WORD)) {
      WriteCode(f, "  n = 0;\n");
      WriteCode(f, "  XtSetArg(args[n], XmNtearOffModel, XmTEAR_OFF_ENABLED); n++;\n");
      WriteCode(f, "  %s = XmCreatePulldownMenu(%s, %s\"%s\", args, n);\n", sub.c_str(),
                parent.c_str(), NameCast(), CStringLiteralText(w->ResName).c_str());
    } else {
      WriteCode(f, "  %s = XmCreatePulldownMenu(%s, %s\"%s\", NULL, 0);\n", sub.c_str(),
                parent.c_str(), NameCast(), CStringLiteralText(w->ResName).c_str());
    }
    for (WidRec *child = w->Children; child; child = child->Next) {
      // Each child collects its own arguments, so the count starts again at 0; otherwise it would
      // inherit those of the entry before it.
      WriteCode(f, "\n  n = 0;\n");
      if (!child->Active) WriteCode(f, "  XtSetArg(args[n], XmNsensitive, FALSE); n++;\n");
      // Repeated for each child, because a child with its own submenu leaves its own pulldown's
      // name in m->text. Without the reset, the next sibling would be created in that deeper menu.
      DBG_REPLACE(&m->text, sub.c_str());
      m->state = MENU_STATE_IN_PULLDOWN;
      if (!ClassMessage(MSG_GENERATE_WIDGET, nullptr, child, m))
        XtWarning("Undef Function in MSG_GENERATE_WIDGET");
    }
    // The generated code attaches the pulldown afterwards, since it creates the cascade button
    // first; AddFull works in the opposite order.
    WriteCode(f, "  XtVaSetValues(%s, XmNsubMenuId, %s, NULL);\n", Id(w), sub.c_str());
  }
  WriteCode(f, "  XtManageChild(%s);\n\n", Id(w));
  /* In an option menu the mark names the current choice, which the option
     menu sets itself. */
  if (PayloadInt(w, MENUBUTTON_HELP_WORD) && !inOption)
    WriteCode(f, "  XtVaSetValues(%s,  XmNmenuHelpWidget, %s, NULL);\n", parent.c_str(), Id(w));
  return 1;
}

// Skips an empty value, so a resource that is not set produces no line. A path of app.file with
// the label Open gives "app.file.labelString:   Open".
void ResourceLine(FILE *f, const char *path, const char *resource, const char *value) {
  if (TypeTextSet(value))
    WriteCode(f, "%s.%s:   %s\n", path ? path : "", resource, XrmValueText(value).c_str());
}

int GenerateResources(WidRec *w, MsgRec *m) {
  // Without a label text nothing is written, not even an accelerator or a mnemonic.
  if (!m || !TypeTextSet(Text(w))) return 1;
  // Entries of an option menu use the general resource path and get only their label; the others
  // take the path through their menu and get up to four lines.
  if (HostFindOwningOptionMenu(w)) {
    OwnedText path(GetResourcePath(w));
    ResourceLine(m->file, path.get(), "labelString", Text(w));
    return 1;
  }
  OwnedText path(GetMenuItemResourcePath(w, GetCurrentProject()));
  ResourceLine(m->file, path.get(), "labelString", Text(w));
  ResourceLine(m->file, path.get(), "acceleratorText", PayloadText(w, MENUBUTTON_ACCTEXT_WORD));
  ResourceLine(m->file, path.get(), "accelerator", PayloadText(w, MENUBUTTON_ACC_WORD));
  ResourceLine(m->file, path.get(), "mnemonic", PayloadText(w, MENUBUTTON_MNEMONIC_WORD));
  return 1;
}

}  // namespace

int MenuSetItemText(Widget, const char *text, WidRec *item) {
  if (!item) return 0;
  // The payload receives its own copy, so the caller keeps its text. Null text clears the label,
  // and only a null item gives 0.
  SetPayloadText(item, MENUBUTTON_TEXT_WORD, text ? DbgStrdup(text, AT) : nullptr);
  return 1;
}

// Exported through an extern declaration, so that save and load can find the words by their keys.
const PayloadTable kMenubuttonPayload = {"menubutton", MENUBUTTON_WORDS, kMenubuttonFields,
                                         PayloadFieldCount(kMenubuttonFields)};

/* Save, load, copy and free go through the payload table (base handler). */
int MenubuttonClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  // Needed before the switch, as most cases use the record without testing it again.
  if (!w || msg == MSG_NONE) return 0;
  switch (msg) {
    case MSG_ADD_WIDGET:
      return AddFull(parent, w, m);
    case MSG_GET_CALLBACKS:
      return MsgAnswerItems(m, kCallbacks, 5);
    case MSG_GET_CALLBACK_COUNT:
      return MsgAnswerCount(m, 5);
    case MSG_ADD_DIALOG:
      return AddDialog(parent, w, m);
    case MSG_SET_WIDGET:
      /* The live entry shows the edits when the preview is rebuilt. */
      return m ? 1 : 0;
    case MSG_SET_DATA:
      return SetData(w, m);
    case MSG_CREATE_WIDGET:
      return CreateBare(parent, w);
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
    case MSG_GENERATE_POSITION:
      return 1; /* laid out by the menu that holds it */
    case MSG_NEW:
      return New(w, m);
    case MSG_GET_MENU_NAME: {
      // A missing text is answered as an empty string, so the list holds no null.
      const char *label[] = {Text(w) ? Text(w) : ""};
      return MsgAnswerItems(m, label, 1);
    }
    case MSG_GET_LABEL_RESOURCE:
      if (!m) return 0;
      m->resName = "labelString";
      // Hands out the record's own text without a copy; it can be null when no label is set.
      m->resValue = Text(w);
      return 1;
    case MSG_GENERATE_RESOURCES:
      return GenerateResources(w, m);
    default:
      return ClassFallback(WT_MENUBUTTON, msg, parent, w, m);
  }
}
