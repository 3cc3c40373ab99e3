// Vector and matrix arithmetic of the 3-D library: value functions on the
// caller's records, without state or allocation. Every test uses the
// tolerance 1e-32; angles are degrees; device coordinates are rounded by
// adding 0.5 and truncating toward zero. Preconditions (null pointers,
// forbidden aliasing, ranges) stop the program with a message that names
// the function and the condition.
#pragma once
#include <Zelv/VxTypes.h>

namespace zelv {

// The tolerance of every comparison of the library.
constexpr double kVxEpsilon = 1e-32;

// ---- vectors
void VxSet(VxVector *v, double value);
// Componentwise minimum / maximum into the first argument, which is returned.
VxVector *VxMin(VxVector *min, const VxVector *compare);
VxVector *VxMax(VxVector *max, const VxVector *compare);
// 0 when every component agrees within abs(v2)*1e-32 + 1e-32, else 1.
int VxCompare(const VxVector *v1, const VxVector *v2);
// 0 when every component agrees within eps + eps*abs(v2), else 1.
int VxCompareEps(const VxVector *v1, const VxVector *v2, double eps);
void VxScalarMul(double s, const VxVector *src, VxVector *dest);
void VxAdd(const VxVector *src_1, const VxVector *src_2, VxVector *dest);
void VxSubtract(const VxVector *src_1, const VxVector *src_2, VxVector *dest);
// Cross product; dest must differ from both sources.
void VxProduct(const VxVector *src_1, const VxVector *src_2, VxVector *dest);
void VxPrint(VxVector v);
// 0 (v unchanged) for a length <= 1e-32, else v becomes a unit vector and 1.
int VxNormalize(VxVector *v);
double VxScalarPro(const VxVector *v1, const VxVector *v2);
double VxLength(const VxVector *v);
// The mean of the first n_vertex points.
void VxMiddle(const VxVector *vertice, int n_vertex, VxVector *dest);
// (point_2 - point_1) x (point_3 - point_1), not normalised.
void VxPlaneNorm(const VxVector *point_1, const VxVector *point_2, const VxVector *point_3,
                 VxVector *normal);
// 0 when abs(a - b) <= abs(a)*1e-32 + 1e-32, else -1 when a < b, else 1.
int VxCompareDouble(double a, double b);

// ---- homogeneous points
// Out-code against the unit cube 0 < x, y, z < w: 32 x low, 16 x high, 8 y
// low, 4 y high, 2 z low, 1 z high; 0 is inside.
int VxClipCode(const VxHomogen *v);

// ---- matrices
void VxMatrixInit(VxMatrix m);
void VxMatrixCpy(const VxMatrix src, VxMatrix dest);
// dest = src_1 . src_2; dest must differ from both sources.
void VxMatrixMul(const VxMatrix src_1, const VxMatrix src_2, VxMatrix dest);
// 1 with d the inverse of s; 0 for a singular s, with d its adjugate.
int VxMatrixInv(const VxMatrix s, VxMatrix d);
void VxMatrixTransp(const VxMatrix src, VxMatrix dest);
void VxMatrixPrint(const VxMatrix m);
// Each appends its operation: m becomes m . factor.
void VxScale(double sx, double sy, double sz, VxMatrix m);
void VxTranslate(const VxVector *v, VxMatrix m);
// Rotation about axis 1 (x), 2 (y) or 3 (z) by `degrees`.
void VxRotate(int axis, double degrees, VxMatrix m);

// ---- transformations (m the matrix, src the input, dest the output)
// 0 with dest untouched when abs(w') < 1e-32; else dest = (x', y', z') / w'.
int VxTransform(const VxMatrix m, const VxVector *src, VxVector *dest);
void VxTransformToHom(const VxMatrix m, const VxVector *src, VxHomogen *dest);
int VxTransformTo3d(const VxMatrix m, const VxVector *src, VxPoint3d *dest);
int VxTransformTo2d(const VxMatrix m, const VxVector *src, VxPoint2d *dest);
// Through a device mapping (diagonal and row 0 only) after dividing by w.
void VxHomogenTo3d(const VxMatrix m, const VxHomogen *src, VxPoint3d *dest);
void VxHomogenTo2d(const VxMatrix m, const VxHomogen *src, VxPoint2d *dest);

}  // namespace zelv
