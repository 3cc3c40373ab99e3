#include "types/pulldown.h"

#include "foundation/dbg.h"

namespace {

/* Messages a menu takes without doing anything: its items carry the
   callbacks, pages, fields and payloads. */
bool AcceptedWithoutEffect(int msg) {
  return (msg >= MSG_GET_CALLBACKS && msg <= MSG_GET_CBS_TYPE) || msg == MSG_COPY_DATA;
}

}  // namespace

int PulldownClassMessage(int msg, Widget /*parent*/, WidRec * /*w*/, MsgRec * /*m*/) {
  /* The live menu bar of the preview is not built yet: the preview is
     built without it. */
  if (msg == MSG_ADD_WIDGET || AcceptedWithoutEffect(msg)) return 1;
  return 0;
}

int PopupClassMessage(int msg, Widget /*parent*/, WidRec * /*w*/, MsgRec *m) {
  /* The popup menu has no live preview. */
  if (msg == MSG_ADD_WIDGET || AcceptedWithoutEffect(msg)) return 1;
  if (msg == MSG_GET_CLASS_NAME) {
    if (!m) return 0;
    DbgFree(m->text, __FILE__, __LINE__);
    m->text = DbgStrdup("rowColumn", __FILE__, __LINE__);
    return m->text ? 1 : 0;
  }
  return 0;
}
