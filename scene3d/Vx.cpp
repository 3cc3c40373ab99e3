// Vector and matrix arithmetic of the 3-D library.
#include "Vx.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Sc.h"

namespace zelv {

namespace {

constexpr double kPi = 3.141592653589793;

// Device rounding: add 0.5 and truncate toward zero. Values beyond the
// 32-bit range stop at its ends (a NaN gives 0) instead of converting
// out of range.
int Round(double value) {
  // For example, 2.5 becomes 3.0 and gives 3, while -1.2 becomes -0.7 and truncates to 0. All
  // later tests look at the shifted value r, not at the argument.
  double r = value + 0.5;
  // The NaN test has to come first: a NaN fails both range comparisons below and would reach the
  // cast, whose result is then undefined.
  if (std::isnan(r)) return 0;
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

// Appends `factor` to m: m becomes m . factor.
void Append(const VxMatrix factor, VxMatrix m) {
  // VxMatrixMul refuses a destination that is also a source, so the old m is multiplied from a
  // copy.
  VxMatrix copy;
  VxMatrixCpy(m, copy);
  VxMatrixMul(copy, factor, m);
}

// The homogeneous image (w', x', y', z') of the point (1, x, y, z).
VxHomogen Image(const VxMatrix m, const VxVector *p) {
  // Points are row vectors with the homogeneous coordinate at index 0. Column 0 of m therefore
  // yields w', columns 1 to 3 yield x', y', z', and row 0 holds the translation.
  VxHomogen h;
  h.w = m[0][0] + p->x * m[1][0] + p->y * m[2][0] + p->z * m[3][0];
  h.x = m[0][1] + p->x * m[1][1] + p->y * m[2][1] + p->z * m[3][1];
  h.y = m[0][2] + p->x * m[1][2] + p->y * m[2][2] + p->z * m[3][2];
  h.z = m[0][3] + p->x * m[1][3] + p->y * m[2][3] + p->z * m[3][3];
  return h;
}

}  // namespace

// ---- vectors

void VxSet(VxVector *v, double value) {
  SC_ASSERT("VxSet", v);
  v->x = v->y = v->z = value;
}

VxVector *VxMin(VxVector *min, const VxVector *compare) {
  SC_ASSERT("VxMin", min && compare);
  // A NaN in compare fails the test and leaves the component of min as it was.
  if (compare->x < min->x) min->x = compare->x;
  if (compare->y < min->y) min->y = compare->y;
  if (compare->z < min->z) min->z = compare->z;
  return min;
}

VxVector *VxMax(VxVector *max, const VxVector *compare) {
  SC_ASSERT("VxMax", max && compare);
  if (compare->x > max->x) max->x = compare->x;
  if (compare->y > max->y) max->y = compare->y;
  if (compare->z > max->z) max->z = compare->z;
  return max;
}

int VxCompare(const VxVector *v1, const VxVector *v2) {
  SC_ASSERT("VxCompare", v1 && v2);
  return VxCompareEps(v1, v2, kVxEpsilon);
}

// The relative part uses v2 alone, so swapping the arguments can change the answer. With eps 0.1,
// 10 against 11.15 agrees (1.15 <= 0.1 + 1.115), but 11.15 against 10 differs (1.15 > 0.1 + 1.0).
int VxCompareEps(const VxVector *v1, const VxVector *v2, double eps) {
  SC_ASSERT("VxCompareEps", v1 && v2);
  // Written so that a NaN anywhere counts as a difference.
  auto same = [eps](double a, double b) { return std::fabs(a - b) <= eps + eps * std::fabs(b); };
  return same(v1->x, v2->x) && same(v1->y, v2->y) && same(v1->z, v2->z) ? 0 : 1;
}

void VxScalarMul(double s, const VxVector *src, VxVector *dest) {
  SC_ASSERT("VxScalarMul", src && dest);
  dest->x = s * src->x;
  dest->y = s * src->y;
  dest->z = s * src->z;
}

void VxAdd(const VxVector *src_1, const VxVector *src_2, VxVector *dest) {
  SC_ASSERT("VxAdd", src_1 && src_2 && dest);
  // Each component depends only on its own counterparts, so dest may be one of the sources;
  // VxMiddle relies on this for its running sum.
  dest->x = src_1->x + src_2->x;
  dest->y = src_1->y + src_2->y;
  dest->z = src_1->z + src_2->z;
}

void VxSubtract(const VxVector *src_1, const VxVector *src_2, VxVector *dest) {
  SC_ASSERT("VxSubtract", src_1 && src_2 && dest);
  dest->x = src_1->x - src_2->x;
  dest->y = src_1->y - src_2->y;
  dest->z = src_1->z - src_2->z;
}

void VxProduct(const VxVector *src_1, const VxVector *src_2, VxVector *dest) {
  // With dest equal to a source, the new x would be overwritten before the y and z lines read the
  // old one.
  SC_ASSERT("VxProduct", src_1 && src_2 && dest && src_1 != dest && src_2 != dest);
  dest->x = src_1->y * src_2->z - src_1->z * src_2->y;
  dest->y = src_1->z * src_2->x - src_1->x * src_2->z;
  dest->z = src_1->x * src_2->y - src_1->y * src_2->x;
}

void VxPrint(VxVector v) { printf("x = %f, y = %f, z = %f\n", v.x, v.y, v.z); }

int VxNormalize(VxVector *v) {
  SC_ASSERT("VxNormalize", v);
  double length = VxLength(v);
  if (length <= kVxEpsilon) return 0;
  v->x /= length;
  v->y /= length;
  v->z /= length;
  return 1;
}

double VxScalarPro(const VxVector *v1, const VxVector *v2) {
  SC_ASSERT("VxScalarPro", v1 && v2);
  return v1->x * v2->x + v1->y * v2->y + v1->z * v2->z;
}

double VxLength(const VxVector *v) {
  SC_ASSERT("VxLength", v);
  return std::sqrt(v->x * v->x + v->y * v->y + v->z * v->z);
}

void VxMiddle(const VxVector *vertice, int n_vertex, VxVector *dest) {
  SC_ASSERT("VxMiddle", vertice && dest && n_vertex > 0);
  // The sum is gathered in a local, so dest may be one of the points being averaged and is written
  // only at the end.
  VxVector sum = {0.0, 0.0, 0.0};
  for (int i = 0; i < n_vertex; i++) VxAdd(&sum, &vertice[i], &sum);
  VxScalarMul(1.0 / n_vertex, &sum, dest);
}

void VxPlaneNorm(const VxVector *point_1, const VxVector *point_2, const VxVector *point_3,
                 VxVector *normal) {
  SC_ASSERT("VxPlaneNorm", point_1 && point_2 && point_3 && normal);
  // Both edges are taken before normal is written. Points (0,0,0), (1,0,0), (0,1,0) give (0,0,1);
  // points on one line give the zero vector, which VxNormalize rejects.
  VxVector a, b;
  VxSubtract(point_2, point_1, &a);
  VxSubtract(point_3, point_1, &b);
  VxProduct(&a, &b, normal);
}

int VxCompareDouble(double a, double b) {
  // Neighbouring doubles of ordinary size lie much further apart than this tolerance, so the test
  // amounts to exact equality there and gives slack only close to zero.
  if (std::fabs(a - b) <= std::fabs(a) * kVxEpsilon + kVxEpsilon) return 0;
  return a < b ? -1 : 1;
}

// ---- homogeneous points

int VxClipCode(const VxHomogen *v) {
  SC_ASSERT("VxClipCode", v);
  // Points on a face, or within the tolerance of it, count as outside. With w = 1 the point (1,
  // 0.5, -2) gets 16 + 2 = 18. A point with w <= 0 cannot get 0, because x cannot be both above 0
  // and below w.
  int code = 0;
  if (v->x <= kVxEpsilon) code |= 32;
  if (v->w - v->x <= kVxEpsilon) code |= 16;
  if (v->y <= kVxEpsilon) code |= 8;
  if (v->w - v->y <= kVxEpsilon) code |= 4;
  if (v->z <= kVxEpsilon) code |= 2;
  if (v->w - v->z <= kVxEpsilon) code |= 1;
  return code;
}

// ---- matrices

void VxMatrixInit(VxMatrix m) {
  SC_ASSERT("VxMatrixInit", m);
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) m[j][i] = i == j ? 1.0 : 0.0;
}

void VxMatrixCpy(const VxMatrix src, VxMatrix dest) {
  SC_ASSERT("VxMatrixCpy", src && dest && src != dest);
  // The size must come from the type: the array parameters are really pointers, so sizeof(src)
  // would give the size of a pointer.
  memcpy(dest, src, sizeof(VxMatrix));
}

void VxMatrixMul(const VxMatrix src_1, const VxMatrix src_2, VxMatrix dest) {
  SC_ASSERT("VxMatrixMul", src_1 && src_2 && dest && dest != src_1 && dest != src_2);
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) {
      double sum = 0.0;
      for (int k = 0; k < 4; k++) sum += src_1[j][k] * src_2[k][i];
      dest[j][i] = sum;
    }
}

