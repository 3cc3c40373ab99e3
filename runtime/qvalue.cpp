// Reading and setting the values of Motif widgets: text fields, scales,
// lists, option menus, radio boxes, text files and shells.
#include "Xm/XQuon.h"
#include "runtime/replacefile.h"

#include <Xm/DialogS.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/ToggleBG.h>
#include <X11/Shell.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The tests run in this order because XtIsSubclass may not be given null or something that is not
// an Xt object.
bool IsA(Widget w, WidgetClass wc) { return w && XtIsObject(w) && XtIsSubclass(w, wc); }

enum TextKind { kNoText, kTextField, kText };

// XmTextField and XmText are separate classes, so the accessors below pick their function by this
// kind. Callers must reject kNoText before GetText or SetText, as both would treat it as XmText.
TextKind KindOfText(Widget w) {
  if (IsA(w, xmTextFieldWidgetClass)) return kTextField;
  if (IsA(w, xmTextWidgetClass)) return kText;
  return kNoText;
}

// The widget's text (Xt) or NULL.
char *GetText(Widget w, TextKind kind) {
  return kind == kTextField ? XmTextFieldGetString(w) : XmTextGetString(w);
}

void SetText(Widget w, TextKind kind, char *text) {
  if (kind == kTextField)
    XmTextFieldSetString(w, text);
  else
    XmTextSetString(w, text);
}

// Children of a composite widget; none for anything else.
void GetChildren(Widget w, WidgetList *children, Cardinal *count) {
  *children = nullptr;
  *count = 0;
  // The array belongs to the composite widget: callers read it but must not free it or hold it
  // while children are added or removed.
  if (w && XtIsComposite(w)) XtVaGetValues(w, XmNchildren, children, XmNnumChildren, count, nullptr);
}

bool IsToggle(Widget w) {
  return IsA(w, xmToggleButtonWidgetClass) || IsA(w, xmToggleButtonGadgetClass);
}

// Reads a whole plain file (a FIFO or a device is refused without waiting
// on it); false when it cannot be opened or read.
bool ReadWholeFile(const char *path, std::vector<char> *out) {
  const int fd = quonfile::OpenPlainFile(path);
  if (fd < 0) return false;
  out->clear();
  char chunk[65536];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return false;
    }
    if (n == 0) break;
    out->insert(out->end(), chunk, chunk + n);
  }
  close(fd);
  // The terminator lets callers pass data() as a C string, even for an empty file.
  out->push_back('\0');
  return true;
}

}  // namespace

