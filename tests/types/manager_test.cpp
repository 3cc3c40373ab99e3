/*
 * Checks how messages sent to a widget record are dispatched by its Typ code and what the shared
 * base handler answers, then the code text and live Motif resources produced for positions,
 * background pixmaps and form attachments. The tests build small record trees on the stack, send
 * one message or call one function, and compare the answer, the captured output or the widget's
 * resources. Placement tests swap recording handlers into the process-wide handler table and put
 * the old ones back. Attachment tests come in two halves: one compares generated lines, the other
 * reads real widgets back from a form.
 */
#include "foundation/dbg.h"
#include "model/modelhelpers.h"
#include "model/project.h"
#include "support/xtest.h"
#include "types/manager.h"
#include "types/typetable.h"

#include <Xm/BulletinB.h>
#include <Xm/Form.h>
#include <Xm/List.h>
#include <Xm/PushB.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

/* What a generating call wrote. */
class Output {
 public:
  // The buffer and length are declared before file_, so their initialisers run first and cannot
  // overwrite what open_memstream stores through the two addresses. Keep that member order.
  Output() : file_(open_memstream(&buf_, &len_)) {}
  // The stream is closed before the buffer is freed, because fclose still flushes into it and may
  // reallocate it. After open_memstream the buffer belongs to the caller, hence the free.
  ~Output() {
    if (file_) fclose(file_);
    free(buf_);
  }
  FILE *file() const { return file_; }
  std::string text() {
    // buf_ and len_ are current only after a flush or a close. The stream is not rewound, so
    // text() returns everything written so far; tests that compare separate cases use a new Output
    // for each.
    fflush(file_);
    return std::string(buf_, len_);
  }

 private:
  char *buf_ = nullptr;
  size_t len_ = 0;
  FILE *file_;
};

std::string ClassName(int32_t typ) {
  WidRec w{};
  w.Typ = typ;
  MsgGuard m;
  if (!ClassMessage(MSG_GET_CLASS_NAME, nullptr, &w, m.get())) return "<none>";
  return m->text ? m->text : "<null>";
}

TEST(ClassNames, EachTypeAnswersItsOwnOrItsSuperTypesName) {
  // Several codes share a name: 9 and 1008 both answer "drawingArea", 203 and 2003 both
  // "selectionBox". Code 12 is dispatched but gives no class name, whereas 13 answers "rowColumn".
  const struct {
    int32_t typ;
    const char *name;
  } cases[] = {{1, "pushButton"},      {9, "drawingArea"},   {1008, "drawingArea"},
               {2003, "selectionBox"}, {13, "rowColumn"},    {12, "<none>"},
               {27, "toggleButton"},   {501, "list"},        {1009, "rowColumn"},
               {24, "frame"},          {203, "selectionBox"}};
  for (const auto &c : cases) EXPECT_EQ(ClassName(c.typ), c.name) << c.typ;
}

TEST(ClassNames, UnknownCodesAnswerZeroWithALine) {
  for (int32_t typ : {6, 8, 11, 502, 1001}) {
    WidRec w{};
    w.Typ = typ;
    MsgGuard m;
    // The capture starts afresh for each code and the whole text is compared, so a second line or
    // a missing newline fails as well.
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, ClassMessage(MSG_GET_CLASS_NAME, nullptr, &w, m.get()));
    EXPECT_EQ("ClassMessage() : Unknown Class Type " + std::to_string(typ) + "\n",
              testing::internal::GetCapturedStdout());
  }
}

TEST(Senders, AnUnansweredMessageWarnsWithItsName) {
  WidRec w{};
  w.Typ = 29; /* the table has no module yet */
  MsgGuard m;
  testing::internal::CaptureStderr();
  EXPECT_EQ(0, ClassMessageOrWarn(MSG_ADD_DIALOG, nullptr, &w, m.get()));
  EXPECT_NE(std::string::npos,
            testing::internal::GetCapturedStderr().find("Undef Function in MSG_ADD_DIALOG"));
  // The first capture has been ended by reading it, which has to happen before a new one starts:
  // googletest allows one active capture per stream.
  testing::internal::CaptureStderr();
  // The same type does answer this message, so the sender has nothing to report and stderr must
  // stay silent.
  EXPECT_EQ(1, ClassMessageOrWarn(MSG_FREE_DATA, nullptr, &w, m.get()));
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
}

