// Shared faces and edges: the masks with which elements that share knots
// draw a shared edge once and an inner face not at all. Knots are compared
// by their numbers. A segment is a pair of knot positions of an element; a
// plane is a corner count followed by corner positions.
#pragma once

namespace zelv {

struct ScKnot;

// Clears the bits of the faces that the two elements share in opposite
// cyclic order, in both plane masks.
void ScPrConcatPlane(const int *const *f1, int n1, ScKnot *const *knots_1, unsigned *code_1,
                     const int *const *f2, int n2, ScKnot *const *knots_2, unsigned *code_2);
// For every segment of the first element (bit set in s_code_1) that the
// second one also has: clears it in s_code_1 and b_code_1, and the second
// element's segment in b_code_2.
void ScPrConcatSegment(const int (*f1)[2], int n1, ScKnot *const *k1, unsigned *s_code_1,
                       unsigned *b_code_1, const int (*f2)[2], int n2, ScKnot *const *k2,
                       unsigned *b_code_2);
// 1 when some segments are shared in opposite directions (alike oriented),
// -1 when in the same direction, 0 when none is shared; the first shared
// pair decides.
int ScPrCheckOrientation(const int (*f1)[2], int n1, ScKnot *const *k1, const int (*f2)[2], int n2,
                         ScKnot *const *k2);
// 1 when one of the segments joins the knots numbered a and b.
int ScPrIsC2Neighbour(int a, int b, const int (*segments)[2], int count, ScKnot *const *knots);
// Sets the bit of the first segment joining n1 and n2 in s_mask, and in
// b_mask when flag is not 0.
void ScPrSetMask(int n1, int n2, const int (*segments)[2], int n_seg, ScKnot *const *knots,
                 int flag, unsigned *s_mask, unsigned *b_mask);

}  // namespace zelv
