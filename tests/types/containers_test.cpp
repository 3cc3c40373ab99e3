// The row-column, radio-box, paned-window and scrolled-window containers:
// their answers, project-file keys and generated code, and on the private
// Xvfb their live containers, pages and the paned window's pane editor.
#include "types/pagekit.h"
#include "designer/disp.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/codewriter.h"
#include "model/destroy.h"
#include "model/delete.h"
#include "model/fileops.h"
#include "model/panes.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/listtext.h"
#include "support/xtest.h"
#include "typepage.h"
#include "types/manager.h"
#include "types/paned.h"
#include "types/payload.h"
#include "types/radio.h"
#include "types/rowcol.h"
#include "types/swin.h"
#include "types/typetable.h"
#include <Xm/DrawingA.h>
#include <Xm/List.h>
#include <Xm/XQuon.h>
#include <Xm/PanedW.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ScrolledW.h>
#include <Xm/ToggleB.h>

#include <functional>
#include <string>
#include <vector>

using namespace treetest;
using quontest::prjbytes::operator+;

namespace {

// The live tests below loop over these five types. IsClass treats any type it has no case for as a
// row column, so a new entry of another widget class needs a case there too.
const int kTypes[] = {WT_ROWCOL, WT_RADIO, WT_RADIO_NEW, WT_PANED, WT_SWIN};

// An unanswered message gives "(none)" and an answered one without text gives "", so a failed
// comparison tells the two apart. The text is copied into the returned string while the message
// record still exists.
std::string Answer(int msg, WidRec *w) {
  MsgGuard m;
  if (!ClassMessage(msg, nullptr, w, m.get())) return "(none)";
  return m->text ? m->text : "";
}

// The number comes back in the message's count field; the return value of ClassMessage says
// something else and is dropped here.
int Count(int msg, WidRec *w) {
  MsgGuard m;
  ClassMessage(msg, nullptr, w, m.get());
  return m->count;
}

// The caller supplies the array and puts its length in count before sending. Since there is room
// for exactly n strings, n has to match what the type reports through the corresponding count
// message.
std::vector<std::string> Items(int msg, int n, WidRec *w) {
  MsgGuard m;
  m->items = static_cast<XmString *>(DbgMalloc(sizeof(XmString) * static_cast<size_t>(n), "test", 0));
  m->count = n;
  EXPECT_EQ(1, ClassMessage(msg, nullptr, w, m.get()));
  return quontest::TakeTexts(m->items, n);
}

TEST(ContainerTypes, AnswersOfEachType) {
  struct Case {
    int typ;
    const char *className, *cbsType, *defaultCallback;
    int callbacks, members;
  };
  // The two radio types share class name and callback count but need separate rows: WT_RADIO has
  // the plain callback struct with 2 members and simpleCallback, WT_RADIO_NEW the row-column
  // struct with 5 members and entryCallback.
  const Case cases[] = {
      {WT_ROWCOL, "rowColumn", "XmRowColumnCallbackStruct", "simpleCallback", 6, 5},
      {WT_RADIO, "rowColumn", "XmAnyCallbackStruct", "simpleCallback", 6, 2},
      {WT_RADIO_NEW, "rowColumn", "XmRowColumnCallbackStruct", "entryCallback", 6, 5},
      {WT_PANED, "panedWindow", "XmAnyCallbackStruct", "destroyCallback", 2, 2},
      {WT_SWIN, "scrolledWindow", "XmAnyCallbackStruct", "destroyCallback", 2, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    WidRec w{};
    // Only the type is set, all else is zero: these questions have to be answerable from the type
    // code, without payload, owner or live widget.
    w.Typ = c.typ;
    EXPECT_EQ(c.className, Answer(MSG_GET_CLASS_NAME, &w));
    EXPECT_EQ(c.cbsType, Answer(MSG_GET_CBS_TYPE, &w));
    EXPECT_EQ(c.defaultCallback, Answer(MSG_GET_DEFAULT_CALLBACK, &w));
    EXPECT_EQ(c.callbacks, Count(MSG_GET_CALLBACK_COUNT, &w));
    EXPECT_EQ(c.members, Count(MSG_GET_CBS_MEMBER_COUNT, &w));
    // No message record is passed, so a handler has to turn down a message it does not answer
    // without reading through m.
    EXPECT_EQ(0, ClassMessage(MSG_NONE, nullptr, &w, nullptr));
    std::vector<std::string> callbacks = Items(MSG_GET_CALLBACKS, c.callbacks, &w);
    EXPECT_EQ("destroyCallback", callbacks.front());
    // First and last entry together catch a list that is shifted or cut short: six names run from
    // destroyCallback to unmapCallback, two names from destroyCallback to helpCallback.
    EXPECT_EQ(c.callbacks == 6 ? "unmapCallback" : "helpCallback", callbacks.back());
    MsgGuard m;
    // Here count is an input, the position of the wanted member counted from 1. Position 5 gives
    // "cbs->callbackstruct", the fifth entry of the row-column member list checked below, and
    // position 2 gives "cbs->event".
    m->count = c.members;
    EXPECT_EQ(1, ClassMessage(MSG_GET_CBS_MEMBER, nullptr, &w, m.get()));
    EXPECT_EQ(c.members == 5 ? "cbs->callbackstruct" : "cbs->event", std::string(m->text));
  }
  WidRec rowcol{};
  rowcol.Typ = WT_ROWCOL;
  EXPECT_EQ((std::vector<std::string>{"destroyCallback", "entryCallback", "helpCallback",
                                      "mapCallback", "simpleCallback", "unmapCallback"}),
            Items(MSG_GET_CALLBACKS, 6, &rowcol));
  EXPECT_EQ((std::vector<std::string>{"int reason", "XEvent *event", "Widget widget",
                                      "char *data", "char *callbackstruct"}),
            Items(MSG_GET_CBS_MEMBERS, 5, &rowcol));
  WidRec swin{};
  swin.Typ = WT_SWIN;
  EXPECT_EQ(4, Count(MSG_GET_HELPFUNC_COUNT, &swin));
  std::vector<std::string> helpers = Items(MSG_GET_HELPFUNCS, 4, &swin);
  // A find result of 0 means the text starts with this declaration; what follows the first
  // parameter is left open.
  EXPECT_EQ(0u, helpers[2].find("XmScrolledWindowSetAreas(Widget w,"));
}

/* A container of the type as a dialog's root or inside a static form. */
struct Tree {
  CtRec *root = Ct("form1", WT_STATIC, 0, 0, 600, 600);
  // Only the form is freed here. A container made outside the tree, like "r" in the next test,
  // needs its own FreeContainer.
  ~Tree() { FreeContainer(root); }
  // Right and Bottom are 0, so the container has no extent yet. That lets the next test see
  // whether MSG_NEW fills one in.
  CtRec *Add(int typ, const char *id = "c") { return Sub(root, Ct(id, typ, 10, 20, 0, 0)); }
};

TEST(ContainerTypes, NewGivesTheDefaults) {
  struct Case {
    int typ;
    std::vector<int> words; /* payload after MSG_NEW */
    int rootFrame, subFrame;
    const char *resName;
    int right; /* Right of a container without extent */
  };
  // The words follow the order of the project-file keys. A row column starts with adjust 0,
  // columns 1, orientation 1 and packing 2. In a paned window word 0 is the pane order, followed
  // by item count 0, maximum 1000, minimum 1 and spacing 8.
  const Case cases[] = {
      {WT_ROWCOL, {0, 1, 1, 2}, 0, 1, "rowColumn", 500},
      {WT_RADIO, {1}, 1, 1, "rowColumn", 500},
      {WT_RADIO_NEW, {1}, 1, 1, "rowColumn", 500},
      {WT_PANED, {0, 0, 1000, 1, 8}, 1, 1, "panedWindow", 0},
      {WT_SWIN, {500, 500, 1, 0, 0, 0}, 0, 0, "scrolledWindow", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    Tree t;
    // This container has no parent, while the other one sits in the form. Only the row column
    // tells them apart: no frame as a root, a frame as a sub-container.
    CtRec *root = Ct("r", c.typ, 0, 0, 0, 0);
    CtRec *sub = t.Add(c.typ);
    for (CtRec *ct : {root, sub}) {
      // The name is emptied first, so that the check below sees what MSG_NEW wrote and not a name
      // the record already had.
      DBG_REPLACE(&ct->Self->ResName, "");
      ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, ct->Self, nullptr));
      for (size_t i = 0; i < c.words.size(); i++)
        EXPECT_EQ(c.words[i], PayloadInt(ct->Self, static_cast<int>(i))) << "word " << i;
      EXPECT_EQ(c.right, ct->Self->Right);
      EXPECT_EQ(1, ct->Self->Active);
      // Only the start of the resource name is compared, so anything the type appends to it does
      // not matter here.
      EXPECT_EQ(0, std::string(ct->Self->ResName).find(c.resName));
    }
    EXPECT_EQ(c.rootFrame, root->ShowFrame) << "root";
    EXPECT_EQ(c.subFrame, sub->ShowFrame) << "sub-container";
    FreeContainer(root);
  }
}

/* ---- project-file keys ---------------------------------------------------- */

class ContainerKeys : public quontest::TypeKeysTest {
 protected:
  /* The file holds the records between the header and the end mark. */
  void WriteFile(const quontest::Bytes &records) {
    using namespace quontest::prjbytes;
    quontest::WriteBytes(path_, Header() + records + EndMark());
  }
  // The counterpart of WriteFile: it cuts the header and the end mark off again, so the result can
  // be compared directly with the records a test put together. The file must be at least as long
  // as those two parts.
  quontest::Bytes Body() {
    using namespace quontest::prjbytes;
    quontest::Bytes all = quontest::ReadBytes(path_);
    size_t end = all.size() - EndMark().size();
    return quontest::Bytes(all.begin() + PRJ_HEADER_SIZE, all.begin() + static_cast<long>(end));
  }
};

quontest::Bytes IntRecord(const char *key, uint32_t v) {
  using namespace quontest::prjbytes;
  return Key(key) + Int(v);
}

TEST_F(ContainerKeys, KeysInOrderAndBackToTheSameBytes) {
  struct Case {
    int typ;
    std::vector<std::pair<const char *, int>> keys;
  };
  // The keys stand in file order. The saved bytes are compared as a whole, so swapping two entries
  // fails the test even when both values load correctly. Both radio types use the same key,
  // Radio.Orientation.
  const Case cases[] = {
      {WT_ROWCOL,
       {{"Rowcol.AdjustLast", 1}, {"Rowcol.NumColumns", 3}, {"Rowcol.Orientation", 2},
        {"Rowcol.Packing", 3}}},
      {WT_RADIO, {{"Radio.Orientation", 2}}},
      {WT_RADIO_NEW, {{"Radio.Orientation", 1}}},
      {WT_PANED,
       {{"Paned.ItemCount", 4}, {"Paned.Maximum", 900}, {"Paned.Minimum", 5},
        {"Paned.Spacing", 12}}},
      {WT_SWIN,
       {{"Scrolled.Width", 800}, {"Scrolled.Height", 300}, {"Scrolled.VisPolicy", 1},
        {"Scrolled.ScrPolicy", 0}, {"Scrolled.SbDisplayPolicy", 1}, {"Scrolled.SbPlacing", 3}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    quontest::Bytes expected;
    for (auto &k : c.keys) expected = expected + IntRecord(k.first, static_cast<uint32_t>(k.second));
    WriteFile(expected);
    WidRec w{};
    w.Typ = c.typ;
    ASSERT_EQ(0, Load(&w));
    // Key i lands in payload word i, except in a paned window, where everything moves up by one:
    // Paned.Maximum is key 1 and its 900 is read from word 2.
    int first = c.typ == WT_PANED ? 1 : 0; /* after the pane order */
    for (size_t i = 0; i < c.keys.size(); i++)
      EXPECT_EQ(c.keys[i].second, PayloadInt(&w, first + static_cast<int>(i))) << c.keys[i].first;
    Save(&w);
    EXPECT_EQ(expected, Body());
    // The record itself is on the stack, so it is just its payload that has to be given back here.
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  }
}

TEST_F(ContainerKeys, MissingKeys) {
  /* No row-column key is required: the defaults. */
  WriteFile({});
  WidRec rowcol{};
  rowcol.Typ = WT_ROWCOL;
  // The words start at 7 so that the values checked below must come from the load. In a zeroed
  // record the adjust word would be 0 even if the load had not touched it.
  for (int i = 0; i < 4; i++) SetPayloadInt(&rowcol, i, 7);
  EXPECT_EQ(0, Load(&rowcol));
  EXPECT_EQ(0, PayloadInt(&rowcol, ROWCOL_ADJUST_WORD));
  EXPECT_EQ(1, PayloadInt(&rowcol, ROWCOL_COLUMNS_WORD));
  EXPECT_EQ(1, PayloadInt(&rowcol, ROWCOL_ORIENTATION_WORD));
  // The default for an absent key differs from that of a new container: MSG_NEW stores packing 2,
  // a file without the key gives 1.
  EXPECT_EQ(1, PayloadInt(&rowcol, ROWCOL_PACKING_WORD)) << "tight";

  /* The others end the read at the first key that is absent. */
  struct Case {
    int typ;
    quontest::Bytes records;
  };
  // The missing key sits at a different place in each row: the radio box lacks its single key, the
  // first paned row its leading item count, the second its closing spacing, and the scrolled
  // window its closing placement. Keys that were read before the gap do not save the load from
  // returning -1.
  const Case cases[] = {
      {WT_RADIO_NEW, {}},
      {WT_PANED, IntRecord("Paned.Maximum", 1000)},
      {WT_PANED, IntRecord("Paned.ItemCount", 0) + IntRecord("Paned.Maximum", 1000) +
                     IntRecord("Paned.Minimum", 1)},
      {WT_SWIN, IntRecord("Scrolled.Width", 1) + IntRecord("Scrolled.Height", 2) +
                    IntRecord("Scrolled.VisPolicy", 1) + IntRecord("Scrolled.ScrPolicy", 0) +
                    IntRecord("Scrolled.SbDisplayPolicy", 0)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    WriteFile(c.records);
    WidRec w{};
    w.Typ = c.typ;
    EXPECT_EQ(-1, Load(&w));
  }
}

TEST_F(ContainerKeys, OlderPaneItemRecordsAreDropped) {
  // The item count in the file is 2 in every round, while 0, 1 or 3 item records follow. The
  // reader must therefore skip by key and not by that count. With three, the values 40, 41 and 42
  // stand before Paned.Maximum and must not end up in its word.
  for (int items : {0, 1, 3}) {
    quontest::Bytes records = IntRecord("Paned.ItemCount", 2);
    for (int i = 0; i < items; i++) records = records + IntRecord("Paned.Items", 40 + i);
    WriteFile(records + IntRecord("Paned.Maximum", 700) + IntRecord("Paned.Minimum", 3) +
              IntRecord("Paned.Spacing", 9));
    WidRec w{};
    w.Typ = WT_PANED;
    ASSERT_EQ(0, Load(&w)) << items;
    // The count is loaded as it stands in the file, whatever number of item records came after it.
    EXPECT_EQ(2, PayloadInt(&w, 1));
    EXPECT_EQ(700, PayloadInt(&w, 2));
    EXPECT_EQ(3, PayloadInt(&w, 3));
    EXPECT_EQ(9, PayloadInt(&w, 4));
  }
}

/* ---- generated code ------------------------------------------------------ */

class ContainerCode : public ::testing::Test {
 protected:
  void SetUp() override {
    prj = Prj();
    dlg = Append(&prj->Dialogs, Dlg("Main"));
    root = Append(&dlg->Containers, Ct("form1", WT_STATIC, 0, 0, 600, 600));
    SetCurrentProject(prj);
  }
  void TearDown() override {
    // The current project is cleared before the model is freed, so that nothing is left pointing
    // at it. The dialog and the form hang below prj and are not freed on their own.
    SetCurrentProject(nullptr);
    FreeProject(prj);
  }
  /* A container of the type in the root form at 10,20 - 210,170. */
  CtRec *Add(int typ, const char *id, CtRec *parent = nullptr) {
    CtRec *ct = Sub(parent ? parent : root, Ct(id, typ, 10, 20, 210, 170));
    // The extent given above survives MSG_NEW, unlike the empty one in NewGivesTheDefaults, where
    // a row column gets a Right of 500. The widths expected in the generated code depend on that.
    ClassMessage(MSG_NEW, nullptr, ct->Self, nullptr);
    return ct;
  }
  // Right and Bottom are edges, not sizes: 85 - 5 gives the width 80 and 36 - 6 the height 30 that
  // ChildrenOfTheContainers expects.
  WidRec *Child(CtRec *ct, const char *id) {
    WidRec *w = Put(ct, W(id, WT_PUSH));
    w->Left = 5;
    w->Top = 6;
    w->Right = 85;
    w->Bottom = 36;
    return w;
  }
  // Sends one code-writing message and returns the text it wrote. state tells which kind of root
  // is being written, 0 for a container inside another. In these tests manage 0 gives the
  // XtManageChild line and manage 4 leaves it out.
  std::string Generate(int msg, WidRec *w, int state = 0, int manage = 0) {
    return quontest::Written([&](FILE *f) {
      MsgGuard m;
      m->file = f;
      m->dialog = dlg;
      m->state = state;
      m->manage = manage;
      EXPECT_EQ(1, ClassMessage(msg, nullptr, w, m.get()));
    });
  }
  /* The frame's own code, as its type writes it, and the reset after it. */
  std::string Frame(CtRec *ct) { return Generate(MSG_GENERATE_WIDGET, ct->Frame) + "  n=0;\n"; }

  PrjRec *prj;
  DlgRec *dlg;
  CtRec *root;
};

// The position and size lines of a container made by Add: 210 - 10 = 200 wide and 170 - 20 = 150
// high. Types differ in where these lines stand: before the row column's own resources, but after
// the scrolled window's.
const char kInFrame[] =
    "  XtSetArg(args[n], XmNx, 10); n++;\n"
    "  XtSetArg(args[n], XmNy, 20); n++;\n"
    "  XtSetArg(args[n], XmNwidth, 200); n++;\n"
    "  XtSetArg(args[n], XmNheight, 150); n++;\n";

TEST_F(ContainerCode, RowColumnFramedAndAsRoot) {
  CtRec *none = Add(WT_ROWCOL, "loose");
  // All four words are moved off their defaults of 2, 0, 1 and 1, so a line that ignored the
  // record would show up in the comparison.
  SetPayloadInt(none->Self, ROWCOL_PACKING_WORD, 3);
  SetPayloadInt(none->Self, ROWCOL_ADJUST_WORD, 1);
  SetPayloadInt(none->Self, ROWCOL_COLUMNS_WORD, 2);
  SetPayloadInt(none->Self, ROWCOL_ORIENTATION_WORD, 2);
  // The text is compared character by character, so uneven spacing such as "XmNnumColumns,2" or
  // "FALSE )" belongs to the expected output and cannot be tidied here alone. The container's
  // parent is the frame, whose variable is the container's name with "Frame" added.
  EXPECT_EQ(Frame(none) + kInFrame +
                "  XtSetArg(args[n], XmNadjustLast, TRUE); n++;\n"
                "  XtSetArg(args[n], XmNnumColumns,2); n++;\n"
                "  XtSetArg(args[n], XmNorientation, XmHORIZONTAL); n++;\n"
                "  XtSetArg(args[n], XmNpacking, 3); n++;\n"
                "  XtSetArg(args[n], XmNresizeHeight, FALSE ); n++;\n"
                "  XtSetArg(args[n], XmNresizeWidth, FALSE); n++;\n"
                "  loose = XmCreateRowColumn(looseFrame, \"loose\", args, n);\n"
                "  XtManageChild(loose);\n\n",
            Generate(MSG_GENERATE_WIDGET, none->Self));

  /* A root: no frame, on "parent" in the main dialog's creation and on
     "MainShell" otherwise; without packing no resize lines. */
  CtRec *top = Append(&dlg->Containers, Ct("top", WT_ROWCOL, 0, 0, 300, 200));
  ClassMessage(MSG_NEW, nullptr, top->Self, nullptr);
  // Even with the flag set the expected text has no frame code and names the dialog's parent
  // directly. The paned window behaves differently as a main root, see
  // PanedWindowFramedAlsoAsMainRoot.
  top->ShowFrame = 1;
  SetPayloadInt(top->Self, ROWCOL_PACKING_WORD, 3);
  // Apart from packing these are the defaults of MSG_NEW: adjust 0 is written as FALSE, one
  // column, and orientation 1 as XmVERTICAL.
  const std::string rootLines =
      "  XtSetArg(args[n], XmNadjustLast, FALSE); n++;\n"
      "  XtSetArg(args[n], XmNnumColumns,1); n++;\n"
      "  XtSetArg(args[n], XmNorientation, XmVERTICAL); n++;\n"
      "  XtSetArg(args[n], XmNpacking, 3); n++;\n";
  EXPECT_EQ(rootLines + "  top = XmCreateRowColumn(parent, \"top\", args, n);\n",
            Generate(MSG_GENERATE_WIDGET, top->Self, GEN_MAIN_ROOT, 4));
  top->ShowFrame = 0;
  EXPECT_EQ(rootLines + "  top = XmCreateRowColumn(MainShell, \"top\", args, n);\n"
                        "  XtManageChild(top);\n\n",
            Generate(MSG_GENERATE_WIDGET, top->Self, GEN_OTHER_ROOT));
  // With packing 1 the resize lines are back in a root. Packing 3 leaves them out there, although
  // the framed row column above writes them with the same packing.
  SetPayloadInt(top->Self, ROWCOL_PACKING_WORD, 1);
  EXPECT_NE(std::string::npos,
            Generate(MSG_GENERATE_WIDGET, top->Self, GEN_OTHER_ROOT).find("XmNresizeWidth"));
}

TEST_F(ContainerCode, ChildrenOfTheContainers) {
  const std::string size =
      "  XtSetArg(args[n], XmNwidth, 80); n++;\n"
      "  XtSetArg(args[n], XmNheight, 30); n++;\n";
  struct Case {
    int typ;
    int packing;
    std::string lines;
  };
  // A row column with packing 3 leaves its children where they are put, so they get x and y as
  // well as a size. With packing 1 or 2 it arranges them itself and the size is enough, as in a
  // paned window. Children of a radio box get neither.
  const Case cases[] = {
      {WT_ROWCOL, 3,
       "  XtSetArg(args[n], XmNx, 5); n++ ;\n  XtSetArg(args[n], XmNy, 6); n++ ;\n" + size},
      {WT_ROWCOL, 1, size},
      {WT_ROWCOL, 2, size},
      {WT_RADIO, 0, ""},
      {WT_RADIO_NEW, 0, ""},
      {WT_PANED, 0, size},
  };
  for (const Case &c : cases) {
    // Type and packing are folded into one number for the failure message: the last digit is the
    // packing, which tells the three row-column rows apart.
    SCOPED_TRACE(c.typ * 10 + c.packing);
    CtRec *ct = Add(c.typ, "box");
    if (c.typ == WT_ROWCOL) SetPayloadInt(ct->Self, ROWCOL_PACKING_WORD, c.packing);
    WidRec *child = Child(ct, "b");
    EXPECT_EQ(c.lines, Generate(MSG_GENERATE_POSITION, child));
    /* A container child is placed the same way. */
    CtRec *inner = Add(WT_ROWCOL, "inner", ct);
    // A container's rectangle is split over two records: the frame holds Left and Top, the
    // container itself Right and Bottom. The code writer has to combine them, 85 - 5 = 80 and 36 -
    // 6 = 30, to reach the same lines as for the plain child.
    inner->Frame->Left = 5;
    inner->Frame->Top = 6;
    inner->Self->Right = 85;
    inner->Self->Bottom = 36;
    EXPECT_EQ(c.lines, Generate(MSG_GENERATE_POSITION, inner->Self));
    // Each container is unlinked before it is freed, so its parent's list keeps no pointer to a
    // dead record. The inner one goes first, while the box that holds it still exists.
    UnlinkContainer(inner);
    FreeContainer(inner);
    UnlinkContainer(ct);
    FreeContainer(ct);
  }
}

TEST_F(ContainerCode, RadioBox) {
  CtRec *radio = Add(WT_RADIO_NEW, "radio");
  // A radio box writes its orientation as the stored number, where the row column writes a Motif
  // name.
  SetPayloadInt(radio->Self, RADIO_ORIENTATION_WORD, 2);
  EXPECT_EQ(Frame(radio) + kInFrame +
                "  XtSetArg(args[n], XmNorientation, 2 ); n++;\n"
                "  XtSetArg(args[n], XmNresizeWidth, FALSE); n++;\n"
                "  XtSetArg(args[n], XmNresizeHeight, FALSE); n++;\n"
                "  radio = XmCreateRadioBox(radioFrame, \"radio\", args, n);\n"
                "  XtManageChild(radio);\n\n",
            Generate(MSG_GENERATE_WIDGET, radio->Self));
  // Without the frame the position, size and resize lines disappear as well, and the box is
  // created directly in the form.
  radio->ShowFrame = 0;
  EXPECT_EQ("  XtSetArg(args[n], XmNorientation, 2 ); n++;\n"
            "  radio = XmCreateRadioBox(form1, \"radio\", args, n);\n",
            Generate(MSG_GENERATE_WIDGET, radio->Self, 0, 4));
}

TEST_F(ContainerCode, PanedWindowFramedAlsoAsMainRoot) {
  CtRec *paned = Append(&dlg->Containers, Ct("panes", WT_PANED, 0, 0, 300, 200));
  ClassMessage(MSG_NEW, nullptr, paned->Self, nullptr);
  EXPECT_EQ(Frame(paned) + "  panes = XmCreatePanedWindow(panesFrame, \"panes\", args, n);\n"
                           "  XtManageChild(panes);\n\n",
            Generate(MSG_GENERATE_WIDGET, paned->Self, GEN_MAIN_ROOT))
      << "the defaults write no lines; no position inside the frame";
  paned->ShowFrame = 0;
  // Words 2, 3 and 4 are maximum, minimum and spacing. Each differs from its default of 1000, 1
  // and 8 and so gets a line. A spacing of 0 is a real value here, not a missing one.
  SetPayloadInt(paned->Self, 2, 999);
  SetPayloadInt(paned->Self, 3, 2);
  SetPayloadInt(paned->Self, 4, 0);
  EXPECT_EQ("  XtSetArg(args[n], XmNpaneMaximum, 999); n++;\n"
            "  XtSetArg(args[n], XmNpaneMinimum, 2); n++;\n"
            "  XtSetArg(args[n], XmNspacing, 0); n++;\n"
            "  panes = XmCreatePanedWindow(MainShell, \"panes\", args, n);\n"
            "  XtManageChild(panes);\n\n",
            Generate(MSG_GENERATE_WIDGET, paned->Self, GEN_OTHER_ROOT));
}

TEST_F(ContainerCode, ScrolledWindowLines) {
  CtRec *swin = Add(WT_SWIN, "sw");
  const std::string automatic = "  XtSetArg(args[n], XmNscrollingPolicy,XmAUTOMATIC); n++;\n";
  struct Case {
    int placing, display;
    std::string lines;
  };
  // Placement 0 and display policy 1, Motif's XmAS_NEEDED, write no line, so the first row has
  // just the scrolling policy. When both lines are due, the placement comes first. A scrolled
  // window has no frame by default, hence form1 as parent.
  const Case cases[] = {
      {0, 1, automatic},
      {0, 0, automatic + "  XtSetArg(args[n], XmNscrollBarDisplayPolicy, XmSTATIC); n++;\n"},
      {1, 1, automatic + "  XtSetArg(args[n], XmNscrollBarPlacement, 1); n++;\n"},
      {3, 0, automatic + "  XtSetArg(args[n], XmNscrollBarPlacement, 3); n++;\n"
                         "  XtSetArg(args[n], XmNscrollBarDisplayPolicy, XmSTATIC); n++;\n"},
  };
  for (const Case &c : cases) {
    SetPayloadInt(swin->Self, SWIN_PLACEMENT_WORD, c.placing);
    SetPayloadInt(swin->Self, SWIN_DISPLAY_POLICY_WORD, c.display);
    EXPECT_EQ(c.lines + "  sw = XmCreateScrolledWindow(form1, \"sw\", args, n);\n"
                        "  XtManageChild(sw);\n\n",
              Generate(MSG_GENERATE_WIDGET, swin->Self));
  }
  // The payload still holds the last row of the table, placement 3 and display policy 0, so both
  // lines are expected again, now between the frame's code and the position.
  swin->ShowFrame = 1;
  EXPECT_EQ(Frame(swin) + automatic + "  XtSetArg(args[n], XmNscrollBarPlacement, 3); n++;\n"
                                      "  XtSetArg(args[n], XmNscrollBarDisplayPolicy, XmSTATIC); n++;\n" +
                kInFrame + "  sw = XmCreateScrolledWindow(swFrame, \"sw\", args, n);\n",
            Generate(MSG_GENERATE_WIDGET, swin->Self, 0, 4));
  /* The work window gets its size only. */
  CtRec *work = Add(WT_DRAW_CONT, "work", swin);
  work->Frame->Left = 0;
  work->Frame->Top = 0;
  work->Self->Right = 800;
  work->Self->Bottom = 300;
  EXPECT_EQ("  XtSetArg(args[n], XmNwidth, 800); n++;\n"
            "  XtSetArg(args[n], XmNheight, 300); n++;\n",
            Generate(MSG_GENERATE_POSITION, work->Self));
  Dimension width = 0, height = 0;
  // The size differs from the 800 x 300 of the work window's own record, which shows that
  // SwinGetWorkAreaSize reads the payload of the scrolled window around it.
  SetPayloadInt(swin->Self, SWIN_WIDTH_WORD, 640);
  SetPayloadInt(swin->Self, SWIN_HEIGHT_WORD, 480);
  EXPECT_EQ(1, SwinGetWorkAreaSize(work->Self, &width, &height));
  EXPECT_EQ(640, width);
  EXPECT_EQ(480, height);
  // The scrolled window sits in a static form, so there is no work area to report and the answer
  // is 0.
  EXPECT_EQ(0, SwinGetWorkAreaSize(swin->Self, &width, &height)) << "not inside a scrolled window";
}

/* ---- live containers and pages ----------------------------------------- */

/* Stand-in of the drawing-area container (the work window): a drawing area
   inside its frame. */
int FakeDrawCont(int msg, Widget parent, WidRec *w, MsgRec *m) {
  switch (msg) {
    case MSG_NEW:
      return 1;
    case MSG_CREATE_WIDGET: {
      // The frame has to exist first, as it is the parent of the drawing area. If it cannot be
      // made, the message fails before Live is set.
      Widget frame = ManagerCreateFrame(parent, w, m);
      if (!frame) return 0;
      w->Live = XmCreateDrawingArea(frame, const_cast<char *>("work"), nullptr, 0);
      return 1;
    }
    case MSG_ADD_WIDGET: {
      CtRec *ct = w->Owner;
      // The frame record is brought up by its own type, and its widget then becomes the parent of
      // the drawing area. Live must be stored before ManagerAddContainer, because the record is
      // all that function is given.
      if (!ClassMessage(MSG_ADD_WIDGET, parent, ct->Frame, m)) return 0;
      w->Live = XmCreateDrawingArea(ct->Frame->Live, const_cast<char *>("work"), nullptr, 0);
      return ManagerAddContainer(w);
    }
    default:
      return ClassFallback(WT_DRAW_CONT, msg, parent, w, m);
  }
}

/* The root static form of the test dialog is the test's form. */
class LiveContainers : public quontest::TypeDialogTest {
 protected:
  void SetUp() override {
    TypeDialogTest::SetUp();
    before_ = SetClassHandler(WT_DRAW_CONT, FakeDrawCont);
  }
  void TearDown() override {
    SetClassHandler(WT_DRAW_CONT, before_);
    TypeDialogTest::TearDown();
  }
  // Differs from the Add of the code tests: the container's own Left and Top are set too, and the
  // frame record gets MSG_NEW, so both records are filled before widgets are made from them.
  CtRec *Add(int typ, const char *id, CtRec *parent = nullptr) {
    CtRec *ct = Sub(parent ? parent : root, Ct(id, typ, 10, 20, 210, 170));
    ct->Self->Left = 10;
    ct->Self->Top = 20;
    ClassMessage(MSG_NEW, nullptr, ct->Frame, nullptr);
    ClassMessage(MSG_NEW, nullptr, ct->Self, nullptr);
    return ct;
  }
  /* The push button with the catalogue text under the widget. */
  static Widget Button(Widget w, int id) {
    // The catalogue number is read from the button's user data and not from its label, so the
    // search does not depend on the wording. It goes depth first and returns the first match.
    if (XmIsPushButton(w)) {
      XtPointer data = nullptr;
      XtVaGetValues(w, XmNuserData, &data, nullptr);
      if (reinterpret_cast<intptr_t>(data) == id) return w;
    }
    // Only composites have XmNchildren, so the search ends here for other widgets. The array
    // returned by XtVaGetValues belongs to the widget and must not be freed.
    if (!XtIsComposite(w)) return nullptr;
    WidgetList children = nullptr;
    Cardinal count = 0;
    XtVaGetValues(w, XmNchildren, &children, XmNnumChildren, &count, nullptr);
    for (Cardinal i = 0; i < count; i++)
      if (Widget found = Button(children[i], id)) return found;
    return nullptr;
  }
  ClassHandler before_ = nullptr;
};

// The default covers the row column and both radio types, because a Motif radio box is a row
// column with XmNradioBehavior switched on.
bool IsClass(int typ, Widget w) {
  switch (typ) {
    case WT_PANED:
      return XmIsPanedWindow(w);
    case WT_SWIN:
      return XmIsScrolledWindow(w);
    default:
      return XmIsRowColumn(w);
  }
}

TEST_F(LiveContainers, BareContainerInItsFrame) {
  for (int typ : kTypes) {
    SCOPED_TRACE(typ);
    CtRec *ct = Add(typ, "bare");
    WidRec *old = ct->Frame;
    // With its frame record taken away, the container has to come up with one of its own during
    // MSG_CREATE_WIDGET.
    ct->Frame = nullptr;
    MsgGuard m;
    ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, ct->Self, m.get()));
    // If the handler set no frame, the old record goes back; if it did, the old one is freed.
    // Either way the container ends up with one frame record, which FreeContainer can then deal
    // with.
    ct->Frame = ct->Frame ? ct->Frame : old;
    if (ct->Frame != old) FreeWidget(old);
    ASSERT_NE(nullptr, ct->Frame) << "a frame record";
    ASSERT_NE(nullptr, ct->Frame->Live);
    EXPECT_EQ(WT_FRAME, ct->Frame->Typ);
    ASSERT_NE(nullptr, ct->Self->Live);
    EXPECT_TRUE(IsClass(typ, ct->Self->Live));
    EXPECT_EQ(ct->Frame->Live, XtParent(ct->Self->Live));
    EXPECT_EQ(form_, XtParent(ct->Frame->Live));
    if (typ == WT_RADIO || typ == WT_RADIO_NEW) {
      EXPECT_TRUE(quontest::GetIntResource(ct->Self->Live, XmNradioBehavior, sizeof(Boolean)));
    }
    if (typ == WT_SWIN) {
      /* The work window: made once, 500 x 500, as the work window. */
      ASSERT_NE(nullptr, ct->Subs);
      WidRec *work = ct->Subs->Self;
      EXPECT_EQ(WT_DRAW_CONT, work->Typ);
      EXPECT_EQ(500, work->Right);
      EXPECT_EQ(500, work->Bottom);
      EXPECT_EQ(nullptr, ct->Subs->Next);
      Widget shown = nullptr;
      XtVaGetValues(ct->Self->Live, XmNworkWindow, &shown, nullptr);
      // The drawing area lies inside a frame, and that frame is the direct child of the scrolled
      // window. So the frame is what XmNworkWindow has to name.
      EXPECT_EQ(ct->Subs->Frame->Live, shown);
      EXPECT_EQ(XtParent(ct->Self->Live), ct->Self->Outer);
    }
    // Destroying the frame takes the container inside it along. The events this causes are handled
    // by Pump before the records are unlinked and freed.
    XtDestroyWidget(ct->Frame->Live);
    quontest::Pump();
    UnlinkContainer(ct);
    FreeContainer(ct);
  }
}

TEST_F(LiveContainers, FullRebuildWithChildrenAndSubContainers) {
  for (int typ : kTypes) {
    SCOPED_TRACE(typ);
    CtRec *ct = Add(typ, "box");
    /* Without packing the row column keeps the sizes it is given. */
    SetPayloadInt(ct->Self, ROWCOL_PACKING_WORD, 3);
    if (typ == WT_RADIO || typ == WT_RADIO_NEW) {
      /* A radio box takes toggle buttons only. */
      ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, ct->Self, nullptr));
      EXPECT_TRUE(XtIsManaged(ct->Self->Live));
      EXPECT_EQ(ct->Frame->Live, XtParent(ct->Self->Live));
      XtDestroyWidget(ct->Frame->Live);
      quontest::Pump();
      UnlinkContainer(ct);
      FreeContainer(ct);
      // The rest of the loop needs a push button and an inner container as children, so the radio
      // types are done at this point.
      continue;
    }
    WidRec *child = Put(ct, W("child", WT_PUSH));
    child->Left = 3;
    child->Top = 4;
    child->Right = 83;
    child->Bottom = 34;
    CtRec *inner = Add(WT_ROWCOL, "inner", ct);
    if (typ == WT_PANED) {
      // A paned window keeps a pane order besides the lists of widgets and sub-containers. Put and
      // Add fill only those lists, so both children are appended to the order by hand.
      PanedAppend(ct->Self, child);
      PanedAppend(ct->Self, inner->Self);
    }
    if (typ == WT_SWIN) {
      /* A scrolled window holds its work window only. */
      UnlinkContainer(inner);
      FreeContainer(inner);
      inner = Add(WT_DRAW_CONT, "work", ct);
      Put(inner, W("label", WT_PUSH));
      UnlinkWidget(child);
      FreeWidget(child);
      // From here child and inner stand for the label and the work window around it, so the checks
      // after the rebuild can be shared by the remaining types.
      child = inner->Widgets;
    }
    ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, ct->Self, nullptr));
    quontest::Pump();
    ASSERT_NE(nullptr, ct->Self->Live);
    EXPECT_TRUE(IsClass(typ, ct->Self->Live));
    EXPECT_TRUE(XtIsManaged(ct->Self->Live));
    EXPECT_EQ(ct->Frame->Live, XtParent(ct->Self->Live));
    ASSERT_NE(nullptr, child->Live);
    EXPECT_TRUE(XtIsManaged(child->Live));
    ASSERT_NE(nullptr, inner->Frame->Live);
    if (typ == WT_SWIN) {
      Widget shown = nullptr;
      XtVaGetValues(ct->Self->Live, XmNworkWindow, &shown, nullptr);
      EXPECT_EQ(inner->Frame->Live, shown) << "set again on every rebuild";
    } else {
      // A plain widget is a direct child of the container, while a sub-container hangs there by
      // its frame.
      EXPECT_EQ(ct->Self->Live, XtParent(child->Live));
      EXPECT_EQ(ct->Self->Live, XtParent(inner->Frame->Live));
    }
    if (typ == WT_ROWCOL) {
      quontest::Geometry g = quontest::WindowGeometry(child->Live);
      EXPECT_EQ(80u, g.width) << "the size of the record";
      EXPECT_EQ(30u, g.height);
      /* A new size is applied, a position is not. */
      child->Left = 40;
      // Left goes from 3 to 40 and Right from 83 to 140, so the new width is 140 - 40 = 100. Top
      // and Bottom stay, and with them the height of 34 - 4 = 30.
      child->Right = 140;
      MsgGuard m;
      ASSERT_EQ(1, ClassMessage(MSG_SET_POSITION, nullptr, child, m.get()));
      quontest::Pump();
      g = quontest::WindowGeometry(child->Live);
      EXPECT_EQ(100u, g.width);
      EXPECT_EQ(30u, g.height);
      EXPECT_NE(40, g.x);
    }
    XtDestroyWidget(ct->Frame->Live);
    quontest::Pump();
    UnlinkContainer(ct);
    FreeContainer(ct);
  }
}

