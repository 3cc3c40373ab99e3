/*
 * Supplies the builder's 3D scene type: it names new records, creates the preview, runs the
 * attribute page and writes the C code. KelmoClassMessage passes messages with kHandlers to
 * ExtraDispatch, and the handlers share state through the payload words and the page's widget
 * slots. AddDialog fills those slots and, for an edit, shows the payload in them; SetWidget
 * carries the page to the live scene, and SetData stores it in the record. AddFull and Generate
 * work from the record, so they see page input only after SetData. Menu entries count from 1,
 * stored values from 0.
 */
#include "types/kelmo.h"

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
#include <Xm/Form.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>
#include <Zelv/Scene.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

/* Every key is optional. */
const PayloadField kKelmoFields[] = {
    {"Dorv.FileName", KELMO_FILE_WORD, PAYLOAD_TEXT},
    {"Dorv.Label1", KELMO_LABEL1_WORD, PAYLOAD_TEXT},
    {"Dorv.Label2", KELMO_LABEL2_WORD, PAYLOAD_TEXT},
    {"Dorv.ShowBase", KELMO_SHOW_BASE_WORD, PAYLOAD_FLAG, 0},
    {"Dorv.ShowHistory", KELMO_SHOW_HISTORY_WORD, PAYLOAD_FLAG, 0},
    {"Dorv.ShowScene", KELMO_SHOW_SCENE_WORD, PAYLOAD_FLAG, 0},
    {"Dorv.FontName", KELMO_FONT_NAME_WORD, PAYLOAD_INT, 0},
    {"Dorv.FontStyle", KELMO_FONT_STYLE_WORD, PAYLOAD_INT, 0},
    {"Dorv.FontSize", KELMO_FONT_SIZE_WORD, PAYLOAD_INT, 10},
};

// kTables states the length as 13, so a name added or removed here needs that count changed too.
const char *const kCallbacks[] = {"destroyCallback",
                                  "dragRotationCallback",
                                  "dragTranslationCallback",
                                  "dragZoomCallback",
                                  "exposeCallback",
                                  "geometriesChangedCallback",
                                  "inputCallback",
                                  "resizeCallback",
                                  "rotationChangedCallback",
                                  "textChangedCallback",
                                  "translationChangedCallback",
                                  "valuesChangedCallback",
                                  "zoomChangedCallback"};

/* The call-data members are the base's (reason and event). */
const ExtraTables kTables = {
    kCallbacks, 13, "ZelvSceneCallbackStruct", "rotationChangedCallback", nullptr, nullptr, 0,
    nullptr,    0};

const ExtraChooserKind kChooser = {"Load_Scene", KELMO_DIR_DEFAULT, true, CLIP_MENU_LOAD};

/* The widget's own font size, and the scale's range on the page. */
enum { kWidgetFontSize = 10, kSmallestSize = 1, kLargestSize = 100 };

/* The font and style menus: entry n (from 1) stands for the value n - 1;
   the generated constant of each value from 1 on. */
const int kFontLabels[5] = {DORV_FONT_DEFAULT, DORV_FONT_TIMES, DORV_FONT_HELVETICA,
                            DORV_FONT_COURIER, DORV_FONT_SYMBOL};
// Indexed by the stored value, not by the menu entry: value 2 is ZelvFN_HELVETICA and the third
// entry. Slot 0 is null because GenerateChoice writes nothing for 0.
const char *const kFontNames[5] = {nullptr, "ZelvFN_TIMES_ROMAN", "ZelvFN_HELVETICA",
                                   "ZelvFN_COURIER", "ZelvFN_SYMBOL"};
// The default style comes last, as value 4 with a constant of its own, while value 0 is normal; in
// the font menu the default is value 0.
const int kStyleLabels[5] = {DORV_FONT_NORMAL, DORV_FONT_BOLD, DORV_FONT_ITALIC,
                             DORV_FONT_BOLD_ITALIC, DORV_FONT_DEFAULT};
const char *const kStyleNames[5] = {nullptr, "ZelvFS_BOLD", "ZelvFS_ITALIC", "ZelvFS_BOLD_ITALIC",
                                    "ZelvFS_DEFAULT"};

const char *File(const WidRec *w) { return PayloadText(w, KELMO_FILE_WORD); }

