// Stand-in answers of widget types for generator tests: a faked type
// writes a marker comment for its creation and position code, answers
// MSG_AS_DIALOG and MSG_HAS_WORK_AREA as told, and passes every other
// message on to the handler it replaced. Menus (types 12, 13) write their
// items through GenerateWidgets, as the menu types do.
#pragma once
#include "model/codewriter.h"
#include "types/typetable.h"
#include "types/widgetcode.h"

#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quontest {

struct FakeType {
  int asDialog = 0;             // answer to MSG_AS_DIALOG
  int workArea = 0;             // answer to MSG_HAS_WORK_AREA
  bool refuseWidget = false;    // MSG_GENERATE_WIDGET is not answered
  bool quickhelpField = false;  // a loaded text field shows the quick help
};

namespace fake_detail {

struct Entry {
  FakeType how;
  ClassHandler before = nullptr;
};

inline std::map<int, Entry> &Table() {
  static std::map<int, Entry> table;
  return table;
}

inline const char *Id(const WidRec *w) { return w && w->ID ? w->ID : ""; }

inline int Message(int typ, int msg, Widget parent, WidRec *w, MsgRec *m) {
  Entry &e = Table()[typ];
  FILE *f = m ? m->file : nullptr;
  switch (msg) {
    case MSG_GENERATE_WIDGET:
      if (e.how.refuseWidget) return 0;
      if (!m) return 1;
      if ((typ == 12 || typ == 13) && m->menu) {
        MenuRec *menu = m->menu;
        WriteCode(f, "  /* menu %s */\n", menu->ID ? menu->ID : "");
        for (WidRec *item = menu->Items; item; item = item->Next)
          GenerateWidgets(f, item, m->dialog, item, menu->ID);
        return 1;
      }
      WriteCode(f, "  /* create %s (%d) */\n", Id(w), typ);
      return 1;
    case MSG_GENERATE_POSITION:
    case MSG_STATIC_GENERATE_POSITION:
    case MSG_DYNAMIC_GENERATE_POSITION:
    case MSG_ROWCOL_GENERATE_POSITION:
    case MSG_PANED_GENERATE_POSITION:
      if (f) WriteCode(f, "  /* position %s */\n", Id(w));
      return 1;
    case MSG_AS_DIALOG:
      return e.how.asDialog;
    case MSG_HAS_WORK_AREA:
      return e.how.workArea;
    case MSG_GET_CBS_TYPE:
      return MsgAnswerText(m, "XmAnyCallbackStruct");
    case MSG_LOAD_WIDGETS: {
      // The text field's own key comes with its type: the stand-in marks it.
      int done = e.before ? e.before(msg, parent, w, m) : ClassFallback(typ, msg, parent, w, m);
      if (e.how.quickhelpField && w) w->Data[TEXTFIELD_QHELP_WORD] = 1;
      return done;
    }
    default:
      return e.before ? e.before(msg, parent, w, m) : ClassFallback(typ, msg, parent, w, m);
  }
}

template <int T>
int Handler(int msg, Widget parent, WidRec *w, MsgRec *m) {
  return Message(T, msg, parent, w, m);
}

// The handlers of the type codes a test may fake.
inline ClassHandler HandlerOf(int typ) {
  switch (typ) {
#define QUON_FAKE(T) \
  case T:            \
    return Handler<T>;
    QUON_FAKE(1)
    QUON_FAKE(2) QUON_FAKE(3) QUON_FAKE(4) QUON_FAKE(12) QUON_FAKE(13) QUON_FAKE(22) QUON_FAKE(25)
        QUON_FAKE(26) QUON_FAKE(27) QUON_FAKE(29) QUON_FAKE(32) QUON_FAKE(201) QUON_FAKE(203)
            QUON_FAKE(501) QUON_FAKE(503) QUON_FAKE(504) QUON_FAKE(506) QUON_FAKE(510)
                QUON_FAKE(1002) QUON_FAKE(1003) QUON_FAKE(1005) QUON_FAKE(1006) QUON_FAKE(2001)
                    QUON_FAKE(2003)
#undef QUON_FAKE
                        default : return nullptr;
  }
}

}  // namespace fake_detail

// Fakes the given types for the guard's life.
class FakeTypes {
 public:
  FakeTypes() = default;
  explicit FakeTypes(std::initializer_list<std::pair<int, FakeType>> types) {
    for (const auto &t : types) Fake(t.first, t.second);
  }
  ~FakeTypes() {
    for (int typ : faked_) {
      auto &table = fake_detail::Table();
      SetClassHandler(typ, table[typ].before);
      table.erase(typ);
    }
  }
  FakeTypes(const FakeTypes &) = delete;
  FakeTypes &operator=(const FakeTypes &) = delete;

  // Answers false for a type code that cannot be faked.
  bool Fake(int typ, FakeType how = FakeType()) {
    ClassHandler h = fake_detail::HandlerOf(typ);
    if (!h) return false;
    auto &entry = fake_detail::Table()[typ];
    entry.how = how;
    bool fresh = true;
    for (int t : faked_) fresh = fresh && t != typ;
    if (fresh) {
      entry.before = SetClassHandler(typ, h);
      faked_.push_back(typ);
    }
    return true;
  }

  // Reads lines "<type> [as-dialog] [work-area] [refuse] [quickhelp-field]";
  // false at a line
  // it cannot take.
  bool FakeFromText(const std::string &text) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      int typ = 0;
      if (!(words >> typ)) continue;
      FakeType how;
      for (std::string w; words >> w;) {
        if (w == "as-dialog")
          how.asDialog = 1;
        else if (w == "work-area")
          how.workArea = 1;
        else if (w == "refuse")
          how.refuseWidget = true;
        else if (w == "quickhelp-field")
          how.quickhelpField = true;
        else
          return false;
      }
      if (!Fake(typ, how)) return false;
    }
    return true;
  }

 private:
  std::vector<int> faked_;
};

}  // namespace quontest