extern "C" {

/* ---- text widgets ------------------------------------------------------- */

int QTextGetInt(Widget w) {
  TextKind kind = KindOfText(w);
  if (kind == kNoText) return 0;
  char *text = GetText(w, kind);
  // atoi reads the leading number, so "12abc" gives 12; text without one gives 0, the same answer
  // as for a widget of another class.
  int value = text ? atoi(text) : 0;
  XtFree(text);
  return value;
}

// The return value reports only that a text widget and an out pointer were given; text that is not
// a number still returns 1, with 0.0 stored.
int QTextGetDouble(Widget w, double *out) {
  TextKind kind = KindOfText(w);
  if (kind == kNoText || !out) return 0;
  char *text = GetText(w, kind);
  *out = text ? atof(text) : 0.0;
  XtFree(text);
  return 1;
}

int QTextSetInt(Widget w, long value) {
  TextKind kind = KindOfText(w);
  if (kind == kNoText) return 0;
  char buf[32];
  snprintf(buf, sizeof buf, "%ld", value);
  SetText(w, kind, buf);
  return 1;
}

int QTextSetDouble(Widget w, double value) {
  TextKind kind = KindOfText(w);
  if (kind == kNoText) return 0;
  std::vector<char> buf(32);
  int n = snprintf(buf.data(), buf.size(), "%f", value);
  // snprintf reports the length it needed without the terminator, so 32 already means a cut text.
  // 1e300 takes 301 digits, a point and 6 decimals, 308 in all, and the buffer grows to 309.
  if (n >= (int)buf.size()) {
    buf.resize((size_t)n + 1);
    snprintf(buf.data(), buf.size(), "%f", value);
  }
  SetText(w, kind, buf.data());
  return 1;
}

int QTextGetHex(Widget w) {
  TextKind kind = KindOfText(w);
  if (kind == kNoText) return 0;
  char *text = GetText(w, kind);
  unsigned int value = 0;
  // sscanf alone would skip leading blanks and take a sign; the isxdigit test refuses both. "0x1f"
  // starts with a digit and gives 31.
  if (!text || !isxdigit((unsigned char)text[0]) || sscanf(text, "%x", &value) != 1) value = 0;
  XtFree(text);
  // "ffffffff" comes back as -1, the value that QTextSetHex writes that way.
  return (int)value;
}

int QTextSetHex(Widget w, int value) {
  TextKind kind = KindOfText(w);
  if (kind == kNoText) return 0;
  char buf[16];
  // Padded to eight digits: 255 is shown as "000000ff".
  snprintf(buf, sizeof buf, "%8.8x", (unsigned int)value);
  SetText(w, kind, buf);
  return 1;
}

/* ---- message box -------------------------------------------------------- */

int QMessageBoxSetText(Widget w, char *text) {
  if (!text || !IsA(w, xmMessageBoxWidgetClass)) return 0;
  // Newlines in text become separators, so the message may have several lines.
  XmString xs = XmStringCreateLtoR(text, (char *)XmFONTLIST_DEFAULT_TAG);
  if (!xs) return 0;
  XtVaSetValues(w, XmNmessageString, xs, nullptr);
  XmStringFree(xs);
  return 1;
}

/* ---- scale -------------------------------------------------------------- */

// 10 to the 9th is the largest power of ten an int holds; larger exponents
// answer INT_MAX rather than overflow.
int QPow10(int n) {
  if (n <= 0) return 0;
  if (n > 9) return INT_MAX;
  int value = 1;
  for (int i = 0; i < n; i++) value *= 10;
  return value;
}

namespace {
// The scale's factor 10 to the n, in floating point: decimalPoints reach 10,
// whose factor does not fit an int.
double ScaleFactor(int n) {
  double value = 1.0;
  for (int i = 0; i < n; i++) value *= 10.0;
  return value;
}
}  // namespace

// The scale stores an integer and places the decimal point itself: with 2 decimal points, 3.5 is
// set as 350. QScaleGetValue divides by the same factor.
int QScaleSetValue(Widget w, double x) {
  if (!IsA(w, xmScaleWidgetClass)) return 0;
  short decimals = 0;
  XtVaGetValues(w, XmNdecimalPoints, &decimals, nullptr);
  if (decimals < 0 || decimals > 10) return 0;
  double scaled = decimals == 0 ? x : x * ScaleFactor(decimals);
  // Truncation comes before the range check, so 2147483647.9 still fits as INT_MAX. NaN is refused
  // there as well, since it fails both comparisons.
  scaled = std::trunc(scaled);
  // A value the scale cannot hold is refused rather than wrapped.
  if (!(scaled >= (double)INT_MIN && scaled <= (double)INT_MAX)) return 0;
  XtVaSetValues(w, XmNvalue, (int)scaled, nullptr);
  return 1;
}

int QScaleGetValue(Widget w, double *out) {
  if (!IsA(w, xmScaleWidgetClass) || !out) return 0;
  int value = 0;
  short decimals = 0;
  XtVaGetValues(w, XmNvalue, &value, XmNdecimalPoints, &decimals, nullptr);
  if (decimals < 0) return 0;
  *out = decimals == 0 ? (double)value : (double)value / ScaleFactor(decimals);
  return 1;
}

/* ---- lists -------------------------------------------------------------- */

namespace {
// Selects a replaced item again without callbacks. In multiple selection
// XmListSelectPos toggles, so an item that kept its selection is left alone.
void SelectAgain(Widget w, int pos) {
  if (!XmListPosSelected(w, pos)) XmListSelectPos(w, pos, False);
}
}  // namespace

int QListAddItem(Widget w, char *text) {
  if (!text || !IsA(w, xmListWidgetClass)) return 0;
  XmString xs = XmStringCreateSimple(text);
  if (!xs) return 0;
  // Position 0 appends after the last item.
  XmListAddItem(w, xs, 0);
  XmStringFree(xs);
  return 1;
}

int QListAddItems(Widget w, char **texts, int count) {
  if (!IsA(w, xmListWidgetClass) || !texts) return 0;
  // A count of -1 means that a null entry ends texts.
  if (count == -1) {
    count = 0;
    while (texts[count]) count++;
  }
  if (count < 0) return 0;
  if (count == 0) return 1;
  XmString *items = (XmString *)malloc(sizeof(XmString) * (size_t)count);
  if (!items) return 0;
  int made = 0;
  // The strings are all made before the list is touched, so a null entry or a failed creation adds
  // nothing. made tells how many must be freed.
  for (; made < count; made++) {
    items[made] = texts[made] ? XmStringCreateSimple(texts[made]) : nullptr;
    if (!items[made]) break;
  }
  if (made == count) XmListAddItems(w, items, count, 0);
  for (int i = 0; i < made; i++) XmStringFree(items[i]);
  free(items);
  return made == count ? 1 : 0;
}

void QListDeleteAll(Widget w) {
  if (!IsA(w, xmListWidgetClass)) return;
  XmListSetPos(w, 1);
  XmListDeleteAllItems(w);
}

int QListGetSelectedCount(Widget w) {
  if (!IsA(w, xmListWidgetClass)) return 0;
  int count = 0;
  XtVaGetValues(w, XmNselectedItemCount, &count, nullptr);
  return count;
}

// Positions start at 1, which leaves 0 free to mean that nothing is selected. With several
// selected items, the first one reported counts.
int QListGetSelectedPos(Widget w) {
  if (!IsA(w, xmListWidgetClass)) return 0;
  int *positions = nullptr;
  int count = 0;
  if (!XmListGetSelectedPos(w, &positions, &count) || count < 1 || !positions) {
    XtFree((char *)positions);
    return 0;
  }
  int first = positions[0];
  XtFree((char *)positions);
  return first;
}

// The array is the caller's, to be released with XtFree. Its length is not returned;
// QListGetSelectedCount tells it.
int *QListGetSelectedPositions(Widget w) {
  if (!IsA(w, xmListWidgetClass)) return nullptr;
  int *positions = nullptr;
  int count = 0;
  if (!XmListGetSelectedPos(w, &positions, &count) || count < 1) {
    XtFree((char *)positions);
    return nullptr;
  }
  return positions;
}

// The result is Xt storage to be released with XtFree, unlike the strings from
// QListGetSelectedItems, which take free.
char *QListGetSelectedItem(Widget w) {
  if (!IsA(w, xmListWidgetClass)) return nullptr;
  XmStringTable selected = nullptr;
  int count = 0;
  // XtVaGetValues hands out the list's own table, which must not be freed here.
  XtVaGetValues(w, XmNselectedItems, &selected, XmNselectedItemCount, &count, nullptr);
  if (count < 1 || !selected || !selected[0]) return nullptr;
  char *text = nullptr;
  if (!XmStringGetLtoR(selected[0], (char *)"", &text)) return nullptr;
  return text;
}

char **QListGetSelectedItems(Widget w) {
  if (!IsA(w, xmListWidgetClass)) return nullptr;
  XmStringTable selected = nullptr;
  int count = 0;
  XtVaGetValues(w, XmNselectedItems, &selected, XmNselectedItemCount, &count, nullptr);
  if (count < 1 || !selected) return nullptr;
  // The extra slot stays null and ends the array. The caller frees each string, then the array,
  // with free.
  char **texts = (char **)calloc((size_t)count + 1, sizeof(char *));
  if (!texts) return nullptr;
  for (int i = 0; i < count; i++) {
    texts[i] = QStringGetText(selected[i]);
    if (!texts[i]) {
      for (int j = 0; j < i; j++) free(texts[j]);
      free(texts);
      return nullptr;
    }
  }
  return texts;
}

// With old_item the list finds the item by content; without it the first selected position is
// replaced and selected again. In the first case 1 means that both copies were made, not that a
// match was found.
int QListReplaceItem(Widget w, XmString old_item, XmString replacement) {
  if (!IsA(w, xmListWidgetClass) || !replacement) return 0;
  if (old_item) {
    // The copies keep the replacement independent of the arguments: old_item may be a string the
    // list itself owns and releases when it replaces the item.
    XmString old_copy = XmStringCopy(old_item);
    XmString new_copy = XmStringCopy(replacement);
    if (old_copy && new_copy) XmListReplaceItems(w, &old_copy, 1, &new_copy);
    bool ok = old_copy && new_copy;
    if (old_copy) XmStringFree(old_copy);
    if (new_copy) XmStringFree(new_copy);
    return ok ? 1 : 0;
  }
  int pos = QListGetSelectedPos(w);
  if (pos < 1) return 0;
  XmString copy = XmStringCopy(replacement);
  if (!copy) return 0;
  XmListReplaceItemsPos(w, &copy, 1, pos);
  SelectAgain(w, pos);
  XmStringFree(copy);
  return 1;
}

int QListReplaceSelected(Widget w, char *text) {
  if (!IsA(w, xmListWidgetClass)) return 0;
  int pos = QListGetSelectedPos(w);
  // No selection counts as success here, while QListReplaceItem without an old item answers 0.
  if (pos < 1) return 1;
  XmString xs = QStringCreate(text);
  if (!xs) return 0;
  XmListReplaceItemsPos(w, &xs, 1, pos);
  SelectAgain(w, pos);
  XmStringFree(xs);
  return 1;
}

void QListSelectAll(Widget w) {
  if (!IsA(w, xmListWidgetClass)) return;
  int count = 0;
  XtVaGetValues(w, XmNitemCount, &count, nullptr);
  // Position 0 stands for the last item, so 0 .. count-1 covers every item.
  for (int pos = 0; pos < count; pos++)
    if (!XmListPosSelected(w, pos)) XmListSelectPos(w, pos, False);
}

void QListShowPos(Widget w, int position) {
  if (!IsA(w, xmListWidgetClass)) return;
  int count = 0, visible = 0;
  XtVaGetValues(w, XmNitemCount, &count, XmNvisibleItemCount, &visible, nullptr);
  if (visible >= count) return;
  // Half a window below the position puts it near the middle: position 50 with 10 visible rows
  // makes 55 the bottom, showing 46 to 55. Near the end the next line clamps: position 98 of 100
  // gives 100, not 103.
  int bottom = position + visible / 2;
  if (bottom > count) bottom = count;
  XmListSetBottomPos(w, bottom);
}

// Case-insensitive sort; items whose upper-case texts are equal keep their
// order. The items are put back through the list's interface.
int QListSortItems(Widget w) {
  if (!IsA(w, xmListWidgetClass)) return 0;
  int count = 0;
  XmStringTable items = nullptr;
  XtVaGetValues(w, XmNitemCount, &count, XmNitems, &items, nullptr);
  // The selection is cleared even when the order turns out not to change.
  XmListDeselectAllItems(w);
  if (count < 2 || !items) return 1;
  std::vector<std::string> keys((size_t)count);
  std::vector<XmString> sorted((size_t)count, nullptr);
  for (int i = 0; i < count; i++) {
    // An item that cannot be converted keeps an empty key and sorts to the front.
    char *text = QStringGetText(items[i]);
    if (text) {
      // The cast matters: toupper is undefined for negative char values other than EOF.
      for (char *p = text; *p; p++) *p = (char)toupper((unsigned char)*p);
      keys[(size_t)i] = text;
      free(text);
    }
  }
  // Only indices are sorted, so keys and items stay in place. Items b, A, a have the keys B, A, A
  // and give the order 1, 2, 0.
  std::vector<int> order((size_t)count);
  for (int i = 0; i < count; i++) order[(size_t)i] = i;
  std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
    return strcmp(keys[(size_t)a].c_str(), keys[(size_t)b].c_str()) < 0;
  });
  bool changed = false;
  for (int i = 0; i < count; i++) {
    if (order[(size_t)i] != i) changed = true;
    // Copies are needed because the list releases its old strings while it takes the new ones.
    sorted[(size_t)i] = XmStringCopy(items[order[(size_t)i]]);
    if (!sorted[(size_t)i]) {
      for (int j = 0; j < i; j++) XmStringFree(sorted[(size_t)j]);
      return 0;
    }
  }
  // `items` belongs to the list and is replaced here: not used afterwards.
  if (changed) XmListReplaceItemsPosUnselected(w, sorted.data(), count, 1);
  for (XmString s : sorted) XmStringFree(s);
  return 1;
}

