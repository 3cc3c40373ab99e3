#include "types/frame.h"

#include "foundation/dbg.h"
#include "model/fileops.h"

namespace {

/* Payload words of a frame copied by MSG_COPY_DATA. */
constexpr int kFrameWords = 7;

/* Payload words of the frame's integer settings. */
constexpr int kShadowTypeWord = 2; /* Motif shadow type: 5 etched in (default) */
constexpr int kVPlaceWord = 5;     /* title's childVerticalAlignment */
constexpr int kHAlignWord = 6;     /* title's childHorizontalAlignment */

void SaveFrame(WidRec *w) {
  FileOps.WriteInt("Frame.SType", static_cast<int32_t>(w->Data[kShadowTypeWord]), __FILE__,
                   __LINE__);
  FileOps.WriteInt("Frame.VPlace", static_cast<int32_t>(w->Data[kVPlaceWord]), __FILE__,
                   __LINE__);
  FileOps.WriteInt("Frame.HAlign", static_cast<int32_t>(w->Data[kHAlignWord]), __FILE__,
                   __LINE__);
  FileOps.WriteString("Frame.Label", reinterpret_cast<char *>(w->Data[FRAME_LABEL_WORD]),
                      __FILE__, __LINE__);
}

/* Every key is optional. */
void LoadFrame(WidRec *w) {
  if (!FileOps.ReadInt("Frame.SType", &w->Data[kShadowTypeWord], __FILE__, __LINE__))
    w->Data[kShadowTypeWord] = 5;
  if (!FileOps.ReadInt("Frame.VPlace", &w->Data[kVPlaceWord], __FILE__, __LINE__))
    w->Data[kVPlaceWord] = 1;
  if (!FileOps.ReadInt("Frame.HAlign", &w->Data[kHAlignWord], __FILE__, __LINE__))
    w->Data[kHAlignWord] = 1;
  char *label = nullptr;
  FileOps.ReadString("Frame.Label", &label, __FILE__, __LINE__);
  DbgFree(reinterpret_cast<char *>(w->Data[FRAME_LABEL_WORD]), __FILE__, __LINE__);
  w->Data[FRAME_LABEL_WORD] = reinterpret_cast<intptr_t>(label);
}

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
    case MSG_SAVE_WIDGETS:
      SaveFrame(w);
      return 1;
    case MSG_LOAD_WIDGETS:
      LoadFrame(w);
      return 1;
    default:
      return ManagerClassMessage(msg, parent, w, m);
  }
}
