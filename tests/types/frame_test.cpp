/*
 * Tests how a container's frame is built, torn down and written as code, and how a container is
 * filled with live widgets. Records are wired by hand on the stack: a WidRec and a CtRec point at
 * each other, and Parent, Subs, Next and Widgets form the tree that the manager walks. The frame
 * tests send class messages to such records and compare the live resources or the written text.
 * The container tests first put a small handler in the class table for the type under test, then
 * call ManagerAddContainer, and put the old handler back at the end because that table outlives a
 * test.
 */
#include "foundation/dbg.h"
#include "support/files.h"
#include "support/xtest.h"
#include "types/manager.h"
#include "types/payload.h"
#include "types/typetable.h"

#include <Xm/Form.h>
#include <Xm/PushB.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Returns the text that a message writes to the FILE in its MsgRec. A message that doesn't answer
// 1 is recorded as a failure, but the text written so far still comes back, so the caller's
// comparison shows it too.
std::string Generated(WidRec *w, int msg, int state = 0) {
  return quontest::Written([&](FILE *f) {
    MsgRec m{};
    m.file = f;
    m.state = state;
    EXPECT_EQ(1, ClassMessage(msg, nullptr, w, &m));
  });
}

// Both names must be heap strings, so records whose names are local arrays must not be passed
// here. The record itself stays with the caller, and its pointers are cleared so that nothing
// reaches the freed names.
void FreeNames(WidRec *w) {
  DbgFree(w->ID, __FILE__, __LINE__);
  DbgFree(w->ResName, __FILE__, __LINE__);
  w->ID = w->ResName = nullptr;
}

/* A container record with its CtRec inside a static parent. */
struct Framed {
  WidRec parentSelf{};
  CtRec parent{};
  WidRec self{};
  CtRec ct{};
  char parentId[8] = "outer";
  // The records point at one another inside this object, so a copy would still point into the
  // original; use it where it was made. The rectangle 10,20 to 110,220 is what later gives a frame
  // of 100 by 200.
  Framed() {
    parentSelf.Typ = 1002;
    parentSelf.ID = parentId;
    parent.Self = &parentSelf;
    parentSelf.Owner = &parent;
    self.Typ = 1002;
    self.Left = 10;
    self.Top = 20;
    self.Right = 110;
    self.Bottom = 220;
    ct.Self = &self;
    ct.Parent = &parent;
    self.Owner = &ct;
    parent.Subs = &ct;
  }
};

TEST(Frame, CreatedWithItsContainer) {
  Framed t;
  Widget form = XmCreateForm(quontest::Toplevel(), const_cast<char *>("host"), nullptr, 0);
  Widget live = ManagerCreateFrame(form, &t.self, nullptr);
  ASSERT_NE(nullptr, live);
  // The new frame record hangs on the container, not in its widget list. It takes over the
  // container's position and has the container as owner.
  WidRec *frame = t.ct.Frame;
  ASSERT_NE(nullptr, frame);
  EXPECT_EQ(live, frame->Live);
  EXPECT_EQ(WT_FRAME, frame->Typ);
  EXPECT_EQ(10, frame->Left);
  EXPECT_EQ(20, frame->Top);
  EXPECT_EQ(&t.ct, frame->Owner);
  EXPECT_EQ(5, PayloadInt(frame, 2));
  EXPECT_EQ(1, PayloadInt(frame, 5));
  EXPECT_EQ(1, PayloadInt(frame, 6));
  EXPECT_EQ(1, frame->Active);
  ASSERT_NE(nullptr, frame->ResName);
  // Searching backwards from position 0 can match just at the start, so this is a prefix test;
  // what follows "frame" in the name is left open.
  EXPECT_EQ(0u, std::string(frame->ResName).rfind("frame", 0)) << frame->ResName;
  EXPECT_EQ(0, quontest::GetIntResource(live, XmNshadowThickness, sizeof(Dimension)));
  EXPECT_EQ(100, quontest::GetIntResource(live, XmNwidth, sizeof(Dimension)));
  EXPECT_EQ(200, quontest::GetIntResource(live, XmNheight, sizeof(Dimension)));
  // The widget's user data leads from the live widget back to its record.
  XtPointer data = nullptr;
  XtVaGetValues(live, XmNuserData, &data, nullptr);
  EXPECT_EQ(frame, data);

  /* Destroying the container's live widget takes the frame's along. */
  t.self.Live = XmCreateForm(live, const_cast<char *>("inner"), nullptr, 0);
  // The same message is sent twice: it answers 0 while the inner form is unmanaged and 1 once it
  // is managed.
  EXPECT_EQ(0, ClassMessage(MSG_DESTROY_WIDGET, nullptr, &t.self, nullptr)); /* not managed */
  XtManageChild(t.self.Live);
  EXPECT_EQ(1, ClassMessage(MSG_DESTROY_WIDGET, nullptr, &t.self, nullptr));
  // The records outlive the widgets and are released by hand, names first because they are reached
  // through the record.
  FreeNames(frame);
  DbgFree(frame, __FILE__, __LINE__);
  XtDestroyWidget(form);
}