TEST(MenuTypes, AnswerOneWithoutEffectAndZeroToTheRest) {
  for (int32_t typ : {12, 13}) {
    WidRec w{};
    w.Typ = typ;
    // Walks the message codes as consecutive integers, so a code inserted between these two
    // constants is tested too and must also be answered with 1. The message record is null
    // throughout, which means the menu types must answer without touching it.
    for (int msg = MSG_GET_CALLBACKS; msg <= MSG_GET_CBS_TYPE; msg++)
      EXPECT_EQ(1, ClassMessage(msg, nullptr, &w, nullptr)) << typ << " " << msg;
    EXPECT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, &w, nullptr));
    for (int msg : {MSG_GET_DEFAULT_CALLBACK, MSG_NEW, MSG_FREE_DATA, MSG_SET_POSITION})
      EXPECT_EQ(0, ClassMessage(msg, nullptr, &w, nullptr)) << typ << " " << msg;
  }
  WidRec popup{};
  popup.Typ = 13;
  EXPECT_EQ(1, ClassMessage(MSG_ADD_WIDGET, nullptr, &popup, nullptr));
}

/* ---- base handler answers ------------------------------------------------ */

TEST(BaseHandler, CallbackAnswersOnABlankRecord) {
  WidRec w{};
  w.Typ = 1;
  MsgGuard m;
  ASSERT_EQ(1, ClassMessage(MSG_GET_DEFAULT_CALLBACK, nullptr, &w, m.get()));
  EXPECT_STREQ("activateCallback", m->text);

  /* The call-data members of a type that names none of its own. */
  w.Typ = WT_FRAME;

  // count is an output here, but an input for MSG_GET_CBS_MEMBER below, where it selects the
  // member.
  ASSERT_EQ(1, ClassMessage(MSG_GET_CBS_MEMBER_COUNT, nullptr, &w, m.get()));
  EXPECT_EQ(2, m->count);

  XmString items[2] = {};
  m->items = items;
  ASSERT_EQ(1, ClassMessage(MSG_GET_CBS_MEMBERS, nullptr, &w, m.get()));
  const char *members[] = {"int reason", "XEvent *event"};
  for (int i = 0; i < 2; i++) {
    char *text = nullptr;
    // XmStringGetLtoR allocates the text, so it is released with XtFree, and the compound string
    // the handler stored in the array is released separately.
    ASSERT_TRUE(XmStringGetLtoR(items[i], const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text));
    EXPECT_STREQ(members[i], text);
    XtFree(text);
    XmStringFree(items[i]);
  }
  const char *access[] = {"cbs->reason", "cbs->event"};
  // Members are numbered from 1: count 1 must give access[0], "cbs->reason", and count 2 gives
  // access[1], "cbs->event". With two members, count 3 is out of range and is answered with 0.
  for (int i = 1; i <= 2; i++) {
    m->count = i;
    // The slot still holds a string freed in the loop above. Clearing it makes the non-null check
    // below prove that this call stored a new one.
    items[0] = nullptr;
    ASSERT_EQ(1, ClassMessage(MSG_GET_CBS_MEMBER, nullptr, &w, m.get()));
    EXPECT_STREQ(access[i - 1], m->text);
    ASSERT_NE(nullptr, items[0]);
    XmStringFree(items[0]);
  }
  m->count = 3;
  EXPECT_EQ(0, ClassMessage(MSG_GET_CBS_MEMBER, nullptr, &w, m.get()));
  // The array is declared after the guard and so goes out of scope first. Clearing the pointer
  // keeps the message record from holding a dangling one when the guard is destroyed.
  m->items = nullptr;

  // Called directly, the base handler names itself "manager"; sent through ClassMessage, the same
  // frame record would be answered "frame".
  ASSERT_EQ(1, ManagerClassMessage(MSG_GET_CLASS_NAME, nullptr, &w, m.get()));
  EXPECT_STREQ("manager", m->text);
  EXPECT_EQ(1, ClassMessage(MSG_GENERATE_WIDGET, nullptr, &w, m.get()));
}