/* ---- option menus ------------------------------------------------------- */

namespace {
// Position of the option menu's current button in its pane, 0 when none.
int OptionCurrent(Widget w) {
  Widget current = nullptr;
  // The menu history holds the button chosen last. Its position counts each child of the pane from
  // 1, the numbering that QOptionGetButton and QOptionSetIndex use.
  XtVaGetValues(w, XmNmenuHistory, &current, nullptr);
  if (!current) return 0;
  WidgetList children;
  Cardinal count;
  GetChildren(XtParent(current), &children, &count);
  for (Cardinal i = 0; i < count; i++)
    if (children[i] == current) return (int)i + 1;
  return 0;
}
}  // namespace

char *QOptionGetLabel(Widget w) {
  if (!IsA(w, xmRowColumnWidgetClass)) return nullptr;
  Widget current = nullptr;
  XtVaGetValues(w, XmNmenuHistory, &current, nullptr);
  if (!current) return nullptr;
  XmString label = nullptr;
  XtVaGetValues(current, XmNlabelString, &label, nullptr);
  if (!label) return nullptr;
  char *text = QStringGetText(label);
  // Unlike a list's item table, a label string read this way is a copy that the reader must free.
  XmStringFree(label);
  return text;
}

int QOptionGetIndex(Widget w) {
  if (!IsA(w, xmRowColumnWidgetClass)) return 0;
  return OptionCurrent(w);
}

