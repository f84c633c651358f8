// The geometric operators: rotations from rotation vectors and back, local transforms, chain
// products and their partial derivatives, forward kinematics and the pinhole projection, checked
// against Eigen's angle-axis rotations and the closed forms.
#include <gtest/gtest.h>

#include <Eigen/Geometry>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "avatar/posefitting/cameraviewproj.h"
#include "avatar/posefitting/rodrigues.h"
#include "avatar/posefitting/sequencialdot.h"
#include "avatar/posefitting/toposelist.h"
#include "avatar/posefitting/transformmat.h"
#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

using Matrix3 = Eigen::Matrix3d;

// The reference rotation, computed without the operators under test: the angle is the length of r
// and the axis its direction, so (0, 3, 0) turns by 3 radians about y.
Matrix3 AngleAxis(const Eigen::Vector3d& r) {
  const double theta = r.norm();
  // A zero vector has no direction, and r / theta would be NaN.
  if (theta == 0.0) return Matrix3::Identity();
  return Eigen::AngleAxisd(theta, r / theta).toRotationMatrix();
}

// Shifts the indices: tensors count from 1, Eigen from 0.
Matrix3 AsMatrix3(const Tensor& t) {
  Matrix3 m;
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) m(a, b) = t(a + 1, b + 1);
  return m;
}

// The derivatives of vec([u]×) by u_1, u_2, u_3, as columns.
Tensor SkewColumns() {
  // One row per element of the skew matrix, read row by row. Element (1, 2) is -u_3, hence the
  // second row 0, 0, -1.
  return Tensor::Of(
      {{0, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 0}});
}

// Builds a transform for column vectors: rotation in the upper left, p in the fourth column.
Tensor Transform(const Eigen::Vector3d& r, const Eigen::Vector3d& p) {
  // Starting from the identity supplies the fourth row 0, 0, 0, 1, which the loops leave alone.
  Tensor m = Tensor::Identity(4);
  const Matrix3 rotation = AngleAxis(r);
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 3; ++b) m(a + 1, b + 1) = rotation(a, b);
    m(a + 1, 4) = p(a);
  }
  return m;
}

TEST(Rodrigues, SmallVectorsGiveExactlyTheIdentityAndTheSkewColumns) {
  // The lengths are 0, 1e-5, 5e-6 and 1e-5. The comparisons below are exact, so a rotation merely
  // close to the identity would fail.
  const std::vector<Tensor> small = {Tensor::Of({0, 0, 0}), Tensor::Of({1e-5, 0, 0}),
                                     Tensor::Of({3e-6, -4e-6, 0}), Tensor::Of({0, 0, -1e-5})};
  for (const Tensor& r : small) {
    const Node leaf = Leaf(r);
    const auto rotation = std::make_shared<Rodrigues>(leaf);
    EXPECT_EQ(rotation->R(), Tensor::Identity(3)) << r.ToString();
    EXPECT_EQ(rotation->D2(*leaf).Matrix(), SkewColumns()) << r.ToString();
  }
}

TEST(Rodrigues, RotationsMatchTheAngleAxisForm) {
  const Node leaf = Leaf(Tensor::Of({0, 0, std::numbers::pi / 2}));
  const auto rotation = std::make_shared<Rodrigues>(leaf);
  const Tensor quarter = rotation->R();
  // A quarter turn about z takes x to y. In doubles cos(π/2) is about 6e-17 rather than 0, so the
  // comparison needs a tolerance.
  const Tensor expected = Tensor::Of({{0, -1, 0}, {1, 0, 0}, {0, 0, 1}});
  for (int n = 0; n < 9; ++n) EXPECT_NEAR(quarter.Data()[n], expected.Data()[n], 1e-15);

  // One node, evaluated again and again with other vectors, gives each vector's rotation.
  const std::vector<Eigen::Vector3d> vectors = {
      {0.3, -0.2, 0.9}, {2e-5, 0, 0}, {-1.2, 0.4, 2.5}, {0, 3.0, 0}, {0.1, 0.1, 0.1}};
  // The vector of length 2e-5 must already get its true rotation, since the identity would be off
  // by about 3e-5. It stands between larger ones, so anything left over from one evaluation would
  // show in the next.
  for (const Eigen::Vector3d& r : vectors) {
    leaf->VFromRaw(Tensor::Of({r(0), r(1), r(2)}));
    EXPECT_LT((AsMatrix3(rotation->R()) - AngleAxis(r)).norm(), 1e-14) << r.transpose();
  }
}