TEST(BaseHandler, NewNamesTheRecordAfterItsClass) {
  WidRec w{};
  w.Typ = 2;
  // The ID is allocated with the debug allocator because the test later frees it with DbgFree.
  // Being already set, it must survive MSG_NEW, while the empty ResName is filled from the class
  // name of type 2.
  w.ID = DbgStrdup("keep", __FILE__, __LINE__);
  MsgGuard m;
  ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, &w, m.get()));
  EXPECT_STREQ("list", w.ResName);
  EXPECT_STREQ("keep", w.ID);
  EXPECT_EQ(1, w.Active);
  EXPECT_EQ(nullptr, m->text); /* the record took the answer */
  DbgFree(w.ID, __FILE__, __LINE__);
  DbgFree(w.ResName, __FILE__, __LINE__);

  /* A type that names no class gets "Quon" and a variable name. */
  WidRec menu{};
  menu.Typ = 12;
  // ManagerNew is called directly because MSG_NEW sent to type 12 is answered with 0 before
  // anything is filled in. It also has to cope with a null message record.
  EXPECT_EQ(1, ManagerNew(&menu, nullptr));
  EXPECT_STREQ("Quon", menu.ResName);
  EXPECT_NE(nullptr, menu.ID);
  DbgFree(menu.ID, __FILE__, __LINE__);
  DbgFree(menu.ResName, __FILE__, __LINE__);
}

/* ---- placing through the parent container -------------------------------- */

struct Reached {
  // One call seen by a recording handler: the table slot it was installed in, the message it
  // received and the position code at that moment, or -1 when it came without a message record.
  int32_t handlerType;
  int msg;
  int state;
};
// Record is a plain function with no object to write to, so the calls are collected here in
// arrival order. SetUp empties the list before each placing test.
std::vector<Reached> g_reached;

// Each Typ makes a separate function, so the number compiled into it tells which table slot was
// reached. It answers 1, which lets Send show that the handler's answer is passed back.
template <int32_t Typ>
int Record(int msg, Widget, WidRec *, MsgRec *m) {
  g_reached.push_back({Typ, msg, m ? m->state : -1});
  return 1;
}

class Placing : public ::testing::Test {
 protected:
  void SetUp() override {
    g_reached.clear();
    // SetClassHandler hands back the handler it replaces. A braced list is evaluated left to
    // right, so saved_ holds 1002, 1003, 1007 and 1005 in that order, and TearDown relies on these
    // indices.
    saved_ = {SetClassHandler(1002, Record<1002>), SetClassHandler(1003, Record<1003>),
              SetClassHandler(1007, Record<1007>), SetClassHandler(1005, Record<1005>)};
  }
  // The handler table outlives the fixture, so without this step later tests in the same process
  // would reach the recording handlers.
  void TearDown() override {
    SetClassHandler(1002, saved_[0]);
    SetClassHandler(1003, saved_[1]);
    SetClassHandler(1007, saved_[2]);
    SetClassHandler(1005, saved_[3]);
  }
  /* A child that chooses no position code of its own (a frame record) in a
     container of the given type. */
  int Send(int32_t parentType, int msg, int state) {
    // The container's own record has its Owner set to the container itself, and the child's Owner
    // is that same container. The parent type is thus reached as child.Owner->Self->Typ.
    WidRec self{};
    self.Typ = parentType;
    CtRec ct{};
    ct.Self = &self;
    self.Owner = &ct;
    WidRec child{};
    child.Typ = WT_FRAME;
    child.Owner = &ct;
    MsgRec m{};
    m.state = state;
    int result = ClassMessage(msg, nullptr, &child, &m);
    last_state_ = m.state;
    return result;
  }
  std::vector<ClassHandler> saved_;
  int last_state_ = 0;
};

TEST_F(Placing, PositionMessagesGoToTheParentContainersHandler) {
  // The four sends are checked by index afterwards. Container types 2002 and 2004 have no recorder
  // of their own and must arrive at the one for 1003, while 1005 gets the row-column message.
  EXPECT_EQ(1, Send(1002, MSG_SET_POSITION, 0));
  EXPECT_EQ(1, Send(2002, MSG_SET_POSITION, 3));
  EXPECT_EQ(1, Send(1005, MSG_GENERATE_POSITION, 5));
  EXPECT_EQ(1, Send(2004, MSG_GENERATE_POSITION, 3));
  ASSERT_EQ(4u, g_reached.size());
  EXPECT_EQ(1002, g_reached[0].handlerType);
  EXPECT_EQ(MSG_STATIC_POSITION, g_reached[0].msg);
  EXPECT_EQ(POS_XYWH, g_reached[0].state); /* 0 becomes 4 */
  EXPECT_EQ(1003, g_reached[1].handlerType);
  EXPECT_EQ(MSG_DYNAMIC_POSITION, g_reached[1].msg);
  EXPECT_EQ(POS_BOX_CHILD, g_reached[1].state); /* whatever the child chose */
  EXPECT_EQ(MSG_ROWCOL_GENERATE_POSITION, g_reached[2].msg);
  EXPECT_EQ(5, g_reached[2].state);
  EXPECT_EQ(1003, g_reached[3].handlerType);
  EXPECT_EQ(MSG_DYNAMIC_GENERATE_POSITION, g_reached[3].msg);
  EXPECT_EQ(3, g_reached[3].state); /* generation keeps the box child's code */
}

