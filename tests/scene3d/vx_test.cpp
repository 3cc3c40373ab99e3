// Vector and matrix arithmetic of the 3-D library.
#include "scene3d/Vx.h"

#include <cmath>
#include <limits>
#include <string>

#include "scene3d/Sc.h"
#include "scene_test_util.h"

namespace {

using namespace zelv;
using scenetest::AssertionText;

// Checks the vector and matrix routines with small inputs whose results can be worked out by hand.
// Points are row vectors multiplied from the left, and index 0 is the homogeneous coordinate w, so
// translations sit in row 0 and w' is formed from column 0. Most results are compared through
// ExpectVector and ExpectMatrix with a tolerance of 1e-12; device coordinates are integers and
// compared exactly. Routines that can fail return 0, and their tests also check what is left in
// the destination.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

void ExpectVector(const VxVector &v, double x, double y, double z) {
  EXPECT_NEAR(v.x, x, 1e-12);
  EXPECT_NEAR(v.y, y, 1e-12);
  EXPECT_NEAR(v.z, z, 1e-12);
}

void ExpectMatrix(const VxMatrix m, const double (&want)[4][4]) {
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++)
      EXPECT_NEAR(m[j][i], want[j][i], 1e-12) << "m[" << j << "][" << i << "]";
}

const double kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

TEST(Vx, NormalizeGivesUnitVectorOrLeavesShortOnesAlone) {
  // {3, 0, 4} has length 5 and becomes {0.6, 0, 0.8}. A vector of length 1e-33 counts as having
  // none: the result is 0 and the vector stays unscaled.
  struct Case {
    VxVector in;
    int result;
    VxVector out;
  } cases[] = {
      {{3, 0, 4}, 1, {0.6, 0, 0.8}},
      {{0, 0, 0}, 0, {0, 0, 0}},
      {{1e-33, 0, 0}, 0, {1e-33, 0, 0}},
      {{0, -2, 0}, 1, {0, -1, 0}},
  };
  for (const Case &c : cases) {
    VxVector v = c.in;
    EXPECT_EQ(VxNormalize(&v), c.result);
    EXPECT_EQ(v.x, c.out.x);
    EXPECT_EQ(v.y, c.out.y);
    EXPECT_EQ(v.z, c.out.z);
  }
}

TEST(Vx, CompareDoubleScalesByTheFirstNumber) {
  // The tolerance also has a fixed part, or nothing but 0 would equal 0: 1e-40 passes as equal to
  // 0 and 2e-32 does not. A NaN on either side gives 1, so callers cannot take 1 as proof of
  // greater.
  struct Case {
    double a, b;
    int result;
  } cases[] = {
      {0, 1e-40, 0}, {1e-40, 0, 0},  {1, 2, -1},   {2, 1, 1},    {-1, 1, -1},
      {5, 5, 0},     {0, 2e-32, -1}, {kNaN, 1, 1}, {1, kNaN, 1},
  };
  for (const Case &c : cases) EXPECT_EQ(VxCompareDouble(c.a, c.b), c.result) << c.a << " " << c.b;
}

TEST(Vx, CompareVectorsScaleByTheSecondVector) {
  VxVector a = {1, 2, 3}, zero = {0, 0, 0}, one = {1, 1, 1}, nan = {1, kNaN, 3};
  EXPECT_EQ(VxCompare(&a, &a), 0);
  EXPECT_EQ(VxCompare(&a, &one), 1);
  // A NaN makes a vector differ even from itself.
  EXPECT_EQ(VxCompare(&nan, &nan), 1);
  // eps + eps*abs(v2): 1 is within 0.5 + 0.5 of 0 only when 1 is the reference.
  EXPECT_EQ(VxCompareEps(&zero, &one, 0.5), 0);
  EXPECT_EQ(VxCompareEps(&one, &zero, 0.5), 1);
}

TEST(Vx, VectorOperations) {
  VxVector a = {1, 2, 3}, b = {4, -5, 6}, d;
  VxAdd(&a, &b, &d);
  ExpectVector(d, 5, -3, 9);
  VxSubtract(&a, &b, &d);
  ExpectVector(d, -3, 7, -3);
  VxProduct(&a, &b, &d);
  ExpectVector(d, 2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4);
  EXPECT_DOUBLE_EQ(VxScalarPro(&a, &b), 4 - 10 + 18);
  EXPECT_DOUBLE_EQ(VxLength(&a), std::sqrt(14.0));
  d = a;
  // Scaling in place is allowed, unlike VxProduct, which asserts that its destination is not one
  // of its sources.
  VxScalarMul(-2, &d, &d);
  ExpectVector(d, -2, -4, -6);
  VxSet(&d, 7);
  ExpectVector(d, 7, 7, 7);

  VxVector low = a, high = a;
  // The first argument is both input and result, and its address is returned; the second stays as
  // it is.
  EXPECT_EQ(VxMin(&low, &b), &low);
  EXPECT_EQ(VxMax(&high, &b), &high);
  ExpectVector(low, 1, -5, 3);
  ExpectVector(high, 4, 2, 6);

  VxVector square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
  VxMiddle(square, 4, &d);
  ExpectVector(d, 1, 1, 0);
  VxMiddle(square, 2, &d);
  ExpectVector(d, 1, 0, 0);
  // The normal is not scaled to length 1: the edges (2, 0, 0) and (0, 2, 0) from the first point
  // give (0, 0, 4).
  VxPlaneNorm(&square[0], &square[1], &square[3], &d);
  ExpectVector(d, 0, 0, 4);
}