TEST(Rodrigues, DecomposeGivesTheRotationVector) {
  // Tensor({3}) gives a size, not a value: it is the zero vector of three elements.
  EXPECT_EQ(Rodrigues::Decompose(Tensor::Identity(3)), Tensor({3}));
  const Tensor quarter = Rodrigues::Decompose(Tensor::Of({{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}));
  EXPECT_NEAR(quarter(1), 0.0, 1e-15);
  EXPECT_NEAR(quarter(2), 0.0, 1e-15);
  EXPECT_NEAR(quarter(3), std::numbers::pi / 2, 1e-15);

  // Half turns R = 2uuᵀ − I (symmetric: the difference vector is zero): π times the axis, up to the
  // axis's sign, and the rotation of the answer is R.
  struct HalfTurn {
    Eigen::Vector3d axis;
    // u and -u describe the same half turn, so the sign has to be pinned down. In these cases the
    // first nonzero component comes out positive, and (0, -h, h) is expected back as (0, h, -h).
    Eigen::Vector3d expected;
  };
  const double h = std::sqrt(0.5);
  const std::vector<HalfTurn> halfTurns = {{{h, h, 0}, {h, h, 0}},
                                           {{1, 0, 0}, {1, 0, 0}},
                                           {{0, -h, h}, {0, h, -h}},
                                           {{0.48, -0.6, 0.64}, {0.48, -0.6, 0.64}}};
  for (const HalfTurn& turn : halfTurns) {
    const Eigen::Vector3d u = turn.axis.normalized();
    // For the axis (1, 0, 0) this is diag(1, -1, -1).
    const Matrix3 R = 2.0 * u * u.transpose() - Matrix3::Identity();
    Tensor t({3, 3});
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) t(a + 1, b + 1) = R(a, b);
    const Tensor r = Rodrigues::Decompose(t);
    const Eigen::Vector3d got(r(1), r(2), r(3));
    EXPECT_LT((got - std::numbers::pi * turn.expected.normalized()).norm(), 1e-12) << turn.axis.transpose();
    // Holds for either sign of the axis, so it tells a wrong rotation from a mere change of sign,
    // which the line above catches.
    EXPECT_LT((AngleAxis(got) - R).norm(), 1e-12) << turn.axis.transpose();
  }

  // Any angle below π comes back.
  for (const Eigen::Vector3d& r :
       {Eigen::Vector3d(0.3, -0.2, 0.9), Eigen::Vector3d(-1.2, 0.4, 2.5), Eigen::Vector3d(0, 0, 3.1)}) {
    // The longest vector, 3.1, stays just below π. Beyond it the matrix equals a shorter turn
    // about the opposite axis: 3.2 about z would come back as about 3.08 about -z.
    Tensor t({3, 3});
    const Matrix3 R = AngleAxis(r);
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) t(a + 1, b + 1) = R(a, b);
    const Tensor back = Rodrigues::Decompose(t);
    EXPECT_LT((Eigen::Vector3d(back(1), back(2), back(3)) - r).norm(), 1e-9) << r.transpose();
  }
}

TEST(TransFormMat, BlocksHoldTheRotationAndThePosition) {
  // Row i of the rotations and row i of the positions make block i of the result.
  const Node rotations = Leaf(Tensor::Of({{0, 0, 0}, {0.3, -0.5, 0.2}}));
  const Node positions = Leaf(Tensor::Of({{1, 2, 3}, {-4, 5, 0.5}}));
  const auto transforms = std::make_shared<TransFormMat>(rotations, positions);
  const Tensor& value = transforms->R();
  ASSERT_EQ(value.Size(), (Tensor::Sizes{2, 4, 4}));
  EXPECT_EQ(value.Row(1), Tensor::Of({{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, 3}, {0, 0, 0, 1}}))
      << "a zero vector: exactly the identity";
  EXPECT_LT((Transform({0.3, -0.5, 0.2}, {-4, 5, 0.5}).Matrix() - value.Row(2).Matrix()).norm(), 1e-14);
}

