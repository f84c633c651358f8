// Every operator's D2 against central finite differences of its value, alone and in chains. Each
// case builds its own expression: a parameter leaf, the top node, and constant leaves of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "avatar/posefitting/add.h"
#include "avatar/posefitting/cameraviewproj.h"
#include "avatar/posefitting/flat.h"
#include "avatar/posefitting/length.h"
#include "avatar/posefitting/mixgauss.h"
#include "avatar/posefitting/multiply.h"
#include "avatar/posefitting/nummultiply.h"
#include "avatar/posefitting/poseexp.h"
#include "avatar/posefitting/power.h"
#include "avatar/posefitting/robustifier.h"
#include "avatar/posefitting/rodrigues.h"
#include "avatar/posefitting/signedsqrt.h"
#include "avatar/posefitting/substract.h"
#include "avatar/posefitting/subtensor.h"
#include "avatar/posefitting/toposelist.h"
#include "avatar/posefitting/transformmat.h"
#include "avatar/posefitting/vec3length.h"
#include "avatar/posefitting/zvariations.h"
#include "mixture_fixture.h"

namespace glimmora::avatar::posefitting {
namespace {

// Builds small node graphs around one leaf and compares the Jacobian that D2 gives at the top node
// with one made by nudging the leaf. The table in the test holds builders. The loop builds one
// graph at a time, saves the leaf's value, lets NumericalJacobian write shifted values through
// VFromRaw and read R() at the top, then asks D2 for the derivative by that same leaf. Both halves
// share the leaf, so it has to hold the saved value again before D2 is called.
struct Expression {
  Node parameter;
  Node top;
  // As shared_ptr<void> it can hold an owner of whatever type and still run the right destructor.
  // It stays null in the cases that need no folder.
  std::shared_ptr<void> owned = nullptr;  // what the expression reads through (a mixture's folder)
};

struct Case {
  std::string name;
  // Called inside the loop, so a graph lives for one pass and the values written to its leaf reach
  // no other case.
  std::function<Expression()> build;
};

Node Constant(const Tensor& value) {
  // Makes the same kind of node as the parameter. It acts as a constant because D2 is asked for
  // the other leaf and nothing writes to this one.
  return Leaf(value);
}

// 2 × 3, so it takes kMatrix34 to a 2 × 4 product and kVector3 to two numbers. Its elements have
// both signs and none is zero, which keeps a signed root away from its infinite slope.
const Tensor kMatrix23 = Tensor::Of({{0.5, -1.2, 2.0}, {1.5, 0.3, -0.7}});
const Tensor kMatrix34 = Tensor::Of({{1.0, -0.4, 0.2, 0.9}, {0.1, 1.3, -2.0, 0.6}, {-0.8, 0.5, 1.1, -1.4}});
const Tensor kVector3 = Tensor::Of({0.7, -1.1, 1.9});
// Positive, so the power 0.5 and its slope 0.5 / sqrt(x) are finite, and square, so X · X exists.
const Tensor kPositive = Tensor::Of({{0.6, 1.7}, {2.3, 0.9}});
const Tensor kRow = Tensor::Of({{0.3, -0.6, 1.2}});
const Tensor kRotations = Tensor::Of({{0.4, -0.3, 0.8}, {-1.1, 0.2, 0.5}, {0.05, 0.6, -0.7}});
const Tensor kOffsets = Tensor::Of({{0.2, -0.1, 4.0}, {0.0, 0.5, 0.1}, {0.3, 0.2, -0.2}});
const Tensor kPoints = Tensor::Of({{0.4, -0.3, 3.0}, {-1.0, 0.8, 5.5}, {0.2, 0.1, 2.0}});
const std::vector<int> kParents = {0, 1, 2};

// Returns one row per element of the top value and one column per element of the parameter, both
// flattened row by row. A 2 × 3 parameter with a 2 × 4 result gives 8 × 6.
Tensor NumericalJacobian(const Expression& e, const Tensor& at) {
  // Small enough that the h² truncation error vanishes, large enough for rounding: image points
  // near 345 are spaced about 6e-14 apart, which divided by 2h is about 3e-8, well under the
  // test's 1e-6.
  const double h = 1e-6;
  const int rows = e.top->R().Elements();
  Tensor out({rows, at.Elements()});
  for (int k = 0; k < at.Elements(); ++k) {
    Tensor plus = at.Copy();
    Tensor minus = at.Copy();
    plus.Data()[k] += h;
    minus.Data()[k] -= h;
    e.parameter->VFromRaw(plus);
    // Copied because the same node is evaluated again two lines below, and up must keep the value
    // of the first evaluation.
    const Tensor up = e.top->R().Copy();
    e.parameter->VFromRaw(minus);
    const Tensor down = e.top->R().Copy();
    for (int i = 0; i < rows; ++i)
      out.Data()[i * at.Elements() + k] = (up.Data()[i] - down.Data()[i]) / (2 * h);
  }
  // Puts the leaf back. Otherwise it would stay at the last minus point, and the caller's D2 would
  // be taken h away from where the differences are centred.
  e.parameter->VFromRaw(at);
  return out;
}

TEST(FiniteDifferences, EveryOperatorsDerivativeMatchesItsValue) {
  const std::vector<Case> cases = {
      {"Add, first operand",
       [] {
         Node x = Leaf(kVector3);
         return Expression{x, x + Constant(kVector3 * 2.0)};
       }},
      {"Add, second operand",
       [] {
         Node x = Leaf(kVector3);
         // The constant has the same numbers as x but is another node. Were operands matched by
         // value, D2 would count both and give 2I instead of I.
         return Expression{x, Constant(kVector3) + x};
       }},
      {"Substract, first operand",
       [] {
         Node x = Leaf(kPositive);
         return Expression{x, x - Constant(kPositive * 3.0)};
       }},
      {"Substract, second operand",
       [] {
         Node x = Leaf(kPositive);
         return Expression{x, Constant(kPositive * 3.0) - x};
       }},
      {"Multiply, the left matrix",
       [] {
         Node x = Leaf(kMatrix23);
         return Expression{x, x * Constant(kMatrix34)};
       }},
      {"Multiply, the right matrix",
       [] {
         Node x = Leaf(kMatrix34);
         return Expression{x, Constant(kMatrix23) * x};
       }},
      {"Multiply, the right vector",
       [] {
         Node x = Leaf(kVector3);
         return Expression{x, Constant(kMatrix23) * x};
       }},
      {"Multiply, the left matrix by a vector",
       [] {
         Node x = Leaf(kMatrix23);
         return Expression{x, x * Constant(kVector3)};
       }},
      {"NumMultiply, first operand",
       [] {
         Node x = Leaf(kPositive);
         return Expression{x, std::make_shared<NumMultiply>(x, Constant(kPositive * -2.0))};
       }},
      {"NumMultiply, second operand",
       [] {
         Node x = Leaf(kVector3);
         return Expression{x, std::make_shared<NumMultiply>(Constant(kVector3 * 0.5), x)};
       }},
      {"Power 2",
       [] {
         Node x = Leaf(kMatrix23);
         return Expression{x, x ^ 2};
       }},
      {"Power 3",
       [] {
         Node x = Leaf(kVector3);
         return Expression{x, x ^ 3};
       }},
      {"Power 0.5",
       [] {
         Node x = Leaf(kPositive);
         return Expression{x, x ^ 0.5};
       }},
      {"SignedSqrt",
       [] {
         Node x = Leaf(kMatrix23);
         return Expression{x, std::make_shared<SignedSqrt>(x)};
       }},
      {"Flat",
       [] {
         Node x = Leaf(kMatrix34);
         return Expression{x, std::make_shared<Flat>(x)};
       }},
      {"SubTensor rows",
       [] {
         Node x = Leaf(kMatrix34);
         // Row 3 is picked twice and out of order, so an element of that row feeds two outputs and
         // its column in the Jacobian holds two ones.
         return Expression{x, std::make_shared<SubTensor>(std::vector<SubIndex>{3, 1, 3}, x)};
       }},
      {"SubTensor pairs",
       [] {
         Node x = Leaf(kMatrix34);
         // Row and column, counted from 1: the picks are 0.6, 1.0 and 0.5.
         return Expression{x, std::make_shared<SubTensor>(std::vector<SubIndex>{{2, 4}, {1, 1}, {3, 2}}, x)};
       }},
      {"PoseExp, first operand",
       [] {
         Node x = Leaf(kRow);
         return Expression{x, std::make_shared<PoseExp>(x, Constant(Tensor::Of({{1.5, 0.2, -0.9}})))};
       }},
      {"PoseExp, second operand",
       [] {
         Node x = Leaf(kRow);
         return Expression{x, std::make_shared<PoseExp>(Constant(Tensor::Of({{1.5, 0.2, -0.9}})), x)};
       }},
      {"both operands one node: x - x",
       [] {
         Node x = Leaf(kVector3);
         // The contributions of both operands have to be summed: I − I = 0. Stopping at the first
         // match would give I.
         return Expression{x, x - x};
       }},
      {"both operands one node: x ∘ x",
       [] {
         Node x = Leaf(kPositive);
         // The summed diagonal is 2x, here 1.2, 3.4, 4.6 and 1.8.
         return Expression{x, std::make_shared<NumMultiply>(x, x)};
       }},
      {"both operands one node: X · X",
       [] {
         Node x = Leaf(kPositive);
         // d(X · X) = dX · X + X · dX. The first output, x11² + x12·x21, has the slopes 1.2, 2.3
         // and 1.7 by x11, x12 and x21.
         return Expression{x, x * x};
       }},
      {"chain: SignedSqrt(A·x + b)",
       [] {
         // The root's arguments come to 5.87 and -0.41, one of each sign and neither near zero.
         Node x = Leaf(kVector3);
         return Expression{
             x, std::make_shared<SignedSqrt>(Constant(kMatrix23) * x + Constant(Tensor::Of({0.4, 0.2})))};
       }},
      {"chain: picked rows of (X - C)^2, flattened",
       [] {
         // Since C is half of X, the slope 2(X − C) of a picked element equals the element itself,
         // 1.3 for the second one of row 2. Row 1 is not picked, so its four columns are zero.
         Node x = Leaf(kMatrix34);
         Node picked =
             std::make_shared<SubTensor>(std::vector<SubIndex>{2, 3}, (x - Constant(kMatrix34 * 0.5)) ^ 2);
         return Expression{x, std::make_shared<Flat>(picked)};
       }},
      {"chain: PoseExp of a multiplied row",
       [] {
         Node x = Leaf(kRow);
         // The product is 0.6 three times, but the factors differ, so the columns must still be
         // scaled by 2, -1 and 0.5 separately.
         Node scaled = std::make_shared<NumMultiply>(x, Constant(Tensor::Of({{2.0, -1.0, 0.5}})));
         return Expression{x, std::make_shared<PoseExp>(Constant(Tensor::Of({{0.3, 0.6, -0.2}})), scaled)};
       }},
      {"Rodrigues",
       [] {
         Node x = Leaf(Tensor::Of({0.4, -0.9, 1.3}));
         return Expression{x, std::make_shared<Rodrigues>(x)};
       }},
      {"TransFormMat, the rotations",
       [] {
         Node x = Leaf(kRotations);
         return Expression{x, std::make_shared<TransFormMat>(x, Constant(kOffsets))};
       }},
      {"ToPoseList",
       [] {
         // The transforms are evaluated once and their value becomes a new leaf, so all 48 matrix
         // elements are varied, fourth rows included. Those matter: the z of joint 2 has the slope
         // 4.0, the root's z, by element (4, 4) of its own matrix. Joints 2 and 3 share parent 1,
         // which makes a branch.
         Node x = Leaf(std::make_shared<TransFormMat>(Constant(kRotations), Constant(kOffsets))->R());
         return Expression{x, std::make_shared<ToPoseList>(x, std::vector<int>{0, 1, 1})};
       }},
      {"CameraVeiwProj",
       [] {
         Node x = Leaf(kPoints);
         // Unequal focal lengths and centres show up swapped axes. The first point lands on (48,
         // 15).
         return Expression{x, std::make_shared<CameraVeiwProj>(120, 90, 32, 24, x)};
       }},
      {"Robustifer",
       [] {
         Node x = Leaf(kMatrix23);
         return Expression{x, std::make_shared<Robustifer>(1.5, x)};
       }},
      {"Length",
       [] {
         Node x = Leaf(kPoints);
         // Each point stands first in one pair and second in another, so both ends of a pair are
         // tested for it.
         return Expression{
             x, std::make_shared<Length>(x, std::vector<std::pair<int, int>>{{1, 2}, {3, 1}, {2, 3}})};
       }},
      {"Vec3Length",
       [] {
         Node x = Leaf(kPoints);
         return Expression{x, std::make_shared<Vec3Length>(kOffsets, x)};
       }},
      {"zVariations",
       [] {
         Node x = Leaf(kPoints);
         return Expression{x, std::make_shared<zVariations>(Constant(kOffsets), x)};
       }},
      {"MixGauss",
       [] {
         auto folder = std::make_shared<MixtureFolder>();
         // Symmetric, and each diagonal element exceeds the sum of the others in its row, so the
         // matrix is positive definite and has an inverse.
         const Tensor covariance = Tensor::Of({{1.0, 0.2, 0.0, 0.0, 0.0, 0.1},
                                               {0.2, 0.8, 0.1, 0.0, 0.0, 0.0},
                                               {0.0, 0.1, 0.5, 0.0, 0.0, 0.0},
                                               {0.0, 0.0, 0.0, 2.0, 0.3, 0.0},
                                               {0.0, 0.0, 0.0, 0.3, 1.0, 0.0},
                                               {0.1, 0.0, 0.0, 0.0, 0.0, 0.7}});
         auto model = folder->Model({{0.6, Tensor::Of({0, 0, 0, 0, 0, 0}), covariance},
                                     {0.4, Tensor::Of({1, 1, 1, 1, 1, 1}), Tensor::Identity(6)}});
         // 2 × 3 on purpose: its six numbers match the mixture's six dimensions.
         Node x = Leaf(Tensor::Of({{0.1, -0.2, 0.3}, {0.2, 0.0, -0.1}}));
         // The third member lets the folder, and the file service the model was built on, outlive
         // this lambda.
         return Expression{x, std::make_shared<MixGauss>(model, x), folder};
       }},
      {"chain: image points of joint rotations",
       [] {
         // No rotation moves the root and the last joint's rotation moves no joint, so the first
         // two rows and the last three columns of the Jacobian must be zero.
         Node x = Leaf(kRotations);
         Node local = std::make_shared<TransFormMat>(x, Constant(kOffsets));
         Node joints = std::make_shared<ToPoseList>(local, kParents);
         return Expression{x, std::make_shared<CameraVeiwProj>(500, 500, 320, 240, joints)};
       }},
      {"chain: robust signed roots of image residuals",
       [] {
         Node x = Leaf(kRotations);
         Node local = std::make_shared<TransFormMat>(x, Constant(kOffsets));
         Node joints = std::make_shared<ToPoseList>(local, kParents);
         Node image = std::make_shared<CameraVeiwProj>(500, 500, 320, 240, joints);
         // The root projects to (345, 227.5), so its residuals are 45 and -22.5, one of each sign.
         Node residual = image - Constant(Tensor::Of({{300, 250}, {340, 180}, {310, 260}}));
         return Expression{x, std::make_shared<SignedSqrt>(std::make_shared<Robustifer>(40.0, residual))};
       }},
  };
  for (const Case& c : cases) {
    const Expression e = c.build();
    // Saved before the leaf is disturbed; it is both the centre of the differences and the value
    // restored after them.
    const Tensor at = e.parameter->R().Copy();
    const Tensor numerical = NumericalJacobian(e, at);
    const Tensor analytic = e.top->D2(*e.parameter).Matrix(numerical.Size(1));
    // The loop below reads both buffers with one index, so unequal sizes must end the test here.
    // That also skips the cases after this one.
    ASSERT_EQ(analytic.Size(), numerical.Size()) << c.name;
    for (int n = 0; n < analytic.Elements(); ++n)
      EXPECT_NEAR(analytic.Data()[n], numerical.Data()[n], 1e-6 * (1 + std::fabs(numerical.Data()[n])))
          << c.name << ", element " << n + 1;
  }
}

}  // namespace
}  // namespace glimmora::avatar::posefitting
