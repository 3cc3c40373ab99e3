/*
 * Lets the user set toolkit resources on one widget record. ResEdit_Open snapshots the record's
 * resource list, builds the window and lists the names; ResourceSelectCb makes one name current;
 * TakeCb builds a record from the fields and sends it through CheckRestriction to ResEdit_Apply,
 * which stores it. Takes change the list at once, so OK just drops the snapshot while Cancel puts
 * the old list back. The callbacks share g_ed, which allows one editor at a time. The colour and
 * font editors are opened on the value field, and the font editor also presses the take button.
 */
#include "editors/resedit.h"

#include "designer/manpage.h"
#include "designer/visdialog.h"
#include "editors/coloredit.h"
#include "editors/editkit.h"
#include "editors/fontedit.h"
#include "foundation/animmsg.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/texthelp.h"
#include "generator/gendialog.h"
#include "model/project.h"
#include "model/rescatalog.h"
#include "model/resources.h"
#include "model/undo.h"
#include "shell/helppages.h"
#include "shell/services.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

// Marks the names that have a stored setting. ItemIsBold reads the tag back from the list item, so
// no separate flag is kept.
const char kBoldTag[] = "bold";

/* The open editor: its record, controls and the current resource. */
struct Editor {
  WidRec *wid = nullptr;
  // The snapshot of the list at opening; null when startedEmpty is set, and again after Close.
  UndoRec *undo = nullptr;
  bool startedEmpty = false; /* the list was empty at opening: no snapshot */
  Widget shell = nullptr, form = nullptr;
  Widget idField = nullptr, classMenu = nullptr, resList = nullptr, nameField = nullptr;
  Widget genMenu = nullptr, typeField = nullptr, colorButton = nullptr, fontButton = nullptr;
  Widget valueList = nullptr, valueField = nullptr, takeButton = nullptr;
  Widget defaultButton = nullptr, okButton = nullptr, cancelButton = nullptr;
  Widget messageLine = nullptr;
  // What ResourceSelectCb found for the selected name. ResetFields does not clear these, so a
  // filled curName does not prove that a resource is still selected.
  std::string curClass, curName, curPrefix;
  int curType = 0;
};

Editor g_ed;

bool Live(Widget w) { return w && IsLiveWidget(w, AT); }

XmString Tagged(const char *text, const char *tag) {
  return XmStringCreate(const_cast<char *>(text ? text : ""), const_cast<char *>(tag));
}

const char *ClassName(WidgetClass cls) { return cls ? cls->core_class.class_name : ""; }

/* The resource names of the class, sorted by byte comparison. */
std::vector<std::string> ClassResourceNames(WidgetClass cls) {
  std::vector<std::string> names;
  if (!cls) return names;
  // Before the class is initialized XtGetResourceList gives only the class's own resources;
  // afterwards the inherited ones are included.
  XtInitializeWidgetClass(cls);
  XtResourceList list = nullptr;
  Cardinal count = 0;
  XtGetResourceList(cls, &list, &count);
  for (Cardinal i = 0; i < count; i++)
    if (list[i].resource_name) names.emplace_back(list[i].resource_name);
  // The array is the caller's to free; the names were copied out of it above.
  XtFree(reinterpret_cast<char *>(list));
  std::sort(names.begin(), names.end(),
            [](const std::string &a, const std::string &b) { return strcmp(a.c_str(), b.c_str()) < 0; });
  return names;
}

/* Fills the resource list; names the record has a setting for are bold. */
void FillResourceList(Widget list, const std::vector<std::string> &names, WidRec *w) {
  for (const std::string &name : names) {
    XmString item = Tagged(name.c_str(), FindResource(w, name.c_str()) ? kBoldTag
                                                                      : XmFONTLIST_DEFAULT_TAG);
    XmListAddItemUnselected(list, item, 0);
    XmStringFree(item);
  }
}

bool ItemIsBold(Widget list, int position) {
  XmStringTable items = nullptr;
  int count = 0;
  XtVaGetValues(list, XmNitems, &items, XmNitemCount, &count, nullptr);
  if (position < 1 || position > count) return false;
  char *text = nullptr;
  // XmStringGetLtoR succeeds only when the string has a segment with the given tag, so it serves
  // as the test; the text itself is dropped.
  bool found = XmStringGetLtoR(items[position - 1], const_cast<char *>(kBoldTag), &text) && text;
  XtFree(text);
  return found;
}