int New(WidRec *w) {
  TypeNameRecord(w, "kelmo");
  w->FrameW = 1;
  // A new record starts at 12, which differs from kWidgetFontSize, so AddFull and Generate pass
  // the size on explicitly until it is set to 10.
  SetPayloadInt(w, KELMO_FONT_SIZE_WORD, 12);
  return 1;
}

int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  w->Live = ZelvCreateScene(parent, const_cast<char *>("dorvingArea"), args.data(),
                            static_cast<Cardinal>(args.size()));
  w->Outer = nullptr;
  return w->Live ? 1 : 0;
}

/* Makes the view load the scene file unless it shows that file already. */
void ShowSceneFile(Widget live, const char *file) {
  if (!TypeTextSet(file) || !IsLiveWidget(live, AT)) return;
  String shown = nullptr;
  XtVaGetValues(live, ZelvNgeometryFile, &shown, nullptr);
  // The names are compared as text: the same file under another spelling is loaded again.
  if (shown && strcmp(shown, file) == 0) return;
  XtVaSetValues(live, ZelvNgeometryFile, file, nullptr);
}

int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNborderWidth, 1);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  // The argument list holds only the payload's own pointers, so the record's labels must not be
  // replaced before the widget is created.
  const char *label1 = PayloadText(w, KELMO_LABEL1_WORD);
  const char *label2 = PayloadText(w, KELMO_LABEL2_WORD);
  if (TypeTextSet(label1)) TypeAddArg(args, ZelvNlabel1, reinterpret_cast<XtArgVal>(label1));
  if (TypeTextSet(label2)) TypeAddArg(args, ZelvNlabel2, reinterpret_cast<XtArgVal>(label2));
  // Value 0 stands for the first menu entry and adds no argument, leaving the widget's own font;
  // the style below works the same way.
  if (PayloadInt(w, KELMO_FONT_NAME_WORD))
    TypeAddArg(args, ZelvNfontName, PayloadInt(w, KELMO_FONT_NAME_WORD));
  if (PayloadInt(w, KELMO_FONT_STYLE_WORD))
    TypeAddArg(args, ZelvNfontStyle, PayloadInt(w, KELMO_FONT_STYLE_WORD));
  // A size of 12 is passed on, a size of 10 is left to the widget.
  if (PayloadInt(w, KELMO_FONT_SIZE_WORD) != kWidgetFontSize)
    TypeAddArg(args, ZelvNfontSize, PayloadInt(w, KELMO_FONT_SIZE_WORD));
  // Both switches are passed even when off, so the widget's own defaults play no part.
  TypeAddArg(args, ZelvNshowBase, PayloadInt(w, KELMO_SHOW_BASE_WORD) ? True : False);
  TypeAddArg(args, ZelvNshowHistory, PayloadInt(w, KELMO_SHOW_HISTORY_WORD) ? True : False);
  TypeCreateWithResources(parent, w, "3Dscene", ZelvCreateScene, args);
  w->Outer = nullptr;
  if (!w->Live) return 0;
  /* An unreadable file is skipped quietly here; OK on the page reports it. */
  if (PayloadInt(w, KELMO_SHOW_SCENE_WORD) && TypeTextSet(File(w)) &&
      CheckAccess(nullptr, File(w), R_OK, 0))
    ShowSceneFile(w->Live, File(w));
  return 1;
}

/* ---- the attribute page ------------------------------------------------ */

/* Page slots: file name and labels in PageFields[0..2]; "Base", "History"
   and "Show" in PageFlags[0..2]; the font and style menus in
   PageExtraFields[0..1]; the size scale in PageField. */
enum { BASE_TOGGLE = 0, HISTORY_TOGGLE = 1, SHOW_TOGGLE = 2 };
// These accessors return references, so AddDialog can store a new widget through the same name by
// which the other handlers read it.
Widget &FileField(AttrDialogRec *r) { return r->PageFields[0]; }
Widget &Label1Field(AttrDialogRec *r) { return r->PageFields[1]; }
Widget &Label2Field(AttrDialogRec *r) { return r->PageFields[2]; }
Widget &FontMenu(AttrDialogRec *r) { return r->PageExtraFields[0]; }
Widget &StyleMenu(AttrDialogRec *r) { return r->PageExtraFields[1]; }
Widget &SizeScale(AttrDialogRec *r) { return r->PageField; }

