// The robust penalty and the pose-change terms: values and derivatives against their closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "avatar/posefitting/length.h"
#include "avatar/posefitting/robustifier.h"
#include "avatar/posefitting/vec3length.h"
#include "avatar/posefitting/zvariations.h"
#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

// The Geman-McClure value and slope from their closed forms.
double Rho(double sigma, double x) {
  // The function is odd: the sign of x is put back after squaring. For σ = 1 and x = −1 it gives
  // −1 · 1 / 2 = −0.5.
  const double s2 = sigma * sigma;
  return (x > 0 ? 1 : (x < 0 ? -1 : 0)) * s2 * x * x / (s2 + x * x);
}
// Because the value is odd, its slope is even and never negative, hence |x|. For σ = 1, both x = 1
// and x = −1 give 2 / 2² = 0.5.
double RhoSlope(double sigma, double x) {
  const double s2 = sigma * sigma;
  return 2 * s2 * s2 * std::fabs(x) / ((s2 + x * x) * (s2 + x * x));
}

TEST(Robustifer, BendsResidualsByTheGemanMcClureFunction) {
  struct Case {
    double x, value, slope;
  };
  // At x = 100 the value is 0.9999, close to the bound σ² = 1, and the slope is about 2e-6, so an
  // outlier hardly pulls on the fit.
  const std::vector<Case> cases = {
      {1, 0.5, 0.5}, {-1, -0.5, 0.5}, {0, 0, 0}, {100, 10000.0 / 10001.0, RhoSlope(1, 100)}};
  for (const Case& c : cases) {
    const Node x = Leaf(Tensor::Of({c.x}));
    const auto robust = std::make_shared<Robustifer>(1.0, x);
    EXPECT_NEAR(robust->R()(1), c.value, 1e-15) << c.x;
    EXPECT_NEAR(robust->D2(*x).Matrix()(1, 1), c.slope, 1e-15) << c.x;
  }
  EXPECT_NEAR(Robustifer(1.0, Leaf(Tensor::Of({100.0}))).R()(1), 0.9999, 1e-4);

  // Another σ, a matrix of residuals: same shape, the diagonal over the flattened elements.
  const Tensor residuals = Tensor::Of({{0.5, -3.0}, {7.0, -0.1}});
  const Node x = Leaf(residuals);
  const auto robust = std::make_shared<Robustifer>(2.0, x);
  const Tensor& value = robust->R();
  ASSERT_EQ(value.Size(), residuals.Size());
  const Tensor d = robust->D2(*x).Matrix();
  for (int n = 0; n < 4; ++n) {
    EXPECT_NEAR(value.Data()[n], Rho(2, residuals.Data()[n]), 1e-14);
    // The derivative is a 4 × 4 matrix in row-major order, so entry (n, m) counted from zero is
    // number 4n + m. Each value depends on its own residual alone, which leaves the rest at zero.
    for (int m = 0; m < 4; ++m)
      EXPECT_NEAR(d.Data()[4 * n + m], n == m ? RhoSlope(2, residuals.Data()[n]) : 0.0, 1e-14);
    EXPECT_LE(std::fabs(value.Data()[n]), 4.0) << "bounded by σ²";
  }
  EXPECT_EQ(robust->Residuals(), residuals);
  EXPECT_EQ(robust->Squares(), residuals.CMul(residuals));
  EXPECT_EQ(robust->SigmaFilled(), Tensor(residuals.Size(), 2.0));
  EXPECT_EQ(robust->SigmaSquared(), Tensor(residuals.Size(), 4.0));
  // With σ = 0 a residual of 0 would give 0 / 0, so the constructor refuses it.
  EXPECT_THROW(Robustifer(0.0, Leaf(residuals)), value::Error);
}