TEST_F(LiveContainers, FrameThatCannotBeAddedIsReported) {
  const std::pair<int, const char *> cases[] = {
      {WT_ROWCOL, "ERROR IN MSG_ADD_WIDGET (rowcol)"}, {WT_RADIO, "ERROR IN MSG_ADD_WIDGET (radio)"},
      {WT_RADIO_NEW, "ERROR IN MSG_ADD_WIDGET (radio)"}, {WT_PANED, "ERROR IN MSG_ADD_WIDGET (paned)"},
      {WT_SWIN, "ERROR IN MSG_ADD_WIDGET (swin)"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first);
    CtRec *ct = Add(c.first, "broken");
    ct->Frame->Typ = 0; /* no type answers it */
    testing::internal::CaptureStderr();
    EXPECT_EQ(0, ClassMessage(MSG_ADD_WIDGET, form_, ct->Self, nullptr));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find(c.second));
    // Without its frame the container must not be created either. As nothing is live, only the
    // records need cleaning up.
    EXPECT_EQ(nullptr, ct->Self->Live);
    UnlinkContainer(ct);
    FreeContainer(ct);
  }
}

TEST_F(LiveContainers, RowColumnPage) {
  CtRec *ct = Add(WT_ROWCOL, "rc");
  DispSetCommand(MODE_NEW);
  {
    // The ID is emptied so that the page for a new container has to propose one, which the check
    // of the ID field below relies on.
    DBG_REPLACE(&ct->Self->ID, "");
    quontest::TypePage page(form_);
    ASSERT_EQ(1, page.Open(ct->Self));
    EXPECT_TRUE(XmToggleButtonGetState(page.rec.VerticalToggle));
    // MSG_NEW stored packing 2, yet in MODE_NEW the page opens on the first toggle, which stands
    // for packing 1. In MODE_EDIT further down the record's own packing is shown.
    EXPECT_TRUE(XmToggleButtonGetState(page.rec.StyleToggles[0])) << "tight";
    EXPECT_TRUE(XtIsSensitive(XtParent(page.rec.PageToggle)));
    EXPECT_NE("", quontest::TypePage::Text(page.rec.IdField));
    XtDestroyWidget(page.form);
  }
  /* A root: the frame group is insensitive. */
  CtRec *top = Append(&dlg->Containers, Ct("top", WT_ROWCOL, 0, 0, 300, 200));
  ClassMessage(MSG_NEW, nullptr, top->Self, nullptr);
  {
    quontest::TypePage page(form_);
    ASSERT_EQ(1, page.Open(top->Self));
    EXPECT_FALSE(XtIsSensitive(XtParent(page.rec.PageToggle)));
    XtDestroyWidget(page.form);
  }

  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, ct->Self, nullptr));
  DispSetCommand(MODE_EDIT);
  // Zero columns is out of range for the page. The correction is expected in the record as soon as
  // the page opens, before anything is applied, and the scale then shows the same 1.
  SetPayloadInt(ct->Self, ROWCOL_COLUMNS_WORD, 0);
  SetPayloadInt(ct->Self, ROWCOL_PACKING_WORD, 3);
  SetPayloadInt(ct->Self, ROWCOL_ORIENTATION_WORD, 2);
  quontest::TypePage page(form_);
  ASSERT_EQ(1, page.Open(ct->Self));
  EXPECT_EQ(1, PayloadInt(ct->Self, ROWCOL_COLUMNS_WORD)) << "corrected when the page opens";
  int value = 0;
  XmScaleGetValue(page.rec.PageField, &value);
  EXPECT_EQ(1, value);
  // The toggle index is the packing less one: packing 3 selects toggle 2, and toggle 1, chosen
  // below, is stored as 2.
  EXPECT_TRUE(XmToggleButtonGetState(page.rec.StyleToggles[2]));
  EXPECT_TRUE(XmToggleButtonGetState(page.rec.OrientationToggle));
  /* Column packing, four columns, no frame. */
  XmToggleButtonSetState(page.rec.StyleToggles[2], False, False);
  XmToggleButtonSetState(page.rec.StyleToggles[1], True, False);
  XmScaleSetValue(page.rec.PageField, 4);
  for (int shown : {0, 1}) {
    XmToggleButtonSetState(page.rec.PageToggle, shown ? True : False, False);
    page.Apply(ct->Self, ct->Self->Live);
    EXPECT_EQ(shown, ct->ShowFrame);
    // The frame widget stays in both rounds. Hiding it means a shadow thickness of 0, showing it a
    // thickness of 2.
    EXPECT_EQ(shown ? 2 : 0,
              quontest::GetIntResource(ct->Frame->Live, XmNshadowThickness, sizeof(Dimension)));
  }
  EXPECT_EQ(2, PayloadInt(ct->Self, ROWCOL_PACKING_WORD));
  EXPECT_EQ(4, PayloadInt(ct->Self, ROWCOL_COLUMNS_WORD));
  EXPECT_EQ(XmPACK_COLUMN,
            quontest::GetIntResource(ct->Self->Live, XmNpacking, sizeof(unsigned char)));
  // XtGetValues writes as many bytes as the resource's type has, so the size passed has to fit it:
  // a short for the columns, an unsigned char for the packing.
  EXPECT_EQ(4, quontest::GetIntResource(ct->Self->Live, XmNnumColumns, sizeof(short)));
}