/* An option menu without label of its own whose pulldown holds the
   entries in order. */
Widget EntryMenu(Widget form, int top, const int (&labels)[5]) {
  Widget pulldown = XmCreatePulldownMenu(form, const_cast<char *>("OptionSubmenu"), nullptr, 0);
  // The order of creation fixes the entry numbers, and the array type makes a table of other than
  // five labels a compile error.
  for (int label : labels) CreateOptionEntry(pulldown, label);
  Widget menu = CreateOptionMenuAt(form, 40, 90, top, 0);
  XtVaSetValues(menu, XmNsubMenuId, pulldown, nullptr);
  return menu;
}

/* The frame "Fonts" with the font and style menus and the size scale. */
void FontBox(Widget form, AttrDialogRec *r) {
  Widget frame = CreateFrameAt(form, 22, 38, 20, 33, DORV_FONT_FRAME);
  Widget inner = CreateFormAt(frame, -1, -1, -1, -1, 100);
  CreateLabelAt(inner, 5, 10, DORV_FONT);
  FontMenu(r) = EntryMenu(inner, 5, kFontLabels);
  CreateLabelAt(inner, 5, 35, DORV_FONT_STYLE);
  StyleMenu(r) = EntryMenu(inner, 30, kStyleLabels);
  SizeScale(r) =
      CreateScaleAt(inner, 5, 60, kSmallestSize, kLargestSize, kWidgetFontSize, DORV_FONT_SIZE);
  XtVaSetValues(SizeScale(r), XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 90, nullptr);
}

/* The menu entry of a value 1 to 4; 0 and anything else leave the first. */
void ShowEntry(Widget menu, int32_t value) {
  // Value 2 selects entry 3. A value such as 7 from a file leaves the menu as created, on its
  // first entry.
  if (value >= 1 && value <= 4) QOptionSetIndex(menu, value + 1);
}

/* The value of the chosen entry, or -1 when the menu reports no choice. */
int ChosenValue(Widget menu) {
  // Entry 1 gives 0 and entry 5 gives 4. Zero is a real value here, so the missing choice needs -1
  // of its own; a menu that is no longer live counts as no choice.
  int entry = IsLiveWidget(menu, AT) ? QOptionGetIndex(menu) : 0;
  return entry >= 1 ? entry - 1 : -1;
}

void ShowToggle(Widget toggle, int32_t on) {
  // The last False keeps the toggle's value-changed callbacks from running while the page is being
  // filled.
  XmToggleButtonSetState(toggle, on ? True : False, False);
}

int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  Widget choose = CreatePushAt(form, 17, 23, 8, 10, LOAD_SCENE);
  /* Room for a whole path, as the chooser puts one there. */
  FileField(r) = CreateTextAt(form, 24, 38, 8, 300);
  // The button takes its top and bottom from the text field, so the field has to exist first.
  XtVaSetValues(choose, XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, FileField(r),
                XmNbottomAttachment, XmATTACH_OPPOSITE_WIDGET, XmNbottomWidget, FileField(r),
                nullptr);
  CreateLabelAt(form, 17, 11, DORV_LABEL1);
  Label1Field(r) = CreateTextAt(form, 24, 38, 11, 256);
  CreateLabelAt(form, 17, 14, DORV_LABEL2);
  Label2Field(r) = CreateTextAt(form, 24, 38, 14, 256);
  r->PageFlags[BASE_TOGGLE] = CreateToggleAt(form, 10, 11, DORV_BASE, False);
  r->PageFlags[HISTORY_TOGGLE] = CreateToggleAt(form, 10, 13, DORV_HISTORY, False);
  r->PageFlags[SHOW_TOGGLE] = CreateToggleAt(form, 10, 15, DORV_SHOW, False);
  // Has to run before the switch below, which sets the menus and the scale it creates.
  FontBox(form, r);

  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  // The chosen path ends up in the text field, from where SetWidget and SetData read it.
  ExtraChooserButton(choose, FileField(r), &kChooser);
  if (r->IdField && m->widget)
    XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Grafik.html#1037"));

  // A new page keeps its empty fields and cleared toggles; only an edit reads the payload. Other
  // purposes leave the page as built.
  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      PageShowNewNames(r, w, "kelmo");
      break;
    case PURPOSE_EDIT: {
      PageShowText(r->ResNameField, w->ResName);
      PageShowText(FileField(r), File(w));
      PageShowText(Label1Field(r), PayloadText(w, KELMO_LABEL1_WORD));
      PageShowText(Label2Field(r), PayloadText(w, KELMO_LABEL2_WORD));
      ShowToggle(r->PageFlags[BASE_TOGGLE], PayloadInt(w, KELMO_SHOW_BASE_WORD));
      ShowToggle(r->PageFlags[HISTORY_TOGGLE], PayloadInt(w, KELMO_SHOW_HISTORY_WORD));
      ShowToggle(r->PageFlags[SHOW_TOGGLE], PayloadInt(w, KELMO_SHOW_SCENE_WORD));
      ShowEntry(FontMenu(r), PayloadInt(w, KELMO_FONT_NAME_WORD));
      ShowEntry(StyleMenu(r), PayloadInt(w, KELMO_FONT_STYLE_WORD));
      /* A size from a file beyond the scale shows at the scale's end. */
      int size = PayloadInt(w, KELMO_FONT_SIZE_WORD);
      // Only the local copy is limited: 0 shows as 1 and 250 as 100, while the record keeps its
      // number until SetData stores the scale's.
      if (size < kSmallestSize) size = kSmallestSize;
      if (size > kLargestSize) size = kLargestSize;
      XmScaleSetValue(SizeScale(r), size);
      break;
    }
    default:
      break;
  }
  return 1;
}