TEST(Vx, ClipCodeAgainstTheUnitCube) {
  // The first number is w, and the limits are 0 and w, so 1.5 lies inside when w is 2. Points on a
  // face count as outside: y = 0 gives 8 and y = 1 gives 4. Bits add up, so 33 joins x below 0
  // with z above 1, and w = 0 sets all six.
  struct Case {
    VxHomogen v;
    int code;
  } cases[] = {
      {{1, 0.5, 0.5, 0.5}, 0}, {{1, -0.1, 0.5, 1.2}, 33}, {{1, 1.5, 0.5, 0.5}, 16},
      {{1, 0.5, 0, 0.5}, 8},   {{1, 0.5, 1, 0.5}, 4},     {{1, 0.5, 0.5, 0}, 2},
      {{2, 1.5, 1.5, 1.5}, 0}, {{0, 0, 0, 0}, 63},
  };
  for (const Case &c : cases)
    EXPECT_EQ(VxClipCode(&c.v), c.code) << c.v.x << " " << c.v.y << " " << c.v.z;
}

TEST(Vx, InverseOfIdentityAndOfAnInvertibleMatrix) {
  VxMatrix m, d, product;
  VxMatrixInit(m);
  EXPECT_EQ(VxMatrixInv(m, d), 1);
  ExpectMatrix(d, kIdentity);

  VxMatrix t = {{2, 0, 0, 0}, {1, 1, 0, 0}, {0, 3, 2, 1}, {4, 0, 1, 1}};
  EXPECT_EQ(VxMatrixInv(t, d), 1);
  // The product is checked in both orders, since d must undo t from either side.
  VxMatrixMul(t, d, product);
  ExpectMatrix(product, kIdentity);
  VxMatrixMul(d, t, product);
  ExpectMatrix(product, kIdentity);
}

TEST(Vx, SingularMatrixLeavesTheAdjugate) {
  // The second and third rows are equal, so the determinant is 0. The destination is still filled,
  // with the adjugate before any division, so callers must look at the result before using it as
  // an inverse.
  VxMatrix s = {{1, 2, 0, 1}, {0, 1, 3, 2}, {0, 1, 3, 2}, {2, 0, 1, 1}}, d;
  EXPECT_EQ(VxMatrixInv(s, d), 0);
  const double adjugate[4][4] = {{0, -3, 3, 0}, {0, -5, 5, 0}, {0, -7, 7, 0}, {0, 13, -13, 0}};
  ExpectMatrix(d, adjugate);
}

TEST(Vx, TransposeCopyAndProductOrder) {
  VxMatrix a = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}}, t, c;
  VxMatrixTransp(a, t);
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) EXPECT_EQ(t[j][i], a[i][j]);
  VxMatrixCpy(a, c);
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) EXPECT_EQ(c[j][i], a[j][i]);

  // a . b applies a first: translate by (1, 0, 0), then scale x by 3.
  VxMatrix translate, scale, product;
  VxMatrixInit(translate);
  translate[0][1] = 1;
  VxMatrixInit(scale);
  scale[1][1] = 3;
  // The point x = 1 moves to 2 and is then scaled to 6; the opposite order would give 1 * 3 + 1 =
  // 4.
  VxMatrixMul(translate, scale, product);
  VxVector p = {1, 0, 0}, q;
  ASSERT_EQ(VxTransform(product, &p, &q), 1);
  ExpectVector(q, 6, 0, 0);
}

TEST(Vx, RotationsAboutTheThreeAxes) {
  // Positive angles follow the right-hand rule: about axis 1 y turns to z, about axis 2 z turns to
  // x, about axis 3 x turns to y.
  struct Case {
    int axis;
    double degrees;
    VxVector in, out;
  } cases[] = {
      {1, 90, {0, 1, 0}, {0, 0, 1}},    {1, 90, {0, 0, 1}, {0, -1, 0}},
      {2, 90, {1, 0, 0}, {0, 0, -1}},   {2, 90, {0, 0, 1}, {1, 0, 0}},
      {3, 90, {1, 0, 0}, {0, 1, 0}},    {3, -90, {1, 0, 0}, {0, -1, 0}},
      {3, 180, {1, 2, 3}, {-1, -2, 3}},
  };
  for (const Case &c : cases) {
    VxMatrix m;
    VxMatrixInit(m);
    VxRotate(c.axis, c.degrees, m);
    VxVector out;
    ASSERT_EQ(VxTransform(m, &c.in, &out), 1);
    SCOPED_TRACE(testing::Message() << "axis " << c.axis << ", " << c.degrees << " degrees");
    ExpectVector(out, c.out.x, c.out.y, c.out.z);
  }
}