/* Shows the resource's list item in the tag "bold" or the default tag. */
void ShowItemBold(const char *name, bool bold) {
  Widget list = g_ed.resList;
  int pos = Live(list) ? EdItemPosition(list, name) : 0;
  // Leaves early when the name is not listed, as can happen after a switch to a superclass, or
  // when it already has the wanted look.
  if (pos == 0 || ItemIsBold(list, pos) == bold) return;
  // The item is replaced by a new one, so its selection is noted first and set again afterwards,
  // without notification, so that ResourceSelectCb does not run.
  bool selected = XmListPosSelected(list, pos);
  XmString item = Tagged(name, bold ? kBoldTag : XmFONTLIST_DEFAULT_TAG);
  XmListReplaceItemsPos(list, &item, 1, pos);
  XmStringFree(item);
  if (selected) XmListSelectPos(list, pos, False);
}

// The button follows the listed class, not the selected resource: it works even before a
// selection, because FontEditorCb selects fontList itself.
void SetFontButtonFor(const std::vector<std::string> &names) {
  bool has = std::find(names.begin(), names.end(), "fontList") != names.end();
  if (Live(g_ed.fontButton)) XtSetSensitive(g_ed.fontButton, has ? True : False);
}

// Lists the resources of the class chosen in the menu. The bold marks still come from the same
// widget record, and FindEntryUp still starts at the widget's own class, not at this one.
void ClassSelectCb(Widget, XtPointer client, XtPointer) {
  if (!Live(g_ed.resList)) return;
  auto cls = static_cast<WidgetClass>(client);
  XmListDeleteAllItems(g_ed.resList);
  std::vector<std::string> names = ClassResourceNames(cls);
  SetFontButtonFor(names);
  FillResourceList(g_ed.resList, names, g_ed.wid);
}

// Adds one entry per class from the widget's own upwards; an XmPushButton gives XmPushButton,
// XmLabel, XmPrimitive, Core. Each button carries its class pointer to ClassSelectCb.
void BuildClassMenu(WidgetClass cls) {
  Widget pulldown = nullptr;
  XtVaGetValues(g_ed.classMenu, XmNsubMenuId, &pulldown, nullptr);
  Widget first = nullptr;
  for (WidgetClass c = cls; c; c = ResEdit_SuperClass(c)) {
    XmString label = EdText(ClassName(c));
    Widget b = XtVaCreateManagedWidget("OptionButton", xmPushButtonGadgetClass, pulldown,
                                       XmNlabelString, label, nullptr);
    XmStringFree(label);
    XtAddCallback(b, XmNactivateCallback, ClassSelectCb, c);
    if (!first) first = b;
  }
  // The widget's own class is the shown choice, which matches the names ResEdit_Open lists and
  // gives ManPageCb a label to read.
  if (first) XtVaSetValues(g_ed.classMenu, XmNmenuHistory, first, nullptr);
}

void Sensitive(Widget w, bool on) {
  if (Live(w)) XtSetSensitive(w, on ? True : False);
}

/* Empties the fields after a take, a default or a deselection. */
void ResetFields() {
  if (Live(g_ed.resList)) XmListDeselectAllItems(g_ed.resList);
  EdSetField(g_ed.typeField, "");
  EdSetField(g_ed.nameField, "");
  // An empty value field is also what lets OkCb close without asking.
  EdSetField(g_ed.valueField, "");
  Sensitive(g_ed.takeButton, false);
  Sensitive(g_ed.defaultButton, false);
  Sensitive(g_ed.colorButton, false);
  if (Live(g_ed.valueList)) XmListDeleteAllItems(g_ed.valueList);
}

void SetLoc(int loc) {
  QOptionSetIndex(g_ed.genMenu, ResEdit_EntryOfLoc(loc));
}

int GetLoc() { return ResEdit_LocOfEntry(QOptionGetIndex(g_ed.genMenu)); }

/* The catalogue entry of the name, searched from the widget's class up. */
ResCatEntry *FindEntryUp(const char *name, std::string *cls) {
  if (!g_ed.wid || !Live(g_ed.wid->Live)) return nullptr;
  // The most derived class wins, so an entry under the widget's own class hides one of the same
  // name further up. The class found is handed back because NewFromFields stores it and
  // CheckRestriction looks the entry up by it.
  for (WidgetClass c = XtClass(g_ed.wid->Live); c; c = ResEdit_SuperClass(c)) {
    if (ResCatEntry *e = FindResourceEntry(name, ClassName(c))) {
      if (cls) *cls = ClassName(c);
      return e;
    }
  }
  return nullptr;
}

