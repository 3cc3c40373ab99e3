#include "types/typetable.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

/* Every widget type code of the builder. */
const int32_t kAllTypes[] = {
    1,   2,   3,   4,   5,    7,    9,    10,   12,   13,   19,   20,   21,   22,   23,   24,
    25,  26,  27,  28,  29,   30,   31,   32,   201,  202,  203,  204,  501,  503,  504,  506,
    507, 508, 509, 510, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 2001, 2002, 2003, 2004};

TEST(TypeTable, EveryTypeCodeHasItsLine) {
  for (int32_t code : kAllTypes) {
    const TypeEntry *e = FindTypeEntry(code);
    ASSERT_NE(e, nullptr) << code;
    EXPECT_EQ(e->code, code);
    EXPECT_NE(e->module, nullptr) << code;
  }
  size_t count = 0;
  TypeEntries(&count);
  EXPECT_EQ(count, sizeof kAllTypes / sizeof kAllTypes[0]);
}

TEST(TypeTable, LinesAreInCodeOrderAndChainsEnd) {
  size_t count = 0;
  const TypeEntry *all = TypeEntries(&count);
  for (size_t i = 1; i < count; i++) EXPECT_LT(all[i - 1].code, all[i].code);
  for (size_t i = 0; i < count; i++) {
    /* Every fallback is a line of the table, and following them ends at the
       base handler or at nothing. */
    std::set<int32_t> seen;
    const TypeEntry *e = &all[i];
    while (e->fallback > 0) {
      ASSERT_TRUE(seen.insert(e->code).second) << "cycle at " << all[i].code;
      const TypeEntry *next = FindTypeEntry(e->fallback);
      ASSERT_NE(next, nullptr) << e->code << " falls back to " << e->fallback;
      e = next;
    }
    EXPECT_TRUE(e->fallback == TYPE_FALLBACK_BASE || e->fallback == TYPE_FALLBACK_NONE);
  }
}

TEST(TypeTable, NamesComeThroughTheFallbacks) {
  struct Case {
    int32_t code;
    const char *className;
    const char *resourceBase;
  } cases[] = {
      {1, "pushButton", "pushButton"},
      {24, "frame", "frame"},
      {1006, "panedWindow", "panedWindow"},
      {1008, "drawingArea", "drawingArea"},
      {1009, "rowColumn", "rowColumn"},
      {27, "toggleButton", "toggleButton"},
      {203, "selectionBox", "promptDialog"},
      {2003, "selectionBox", "promptDialog"},
      {501, "list", "list"},
      {12, nullptr, nullptr},
      {6, nullptr, nullptr},
  };
  for (const Case &c : cases) {
    const char *name = TypeClassName(c.code);
    const char *base = TypeResourceBase(c.code);
    EXPECT_EQ(std::string(name ? name : "(none)"), c.className ? c.className : "(none)") << c.code;
    EXPECT_EQ(std::string(base ? base : "(none)"), c.resourceBase ? c.resourceBase : "(none)")
        << c.code;
  }
}

TEST(TypeTable, UnknownCodesAnswerZero) {
  for (int32_t code : {6, 8, 11, 14, 18, 502, 505, 1001, 2005, 3000, -4}) {
    EXPECT_EQ(FindTypeEntry(code), nullptr) << code;
    WidRec w{};
    w.Typ = code;
    testing::internal::CaptureStdout();
    /* Messages that every known type answers. */
    EXPECT_EQ(ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr), 0) << code;
    EXPECT_EQ(ClassMessage(MSG_SAVE_WIDGETS, nullptr, &w, nullptr), 0) << code;
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    std::string line = "ClassMessage() : Unknown Class Type " + std::to_string(code) + "\n";
    EXPECT_EQ(out, line + line);
  }
}

/* Records which type code's handler a message reached. */
std::vector<std::string> g_reached;

int ReachedSelcont(int msg, Widget parent, WidRec *w, MsgRec *m) {
  g_reached.push_back("2002");
  return ClassFallback(2002, msg, parent, w, m);
}
int ReachedFilecont(int msg, Widget, WidRec *w, MsgRec *) {
  g_reached.push_back("2001:" + std::to_string(w->Typ));
  return msg == MSG_AS_DIALOG ? 1 : 0;
}
/* A handler that answers nothing itself, as a type without module. */
int PassesOn2003(int msg, Widget parent, WidRec *w, MsgRec *m) {
  return ClassFallback(2003, msg, parent, w, m);
}
int ReachedDraw(int, Widget, WidRec *, MsgRec *) {
  g_reached.push_back("9");
  return 1;
}

