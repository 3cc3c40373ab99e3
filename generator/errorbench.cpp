#include "generator/errorbench.h"

#include "designer/editor.h"
#include "foundation/animmsg.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "generator/gencmds.h"
#include "model/cbnames.h"
#include "model/funcproto.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "model/records.h"
#include "shell/mainmenu.h"

#include <X11/xpm.h>
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/SeparatoG.h>
#include <Xm/Separator.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

Widget g_shell = nullptr;
Widget g_list = nullptr;
std::vector<std::string> g_lines; /* the messages as read, a long note in lines */
/* For each line, the line whose place it opens: its own, or for a line of
   a note after its first the note's first. */
std::vector<size_t> g_place;
int g_current = -1;

/* The source button's picture: a page of code with a magnifier. */
const char *const kSourcePicture[] = {
    "32 32 5 1",
    "  c None",
    ". c #000000",
    "+ c #FFFFFF",
    "@ c #3060C0",
    "# c #C0C0C0",
    "                                ",
    "   ....................         ",
    "   .++++++++++++++++++..        ",
    "   .++++++++++++++++++.+.       ",
    "   .++@@@@@@@+++++++++.++.      ",
    "   .++++++++++++++++++.....     ",
    "   .++@@@@@+@@@@@@++++++++.     ",
    "   .++++++++++++++++++++++.     ",
    "   .++++@@@@@@@+@@@@++++++.     ",
    "   .++++++++++++++++++++++.     ",
    "   .++++@@@@+@@@@@@@@+++++.     ",
    "   .++++++++++++++++++++++.     ",
    "   .++@+++++++++++++++++++.     ",
    "   .++++++++++++++++++++++.     ",
    "   .++@@@@@@+@@@...++++++.      ",
    "   .++++++++++++.###.++++.      ",
    "   .++++@@@@@@+.#+###.+++.      ",
    "   .+++++++++++.#####.+++.      ",
    "   .++++@@@@@++.#####.+++.      ",
    "   .++++++++++++.###.++++.      ",
    "   .++@+++++++++....+++++.      ",
    "   .++++++++++++++++.++++.      ",
    "   .++@@@@@@@++++++++.+++.      ",
    "   .++++++++++++++++++.++.      ",
    "   .++++++++++++++++++++.       ",
    "   .+++++++++++++++++++++.      ",
    "   .......................      ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
};

Widget Main() { return GetMainWindow(); }