int VxMatrixInv(const VxMatrix s, VxMatrix d) {
  SC_ASSERT("VxMatrixInv", s && d && s != d);
  // d becomes the adjugate: d[j][i] is the cofactor of s at (i, j), its
  // minor taken from the rows and columns that follow in cyclic order.
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      // Three indices in cyclic order, such as 2, 3, 0 for i = 1, are an even permutation of the
      // ascending order 0, 2, 3. The minor keeps its sign, and the factor for odd i + j below is
      // the only correction needed.
      int r0 = (i + 1) % 4, r1 = (i + 2) % 4, r2 = (i + 3) % 4;
      int c0 = (j + 1) % 4, c1 = (j + 2) % 4, c2 = (j + 3) % 4;
      double minor = s[r0][c0] * (s[r1][c1] * s[r2][c2] - s[r1][c2] * s[r2][c1]) -
                     s[r0][c1] * (s[r1][c0] * s[r2][c2] - s[r1][c2] * s[r2][c0]) +
                     s[r0][c2] * (s[r1][c0] * s[r2][c1] - s[r1][c1] * s[r2][c0]);
      d[j][i] = (i + j) % 2 ? -minor : minor;
    }
  double determinant = 0.0;
  // Expansion along row 0 of s: d is transposed, so d[i][0] holds the cofactor of s[0][i]. This
  // must run before d is divided.
  for (int i = 0; i < 4; i++) determinant += s[0][i] * d[i][0];
  // The limit is absolute, whatever the size of the elements: a diagonal of four 1e-9 has
  // determinant 1e-36 and counts as singular.
  if (std::fabs(determinant) <= kVxEpsilon) return 0;
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) d[j][i] /= determinant;
  return 1;
}