TEST(TransFormMat, NoDerivativeForThePositionsEvenWithEqualValues) {
  for (const bool equal : {false, true}) {
    // With equal set, both leaves hold the same numbers, so the node has to tell its operands
    // apart by identity. Matching by value would return the rotations' derivative where an error
    // is due.
    const Tensor r = Tensor::Of({{0.1, 0.2, 0.3}});
    const Node rotations = Leaf(r);
    const Node positions = Leaf(equal ? r : Tensor::Of({{1.0, 2.0, 3.0}}));
    const auto transforms = std::make_shared<TransFormMat>(rotations, positions);
    EXPECT_THROW(transforms->D2(*positions), value::Error) << (equal ? "equal values" : "other values");
    const Tensor d = transforms->D2(*rotations).Matrix();
    EXPECT_EQ(d.Size(), (Tensor::Sizes{16, 3}));
    // In a 4 × 4 block read row by row, elements 4, 8 and 12 are the translation and 13 to 16 the
    // fourth row. None of them depends on the rotation vector.
    for (int row : {4, 8, 12, 13, 14, 15, 16})
      for (int c = 1; c <= 3; ++c) EXPECT_EQ(d(row, c), 0.0) << "translation and fourth row, row " << row;
  }
  // Two rotations against three positions. Construction goes through, and the error comes with the
  // evaluation.
  const auto mismatched = std::make_shared<TransFormMat>(Leaf(Tensor({2, 3})), Leaf(Tensor({3, 3})));
  EXPECT_THROW(mismatched->R(), value::Error);
}

TEST(sequencialdot, ProductAndPartialDerivatives) {
  const Tensor F1 = Transform({0.2, 0.1, -0.3}, {1, 0, 0});
  const Tensor F2 = Transform({-0.4, 0.5, 0.1}, {0, 2, 0});
  const Tensor F3 = Transform({0.0, 0.3, 0.7}, {0, 0, 3});
  const sequencialdot one({Leaf(F1)});
  EXPECT_EQ(one.PartialD(1), Tensor::Identity(16));
  EXPECT_EQ(*one.Cached(), F1) << "computed at construction";

  const sequencialdot three({Leaf(F1), Leaf(F2), Leaf(F3)});
  // A later factor multiplies from the left, so the list F1, F2, F3 stands for F3 · F2 · F1.
  const Tensor product = MatMul(F3, MatMul(F2, F1));
  EXPECT_LT((three.Cached()->Matrix() - product.Matrix()).norm(), 1e-14);
  // Flattened row by row, A · X · B has the derivative A ⊗ Bᵀ by X. For the first factor A is F3 ·
  // F2 and B the identity; for the second A is F3 and B is F1; for the third A is the identity and
  // B is F2 · F1.
  EXPECT_LT((three.PartialD(1).Matrix() - Kron(MatMul(F3, F2), Tensor::Identity(4)).Matrix()).norm(), 1e-14);
  EXPECT_LT((three.PartialD(2).Matrix() - Kron(F3, Transpose(F1)).Matrix()).norm(), 1e-14);
  EXPECT_LT(
      (three.PartialD(3).Matrix() - Kron(Tensor::Identity(4), Transpose(MatMul(F2, F1))).Matrix()).norm(),
      1e-14);
  // Factors are numbered from 1 to 3 here.
  EXPECT_THROW(three.PartialD(4), value::Error);

  // The product rule's two halves: the derivative of X·Y by X and by Y, element by element.
  const Tensor dx = sequencialdot::DOfMul(1, F2, F3);
  const Tensor dy = sequencialdot::DOfMul(2, F2, F3);
  for (int x = 1; x <= 4; ++x)
    for (int y = 1; y <= 4; ++y)
      for (int a = 1; a <= 4; ++a)
        for (int b = 1; b <= 4; ++b) {
          // Rows run over the elements (x, y) of F2 · F3 and columns over the elements (a, b) of
          // the factor. Row 2, column 3 of dx is the slope of element (1, 2) by F2(1, 3), which is
          // F3(3, 2).
          EXPECT_EQ(dx(4 * (x - 1) + y, 4 * (a - 1) + b), x == a ? F3(b, y) : 0.0);
          EXPECT_EQ(dy(4 * (x - 1) + y, 4 * (a - 1) + b), y == b ? F2(x, a) : 0.0);
        }
  EXPECT_THROW(sequencialdot::DOfMul(3, F2, F3), value::Error);

  const Node leaf = Leaf(F1);
  const auto through = std::make_shared<sequencialdot>(std::vector<Node>{leaf, Leaf(F2)});
  EXPECT_THROW(through->D2(*leaf), value::Error) << "no derivative through the node";
}

