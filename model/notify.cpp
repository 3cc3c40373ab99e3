#include "model/notify.h"

#include <algorithm>
#include <vector>

namespace {

/* Built on first use: subscribers run from static initialisers of other
   files, in no fixed order. */
std::vector<ModelSubscriber> &Subscribers(ModelEvent event) {
  static std::vector<ModelSubscriber> lists[MODEL_EVENT_COUNT];
  return lists[event];
}

}  // namespace

int ModelSubscribe(ModelEvent event, ModelSubscriber fn) {
  if (event < 0 || event >= MODEL_EVENT_COUNT || !fn) return 1;
  std::vector<ModelSubscriber> &list = Subscribers(event);
  if (std::find(list.begin(), list.end(), fn) == list.end()) list.push_back(fn);
  return 1;
}

void ModelUnsubscribe(ModelEvent event, ModelSubscriber fn) {
  if (event < 0 || event >= MODEL_EVENT_COUNT) return;
  std::vector<ModelSubscriber> &list = Subscribers(event);
  list.erase(std::remove(list.begin(), list.end(), fn), list.end());
  /* A subscriber that came and went leaves no memory behind. */
  list.shrink_to_fit();
}

void ModelNotify(ModelEvent event, void *record) {
  if (event < 0 || event >= MODEL_EVENT_COUNT) return;
  /* A copy: a subscriber may subscribe others. */
  const std::vector<ModelSubscriber> list = Subscribers(event);
  for (ModelSubscriber fn : list) fn(record);
}
