#include "model/notify.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_heard;

// Other tests of this program announce the event too, without a record.
const char *Text(void *record) { return record ? static_cast<const char *>(record) : "-"; }
void First(void *record) { g_heard += std::string("1") + Text(record); }
void Second(void *record) { g_heard += std::string("2") + Text(record); }

}  // namespace

// Subscribers hear their own event in the order they subscribed, each once,
// with the record the model passes; an unknown event reaches nobody.
TEST(ModelNotify, SubscribersHearTheirEventInOrderOnce) {
  // The workbench also hears it and, being closed, does nothing.
  const ModelEvent event = MODEL_CALLBACKS_CHANGED;
  ModelSubscribe(event, First);
  ModelSubscribe(event, Second);
  ModelSubscribe(event, First);
  ModelSubscribe(event, nullptr);
  g_heard.clear();
  static char a[] = "a";
  ModelNotify(event, a);
  EXPECT_EQ(g_heard, "1a2a");
  g_heard.clear();
  static char b[] = "b";
  ModelNotify(MODEL_EVENT_COUNT, b);
  EXPECT_EQ(g_heard, "");

  // Taken off again, they hear nothing more: the tests after this one
  // measure the heap around the model's announcements.
  ModelUnsubscribe(event, First);
  ModelUnsubscribe(event, Second);
  ModelUnsubscribe(event, Second);
  ModelNotify(event, a);
  EXPECT_EQ(g_heard, "");
}