TEST(ToPoseList, ARootAloneIsItsOwnTranslation) {
  const Tensor M = Transform({0.4, -0.1, 0.2}, {1.5, -2, 7});
  // The node takes a list of transforms, so even a single one needs the leading dimension.
  const Node local = Leaf(M.Reshape({1, 4, 4}));
  const auto poses = std::make_shared<ToPoseList>(local, std::vector<int>{0});
  EXPECT_EQ(poses->R(), Tensor::Of({{1.5, -2, 7}}));
  EXPECT_EQ(poses->Chain(1), std::vector<int>{1});
  EXPECT_EQ(poses->Product(1).PartialD(1), Tensor::Identity(16));
  const Tensor d = poses->D2(*local).Matrix();
  ASSERT_EQ(d.Size(), (Tensor::Sizes{3, 16}));
  for (int a = 1; a <= 3; ++a)
    for (int c = 1; c <= 16; ++c) EXPECT_EQ(d(a, c), c == 4 * a ? 1.0 : 0.0);
}

TEST(ToPoseList, AChildMovesWithItsParent) {
  const Tensor M1 = Transform({0.3, 0.2, -0.5}, {0, 1, 5});
  const Tensor M2 = Transform({-0.2, 0.6, 0.1}, {0.5, -0.5, 0.25});
  Tensor both({2, 4, 4});
  // Fills the two blocks through the raw buffer, 16 numbers each, stored one after the other.
  std::copy(M1.Data(), M1.Data() + 16, both.Data());
  std::copy(M2.Data(), M2.Data() + 16, both.Data() + 16);
  const Node local = Leaf(both);
  const auto poses = std::make_shared<ToPoseList>(local, std::vector<int>{0, 1});
  const Tensor& value = poses->R();
  const Tensor G2 = MatMul(M1, M2);
  for (int a = 1; a <= 3; ++a) {
    // The root's position is its own translation unchanged, so it can be compared exactly; the
    // child's goes through a product.
    EXPECT_EQ(value(1, a), M1(a, 4));
    EXPECT_NEAR(value(2, a), G2(a, 4), 1e-14);
  }
  // The chain runs from the joint up to the root. Because later factors multiply from the left,
  // this order yields M1 · M2.
  EXPECT_EQ(poses->Chain(2), (std::vector<int>{2, 1}));
  // Partial derivatives follow the order of the chain, so number 1 belongs to M2 and number 2 to
  // M1.
  const Tensor byM2 = poses->Product(2).PartialD(1);
  const Tensor byM1 = poses->Product(2).PartialD(2);
  EXPECT_LT((byM1.Matrix() - Kron(Tensor::Identity(4), Transpose(M2)).Matrix()).norm(), 1e-14);
  EXPECT_LT((byM2.Matrix() - Kron(M1, Tensor::Identity(4)).Matrix()).norm(), 1e-14);

  // The derivative's rows of joint 2 are the translation rows of those blocks, in their columns; joint
  // 1 does not depend on M2.
  const Tensor d = poses->D2(*local).Matrix();
  // Three rows per joint and sixteen columns per local matrix.
  ASSERT_EQ(d.Size(), (Tensor::Sizes{6, 32}));
  for (int a = 1; a <= 3; ++a)
    for (int c = 1; c <= 16; ++c) {
      // Row 4a of a block belongs to element (a, 4), the translation. For a = 2 that is row 8,
      // which lands in row 5 of the derivative.
      EXPECT_EQ(d(3 + a, c), byM1(4 * a, c));
      EXPECT_EQ(d(3 + a, 16 + c), byM2(4 * a, c));
      EXPECT_EQ(d(a, 16 + c), 0.0);
    }
  // A second derivative gives the same (the work matrices are cleared, not summed into).
  EXPECT_EQ(poses->D2(*local).Matrix(), d);
}