TEST_F(Placing, RadioBoxesAndScrolledWindows) {
  for (int32_t radio : {1004, 1009}) {
    // Radio boxes answer 1 although none of the four recording handlers is called, so a caller
    // sees success with nothing placed or written.
    EXPECT_EQ(1, Send(radio, MSG_SET_POSITION, 0));
    EXPECT_EQ(1, Send(radio, MSG_GENERATE_POSITION, 0));
  }
  EXPECT_TRUE(g_reached.empty());
  /* A scrolled window places nothing but generates its child's position. */
  EXPECT_EQ(0, Send(1007, MSG_SET_POSITION, 0));
  EXPECT_TRUE(g_reached.empty());
  EXPECT_EQ(1, Send(1007, MSG_GENERATE_POSITION, 0));
  ASSERT_EQ(1u, g_reached.size());
  EXPECT_EQ(MSG_STATIC_GENERATE_POSITION, g_reached[0].msg);
}

TEST_F(Placing, MissingRecordAndUnknownParentWarn) {
  WidRec child{};
  child.Typ = WT_FRAME;
  testing::internal::CaptureStderr();
  EXPECT_EQ(0, ClassMessage(MSG_SET_POSITION, nullptr, &child, nullptr));
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find(
                                   "ManagerSetPosition: MSG is NULL !!!"));
  testing::internal::CaptureStderr();
  // A frame is not one of the container kinds that can place a child, so the request is answered
  // with 0 and a warning.
  EXPECT_EQ(0, Send(WT_FRAME, MSG_GENERATE_POSITION, 0));
  EXPECT_NE(std::string::npos,
            testing::internal::GetCapturedStderr().find("ERROR IN ManagerGeneratePosition"));
}

/* ---- background pixmaps -------------------------------------------------- */

TEST(BackgroundPixmap, GeneratedForBothIncludeModes) {
  WidRec w{};
  w.Typ = 1002;
  MsgRec m{};
  Output none;
  m.file = none.file();
  // Without a pixmap name nothing is written, not even the opening brace of the block.
  ManagerGenerateBackgroundPixmap(&m, &w);
  EXPECT_EQ("", none.text());

  // With IncPix set, the generated code refers to the pixmap by its bare name: "/x/y/stone.xpm"
  // loses its directory and extension and becomes "stone".
  char path[] = "/x/y/stone.xpm";
  w.BgPixmap = path;
  w.IncPix = 1;
  Output inc;
  m.file = inc.file();
  ManagerGenerateBackgroundPixmap(&m, &w);
  std::string text = inc.text();
  EXPECT_NE(std::string::npos,
            text.find("                                     stone, &BackgroundPixmap, NULL, NULL);\n"))
      << text;
  EXPECT_NE(std::string::npos,
            text.find("    if (status != XpmSuccess) BackgroundPixmap = (Pixmap) NULL;\n"));
  EXPECT_EQ(0u, text.find("  {\n    Pixmap BackgroundPixmap;\n\n    int status;"));

  // The path holds a quote and a backslash. Inside the generated C string each needs a backslash
  // in front, so a"b\c is written as a\"b\\c.
  char quoted[] = "/x/a\"b\\c.xpm";
  w.BgPixmap = quoted;
  w.IncPix = 0;
  Output load;
  m.file = load.file();
  ManagerGenerateBackgroundPixmap(&m, &w);
  EXPECT_EQ(
      "  {\n    Pixmap BackgroundPixmap;\n\n"
      "    BackgroundPixmap = QLoadXPM(parent,\"/x/a\\\"b\\\\c.xpm\");\n\n"
      "    if (!(BackgroundPixmap)) XtWarning(\"Wrong pixmap\");\n"
      "    else {\n"
      "      XtSetArg(args[n], XmNbackgroundPixmap, BackgroundPixmap); n++;\n"
      "    }\n"
      "  }\n",
      load.text());
}