void EnableFor(ResCatEntry *entry) {
  ResTypeEntry *type = FindResourceType(entry->Type);
  if (!type) {
    XtWarning("No Type for that");
    return;
  }
  // Drops the values of the previous resource. ResourceSelectCb adds the new ones later, so this
  // has to run before that.
  XmListDeleteAllItems(g_ed.valueList);
  Sensitive(g_ed.valueField, true);
  Sensitive(g_ed.genMenu, true);
  Sensitive(g_ed.takeButton, true);
  Sensitive(g_ed.typeField, true);
  Sensitive(g_ed.defaultButton, true);
  Sensitive(g_ed.colorButton, entry->EditorKind == RES_EDITOR_COLOUR);
  // Only switched on here: for other resources the button keeps the state that SetFontButtonFor
  // gave it.
  if (entry->EditorKind == RES_EDITOR_FONT) Sensitive(g_ed.fontButton, true);
  EdSetField(g_ed.typeField, type->Name);
}

void ResourceSelectCb(Widget, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  // A click that deselects the item calls back too; the fields are then emptied and the controls
  // disabled until the next selection.
  if (!cbs || cbs->selected_item_count == 0 || !XmListPosSelected(g_ed.resList, cbs->item_position)) {
    EdSetField(g_ed.nameField, "");
    EdSetField(g_ed.valueField, "");
    Sensitive(g_ed.typeField, false);
    Sensitive(g_ed.valueField, false);
    Sensitive(g_ed.genMenu, false);
    Sensitive(g_ed.takeButton, false);
    Sensitive(g_ed.defaultButton, false);
    Sensitive(g_ed.colorButton, false);
    XmListDeleteAllItems(g_ed.valueList);
    return;
  }
  std::string name = XmStringPlainText(cbs->item);
  std::string cls;
  ResCatEntry *entry = FindEntryUp(name.c_str(), &cls);
  if (!entry) {
    printf("Don't know this resource: >>%s<<\n", name.c_str());
    fflush(stdout);
    return;
  }
  g_ed.curClass = cls;
  EnableFor(entry);
  g_ed.curPrefix = entry->Prefix ? entry->Prefix : "";
  g_ed.curName = name;
  g_ed.curType = entry->Type;
  ResRec *set = FindResource(g_ed.wid, entry->Name);
  // A resource without a setting starts at location 4, which is the menu's first entry.
  SetLoc(set ? set->Location : 4);
  EdSetField(g_ed.valueField, set ? set->Value : "");
  EdSetField(g_ed.nameField, (g_ed.curPrefix + name).c_str());
  // With a fixed set of values the field is locked, so the user picks from the list instead of
  // typing. Null entries in the table are skipped.
  if (entry->Values && entry->ValueCount > 0) {
    for (int i = 0; i < entry->ValueCount; i++) {
      if (!entry->Values[i]) continue;
      XmString item = EdText(entry->Values[i]);
      XmListAddItemUnselected(g_ed.valueList, item, 0);
      XmStringFree(item);
    }
    XtVaSetValues(g_ed.valueField, XmNeditable, False, nullptr);
  } else {
    XtVaSetValues(g_ed.valueField, XmNeditable, True, nullptr);
  }
}

/* A new record of the current resource with the value field's text. */
ResRec *NewFromFields() {
  ResRec *res = NewResource();
  res->Location = GetLoc();
  // The texts are copies that belong to the record. The name comes from g_ed and not from the name
  // field, because that field shows the prefix as well.
  res->Name = DBG_STRDUP(g_ed.curName.c_str());
  res->Class = DBG_STRDUP(g_ed.curClass.c_str());
  res->Prefix = DBG_STRDUP(g_ed.curPrefix.c_str());
  res->Value = DBG_STRDUP(EdFieldText(g_ed.valueField).c_str());
  res->Type = g_ed.curType;
  return res;
}

/* After a take: the record went into the widget's list. */
void Taken(const char *name) { ShowItemBold(name, true); }

// The user's OK to a warning: takes the record back from the box and goes on where TakeCb stopped.
void TakeAnywayCb(Widget box, XtPointer, XtPointer) {
  XtPointer data = nullptr;
  XtVaGetValues(box, XmNuserData, &data, nullptr);
  // Cleared so that AdviceGoneCb finds no record when the box is destroyed; otherwise it would
  // free one that ResEdit_Apply has already stored or freed.
  XtVaSetValues(box, XmNuserData, nullptr, nullptr);
  auto *res = static_cast<ResRec *>(data);
  if (res && g_ed.wid) {
    // Copied first, because ResEdit_Apply may free the record.
    std::string name = res->Name ? res->Name : "";
    if (ResEdit_Apply(XtParent(box), g_ed.wid, res)) Taken(name.c_str());
  } else {
    FreeResource(res);
  }
  XtDestroyWidget(XtParent(box));
}