TEST(ToPoseList, RefusesParentListsThatNameNoTree) {
  // Three identity transforms, valid in themselves, so the parent list alone can cause the errors
  // below.
  Tensor three({3, 4, 4});
  for (int i = 1; i <= 3; ++i)
    for (int a = 1; a <= 4; ++a) three(i, a, a) = 1.0;
  // Parents count from 1 and 0 marks a root. In the cycle, joints 2 and 3 name each other, so
  // walking up from either would never reach a root.
  const std::vector<std::pair<const char*, std::vector<int>>> cases = {
      {"a cycle", {0, 3, 2}},
      {"a joint its own parent", {1, 0, 0}},
      {"a parent out of range", {0, 4, 1}},
      {"a negative parent", {0, -1, 1}},
      {"too few parents", {0, 1}},
  };
  for (const auto& [name, parents] : cases) {
    // Construction stays outside the expectation: a bad list is reported when the poses are
    // evaluated.
    const auto poses = std::make_shared<ToPoseList>(Leaf(three), parents);
    EXPECT_THROW(poses->R(), value::Error) << name;
  }
  const auto wrong = std::make_shared<ToPoseList>(Leaf(Tensor({3, 3})), std::vector<int>{0, 1, 2});
  EXPECT_THROW(wrong->R(), value::Error) << "not K × 4 × 4";
}

TEST(CameraVeiwProj, ProjectsThroughThePinhole) {
  const Node points = Leaf(Tensor::Of({{1, 2, 4}, {-3, 0.5, 2}}));
  const auto camera = std::make_shared<CameraVeiwProj>(100, 100, 50, 50, points);
  // Points are rows, so they are multiplied by the transpose from the right: (1, 2, 4) becomes
  // (300, 400, 4), and dividing by the last number gives (75, 100).
  EXPECT_EQ(camera->TransposedIntrinsics(), Tensor::Of({{100, 0, 0}, {0, 100, 0}, {50, 50, 1}}));
  const Tensor& image = camera->R();
  EXPECT_EQ(image, Tensor::Of({{75, 100}, {-100, 75}}));
  const Tensor d = camera->D2(*points).Matrix();
  // A point fills its own three columns with f / z and -f · x / z² or -f · y / z². For (1, 2, 4)
  // these are 100 / 4 = 25, -100 / 16 = -6.25 and -200 / 16 = -12.5. The depths are powers of two,
  // so the values are exact.
  const Tensor expected = Tensor::Of(
      {{25, 0, -6.25, 0, 0, 0}, {0, 25, -12.5, 0, 0, 0}, {0, 0, 0, 50, 0, 75}, {0, 0, 0, 0, 50, -12.5}});
  EXPECT_EQ(d, expected);
  EXPECT_EQ(camera->DXYZ_Proj(), expected) << "at the points last projected";
  const Tensor one = Tensor::Of({{2, -2, 8}});
  // A tensor passed in replaces the stored points: at z = 8 the slopes are 100 / 8 = 12.5 and ∓200
  // / 64 = ∓3.125.
  EXPECT_EQ(camera->DXYZ_Proj(&one), Tensor::Of({{12.5, 0, -3.125}, {0, 12.5, 3.125}}));

  // Other focal lengths keep x and y apart.
  const auto wide = std::make_shared<CameraVeiwProj>(200, 50, 10, 20, Leaf(Tensor::Of({{1, 2, 4}})));
  // 200 · 1 / 4 + 10 = 60 and 50 · 2 / 4 + 20 = 45, so the arguments are both focal lengths, then
  // both centres.
  EXPECT_EQ(wide->R(), Tensor::Of({{60, 45}}));

  // One point at zero depth is enough to fail the whole evaluation, although the first point still
  // projects.
  points->VFromRaw(Tensor::Of({{1, 2, 4}, {1, 1, 0}}));
  EXPECT_THROW(camera->R(), value::Error) << "z = 0";
}

}  // namespace
}  // namespace glimmora::avatar::posefitting
