// Numbered arrays of a geometry.
#include "ScArray.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "Sc.h"

namespace zelv {

namespace {

// Keeps the records in a slot array ordered by the number that each one reports through its hook.
// Sorting is lazy: a foreign sort only clears the sorted mark, and operations that depend on
// number order first restore it through _EnsureSorted. The cached `start` lets a lookup subtract
// instead of searching, so each change of the slots must renew or void it. Adding a record looks
// up its place only after its number is settled, and removal closes the gap at once, so the first
// `count` slots stay filled.
int NumberAt(ScArray *a, int position) { return a->get_number(a->items[position]); }

// start := the first number when the sorted numbers form one unbroken run,
// else 0; an empty array has no run.
void UpdateStart(ScArray *a) {
  if (a->count <= 0) {
    a->start = 0;
    return;
  }
  long long first = NumberAt(a, 0), last = NumberAt(a, a->count - 1);
  // Relies on unique numbers in ascending order: 4, 5, 6 give 6 - 4 = 2 = count - 1 and start 4,
  // while 4, 6, 7 give 3 and start 0.
  a->start = last - first == a->count - 1 ? static_cast<int>(first) : 0;
}

// Puts the slots in number order.
void _EnsureSorted(ScArray *a) {
  if (a->sorted) return;
  // Sorting moves records to other positions, so a copy of the former order must show as stale.
  a->generation++;
  if (a->count > 0) {
    ScArrGetNumberProc get_number = a->get_number;
    std::sort(a->items, a->items + a->count,
              [get_number](void *r1, void *r2) { return get_number(r1) < get_number(r2); });
    UpdateStart(a);
  }
  a->sorted = 1;
}

// The binary search between the first and the last record, both already
// compared unequal: the position of `number`, or -1 with *place the
// position at which it would be inserted.
int Search(ScArray *a, int number, int *place) {
  int low = 0, high = a->count - 1, middle = high / 2;
  // Stops once low and high are neighbours. With 2, 5, 9, 14 and number 7, low becomes 1 and high
  // 2, and the place is 2, in front of the 9.
  while (low < high && low < middle && middle < high) {
    int n = NumberAt(a, middle);
    if (n > number)
      high = middle;
    else if (n < number)
      low = middle;
    else
      return middle;
    middle = low + (high - low) / 2;
  }
  if (place) *place = high;
  return -1;
}

// The position of the record with that number, or -1.
int _FindIndex(ScArray *a, int number) {
  SC_ASSERT("_FindIndex", a);
  if (a->count <= 0) return -1;
  _EnsureSorted(a);
  if (a->start > 0) {
    // In a run the distance from start is the position: with start 10 and 4 records, 12 is at
    // position 2, and 14 gives 4, which is out of range. The wide type keeps the subtraction from
    // overflowing.
    long long position = static_cast<long long>(number) - a->start;
    return position >= 0 && position < a->count ? static_cast<int>(position) : -1;
  }
  int first = NumberAt(a, 0), last = NumberAt(a, a->count - 1);
  if (number == first) return 0;
  if (number == last) return a->count - 1;
  if (number < first || number > last) return -1;
  return Search(a, number, nullptr);
}

// The position at which a record with that number is to be inserted, or -1
// when the number exists.
int _FindPlace(ScArray *a, int number) {
  SC_ASSERT("_FindPlace", a);
  if (a->count <= 0) return 0;
  _EnsureSorted(a);
  int first = NumberAt(a, 0), last = NumberAt(a, a->count - 1);
  if (number < first) return 0;
  if (number > last) return a->count;
  if (number == first || number == last) return -1;
  int place = -1;
  return Search(a, number, &place) >= 0 ? -1 : place;
}

}  // namespace

ScArray *ScArrCreate(ScArrCreateProc create, ScArrDestroyProc destroy,
                     ScArrGetNumberProc get_number, ScArrSetNumberProc set_number) {
  SC_ASSERT("ScArrCreate", create && destroy && get_number && set_number);
  // The zeroed block gives an empty array with null items, which the first realloc in
  // ScArrAddElement treats as a new allocation.
  ScArray *a = static_cast<ScArray *>(calloc(1, sizeof(ScArray)));
  if (!a) ScFatal("ScArrCreate", kScNoMemory);
  a->create = create;
  a->destroy = destroy;
  a->get_number = get_number;
  a->set_number = set_number;
  a->sorted = 1;
  return a;
}

void ScArrDestroy(ScArray **a) {
  SC_ASSERT("ScArrDestroy", a && *a && (*a)->destroy);
  ScArray *array = *a;
  for (int i = 0; i < array->count; i++) array->destroy(&array->items[i], 0);
  if (array->capacity > 0) free(array->items);
  free(array);
  *a = nullptr;
}

void *ScArrAddElement(ScArray *a, void *init_data, int flag) {
  SC_ASSERT("ScArrAddElement", a && a->create && init_data);
  // The last slot holds the largest number only in number order, and automatic numbering below
  // reads it.
  _EnsureSorted(a);
  void *record = a->create(init_data, flag);
  if (!record) return nullptr;
  int number = a->get_number(record);
  if (number <= 0) {
    int last = a->count > 0 ? NumberAt(a, a->count - 1) : 0;
    if (last == INT_MAX) {
      // No number is left above the last one.
      a->destroy(&record, flag);
      return nullptr;
    }
    number = last + 1;
    a->set_number(record, number);
  }
  int place = _FindPlace(a, number);
  // The number is taken, so the new record, not yet in any slot, is destroyed here with the
  // caller's flag.
  if (place < 0) {
    a->destroy(&record, flag);
    return nullptr;
  }
  if (a->count == a->capacity) {
    if (a->capacity > INT_MAX / 2) ScFatal("ScArrAddElement", kScNoMemory);
    // Slots grow 2, 4, 8 and so on; the check above keeps the doubling within an int.
    int capacity = a->capacity == 0 ? 2 : 2 * a->capacity;
    void **items =
        static_cast<void **>(realloc(a->items, static_cast<size_t>(capacity) * sizeof(void *)));
    if (!items) ScFatal("ScArrAddElement", kScNoMemory);
    a->items = items;
    a->capacity = capacity;
  }
  // The ranges overlap and move up by one, so the copy must run from the end or it would overwrite
  // slots not yet moved.
  std::copy_backward(a->items + place, a->items + a->count, a->items + a->count + 1);
  a->items[place] = record;
  a->count++;
  a->generation++;
  UpdateStart(a);
  return record;
}

int ScArrRemoveElement(ScArray *a, int number, int flag) {
  SC_ASSERT("ScArrRemoveElement", a && a->get_number && (number > 0));
  int position = _FindIndex(a, number);
  if (position < 0) return -1;
  // The hook gets the slot itself, so the position must be found before and the gap closed after
  // this call.
  a->destroy(&a->items[position], flag);
  std::copy(a->items + position + 1, a->items + a->count, a->items + position);
  a->count--;
  a->generation++;
  // Shrinks only when well under half full: 8 slots stay at 4 records and drop to 3 at 3 records.
  // An empty array keeps its slots, which avoids a realloc to size 0.
  if (a->count > 0 && a->capacity > 2 * a->count + 1) {
    void **items =
        static_cast<void **>(realloc(a->items, static_cast<size_t>(a->count) * sizeof(void *)));
    // A failed shrink keeps the larger slot array.
    if (items) {
      a->items = items;
      a->capacity = a->count;
    }
  }
  UpdateStart(a);
  return position;
}

int ScArrNumOfEle(ScArray *a) {
  SC_ASSERT("ScArrNumOfEle", a);
  return a->count;
}

void *ScArrGetElementN(ScArray *a, int position) {
  SC_ASSERT("ScArrGetElementN", a);
  // Reads the slots as they stand without sorting, so positions follow a foreign sort while it
  // lasts.
  if (position < 0 || position >= a->count) return nullptr;
  return a->items[position];
}

void *ScArrFindElement(ScArray *a, int number) {
  SC_ASSERT("ScArrFindElement", a);
  int position = _FindIndex(a, number);
  return position < 0 ? nullptr : a->items[position];
}

int ScArrIsContinous(ScArray *a) {
  SC_ASSERT("ScArrIsContinous", a);
  _EnsureSorted(a);
  // An emptied array can still hold -1 from a foreign sort, since _EnsureSorted renews start only
  // when there are records; that also answers 0.
  return a->start > 0 ? a->start : 0;
}

int ScArrGetStep(ScArray *a, int *first) {
  SC_ASSERT("ScArrGetStep", a);
  int unused;
  if (!first) first = &unused;
  _EnsureSorted(a);
  if (a->start > 0) {
    *first = a->start;
    return 1;
  }
  *first = 0;
  if (a->count <= 2) return 0;
  // Numbers 3, 6, 9 give step 3 with *first 3; a single differing gap, as in 3, 6, 10, answers 0.
  long long step = static_cast<long long>(NumberAt(a, 1)) - NumberAt(a, 0);
  for (int i = 2; i < a->count; i++)
    if (static_cast<long long>(NumberAt(a, i)) - NumberAt(a, i - 1) != step) return 0;
  *first = NumberAt(a, 0);
  return static_cast<int>(step);
}

void ScArrForeignSort(ScArray *a, ScArrCompareProc compare) {
  SC_ASSERT("ScArrForeignSort", a && compare);
  if (a->count > 1) qsort(a->items, static_cast<size_t>(a->count), sizeof(void *), compare);
  a->generation++;
  a->sorted = 0;
  a->start = -1;
}

int ScArrRenumber(ScArray *a, int offset) {
  SC_ASSERT("ScArrRenumber", a && (offset > 0));
  // Tested before anything is touched, so a refusal leaves numbers and order alone.
  if (a->count > 0 && static_cast<long long>(offset) + a->count - 1 > INT_MAX) return 0;
  _EnsureSorted(a);
  // Numbers are handed out in ascending slot order, so the slots stay sorted and the result is one
  // run from offset.
  for (int i = 0; i < a->count; i++) a->set_number(a->items[i], offset + i);
  a->start = a->count > 0 ? offset : 0;
  a->sorted = 1;
  return 1;
}

}  // namespace zelv
