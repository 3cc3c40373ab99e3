// Numbered arrays of a geometry: a growable array of records that each
// carry a unique positive number, kept in ascending number order. The array
// knows its records only through four hooks. Records are reached by number
// (in constant time while the numbers form one unbroken run, else by binary
// search) and by 0-based position.
#pragma once

namespace zelv {

// Makes a record from the caller's data, or null when the data are refused.
// `flag` is the word given to ScArrAddElement, passed through unchanged.
typedef void *(*ScArrCreateProc)(void *init_data, int flag);
// Frees *record and sets it to null.
typedef void (*ScArrDestroyProc)(void **record, int flag);
typedef int (*ScArrGetNumberProc)(void *record);
typedef void (*ScArrSetNumberProc)(void *record, int number);
// A comparison of two slots (pointers to record pointers), as for qsort.
typedef int (*ScArrCompareProc)(const void *slot_1, const void *slot_2);

struct ScArray {
  ScArrCreateProc create;
  ScArrDestroyProc destroy;
  ScArrGetNumberProc get_number;
  ScArrSetNumberProc set_number;
  int capacity;  // allocated slots
  int count;     // records
  void **items;  // the slots; null while capacity is 0
  // The first number while the numbers are exactly start .. start+count-1;
  // 0 when they are not; -1 right after a foreign sort.
  int start;
  int sorted;  // 1 while the slots stand in ascending number order
  // Counts the changes of what stands at the positions (records added,
  // removed or sorted), so that a copy of the order can tell it is stale.
  unsigned generation;
};

// A new empty array; ends the program when there is no memory.
ScArray *ScArrCreate(ScArrCreateProc create, ScArrDestroyProc destroy,
                     ScArrGetNumberProc get_number, ScArrSetNumberProc set_number);
// Destroys every record (flag 0) and the array; *a becomes null.
void ScArrDestroy(ScArray **a);
// The new record, or null when `create` refuses the data, when its number
// exists or when automatic numbering would pass the largest 32-bit number.
// A record with a number <= 0 gets the last number + 1 (1 when empty).
void *ScArrAddElement(ScArray *a, void *init_data, int flag);
// -1 when no record has that number; otherwise destroys and removes it.
int ScArrRemoveElement(ScArray *a, int number, int flag);
int ScArrNumOfEle(ScArray *a);
// The record at a 0-based position, or null out of range.
void *ScArrGetElementN(ScArray *a, int position);
// The record with that number, or null.
void *ScArrFindElement(ScArray *a, int number);
// The first number when the numbers form one unbroken run, else 0.
int ScArrIsContinous(ScArray *a);
// The constant step of the numbers with *first the first number; 0 with
// *first 0 when there is none (two records or fewer that are no run).
int ScArrGetStep(ScArray *a, int *first);
// Sorts the slots with the caller's comparison; positions then follow it
// until the next operation that needs number order.
void ScArrForeignSort(ScArray *a, ScArrCompareProc compare);
// Gives the records the numbers offset, offset+1, ... in number order and
// answers 1; answers 0 and changes nothing when the last number would pass
// the largest 32-bit number.
int ScArrRenumber(ScArray *a, int offset);

}  // namespace zelv