Widget QOptionGetButton(Widget w, int n) {
  if (!w || n < 1) return nullptr;
  Widget pane = nullptr;
  XtVaGetValues(w, XmNsubMenuId, &pane, nullptr);
  if (!pane) return nullptr;
  WidgetList children;
  Cardinal count;
  GetChildren(pane, &children, &count);
  if ((Cardinal)n > count) return nullptr;
  return children[n - 1];
}

int QOptionSetIndex(Widget w, int n) {
  Widget button = QOptionGetButton(w, n);
  if (!button) return 0;
  XtVaSetValues(w, XmNmenuHistory, button, nullptr);
  return 1;
}

Widget QOptionAddButton(Widget w, char *label) {
  if (!w || !label) return nullptr;
  Widget pane = nullptr;
  XtVaGetValues(w, XmNsubMenuId, &pane, nullptr);
  if (!pane) return nullptr;
  XmString xs = XmStringCreate(label, (char *)XmFONTLIST_DEFAULT_TAG);
  // Resource files must name this button "cascadeButton", although its class is a push button.
  Widget button = XtVaCreateManagedWidget("cascadeButton", xmPushButtonWidgetClass, pane,
                                          XmNlabelString, xs, nullptr);
  XmStringFree(xs);
  return button;
}

/* ---- radio boxes -------------------------------------------------------- */

