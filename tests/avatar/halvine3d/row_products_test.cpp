// Rotation products in reading order (maths/row_products.h) and the rotation helpers the pose maths
// uses, checked against Eigen's own quaternions and matrices.
#include "maths/row_products.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include "maths/rotations.h"

namespace glimmora::maths {
namespace {

// Eigen's four-number constructor takes w first, while its coefficient storage puts w last, so the
// components are passed by name. The floats widen to double here, and the comparisons then run in
// double.
Eigen::Quaterniond ToEigen(const Quaternion& q) {
  return Eigen::Quaterniond(q.w, q.x, q.y, q.z);
}
Eigen::Vector3d ToEigen(const vector3& v) {
  return Eigen::Vector3d(v.x, v.y, v.z);
}
::testing::AssertionResult Near(const vector3& a, const Eigen::Vector3d& b, double tolerance) {
  // The tolerance bounds the length of the difference vector, not each component on its own.
  if ((ToEigen(a) - b).norm() <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x()
                                       << ", " << b.y() << ", " << b.z() << ")";
}

// One test rotation as axis and angle; the axis need not be of unit length, since Of normalises
// it.
struct Turning {
  vector3 axis;
  float degrees;
};
// The 200 degree entry goes past a half turn, so its quaternion has a negative w (cos 100° is
// about -0.17), which exercises the sign handling below.
const Turning kTurnings[] = {{{0, 0, 1}, 90}, {{1, 0, 0}, 30}, {{1, 2, 3}, 200}, {{0, -1, 0.5f}, 45}};

// angleAxis expects a unit axis; {1, 2, 3} has length 3.74 and would give a quaternion that is no
// pure rotation without the normalising.
Quaternion Of(const Turning& t) {
  return glm::angleAxis(glm::radians(t.degrees), glm::normalize(t.axis));
}

TEST(RowProductsTest, ThenAppliesItsLeftOperandFirst) {
  const vector3 v(0.3f, -1.0f, 2.0f);
  // Every ordered pair is tried, so a product that swapped its operands fails on the pairs that do
  // not commute.
  for (const Turning& first : kTurnings)
    for (const Turning& second : kTurnings) {
      const Quaternion a = Of(first), b = Of(second);
      // Eigen's product applies its right operand first: b after a is b * a.
      const Eigen::Vector3d expected = ToEigen(b) * (ToEigen(a) * ToEigen(v));
      EXPECT_TRUE(Near(Turn(v, Then(a, b)), expected, 1e-5)) << first.degrees << " then " << second.degrees;
      EXPECT_TRUE(Near(Turn(Turn(v, a), b), expected, 1e-5));
      const Quaternion c = Of(kTurnings[0]);
      // The three-operand form must go on reading left to right, with c, a quarter turn about z,
      // applied last.
      EXPECT_TRUE(Near(Turn(v, Then(a, b, c)), ToEigen(c) * expected, 1e-5));
    }
}

TEST(RowProductsTest, RowMatricesTurnRowVectorsAsTheirQuaternionsDo) {
  const vector3 v(1.5f, 0.25f, -0.75f);
  for (const Turning& t : kTurnings) {
    const Quaternion q = Of(t);
    const Matrix33 m = RowMatrix(q);
    // Row-vector convention: v·M = (Rᵀ v)ᵀ with R Eigen's column-vector matrix, so M = Rᵀ.
    const Eigen::Matrix3d columnMatrix = ToEigen(q).toRotationMatrix();
    for (int r = 0; r < 3; ++r)
      EXPECT_TRUE(Near(Row(m, r), columnMatrix.transpose().row(r).transpose(), 1e-6))
          << t.degrees << " row " << r;
    EXPECT_TRUE(Near(Turn(v, m), ToEigen(q) * ToEigen(v), 1e-5)) << t.degrees;
    const Quaternion back = RowQuaternion(m);
    // q and -q are the same rotation and the matrix cannot tell them apart, so only the size of
    // the dot product counts.
    EXPECT_NEAR(std::abs(glm::dot(back, q)), 1.0f, 1e-6f) << t.degrees;
    // Matrix products read the same way: v·(A·B) turns by A first.
    const Matrix33 ab = Then(m, RowMatrix(Of(kTurnings[2])));
    EXPECT_TRUE(Near(Turn(v, ab), ToEigen(Of(kTurnings[2])) * (ToEigen(q) * ToEigen(v)), 1e-5));
  }
  // A matrix that is no rotation shows the layout plainly: (0, 0, 1) picks out the third row, (7,
  // 8, 9), where a column reading would give (3, 6, 9).
  const Matrix33 rows = MatrixOfRows({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
  EXPECT_EQ(Row(rows, 1), vector3(4, 5, 6));
  EXPECT_EQ(Turn(vector3(0, 0, 1), rows), vector3(7, 8, 9));
}

TEST(RowProductsTest, ShortestArcSlerpAndEulerRotationAgreeWithEigen) {
  const struct {
    vector3 from, to;
  } arcs[] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 2, 0}, {0, 0, -3}}, {{1, 1, 0}, {-1, 0.2f, 0.5f}}};
  // The second pair is not of unit length, so AxisToAxis has to cope with that. No pair is exactly
  // opposite, where the shortest arc has no unique axis.
  for (const auto& arc : arcs) {
    const Quaternion q = AxisToAxis(arc.from, arc.to);
    const Eigen::Quaterniond expected =
        Eigen::Quaterniond::FromTwoVectors(ToEigen(arc.from), ToEigen(arc.to));
    EXPECT_NEAR(std::abs(ToEigen(q).dot(expected)), 1.0, 1e-6);
  }
  const Quaternion a = Of(kTurnings[1]), b = Of(kTurnings[2]);
  // The dot product of a and b is about -0.1, so Eigen negates one end to take the shorter way.
  // Slerp must do the same or the values at 0.25 and 0.5 part.
  for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
    const Eigen::Quaterniond expected = ToEigen(a).slerp(t, ToEigen(b));
    EXPECT_NEAR(std::abs(ToEigen(Slerp(a, b, t)).dot(expected)), 1.0, 1e-5) << t;
  }
  // RotateXYZ: z first, then x, then y.
  const vector3 angles(0.3f, -0.7f, 1.1f);
  const Eigen::Quaterniond expected = Eigen::AngleAxisd(angles.y, Eigen::Vector3d::UnitY()) *
                                      Eigen::AngleAxisd(angles.x, Eigen::Vector3d::UnitX()) *
                                      Eigen::AngleAxisd(angles.z, Eigen::Vector3d::UnitZ());
  EXPECT_NEAR(std::abs(ToEigen(RotateXYZ(angles)).dot(expected)), 1.0, 1e-6);
}

}  // namespace
}  // namespace glimmora::maths
