#include "designer/disp.h"

#include "foundation/dbg.h"
#include "model/records.h"

/* The controller's state; it grows with the designer. */
struct DesignState {
  int Command;
};

static DesignState *g_state = nullptr;

/* The purpose outlives a designer session: the attribute dialog reads it
   also when no design state exists. */
static int g_purpose = 0;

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

int DispSetCommand(int code) {
  g_purpose = code;
  if (g_state) g_state->Command = code;
  switch (code) {
    case MODE_EDIT:
      g_purpose = PURPOSE_EDIT;
      return 1;
    case MODE_NEW:
      g_purpose = PURPOSE_NEW;
      return 1;
    default:
      return 0;
  }
}

int DispGetCommand(void) { return g_purpose; }

void DispForgetWidget(WidRec * /*w*/) {
  /* The controller keeps no widget references yet. */
}