TEST_F(LiveContainers, RadioPageKeepsTogglesForAnUnknownOrientation) {
  CtRec *ct = Add(WT_RADIO_NEW, "radio");
  DispSetCommand(MODE_EDIT);
  // 7 is no known orientation. The page then shows the vertical toggle, and applying it stores 1
  // in place of the 7.
  for (int orientation : {1, 2, 7}) {
    SCOPED_TRACE(orientation);
    SetPayloadInt(ct->Self, RADIO_ORIENTATION_WORD, orientation);
    quontest::TypePage page(form_);
    ASSERT_EQ(1, page.Open(ct->Self));
    EXPECT_EQ(orientation == 2, XmToggleButtonGetState(page.rec.OrientationToggle));
    EXPECT_EQ(orientation != 2, XmToggleButtonGetState(page.rec.VerticalToggle));
    XmToggleButtonSetState(page.rec.PageToggle, False, False);
    // The radio box was not brought up, so there is no widget to pass and the new values can only
    // go into the record.
    page.Apply(ct->Self, nullptr);
    EXPECT_EQ(orientation == 2 ? 2 : 1, PayloadInt(ct->Self, RADIO_ORIENTATION_WORD));
    EXPECT_EQ(0, ct->ShowFrame);
    XtDestroyWidget(page.form);
  }
}