TEST(Frame, GeneratedCodeAndResources) {
  Framed t;
  WidRec frame{};
  frame.Typ = WT_FRAME;
  frame.Owner = &t.ct;
  char id[] = "Main_frame0", res[] = "frame";
  frame.ID = id;
  frame.ResName = res;
  SetPayloadInt(&frame, 2, 5);
  SetPayloadInt(&frame, 5, 1);
  SetPayloadInt(&frame, 6, 1);
  // Shadow type 5 in word 2 and alignment 1 in word 6 add no argument lines. Compare the values 8
  // and 2 further down, which are both written out.
  EXPECT_EQ(
      "  Main_frame0 = XmCreateFrame(outer, \"frame\", args, n);\n"
      "  XtManageChild(Main_frame0);\n\n",
      Generated(&frame, MSG_GENERATE_WIDGET));
  // The quotes in the label must come out escaped, or the generated string literal would end
  // early.
  char label[] = "Say \"hi\"";
  SetPayloadPointer(&frame, FRAME_LABEL_WORD, label);
  EXPECT_EQ(
      "  Main_frame0 = XmCreateFrame(outer, \"frame\", args, n);\n"
      "  XtVaCreateManagedWidget(\"Say \\\"hi\\\"\",\n"
      "    xmLabelGadgetClass, Main_frame0,\n"
      "    XmNchildType, XmFRAME_TITLE_CHILD,\n"
      "    XmNchildVerticalAlignment, 1,\n"
      "    NULL);\n"
      "  XtManageChild(Main_frame0);\n\n",
      Generated(&frame, MSG_GENERATE_WIDGET));
  SetPayloadInt(&frame, 2, 8);
  SetPayloadInt(&frame, 6, 2);
  std::string code = Generated(&frame, MSG_GENERATE_WIDGET);
  // A find result of 0 means the shadow line comes first, ahead of the create call that uses the
  // arguments.
  EXPECT_EQ(0u, code.find("  XtSetArg(args[n], XmNshadowType, 8); n++;\n")) << code;
  EXPECT_NE(std::string::npos, code.find("    XmNchildHorizontalAlignment, 2,\n")) << code;

  /* A root container's frame sits on the dialog's parent variable. */
  t.ct.Parent = nullptr;
  // Without a label the title gadget block disappears. The parent is now MainShell instead of
  // "outer", since the container has no parent of its own.
  SetPayloadPointer<char>(&frame, FRAME_LABEL_WORD, nullptr);
  EXPECT_EQ(0u, Generated(&frame, MSG_GENERATE_WIDGET, GEN_OTHER_ROOT)
                    .find("  XtSetArg(args[n], XmNshadowType, 8); n++;\n"
                          "  Main_frame0 = XmCreateFrame(MainShell, \"frame\", args, n);\n"));
  EXPECT_EQ("", Generated(&frame, MSG_GENERATE_RESOURCES));

  MsgGuard m;
  ASSERT_EQ(1, ClassMessage(MSG_GET_CBS_TYPE, nullptr, &frame, m.get()));
  EXPECT_STREQ("XmAnyCallbackStruct", m->text);
}

/* A test child type whose preview is a push button. */
int PushChild(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (msg == MSG_ADD_WIDGET) {
    w->Live = w->Outer = XmCreatePushButton(parent, const_cast<char *>("child"), nullptr, 0);
    return 1;
  }
  return ClassFallback(1, msg, parent, w, m);
}

