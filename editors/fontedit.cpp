/*
 * Shows a modal window in which the user picks an X server font by name, field menus or project
 * alias, and hands the choice back. Build creates the controls, keeps them in g_fe and fills them
 * in a fixed order: the font names, the menus derived from those names, then the aliases. The
 * callbacks share g_fe, so one window at a time can be open, and ForgetCb clears it when the form
 * is destroyed. OkCb either writes the font into the resource editor's field and presses its take
 * button, or calls the function given in FontEditorUse.
 */
#include "editors/fontedit.h"

#include "editors/editkit.h"
#include "editors/font_util.h"
#include "editors/resedit.h"
#include "foundation/animmsg.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/texthelp.h"
#include "model/project.h"
#include "shell/helppages.h"

#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>

#include <string>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

// The sample text and the loaded font carry this same tag, which is how Motif finds the font for
// the text.
const char kSampleTag[] = "TMP_TAG";
const char kSampleText[] = "The quick brown fox\n jumps over the lazy dog";

/* The controls of the open font editor. */
struct FontEditor {
  Widget form = nullptr;
  Widget sample = nullptr;
  Widget fontList = nullptr, fontField = nullptr;
  Widget menus[4] = {nullptr, nullptr, nullptr, nullptr}; /* family, weight, slant, size */
  Widget aliasList = nullptr, aliasField = nullptr;
  Widget newAlias = nullptr, deleteButton = nullptr;
  bool forOther = false; /* opened by FontEditor_CreateFor */
  FontEditorUse use{};
};

FontEditor g_fe;

bool Live(Widget w) { return w && IsLiveWidget(w, AT); }

/* The window opened for another user has no Delete alias button. */
void DeleteSensitive(bool on) {
  if (g_fe.deleteButton) XtSetSensitive(g_fe.deleteButton, on ? True : False);
}

