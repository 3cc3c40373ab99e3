#include "model/cbnames.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/namecheck.h"
#include "model/resources.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace {

/* The keywords of C as gcc reads it in every mode (C23's among them) with
   its own asm and typeof. */
const std::unordered_set<std::string_view> &CKeywords() {
  static const std::unordered_set<std::string_view> words = {
      "auto",       "break",     "case",           "char",
      "const",      "continue",  "default",        "do",
      "double",     "else",      "enum",           "extern",
      "float",      "for",       "goto",           "if",
      "inline",     "int",       "long",           "register",
      "restrict",   "return",    "short",          "signed",
      "sizeof",     "static",    "struct",         "switch",
      "typedef",    "union",     "unsigned",       "void",
      "volatile",   "while",     "_Alignas",       "_Alignof",
      "_Atomic",    "_Bool",     "_Complex",       "_Generic",
      "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local",
      "alignas",    "alignof",   "bool",           "constexpr",
      "false",      "nullptr",   "static_assert",  "thread_local",
      "true",       "typeof",    "typeof_unqual",  "asm"};
  return words;
}

const std::unordered_set<std::string_view> &CppKeywords() {
  static const std::unordered_set<std::string_view> words = {
      "and",       "and_eq",       "bitand",    "bitor",     "catch",      "char8_t",
      "char16_t",  "char32_t",     "class",     "co_await",  "co_return",  "co_yield",
      "compl",     "concept",      "consteval", "constinit", "const_cast", "decltype",
      "delete",    "dynamic_cast", "explicit",  "export",    "friend",     "mutable",
      "namespace", "new",          "noexcept",  "not",       "not_eq",     "operator",
      "or",        "or_eq",        "private",   "protected", "public",     "reinterpret_cast",
      "requires",  "static_cast",  "template",  "this",      "throw",      "try",
      "typeid",    "typename",     "using",     "virtual",   "wchar_t",    "xor",
      "xor_eq"};
  return words;
}

/* Names of every generated program beside IsReservedName's: main, the
   creation functions' parameter and the fallback resources array. A
   callback of such a name is registered by the variable, or clashes with
   the definition. */
bool ProgramName(const char *name) {
  static const char *const kNames[] = {"main", "parent", "fallback_resources"};
  for (const char *n : kNames)
    if (strcmp(name, n) == 0) return true;
  return IsReservedName(name) != 0;
}

bool IsSet(const char *s) { return s && *s; }

bool WalkTree(WidRec *w, const std::function<bool(WidRec *, CbRec *)> &stop);

bool WalkOwn(WidRec *w, const std::function<bool(WidRec *, CbRec *)> &stop) {
  for (CbRec *cb = w->Callbacks; cb; cb = cb->Next)
    if (stop(w, cb)) return true;
  return false;
}

bool WalkList(WidRec *list, const std::function<bool(WidRec *, CbRec *)> &stop) {
  for (WidRec *w = list; w; w = w->Next)
    if (WalkTree(w, stop)) return true;
  return false;
}

bool WalkTree(WidRec *w, const std::function<bool(WidRec *, CbRec *)> &stop) {
  return WalkOwn(w, stop) || WalkList(w->Children, stop);
}

bool WalkContainers(CtRec *ct, const std::function<bool(WidRec *, CbRec *)> &stop) {
  for (; ct; ct = ct->Next)
    if (WalkList(ct->Widgets, stop) || (ct->Self && WalkOwn(ct->Self, stop)) ||
        WalkContainers(ct->Subs, stop))
      return true;
  return false;
}

/* The names the project's generated program defines for its dialogs,
   widgets, menus and functions. The widgets' and menus' names are the
   project's own texts and outlive the set. */
class ProgramNames {
 public:
  explicit ProgramNames(PrjRec *prj) {
    ids_.reserve(4096);
    for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) {
      if (IsSet(dlg->Name)) {
        OwnedText id(MakeIdentifier(dlg->Name));
        Make(std::string(id.get() ? id.get() : "") + "_Create");
      }
      AddContainers(dlg->Containers);
      for (MenuRec *menu : {dlg->MenuBar, dlg->Popup}) {
        if (!menu) continue;
        if (IsSet(menu->ID)) ids_.insert(menu->ID);
        AddWidgets(menu->Items);
      }
    }
    for (int i = 0; prj->FuncCode && i < prj->FuncCount; i++) {
      if (!IsSet(prj->FuncCode[i])) continue;
      /* GetFuncName blanks the tabs of the text it reads: a copy keeps the
         project's text as it is. */
      std::string text = prj->FuncCode[i];
      OwnedText name(GetFuncName(&text[0]));
      if (IsSet(name.get())) Make(name.get());
    }
  }
  /* A widget's variable, its submenu's ("<ID>_SubId"), a dialog's creation
     function or a project function. */
  bool Has(std::string_view name) const {
    static constexpr std::string_view kSub = "_SubId";
    if (ids_.count(name) || made_.count(name)) return true;
    return name.size() > kSub.size() && name.substr(name.size() - kSub.size()) == kSub &&
           ids_.count(name.substr(0, name.size() - kSub.size()));
  }

 private:
  /* A name the program makes up; kept here, as the set holds views. */
  void Make(std::string name) {
    texts_.push_back(std::move(name));
    made_.insert(texts_.back());
  }
  void AddWidget(WidRec *w) {
    if (IsSet(w->ID)) ids_.insert(w->ID);
    AddWidgets(w->Children);
  }
  void AddWidgets(WidRec *list) {
    for (WidRec *w = list; w; w = w->Next) AddWidget(w);
  }
  void AddContainers(CtRec *ct) {
    for (; ct; ct = ct->Next) {
      if (ct->Self) AddWidget(ct->Self);
      if (ct->ShowFrame && ct->Frame && IsSet(ct->Frame->ID)) ids_.insert(ct->Frame->ID);
      AddWidgets(ct->Widgets);
      AddContainers(ct->Subs);
    }
  }
  std::unordered_set<std::string_view> ids_, made_;
  std::deque<std::string> texts_; /* grows without moving its strings */
};

