#include "model/cbnames.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/namecheck.h"
#include "model/resources.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

/* Names, each the view of a text that outlives the table, with a value
   each. The entries lie in one block (open addressing), as a project's
   thousands of widgets and callbacks would otherwise cost an allocation
   each; a name's hash is given, so that one name looked up in several
   tables is hashed once. */
template <class Value>
class NameTable {
 public:
  static size_t Hash(std::string_view name) { return std::hash<std::string_view>()(name); }
  /* Room for `count` names without growing. */
  void Reserve(size_t count) {
    if (4 * count > 3 * slots_.size()) Grow(count);
  }
  /* The value of the name, which is entered with `value` when it is not
     there yet. */
  Value &Insert(std::string_view name, size_t hash, const Value &value) {
    if (4 * (used_ + 1) > 3 * slots_.size()) Grow(used_ + 1);
    Slot &slot = slots_[Place(name, hash)];
    if (!slot.used) {
      slot = Slot{name, value, static_cast<uint32_t>(hash), true};
      used_++;
    }
    return slot.value;
  }
  /* The value of the name; NULL when it is not there. */
  const Value *Find(std::string_view name, size_t hash) const {
    if (slots_.empty()) return nullptr;
    const Slot &slot = slots_[Place(name, hash)];
    return slot.used ? &slot.value : nullptr;
  }

 private:
  struct Slot {
    std::string_view name;
    Value value{};
    uint32_t hash = 0; /* the hash's low bits, which pick the slot */
    bool used = false;
  };
  /* The slot of the name, or the free one where it would go. */
  size_t Place(std::string_view name, size_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot &slot = slots_[i];
      if (!slot.used || (slot.hash == static_cast<uint32_t>(hash) && slot.name == name)) return i;
    }
  }
  /* Room for `count` names, a quarter of the slots left free. */
  void Grow(size_t count) {
    size_t size = slots_.empty() ? 256 : 2 * slots_.size();
    while (4 * count > 3 * size) size *= 2;
    std::vector<Slot> old(size);
    old.swap(slots_);
    for (const Slot &slot : old)
      if (slot.used) slots_[Place(slot.name, slot.hash)] = slot;
  }
  std::vector<Slot> slots_; /* a power of two of them */
  size_t used_ = 0;
};

/* The keywords of C as gcc reads it in every mode (C23's among them) with
   its own asm and typeof. */
/* A table of the words. */
NameTable<bool> WordTable(std::initializer_list<std::string_view> words) {
  NameTable<bool> table;
  table.Reserve(words.size());
  for (std::string_view w : words) table.Insert(w, NameTable<bool>::Hash(w), true);
  return table;
}

const NameTable<bool> &CKeywords() {
  static const NameTable<bool> words =
      WordTable({"auto",       "break",     "case",           "char",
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
                 "true",       "typeof",    "typeof_unqual",  "asm"});
  return words;
}