/* ---- form attachments: generated lines ----------------------------------- */

/* A dynamic form inside another container, with its children. */
struct FormTree {
  // The two Self records and the containers point at each other, and the children are chained from
  // form.Widgets through Next. These are addresses of the struct's own members, so a copied or
  // moved FormTree would still point into the old one; build it where it is used.
  WidRec outerSelf{};
  CtRec outer{};
  WidRec formSelf{};
  CtRec form{};
  WidRec a{}, b{};
  AttRec att{};
  char idA[8] = "wa";
  char idB[8] = "wb";

  FormTree() {
    outerSelf.Typ = 1002;
    outer.Self = &outerSelf;
    outerSelf.Owner = &outer;
    formSelf.Typ = 1003;
    form.Self = &formSelf;
    form.Parent = &outer;
    formSelf.Owner = &form;
    outer.Subs = &form;
    a.Typ = 1;
    b.Typ = 1;
    a.Owner = b.Owner = &form;
    a.ID = idA;
    b.ID = idB;
    form.Widgets = &a;
    a.Next = &b;
  }
};

// Joins the answer and the written text, so one comparison covers both: "1:" means handled with
// nothing to write, "0:" means the attachment was not taken.
std::string Dynamic(WidRec *w, int side) {
  Output out;
  MsgRec m{};
  m.file = out.file();
  int r = DynamicGenerateAttachment(w, side, &m);
  return std::to_string(r) + ":" + out.text();
}

TEST(Attachments, GeneratedLinesOfEachKind) {
  FormTree t;
  t.b.Att[ATT_LEFT] = &t.att;
  // For ATTACH_POSITION the offset field carries the position and the position field carries the
  // offset: 50 and 4 give XmNtopPosition 50 and XmNtopOffset 4. A zero offset gets no line. The
  // widget kind answers 1 without text, because its lines are written later by
  // ManagerGenerateAttachment.
  const struct {
    int side, type, offset, position;
    const char *lines;
  } cases[] = {
      {ATT_LEFT, ATTACH_POSITION, 30, 0,
       "1:  XtSetArg(args[n], XmNleftAttachment, XmATTACH_POSITION); n++;\n"
       "  XtSetArg(args[n], XmNleftPosition, 30); n++;\n"},
      {ATT_TOP, ATTACH_POSITION, 50, 4,
       "1:  XtSetArg(args[n], XmNtopAttachment, XmATTACH_POSITION); n++;\n"
       "  XtSetArg(args[n], XmNtopPosition, 50); n++;\n"
       "  XtSetArg(args[n], XmNtopOffset, 4); n++;\n"},
      {ATT_RIGHT, ATTACH_FORM, 7, 0,
       "1:  XtSetArg(args[n], XmNrightAttachment, XmATTACH_FORM); n++;\n"
       "  XtSetArg(args[n], XmNrightOffset, 7); n++;\n"},
      {ATT_BOTTOM, ATTACH_OPPOSITE_FORM, 0, 0,
       "1:  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_OPPOSITE_FORM); n++;\n"},
      {ATT_LEFT, ATTACH_NONE, 0, 0, "1:  XtSetArg(args[n], XmNleftAttachment, XmATTACH_NONE); n++;\n"},
      {ATT_RIGHT, ATTACH_NONE, 0, 0,
       "1:  XtSetArg(args[n], XmNrightAttachment, XmATTACH_NONE); n++;\n"
       "  XtSetArg(args[n], XmNwidth, 40); n++;\n"},
      {ATT_BOTTOM, ATTACH_NONE, 0, 0,
       "1:  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_NONE); n++;\n"
       "  XtSetArg(args[n], XmNheight, 25); n++;\n"},
      {ATT_LEFT, ATTACH_WIDGET, 3, 0, "1:"},
      {ATT_LEFT, 3, 0, 0, "0:"},
      {ATT_LEFT, 10, 0, 0, "0:"},
  };
  // An unattached right or bottom side needs a size instead, taken from the rectangle: width 50 -
  // 10 = 40 and height 30 - 5 = 25. An unattached left side writes neither.
  t.b.Left = 10;
  t.b.Right = 50;
  t.b.Top = 5;
  t.b.Bottom = 30;
  for (const auto &c : cases) {
    // All four sides are cleared first, so the side of an earlier case cannot influence the
    // current one.
    t.b.Att[ATT_LEFT] = t.b.Att[ATT_RIGHT] = t.b.Att[ATT_TOP] = t.b.Att[ATT_BOTTOM] = nullptr;
    t.b.Att[c.side] = &t.att;
    t.att = AttRec{c.type, c.offset, c.position, t.idA};
    EXPECT_EQ(c.lines, Dynamic(&t.b, c.side)) << c.side << " " << c.type;
  }
  t.b.Att[ATT_LEFT] = nullptr;
  EXPECT_EQ("0:", Dynamic(&t.b, ATT_LEFT));
}