TEST_F(LiveContainers, ScrolledWindowPage) {
  CtRec *ct = Add(WT_SWIN, "sw");
  // This also makes the work window record, whose size the page is expected to change further
  // down.
  ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, ct->Self, nullptr));
  ASSERT_NE(nullptr, ct->Subs);
  DispSetCommand(MODE_NEW);
  quontest::TypePage page(form_);
  ASSERT_EQ(1, page.Open(ct->Self));
  EXPECT_EQ("500", quontest::TypePage::Text(page.rec.PageFields[0]));
  EXPECT_EQ("500", quontest::TypePage::Text(page.rec.PageFields[1]));
  // The record still has display policy 0 from MSG_NEW. As with the row column, a page in MODE_NEW
  // opens with its own preset, and Apply then stores XmAS_NEEDED.
  EXPECT_TRUE(XmToggleButtonGetState(page.rec.ScrollPolicyToggles[1])) << "As needed";
  // The index of a placement toggle is not the stored value. Toggle 3 is saved as 0, Motif's
  // XmBOTTOM_RIGHT, while toggle 2 belongs to 2, XmBOTTOM_LEFT.
  EXPECT_TRUE(XmToggleButtonGetState(page.rec.PolicyToggles[3])) << "Bottom / Right";
  quontest::TypePage::SetText(page.rec.PageFields[0], "800");
  quontest::TypePage::SetText(page.rec.PageFields[1], "300");
  page.Apply(ct->Self, ct->Self->Live);
  EXPECT_EQ(1, ct->ShowFrame) << "the page shows the frame";
  EXPECT_EQ(0, PayloadInt(ct->Self, SWIN_PLACEMENT_WORD));
  EXPECT_EQ(XmAS_NEEDED, PayloadInt(ct->Self, SWIN_DISPLAY_POLICY_WORD));
  EXPECT_EQ(800, ct->Subs->Self->Right);
  EXPECT_EQ(300, ct->Subs->Self->Bottom);
  // Apply has just switched the frame on. It is turned off again so that the generated text
  // contains the scrolled window alone.
  ct->ShowFrame = 0;
  std::string code = quontest::Written([&](FILE *f) {
    MsgGuard m;
    m->file = f;
    ClassMessage(MSG_GENERATE_WIDGET, nullptr, ct->Self, m.get());
  });
  EXPECT_EQ("  XtSetArg(args[n], XmNscrollingPolicy,XmAUTOMATIC); n++;\n"
            "  sw = XmCreateScrolledWindow(form1, \"sw\", args, n);\n  XtManageChild(sw);\n\n",
            code);
  /* Editing: the placement and display toggles of the record. */
  SetPayloadInt(ct->Self, SWIN_PLACEMENT_WORD, 2);
  SetPayloadInt(ct->Self, SWIN_DISPLAY_POLICY_WORD, 0);
  DispSetCommand(MODE_EDIT);
  quontest::TypePage edit(form_);
  ASSERT_EQ(1, edit.Open(ct->Self));
  EXPECT_TRUE(XmToggleButtonGetState(edit.rec.PolicyToggles[2])) << "Bottom / Left";
  EXPECT_TRUE(XmToggleButtonGetState(edit.rec.ScrollPolicyToggles[0])) << "Static";
  EXPECT_EQ("800", quontest::TypePage::Text(edit.rec.PageFields[0]));
}