// The parent is the dialog's shell, so the whole window goes. A record still attached to the box
// is freed by AdviceGoneCb.
void CloseBoxCb(Widget box, XtPointer, XtPointer) { XtDestroyWidget(XtParent(box)); }

/* A record the advice box did not take goes with it. */
void AdviceGoneCb(Widget box, XtPointer, XtPointer) {
  XtPointer data = nullptr;
  XtVaGetValues(box, XmNuserData, &data, nullptr);
  FreeResource(static_cast<ResRec *>(data));
}

/* 1 when the take may go on; otherwise the advice box has the record. */
int CheckRestriction(ResRec *res) {
  ResCatEntry *entry = FindResourceEntry(res->Name, res->Class);
  int advice = entry ? entry->EditAdvice : 0;
  long message = 0;
  switch (advice) {
    case RES_ADVICE_KEEP_OUT: message = RES_NOT_USEFUL; break;
    case RES_ADVICE_CALLBACK: message = RES_USE_CB_EDITOR; break;
    case RES_ADVICE_ATTRIBUTE: message = RES_USE_QUON_EDITOR; break;
    case RES_ADVICE_CRASH: message = RES_DANGER; break;
    case RES_ADVICE_NO_PREVIEW: message = RES_NO_WYSIWYG; break;
    case RES_ADVICE_READ_ONLY: message = RES_READ_ONLY; break;
    default: return 1;
  }
  XmString text = XmStringCreateLtoR(const_cast<char *>(GetMessageNl(message)),
                                     const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  XmString title = XmStringCreateLocalized(const_cast<char *>(GetMessage(INFORMATION)));
  XmString ok = EdText(GetMessage(OK));
  XmString cancel = EdText(GetMessage(CANCEL));
  XmString help = EdText(GetMessage(HELP));
  // Seven of the eight places are used, so there is room for one more argument.
  Arg args[8];
  Cardinal n = 0;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL); n++;
  XtSetArg(args[n], XmNdialogTitle, title); n++;
  XtSetArg(args[n], XmNmessageString, text); n++;
  XtSetArg(args[n], XmNokLabelString, ok); n++;
  XtSetArg(args[n], XmNcancelLabelString, cancel); n++;
  XtSetArg(args[n], XmNhelpLabelString, help); n++;
  // From here on the box holds the record, so after an answer of 0 the caller must not touch it.
  XtSetArg(args[n], XmNuserData, res); n++;
  Widget box = XmCreateInformationDialog(g_ed.form, const_cast<char *>("Warning"), args, n);
  for (XmString s : {text, title, ok, cancel, help}) XmStringFree(s);
  // For these three advices OK takes the value in spite of the message. For the keep-out, callback
  // and read-only ones OK only closes the box, and the value is not taken.
  bool anyway = advice == RES_ADVICE_ATTRIBUTE || advice == RES_ADVICE_CRASH ||
                advice == RES_ADVICE_NO_PREVIEW;
  XtAddCallback(box, XmNokCallback, anyway ? TakeAnywayCb : CloseBoxCb, nullptr);
  XtAddCallback(box, XmNcancelCallback, CloseBoxCb, nullptr);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  // Hooked to the destruction and not to the buttons, so the record is also released when the box
  // goes down together with the editor's form.
  XtAddCallback(box, XmNdestroyCallback, AdviceGoneCb, nullptr);
  XtManageChild(box);
  return 0;
}

void TakeCb(Widget, XtPointer, XtPointer) {
  if (!g_ed.wid || g_ed.curName.empty()) return;
  ResRec *res = NewFromFields();
  // On 0 nothing is freed here: the advice box has the record and applies or frees it later.
  if (!CheckRestriction(res)) return;
  std::string name = g_ed.curName;
  if (ResEdit_Apply(g_ed.form, g_ed.wid, res)) Taken(name.c_str());
}

void DefaultCb(Widget, XtPointer, XtPointer) {
  if (!g_ed.wid || g_ed.curName.empty()) return;
  // This record only tells RemoveResource which resource is meant. It is freed right after, and
  // the value in it is not stored.
  ResRec *res = NewFromFields();
  // Asked before the removal, while the setting can still be found.
  if (FindResource(g_ed.wid, res->Name)) ShowItemBold(res->Name, false);
  RemoveResource(g_ed.wid, res);
  FreeResource(res);
  ResetFields();
  Sensitive(g_ed.genMenu, false);
}

void ValueSelectCb(Widget list, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  if (!cbs || !XmListPosSelected(list, cbs->item_position)) {
    EdSetField(g_ed.valueField, "");
    return;
  }
  EdSetField(g_ed.valueField, XmStringPlainText(cbs->item).c_str());
}

