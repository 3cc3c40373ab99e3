/*
 * Checks the order in which a walk over a project tree calls its hooks, and what a hook can do to
 * that walk. A test builds a tree, lets a Walk create the visitor, installs hooks and starts at a
 * project, dialog, container, widget or callback. The hooks find the test's Trace through the
 * visitor's listTail and append short strings such as "W:a", which are then compared with the full
 * expected sequence. Further tests cover the descent switches, stop and leave requests, first and
 * last flags, counters, and the search for the pointer field that holds a given record.
 */
#include "model/destroy.h"
#include "model/traverse.h"
#include "tree_builder.h"

#include <unistd.h>
#include <map>
#include <string>
#include <vector>

using namespace treetest;

namespace {

// What a walk saw: one entry per hook call. The test's record lives in the
// visitor's listTail; slot names come from a table of known addresses.
struct Trace {
  std::vector<std::string> seen;
  std::map<const void *, std::string> slots;
  // An address missing from the table gives "?", so an unexpected slot shows up as a mismatch in
  // the compared sequence; a null pointer gives "null".
  std::string Slot(const void *p) const {
    auto it = slots.find(p);
    return it == slots.end() ? (p ? "?" : "null") : it->second;
  }
};

// The cast holds because Walk points listTail at its own Trace. A visitor taken straight from
// TravCreate has no such record and must not run the hooks below.
Trace &T(StepVisitor *v) { return *static_cast<Trace *>(v->listTail); }

// Which visitor field is read depends on the level, so this works only inside a hook, for the
// object being visited. A container answers with the ID of its Self widget: the container root
// gives "C:root" and its own widget "W:root". A level without a case gives "L" and its number.
std::string Object(StepVisitor *v) {
  switch (v->level) {
    case TRAV_LEVEL_PROJECT: return "P";
    case TRAV_LEVEL_DIALOG: return "D:" + std::string(v->dialog->Name);
    case TRAV_LEVEL_CONTAINER: return "C:" + std::string(v->container->Self->ID);
    case TRAV_LEVEL_WIDGET: return "W:" + std::string(v->widget->ID);
    case TRAV_LEVEL_CALLBACK: return "B:" + std::string(v->callback->Name);
    case TRAV_LEVEL_MENU: return "M:" + std::string(v->menu->ID);
    case TRAV_LEVEL_FUNCTION: return "F" + std::to_string(v->functionIndex);
    default: return "L" + std::to_string(v->level);
  }
}

void Each(StepVisitor *v) { T(v).seen.push_back(Object(v)); }
void Start(StepVisitor *v) { T(v).seen.push_back("start"); }
void End(StepVisitor *v) { T(v).seen.push_back("end"); }
// The prefix tells a specific hook from onEach: for container ct, onEach records "C:ct" and
// onContainer records "ct C:ct".
void Named(StepVisitor *v, const char *hook) { T(v).seen.push_back(hook + (" " + Object(v))); }
void OnFunction(StepVisitor *v) { Named(v, "fn"); }
void OnProjectDone(StepVisitor *v) { Named(v, "prjdone"); }
void OnDialogDone(StepVisitor *v) { Named(v, "dlgdone"); }
void OnContainer(StepVisitor *v) { Named(v, "ct"); }
void OnWidget(StepVisitor *v) { Named(v, "wid"); }
void OnCallback(StepVisitor *v) { Named(v, "cb"); }
// The level is part of the entry because editors are reported at several levels, for example "ed7
// hdrEd" for the project and "ed1 initEd" for a dialog.
void OnEditor(StepVisitor *v) {
  T(v).seen.push_back("ed" + std::to_string(v->level) + " " + T(v).Slot(v->editorSlot));
}
void OnCode(StepVisitor *v) {
  T(v).seen.push_back("code" + std::to_string(v->level) + " " + T(v).Slot(v->codeTextSlot));
}
// A documentation text comes with the slot of the code it belongs to, as in "doc4 cbDoc/cbCode". A
// dialog's documentation has no such code and ends in "/null".
void OnDoc(StepVisitor *v) {
  T(v).seen.push_back("doc" + std::to_string(v->level) + " " + T(v).Slot(v->docTextSlot) + "/" +
                      T(v).Slot(v->docCodeSlot));
}

using Seq = std::vector<std::string>;

// A project of two dialogs: D1 with a popup menu, a menu bar and a root
// container holding widgets, callbacks and a sub-container; D2 with a
// single container. Two project functions.
struct Tree {
  PrjRec *prj = Prj();
  DlgRec *d1, *d2;
  CtRec *root, *sub, *r2;
  WidRec *a, *a1, *b, *c, *d, *pi1, *bi1, *bi2;
  MenuRec *pop, *bar;
  CbRec *aCb;