void VxMatrixTransp(const VxMatrix src, VxMatrix dest) {
  SC_ASSERT("VxMatrixTransp", src && dest && src != dest);
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) dest[j][i] = src[i][j];
}

void VxMatrixPrint(const VxMatrix m) {
  SC_ASSERT("VxMatrixPrint", m);
  for (int j = 0; j < 4; j++)
    printf("M[%d][0]=%f, M[%d][1]=%f, M[%d][2]=%f, M[%d][3]=%f\n", j, m[j][0], j, m[j][1], j,
           m[j][2], j, m[j][3]);
}

void VxScale(double sx, double sy, double sz, VxMatrix m) {
  SC_ASSERT("VxScale", m);
  VxMatrix factor;
  VxMatrixInit(factor);
  // Index 0 belongs to the homogeneous coordinate, so the factors for x, y, z start at 1 and
  // factor[0][0] stays 1.
  factor[1][1] = sx;
  factor[2][2] = sy;
  factor[3][3] = sz;
  Append(factor, m);
}

void VxTranslate(const VxVector *v, VxMatrix m) {
  SC_ASSERT("VxTranslate", v && m);
  VxMatrix factor;
  VxMatrixInit(factor);
  // Being appended, the shift acts after what m already does: scaling by 2 and then translating by
  // 3 takes x = 1 to 5, the reverse order to 8.
  factor[0][1] = v->x;
  factor[0][2] = v->y;
  factor[0][3] = v->z;
  Append(factor, m);
}