XmString Text(const std::string &s) {
  return XmStringCreate(const_cast<char *>(s.c_str()), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

/* One line of the compound string per line of the text: a line break is a
   separator, never a glyph of the font. */
XmString TextLines(const std::string &s) {
  return XmStringCreateLtoR(const_cast<char *>(s.c_str()), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

/* Reads the file into lines; false when it is missing, unreadable, empty
   or not a plain file (a FIFO is refused at once, never waited on). */
bool ReadLines(const std::string &path, std::vector<std::string> *lines) {
  size_t length = 0;
  OwnedText data(ReadWholeFile(path.c_str(), &length));
  if (!data || length == 0) return false;
  const std::string text(data.get(), length);
  lines->clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    lines->push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  return true;
}

void FillList() {
  XmListDeleteAllItems(g_list);
  for (const std::string &line : g_lines) {
    XmString item = Text(line);
    XmListAddItemUnselected(g_list, item, 0);
    XmStringFree(item);
  }
}

void ShowSourceCb(Widget, XtPointer, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  if (prj) EditCreate(Main(), prj->ProName, nullptr, EDIT_SOURCE, 0, EDIT_CONTEXT_DESIGNER);
}

void CancelCb(Widget, XtPointer, XtPointer) { WbClose(); }

void CompileCb(Widget, XtPointer, XtPointer) {
  WbClose();
  GenPrjMakeCb(Main(), reinterpret_cast<XtPointer>(1), nullptr);
}

void HelpCb(Widget, XtPointer, XtPointer) {
  ShowHelpText(Main(), const_cast<char *>("wb.help"), nullptr);
}

void FirstCb(Widget, XtPointer, XtPointer) { WbFirst(); }
void NextCb(Widget, XtPointer, XtPointer) { WbNext(); }
void PreviousCb(Widget, XtPointer, XtPointer) { WbPrevious(); }

void SelectCb(Widget, XtPointer, XtPointer call) {
  XmListCallbackStruct *cbs = static_cast<XmListCallbackStruct *>(call);
  if (!cbs || cbs->selected_item_count == 0) {
    g_current = -1;
    return;
  }
  WbSelect(cbs->item_position - 1);
}

void GoneCb(Widget w, XtPointer, XtPointer) {
  if (w != g_shell) return;
  g_shell = nullptr;
  g_list = nullptr;
  g_lines.clear();
  g_place.clear();
  g_current = -1;
}

Widget Button(Widget form, WidgetClass cls, long label, int x, int y, int w, int h,
              XtCallbackProc cb) {
  XmString s = Text(GetMessage(label));
  Widget b = XtVaCreateManagedWidget("Push", cls, form, XmNx, x, XmNy, y, XmNwidth, w, XmNheight,
                                     h, XmNlabelString, s, XmNrecomputeSize, False, nullptr);
  XmStringFree(s);
  XtAddCallback(b, XmNactivateCallback, cb, nullptr);
  return b;
}

void Attach(Widget w, Widget top, int top_offset, Widget bottom, int bottom_offset) {
  XtVaSetValues(w, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 20, XmNrightAttachment,
                XmATTACH_FORM, XmNrightOffset, 20, nullptr);
  if (top)
    XtVaSetValues(w, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, top, XmNtopOffset,
                  top_offset, nullptr);
  if (bottom)
    XtVaSetValues(w, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, bottom,
                  XmNbottomOffset, bottom_offset, nullptr);
}

Widget CreateWindow(Widget parent) {
  g_shell = XtVaCreatePopupShell("Dynamic_Dialog", xmDialogShellWidgetClass, parent, XmNtitle,
                                 GetMessage(WORKBENCHMAIN), XmNwidth, 735, XmNheight, 379,
                                 XmNallowShellResize, False, nullptr);
  InstallCloseHandler(g_shell, CancelCb, nullptr);
  XtAddCallback(g_shell, XmNdestroyCallback, GoneCb, nullptr);
  Widget form = XtVaCreateWidget("Dynamic", xmFormWidgetClass, g_shell, XmNwidth, 735, XmNheight,
                                 379, XmNautoUnmanage, False, XmNdialogStyle,
                                 XmDIALOG_MODELESS, XmNnoResize, True, nullptr);
  Button(form, xmPushButtonGadgetClass, WB_FIRST, 20, 10, 108, 43, FirstCb);
  Button(form, xmPushButtonGadgetClass, WB_NEXT, 148, 10, 108, 43, NextCb);
  Widget prev = Button(form, xmPushButtonGadgetClass, WB_PREV, 276, 10, 108, 43, PreviousCb);
  Widget source = XtVaCreateManagedWidget(
      "pushButton", xmPushButtonWidgetClass, form, XmNwidth, 44, XmNheight, 44, XmNtopAttachment,
      XmATTACH_FORM, XmNtopOffset, 10, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 20,
      XmNrecomputeSize, False, nullptr);
  Pixmap pix = 0;
  Display *dpy = XtDisplay(parent);
  if (XpmCreatePixmapFromData(dpy, RootWindowOfScreen(XtScreen(parent)),
                              const_cast<char **>(kSourcePicture), &pix, nullptr,
                              nullptr) == XpmSuccess)
    XtVaSetValues(source, XmNlabelType, XmPIXMAP, XmNlabelPixmap, pix, nullptr);
  else
    XtAppWarning(XtWidgetToApplicationContext(parent), "Wrong pixmap");
  XtAddCallback(source, XmNactivateCallback, ShowSourceCb, nullptr);

  Widget upper = XtVaCreateManagedWidget("separator", xmSeparatorWidgetClass, form, XmNheight, 5,
                                         XmNmargin, 0, nullptr);
  Attach(upper, prev, 10, nullptr, 0);
  Widget lower = XtVaCreateManagedWidget("Separator", xmSeparatorGadgetClass, form, XmNheight, 2,
                                         XmNmargin, 0, XmNbottomAttachment, XmATTACH_FORM,
                                         XmNbottomOffset, 60, nullptr);
  Attach(lower, nullptr, 0, nullptr, 0);
  Arg args[2];
  XtSetArg(args[0], XmNselectionPolicy, XmSINGLE_SELECT);
  XtSetArg(args[1], XmNlistSizePolicy, XmCONSTANT);
  g_list = XmCreateScrolledList(form, const_cast<char *>("ErrorList"), args, 2);
  Attach(XtParent(g_list), upper, 5, lower, 5);
  XtAddCallback(g_list, XmNsingleSelectionCallback, SelectCb, nullptr);
  XtManageChild(g_list);

  Widget cancel = Button(form, xmPushButtonGadgetClass, CANCEL, 20, 0, 150, 38, CancelCb);
  Widget compile = Button(form, xmPushButtonGadgetClass, WB_COMPILE, 294, 0, 150, 38, CompileCb);
  Widget help = Button(form, xmPushButtonGadgetClass, HELP, 0, 0, 150, 38, HelpCb);
  for (Widget b : {cancel, compile, help})
    XtVaSetValues(b, XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, lower, XmNtopOffset, 10,
                  nullptr);
  XtVaSetValues(help, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 20, nullptr);
  XtManageChild(form);
  return form;
}

/* A message that names a file and a line of it: the lines First, Next and
   Previous step through (gcc's "In function" lines and the like have no
   line to open). */
bool HasLocation(size_t index) {
  if (index < g_place.size() && g_place[index] != index) return false;
  std::string file;
  int line = -2;
  WbParseLine(g_lines[index].c_str(), &file, &line);
  return !file.empty() && line > 0;
}

/* Whether the text starts with the word. */
bool StartsWith(const std::string &text, size_t at, const char *word) {
  return text.compare(at, strlen(word), word) == 0;
}

/* A line that only sets the scene for the messages after it: where a file
   was included from, the function a message is in, a note on a message
   before. */
bool IsContextLine(const std::string &line) {
  size_t at = line.find_first_not_of(' ');
  if (at == std::string::npos) return false;
  if (StartsWith(line, at, "In file included from") || StartsWith(line, at, "from ")) return true;
  /* "file:line:column: text" or "file:line: text". */
  size_t colon = line.find(':');
  for (int field = 0; field < 2 && colon != std::string::npos; field++) {
    size_t digits = colon + 1;
    while (digits < line.size() && isdigit(static_cast<unsigned char>(line[digits]))) digits++;
    if (digits == colon + 1 || digits >= line.size() || line[digits] != ':') break;
    colon = digits;
  }
  if (colon == std::string::npos) return false;
  at = line.find_first_not_of(' ', colon + 1);
  if (at == std::string::npos) return false;
  for (const char *word :
       {"note:", "In function", "In member function", "In static member function", "In constructor",
        "In destructor", "In instantiation of", "In lambda function", "required from",
        "At global scope", "At top level"})
    if (StartsWith(line, at, word)) return true;
  return false;
}

/* The next line with a location from `from` on, `step` 1 or -1, wrapping
   round; -1 when no line has one. */
int NextLocated(int from, int step) {
  int count = static_cast<int>(g_lines.size());
  for (int i = 0; i < count; i++) {
    int at = ((from + step * i) % count + count) % count;
    if (HasLocation(static_cast<size_t>(at))) return at;
  }
  return -1;
}

/* Marks the current line and opens its code text. */
void MarkCurrent() {
  int count = static_cast<int>(g_lines.size());
  if (!g_list || g_current < 0 || g_current >= count) return;
  int pos = g_current + 1;
  XmString item = Text("==> " + g_lines[static_cast<size_t>(g_current)]);
  XmListReplaceItemsPos(g_list, &item, 1, pos);
  XmStringFree(item);
  XmListSelectPos(g_list, pos, False);
  int top = 1, visible = 1;
  XtVaGetValues(g_list, XmNtopItemPosition, &top, XmNvisibleItemCount, &visible, nullptr);
  int last = pos + 4 < count ? pos + 4 : count;
  if (pos < top) top = pos;
  if (last > top + visible - 1) top = last - visible + 1;
  if (top > pos) top = pos;
  if (top < 1) top = 1;
  XmListSetPos(g_list, top);
  size_t place = static_cast<size_t>(g_current);
  if (place < g_place.size()) place = g_place[place];
  std::string file;
  int line = -2;
  WbParseLine(g_lines[place].c_str(), &file, &line);
  WbOpenElementAtLine(file.c_str(), line);
}

/* ---- mapping a generated line back to its code text ---------------------- */

/* Generated lines count from 1: a range never written (0, 0) holds none. */
bool Holds(const LineRange &r, int line) { return line > 0 && r.first <= line && line <= r.last; }

void NotFoundOkCb(Widget w, XtPointer client, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  int line = static_cast<int>(reinterpret_cast<intptr_t>(client));
  /* The editor belongs to the main window: a window of the box would go
     with the box. */
  if (prj)
    EditCreate(Main(), prj->ProName, nullptr, EDIT_SOURCE, line == -2 ? 0 : line,
               EDIT_CONTEXT_LOOKUP);
  XtDestroyWidget(XtParent(w));
}

void NotFoundCancelCb(Widget w, XtPointer, XtPointer) { XtDestroyWidget(XtParent(w)); }

void NotFoundBox(int line) {
  XmString msg = TextLines(GetMessageNl(NO_REG_CODE));
  XmString ok = TextLines(GetMessageNl(WB_SHOW_SOURCE));
  XmString back = TextLines(GetMessageNl(WB_BACK));
  XmString help = Text(GetMessage(HELP));
  XmString title = Text(GetMessage(INFORMATION));
  Arg args[6];
  XtSetArg(args[0], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL);
  XtSetArg(args[1], XmNmessageString, msg);
  XtSetArg(args[2], XmNokLabelString, ok);
  XtSetArg(args[3], XmNcancelLabelString, back);
  XtSetArg(args[4], XmNhelpLabelString, help);
  XtSetArg(args[5], XmNdialogTitle, title);
  Widget box = XmCreateInformationDialog(Main(), const_cast<char *>("Warning"), args, 6);
  for (XmString s : {msg, ok, back, help, title}) XmStringFree(s);
  XtAddCallback(box, XmNokCallback, NotFoundOkCb,
                reinterpret_cast<XtPointer>(static_cast<intptr_t>(line)));
  XtAddCallback(box, XmNcancelCallback, NotFoundCancelCb, nullptr);
  CloseBoxPresses(box, XmDIALOG_CANCEL_BUTTON);
  XtManageChild(box);
}

/* The line of a callback's code text that the line of its written code
   came from: the text before the function's name was written as it is; the
   header was written in the project's language, so the lines from its "{"
   on are shifted by what that added or saved; a line of the header itself
   is the line of the name. */
int CodeLineOfWritten(const CbRec *cb, int rel) {
  if (cb->WrittenBraceLine <= 0 || cb->CodeBraceLine <= 0) return rel;
  if (rel >= cb->WrittenBraceLine) return rel - cb->WrittenBraceLine + cb->CodeBraceLine;
  if (rel < cb->HeadLine) return rel;
  return cb->HeadLine > 0 ? cb->HeadLine : 1;
}

/* The line of a project function's code text that the line `rel` of its
   written range (from 1) came from: the code at the function's place keeps
   the text's lines; the prototype's lines are mapped, as what stood
   between them stayed at the function's place. */
int FunctionTextLine(PrjRec *prj, const char *code, int range, int rel) {
  if (range != FUNC_PROTO_LINES) return rel;
  const std::vector<int> lines = SplitFunctionCode(code, ProjectLanguage(prj)).prototypeLines;
  return rel >= 1 && rel <= static_cast<int>(lines.size()) ? lines[rel - 1] : rel;
}

/* Whether the macros of the project function `i` reach the generated
   line: the prototypes and the code of it and of the functions after it. */
bool MacrosOfFunctionReach(const PrjRec *prj, int i, int line) {
  for (int j = i; j < prj->FuncCount; j++)
    for (int range : {FUNC_PROTO_LINES, FUNC_CODE_LINES}) {
      const LineRange *ranges = prj->FuncLines[range];
      if (ranges && Holds(ranges[j], line)) return true;
    }
  return false;
}

/* Whether the compiler says in the message that the name, in quotes, is
   not declared or not defined (gcc and clang, C and C++): only there can a
   macro that does not reach the line be what is missing. A message that
   quotes the name otherwise (a redeclaration, a call of a variable, a
   qualifier) is about a name the code has. */
bool SaysUndeclared(const std::string &message, const std::string &name) {
  static const char *const kBefore[] = {"unknown type name ", "implicit declaration of function ",
                                        "undeclared identifier ", "undeclared function ",
                                        "there are no arguments to "};
  static const char *const kAfter[] = {" undeclared", " was not declared", " has not been declared",
                                       " does not name a type", " is not defined"};
  for (const std::string &quoted :
       {"'" + name + "'", "\xe2\x80\x98" + name + "\xe2\x80\x99", "\"" + name + "\""}) {
    for (size_t at = message.find(quoted); at != std::string::npos;
         at = message.find(quoted, at + 1)) {
      for (const char *before : kBefore) {
        const size_t n = strlen(before);
        if (at >= n && message.compare(at - n, n, before) == 0) return true;
      }
      for (const char *after : kAfter)
        if (message.compare(at + quoted.size(), strlen(after), after) == 0) return true;
    }
  }
  return false;
}

/* The messages with a note after each error or warning that says a name
   is not declared which only a project function's macro defines, at a
   line that macro does not reach (a callback, Init or Finit, a dialog's
   code): which function defines it, and where a macro shared with them
   belongs. The note has the message's place, so that it opens the same
   line; `notes` tells the notes apart. */
std::vector<std::string> WithMacroNotes(PrjRec *prj, const std::vector<std::string> &messages,
                                        std::vector<bool> *notes) {
  notes->assign(messages.size(), false);
  struct Macro {
    std::string name;
    int function; /* the first that defines it */
  };
  std::vector<Macro> macros;
  for (int i = 0; prj->FuncCode && i < prj->FuncCount; i++)
    for (const std::string &name : DefinedMacros(prj->FuncCode[i], ProjectLanguage(prj)))
      if (std::none_of(macros.begin(), macros.end(),
                       [&](const Macro &m) { return m.name == name; }))
        macros.push_back({name, i});
  if (macros.empty() || !prj->FuncLines[FUNC_CODE_LINES]) return messages;
  const std::string where = std::string(GetMessage(WORKBENCHMAIN)) + " > " +
                            GetMessage(WB_FUNCTIONS_FUNC) + " > " +
                            GetMessage(WB_FUNCTION_EDIT_HEADER);
  std::vector<std::string> out;
  notes->clear();
  for (const std::string &message : messages) {
    out.push_back(message);
    notes->push_back(false);
    std::string file;
    int line = -2;
    WbParseLine(message.c_str(), &file, &line);
    if (file.empty() || line <= 0 || IsContextLine(message)) continue;
    for (const Macro &m : macros) {
      if (!SaysUndeclared(message, m.name) || MacrosOfFunctionReach(prj, m.function, line))
        continue;
      const std::string function =
          ProjectFunctionName(prj->FuncCode[m.function], ProjectLanguage(prj));
      // A text of directives alone has no name to give.
      const std::string whose =
          function.empty() ? std::string(GetMessage(WB_NAMELESS_FUNCTION_MACRO)) + "."
                           : std::string(GetMessage(WB_FUNCTION_MACRO)) + " '" + function + "'.";
      out.push_back(file + ":" + std::to_string(line) + ": note: '" + m.name + "' " + whose + " " +
                    GetMessage(WB_SHARED_MACROS) + " " + where);
      notes->push_back(true);
    }
  }
  return out;
}

/* The width the list shows of a line's text: its own less its margins,
   shadow and highlight, and less the vertical scroll bar that a long list
   shows beside it. */
int ListTextWidth() {
  Dimension width = 0, margin = 0, shadow = 0, highlight = 0;
  XtVaGetValues(g_list, XmNwidth, &width, XmNlistMarginWidth, &margin, XmNshadowThickness, &shadow,
                XmNhighlightThickness, &highlight, nullptr);
  int shown = static_cast<int>(width) - 2 * (margin + shadow + highlight);
  Widget bar = nullptr;
  Dimension spacing = 0;
  XtVaGetValues(XtParent(g_list), XmNverticalScrollBar, &bar, XmNspacing, &spacing, nullptr);
  if (bar && !XtIsManaged(bar)) {
    Dimension barWidth = 0;
    XtVaGetValues(bar, XmNwidth, &barWidth, nullptr);
    shown -= barWidth + spacing;
  }
  return shown;
}

/* The line's width in the list's font, marked as the current line. */
int MarkedWidth(const std::string &line) {
  XmRenderTable fonts = nullptr;
  XtVaGetValues(g_list, XmNrenderTable, &fonts, nullptr);
  if (!fonts) return 0;
  XmString s = Text("==> " + line);
  const int width = XmStringWidth(fonts, s);
  XmStringFree(s);
  return width;
}

/* A note in lines of words that fit the list's width, each after its
   first indented; a word wider than the list has a line of its own. */
std::vector<std::string> WrappedToList(const std::string &note) {
  const int width = ListTextWidth();
  std::vector<std::string> lines;
  std::string line;
  size_t start = 0;
  while (start < note.size()) {
    size_t end = note.find(' ', start);
    if (end == std::string::npos) end = note.size();
    const std::string word = note.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && width > 0 && MarkedWidth(longer) > width) {
      lines.push_back(line);
      line = "    " + word;
    } else {
      line = longer;
    }
  }
  lines.push_back(line);
  return lines;
}

/* The first callback of the widgets (their children at any depth) whose
   range holds the line and whose editor opens. */
bool OpenInWidgets(WidRec *w, int line) {
  for (; w; w = w->Next) {
    for (CbRec *cb = w->Callbacks; cb; cb = cb->Next) {
      struct {
        int range, kind;
      } const steps[] = {{CB_CODE_LINES, ELEMENT_CALLBACK},
                         {CB_PROTO_LINES, ELEMENT_CALLBACK},
                         {CB_DOKU_LINES, ELEMENT_CALLBACK_DOKU}};
      for (const auto &s : steps) {
        const LineRange &r = cb->Lines[s.range];
        if (!Holds(r, line)) continue;
        /* The prototype is made from the function's head. */
        int rel = s.range == CB_PROTO_LINES ? std::max(1, cb->HeadLine) : line - r.first + 1;
        if (s.range == CB_CODE_LINES) rel = CodeLineOfWritten(cb, rel);
        if (EditOpenByName(cb->Name, rel, s.kind)) return true;
      }
    }
    if (OpenInWidgets(w->Children, line)) return true;
  }
  return false;
}

bool OpenInContainers(CtRec *ct, int line) {
  for (; ct; ct = ct->Next) {
    if (ct->Self && OpenInWidgets(ct->Self, line)) return true;
    if (ct->Frame && OpenInWidgets(ct->Frame, line)) return true;
    if (OpenInWidgets(ct->Widgets, line)) return true;
    if (OpenInContainers(ct->Subs, line)) return true;
  }
  return false;
}

}  // namespace

void WbParseLine(const char *message, std::string *file, int *line) {
  file->clear();
  *line = -2;
  if (!message) return;
  const char *colon = strchr(message, ':');
  if (!colon || colon[1] == '\0') return;
  file->assign(message, static_cast<size_t>(colon - message));
  const char *p = colon + 1;
  char *end = nullptr;
  errno = 0;
  long n = strtol(p, &end, 10);
  if (end != p && errno == 0 && n >= INT32_MIN && n <= INT32_MAX) *line = static_cast<int>(n);
}

void WbOpenElementAtLine(const char *, int line) {
  PrjRec *prj = GetCurrentProject();
  if (!prj) return;
  if (Holds(prj->HeaderLines, line)) {
    EditOpenByName("Project Header", line - prj->HeaderLines.first + 1, ELEMENT_HEADER);
    return;
  }
  if (prj->FuncCount > 0 && prj->FuncLines[FUNC_CODE_LINES]) {
    for (int i = 0; i < prj->FuncCount; i++) {
      struct {
        int range, kind;
      } const steps[] = {{FUNC_PROTO_LINES, ELEMENT_FUNCTION},
                         {FUNC_CODE_LINES, ELEMENT_FUNCTION},
                         {FUNC_DOKU_LINES, ELEMENT_FUNCTION_DOKU}};
      for (const auto &s : steps) {
        const LineRange *ranges = prj->FuncLines[s.range];
        if (!ranges || !Holds(ranges[i], line)) continue;
        char *code = prj->FuncCode ? prj->FuncCode[i] : nullptr;
        const std::string name = FunctionListName(code);
        EditOpenByName(name.c_str(),
                       FunctionTextLine(prj, code, s.range, line - ranges[i].first + 1), s.kind);
        return;
      }
    }
  }
  for (DlgRec *d = prj->Dialogs; d; d = d->Next) {
    if (Holds(d->Lines[DLG_CREATE_LINES], line) || Holds(d->Lines[DLG_PROTO_LINES], line)) {
      EditOpenByName(d->Name, 0, ELEMENT_DIALOG);
      return;
    }
    for (int range : {DLG_INIT_LINES, DLG_FINIT_LINES}) {
      const LineRange &r = d->Lines[range];
      if (!Holds(r, line)) continue;
      if (!EditOpenByName(d->Name, line - r.first + 1,
                          range == DLG_INIT_LINES ? ELEMENT_INIT : ELEMENT_FINIT))
        NotFoundBox(line);
      return;
    }
    if (d->MenuBar && OpenInWidgets(d->MenuBar->Items, line)) return;
    if (d->Popup && OpenInWidgets(d->Popup->Items, line)) return;
    if (OpenInContainers(d->Containers, line)) return;
  }
  NotFoundBox(line);
}

int WbShowErrors(Widget parent, const char *name) {
  PrjRec *prj = GetCurrentProject();
  std::vector<std::string> lines;
  std::string path = std::string(prj && prj->ProDir ? prj->ProDir : "") + (name ? name : "");
  if (!prj || !ReadLines(path, &lines)) {
    /* Nothing to list: an open list would show an earlier build's
       messages. */
    WbClose();
    return 0;
  }
  if (!g_shell) CreateWindow(parent);
  std::vector<bool> notes;
  const std::vector<std::string> listed = WithMacroNotes(prj, lines, &notes);
  /* A note's advice is read whole: it is wrapped to the list's width. */
  g_lines.clear();
  g_place.clear();
  for (size_t i = 0; i < listed.size(); i++) {
    const size_t first = g_lines.size();
    for (const std::string &piece :
         notes[i] ? WrappedToList(listed[i]) : std::vector<std::string>{listed[i]}) {
      g_lines.push_back(piece);
      g_place.push_back(first);
    }
  }
  g_current = -1;
  FillList();
  if (XtIsRealized(g_shell)) XMapRaised(XtDisplay(g_shell), XtWindow(g_shell));
  ProcessPendingEvents();
  return 1;
}

void WbClose(void) {
  if (!g_shell) return;
  Widget shell = g_shell;
  GoneCb(shell, nullptr, nullptr);
  XtDestroyWidget(shell);
}

Widget WbWindow(void) { return g_shell; }

Widget WbList(void) { return g_list; }

/* First, Next and Previous go only to messages with a file and a line;
   without any they leave the current line as it is. */
void MoveTo(int index) {
  if (index < 0) return;
  g_current = index;
  MarkCurrent();
}

/* The first message that is an error or a warning: the lines that only
   set the scene (IsContextLine) come before the message they are about.
   Without such a message, the first line with a location. */
void WbFirst(void) {
  if (g_lines.empty()) return;
  for (size_t i = 0; i < g_lines.size(); i++) {
    if (HasLocation(i) && !IsContextLine(g_lines[i])) {
      MoveTo(static_cast<int>(i));
      return;
    }
  }
  MoveTo(NextLocated(0, 1));
}

void WbNext(void) {
  int count = static_cast<int>(g_lines.size());
  if (count == 0) return;
  MoveTo(NextLocated(g_current < 0 || g_current >= count - 1 ? 0 : g_current + 1, 1));
}

void WbPrevious(void) {
  int count = static_cast<int>(g_lines.size());
  if (count == 0) return;
  MoveTo(NextLocated(g_current <= 0 ? count - 1 : g_current - 1, -1));
}

void WbSelect(int index) {
  if (index < 0 || index >= static_cast<int>(g_lines.size())) {
    g_current = -1;
    return;
  }
  g_current = index;
  MarkCurrent();
}

int WbCurrent(void) { return g_current; }