namespace {
// Position of the first set toggle, 0 when none is set.
int RadioCurrent(Widget w, Widget *toggle) {
  WidgetList children;
  Cardinal count;
  GetChildren(w, &children, &count);
  for (Cardinal i = 0; i < count; i++) {
    // Children that are not toggles are skipped but still counted, so the position fits
    // QRadioGetToggle.
    if (IsToggle(children[i]) && XmToggleButtonGetState(children[i])) {
      if (toggle) *toggle = children[i];
      return (int)i + 1;
    }
  }
  return 0;
}
}  // namespace

char *QRadioGetLabel(Widget w) {
  static char empty[] = "";
  if (!IsA(w, xmRowColumnWidgetClass)) return nullptr;
  Widget toggle = nullptr;
  // With no toggle set the result is static and must not be freed; a label's text comes from
  // malloc and is the caller's to free.
  if (!RadioCurrent(w, &toggle)) return empty;
  XmString label = nullptr;
  XtVaGetValues(toggle, XmNlabelString, &label, nullptr);
  if (!label) return nullptr;
  char *text = QStringGetText(label);
  XmStringFree(label);
  return text;
}

int QRadioGetIndex(Widget w) {
  if (!IsA(w, xmRowColumnWidgetClass)) return 0;
  return RadioCurrent(w, nullptr);
}

