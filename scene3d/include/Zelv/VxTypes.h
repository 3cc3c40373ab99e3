/*
 * Zelv 3-D widget set: the arithmetic types of the scene model (vectors,
 * homogeneous points, 4x4 matrices and integer device points).
 */
#ifndef ZELV_VXTYPES_H
#define ZELV_VXTYPES_H

#ifdef __cplusplus
extern "C" {
#endif

/* A point, direction or normal. */
typedef struct VxVector {
  double x, y, z;
} VxVector;

/* A homogeneous point; the homogeneous coordinate comes first. */
typedef struct VxHomogen {
  double w, x, y, z;
} VxHomogen;

/*
 * A transformation, indexed m[row][column]; row and column 0 are the
 * homogeneous ones. A point (x, y, z) is the row vector (1, x, y, z)
 * multiplied from the left, so a translation stands in row 0 and a scale on
 * the diagonal; the product a.b applies a first and b second.
 */
typedef double VxMatrix[4][4];

/* A device point with depth. */
typedef struct VxPoint3d {
  int x, y, z;
} VxPoint3d;

/* A device point. */
typedef struct VxPoint2d {
  int x, y;
} VxPoint2d;

#ifdef __cplusplus
}
#endif

#endif /* ZELV_VXTYPES_H */
