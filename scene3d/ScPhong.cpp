// The Phong rasteriser: each triangle of the polygon's fan is walked down
// its left and right edges row by row, every span across a row is walked
// pixel by pixel, and every pixel is lit on its own with its interpolated
// model point and normal before it goes to the point buffer.
#include "ScPhong.h"

#include <algorithm>
#include <new>
#include <vector>

#include "Sc.h"
#include "ScDraw.h"
#include "ScLight.h"

namespace zelv {

namespace {

// One corner or one interpolated point.
struct PhongVertex {
  VxVector mc;
  VxVector normal;
  int x, y, z;
  ScColor color;
};

// The quantities carried along an edge or a span, as doubles.
struct Running {
  double x, z, hue;
  VxVector normal, mc;
};

Running Difference(const PhongVertex &a, const PhongVertex &b, double steps) {
  return {(b.x - a.x) / steps,
          (b.z - a.z) / steps,
          (b.color.hue - a.color.hue) / steps,
          {(b.normal.x - a.normal.x) / steps, (b.normal.y - a.normal.y) / steps,
           (b.normal.z - a.normal.z) / steps},
          {(b.mc.x - a.mc.x) / steps, (b.mc.y - a.mc.y) / steps, (b.mc.z - a.mc.z) / steps}};
}

Running Start(const PhongVertex &a) {
  return {static_cast<double>(a.x), static_cast<double>(a.z), static_cast<double>(a.color.hue),
          a.normal, a.mc};
}

void Advance(Running *r, const Running &step) {
  r->x += step.x;
  r->z += step.z;
  r->hue += step.hue;
  r->normal.x += step.normal.x;
  r->normal.y += step.normal.y;
  r->normal.z += step.normal.z;
  r->mc.x += step.mc.x;
  r->mc.y += step.mc.y;
  r->mc.z += step.mc.z;
  VxNormalize(&r->normal);
}

// Rounds as the library does: add 0.5, truncate toward zero.
int Round(double v) { return static_cast<int>(v + 0.5); }

// Lights the point and appends it to the point buffer, flushing it full.
void Emit(PhongVertex v) {
  ScLightCalc1(&v.mc, &v.normal, &v.color);
  DevDot &dot = _bufPoint.rec[_bufPoint.count];
  dot.point.flags = DevVALID;
  dot.point.xy_offset = 0;
  dot.point.x = v.x;
  dot.point.y = v.y;
  dot.point.z = v.z;
  dot.color.flags = DevVALID;
  dot.color.pixel = 0;
  dot.color.hue = v.color.hue;
  dot.color.saturation = v.color.saturation;
  dot.color.value = v.color.value;
  if (++_bufPoint.count >= decltype(_bufPoint)::kCapacity) _FlushPoint();
}

// Appends the records of the edge from a to b (b.y >= a.y) at list[*pos].
void EdgeWalk(const PhongVertex &a, const PhongVertex &b, PhongVertex *list, int *pos) {
  list[(*pos)++] = a;
  const int dy = b.y - a.y;
  if (dy == 0) return;
  if (dy > 1) {
    const Running step = Difference(a, b, dy);
    Running r = Start(a);
    for (int y = a.y + 1; y < b.y; y++) {
      Advance(&r, step);
      PhongVertex v = a;
      v.y = y;
      v.x = static_cast<int>(r.x + 0.5);
      v.z = Round(r.z);
      v.color.hue = Round(r.hue);
      v.normal = r.normal;
      v.mc = r.mc;
      list[(*pos)++] = v;
    }
  }
  list[(*pos)++] = b;
}

void Span(PhongVertex l, PhongVertex r) {
  int dx = r.x - l.x;
  if (dx == 0) {
    Emit(r.z > l.z ? r : l);
    return;
  }
  if (dx == 1 || dx == -1) {
    Emit(r);
    Emit(l);
    return;
  }
  if (dx < 0) {
    std::swap(l, r);
    dx = -dx;
  }
  const Running step = Difference(l, r, dx);
  Running run = Start(l);
  Emit(l);
  for (int x = l.x + 1; x < r.x; x++) {
    Advance(&run, step);
    PhongVertex v = l;
    v.x = x;
    v.z = Round(run.z);
    v.color.hue = Round(run.hue);
    v.normal = run.normal;
    v.mc = run.mc;
    Emit(v);
  }
  Emit(r);
}

// The rows of a triangle up to this height use the lists on the stack.
constexpr int kLocalHeight = 98;
constexpr int kLocalRecords = 100;

void Triangle(const PhongVertex v[3]) {
  int top = 0, bottom = 0, nearest = 0;
  int min_x = v[0].x, max_x = v[0].x;
  for (int i = 1; i < 3; i++) {
    if (v[i].y < v[top].y) top = i;
    if (v[i].y >= v[bottom].y) bottom = i;
    if (v[i].z > v[nearest].z) nearest = i;
    min_x = std::min(min_x, v[i].x);
    max_x = std::max(max_x, v[i].x);
  }
  const int height = v[bottom].y - v[top].y;
  if (height == 0) {
    if (min_x == max_x) {
      Emit(v[nearest]);
      return;
    }
    Span(v[0], v[1]);
    Span(v[1], v[2]);
    Span(v[2], v[0]);
    return;
  }
  PhongVertex local[2][kLocalRecords];
  std::vector<PhongVertex> block;
  PhongVertex *left = local[0], *right = local[1];
  if (height > kLocalHeight) {
    const size_t records = 2 * static_cast<size_t>(height + 2);
    try {
      block.resize(records);
    } catch (const std::bad_alloc &) {
      ScWarning("DrawPhong", "Kein Arbeitsspeicher verfuegbar");
      return;
    }
    left = block.data();
    right = block.data() + height + 2;
  }
  // Consecutive edges share their joining vertex: each edge's first record
  // overwrites the last record of the edge before.
  int left_count = 1;
  for (int i = top; i != bottom;) {
    const int next = (i + 1) % 3;
    left_count--;
    EdgeWalk(v[i], v[next], left, &left_count);
    i = next;
  }
  int right_count = 1;
  for (int i = top; i != bottom;) {
    const int next = (i + 2) % 3;
    right_count--;
    EdgeWalk(v[i], v[next], right, &right_count);
    i = next;
  }
  for (int row = 0; row < right_count; row++) Span(left[row], right[row]);
}

}  // namespace

void ScDrawPhong(const VxVector *mc, const VxVector *normals, const VxPoint3d *dc,
                 const ScColor *colors, int count, int flip) {
  SC_ASSERT("ScDrawPhong", mc && normals && dc && colors);
  auto corner = [&](int i) {
    PhongVertex v;
    v.mc = mc[i];
    v.normal = normals[i];
    v.x = dc[i].x;
    v.y = dc[i].y;
    v.z = dc[i].z;
    v.color = colors[i];
    return v;
  };
  for (int i = 2; i < count; i++) {
    const PhongVertex first = corner(0);
    const PhongVertex t[3] = {first, corner(flip ? i : i - 1), corner(flip ? i - 1 : i)};
    Triangle(t);
  }
}

}  // namespace zelv