// An empty or null name shows the text in the default tag; a font that cannot be loaded leaves the
// sample as it was.
void ShowSample(const char *name) {
  if (!Live(g_fe.sample)) return;
  if (!name || !*name) {
    XmString label = XmStringCreateLtoR(const_cast<char *>(kSampleText),
                                        const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
    XtVaSetValues(g_fe.sample, XmNlabelString, label, nullptr);
    XmStringFree(label);
    return;
  }
  XmFontListEntry entry = XmFontListEntryLoad(XtDisplay(g_fe.sample), const_cast<char *>(name),
                                              XmFONT_IS_FONT, const_cast<char *>(kSampleTag));
  if (!entry) return;
  XmFontList list = XmFontListAppendEntry(nullptr, entry);
  XmString label =
      XmStringCreateLtoR(const_cast<char *>(kSampleText), const_cast<char *>(kSampleTag));
  // Label and font list go in together, so the text is not laid out with a list that lacks its
  // tag. The widget keeps copies, so the originals are freed below.
  XtVaSetValues(g_fe.sample, XmNlabelString, label, XmNfontList, list, nullptr);
  XmStringFree(label);
  XmFontListEntryFree(&entry);
  XmFontListFree(list);
}

/* Adds the server's fonts matching the pattern to the font list. */
void ListFonts(const char *pattern) {
  int count = 0;
  // The server returns at most FONT_EDITOR_MAX_FONTS names, so a wide pattern may list only part
  // of its fonts.
  char **names = XListFonts(XtDisplay(g_fe.fontList), pattern, FONT_EDITOR_MAX_FONTS, &count);
  for (int i = 0; i < count; i++) {
    XmString item = EdText(names[i]);
    XmListAddItemUnselected(g_fe.fontList, item, 0);
    XmStringFree(item);
  }
  if (names) XFreeFontNames(names);
}

/* Selects the item with the text without notification and scrolls it into
   view; false when the list does not hold it. */
bool SelectShown(Widget list, const char *text) {
  // Positions count from 1, so 0 means not found.
  int pos = EdItemPosition(list, text);
  if (pos == 0) return false;
  XmListDeselectAllItems(list);
  XmListSelectPos(list, pos, False);
  QListShowPos(list, pos);
  return true;
}

// A missing or empty label becomes "*", so the pattern gets no empty field. QOptionGetLabel's text
// is copied and then freed here.
std::string MenuLabel(Widget menu) {
  char *label = QOptionGetLabel(menu);
  std::string out = label && *label ? label : "*";
  XtFree(label);
  return out;
}

// A choice in one menu lists the fonts again from all four menus together: courier in the first
// and bold in the second ask for "-*-courier-bold-*-*-*-*".
void FieldChosenCb(Widget, XtPointer, XtPointer) {
  if (!Live(g_fe.fontList)) return;
  XmListDeleteAllItems(g_fe.fontList);
  std::string pattern = FontEditor_Pattern(MenuLabel(g_fe.menus[0]).c_str(),
                                           MenuLabel(g_fe.menus[1]).c_str(),
                                           MenuLabel(g_fe.menus[2]).c_str(),
                                           MenuLabel(g_fe.menus[3]).c_str());
  ListFonts(pattern.c_str());
}

void FontSelectCb(Widget list, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  // A click on the selected item of a single-selection list deselects it and still calls back, so
  // the position's state tells the two cases apart.
  if (!cbs || !XmListPosSelected(list, cbs->item_position)) {
    EdSetField(g_fe.fontField, "");
    return;
  }
  std::string font = XmStringPlainText(cbs->item);
  EdSetField(g_fe.fontField, font.c_str());
  ShowSample(font.c_str());
  const char *alias = GetFontTag(GetCurrentProject(), font.c_str());
  if (alias) {
    std::string tag = alias;
    EdSetField(g_fe.aliasField, tag.c_str());
    // Selects without notification, so AliasSelectCb does not run in turn.
    SelectShown(g_fe.aliasList, tag.c_str());
  } else {
    XmListDeselectAllItems(g_fe.aliasList);
    EdSetField(g_fe.aliasField, "");
  }
}

// The reverse of FontSelectCb: the alias leads to the font. Deselecting clears both fields and the
// font selection and disables Delete alias; an alias with a known font enables it again.
void AliasSelectCb(Widget list, XtPointer, XtPointer call) {
  auto *cbs = static_cast<XmListCallbackStruct *>(call);
  if (!cbs || !XmListPosSelected(list, cbs->item_position)) {
    EdSetField(g_fe.aliasField, "");
    EdSetField(g_fe.fontField, "");
    DeleteSensitive(false);
    XmListDeselectAllItems(g_fe.fontList);
    return;
  }
  std::string alias = XmStringPlainText(cbs->item);
  EdSetField(g_fe.aliasField, alias.c_str());
  const char *found = GetFontByTag(GetCurrentProject(), alias.c_str());
  if (!found) return;
  std::string font = found;
  EdSetField(g_fe.fontField, font.c_str());
  ShowSample(font.c_str());
  DeleteSensitive(true);
  SelectShown(g_fe.fontList, font.c_str());
}

void AliasActivateCb(Widget, XtPointer, XtPointer call) { EdPress(g_fe.newAlias, call); }

void NewAliasCb(Widget, XtPointer, XtPointer) {
  std::string font = EdFieldText(g_fe.fontField);
  std::string alias = EdFieldText(g_fe.aliasField);
  if (!g_fe.forOther && (IsBlankText(font.c_str()) || IsBlankText(alias.c_str()))) return;
  PrjRec *prj = GetCurrentProject();
  // An alias that already names a font is not redirected; the click then has no effect. The list
  // gets its item only after the table has accepted the pair.
  if (GetFontByTag(prj, alias.c_str())) return;
  if (!AddFontAlias(prj, font.c_str(), alias.c_str())) return;
  XmString item = EdText(alias.c_str());
  XmListAddItemUnselected(g_fe.aliasList, item, 0);
  XmStringFree(item);
}

void DeleteAliasCb(Widget, XtPointer, XtPointer) {
  std::string font = EdFieldText(g_fe.fontField);
  std::string alias = EdFieldText(g_fe.aliasField);
  if (IsBlankText(font.c_str()) || IsBlankText(alias.c_str())) return;
  PrjRec *prj = GetCurrentProject();
  if (!GetFontByTag(prj, alias.c_str())) return;
  /* Exactly the chosen pair goes, also when its font has other aliases. */
  RemoveFontAlias(prj, nullptr, alias.c_str());
  // Position 0 has to be kept out, because XmListDeletePos takes it as the last item.
  if (int pos = EdItemPosition(g_fe.aliasList, alias.c_str())) XmListDeletePos(g_fe.aliasList, pos);
  EdSetField(g_fe.aliasField, "");
}

// The resource editor sets its busy cursor before opening this window, so OK and Cancel both have
// to put the normal one back.
void NormalCursorOnResourceEditor() {
  if (Widget form = ResEdit_GetForm()) SetNormalCursor(form);
}

void OkCb(Widget w, XtPointer valueField, XtPointer call) {
  if (g_fe.forOther) {
    /* Only an empty alias is refused here. */
    std::string alias = EdFieldText(g_fe.aliasField);
    if (alias.empty()) {
      ShowMessageDialog(g_fe.form, ERROR, GetMessageNl(NO_ALIAS_MSG), OK, nullptr, NO, nullptr,
                        CANCEL, nullptr);
      return;
    }
    std::string font = EdFieldText(g_fe.fontField);
    // Copied before the window closes, since ForgetCb resets g_fe when the form is destroyed and
    // the function and its data would be lost.
    FontEditorUse use = g_fe.use;
    QCloseDialog(w);
    if (use.take) use.take(use.data, font.c_str(), alias.c_str());
    UpdateMainDisplay();
    return;
  }
  if (IsBlankText(EdFieldText(g_fe.aliasField).c_str())) {
    ShowMessageDialog(g_fe.form, ERROR, GetMessageNl(NO_ALIAS_MSG), OK, nullptr, NO, nullptr,
                      CANCEL, nullptr);
    return;
  }
  NormalCursorOnResourceEditor();
  std::string font = EdFieldText(g_fe.fontField);
  // The client data is null for another user, whose branch above does not touch it. The field must
  // hold the font name before the take button is pressed, because the take reads it there.
  auto field = static_cast<Widget>(valueField);
  EdSetField(field, font.c_str());
  QCloseDialog(w);
  UpdateMainDisplay();
  EdPress(ResEdit_GetTakeButton(), call);
}

void CancelCb(Widget w, XtPointer, XtPointer) {
  if (!g_fe.forOther) NormalCursorOnResourceEditor();
  QCloseDialog(w);
}

void ForgetCb(Widget form, XtPointer, XtPointer) {
  // The form is compared so that the late destruction of an old window does not wipe the state of
  // a new one.
  if (g_fe.form == form) g_fe = FontEditor();
}

/* An option menu whose first entry is "*". */
Widget OptionMenu(Widget form, long labelId, int x, int y) {
  Widget menu = EdOptionMenu(form, labelId, x, y);
  Widget pulldown = nullptr;
  XtVaGetValues(menu, XmNsubMenuId, &pulldown, nullptr);
  XmString star = EdText(GetMessage(STAR));
  Widget first = XtVaCreateManagedWidget("cascadeButton", xmPushButtonWidgetClass, pulldown,
                                         XmNlabelString, star, nullptr);
  XmStringFree(star);
  XtAddCallback(first, XmNactivateCallback, FieldChosenCb, nullptr);
  // Makes "*" the shown choice, so a menu stays a wildcard until the user picks something.
  XtVaSetValues(menu, XmNmenuHistory, first, nullptr);
  return menu;
}

/* The field values of the listed fonts as further entries of the menus. */
void FillFieldMenus() {
  XmStringTable items = nullptr;
  int count = 0;
  XtVaGetValues(g_fe.fontList, XmNitems, &items, XmNitemCount, &count, nullptr);
  std::vector<std::string> texts;
  for (int i = 0; i < count; i++) texts.push_back(XmStringPlainText(items[i]));
  std::vector<char *> names;
  // Pointers are taken only now that texts is complete, since a growing vector can move its
  // strings.
  for (std::string &t : texts) names.push_back(&t[0]);
  char **lists[4] = {nullptr, nullptr, nullptr, nullptr};
  int counts[4] = {0, 0, 0, 0};
  if (!GetXlfdFieldLists(names.data(), static_cast<int>(names.size()), &lists[0], &counts[0],
                         &lists[1], &counts[1], &lists[2], &counts[2], &lists[3], &counts[3]))
    return;
  for (int m = 0; m < 4; m++) {
    for (int i = 0; i < counts[m]; i++) {
      if (Widget b = QOptionAddButton(g_fe.menus[m], lists[m][i]))
        XtAddCallback(b, XmNactivateCallback, FieldChosenCb, nullptr);
      // Freed whether or not a button was made; GetXlfdFieldLists leaves the texts and the arrays
      // to its caller.
      DBG_FREE(lists[m][i]);
    }
    DBG_FREE(lists[m]);
  }
}

}  // namespace

