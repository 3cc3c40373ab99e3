#include "types/frame.h"

#include "types/typetable.h"

namespace {

/* Payload words; the first two are not used. */
enum {
  kShadowTypeWord = 2, /* Motif shadow type: 5 etched in (default) */
  kVPlaceWord = 5,     /* title's childVerticalAlignment */
  kHAlignWord = 6,     /* title's childHorizontalAlignment */
  kFrameWords = 7
};

/* Every key is optional. */
const PayloadField kFrameFields[] = {
    {"Frame.SType", kShadowTypeWord, PAYLOAD_INT, 5},
    {"Frame.VPlace", kVPlaceWord, PAYLOAD_INT, 1},
    {"Frame.HAlign", kHAlignWord, PAYLOAD_INT, 1},
    {"Frame.Label", FRAME_LABEL_WORD, PAYLOAD_TEXT},
    {nullptr, FRAME_TITLE_WORD, PAYLOAD_WIDGET},
};

}  // namespace

const PayloadTable kFramePayload = {"frame", kFrameWords, kFrameFields,
                                    PayloadFieldCount(kFrameFields)};

/* Its payload is saved, loaded, copied and freed through its table. */
int FrameClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  return ClassFallback(WT_FRAME, msg, parent, w, m);
}