TEST(Robustifer, PlainFunctionsAndTheSignedSquareRoot) {
  // The functions tested here work on their argument and not on the operand, so the leaf's value
  // has no effect on the results.
  Robustifer robust(1.0, Leaf(Tensor::Of({0.0})));
  EXPECT_NEAR(robust.SignedSqrt_Robustify(Tensor::Of({1.0}))(1), std::sqrt(0.5), 1e-15);
  EXPECT_NEAR(robust.SignedSqrt_Robustify(Tensor::Of({1.0}))(1), 0.70711, 1e-5);
  // By the chain rule the slope is ρ′(1) = 0.5 times the root's slope 1 / (2√0.5) ≈ 0.70711,
  // together 0.35355.
  EXPECT_NEAR(robust.PD_X_SignedSqrt_Robustify(Tensor::Of({1.0}), false)(1), 0.5 / (2 * std::sqrt(0.5)),
              1e-15);
  EXPECT_NEAR(robust.PD_X_SignedSqrt_Robustify(Tensor::Of({1.0}), false)(1), 0.35355, 1e-5);

  const Tensor x = Tensor::Of({{-2.0, 0.0}, {0.25, 3.0}});
  // The flag chooses the form: false gives the diagonal as a vector over the flattened elements,
  // true the full square matrix.
  const Tensor vector = robust.PD_X_Robustify(x, false);
  const Tensor matrix = robust.PD_X_Robustify(x, true);
  ASSERT_EQ(vector.Size(), (Tensor::Sizes{4}));
  ASSERT_EQ(matrix.Size(), (Tensor::Sizes{4, 4}));
  EXPECT_EQ(matrix, Tensor::Diag(vector));
  const Tensor rho = robust.Robustify(x);
  const Tensor root = Robustifer::SignedSqrt(rho);
  const Tensor rootSlope = Robustifer::PD_X_SignedSqrt(rho, false);
  for (int n = 0; n < 4; ++n) {
    const double v = x.Data()[n];
    EXPECT_NEAR(vector(n + 1), RhoSlope(1, v), 1e-15) << v;
    EXPECT_NEAR(rho.Data()[n], Rho(1, v), 1e-15) << v;
    EXPECT_NEAR(root.Data()[n] * std::fabs(root.Data()[n]), rho.Data()[n], 1e-15) << "sign(ρ)·√|ρ|, " << v;
    EXPECT_NEAR(root.Data()[n] * root.Data()[n], v * v / (1 + v * v), 1e-15) << "the penalty, " << v;
    // The root's slope grows without bound as ρ goes to 0, so 0 is defined as its value there. The
    // element 0.0 of x covers this; without the rule an infinity would enter the Jacobian.
    EXPECT_EQ(rootSlope(n + 1), v == 0 ? 0.0 : 1 / (2 * std::sqrt(std::fabs(rho.Data()[n])))) << v;
  }
  EXPECT_EQ(Robustifer::PD_X_SignedSqrt(rho, true), Tensor::Diag(rootSlope));
  EXPECT_EQ(robust.PD_X_SignedSqrt_Robustify(x, true), Tensor::Diag(rootSlope.CMul(vector)));
}

TEST(Length, DistancesBetweenJointPairs) {
  const Node positions = Leaf(Tensor::Of({{0, 0, 0}, {3, 4, 0}}));
  const auto length = std::make_shared<Length>(positions, std::vector<std::pair<int, int>>{{1, 2}});
  EXPECT_EQ(length->Coordinates(), 6);
  EXPECT_EQ(length->Pairs(), 1);
  // This handle shares its elements with the node's own result, so the next evaluation changes
  // what it reads. A caller that needs the old lengths has to copy them.
  const Tensor first = length->R();
  EXPECT_EQ(first, Tensor::Of({5.0}));
  const Tensor d = length->D2(*positions).Matrix();
  // The derivative is the unit vector between the joints, (3, 4, 0) / 5, with a minus for the
  // joint it starts from and a plus for the other.
  const Tensor expected = Tensor::Of({{-0.6, -0.8, 0, 0.6, 0.8, 0}});
  for (int n = 0; n < 6; ++n) EXPECT_NEAR(d.Data()[n], expected.Data()[n], 1e-15);

  positions->VFromRaw(Tensor::Of({{1, 1, 1}, {1, 1, 3}}));
  const Tensor second = length->R();
  EXPECT_TRUE(second.SharesElements(first)) << "one vector, rewritten";
  EXPECT_EQ(second, Tensor::Of({2.0}));
}