// Null and empty parts become "*". The field before the family, the two between slant and size and
// those after the size are left open; one "*" can span several fields. Example: courier, bold, r
// and 12 give "-*-courier-bold-r-*-12-*".
std::string FontEditor_Pattern(const char *family, const char *weight, const char *slant,
                               const char *size) {
  auto part = [](const char *s) { return std::string(s && *s ? s : "*"); };
  return "-*-" + part(family) + "-" + part(weight) + "-" + part(slant) + "-*-" + part(size) +
         "-*";
}

namespace {

// Serves both entry points: use is null for the resource editor. When a window is already open its
// form is returned and the new arguments are ignored.
Widget Build(Widget parent, Widget valueField, const char *value, const FontEditorUse *use) {
  if (!parent) return nullptr;
  if (Live(g_fe.form)) return g_fe.form; /* the window is modal: one at a time */
  g_fe = FontEditor();
  if (use) {
    g_fe.forOther = true;
    // The struct is copied and need not outlive this call, but what its data points to must last
    // until OK.
    g_fe.use = *use;
  }
  Widget form = EdDialog(parent, "Font Editor", 741, 493, true, CancelCb);
  g_fe.form = form;
  XtAddCallback(form, XmNdestroyCallback, ForgetCb, nullptr);

  XmString dot = EdText(GetMessage(EMPTY));
  // With XmNrecomputeSize False the button keeps its size when a sample font of another height is
  // set.
  g_fe.sample = XtVaCreateManagedWidget("pushButton", xmPushButtonWidgetClass, form,
                                        XmNlabelString, dot, XmNx, 20, XmNy, 10, XmNwidth, 701,
                                        XmNheight, 70, XmNrecomputeSize, False, nullptr);
  XmStringFree(dot);
  EdSeparator(form, 90);
  // The same order as g_fe.menus and as the arguments of FontEditor_Pattern.
  const long menuLabels[4] = {FONT_NAME, FONT_WEIGHT, FONT_SLANT, FONT_PIXEL};
  const int menuX[4] = {20, 200, 370, 540};
  for (int m = 0; m < 4; m++) g_fe.menus[m] = OptionMenu(form, menuLabels[m], menuX[m], 100);

  EdLabel(form, FONT_LIST, 20, 148);
  g_fe.fontList = EdScrolledList(form, "list", 20, 170, 484, 208);
  g_fe.fontField = XtVaCreateManagedWidget("textField", xmTextFieldWidgetClass, form, XmNx, 20,
                                           XmNy, 386, XmNwidth, 484, XmNmaxLength, 256, nullptr);
  EdLabel(form, FONT_ALIAS, 514, 148);
  g_fe.aliasList = EdScrolledList(form, "list", 514, 170, 207, 208);
  g_fe.aliasField = XtVaCreateManagedWidget("textField", xmTextFieldWidgetClass, form, XmNx, 514,
                                            XmNy, 386, XmNwidth, 207, XmNmaxLength, 256, nullptr);

  EdSeparator(form, 493 - 60);
  Widget ok = EdPush(form, "pushButton", OK, 20, 447, 142, 33);
  Widget cancel = EdPush(form, "pushButton", CANCEL, 172, 447, 142, 33);
  Widget help = EdPush(form, "pushButton", HELP, 324, 447, 142, 33);
  g_fe.newAlias = EdPush(form, "pushButton", NEW_TAG, 476, 447, 108, 33);
  if (!use) g_fe.deleteButton = EdPush(form, "pushButton1", PD_DELETE, 594, 447, 82, 33);

  XtAddCallback(ok, XmNactivateCallback, OkCb, valueField);
  XtAddCallback(cancel, XmNactivateCallback, CancelCb, nullptr);
  XtAddCallback(help, XmNactivateCallback, HelpPageCb,
                const_cast<char *>("Ressource_Editor.html#1464"));
  XtAddCallback(g_fe.newAlias, XmNactivateCallback, NewAliasCb, nullptr);
  if (g_fe.deleteButton) XtAddCallback(g_fe.deleteButton, XmNactivateCallback, DeleteAliasCb, nullptr);
  XtAddCallback(g_fe.fontList, XmNsingleSelectionCallback, FontSelectCb, nullptr);
  XtAddCallback(g_fe.aliasList, XmNsingleSelectionCallback, AliasSelectCb, nullptr);
  XtAddCallback(g_fe.aliasField, XmNactivateCallback, AliasActivateCb, nullptr);

  std::string current = value ? value : "";
  ShowSample(current.c_str());
  const char *alias = current.empty() ? nullptr : GetFontTag(GetCurrentProject(), current.c_str());
  if (!current.empty()) EdSetField(g_fe.fontField, current.c_str());
  if (alias)
    EdSetField(g_fe.aliasField, alias);
  else
    DeleteSensitive(false);

  // FillFieldMenus reads the names back from the list, so the full listing must come first. Later
  // listings are narrowed, so the menus are filled only here and keep offering every value found
  // now.
  ListFonts("*");
  FillFieldMenus();
  int count = 0;
  char **tags = GetFontTags(GetCurrentProject(), &count);
  for (int i = 0; i < count; i++) {
    XmString item = EdText(tags[i]);
    XmListAddItemUnselected(g_fe.aliasList, item, 0);
    XmStringFree(item);
  }
  // Only the array is freed here, not the texts.
  DBG_FREE(tags);
  XtManageChild(form);
  return form;
}

}  // namespace

Widget FontEditor_Create(Widget parent, Widget valueField, const char *value) {
  return Build(parent, valueField, value, nullptr);
}

Widget FontEditor_CreateFor(Widget parent, const char *value, const FontEditorUse *use) {
  // Without a use, OK would have nobody to hand the choice to, so null is refused.
  return use ? Build(parent, nullptr, value, use) : nullptr;
}