class FallbackChain : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reached.clear();
    saved_ = {SetClassHandler(2002, ReachedSelcont), SetClassHandler(2001, ReachedFilecont),
              SetClassHandler(9, ReachedDraw), SetClassHandler(2003, PassesOn2003)};
  }
  void TearDown() override {
    SetClassHandler(2002, saved_[0]);
    SetClassHandler(2001, saved_[1]);
    SetClassHandler(9, saved_[2]);
    SetClassHandler(2003, saved_[3]);
  }
  static int Send(int32_t typ, int msg) {
    WidRec w{};
    w.Typ = typ;
    return ClassMessage(msg, nullptr, &w, nullptr);
  }
  std::vector<ClassHandler> saved_;
};

TEST_F(FallbackChain, MessagesClimbToTheSuperTypes) {
  /* 2003 answers nothing itself here: it passes to 2002, which passes on
     to 2001, each with the original record. */
  EXPECT_EQ(Send(2003, MSG_AS_DIALOG), 1);
  EXPECT_EQ(g_reached, (std::vector<std::string>{"2002", "2001:2003"}));
  g_reached.clear();
  EXPECT_EQ(Send(1008, MSG_GET_CLASS_NAME), 1);
  EXPECT_EQ(g_reached, (std::vector<std::string>{"9"}));
}

TEST_F(FallbackChain, ChainsEndAtTheBaseOrAtNothing) {
  /* A type without module and with the base as fallback gets the base's
     answers; the menu bar and popup menu have no fallback. */
  EXPECT_EQ(Send(29, MSG_FREE_DATA), 1);
  EXPECT_EQ(Send(29, MSG_AS_DIALOG), 0);
  EXPECT_EQ(Send(12, MSG_FREE_DATA), 0);
  EXPECT_EQ(Send(13, MSG_FREE_DATA), 0);
  /* The menu toggle leaves the rest to the toggle button, which has the
     base. */
  EXPECT_EQ(Send(27, MSG_FREE_DATA), 1);
  EXPECT_TRUE(g_reached.empty());
}

TEST(TypeTable, InstalledHandlersTakeOverAndGoAway) {
  /* An installed handler stands in for the table's own one. */
  EXPECT_EQ(SetClassHandler(29, ReachedDraw), FindTypeEntry(29)->handler);
  WidRec w{};
  w.Typ = 29;
  g_reached.clear();
  EXPECT_EQ(ClassMessage(MSG_AS_DIALOG, nullptr, &w, nullptr), 1);
  EXPECT_EQ(SetClassHandler(29, nullptr), ReachedDraw);
  EXPECT_EQ(ClassMessage(MSG_AS_DIALOG, nullptr, &w, nullptr), 0);
  EXPECT_EQ(g_reached.size(), 1u);

  /* A code without a line takes an installed handler too. */
  w.Typ = 1001;
  EXPECT_EQ(SetClassHandler(1001, ReachedDraw), nullptr);
  EXPECT_EQ(ClassMessage(MSG_AS_DIALOG, nullptr, &w, nullptr), 1);
  SetClassHandler(1001, nullptr);

  /* A module's own handler comes back when the installed one goes. */
  EXPECT_EQ(SetClassHandler(WT_PANED, ReachedDraw), FindTypeEntry(WT_PANED)->handler);
  EXPECT_EQ(SetClassHandler(WT_PANED, nullptr), ReachedDraw);
  EXPECT_NE(FindTypeEntry(WT_PANED)->handler, nullptr);
}

TEST(TypeTable, PayloadTablesFitTheRecord) {
  size_t count = 0;
  const TypeEntry *all = TypeEntries(&count);
  for (size_t i = 0; i < count; i++) {
    const PayloadTable *t = all[i].payload;
    if (!t) continue;
    EXPECT_LE(t->words, WID_PAYLOAD_WORDS) << all[i].code;
    std::set<int> words;
    std::set<std::string> keys;
    for (size_t f = 0; f < t->count; f++) {
      EXPECT_GE(t->fields[f].word, 0);
      EXPECT_LT(t->fields[f].word, t->words) << all[i].code << " field " << f;
      EXPECT_TRUE(words.insert(t->fields[f].word).second) << all[i].code << " field " << f;
      if (t->fields[f].key) {
        EXPECT_TRUE(keys.insert(t->fields[f].key).second) << t->fields[f].key;
      }
    }
  }
}

}  // namespace