void ValueDefaultCb(Widget list, XtPointer client, XtPointer call) {
  // The value has to be in the field before the take button is pressed, because NewFromFields
  // reads it from there.
  ValueSelectCb(list, client, call);
  EdPress(g_ed.takeButton, call);
}

void ValueActivateCb(Widget, XtPointer, XtPointer call) {
  EdPress(g_ed.takeButton, call);
  // The focus moves to the resource list, ready for the next name.
  if (Live(g_ed.resList)) XmProcessTraversal(g_ed.resList, XmTRAVERSE_CURRENT);
}

/* Closes the editor: unlocks the attribute dialog and ends the snapshot
   (restoring the list at opening when restore is set). */
void Close(bool restore) {
  VisDialog_Unlock();
  ColorEditor_Forget();
  PrjRec *prj = GetCurrentProject();
  if (restore) {
    // With a snapshot the old list comes back. Without one the list was empty at opening, so
    // whatever it holds now is freed: after two takes on such a widget, Cancel removes both.
    if (g_ed.undo) {
      UndoRestore(prj, g_ed.undo);
    } else if (g_ed.startedEmpty && g_ed.wid) {
      FreeResourceList(g_ed.wid->Resources);
      g_ed.wid->Resources = nullptr;
    }
  } else if (g_ed.undo) {
    UndoDiscard(prj, g_ed.undo);
  }
  // Cleared so that the same snapshot cannot be restored or discarded twice.
  g_ed.undo = nullptr;
  // Read before the destruction, since ForgetCb then resets g_ed.
  Widget shell = g_ed.shell;
  if (Live(shell)) XtDestroyWidget(shell);
}

// Takes the value but leaves the editor open, so that a refused value or an advice box can still
// be dealt with. Another OK closes it.
void OkAnswerCb(Widget box, XtPointer, XtPointer call) {
  XtDestroyWidget(XtParent(box));
  EdPress(g_ed.takeButton, call);
  UpdateMainDisplay();
}

/* No: the value shown is not taken, but what was taken stays. */
void NoAnswerCb(Widget box, XtPointer, XtPointer) {
  XtDestroyWidget(XtParent(box));
  Close(false);
}

/* True when the value field holds a text that differs from what the
   widget has stored for the shown resource: typed or chosen, not taken. */
bool ValueNotTaken(const std::string &value) {
  // Example: with blue stored, blue in the field gives false, red gives true and an empty field
  // gives false. Without a stored setting any text counts as not taken.
  if (value.empty()) return false;
  if (g_ed.curName.empty() || !g_ed.wid) return true;
  ResRec *stored = FindResource(g_ed.wid, g_ed.curName.c_str());
  return !stored || !stored->Value || value != stored->Value;
}

void OkCb(Widget, XtPointer, XtPointer) {
  std::string value = EdFieldText(g_ed.valueField);
  if (ValueNotTaken(value)) {
    std::string name = EdFieldText(g_ed.nameField);
    std::string text = std::string(GetMessageNl(WARNING)) + ":\n\n" + GetMessageNl(THE_VALUE) +
                       " " + name + " : " + value + "\n\n" + GetMessageNl(IS_NOT_SET) + "\n";
    /* Its Cancel only takes the question away. */
    ShowMessageDialog(g_ed.form, ERROR, text.c_str(), OK, OkAnswerCb, NO, NoAnswerCb, CANCEL,
                      nullptr);
    return;
  }
  Close(false);
}

void CancelCb(Widget, XtPointer, XtPointer) { Close(true); }

void ColorEditorCb(Widget button, XtPointer, XtPointer) {
  SetBusyCursor(g_ed.form);
  UpdateMainDisplay();
  std::string value = EdFieldText(g_ed.valueField);
  // The busy cursor is left on when the colour editor opens; only a failed opening restores it
  // here.
  if (!ColorEditor_Create(XtParent(button), g_ed.valueField, value.c_str()))
    SetNormalCursor(g_ed.form);
}

void FontEditorCb(Widget button, XtPointer, XtPointer) {
  Widget list = g_ed.resList;
  int pos = EdItemPosition(list, "fontList");
  if (pos > 0 && !XmListPosSelected(list, pos)) {
    XmListDeselectAllItems(list);
    // Selects with notification, so ResourceSelectCb makes fontList current and loads its value
    // before the field is read below. Without that the font editor's take could go to another
    // resource.
    XmListSelectPos(list, pos, True);
  }
  if (pos > 0) QListShowPos(list, pos);
  // OK and Cancel of the font editor put the normal cursor back.
  SetBusyCursor(g_ed.form);
  UpdateMainDisplay();
  std::string value = EdFieldText(g_ed.valueField);
  FontEditor_Create(XtParent(button), g_ed.valueField, value.c_str());
}