/* ---- the pane editor ----------------------------------------------------- */

class PaneEditor : public LiveContainers {
 protected:
  void SetUp() override {
    LiveContainers::SetUp();
    paned = Add(WT_PANED, "panes");
    // The paned window has to be live before the page opens, since the editor creates the inserted
    // panes inside it. The pane list must be known before FindOther runs, because that search
    // recognises the other list by comparing with it.
    ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, paned->Self, nullptr));
    DispSetCommand(MODE_EDIT);
    page = new quontest::TypePage(form_);
    ASSERT_EQ(1, page->Open(paned->Self));
    panes = page->rec.ItemList;
    types = FindOther(page->form);
  }
  void TearDown() override {
    // The page is on the heap because it is opened in SetUp and used until here. It goes before
    // the base class takes down the dialog it was opened in.
    delete page;
    LiveContainers::TearDown();
  }
  /* The insertion list: the list of the page that is not the pane list. */
  Widget FindOther(Widget w) {
    if (XmIsList(w) && w != panes) return w;
    if (!XtIsComposite(w)) return nullptr;
    WidgetList children = nullptr;
    Cardinal count = 0;
    XtVaGetValues(w, XmNchildren, &children, XmNnumChildren, &count, nullptr);
    for (Cardinal i = 0; i < count; i++)
      if (Widget found = FindOther(children[i])) return found;
    return nullptr;
  }
  Widget Push(int id) { return Button(page->form, id); }
  void Insert(const char *name) {
    std::vector<std::string> offered = quontest::ListItems(types);
    int pos = 1;
    while (pos <= static_cast<int>(offered.size()) && offered[pos - 1] != name) pos++;
    // List positions count from 1, hence the index pos - 1 in the search above. Passing True runs
    // the selection callback, so the page reacts as it would to a user's choice and enables the
    // button that is clicked next.
    XmListSelectPos(types, pos, True);
    ASSERT_TRUE(XtIsSensitive(Push(PANED_TAKE)));
    quontest::Click(Push(PANED_TAKE));
  }
  void SelectPane(int pos) { XmListSelectPos(panes, pos, True); }
  /* The pane list as the pane order shows it. */
  std::vector<std::string> OrderNames() {
    std::vector<std::string> names;
    // The order is an array that ends with a null entry, and the array itself may be null. Both
    // end the loop.
    WidRec **order = GetPaneOrder(paned->Self);
    for (int i = 0; order && order[i]; i++) names.push_back(PanedItemName(order[i]->Typ));
    return names;
  }

  CtRec *paned = nullptr;
  quontest::TypePage *page = nullptr;
  Widget panes = nullptr, types = nullptr;
};