TEST(Attachments, WidgetKindsAreWrittenAfterAllWidgetsExist) {
  FormTree t;
  t.att = AttRec{ATTACH_OPPOSITE_WIDGET, 6, 0, t.idA};
  t.b.Att[ATT_TOP] = &t.att;
  EXPECT_EQ(1, ManagerHasWidgetAttachment(&t.b));
  EXPECT_EQ(0, ManagerHasWidgetAttachment(&t.a));
  Output out;
  EXPECT_EQ(1, ManagerGenerateAttachment(&t.b, ATT_TOP, out.file()));
  EXPECT_EQ(
      "  XtSetArg(args[n], XmNtopOffset, 6); n++;\n"
      "  XtSetArg(args[n], XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET); n++;\n"
      "  XtSetArg(args[n], XmNtopWidget, wa); n++;\n",
      out.text());

  /* A bottom widget attachment to an identifier nobody has. */
  char gone[] = "gone";
  AttRec lost{ATTACH_WIDGET, 0, 0, gone};
  t.a.Att[ATT_BOTTOM] = &lost;
  // This test looks at the attachment kind alone. It answers 1 even though no sibling is called
  // "gone"; the missing name shows up during generation, which then answers 0 and writes nothing.
  EXPECT_EQ(1, ManagerHasWidgetAttachment(&t.a));
  Output none;
  EXPECT_EQ(0, ManagerGenerateAttachment(&t.a, ATT_BOTTOM, none.file()));
  EXPECT_EQ("", none.text());
  /* A form kind is not the generator's. */
  AttRec form{ATTACH_FORM, 0, 0, nullptr};
  t.a.Att[ATT_BOTTOM] = &form;
  EXPECT_EQ(0, ManagerGenerateAttachment(&t.a, ATT_BOTTOM, none.file()));
  /* A sub-container is found by its own record's ID, and a container's
     siblings are looked up in its parent container. */
  WidRec innerSelf{};
  innerSelf.Typ = 1002;
  CtRec inner{};
  inner.Self = &innerSelf;
  inner.Parent = &t.form;
  // The sub-container's record is owned by the sub-container itself. Its siblings are therefore
  // found through inner.Parent, the form, and that is how "wb" leads to t.b.
  innerSelf.Owner = &inner;
  char innerId[] = "inner";
  innerSelf.ID = innerId;
  t.form.Subs = &inner;
  EXPECT_EQ(&innerSelf, ManagerFindAttachedWidget(&t.a, "inner"));
  EXPECT_EQ(&t.b, ManagerFindAttachedWidget(&innerSelf, "wb"));
  EXPECT_EQ(nullptr, ManagerFindAttachedWidget(&t.a, "theForm"));
}

/* A widget of a dialog's root form attached to the dialog's menu bar is
   attached to the bar, not to the bar's first entry. */