void ManPageCb(Widget, XtPointer, XtPointer) {
  // The menu's label is the class name, so the page follows the class chosen there, which may be a
  // superclass of the widget's.
  char *label = QOptionGetLabel(g_ed.classMenu);
  std::string cls = label ? label : "";
  XtFree(label);
  if (cls.empty()) {
    ErrorBox(g_ed.form, RES_NO_CLASS);
    return;
  }
  WorkingBox(g_ed.form, CREATE_XMAN, 5000);
  ShowManualPage(g_ed.form, cls.c_str());
}

/* Only the open editor's form: a new editor may already stand when an old
   one's destruction finishes. */
void ForgetCb(Widget form, XtPointer, XtPointer) {
  if (g_ed.form == form) g_ed = Editor();
}

/* ---- building ---------------------------------------------------------------- */

Widget Field(Widget form, int x, int y, int width, int maxLength) {
  Widget w = XtVaCreateManagedWidget("textField", xmTextFieldWidgetClass, form, XmNx, x, XmNy, y,
                                     XmNwidth, width, nullptr);
  // A maxLength of 0 keeps the toolkit's own limit.
  if (maxLength > 0) XtVaSetValues(w, XmNmaxLength, maxLength, nullptr);
  return w;
}

void ReadOnly(Widget field) {
  XtVaSetValues(field, XmNeditable, False, XmNcursorPositionVisible, False, nullptr);
}

// Reads g_ed.messageLine, so that field must exist before the first call; Build therefore attaches
// the help texts last.
void Quickhelp(Widget control, long id) {
  QuickhelpAttach(control, g_ed.messageLine, GetMessage(id));
}