TEST_F(PaneEditor, InsertsThePanesTypes) {
  EXPECT_EQ((std::vector<std::string>{"ArrowButton", "Drawing Area", "Dynamic Container",
                                      "Listbox", "PushButton", "Radio Container",
                                      "RowCol Container", "Scrolled Text", "Static Container"}),
            quontest::ListItems(types));
  for (int id : {PD_UP, PD_DELETE, PD_DOWN, PANED_TAKE}) EXPECT_FALSE(XtIsSensitive(Push(id)));
  testing::internal::CaptureStderr();
  /* Its callback alone, as no click reaches it while it is insensitive. */
  XtCallCallbacks(Push(PANED_TAKE), XmNactivateCallback, nullptr);
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("No selected item !"));

  // A container goes between two widgets because the model keeps the two kinds in separate lists.
  // Only the pane order can tell that the radio box is the second pane.
  Insert("ArrowButton");
  Insert("Radio Container");
  Insert("PushButton");
  EXPECT_EQ((std::vector<std::string>{"ArrowButton", "Radio Container", "PushButton"}),
            quontest::ListItems(panes));
  WidRec **order = GetPaneOrder(paned->Self);
  ASSERT_EQ(3, PaneCount(paned->Self));
  EXPECT_EQ(10, order[0]->Typ);
  EXPECT_EQ(WT_RADIO_NEW, order[1]->Typ);
  EXPECT_EQ(WT_PUSH, order[2]->Typ);
  /* Linked where they belong: widgets to the paned window, a container
     pane below it, 500 x 500. */
  EXPECT_EQ(paned, order[0]->Owner);
  EXPECT_EQ(order[0], paned->Widgets);
  ASSERT_NE(nullptr, paned->Subs);
  EXPECT_EQ(order[1], paned->Subs->Self);
  EXPECT_EQ(500, order[1]->Right);
  EXPECT_EQ(500, order[1]->Bottom);
  for (int i = 0; i < 3; i++) {
    ASSERT_NE(nullptr, order[i]->Live);
    EXPECT_TRUE(XtIsManaged(order[i]->Live));
  }
  EXPECT_EQ(paned->Self->Live, XtParent(paned->Subs->Frame->Live));

  /* A loaded 1004 pane is listed as a radio box; a scrolled window is
     listed but not offered. */
  order[1]->Typ = WT_RADIO;
  // The list is emptied first, so that what is compared afterwards comes from PanedListPanes
  // alone.
  XmListDeleteAllItems(panes);
  PanedListPanes(panes, paned->Self);
  EXPECT_EQ((std::vector<std::string>{"ArrowButton", "Radio Container", "PushButton"}),
            quontest::ListItems(panes));
  // The type the record was created with is put back before the test ends and its container is
  // freed.
  order[1]->Typ = WT_RADIO_NEW;
  EXPECT_STREQ("Scrolled Window", PanedItemName(WT_SWIN));
  // The whole name has to match. A name that is not known gives 10, the code of the arrow button
  // seen above, and not an error.
  EXPECT_EQ(10, PanedItemTypeCode("Scrolled Something"));
  EXPECT_EQ(WT_SWIN, PanedItemTypeCode("Scrolled Window"));
}