TEST(Attachments, TheMenuBarIsGeneratedAsItself) {
  WidRec rootSelf{}, entry{}, w{};
  CtRec root{};
  rootSelf.Typ = 1003;
  root.Self = &rootSelf;
  rootSelf.Owner = &root;
  char entryId[] = "fileEntry", barId[] = "PulldownMenu", wId[] = "list";
  entry.Typ = WT_MENUBUTTON;
  entry.ID = entryId;
  MenuRec bar{barId, nullptr, &entry};
  DlgRec dlg{};
  dlg.Containers = &root;
  dlg.MenuBar = &bar;
  PrjRec prj{};
  prj.Dialogs = &dlg;
  w.Typ = 1;
  w.ID = wId;
  w.Owner = &root;
  root.Widgets = &w;
  AttRec att{ATTACH_WIDGET, 0, 0, barId};
  w.Att[ATT_TOP] = &att;
  // The menu bar belongs to the dialog, not to the root form, so the lookup goes through the
  // current project. The previous project is kept because prj lives on this test's stack.
  PrjRec *before = GetCurrentProject();
  SetCurrentProject(&prj);
  Output out;
  // EXPECT rather than ASSERT, so that a failure here still reaches the line that restores the
  // project.
  EXPECT_EQ(1, ManagerGenerateAttachment(&w, ATT_TOP, out.file()));
  SetCurrentProject(before);
  EXPECT_EQ(
      "  XtSetArg(args[n], XmNtopAttachment, XmATTACH_WIDGET); n++;\n"
      "  XtSetArg(args[n], XmNtopWidget, PulldownMenu); n++;\n",
      out.text());
}

/* ---- form attachments: live appliers ------------------------------------- */

class LiveAttachments : public ::testing::Test {
 protected:
  // Gives the record tree real widgets. For plain buttons Live and Outer are the same widget; they
  // differ for a scrolled list, as a later test shows.
  void SetUp() override {
    form_ = XmCreateForm(quontest::Toplevel(), const_cast<char *>("attForm"), nullptr, 0);
    t_.formSelf.Live = form_;
    t_.a.Live = XmCreatePushButton(form_, const_cast<char *>("a"), nullptr, 0);
    t_.b.Live = XmCreatePushButton(form_, const_cast<char *>("b"), nullptr, 0);
    t_.a.Outer = t_.a.Live;
    t_.b.Outer = t_.b.Live;
    XtManageChild(t_.a.Live);
    XtManageChild(t_.b.Live);
    XtManageChild(form_);
  }
  // Destroying the form also destroys its children, including widgets that a test created under
  // it.
  void TearDown() override { XtDestroyWidget(form_); }
  // Motif stores attachment kinds as unsigned char, and XtGetValues copies exactly the resource's
  // own size. Resources of other sizes, such as positions, offsets and widths, are read with an
  // explicit size instead.
  long Int(Widget w, const char *name) { return quontest::GetIntResource(w, name, sizeof(unsigned char)); }
  FormTree t_;
  Widget form_ = nullptr;
};

TEST_F(LiveAttachments, EachKindReadsBack) {
  // The right side is unattached below, so the width must come from the rectangle: 83 - 33 = 50.
  t_.b.Left = 33;
  t_.b.Right = 83;
  AttRec left{ATTACH_POSITION, 30, 0, nullptr};
  AttRec top{ATTACH_WIDGET, 4, 0, t_.idA};
  AttRec right{ATTACH_NONE, 0, 0, nullptr};
  t_.b.Att[ATT_LEFT] = &left;
  t_.b.Att[ATT_TOP] = &top;
  t_.b.Att[ATT_RIGHT] = &right;
  ManagerApplyAttachments(&t_.formSelf);
  Widget b = t_.b.Live;
  EXPECT_EQ(XmATTACH_POSITION, Int(b, XmNleftAttachment));
  EXPECT_EQ(30, quontest::GetIntResource(b, XmNleftPosition, sizeof(int)));
  EXPECT_EQ(XmATTACH_WIDGET, Int(b, XmNtopAttachment));
  EXPECT_EQ(4, quontest::GetIntResource(b, XmNtopOffset, sizeof(int)));
  Widget sibling = nullptr;
  XtVaGetValues(b, XmNtopWidget, &sibling, nullptr);
  EXPECT_EQ(t_.a.Live, sibling);
  EXPECT_EQ(XmATTACH_NONE, Int(b, XmNrightAttachment));
  EXPECT_EQ(50, quontest::GetIntResource(b, XmNwidth, sizeof(Dimension)));
}