  // Each record is linked below prj, so FreeProject in the destructor releases the whole tree. The
  // member pointers are plain shortcuts and own nothing.
  Tree() {
    Functions(prj, {"void f0(void)", "void f1(void)"});
    d1 = Append(&prj->Dialogs, Dlg("D1"));
    d2 = Append(&prj->Dialogs, Dlg("D2"));
    d1->Popup = pop = Menu("pop");
    pi1 = Append(&pop->Items, W("pi1", 22));
    // The nested item makes the menu walk go one level deeper: pi1a is expected before pi1, and
    // pi1 before the menu pop.
    Child(pi1, W("pi1a", 22));
    d1->MenuBar = bar = Menu("bar");
    bi1 = Append(&bar->Items, W("bi1", 22));
    bi2 = Append(&bar->Items, W("bi2", 22));
    root = Append(&d1->Containers, Ct("root"));
    a = Put(root, W("a"));
    aCb = AddCb(a, Cb("aCb"));
    a1 = Child(a, W("a1"));
    b = Put(root, W("b"));
    sub = Sub(root, Ct("sub"));
    c = Put(sub, W("c"));
    r2 = Append(&d2->Containers, Ct("r2"));
    d = Put(r2, W("d"));
  }
  ~Tree() { FreeProject(prj); }
};

// Owns the visitor, which in turn points at the trace inside this object. A copied Walk would
// share the visitor, free it twice and leave listTail aimed at the other object's trace, so keep
// it a local that is not copied.
struct Walk {
  StepVisitor *v;
  Trace trace;
  explicit Walk(int kind = TRAV_ALL) : v(TravCreate(kind)) {
    v->listTail = &trace;
    v->onEach = Each;
  }
  ~Walk() { TravFree(v); }
};

TEST(TravCreate, KindsSetTheirDescentSwitches) {
  // The order of the fields here is the order of the columns in the table below; change both
  // together.
  auto switches = [](StepVisitor *v) {
    return std::vector<int>{v->intoDialogs,        v->intoPopupMenu,     v->intoMenuBar,
                            v->intoContainers,     v->intoMenuItems,     v->intoSubContainers,
                            v->intoContainerWidgets, v->intoChildWidgets, v->intoCallbacks};
  };
  struct Case {
    int kind;
    std::vector<int> want;
  } cases[] = {
      {TRAV_NODESCEND, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {TRAV_ALL, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
      {TRAV_DIALOGS, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {7, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  // Kind 7 is not a named one and shows that an unknown kind is accepted with all nine switches
  // off. A new visitor must also be unstarted with result 0.
  for (const Case &c : cases) {
    StepVisitor *v = TravCreate(c.kind);
    EXPECT_EQ(c.want, switches(v)) << c.kind;
    EXPECT_EQ(0, v->started);
    EXPECT_EQ(0, v->result);
    TravFree(v);
  }
}

TEST(TravCreateDeathTest, RefusedKindsAreAnInternalError) {
  // In this style the child process runs the test binary anew instead of going on from a plain
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int kind : {TRAV_NEVER_USE, TRAV_NEVER_USE2}) {
    // Death tests match the child's stderr, so dup2 sends stdout there too. If TravCreate returns,
    // the child exits with 0, which the predicate refuses; a signal or a nonzero exit code passes.
    EXPECT_EXIT(
        {
          dup2(2, 1);
          TravCreate(kind);
          exit(0);
        },
        [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); },
        "Trav Called with TRAV_NEVER_USE or TRAV_NEVER_USE2\\. Exit\\.\\.\\.")
        << kind;
  }
}

// An object is reported after what it contains: aCb and a1 come before a, and C:root after
// everything in root. A container's own widget and frame open its part. In a dialog the popup
// precedes the menu bar and the containers; the functions follow the dialogs, and the project is
// last.
TEST(Traverse, PostOrderFirstToLast) {
  Tree t;
  Walk w;
  TravProject(t.prj, w.v);
  Seq want = {"W:pi1a", "W:pi1", "M:pop", "W:bi1", "W:bi2", "M:bar",
              "W:root", "W:rootFrame", "B:aCb", "W:a1", "W:a", "W:b",
              "W:sub", "W:subFrame", "W:c", "C:sub", "C:root", "D:D1",
              "W:r2", "W:r2Frame", "W:d", "C:r2", "D:D2", "F0", "F1", "P"};
  EXPECT_EQ(want, w.trace.seen);
}

// Reverse turns round the lists of dialogs, menu items and widgets: bi2 comes before bi1, and b
// before a. Fixed steps keep their order: popup before menu bar, own widget before frame, widgets
// before sub-containers. The functions still run F0, F1.
TEST(Traverse, ReverseVisitsListsLastToFirst) {
  Tree t;
  Walk w;
  w.v->reverse = 1;
  TravProject(t.prj, w.v);
  Seq want = {"W:r2", "W:r2Frame", "W:d", "C:r2", "D:D2",
              "W:pi1a", "W:pi1", "M:pop", "W:bi2", "W:bi1", "M:bar",
              "W:root", "W:rootFrame", "W:b", "B:aCb", "W:a1", "W:a",
              "W:sub", "W:subFrame", "W:c", "C:sub", "C:root", "D:D1", "F0", "F1", "P"};
  EXPECT_EQ(want, w.trace.seen);
}

// Reverse must not pull a widget apart from its subtree: W3cb, W3child and W3 stay together before
// W2's group. This container belongs to no project, so the test frees it itself.
TEST(Traverse, ReverseContainerChildrenEachAfterTheirOwnSubtree) {
  CtRec *ct = Ct("ct");
  for (const char *id : {"W1", "W2", "W3"}) {
    WidRec *w = Put(ct, W(id));
    AddCb(w, Cb((std::string(id) + "cb").c_str()));
    Child(w, W((std::string(id) + "child").c_str()));
  }
  Walk w;
  w.v->reverse = 1;
  TravContainer(ct, w.v);
  Seq want = {"W:ct", "W:ctFrame", "B:W3cb", "W:W3child", "W:W3", "B:W2cb", "W:W2child",
              "W:W2", "B:W1cb", "W:W1child", "W:W1", "C:ct"};
  EXPECT_EQ(want, w.trace.seen);
  FreeContainer(ct);
}

// Widget a is followed by b in its list, yet an entry at a must report a and its contents alone,
// in both directions. The same goes for a dialog or callback handed in directly.
TEST(Traverse, OutermostEntryNeverWalksItsSiblings) {
  Tree t;
  for (int reverse : {0, 1}) {
    Walk w;
    w.v->reverse = reverse;
    TravWidget(t.a, w.v);
    EXPECT_EQ((Seq{"B:aCb", "W:a1", "W:a"}), w.trace.seen) << reverse;
    Walk d;
    d.v->reverse = reverse;
    TravDialog(t.d2, d.v);
    EXPECT_EQ((Seq{"W:r2", "W:r2Frame", "W:d", "C:r2", "D:D2"}), d.trace.seen);
    Walk c;
    c.v->reverse = reverse;
    TravCallback(t.aCb, c.v);
    EXPECT_EQ(Seq{"B:aCb"}, c.trace.seen);
  }
  // Starting at the first of two dialogs: only that one.
  Walk d1;
  // With the descent off, the dialog's own entry is all that remains, so a walk that went on to d2
  // would show up as "D:D2".
  d1.v->intoContainers = d1.v->intoPopupMenu = d1.v->intoMenuBar = 0;
  TravDialog(t.d1, d1.v);
  EXPECT_EQ(Seq{"D:D1"}, d1.trace.seen);
}

// Without dialogs and functions just the project's own calls remain. They fix the nesting:
// onStart, onEach, onProjectDone, onEnd.
TEST(Traverse, EmptyProjectRunsEachProjectHookOnce) {
  PrjRec *prj = Prj();
  Walk w;
  w.v->onStart = Start;
  w.v->onEnd = End;
  w.v->onProjectDone = OnProjectDone;
  EXPECT_EQ(0, TravProject(prj, w.v));
  EXPECT_EQ((Seq{"start", "P", "prjdone P", "end"}), w.trace.seen);
  FreeProject(prj);
}

// Some hooks run before the contents of their object. Functions, the project's editors, code and
// documentation come before any dialog, and a dialog's code and documentation before its
// containers. A dialog's editors follow its onEach entry instead. Where onEach and a specific hook
// report the same container, widget or callback, onEach comes first.
TEST(Traverse, HookOrderWithPreOrderExceptions) {
  PrjRec *prj = Prj();
  Functions(prj, {"void f0(void)"});
  DlgRec *dlg = Append(&prj->Dialogs, Dlg("D"));
  CtRec *ct = Append(&dlg->Containers, Ct("ct"));
  WidRec *w = Put(ct, W("w"));
  CbRec *cb = AddCb(w, Cb("cb"));

  Walk walk;
  Trace &tr = walk.trace;
  // The keys are the addresses of the fields, not their contents, because the walk hands a hook
  // the place where the pointer is stored. Even empty editor fields can thus be told apart.
  tr.slots = {{&prj->HeaderEd, "hdrEd"},   {&prj->FbContEd, "fbEd"},
              {&prj->ResContEd, "resEd"},  {&prj->FuncCodeEd[0], "f0CodeEd"},
              {&prj->FuncDokuEd[0], "f0DocEd"}, {&prj->Header, "hdr"},
              {&prj->FuncCode[0], "f0Code"}, {&prj->FuncDoku[0], "f0Doc"},
              {&dlg->Init, "init"},        {&dlg->Finit, "finit"},
              {&dlg->Doku, "dlgDoc"},      {&dlg->InitEd, "initEd"},
              {&dlg->FinitEd, "finitEd"},  {&dlg->DokuEd, "dlgDocEd"},
              {&cb->Code, "cbCode"},       {&cb->Doku, "cbDoc"},
              {&cb->CodeEd, "cbCodeEd"},   {&cb->DokuEd, "cbDocEd"}};
  StepVisitor *v = walk.v;
  v->onStart = Start;
  v->onEnd = End;
  v->onFunction = OnFunction;
  v->onEditor = OnEditor;
  v->onCode = OnCode;
  v->onDoc = OnDoc;
  v->onDialogDone = OnDialogDone;
  v->onProjectDone = OnProjectDone;
  v->onContainer = OnContainer;
  v->onWidget = OnWidget;
  v->onCallback = OnCallback;
  TravProject(prj, v);
  // The number is the level during the call, and it differs for parts of one function: f0's
  // editors are seen at 6, its code at 7 and its documentation at 8.
  Seq want = {"start",
              "fn F0",
              "ed7 hdrEd", "ed7 fbEd", "ed7 resEd", "ed6 f0CodeEd", "ed6 f0DocEd",
              "code7 hdr", "code7 f0Code",
              "doc8 f0Doc/f0Code",
              "code7 init", "code7 finit", "doc8 dlgDoc/null",
              "W:ct", "wid W:ct", "W:ctFrame", "wid W:ctFrame",
              "B:cb", "cb B:cb", "code4 cbCode", "ed4 cbCodeEd", "ed4 cbDocEd", "doc4 cbDoc/cbCode",
              "W:w", "wid W:w",
              "C:ct", "ct C:ct",
              "D:D", "ed1 initEd", "ed1 finitEd", "ed1 dlgDocEd", "dlgdone D:D",
              "F0", "P", "prjdone P",
              "end"};
  EXPECT_EQ(want, tr.seen);
  FreeProject(prj);
}

// The entry is recorded before stop is set, so w2 still appears in the trace. The value left in
// result is what the Trav call returns.
void StopAtSecond(StepVisitor *v) {
  Each(v);
  if (v->level == TRAV_LEVEL_WIDGET && std::string(v->widget->ID) == "w2") {
    v->result = 42;
    v->stop = 1;
  }
}

// Nothing but onEnd may follow w2: w3 to w5 are skipped, and so are the container's own onEach and
// onContainer calls.
TEST(Traverse, StopEndsTheWalkAndOnEndStillRuns) {
  CtRec *ct = Ct("ct");
  for (const char *id : {"w1", "w2", "w3", "w4", "w5"}) Put(ct, W(id));
  Walk w;
  w.v->onEach = StopAtSecond;
  w.v->onEnd = End;
  w.v->onContainer = OnContainer;
  EXPECT_EQ(42, TravContainer(ct, w.v));
  EXPECT_EQ((Seq{"W:ct", "W:ctFrame", "W:w1", "W:w2", "end"}), w.trace.seen);
  // A stopped visitor answers at once.
  EXPECT_EQ(42, TravContainer(ct, w.v));
  // The five entries are ct, ctFrame, w1, w2 and end. The second call adds none, so onEnd is not
  // run again.
  EXPECT_EQ(5u, w.trace.seen.size());
  FreeContainer(ct);
}

// A null visitor gives 0. A null object gives the visitor's present result, here 3, without
// calling onStart or marking the visitor as started.
TEST(Traverse, NullObjectsAndVisitor) {
  EXPECT_EQ(0, TravProject(nullptr, nullptr));
  WidRec *w = W("w");
  EXPECT_EQ(0, TravWidget(w, nullptr));
  Walk walk;
  walk.v->onStart = Start;
  walk.v->result = 3;
  EXPECT_EQ(3, TravProject(nullptr, walk.v));
  EXPECT_EQ(3, TravDialog(nullptr, walk.v));
  EXPECT_EQ(3, TravContainer(nullptr, walk.v));
  EXPECT_EQ(3, TravWidget(nullptr, walk.v));
  EXPECT_EQ(3, TravMenu(nullptr, walk.v));
  EXPECT_EQ(3, TravCallback(nullptr, walk.v));
  EXPECT_TRUE(walk.trace.seen.empty());
  EXPECT_EQ(0, walk.v->started);
  FreeWidget(w);
}

void LevelOnly(StepVisitor *v) { T(v).seen.push_back(std::to_string(v->level)); }

// The two dialogs give level 1, the two functions 6 and the project 0. Functions are visited
// although containers and menus are left out.
TEST(Traverse, DialogsKindReachesOnlyProjectDialogAndFunctionLevels) {
  Tree t;
  Walk w(TRAV_DIALOGS);
  w.v->onEach = LevelOnly;
  TravProject(t.prj, w.v);
  EXPECT_EQ((Seq{"1", "1", "6", "6", "0"}), w.trace.seen);
}

// Records each widget's first and last flags and the parent widget.
void Flags(StepVisitor *v) {
  if (v->level != TRAV_LEVEL_WIDGET) return;
  // Builds entries such as "k1 first in w1"; a widget that is both first and last gets both words.
  std::string s = std::string(v->widget->ID) + (v->firstWidget ? " first" : "") +
                  (v->lastWidget ? " last" : "");
  if (v->parentWidget) s += " in " + std::string(v->parentWidget->ID);
  T(v).seen.push_back(s);
}

// First and last describe the place in the list, not the time of the visit: in reverse w3 is
// reached before w2 but is still "last". A container's own widget and its frame each count as a
// list of one. The seven widgets entered are these two, w1 to w3, k1 and k2.
TEST(Traverse, FirstLastFlagsParentWidgetAndCounters) {
  CtRec *ct = Ct("ct");
  WidRec *w1 = Put(ct, W("w1"));
  Child(w1, W("k1"));
  Child(w1, W("k2"));
  Put(ct, W("w2"));
  Put(ct, W("w3"));
  for (int reverse : {0, 1}) {
    Walk w;
    w.v->reverse = reverse;
    w.v->onWidget = Flags;
    // Walk installs Each by default; left in place, it would mix its entries with those of Flags.
    w.v->onEach = nullptr;
    TravContainer(ct, w.v);
    Seq want = reverse ? Seq{"ct first last", "ctFrame first last", "w3 last", "w2",
                             "k2 last in w1", "k1 first in w1", "w1 first"}
                       : Seq{"ct first last", "ctFrame first last", "k1 first in w1",
                             "k2 last in w1", "w1 first", "w2", "w3 last"};
    EXPECT_EQ(want, w.trace.seen) << reverse;
    EXPECT_EQ(7, w.v->widgetsEntered);
    EXPECT_EQ(1, w.v->containersEntered);
    EXPECT_EQ(1, w.v->started);
  }
  FreeContainer(ct);
}

void FunctionFlags(StepVisitor *v) {
  T(v).seen.push_back(Object(v) + (v->firstFunction ? " first" : "") +
                      (v->lastFunction ? " last" : ""));
}

// The counters cover the whole walk: two dialogs, one project, and aCb as the sole callback. The
// visitor still names the project after the walk has ended.
TEST(Traverse, FunctionFlagsAndDialogCounter) {
  Tree t;
  Walk w;
  w.v->onEach = nullptr;
  w.v->onFunction = FunctionFlags;
  TravProject(t.prj, w.v);
  EXPECT_EQ((Seq{"F0 first", "F1 last"}), w.trace.seen);
  EXPECT_EQ(2, w.v->dialogsEntered);
  EXPECT_EQ(1, w.v->projectsEntered);
  EXPECT_EQ(1, w.v->callbacksEntered);
  EXPECT_EQ(t.prj, w.v->project);
}

// Sets the flag named in text1 when the object named in text2 is visited.
void LeaveAt(StepVisitor *v) {
  // Recording comes first, so the object that asks to leave is itself in the trace. A flag name
  // that matches no case sets nothing.
  Each(v);
  if (Object(v) != v->text2) return;
  std::string flag = v->text1;
  if (flag == "list") v->leaveList = 1;
  if (flag == "widget") v->leaveWidget = 1;
  if (flag == "container") v->leaveContainer = 1;
  if (flag == "dialog") v->leaveDialog = 1;
}

// Leaving an object also drops its own entry: "widget" at aCb gives no W:a, and "container" at c
// gives no C:sub. Leaving a list drops just the remaining siblings, so C:root is still reported.
// In reverse, b is visited first, and leaving the list there skips a with its subtree.
TEST(Traverse, LeaveRequests) {
  struct Case {
    const char *flag, *at;
    int reverse;
    Seq want;
  } cases[] = {
      // The rest of the widget list goes; the container goes on.
      {"list", "W:a", 0,
       {"W:root", "W:rootFrame", "B:aCb", "W:a1", "W:a", "W:sub", "W:subFrame", "W:c", "C:sub",
        "C:root"}},
      {"list", "W:b", 1,
       {"W:root", "W:rootFrame", "W:b", "W:sub", "W:subFrame", "W:c", "C:sub", "C:root"}},
      // From a callback: the rest of that widget goes, its sibling follows.
      {"widget", "B:aCb", 0,
       {"W:root", "W:rootFrame", "B:aCb", "W:b", "W:sub", "W:subFrame", "W:c", "C:sub",
        "C:root"}},
      // From a widget: the rest of its container, the parent container stays.
      {"container", "W:c", 0,
       {"W:root", "W:rootFrame", "B:aCb", "W:a1", "W:a", "W:b", "W:sub", "W:subFrame", "W:c",
        "C:root"}},
      {"container", "W:a1", 0, {"W:root", "W:rootFrame", "B:aCb", "W:a1"}},
  };
  for (const Case &c : cases) {
    Tree t;
    Walk w;
    w.v->reverse = c.reverse;
    w.v->onEach = LeaveAt;
    w.v->text1 = const_cast<char *>(c.flag);
    w.v->text2 = const_cast<char *>(c.at);
    TravContainer(t.root, w.v);
    EXPECT_EQ(c.want, w.trace.seen) << c.flag << " at " << c.at;
  }
  // Leaving a dialog from deep inside: the next dialog follows.
  Tree t;
  Walk w;
  w.v->onEach = LeaveAt;
  w.v->text1 = const_cast<char *>("dialog");
  w.v->text2 = const_cast<char *>("W:bi1");
  w.v->onDialogDone = OnDialogDone;
  TravProject(t.prj, w.v);
  // Leaving at bi1 skips bi2, the menu bar's own entry, all of D1's containers, and both the
  // onEach and onDialogDone calls for D1.
  EXPECT_EQ((Seq{"W:pi1a", "W:pi1", "M:pop", "W:bi1", "W:r2", "W:r2Frame", "W:d", "C:r2",
                 "D:D2", "dlgdone D:D2", "F0", "F1", "P"}),
            w.trace.seen);
}

// F1 is skipped but the project entry still follows. TRAV_NODESCEND keeps the dialogs out of the
// trace, yet not the functions.
TEST(Traverse, LeaveListInFunctionLoopEndsOnlyThatLoop) {
  Tree t;
  Walk w(TRAV_NODESCEND);
  w.v->onEach = LeaveAt;
  w.v->text1 = const_cast<char *>("list");
  w.v->text2 = const_cast<char *>("F0");
  TravProject(t.prj, w.v);
  EXPECT_EQ((Seq{"F0", "P"}), w.trace.seen);
}

// Returns the address of the pointer field that holds target, or null if the tree does not contain
// it. That field is part of the tree, so the answer outlives the visitor freed here. A hit must
// also have set stop, and a miss must not.
WidRec **LinkOf(PrjRec *prj, WidRec *target, int reverse) {
  StepVisitor *v = TravCreate(TRAV_ALL);
  v->reverse = reverse;
  v->findWidgetLink = 1;
  v->targetWidget = target;
  TravProject(prj, v);
  WidRec **found = v->foundWidgetLink;
  EXPECT_EQ(found != nullptr, v->stop == 1);
  TravFree(v);
  return found;
}

// The first record of a list is held by its parent's head field, a later one by its predecessor's
// Next: a gives &root->Widgets and b gives &a->Next. Walking in reverse must give the same fields,
// although b is then met before a.
TEST(Traverse, LinkSearchAnswersTheFieldThatHoldsTheObject) {
  Tree t;
  for (int reverse : {0, 1}) {
    EXPECT_EQ(&t.root->Widgets, LinkOf(t.prj, t.a, reverse));
    EXPECT_EQ(&t.a->Next, LinkOf(t.prj, t.b, reverse));
    EXPECT_EQ(&t.root->Self, LinkOf(t.prj, t.root->Self, reverse));
    EXPECT_EQ(&t.root->Frame, LinkOf(t.prj, t.root->Frame, reverse));
    EXPECT_EQ(&t.a->Children, LinkOf(t.prj, t.a1, reverse));
    EXPECT_EQ(&t.pop->Items, LinkOf(t.prj, t.pi1, reverse));
    EXPECT_EQ(&t.bi1->Next, LinkOf(t.prj, t.bi2, reverse));
    EXPECT_EQ(&t.r2->Widgets, LinkOf(t.prj, t.d, reverse));
  }
  WidRec *stray = W("stray");
  EXPECT_EQ(nullptr, LinkOf(t.prj, stray, 0));
  FreeWidget(stray);

  for (int reverse : {0, 1}) {
    StepVisitor *v = TravCreate(TRAV_ALL);
    v->reverse = reverse;
    v->findContainerLink = 1;
    v->targetContainer = t.sub;
    TravProject(t.prj, v);
    EXPECT_EQ(&t.root->Subs, v->foundContainerLink);
    TravFree(v);

    // The second search takes a fresh visitor, because a stopped one answers at once without
    // walking.
    v = TravCreate(TRAV_ALL);
    v->reverse = reverse;
    v->findDialogLink = 1;
    v->targetDialog = t.d2;
    TravProject(t.prj, v);
    EXPECT_EQ(&t.d1->Next, v->foundDialogLink);
    TravFree(v);
  }
}

}  // namespace