TEST_F(PaneEditor, UpDownAndDeleteActOnTheSelectedPosition) {
  /* Two panes of the same name: the list must follow the order. */
  Insert("ArrowButton");
  Insert("PushButton");
  Insert("ArrowButton");
  // The pane is remembered by its record, because two panes are called ArrowButton and the names
  // alone could not show which of them moved.
  WidRec *last = GetPaneOrder(paned->Self)[2];

  SelectPane(3);
  EXPECT_TRUE(XtIsSensitive(Push(PD_UP)));
  EXPECT_FALSE(XtIsSensitive(Push(PD_DOWN))) << "the last pane";
  EXPECT_TRUE(XtIsSensitive(Push(PD_DELETE)));
  // With A, P, B for the three panes, the first click gives A, B, P and the second B, A, P. Two
  // clicks on the down button lead back to A, P, B.
  quontest::Click(Push(PD_UP));
  EXPECT_EQ(last, GetPaneOrder(paned->Self)[1]);
  EXPECT_EQ(OrderNames(), quontest::ListItems(panes));
  // The selection moves along with the pane. The next click relies on this, as the buttons act on
  // the selected position.
  EXPECT_EQ(2, QListGetSelectedPos(panes));
  quontest::Click(Push(PD_UP));
  EXPECT_EQ(last, GetPaneOrder(paned->Self)[0]);
  EXPECT_EQ(OrderNames(), quontest::ListItems(panes));
  EXPECT_FALSE(XtIsSensitive(Push(PD_UP))) << "now the first";
  quontest::Click(Push(PD_DOWN));
  quontest::Click(Push(PD_DOWN));
  EXPECT_EQ(last, GetPaneOrder(paned->Self)[2]);
  EXPECT_EQ(OrderNames(), quontest::ListItems(panes));
  EXPECT_FALSE(XtIsSensitive(Push(PD_DOWN)));

  /* Delete the middle pane: the model record goes with its list line. */
  SelectPane(2);
  quontest::Click(Push(PD_DELETE));
  quontest::Pump();
  EXPECT_EQ(2, PaneCount(paned->Self));
  EXPECT_EQ(OrderNames(), quontest::ListItems(panes));
  EXPECT_EQ((std::vector<std::string>{"ArrowButton", "ArrowButton"}), OrderNames());
  EXPECT_EQ(2, quontest::ListItems(panes).size());
  // The selection goes with the deleted line, and without one there is nothing for the three
  // buttons to act on.
  for (int id : {PD_UP, PD_DELETE, PD_DOWN}) EXPECT_FALSE(XtIsSensitive(Push(id)));
}

}  // namespace
