// Knots of a geometry.
#include "ScKnot.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "Sc.h"
#include "ScGeo.h"

namespace zelv {

static_assert(offsetof(ScKnot, dev_stamp) == 64 && offsetof(ScKnot, number) == 128,
              "the drawing fields of a knot fill its first two cache lines");

namespace {

constexpr size_t kLine = 64;

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every knot is an allocation of its own, so
// that a knot used after its removal is caught.
ScKnot *NewKnot() { return static_cast<ScKnot *>(aligned_alloc(kLine, 4 * kLine)); }
void FreeKnot(ScKnot *k) { free(k); }
#else
// Knots come from blocks of slots handed out in order: the knots of a
// geometry read from a file lie side by side in number order, each at the
// start of a cache line, and a drawing pass over them misses little. A
// removed knot's slot is reused; a block goes when its last knot goes. The
// library runs on one thread, like the rest of its state.
constexpr int kBlockSlots = 64;

struct KnotBlock;

struct alignas(kLine) KnotSlot {
  ScKnot knot;  // first: a knot's address is its slot's
  KnotBlock *block;
  KnotSlot *next_free;
};

struct KnotBlock {
  KnotSlot slots[kBlockSlots];
  KnotBlock *prev, *next;  // the blocks with a free slot
  KnotSlot *free_slots;    // removed knots' slots
  int fresh;               // slots from here on were never handed out
  int used;
  bool open;  // in the list of blocks with a free slot
};

KnotBlock *open_blocks = nullptr;  // the newest block first

void Open(KnotBlock *b) {
  b->prev = nullptr;
  b->next = open_blocks;
  if (open_blocks) open_blocks->prev = b;
  open_blocks = b;
  b->open = true;
}

void Close(KnotBlock *b) {
  if (b->prev)
    b->prev->next = b->next;
  else
    open_blocks = b->next;
  if (b->next) b->next->prev = b->prev;
  b->open = false;
}

ScKnot *NewKnot() {
  KnotBlock *b = open_blocks;
  if (!b) {
    const size_t size = (sizeof(KnotBlock) + kLine - 1) / kLine * kLine;
    b = static_cast<KnotBlock *>(aligned_alloc(kLine, size));
    if (!b) return nullptr;
    b->free_slots = nullptr;
    b->fresh = 0;
    b->used = 0;
    Open(b);
  }
  KnotSlot *s;
  if (b->free_slots) {
    s = b->free_slots;
    b->free_slots = s->next_free;
  } else {
    s = &b->slots[b->fresh++];
  }
  s->block = b;
  b->used++;
  if (!b->free_slots && b->fresh == kBlockSlots) Close(b);
  return &s->knot;
}

void FreeKnot(ScKnot *k) {
  KnotSlot *s = reinterpret_cast<KnotSlot *>(k);
  KnotBlock *b = s->block;
  if (--b->used == 0) {
    if (b->open) Close(b);
    free(b);
    return;
  }
  s->next_free = b->free_slots;
  b->free_slots = s;
  if (!b->open) Open(b);
}
#endif

}  // namespace

void ScKnotInit(ScKnot *k, int number, const VxVector *point) {
  memset(k, 0, sizeof *k);
  k->number = number;
  k->position = *point;
  k->given = *point;
  k->homogeneous.w = 1.0;
}

void *ScKnotCreate(void *data, int) {
  SC_ASSERT("ScKnotCreate", data);
  const ScKnotData *d = static_cast<const ScKnotData *>(data);
  ScKnot *k = NewKnot();
  if (!k) ScFatal("ScKnotCreate", kScNoMemory);
  VxVector point = {d->x, d->y, d->z};
  ScKnotInit(k, d->address.number, &point);
  return k;
}

void ScKnotDestroy(void **k, int) {
  SC_ASSERT("ScKnotDestroy", k && *k);
  FreeKnot(static_cast<ScKnot *>(*k));
  *k = nullptr;
}

int ScKnotGetNumber(void *k) {
  SC_ASSERT("ScKnotGetNumber", k);
  return static_cast<ScKnot *>(k)->number;
}

void ScKnotSetNumber(void *k, int number) {
  SC_ASSERT("ScKnotSetNumber", k);
  static_cast<ScKnot *>(k)->number = number;
}

}  // namespace zelv