/* OK onto the live widget in one go; with "Show" the named scene is
   loaded unless the view shows it already, and an unreadable file is
   reported (over the main window: the page goes once OK is done). */
int SetWidget(MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  Widget live = m ? m->widget : nullptr;
  if (!r || !IsLiveWidget(live, AT)) return 1;
  // The two texts must live until XtSetValues returns, because the arguments hold bare pointers
  // into them; OwnedText releases them when the method ends.
  OwnedText label1(PageFieldText(Label1Field(r)));
  OwnedText label2(PageFieldText(Label2Field(r)));
  std::vector<Arg> args;
  TypeAddArg(args, XmNborderWidth, 1);
  if (TypeTextSet(label1.get()))
    TypeAddArg(args, ZelvNlabel1, reinterpret_cast<XtArgVal>(label1.get()));
  if (TypeTextSet(label2.get()))
    TypeAddArg(args, ZelvNlabel2, reinterpret_cast<XtArgVal>(label2.get()));
  TypeAddArg(args, ZelvNshowBase, PageToggleState(r->PageFlags[BASE_TOGGLE]) ? True : False);
  TypeAddArg(args, ZelvNshowHistory, PageToggleState(r->PageFlags[HISTORY_TOGGLE]) ? True : False);
  int font = ChosenValue(FontMenu(r));
  int style = ChosenValue(StyleMenu(r));
  // Value 0 is passed on here, unlike in AddFull, because the live widget may already show another
  // font and has to be set back.
  if (font >= 0) TypeAddArg(args, ZelvNfontName, font);
  if (style >= 0) TypeAddArg(args, ZelvNfontStyle, style);
  // The size is sent even at 10 for the same reason.
  TypeAddArg(args, ZelvNfontSize, PageScaleValue(SizeScale(r)));
  XtSetValues(live, args.data(), static_cast<Cardinal>(args.size()));
  // With the toggle off no file is touched, and a scene already loaded stays in view.
  if (!PageToggleState(r->PageFlags[SHOW_TOGGLE])) return 1;
  OwnedText file(PageFieldText(FileField(r)));
  if (TypeTextSet(file.get()) && CheckAccess(nullptr, file.get(), R_OK, 1))
    ShowSceneFile(live, file.get());
  return 1;
}