/* Calls `found` for every callback whose name cannot name its function, in
   the walk's order, until it answers true. */
void ForEachUnusable(PrjRec *prj, const std::function<bool(const UnusableCallback &)> &found) {
  if (!prj) return;
  const ProgramNames program(prj);
  /* The first callback of each name gives the function its code. */
  std::unordered_map<std::string_view, CbRec *> first;
  first.reserve(4096);
  WalkProjectCallbacks(prj, [&](WidRec *w, CbRec *cb) {
    int problem = CallbackNameProblemIn(prj, cb->Name);
    if (!problem && program.Has(cb->Name)) problem = CBNAME_PROGRAM;
    if (!problem) {
      CbRec *earlier = first.emplace(cb->Name, cb).first->second;
      if (earlier != cb && !cb->ExternCb && IsSet(cb->Code) &&
          (!earlier->Code || strcmp(earlier->Code, cb->Code) != 0))
        problem = CBNAME_TWICE;
    }
    return problem && found(UnusableCallback{cb, w, problem});
  });
}

}  // namespace

bool WalkProjectCallbacks(PrjRec *prj, const std::function<bool(WidRec *, CbRec *)> &stop) {
  for (DlgRec *dlg = prj ? prj->Dialogs : nullptr; dlg; dlg = dlg->Next)
    if (WalkContainers(dlg->Containers, stop) ||
        (dlg->MenuBar && WalkList(dlg->MenuBar->Items, stop)) ||
        (dlg->Popup && WalkList(dlg->Popup->Items, stop)))
      return true;
  return false;
}

int CallbackNameProblem(const char *name, int lan) {
  if (!IsSet(name)) return CBNAME_EMPTY;
  if (!IsCIdentifier(name)) return CBNAME_NOT_IDENTIFIER;
  if (CKeywords().count(name) || (lan == LAN_CPP && CppKeywords().count(name)))
    return CBNAME_KEYWORD;
  if (ProgramName(name)) return CBNAME_PROGRAM;
  return CBNAME_USABLE;
}

int ProjectLanguage(const PrjRec *prj) {
  const int lan = prj && prj->Options ? prj->Options->Lan : LAN_ANSI_C;
  return lan >= LAN_KR_C && lan <= LAN_CPP ? lan : LAN_ANSI_C;
}

int CallbackNameProblemIn(const PrjRec *prj, const char *name) {
  return CallbackNameProblem(name, ProjectLanguage(prj));
}

UnusableCallback FindUnusableCallback(PrjRec *prj) {
  UnusableCallback first;
  ForEachUnusable(prj, [&](const UnusableCallback &u) {
    first = u;
    return true;
  });
  return first;
}

long CallbackNameProblemMessage(int problem) {
  switch (problem) {
    case CBNAME_EMPTY:
      return CALLBACK_NAME_EMPTY;
    case CBNAME_NOT_IDENTIFIER:
      return CALLBACK_NAME_NO_IDENTIFIER;
    case CBNAME_KEYWORD:
      return CALLBACK_NAME_KEYWORD;
    case CBNAME_PROGRAM:
      return CALLBACK_NAME_PROGRAM;
    case CBNAME_TWICE:
      return CALLBACK_NAME_OTHER_CODE;
    default:
      return 0;
  }
}

std::string UnusableCallbackText(const UnusableCallback &u) {
  if (!u.cb) return "";
  std::string text = "\"" + CStringLiteralText(u.cb->Name ? u.cb->Name : "") + "\" (" +
                     CStringLiteralText(u.cb->CbTyp ? u.cb->CbTyp : "") + ", " +
                     CStringLiteralText(u.widget && u.widget->ID ? u.widget->ID : "") + "): ";
  return text + GetMessage(CallbackNameProblemMessage(u.problem));
}

void WarnUnusableCallbacks(PrjRec *prj) {
  ForEachUnusable(prj, [](const UnusableCallback &u) {
    printf("%s %s\n", GetMessage(CALLBACK_NAME_READ_UNUSABLE), UnusableCallbackText(u).c_str());
    return false;
  });
  fflush(stdout);
}
