// Shared faces and edges of the elements of a geometry.
#include "ScPrConcat.h"

#include "Sc.h"
#include "ScKnot.h"

namespace zelv {

namespace {

// Elements meet along knots with equal numbers, and the functions here find shared faces and edges
// by comparing those numbers, not pointers or positions. The concat functions go through both
// elements pair by pair and clear bits in masks the caller owns, ScPrSetMask only sets them, and
// the remaining two just answer a question. Bit i stands for entry i of the element's table, so
// the tables and masks of one element must keep the same order.
int NumberAt(ScKnot *const *knots, int position) { return knots[position]->number; }

bool Joins(const int *segment, ScKnot *const *knots, int a, int b) {
  int s = NumberAt(knots, segment[0]), t = NumberAt(knots, segment[1]);
  return (s == a && t == b) || (s == b && t == a);
}

// Plane j runs through the corners of plane i in the opposite cyclic order.
bool Reversed(const int *plane_i, ScKnot *const *knots_1, const int *plane_j,
              ScKnot *const *knots_2) {
  int n = plane_i[0];
  for (int k = 0; k < n; k++) {
    // Finds where plane i's first corner sits in plane j, then walks i forwards and j backwards
    // from there. With 1 2 3 4 against 3 2 1 4, k is 2 and the steps read 2, 3, 4 from j, a match.
    // The caller must have compared the corner counts, since n comes from plane i alone.
    if (NumberAt(knots_1, plane_i[1]) != NumberAt(knots_2, plane_j[1 + k])) continue;
    bool match = true;
    for (int l = 1; l < n && match; l++)
      match = NumberAt(knots_1, plane_i[1 + l]) == NumberAt(knots_2, plane_j[1 + (k - l + n) % n]);
    if (match) return true;
  }
  return false;
}

}  // namespace

void ScPrConcatPlane(const int *const *f1, int n1, ScKnot *const *knots_1, unsigned *code_1,
                     const int *const *f2, int n2, ScKnot *const *knots_2, unsigned *code_2) {
  SC_ASSERT("ScPrConcatPlane", f1 && n1 && knots_1 && code_1);
  SC_ASSERT("ScPrConcatPlane", f2 && n2 && knots_2 && code_2);
  unsigned bit_i = 1;
  for (int i = 0; i < n1; i++, bit_i <<= 1) {
    if (!(*code_1 & bit_i)) continue;
    unsigned bit_j = 1;
    for (int j = 0; j < n2; j++, bit_j <<= 1) {
      if (!(*code_2 & bit_j) || f1[i][0] != f2[j][0]) continue;
      if (Reversed(f1[i], knots_1, f2[j], knots_2)) {
        *code_1 &= ~bit_i;
        *code_2 &= ~bit_j;
      }
    }
  }
}

void ScPrConcatSegment(const int (*f1)[2], int n1, ScKnot *const *k1, unsigned *s_code_1,
                       unsigned *b_code_1, const int (*f2)[2], int n2, ScKnot *const *k2,
                       unsigned *b_code_2) {
  SC_ASSERT("ScPrConcatSegment", f1 && n1 && k1 && s_code_1 && b_code_1);
  SC_ASSERT("ScPrConcatSegment", f2 && n2 && k2 && b_code_2);
  unsigned bit_i = 1;
  for (int i = 0; i < n1; i++, bit_i <<= 1) {
    if (!(*s_code_1 & bit_i)) continue;
    int a = NumberAt(k1, f1[i][0]), b = NumberAt(k1, f1[i][1]);
    unsigned bit_j = 1;
    for (int j = 0; j < n2; j++, bit_j <<= 1) {
      // Direction does not matter here. The second element's own segment mask is not passed in, so
      // that element still draws the shared edge.
      if (!Joins(f2[j], k2, a, b)) continue;
      *s_code_1 &= ~bit_i;
      *b_code_1 &= ~bit_i;
      *b_code_2 &= ~bit_j;
    }
  }
}

int ScPrCheckOrientation(const int (*f1)[2], int n1, ScKnot *const *k1, const int (*f2)[2], int n2,
                         ScKnot *const *k2) {
  SC_ASSERT("ScPrCheckOrientation", f1 && n1 && k1 && f2 && n2 && k2);
  for (int i = 0; i < n1; i++) {
    int a = NumberAt(k1, f1[i][0]), b = NumberAt(k1, f1[i][1]);
    for (int j = 0; j < n2; j++) {
      int s = NumberAt(k2, f2[j][0]), t = NumberAt(k2, f2[j][1]);
      // Edge 1-2 against 2-1 gives 1, and 1-2 against 1-2 gives -1.
      if (s == b && t == a) return 1;
      if (s == a && t == b) return -1;
    }
  }
  return 0;
}

int ScPrIsC2Neighbour(int a, int b, const int (*segments)[2], int count, ScKnot *const *knots) {
  SC_ASSERT("ScPrIsC2Neighbour", segments && knots);
  for (int i = 0; i < count; i++)
    if (Joins(segments[i], knots, a, b)) return 1;
  return 0;
}

void ScPrSetMask(int n1, int n2, const int (*segments)[2], int n_seg, ScKnot *const *knots,
                 int flag, unsigned *s_mask, unsigned *b_mask) {
  SC_ASSERT("ScPrSetMask", (n1 != n2) && segments && n_seg && s_mask && b_mask);
  unsigned bit = 1;
  for (int i = 0; i < n_seg; i++, bit <<= 1) {
    if (!Joins(segments[i], knots, n1, n2)) continue;
    *s_mask |= bit;
    if (flag) *b_mask |= bit;
    // Stops at the first match; without one, both masks stay as they were.
    return;
  }
}

}  // namespace zelv