int SetData(WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!r) return 1;
  SetPayloadText(w, KELMO_FILE_WORD, PageFieldText(FileField(r)));
  SetPayloadText(w, KELMO_LABEL1_WORD, PageFieldText(Label1Field(r)));
  SetPayloadText(w, KELMO_LABEL2_WORD, PageFieldText(Label2Field(r)));
  SetPayloadInt(w, KELMO_SHOW_BASE_WORD, PageToggleState(r->PageFlags[BASE_TOGGLE]));
  SetPayloadInt(w, KELMO_SHOW_HISTORY_WORD, PageToggleState(r->PageFlags[HISTORY_TOGGLE]));
  SetPayloadInt(w, KELMO_SHOW_SCENE_WORD, PageToggleState(r->PageFlags[SHOW_TOGGLE]));
  int font = ChosenValue(FontMenu(r));
  int style = ChosenValue(StyleMenu(r));
  // A menu without a choice keeps the value the record already has.
  if (font >= 0) SetPayloadInt(w, KELMO_FONT_NAME_WORD, font);
  if (style >= 0) SetPayloadInt(w, KELMO_FONT_STYLE_WORD, style);
  SetPayloadInt(w, KELMO_FONT_SIZE_WORD, PageScaleValue(SizeScale(r)));
  return 1;
}

/* ---- generated code ----------------------------------------------------- */

void GenerateText(FILE *f, const char *resource, const char *text) {
  // Unset text writes no line and leaves the resource to the widget. The resource goes out bare as
  // a C identifier, the text in quotes after passing through CStringLiteralText.
  if (TypeTextSet(text))
    WriteCode(f, "  XtSetArg(args[n], %s, \"%s\"); n++;\n", resource,
              CStringLiteralText(text).c_str());
}

/* The constant of a menu value 1 to 4; nothing for 0 or a value beyond. */
void GenerateChoice(FILE *f, const char *resource, int32_t value, const char *const (&names)[5]) {
  // Style 3 writes XtSetArg(args[n], ZelvNfontStyle, ZelvFS_BOLD_ITALIC); n++; and the range test
  // also keeps the null in slot 0 and anything outside the table away from the format.
  if (value >= 1 && value <= 4)
    WriteCode(f, "  XtSetArg(args[n], %s, %s); n++;\n", resource, names[value]);
}

/* "Show" concerns the builder's preview only: the program always loads a
   named scene. */
int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  GenerateText(f, "ZelvNgeometryFile", File(w));
  GenerateText(f, "ZelvNlabel1", PayloadText(w, KELMO_LABEL1_WORD));
  GenerateText(f, "ZelvNlabel2", PayloadText(w, KELMO_LABEL2_WORD));
  // Unlike the preview, the generated code names these switches only when they are on.
  if (PayloadInt(w, KELMO_SHOW_BASE_WORD))
    WriteCode(f, "  XtSetArg(args[n], ZelvNshowBase, TRUE); n++;\n");
  if (PayloadInt(w, KELMO_SHOW_HISTORY_WORD))
    WriteCode(f, "  XtSetArg(args[n], ZelvNshowHistory, TRUE); n++;\n");
  GenerateChoice(f, "ZelvNfontName", PayloadInt(w, KELMO_FONT_NAME_WORD), kFontNames);
  GenerateChoice(f, "ZelvNfontStyle", PayloadInt(w, KELMO_FONT_STYLE_WORD), kStyleNames);
  if (PayloadInt(w, KELMO_FONT_SIZE_WORD) != kWidgetFontSize)
    WriteCode(f, "  XtSetArg(args[n], ZelvNfontSize, %d); n++;\n",
              PayloadInt(w, KELMO_FONT_SIZE_WORD));
  // The record's further resources must be written before the create call, which passes args and
  // n.
  GenerateResourceCode(f, w);
  const char *id = w->ID ? w->ID : "";
  WriteCode(f, "  %s = ZelvCreateScene(%s, %s\"%s\", args, n);\n", id, TypeParentVariable(w), NameCast(),
            CStringLiteralText(w->ResName).c_str());
  WriteCode(f, "  XtManageChild(%s);\n\n", id);
  return 1;
}

const ExtraHandlers kHandlers = {WT_KELMO,  New,     CreateBare, AddFull, AddDialog,
                                 SetWidget, SetData, Generate,   &kTables};

}  // namespace

const PayloadTable kKelmoPayload = {"kelmo", KELMO_WORDS, kKelmoFields,
                                    PayloadFieldCount(kKelmoFields)};

/* Save, load, copy and free go through the payload table (base handler). */
int KelmoClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  // Handlers such as New and Generate use the record without testing it, so a null one is turned
  // away here.
  if (!w) return 0;
  return ExtraDispatch(kHandlers, msg, parent, w, m);
}
