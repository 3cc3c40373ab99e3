#include "designer/disp.h"

#include "foundation/dbg.h"
#include "model/records.h"

/* The controller's state; it grows with the designer. */
struct DesignState {
  int Command;
};

static DesignState *g_state = nullptr;

void DispInit(int flag) {
  if (g_state) {
    if (flag == 1) return; /* nothing selected to clear yet */
    g_state->Command = 0;
    return;
  }
  g_state = DBG_NEW(DesignState);
}

void DispFree(void) {
  DbgFree(g_state, __FILE__, __LINE__);
  g_state = nullptr;
}

int DispHasState(void) { return g_state ? 1 : 0; }

void DispForgetWidget(WidRec * /*w*/) {
  /* The controller keeps no widget references yet. */
}
