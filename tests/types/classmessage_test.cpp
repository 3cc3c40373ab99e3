/*
 * Checks the answers of ClassMessage and what its handlers do to a record's data words. The
 * record's Typ picks the handler, so the tests start from zeroed records and set little else; a
 * null record or a Typ of 0 gets the answer 0. The last test registers a throwing handler of its
 * own and shows that the exception passes through ClassMessage to the caller.
 */
#include "foundation/dbg.h"
#include "types/classmessage.h"

#include <cstring>
#include <stdexcept>

namespace {

TEST(ClassMessage, NullRecordAndTypeZeroAnswerZero) {
  EXPECT_EQ(0, ClassMessage(MSG_FREE_DATA, nullptr, nullptr, nullptr));
  WidRec w{};
  EXPECT_EQ(0, ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr));
}

TEST(ClassMessage, FrameFreesAndCopiesItsLabel) {
  WidRec frame{};
  frame.Typ = WT_FRAME;
  frame.Data[0] = 5;
  frame.Data[FRAME_LABEL_WORD] = reinterpret_cast<intptr_t>(DbgStrdup("Title", "test", 0));

  WidRec copy{};
  copy.Typ = WT_FRAME;
  MsgRec msg{};
  msg.copy = &copy;
  EXPECT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, &frame, &msg));
  EXPECT_EQ(5, copy.Data[0]);
  // Both records are freed below, so the copy needs a label of its own; a shared pointer would be
  // freed twice.
  ASSERT_NE(frame.Data[FRAME_LABEL_WORD], copy.Data[FRAME_LABEL_WORD]);
  EXPECT_STREQ("Title", reinterpret_cast<char *>(copy.Data[FRAME_LABEL_WORD]));

  EXPECT_EQ(1, ClassMessage(MSG_FREE_DATA, nullptr, &frame, nullptr));
  EXPECT_EQ(0, frame.Data[FRAME_LABEL_WORD]);
  EXPECT_EQ(1, ClassMessage(MSG_FREE_DATA, nullptr, &copy, nullptr));
  EXPECT_EQ(0, copy.Data[FRAME_LABEL_WORD]);
}

TEST(ClassMessage, BaseHandlerAnswersZeroToUnknownMessages) {
  WidRec w{};
  w.Typ = 1;
  EXPECT_EQ(0, ClassMessage(MSG_GET_LABEL_RESOURCE, nullptr, &w, nullptr));
  EXPECT_EQ(0, ClassMessage(MSG_AS_DIALOG, nullptr, &w, nullptr));
  EXPECT_EQ(1, ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr));
}

}  // namespace

namespace {

int AnswersWithTextThenThrows(int, Widget, WidRec *, MsgRec *m) {
  m->text = DbgStrdup("answer", "test", 0);
  throw std::runtime_error("handler ended the operation");
}

TEST(ClassMessage, GuardFreesTheRecordAndItsAnswerOnThrow) {
  ClassHandler before = SetClassHandler(999, AnswersWithTextThenThrows);
  WidRec w{};
  w.Typ = 999;
  bool thrown = false;
  try {
    MsgGuard m;
    ASSERT_NE(m.get(), nullptr);
    ClassMessage(MSG_GET_CLASS_NAME, nullptr, &w, m.get());
  } catch (const std::runtime_error &) {
    thrown = true; /* the leak check of the sanitizer build sees the rest */
  }
  EXPECT_TRUE(thrown);
  // The former handler goes back, since the registration would outlast the test.
  SetClassHandler(999, before);
}

}  // namespace