// Creates the controls and their callbacks but leaves the resource list and class menu empty;
// ResEdit_Open fills them and then manages the form. Controls that need a selected resource start
// disabled and are freed by EnableFor.
void Build(Widget parent) {
  /* Only OK and Cancel close the editor: its close box does nothing. */
  Widget form = EdDialog(parent, "Resource Editor", 693, 632, false, NoopCb);
  g_ed.shell = XtParent(form);
  g_ed.form = form;
  XtAddCallback(form, XmNdestroyCallback, ForgetCb, nullptr);

  EdLabel(form, RES_WIDGET_ID, 20, 20);
  g_ed.idField = Field(form, 160, 14, 255, 0);
  ReadOnly(g_ed.idField);
  EdSeparator(form, 58);

  g_ed.classMenu = EdOptionMenu(form, RES_CLASS, 20, 72);
  g_ed.resList = EdScrolledList(form, "resourceList", 20, 118, 245, 248);
  EdLabel(form, RES_ACT_RES_NAME, 20, 380);
  g_ed.nameField = Field(form, 20, 404, 245, 0);
  ReadOnly(g_ed.nameField);

  XtVaCreateManagedWidget("separator1", xmSeparatorWidgetClass, form, XmNorientation, XmVERTICAL,
                          XmNx, 285, XmNy, 60, XmNheight, 430, nullptr);

  // The right column ends 20 short of the window's edge: 693 - 307 - 20 = 366. Controls at its
  // right end count back from there, so the default button starts at 307 + 366 - 173 = 500.
  const int right = 307, width = 693 - 307 - 20;
  g_ed.genMenu = EdOptionMenu(form, RES_GEN_INTO, right, 72);
  Widget pulldown = nullptr;
  XtVaGetValues(g_ed.genMenu, XmNsubMenuId, &pulldown, nullptr);
  // ResEdit_LocOfEntry and ResEdit_EntryOfLoc translate by entry number, so a moved or added entry
  // needs both of them changed.
  for (long id : {RES_RES_AND_FALL, RES_RESOURCE, RES_FALLBACKS, RES_SOURCE}) {
    XmString label = EdText(GetMessage(id));
    XtVaCreateManagedWidget("pushButton", xmPushButtonGadgetClass, pulldown, XmNlabelString,
                            label, nullptr);
    XmStringFree(label);
  }
  XtSetSensitive(g_ed.genMenu, False);

  EdLabel(form, RES_TYP, right, 124);
  g_ed.typeField = Field(form, right + width - 250, 118, 250, 0);
  ReadOnly(g_ed.typeField);
  XtSetSensitive(g_ed.typeField, False);

  Widget frame = XtVaCreateManagedWidget("frame", xmFrameWidgetClass, form, XmNx, right, XmNy,
                                         160, XmNwidth, width, XmNheight, 64, nullptr);
  XmString title = EdText(GetMessage(RES_EDITORS));
  XtVaCreateManagedWidget("title", xmLabelGadgetClass, frame, XmNlabelString, title,
                          XmNchildType, XmFRAME_TITLE_CHILD, nullptr);
  XmStringFree(title);
  Widget inner = XtVaCreateManagedWidget("form", xmFormWidgetClass, frame, XmNwidth, width - 4,
                                         XmNheight, 44, nullptr);
  // Each button is (366 - 40) / 2 = 163 wide; they start at 10 and 183, which leaves a gap of 10
  // between them.
  g_ed.colorButton = EdPush(inner, "pushButton", RES_COLOR, 10, 6, (width - 40) / 2, 32);
  g_ed.fontButton = EdPush(inner, "pushButton", RES_FONT, 20 + (width - 40) / 2, 6, (width - 40) / 2, 32);
  XtSetSensitive(g_ed.colorButton, False);
  XtSetSensitive(g_ed.fontButton, False);

  EdLabel(form, RES_VALUES, right, 236);
  g_ed.valueList = EdScrolledList(form, "list", right, 258, width, 93);
  EdLabel(form, RES_ACT_VALUE, right, 360);
  g_ed.valueField = Field(form, right, 382, width, 256);
  XtSetSensitive(g_ed.valueField, False);
  g_ed.takeButton = EdPush(form, "pushButton", RES_TAKE_VALUE, right, 426, 173, 54);
  g_ed.defaultButton = EdPush(form, "pushButton", RES_DEFAULT, right + width - 173, 426, 173, 54);
  XtSetSensitive(g_ed.takeButton, False);
  XtSetSensitive(g_ed.defaultButton, False);

  EdSeparator(form, 500);
  g_ed.okButton = EdPush(form, "pushButton", RES_OK, 20, 516, 153, 30);
  g_ed.cancelButton = EdPush(form, "pushButton", RES_CANCEL, 190, 516, 153, 30);
  Widget man = EdPush(form, "pushButton", RES_MAN_PAGE, 360, 516, 153, 30);
  Widget help = EdPush(form, "pushButton", HELP, 530, 516, 153, 30);

  g_ed.messageLine = XtVaCreateManagedWidget(
      "textField", xmTextFieldWidgetClass, form, XmNleftAttachment, XmATTACH_FORM,
      XmNrightAttachment, XmATTACH_FORM, XmNbottomAttachment, XmATTACH_FORM, XmNmaxLength, 256,
      nullptr);
  ReadOnly(g_ed.messageLine);

  XtAddCallback(g_ed.resList, XmNsingleSelectionCallback, ResourceSelectCb, nullptr);
  XtAddCallback(g_ed.valueList, XmNsingleSelectionCallback, ValueSelectCb, nullptr);
  XtAddCallback(g_ed.valueList, XmNdefaultActionCallback, ValueDefaultCb, nullptr);
  XtAddCallback(g_ed.valueField, XmNactivateCallback, ValueActivateCb, nullptr);
  XtAddCallback(g_ed.takeButton, XmNactivateCallback, TakeCb, nullptr);
  XtAddCallback(g_ed.defaultButton, XmNactivateCallback, DefaultCb, nullptr);
  XtAddCallback(g_ed.okButton, XmNactivateCallback, OkCb, nullptr);
  XtAddCallback(g_ed.cancelButton, XmNactivateCallback, CancelCb, nullptr);
  XtAddCallback(man, XmNactivateCallback, ManPageCb, nullptr);
  XtAddCallback(help, XmNactivateCallback, HelpPageCb, const_cast<char *>("Ressource_Editor.html"));
  XtAddCallback(g_ed.colorButton, XmNactivateCallback, ColorEditorCb, nullptr);
  XtAddCallback(g_ed.fontButton, XmNactivateCallback, FontEditorCb, nullptr);

  Quickhelp(g_ed.colorButton, RES_COLOR_QH);
  Quickhelp(g_ed.fontButton, RES_FONT_QH);
  Quickhelp(g_ed.idField, RES_WIDGET_ID_QH);
  Quickhelp(g_ed.okButton, RES_OK_QH);
  Quickhelp(g_ed.cancelButton, RES_CANCEL_QH);
  Quickhelp(man, RES_MAN_QH);
  Quickhelp(help, PD_HELP);
  Quickhelp(g_ed.resList, RES_LIST_QH);
  Quickhelp(g_ed.nameField, RES_CURRENT_RES);
  Quickhelp(g_ed.genMenu, RES_GEN_QH);
  Quickhelp(g_ed.takeButton, RES_TAKE_VALUE_QH);
  Quickhelp(g_ed.defaultButton, RES_DEFAULT_QH);
}

}  // namespace