TEST(AddContainer, ChildrenManagedAndAttachmentsApplied) {
  ClassHandler before = SetClassHandler(1, PushChild);
  Framed t;
  t.self.Typ = 1003;
  Widget form = XmCreateForm(quontest::Toplevel(), const_cast<char *>("dyn"), nullptr, 0);
  t.self.Live = form;
  WidRec a{}, b{};
  a.Typ = b.Typ = 1;
  a.Owner = b.Owner = &t.ct;
  char idA[] = "a";
  a.ID = idA;
  t.ct.Widgets = &a;
  a.Next = &b;
  // The attachment names its target by ID. It can be resolved to a widget once "a" has been built,
  // which is why the check below compares XmNtopWidget with a.Live.
  AttRec top{ATTACH_WIDGET, 5, 0, idA};
  b.Att[ATT_TOP] = &top;
  t.parent.Subs = nullptr; /* no siblings to build */
  ASSERT_EQ(1, ManagerAddContainer(&t.self));
  ASSERT_NE(nullptr, a.Live);
  ASSERT_NE(nullptr, b.Live);
  EXPECT_TRUE(XtIsManaged(a.Live));
  EXPECT_TRUE(XtIsManaged(b.Live));
  EXPECT_TRUE(XtIsManaged(form));
  Widget attached = nullptr;
  XtVaGetValues(b.Live, XmNtopWidget, &attached, nullptr);
  EXPECT_EQ(a.Live, attached);
  XtDestroyWidget(form);

  /* A child that cannot be built stops the walk with a warning. */
  SetClassHandler(1, [](int, Widget, WidRec *, MsgRec *) { return 0; });
  WidRec c{};
  c.Typ = 1;
  c.Owner = &t.ct;
  // Replacing the list drops a and b, whose live widgets went with the destroyed form.
  t.ct.Widgets = &c;
  t.self.Live = XmCreateForm(quontest::Toplevel(), const_cast<char *>("dyn2"), nullptr, 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(0, ManagerAddContainer(&t.self));
  EXPECT_NE(std::string::npos,
            testing::internal::GetCapturedStderr().find("ERROR IN ADD WIDGETS (FROM: STATIC)"));
  SetClassHandler(1, before);
  XtDestroyWidget(t.self.Live);
}

/* A test container type whose preview is a bare form. */
int FormContainer(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (msg == MSG_ADD_WIDGET) {
    if (!parent) return 0;
    w->Live = w->Outer = XmCreateForm(parent, const_cast<char *>("sibling"), nullptr, 0);
    return 1;
  }
  return ClassFallback(1002, msg, parent, w, m);
}

TEST(AddContainer, NextSiblingAndFirstSubContainerAreBuilt) {
  ClassHandler before = SetClassHandler(1002, FormContainer);
  Framed t;
  Widget outer = XmCreateForm(quontest::Toplevel(), const_cast<char *>("outer"), nullptr, 0);
  t.parentSelf.Live = outer;
  t.self.Live = XmCreateForm(outer, const_cast<char *>("first"), nullptr, 0);
  WidRec nextSelf{}, subSelf{};
  CtRec next{}, sub{};
  nextSelf.Typ = subSelf.Typ = 1002;
  next.Self = &nextSelf;
  nextSelf.Owner = &next;
  next.Parent = &t.parent;
  sub.Self = &subSelf;
  subSelf.Owner = &sub;
  sub.Parent = &t.ct;
  t.ct.Next = &next;
  t.ct.Subs = &sub;
  // One call on the middle container has to build in two places: the sibling under the parent's
  // live form, and the sub-container under this container's own.
  ASSERT_EQ(1, ManagerAddContainer(&t.self));
  ASSERT_NE(nullptr, nextSelf.Live);
  ASSERT_NE(nullptr, subSelf.Live);
  EXPECT_EQ(outer, XtParent(nextSelf.Live));
  EXPECT_EQ(t.self.Live, XtParent(subSelf.Live));
  EXPECT_TRUE(XtIsManaged(nextSelf.Live));
  EXPECT_TRUE(XtIsManaged(subSelf.Live));
  EXPECT_TRUE(XtIsManaged(t.self.Live));

  /* Torn down in the same order: children, sibling, sub-container, itself. */
  ManagerDestroyContainer(&t.self, nullptr);
  SetClassHandler(1002, before);
  XtDestroyWidget(outer);
}

}  // namespace