TEST(Vx, CompositionActsAfterWhatTheMatrixAlreadyDoes) {
  VxMatrix m;
  VxMatrixInit(m);
  VxVector shift = {1, 2, 3};
  // Each call appends its step to the matrix. Shifting first gives (1 + 1) * 2 = 4 in x, scaling
  // first gives 1 * 2 + 1 = 3.
  VxTranslate(&shift, m);
  VxScale(2, 3, 4, m);
  VxVector p = {1, 1, 1}, q;
  ASSERT_EQ(VxTransform(m, &p, &q), 1);
  ExpectVector(q, 4, 9, 16);

  VxMatrixInit(m);
  VxScale(2, 3, 4, m);
  VxTranslate(&shift, m);
  ASSERT_EQ(VxTransform(m, &p, &q), 1);
  ExpectVector(q, 3, 5, 7);
}

TEST(Vx, DeviceRoundingAddsAHalfAndTruncatesTowardZero) {
  // Negative numbers are not rounded to the nearest integer: -1.7 + 0.5 is -1.2 and is cut to -1,
  // and -0.6 + 0.5 is -0.1 and is cut to 0.
  struct Case {
    double in;
    int out;
  } cases[] = {{2.5, 3}, {-1.7, -1}, {-0.4, 0}, {-0.6, 0}, {-1.5, -1}, {1.49, 1}, {0, 0}, {7, 7}};
  VxMatrix m;
  VxMatrixInit(m);
  for (const Case &c : cases) {
    VxVector p = {c.in, c.in, c.in};
    VxPoint3d p3 = {99, 99, 99};
    VxPoint2d p2 = {99, 99};
    ASSERT_EQ(VxTransformTo3d(m, &p, &p3), 1);
    ASSERT_EQ(VxTransformTo2d(m, &p, &p2), 1);
    EXPECT_EQ(p3.x, c.out) << c.in;
    EXPECT_EQ(p3.z, c.out) << c.in;
    EXPECT_EQ(p2.y, c.out) << c.in;
  }
  // Different values for x and y show that the two are not mixed up, which the equal coordinates
  // above could not.
  VxVector p = {-1.7, 2.5, 0};
  VxPoint2d p2;
  ASSERT_EQ(VxTransformTo2d(m, &p, &p2), 1);
  EXPECT_EQ(p2.x, -1);
  EXPECT_EQ(p2.y, 3);
}

TEST(Vx, TransformDividesByTheHomogeneousCoordinate) {
  VxMatrix m;
  VxMatrixInit(m);
  m[0][0] = 2;  // w' = 2
  m[0][1] = 4;  // x' = x + 4
  VxVector p = {2, 4, 6}, q;
  // x is (2 + 4) / 2 = 3, while y and z are just halved. VxTransformToHom below leaves out the
  // division and returns w = 2 with x = 6.
  ASSERT_EQ(VxTransform(m, &p, &q), 1);
  ExpectVector(q, 3, 2, 3);
  VxHomogen h;
  VxTransformToHom(m, &p, &h);
  EXPECT_DOUBLE_EQ(h.w, 2);
  EXPECT_DOUBLE_EQ(h.x, 6);
  EXPECT_DOUBLE_EQ(h.y, 4);
  EXPECT_DOUBLE_EQ(h.z, 6);
}

TEST(Vx, DegenerateHomogeneousCoordinateLeavesTheDestination) {
  VxMatrix m;
  VxMatrixInit(m);
  for (int j = 0; j < 4; j++) m[j][0] = 0;  // column 0 all zero: w' = 0
  VxVector p = {1, 2, 3}, q = {7, 8, 9};
  VxPoint3d p3 = {7, 8, 9};
  VxPoint2d p2 = {7, 8};
  // With w' = 0 there is nothing to divide by. The old contents stay in the destination, so a
  // caller that ignores the 0 goes on with stale coordinates.
  EXPECT_EQ(VxTransform(m, &p, &q), 0);
  EXPECT_EQ(VxTransformTo3d(m, &p, &p3), 0);
  EXPECT_EQ(VxTransformTo2d(m, &p, &p2), 0);
  ExpectVector(q, 7, 8, 9);
  EXPECT_EQ(p3.x, 7);
  EXPECT_EQ(p3.y, 8);
  EXPECT_EQ(p3.z, 9);
  EXPECT_EQ(p2.x, 7);
  EXPECT_EQ(p2.y, 8);
}