WidgetClass ResEdit_SuperClass(WidgetClass cls) {
  // Core itself is still visited, but nothing above it. Gadget classes do not descend from Core,
  // so for them the walk ends at the null superclass.
  if (!cls || cls == coreWidgetClass) return nullptr;
  return cls->core_class.superclass;
}

// Entries count from 1: entries 1, 2, 3 and 4 give locations 4, 2, 3 and 1. Any other number is
// treated as the first entry.
int ResEdit_LocOfEntry(int entry) {
  switch (entry) {
    case 2: return 2;
    case 3: return 3;
    case 4: return 1;
    default: return 4;
  }
}

// The inverse of ResEdit_LocOfEntry for 1 to 4. An unknown location shows the first entry, so
// taking the resource again stores 4.
int ResEdit_EntryOfLoc(int loc) {
  switch (loc) {
    case 1: return 4;
    case 2: return 2;
    case 3: return 3;
    default: return 1;
  }
}

// Takes over res on every path: it is either stored in the widget's list or freed, so the caller
// must not use it afterwards. The answer is 1 only when it was stored.
int ResEdit_Apply(Widget parent, WidRec *w, ResRec *res) {
  if (!w || !res) {
    FreeResource(res);
    return 0;
  }
  // An empty value is refused without a message; removing a setting is the default button's work.
  if (!res->Value || !*res->Value) {
    FreeResource(res);
    return 0;
  }
  // Called with null for the last two arguments, just for its answer: only a value it accepts is
  // stored.
  if (ResourceToArg(res, w, nullptr, nullptr)) {
    // Built before SetResource, because the record belongs to the widget's list from then on.
    std::string full = std::string(res->Prefix ? res->Prefix : "") + (res->Name ? res->Name : "");
    SetResource(w, res);
    ResetFields();
    Sensitive(g_ed.genMenu, false);
    std::string line = std::string(GetMessage(RES_SET_OK)) + " " + full;
    EdSetField(g_ed.messageLine, line.c_str());
    return 1;
  }
  // The message is put together while the record still exists; it is freed below.
  std::string text = std::string("\n ") + GetMessageNl(TAKE_FAILED) + " \n\n " +
                     (res->Value ? res->Value : "") + " -> " + (res->Prefix ? res->Prefix : "") +
                     (res->Name ? res->Name : "") + "\n\n " + GetMessageNl(TAKE_UNABLE) + "\n";
  ShowMessageDialog(parent, ERROR, text.c_str(), OK, nullptr, CANCEL, nullptr, HELP, nullptr);
  // The refused text goes, so a following OK does not ask about it again.
  EdSetField(g_ed.valueField, "");
  FreeResource(res);
  return 0;
}

Widget ResEdit_Open(Widget parent, WidRec *w) {
  if (!w || !w->Live || !parent) return nullptr;
  if (Live(g_ed.shell)) return nullptr; /* one resource editor at a time */
  g_ed = Editor();
  g_ed.wid = w;
  PrjRec *prj = GetCurrentProject();
  // A list that is empty now gets a flag instead of a snapshot, and Close treats the two cases
  // apart.
  if (w->Resources)
    g_ed.undo = RememberResources(prj, &w->Resources, UNDO_FREE_OLD);
  else
    g_ed.startedEmpty = true;
  Build(parent);
  EdSetField(g_ed.idField, w->ID);
  // Undone in Close, so the editor has to be closed through that function or the attribute dialog
  // stays locked.
  VisDialog_Lock();
  // The pointer can be set although the widget is gone; the window then opens with no names or
  // classes, and a warning is given.
  if (IsLiveWidget(w->Live, AT)) {
    WidgetClass cls = XtClass(w->Live);
    std::vector<std::string> names = ClassResourceNames(cls);
    SetFontButtonFor(names);
    FillResourceList(g_ed.resList, names, w);
    BuildClassMenu(cls);
  } else {
    XtWarning("The widget is not valid");
  }
  XtManageChild(g_ed.form);
  return g_ed.form;
}

// Null once the form is gone, so callers such as the font editor get no stale pointer.
Widget ResEdit_GetForm(void) { return Live(g_ed.form) ? g_ed.form : nullptr; }

Widget ResEdit_GetTakeButton(void) { return Live(g_ed.takeButton) ? g_ed.takeButton : nullptr; }
