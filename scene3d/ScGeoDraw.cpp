// The drawing context of a geometry.
#include "ScGeoDraw.h"

#include <cstring>

namespace zelv {

void ScGeoDrawContextInit(ScGeoDrawContext *ctx) {
  memset(ctx, 0, sizeof *ctx);
  ctx->font = {2, 14, 0};
  ctx->allow_flip = 1;
  ctx->min_arrow = 0.0;
  ctx->max_arrow = 1.0;
  ctx->arrow_type = 1;
  VxMatrixInit(ctx->mc_npc);
  VxMatrixInit(ctx->npc_dc);
  VxMatrixInit(ctx->mc_dc);
  VxMatrixInit(ctx->npc_mc);
  VxMatrixInit(ctx->mc_vrc);
  VxMatrixInit(ctx->wc_mc);
  ctx->value_mode = 1;
}

}  // namespace zelv