TEST_F(LiveAttachments, NoneSetsGeometryOnlyInTheFullBuild) {
  AttRec form{ATTACH_FORM, 0, 0, nullptr};
  t_.b.Att[ATT_LEFT] = &form;
  ManagerApplyAttachment(&t_.b, ATT_LEFT);
  ASSERT_EQ(XmATTACH_FORM, Int(t_.b.Live, XmNleftAttachment));

  /* With the right side attached the form keeps a left side of none. */
  XtVaSetValues(t_.b.Live, XmNrightAttachment, XmATTACH_FORM, nullptr);
  AttRec none{ATTACH_NONE, 0, 0, nullptr};
  t_.b.Att[ATT_LEFT] = &none;
  EXPECT_EQ(1, DynamicApplyAttachment(&t_.b, ATT_LEFT));
  EXPECT_EQ(XmATTACH_NONE, Int(t_.b.Live, XmNleftAttachment));
  // Puts the left side back to the form so that the second applier has something to change;
  // otherwise the check would pass on the value left by the first.
  XtVaSetValues(t_.b.Live, XmNleftAttachment, XmATTACH_FORM, nullptr);
  ManagerApplyAttachment(&t_.b, ATT_LEFT);
  EXPECT_EQ(XmATTACH_NONE, Int(t_.b.Live, XmNleftAttachment));

  /* The geometry part, on a widget whose parent lays nothing out. */
  Widget board = XmCreateBulletinBoard(quontest::Toplevel(), const_cast<char *>("board"), nullptr, 0);
  WidRec loose{};
  loose.Typ = 1;
  loose.Left = 17;
  loose.Live = loose.Outer = XmCreatePushButton(board, const_cast<char *>("loose"), nullptr, 0);
  loose.Att[ATT_LEFT] = &none;
  // Starts x at 90, away from the record's Left of 17. DynamicApplyAttachment must leave it at 90,
  // and ManagerApplyAttachment must then move it to 17.
  XtVaSetValues(loose.Live, XmNx, 90, nullptr);
  EXPECT_EQ(1, DynamicApplyAttachment(&loose, ATT_LEFT));
  EXPECT_EQ(90, quontest::GetIntResource(loose.Live, XmNx, sizeof(Position)));
  ManagerApplyAttachment(&loose, ATT_LEFT);
  EXPECT_EQ(17, quontest::GetIntResource(loose.Live, XmNx, sizeof(Position)));
  XtDestroyWidget(board);
}

TEST_F(LiveAttachments, AMissingSiblingIsSkipped) {
  char gone[] = "gone";
  AttRec lost{ATTACH_WIDGET, 0, 0, gone};
  t_.b.Att[ATT_TOP] = &lost;
  // A recognisable starting attachment. If an applier wrote anything before finding out that the
  // sibling is missing, the kind read back would no longer be XmATTACH_POSITION.
  XtVaSetValues(t_.b.Live, XmNtopAttachment, XmATTACH_POSITION, XmNtopPosition, 7, nullptr);
  EXPECT_EQ(0, DynamicApplyAttachment(&t_.b, ATT_TOP));
  ManagerApplyAttachment(&t_.b, ATT_TOP);
  EXPECT_EQ(XmATTACH_POSITION, Int(t_.b.Live, XmNtopAttachment));
}

TEST_F(LiveAttachments, AScrolledListIsAttachedThroughItsOuterWidget) {
  WidRec list{};
  list.Typ = 501;
  list.Owner = &t_.form;
  list.Live = XmCreateScrolledList(form_, const_cast<char *>("list"), nullptr, 0);
  // XmCreateScrolledList returns the list, but the form's child is the scrolled window around it.
  // Form constraints take effect on that parent, so the record keeps it as Outer.
  list.Outer = XtParent(list.Live);
  XtManageChild(list.Live);
  // Linked after b so that ManagerApplyAttachments, which is given just the form's record, reaches
  // the list through the chain of children.
  t_.b.Next = &list;
  AttRec left{ATTACH_FORM, 12, 0, nullptr};
  AttRec top{ATTACH_FORM, 0, 0, nullptr};
  list.Att[ATT_LEFT] = &left;
  list.Att[ATT_TOP] = &top;
  ManagerApplyAttachments(&t_.formSelf);
  EXPECT_EQ(XmATTACH_FORM, Int(list.Outer, XmNleftAttachment));
  EXPECT_EQ(12, quontest::GetIntResource(list.Outer, XmNleftOffset, sizeof(int)));
  EXPECT_EQ(1, DynamicApplyAttachment(&list, ATT_TOP));
  EXPECT_EQ(XmATTACH_FORM, Int(list.Outer, XmNtopAttachment));
  // The list is a child of the scrolled window, not of the form, so it has no form constraint of
  // its own to read back.
  EXPECT_NE(XmATTACH_FORM, Int(list.Live, XmNtopAttachment));
}

}  // namespace
