// The drawing context of a geometry, its preparation for a view and the
// drawing in passes of interleaved elements.
#include "ScGeoDraw.h"

#include <cstring>

#include "ScDraw.h"
#include "ScEleDraw.h"
#include "ScGeo.h"
#include "ScGeoWalk.h"
#include "ScPrefetch.h"

namespace zelv {

namespace {

// The 2-D marker routine takes the device point without its depth.
void _Marker2d(const VxPoint3d *point, int selected) {
  const VxPoint2d p = {point->x, point->y};
  ScDrawMarker2d(&p, selected);
}

void _Marker3d(const VxPoint3d *point, int selected) { ScDrawMarker3d(point, selected); }

ScElement *ElementAt(ScGeo *g, int i) {
  return static_cast<ScElement *>(ScArrGetElementN(g->elements, i));
}

// A pass walks the elements with a stride, so neither the elements nor
// their knots are near the ones before in memory, and drawing one element
// is far more work than the processor looks ahead: every first touch would
// wait for memory. The walk asks for that memory ahead of time: the record
// of the element eight steps on (its knot pointers and normals lie behind
// it), and the drawing fields of the knots of the element four steps on.
void PrefetchElement(const ScElement *e) {
  const char *p = reinterpret_cast<const char *>(e);
  ScPrefetch(p);
  ScPrefetch(p + 64);
  ScPrefetch(p + 128);
}

void PrefetchKnots(const ScElement *e) {
  int n = ScEleTypes[e->row].n_knot;
  if (n > 8) n = 8;
  for (int j = 0; j < n; j++) {
    const char *k = reinterpret_cast<const char *>(e->knots[j]);
    ScPrefetch(k);
    ScPrefetch(k + 64);
  }
}

}  // namespace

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

int _GeoClipState(ScGeo *g, const VxMatrix mc_npc) {
  SC_ASSERT("_GeoClipState", g && mc_npc);
  VxVector min = {0.0, 0.0, 0.0}, max = {0.0, 0.0, 0.0};
  for (int i = 0; i < 8; i++) {
    VxVector p;
    // A corner in the viewer's plane has no image: the box crosses the
    // volume's limits.
    if (!VxTransform(mc_npc, &g->box_knots[i].position, &p)) return 2;
    if (i == 0) {
      min = max = p;
    } else {
      VxMin(&min, &p);
      VxMax(&max, &p);
    }
  }
  const double lo[3] = {min.x, min.y, min.z}, hi[3] = {max.x, max.y, max.z};
  bool inside = true;
  for (int axis = 0; axis < 3; axis++) {
    if (1.0 - lo[axis] <= kVxEpsilon || hi[axis] <= kVxEpsilon) return 0;
    if (!(1.0 - hi[axis] > kVxEpsilon && lo[axis] > kVxEpsilon)) inside = false;
  }
  return inside ? 1 : 2;
}

void ScGeoReset(ScGeo *g, const ScFontSpec *font, int monochrome, int foreground,
                const VxMatrix norm, const VxMatrix npc_dc, const VxMatrix wc_npc,
                const VxMatrix wc_vrc, int per_pass, int arrow_type, double min_arrow,
                double max_arrow, double value_min, double value_max, double hue_offset,
                double hue_scale, const char *value_name, int per_pixel) {
  SC_ASSERT("ScGeoReset", g && font && norm && npc_dc && wc_npc && wc_vrc);
  ScGeoDrawContext *ctx = &g->ctx;
  ctx->pass += 1;
  if (g->mode == ScOFF) {
    g->n_pass = 0;
    return;
  }
  _GeoUpdateRange(g);
  _GeoUpdateConcat(g);
  _GeoUpdateNormals(g);
  VxMatrixCpy(npc_dc, ctx->npc_dc);
  VxMatrixMul(norm, wc_npc, ctx->mc_npc);
  g->clip_state = _GeoClipState(g, ctx->mc_npc);
  if (g->clip_state == 0) {
    g->n_pass = 0;
    return;
  }
  const int n = ScArrNumOfEle(g->elements);
  const int k = per_pass < n ? per_pass : n;
  g->n_pass = k > 0 ? n / k : n;
  g->current_pass = 0;

  ctx->hue = static_cast<int>(g->hue * 65535.0);
  ctx->saturation = monochrome ? 0 : 65535;
  ctx->brightness = monochrome ? foreground : 65535;
  if (g->mode == ScHIDDEN) {
    // The faces take the background's brightness.
    ctx->saturation = 0;
    ctx->brightness = 65535 - foreground;
  }
  ctx->value_min = value_min;
  ctx->value_max = value_max;
  ctx->hue_offset = hue_offset;
  ctx->hue_scale = hue_scale;
  ctx->show_border = g->show_border;
  ctx->show_element_label = g->show_element_label;
  ctx->show_knot_label = g->show_knot_label;
  ctx->knot_markers = g->knot_markers;
  ctx->element_markers = g->element_markers;
  ctx->flip_normals = g->flip_normals;
  ctx->allow_flip = g->allow_flip;
  ctx->min_arrow = min_arrow / (10.0 * norm[1][1]);
  ctx->max_arrow = max_arrow / (10.0 * norm[1][1]);
  ctx->shrink = g->shrink;
  ctx->shrinking = g->shrink >= kVxEpsilon ? 1 : 0;
  ctx->value_mode = ScNO_VALUE;
  ctx->arrow_type = arrow_type;
  ctx->font = *font;

  const int clipped = g->clip_state == 2;
  g->draw_marker = monochrome ? _Marker2d : _Marker3d;
  g->draw_knot = ScKnotGetDrawFunc(monochrome, clipped);
  g->draw_element = ScEleGetDrawFunc(g->mode, monochrome, clipped, per_pixel);

  VxMatrixMul(norm, wc_vrc, ctx->mc_vrc);
  VxMatrixInv(norm, ctx->wc_mc);
  VxMatrixInv(ctx->mc_npc, ctx->npc_mc);
  VxMatrixMul(ctx->mc_npc, ctx->npc_dc, ctx->mc_dc);
  // The viewer: an eye point, or a direction (w = 0) for a parallel view.
  ctx->viewer = {ctx->npc_mc[3][0], ctx->npc_mc[3][1], ctx->npc_mc[3][2], ctx->npc_mc[3][3]};
  ScGeoValSet(g, value_name);
  ScGeoWalkReset(g, monochrome);
}

int ScGeoDraw(ScGeo *g) {
  SC_ASSERT("ScGeoDraw", g);
  if (g->clip_state == 0) return 1;
  if (g->current_pass == 0) {
    if (g->show_box && g->draw_element) {
      ScGeoDrawContext box = g->ctx;
      box.shrinking = 0;
      box.knot_markers = box.element_markers = 0;
      box.show_element_label = box.show_knot_label = 0;
      g->draw_element(&box, g->box);
    }
    if (g->geometry_marker && g->draw_marker) {
      VxPoint3d anchor;
      if (VxTransformTo3d(g->ctx.mc_dc, &g->anchor, &anchor)) g->draw_marker(&anchor, g->selected);
    }
    // The walk's copies first: they also know the free knots.
    if (g->n_pass > 0) ScGeoWalkStart(g);
    if (g->free_knots && g->draw_knot) {
      ScGeoDrawContext knots = g->ctx;
      knots.element_markers = 0;
      int count = 0;
      if (ScKnot *const *free_knots = ScGeoWalkFreeKnots(g, &count)) {
        // The walk's copies know them without a look at every knot.
        for (int i = 0; i < count; i++) g->draw_knot(&knots, free_knots[i]);
        g->free_knots = count > 0;
      } else {
        g->free_knots = 0;
        for (int i = 0; i < ScArrNumOfEle(g->knots); i++) {
          ScKnot *k = static_cast<ScKnot *>(ScArrGetElementN(g->knots, i));
          if (k->first) continue;
          g->free_knots = 1;
          g->draw_knot(&knots, k);
        }
      }
    }
  }
  const int n = ScArrNumOfEle(g->elements);
  while (g->current_pass < g->n_pass) {
    int drawn = 0;
    if (ScGeoWalkActive(g)) {
      drawn = ScGeoWalkPass(g, g->current_pass);
    } else if (g->draw_element) {
      const int step = g->n_pass;
      for (int i = g->current_pass; i < n; i += step) {
        if (i + 8 * step < n) PrefetchElement(ElementAt(g, i + 8 * step));
        if (i + 4 * step < n) PrefetchKnots(ElementAt(g, i + 4 * step));
        drawn |= g->draw_element(&g->ctx, ElementAt(g, i));
      }
    }
    g->current_pass += 1;
    if (drawn) return 0;
  }
  return 1;
}

}  // namespace zelv