void VxRotate(int axis, double degrees, VxMatrix m) {
  SC_ASSERT("VxRotate", m && 0 < axis && axis < 4);
  double a = degrees * kPi / 180.0;
  double ca = std::cos(a), sa = std::sin(a);
  // The two coordinates that turn: y, z about x; z, x about y; x, y about z.
  int p = axis == 1 ? 2 : axis == 2 ? 3 : 1;
  // q follows p cyclically, which keeps the sense of rotation the same for all three axes.
  int q = axis == 1 ? 3 : axis == 2 ? 1 : 2;
  VxMatrix factor;
  VxMatrixInit(factor);
  // For row vectors this gives p' = p cos - q sin and q' = p sin + q cos, so 90 degrees about z
  // takes (1,0,0) to (0,1,0), up to rounding.
  factor[p][p] = ca;
  factor[p][q] = sa;
  factor[q][p] = -sa;
  factor[q][q] = ca;
  Append(factor, m);
}

// ---- transformations

int VxTransform(const VxMatrix m, const VxVector *src, VxVector *dest) {
  SC_ASSERT("VxTransform", m && src && dest && src != dest);
  VxHomogen h = Image(m, src);
  // Only the magnitude of w' is tested; a point with negative w' is divided as well and returns 1.
  if (std::fabs(h.w) < kVxEpsilon) return 0;
  dest->x = h.x / h.w;
  dest->y = h.y / h.w;
  dest->z = h.z / h.w;
  return 1;
}

void VxTransformToHom(const VxMatrix m, const VxVector *src, VxHomogen *dest) {
  // The image stays undivided, so VxClipCode can test it against w before VxHomogenTo3d or
  // VxHomogenTo2d divides.
  SC_ASSERT("VxTransformToHom", m && src && dest);
  *dest = Image(m, src);
}

int VxTransformTo3d(const VxMatrix m, const VxVector *src, VxPoint3d *dest) {
  SC_ASSERT("VxTransformTo3d", m && src && dest);
  VxHomogen h = Image(m, src);
  if (std::fabs(h.w) < kVxEpsilon) return 0;
  dest->x = Round(h.x / h.w);
  dest->y = Round(h.y / h.w);
  dest->z = Round(h.z / h.w);
  return 1;
}

int VxTransformTo2d(const VxMatrix m, const VxVector *src, VxPoint2d *dest) {
  SC_ASSERT("VxTransformTo2d", m && src && dest);
  VxHomogen h = Image(m, src);
  if (std::fabs(h.w) < kVxEpsilon) return 0;
  dest->x = Round(h.x / h.w);
  dest->y = Round(h.y / h.w);
  return 1;
}

void VxHomogenTo3d(const VxMatrix m, const VxHomogen *src, VxPoint3d *dest) {
  // Testing the products rules out both a zero w, which is divided by below, and a zero scale on
  // the diagonal. A NaN fails the condition too.
  SC_ASSERT("VxHomogenTo3d", m && src && dest && std::fabs(src->w * m[1][1]) >= 1e-32 &&
                                 std::fabs(src->w * m[2][2]) >= 1e-32 &&
                                 std::fabs(src->w * m[3][3]) >= 1e-32);
  // For example, x = 1, w = 2, a scale of 640 and an offset of 10 give 0.5 * 640 + 10 = 330.
  dest->x = Round(src->x / src->w * m[1][1] + m[0][1]);
  dest->y = Round(src->y / src->w * m[2][2] + m[0][2]);
  dest->z = Round(src->z / src->w * m[3][3] + m[0][3]);
}

void VxHomogenTo2d(const VxMatrix m, const VxHomogen *src, VxPoint2d *dest) {
  // The z scale m[3][3] is neither checked nor used here, so it may be zero.
  SC_ASSERT("VxHomogenTo2d", m && src && dest && std::fabs(src->w * m[1][1]) >= 1e-32 &&
                                 std::fabs(src->w * m[2][2]) >= 1e-32);
  dest->x = Round(src->x / src->w * m[1][1] + m[0][1]);
  dest->y = Round(src->y / src->w * m[2][2] + m[0][2]);
}

}  // namespace zelv
