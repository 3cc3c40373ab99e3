/*
 * Finds, replaces, appends and removes the functions of a project, held in parallel arrays that
 * share one index and the length FuncCount. Lookups, replacements and deletions go through
 * GetFuncNo, which reads names out of the code texts, so a changed text can change what a function
 * is found by. Adding and deleting change FuncCount last, because the array helpers work from the
 * old count. The counts and lists at the end take the current project instead of one passed in.
 */
#include "shell/funcstore.h"

#include "designer/editor.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "model/visitors.h"

#include <Xm/XQuon.h>
#include <cstring>
#include <string>

namespace {

const char kFunctionTemplate[] = "int %s(void) {\n\n}\n";
const char kHandlerTemplate[] =
    "static void %s(Widget parent, XtPointer clientData, XEvent *event, Boolean "
    "*continueToDispatch) {\n\n}\n";

/* Replaces the array by one of `count + 1` elements holding the first
   `count` old ones; the new last element is zero. */
template <typename T>
void Grow(T *&array, int32_t count) {
  size_t n = static_cast<size_t>(count);
  T *grown = static_cast<T *>(DbgMalloc((n + 1) * sizeof(T), __FILE__, __LINE__));
  // With a count of 3 the new array has 4 places and 0 to 2 are copied; a null array skips the
  // copy but still gets its places.
  if (array && n) memcpy(grown, array, n * sizeof(T));
  DBG_FREE(array);
  array = grown;
}

/* Moves the elements after `index` down by one. */
template <typename T>
void Shift(T *array, int32_t index, int32_t count) {
  if (!array) return;
  // With index 1 and count 4, places 2 and 3 move to 1 and 2 and place 3 is cleared, so no pointer
  // stands in the array twice. The memory keeps its size.
  memmove(array + index, array + index + 1, static_cast<size_t>(count - index - 1) * sizeof(T));
  memset(static_cast<void *>(array + count - 1), 0, sizeof(T));
}

std::string Trimmed(const char *name) {
  OwnedText trimmed(TrimBlanks(name));
  return trimmed ? trimmed.get() : "";
}

}  // namespace

// The second pass runs only when no parsed name matches, so a real name wins over a nameless
// function whose list line reads the same.
int GetFuncNo(PrjRec *prj, const char *name) {
  if (!prj || !prj->FuncCode || !name) return -1;
  std::string wanted = Trimmed(name);
  for (int i = 0; i < prj->FuncCount; i++) {
    OwnedText own(GetFuncName(prj->FuncCode[i]));
    if (own && wanted == own.get()) return i;
  }
  /* A function without a name, by the line it is listed by. */
  if (wanted.empty()) return -1;
  for (int i = 0; i < prj->FuncCount; i++) {
    OwnedText own(GetFuncName(prj->FuncCode[i]));
    if (own && !*own.get() && wanted == FunctionListName(prj->FuncCode[i])) return i;
  }
  return -1;
}

// The pointer goes stale once SetFuncText or DeleteFunc frees that text.
char *GetFuncText(PrjRec *prj, const char *name) {
  int i = GetFuncNo(prj, name);
  return i < 0 ? nullptr : prj->FuncCode[i];
}

int SetFuncText(PrjRec *prj, const char *name, char *text) {
  int i = GetFuncNo(prj, name);
  if (i < 0) return 0;
  // The caller may hand back the very buffer stored here; freeing it would leave a dead pointer in
  // the array.
  if (prj->FuncCode[i] != text) DBG_FREE(prj->FuncCode[i]);
  prj->FuncCode[i] = text;
  OwnedText newName(GetFuncName(text));
  // Without a new name, handler references keep the old one.
  if (!newName || !*newName.get()) return 0;
  RenameEventHandler(prj, Trimmed(name).c_str(), newName.get());
  return 1;
}

int SetFuncDoc(PrjRec *prj, const char *name, char *text) {
  int i = GetFuncNo(prj, name);
  if (i < 0 || !prj->FuncDoku) return 0;
  if (prj->FuncDoku[i] != text) DBG_FREE(prj->FuncDoku[i]);
  prj->FuncDoku[i] = text;
  return 1;
}

