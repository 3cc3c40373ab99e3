#include "types/swin.h"

#include "types/payload.h"

int SwinGetWorkAreaSize(WidRec *w, Dimension *width, Dimension *height) {
  CtRec *ct = w && w->Owner && w->Owner->Self == w ? w->Owner : nullptr;
  WidRec *swin = ct && ct->Parent ? ct->Parent->Self : nullptr;
  if (!swin || swin->Typ != WT_SWIN) return 0;
  if (width) *width = static_cast<Dimension>(PayloadInt(swin, SWIN_WIDTH_WORD));
  if (height) *height = static_cast<Dimension>(PayloadInt(swin, SWIN_HEIGHT_WORD));
  return 1;
}