const NameTable<bool> &CppKeywords() {
  static const NameTable<bool> words = WordTable(
      {"and",       "and_eq",       "bitand",    "bitor",     "catch",      "char8_t",
       "char16_t",  "char32_t",     "class",     "co_await",  "co_return",  "co_yield",
       "compl",     "concept",      "consteval", "constinit", "const_cast", "decltype",
       "delete",    "dynamic_cast", "explicit",  "export",    "friend",     "mutable",
       "namespace", "new",          "noexcept",  "not",       "not_eq",     "operator",
       "or",        "or_eq",        "private",   "protected", "public",     "reinterpret_cast",
       "requires",  "static_cast",  "template",  "this",      "throw",      "try",
       "typeid",    "typename",     "using",     "virtual",   "wchar_t",    "xor",
       "xor_eq"});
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

/* CallbackNameProblem with the name's hash given. */
int NameProblem(const char *name, size_t hash, int lan) {
  if (!IsSet(name)) return CBNAME_EMPTY;
  if (!IsCIdentifier(name)) return CBNAME_NOT_IDENTIFIER;
  if (CKeywords().Find(name, hash) || (lan == LAN_CPP && CppKeywords().Find(name, hash)))
    return CBNAME_KEYWORD;
  if (ProgramName(name)) return CBNAME_PROGRAM;
  return CBNAME_USABLE;
}

/* The walk of WalkProjectCallbacks, with `stop` called directly. */
template <class Stop>
bool WalkTree(WidRec *w, Stop &stop);

template <class Stop>
bool WalkOwn(WidRec *w, Stop &stop) {
  for (CbRec *cb = w->Callbacks; cb; cb = cb->Next)
    if (stop(w, cb)) return true;
  return false;
}

template <class Stop>
bool WalkList(WidRec *list, Stop &stop) {
  for (WidRec *w = list; w; w = w->Next)
    if (WalkTree(w, stop)) return true;
  return false;
}

template <class Stop>
bool WalkTree(WidRec *w, Stop &stop) {
  return WalkOwn(w, stop) || WalkList(w->Children, stop);
}

template <class Stop>
bool WalkContainers(CtRec *ct, Stop &stop) {
  for (; ct; ct = ct->Next)
    if (WalkList(ct->Widgets, stop) || (ct->Self && WalkOwn(ct->Self, stop)) ||
        WalkContainers(ct->Subs, stop))
      return true;
  return false;
}

template <class Stop>
bool WalkCallbacks(PrjRec *prj, Stop &stop) {
  for (DlgRec *dlg = prj ? prj->Dialogs : nullptr; dlg; dlg = dlg->Next)
    if (WalkContainers(dlg->Containers, stop) ||
        (dlg->MenuBar && WalkList(dlg->MenuBar->Items, stop)) ||
        (dlg->Popup && WalkList(dlg->Popup->Items, stop)))
      return true;
  return false;
}

/* The names the project's generated program defines for its dialogs,
   widgets, menus and functions. The widgets' and menus' names are the
   project's own texts and outlive the set. */
class ProgramNames {
 public:
  explicit ProgramNames(PrjRec *prj) {
    for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) {
      if (IsSet(dlg->Name)) {
        OwnedText id(MakeIdentifier(dlg->Name));
        Make(std::string(id.get() ? id.get() : "") + "_Create");
      }
      AddContainers(dlg->Containers);
      for (MenuRec *menu : {dlg->MenuBar, dlg->Popup}) {
        if (!menu) continue;
        if (IsSet(menu->ID)) ids_.push_back(menu->ID);
        AddWidgets(menu->Items);
      }
    }
    names_.Reserve(ids_.size() + texts_.size());
    for (std::string_view id : ids_) names_.Insert(id, NameTable<bool>::Hash(id), true) = true;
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
     function or a project function; `hash` is the name's. */
  bool Has(std::string_view name, size_t hash) const {
    static constexpr std::string_view kSub = "_SubId";
    if (names_.Find(name, hash)) return true;
    if (name.size() <= kSub.size() || name.substr(name.size() - kSub.size()) != kSub) return false;
    const std::string_view id = name.substr(0, name.size() - kSub.size());
    const bool *isId = names_.Find(id, NameTable<bool>::Hash(id));
    return isId && *isId;
  }

 private:
  /* A name the program makes up; kept here, as the table holds views. */
  void Make(std::string name) {
    texts_.push_back(std::move(name));
    const std::string_view made = texts_.back();
    names_.Insert(made, NameTable<bool>::Hash(made), false);
  }
  void AddWidget(WidRec *w) {
    if (IsSet(w->ID)) ids_.push_back(w->ID);
    AddWidgets(w->Children);
  }
  void AddWidgets(WidRec *list) {
    for (WidRec *w = list; w; w = w->Next) AddWidget(w);
  }
  void AddContainers(CtRec *ct) {
    for (; ct; ct = ct->Next) {
      if (ct->Self) AddWidget(ct->Self);
      if (ct->ShowFrame && ct->Frame && IsSet(ct->Frame->ID)) ids_.push_back(ct->Frame->ID);
      AddWidgets(ct->Widgets);
      AddContainers(ct->Subs);
    }
  }
  /* Every name, true for a widget's or menu's (which has a submenu
     variable), false for a made one. */
  NameTable<bool> names_;
  /* The widgets' and menus' names, gathered to make the table at its size. */
  std::vector<std::string_view> ids_;
  std::deque<std::string> texts_; /* grows without moving its strings */
};

/* Calls `found` for every callback whose name cannot name its function, in
   the walk's order, until it answers true. */
template <class Found>
void ForEachUnusable(PrjRec *prj, Found found) {
  if (!prj) return;
  const ProgramNames program(prj);
  const int lan = ProjectLanguage(prj);
  /* The first callback of each name gives the function its code. */
  NameTable<CbRec *> first;
  size_t callbacks = 0;
  auto count = [&callbacks](WidRec *, CbRec *) { return ++callbacks, false; };
  WalkCallbacks(prj, count);
  first.Reserve(callbacks);
  auto check = [&](WidRec *w, CbRec *cb) {
    const std::string_view name = cb->Name ? cb->Name : "";
    const size_t hash = NameTable<CbRec *>::Hash(name);
    int problem = NameProblem(cb->Name, hash, lan);
    if (!problem) {
      if (program.Has(name, hash)) problem = CBNAME_PROGRAM;
      if (!problem) {
        CbRec *earlier = first.Insert(name, hash, cb);
        if (earlier != cb && !cb->ExternCb && IsSet(cb->Code) &&
            (!earlier->Code || strcmp(earlier->Code, cb->Code) != 0))
          problem = CBNAME_TWICE;
      }
    }
    return problem && found(UnusableCallback{cb, w, problem});
  };
  WalkCallbacks(prj, check);
}

}  // namespace

bool WalkProjectCallbacks(PrjRec *prj, const std::function<bool(WidRec *, CbRec *)> &stop) {
  return WalkCallbacks(prj, stop);
}

int CallbackNameProblem(const char *name, int lan) {
  return NameProblem(name, NameTable<bool>::Hash(name ? name : ""), lan);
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

bool IsLanguageKeyword(std::string_view word, int lan) {
  const size_t hash = NameTable<bool>::Hash(word);
  return CKeywords().Find(word, hash) || (lan == LAN_CPP && CppKeywords().Find(word, hash));
}