int AddFunc(PrjRec *prj, const char *name, const char *text, int kind) {
  if (!prj || (!name && !text)) return 0;
  std::string code;
  if (text) {
    code = text;
  } else {
    const char *pattern = kind == 0 ? kFunctionTemplate : kHandlerTemplate;
    // Kind 0 with the name foo gives "int foo(void)" and an empty body. The name goes in as
    // passed, untrimmed.
    std::string tmpl = pattern;
    size_t at = tmpl.find("%s");
    code = tmpl.substr(0, at) + name + tmpl.substr(at + 2);
  }
  // Both the old length and the index of the new function.
  const int32_t n = prj->FuncCount;
  Grow(prj->FuncCode, n);
  Grow(prj->FuncDoku, n);
  Grow(prj->Func_IE, n);
  Grow(prj->FuncDokuEd, n);
  Grow(prj->FuncDokuGeom, n);
  Grow(prj->FuncCodeEd, n);
  Grow(prj->FuncCodeGeom, n);
  /* Line ranges of an earlier generation keep one element per function. */
  for (LineRange *&lines : prj->FuncLines)
    if (lines) Grow(lines, n);
  prj->FuncCode[n] = DBG_STRDUP(code);
  prj->Func_IE[n] = kind;
  prj->FuncCount = n + 1;
  return 1;
}

int DeleteFunc(PrjRec *prj, const char *name) {
  int i = GetFuncNo(prj, name);
  if (i < 0) return 0;
  // Handlers and editors go first, while index i still means this function; after the shifts it
  // means the next one.
  RemoveEventHandlerEverywhere(prj, Trimmed(name).c_str());
  if (prj->FuncCodeEd) EditDiscard(prj->FuncCodeEd[i]);
  if (prj->FuncDokuEd) EditDiscard(prj->FuncDokuEd[i]);
  DBG_FREE(prj->FuncCode[i]);
  if (prj->FuncDoku) DBG_FREE(prj->FuncDoku[i]);
  const int32_t n = prj->FuncCount;
  // Each array must move by the same i and n, or a function would be paired with its neighbour's
  // documentation, kind or editor.
  Shift(prj->FuncCode, i, n);
  Shift(prj->FuncDoku, i, n);
  Shift(prj->Func_IE, i, n);
  Shift(prj->FuncDokuEd, i, n);
  Shift(prj->FuncDokuGeom, i, n);
  Shift(prj->FuncCodeEd, i, n);
  Shift(prj->FuncCodeGeom, i, n);
  for (LineRange *lines : prj->FuncLines) Shift(lines, i, n);
  prj->FuncCount = n - 1;
  return 1;
}

// The numbering differs from AddFunc, where 0 is a plain function. Stored kinds 0, 1, 0 give 2 for
// kind 1, 1 for kind 2 and 3 for any other.
int CountFuncsOfKind(int kind) {
  PrjRec *prj = GetCurrentProject();
  if (!prj || !prj->Func_IE) return 0;
  int plain = 0, handlers = 0;
  for (int i = 0; i < prj->FuncCount; i++) (prj->Func_IE[i] ? handlers : plain)++;
  if (kind == 1) return plain;
  if (kind == 2) return handlers;
  return plain + handlers;
}

int GetFuncCount(void) { return CountFuncsOfKind(0); }

namespace {

/* One compound string per function, made from the text `of` gives. */
template <typename Of>
XmString *FunctionList(Of of) {
  PrjRec *prj = GetCurrentProject();
  if (!prj || !prj->FuncCode || prj->FuncCount <= 0) return nullptr;
  size_t n = static_cast<size_t>(prj->FuncCount);
  XmString *list = static_cast<XmString *>(DbgMalloc(n * sizeof(XmString), __FILE__, __LINE__));
  if (!list) return nullptr;
  for (size_t i = 0; i < n; i++) {
    std::string text = of(prj->FuncCode[i]);
    list[i] = QStringCreate(const_cast<char *>(text.c_str()));
  }
  return list;
}

}  // namespace

XmString *GetFuncNameList(void) {
  // Returns a string of its own, since OwnedText frees the parsed name when the lambda ends.
  return FunctionList([](char *code) {
    OwnedText name(GetFuncName(code));
    return std::string(name ? name.get() : "");
  });
}

XmString *GetFuncTextList(void) {
  return FunctionList([](char *code) { return std::string(code ? code : ""); });
}