TEST(Vx, HomogeneousToDeviceReadsOnlyDiagonalAndRowZero) {
  VxMatrix m;
  // NaN in the cells that must not matter would spoil the expected numbers if one of them were
  // read.
  for (int j = 0; j < 4; j++)
    for (int i = 0; i < 4; i++) m[j][i] = kNaN;
  m[1][1] = 100;
  m[2][2] = -50;
  m[3][3] = 1000;
  m[0][1] = 10;
  m[0][2] = 60;
  m[0][3] = 0;
  VxHomogen h = {2, 1, 1, 0.5};  // (0.5, 0.5, 0.25) after division
  VxPoint3d p3;
  // After division x is 0.5 * 100 + 10 = 60, y is 0.5 * -50 + 60 = 35 and z is 0.25 * 1000 = 250.
  VxHomogenTo3d(m, &h, &p3);
  EXPECT_EQ(p3.x, 60);
  EXPECT_EQ(p3.y, 35);
  EXPECT_EQ(p3.z, 250);
  VxPoint2d p2;
  m[3][3] = 0;  // not read for 2-D points
  VxHomogenTo2d(m, &h, &p2);
  EXPECT_EQ(p2.x, 60);
  EXPECT_EQ(p2.y, 35);
}

TEST(Vx, DeviceCoordinatesOutsideTheIntegerRangeStopAtItsEnds) {
  VxMatrix m;
  VxMatrixInit(m);
  // Converting a double outside the int range is undefined in C++, so the value has to be limited
  // before the cast.
  VxVector p = {1e20, -1e20, 0};
  VxPoint3d p3;
  ASSERT_EQ(VxTransformTo3d(m, &p, &p3), 1);
  EXPECT_EQ(p3.x, std::numeric_limits<int>::max());
  EXPECT_EQ(p3.y, std::numeric_limits<int>::min());
  EXPECT_EQ(p3.z, 0);
  VxVector nan = {kNaN, 0, 0};  // a NaN reaches every coordinate through w'
  // A NaN in w' is not treated as degenerate: the call returns 1 and the coordinates become 0, so
  // success does not prove that the input was a number.
  ASSERT_EQ(VxTransformTo3d(m, &nan, &p3), 1);
  EXPECT_EQ(p3.x, 0);
  EXPECT_EQ(p3.y, 0);
  EXPECT_EQ(p3.z, 0);
}

TEST(Vx, PrintWritesVectorsAndMatrices) {
  testing::internal::CaptureStdout();
  VxPrint(VxVector{1, -2.5, 3});
  VxMatrix m;
  VxMatrixInit(m);
  // An entry off the diagonal shows that the row index is printed first.
  m[2][3] = 0.25;
  VxMatrixPrint(m);
  // Buffered output has to be flushed before the captured text is fetched.
  fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "x = 1.000000, y = -2.500000, z = 3.000000\n"
            "M[0][0]=1.000000, M[0][1]=0.000000, M[0][2]=0.000000, M[0][3]=0.000000\n"
            "M[1][0]=0.000000, M[1][1]=1.000000, M[1][2]=0.000000, M[1][3]=0.000000\n"
            "M[2][0]=0.000000, M[2][1]=0.000000, M[2][2]=1.000000, M[2][3]=0.250000\n"
            "M[3][0]=0.000000, M[3][1]=0.000000, M[3][2]=0.000000, M[3][3]=1.000000\n");
}

TEST(VxDeathTest, AssertionsNameTheFunctionAndTheCondition) {
  VxVector v = {1, 2, 3}, w = {4, 5, 6};
  VxMatrix m;
  VxMatrixInit(m);
  // Each statement runs in a child process, so the assertion ends that process and the test goes
  // on with its own data untouched.
  EXPECT_DEATH(
      VxProduct(&v, &w, &v),
      AssertionText("VxProduct", "src_1 && src_2 && dest && src_1 != dest && src_2 != dest"));
  EXPECT_DEATH(VxRotate(4, 90, m), AssertionText("VxRotate", "m && 0 < axis && axis < 4"));
  EXPECT_DEATH(VxMiddle(&v, 0, &w), AssertionText("VxMiddle", "vertice && dest && n_vertex > 0"));
  EXPECT_DEATH(VxMatrixInv(m, m), AssertionText("VxMatrixInv", "s && d && s != d"));
  VxHomogen h = {0, 1, 1, 1};
  VxPoint2d p;
  // Here w = 0 breaks a precondition and stops the program, whereas VxTransform reports it with 0.
  // Callers must rule it out first.
  EXPECT_DEATH(VxHomogenTo2d(m, &h, &p), "VxHomogenTo2d: .*src->w");
}

}  // namespace
