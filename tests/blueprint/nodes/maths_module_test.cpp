// The maths module's conventions the maths nodes rely on: products, rotations, the row-vector
// product, the inverse and the Euler angles of a direction.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "maths/maths.h"
#include "maths/yaw_pitch_roll.h"

namespace glimmora::maths {
namespace {

constexpr float kEps = 1e-5f;

void ExpectNear(const vector3& a, const vector3& b) {
  EXPECT_NEAR(a.x, b.x, kEps);
  EXPECT_NEAR(a.y, b.y, kEps);
  EXPECT_NEAR(a.z, b.z, kEps);
}

TEST(MathsModule, AQuaternionProductAppliesItsRightOperandFirst) {
  const float quarter = std::numbers::pi_v<float> / 2.0f;
  const Quaternion aboutZ = RotateAxis(vector3(0, 0, 1), quarter),
                   aboutY = RotateAxis(vector3(0, 1, 0), quarter);
  // x turned about y first goes to -z, which a turn about z leaves; the other way x goes to y, then stays.
  ExpectNear(Rotated(vector3(1, 0, 0), Product(aboutZ, aboutY)), vector3(0, 0, -1));
  ExpectNear(Rotated(vector3(1, 0, 0), Product(aboutY, aboutZ)), vector3(0, 1, 0));
  ExpectNear(Rotated(vector3(1, 0, 0), aboutZ), vector3(0, 1, 0));
}

TEST(MathsModule, RotateAxisNormalisesAndYawPitchRollTurnsRollFirst) {
  const float quarter = std::numbers::pi_v<float> / 2.0f;
  ExpectNear(Rotated(vector3(1, 0, 0), RotateAxis(vector3(0, 0, 5), quarter)), vector3(0, 1, 0));
  const Quaternion identity = RotateAxis(vector3(0), 1.0f);
  EXPECT_EQ(identity, Quaternion(1, 0, 0, 0));
  // Roll takes x to y, then yaw about y leaves y.
  ExpectNear(Rotated(vector3(1, 0, 0), YawPitchRoll(quarter, 0.0f, quarter)), vector3(0, 1, 0));
  EXPECT_EQ(YawPitchRoll(0, 0, 0), Quaternion(1, 0, 0, 0));
}

TEST(MathsModule, RowTimesIsTheRowVectorProductAndInverseUndoesIt) {
  Matrix44 m(1.0f);
  m[3] = vector4(0, 0, 0, 1);
  m[0] = vector4(1, 2, 3, 4);  // column 0
  const vector4 v(1, 1, 1, 1);
  EXPECT_FLOAT_EQ(RowTimes(v, m).x, 10.0f);
  const Matrix44 t =
      glm::translate(Matrix44(1.0f), vector3(1, 2, 3)) * glm::scale(Matrix44(1.0f), vector3(2.0f));
  const vector4 back = RowTimes(RowTimes(vector4(1, 2, 3, 1), t), Inverse(t));
  EXPECT_NEAR(back.x, 1.0f, kEps);
  EXPECT_NEAR(back.y, 2.0f, kEps);
  EXPECT_NEAR(back.z, 3.0f, kEps);
}

TEST(MathsModule, Direction2EulerTurnsTheForwardAxisOntoTheDirection) {
  const std::vector<vector3> directions = {{0, 1, 0}, {1, 0, 0},      {0, 0, -1},
                                           {1, 2, 3}, {-2, -1, 0.5f}, {0, -4, 0}};
  for (const vector3& d : directions) {
    SCOPED_TRACE(d.x * 100 + d.y * 10 + d.z);
    const vector3 e = Direction2Euler(d);
    EXPECT_EQ(e.z, 0.0f);
    ExpectNear(Rotated(vector3(0, 0, 1), YawPitchRoll(e.y, e.x, e.z)), glm::normalize(d));
  }
  EXPECT_EQ(Direction2Euler(vector3(0)), vector3(0));
  EXPECT_FALSE(vector3(1, 2, 3) == vector3(1, 2, 3.00001f)) << "equality is exact";
}

}  // namespace
}  // namespace glimmora::maths