Widget QRadioGetToggle(Widget w, int n) {
  if (n < 1) return nullptr;
  WidgetList children;
  Cardinal count;
  GetChildren(w, &children, &count);
  if ((Cardinal)n > count) return nullptr;
  return children[n - 1];
}

int QRadioSetIndex(Widget w, int n) {
  Widget toggle = QRadioGetToggle(w, n);
  // QRadioGetToggle returns whatever child has that number, so its type is checked here.
  if (!toggle || !IsToggle(toggle)) return 0;
  // The False withholds the value-changed callbacks.
  XmToggleButtonSetState(toggle, True, False);
  return 1;
}

/* ---- files and text widgets --------------------------------------------- */

int QTextReadFile(Widget w, char *path) {
  if (!w) return 0;
  std::vector<char> buffer;
  // Reading finishes before the widget is touched, so a failed read leaves its text as it was.
  if (!ReadWholeFile(path, &buffer)) return 0;
  XmTextSetString(w, buffer.data());
  return 1;
}

int QTextInsertFile(Widget w, char *path) {
  if (!w) return 0;
  std::vector<char> buffer;
  if (!ReadWholeFile(path, &buffer)) return 0;
  XmTextInsert(w, XmTextGetInsertionPosition(w), buffer.data());
  return 1;
}

int QTextWriteFile(Widget w, char *path) {
  if (!w || !path) return 0;
  /* Wherever fopen(path, "w") writes: a plain file is replaced whole, so
     it keeps its old text until the new one is on the disk. */
  quonfile::ReplacingFile file(path, quonfile::ReplacingFile::NO_BACKUP,
                               quonfile::ReplacingFile::AS_OPEN_WRITES);
  if (!file.Stream()) return 0;
  char *text = XmTextGetString(w);
  size_t len = text ? strlen(text) : 0;
  // Empty text needs no fwrite and counts as written, so it is committed too.
  const bool written = len == 0 || fwrite(text, 1, len, file.Stream()) == len;
  XtFree(text);
  // Commit runs only after a complete write; its own failure also gives 0.
  return written && file.Commit() ? 1 : 0;
}

/* ---- shells ------------------------------------------------------------- */

void QCloseDialog(Widget w) {
  for (Widget cur = w; cur; cur = XtParent(cur)) {
    if (XtIsSubclass(cur, xmDialogShellWidgetClass)) {
      XtDestroyWidget(cur);
      return;
    }
    // An application shell is also a top-level shell by class, so this test has to come before the
    // one for topLevelShellWidgetClass; otherwise closing the main window would not end the
    // program.
    if (XtIsSubclass(cur, applicationShellWidgetClass)) {
      // The context is fetched first, because it is found through the widget.
      XtAppContext app = XtWidgetToApplicationContext(cur);
      XtDestroyWidget(cur);
      XtDestroyApplicationContext(app);
      exit(0);
    }
    if (XtIsSubclass(cur, topLevelShellWidgetClass)) {
      XtDestroyWidget(cur);
      return;
    }
  }
  // A tree under some other shell (an override shell, say): nothing to close.
}

int QAddDeleteWindowCallback(Widget w, XtCallbackProc callback, XtPointer client_data) {
  if (!w || !XtIsObject(w)) return 0;
  Widget shell = w;
  while (shell && !XtIsSubclass(shell, xmDialogShellWidgetClass) &&
         !XtIsSubclass(shell, applicationShellWidgetClass) &&
         !XtIsSubclass(shell, topLevelShellWidgetClass))
    shell = XtParent(shell);
  if (!shell) return 0;
  // By default the shell would act on the window manager's close request itself; XmDO_NOTHING
  // leaves the response to the callback.
  XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  Display *dpy = XtDisplayOfObject(w);
  Atom protocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
  Atom delete_window = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
  XmAddProtocolCallback(shell, protocols, delete_window, callback, client_data);
  return 1;
}

}  // extern "C"