// Joints 2 and 3 coincide, so their distance is 0 and the unit vector would be 0 / 0. The row for
// that pair is zero instead, which the check for finite numbers guards.
TEST(Length, SeveralPairsAndCoincidentPoints) {
  const Node positions = Leaf(Tensor::Of({{0, 0, 0}, {1, 2, 2}, {1, 2, 2}}));
  const auto length =
      std::make_shared<Length>(positions, std::vector<std::pair<int, int>>{{2, 1}, {2, 3}, {3, 1}});
  EXPECT_EQ(length->R(), Tensor::Of({3.0, 0.0, 3.0}));
  const Tensor d = length->D2(*positions).Matrix();
  const Tensor expected = Tensor::Of({{-1.0 / 3, -2.0 / 3, -2.0 / 3, 1.0 / 3, 2.0 / 3, 2.0 / 3, 0, 0, 0},
                                      {0, 0, 0, 0, 0, 0, 0, 0, 0},
                                      {-1.0 / 3, -2.0 / 3, -2.0 / 3, 0, 0, 0, 1.0 / 3, 2.0 / 3, 2.0 / 3}});
  for (int n = 0; n < expected.Elements(); ++n) {
    EXPECT_TRUE(std::isfinite(d.Data()[n])) << n;
    EXPECT_NEAR(d.Data()[n], expected.Data()[n], 1e-15) << n;
  }
  EXPECT_THROW(Length(Leaf(Tensor({2, 3})), {{1, 3}}), value::Error) << "joint 3 of 2";
  // Joint numbers are checked against the positions at construction, but the operand can be given
  // a smaller value later, so each evaluation has to check the count again.
  positions->VFromRaw(Tensor({2, 3}));
  EXPECT_THROW(length->R(), value::Error) << "fewer positions than at construction";
}

// The term is the squared distance, without a root: 1 + 4 + 4 = 9. Its derivative is twice the
// displacement, (2, 4, 4), and needs no special case at zero.
TEST(Vec3Length, SquaredDisplacementsFromEarlierPositions) {
  const Node current = Leaf(Tensor::Of({{1, 2, 2}}));
  const auto term = std::make_shared<Vec3Length>(Tensor::Of({{0, 0, 0}}), current);
  EXPECT_EQ(term->R(), Tensor::Of({9.0}));
  EXPECT_EQ(term->D2(*current).Matrix(), Tensor::Of({{2, 4, 4}}));

  Tensor earlier = Tensor::Of({{1, 1, 1}, {0, 0, 5}});
  const Node two = Leaf(Tensor::Of({{1, 1, 1}, {1, -1, 3}}));
  const auto pair = std::make_shared<Vec3Length>(earlier, two);
  earlier.Fill(100.0);  // the term keeps its own copy
  EXPECT_EQ(pair->R(), Tensor::Of({0.0, 6.0}));
  // The first point has not moved and gives a zero row. The second moved by (1, −1, −2), so its
  // square is 6 and its derivative (2, −2, −4).
  EXPECT_EQ(pair->D2(*two).Matrix(), Tensor::Of({{0, 0, 0, 0, 0, 0}, {0, 0, 0, 2, -2, -4}}));
  EXPECT_THROW(pair->Derivative(Tensor::Of({{9, 9, 9}, {9, 9, 9}}), 0), value::Error)
      << "not the operand's value";
}

TEST(zVariations, DepthChangesAgainstTheEarlierNode) {
  const Node earlier = Leaf(Tensor::Of({{0, 0, 5}, {1, 1, -1}}));
  const Node current = Leaf(Tensor::Of({{7, 7, 3}, {1, 1, 1}}));
  const auto term = std::make_shared<zVariations>(earlier, current);
  earlier->VFromRaw(Tensor::Of({{0, 0, 50}, {0, 0, 50}}));  // read once, at construction
  // The sign is earlier minus current: 5 − 3 = 2 and −1 − 1 = −2. Changes in x and y do not count,
  // so the derivative holds a single −1 per row, in the z column.
  EXPECT_EQ(term->R(), Tensor::Of({2.0, -2.0}));
  EXPECT_EQ(term->D2(*current).Matrix(), Tensor::Of({{0, 0, -1, 0, 0, 0}, {0, 0, 0, 0, 0, -1}}));
  current->VFromRaw(Tensor::Of({{0, 0, 4}, {0, 0, 0}}));
  // The earlier depths are still 5 and −1, giving 5 − 4 and −1 − 0, although that node was
  // overwritten with 50 above.
  EXPECT_EQ(term->R(), Tensor::Of({1.0, -1.0}));
}

}  // namespace
}  // namespace glimmora::avatar::posefitting
