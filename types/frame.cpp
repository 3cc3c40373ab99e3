#include "types/frame.h"

#include "foundation/dbg.h"

namespace {

/* Payload words of a frame copied by MSG_COPY_DATA. */
constexpr int kFrameWords = 7;

}  // namespace

int FrameClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  switch (msg) {
    case MSG_FREE_DATA:
      DbgFree(reinterpret_cast<char *>(w->Data[FRAME_LABEL_WORD]), __FILE__, __LINE__);
      w->Data[FRAME_LABEL_WORD] = 0;
      return 1;
    case MSG_COPY_DATA: {
      if (!m || !m->copy) return 1;
      for (int i = 0; i < kFrameWords; i++) m->copy->Data[i] = w->Data[i];
      m->copy->Data[FRAME_LABEL_WORD] = reinterpret_cast<intptr_t>(
          DbgStrdup(reinterpret_cast<char *>(w->Data[FRAME_LABEL_WORD]), __FILE__, __LINE__));
      return 1;
    }
    default:
      return ManagerClassMessage(msg, parent, w, m);
  }
}
