/*
 * Checks the tensor's layout, element operations, shared views and text form, then the linear
 * solvers built on it, with small inputs whose results can be worked out by hand. Indices count
 * from one and elements lie in row-major order, and most other expectations lean on these two
 * rules. Misuse of sizes or indices has to raise value::Error, while a singular system is an
 * ordinary outcome that gives an empty result. Several tests compare doubles exactly, which works
 * because their numbers are small integers or binary fractions.
 */
#include "avatar/posefitting/tensor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "avatar/posefitting/linear_solve.h"
#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

// Copies the elements in storage order and drops the size, so tests that use it have to check the
// size separately.
std::vector<double> Elements(const Tensor& t) {
  return std::vector<double>(t.Data(), t.Data() + t.Elements());
}

TEST(Tensor, NestedListsLieInRowMajorOrderAndIndexFromOne) {
  const Tensor m = Tensor::Of({{1, 2, 3}, {4, 5, 6}});
  EXPECT_EQ(m.Dim(), 2);
  EXPECT_EQ(m.Size(), (Tensor::Sizes{2, 3}));
  EXPECT_EQ(m.Size(2), 3);
  EXPECT_EQ(Elements(m), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(m(1, 1), 1);
  EXPECT_EQ(m(2, 1), 4) << "element (i, j) of an r x c matrix is number c(i - 1) + j";
  EXPECT_EQ(m(1, 3), 3);
  // Eigen counts from zero, so its (1, 0) is the tensor's (2, 1).
  EXPECT_EQ(m.Matrix()(1, 0), 4) << "Eigen reads the same elements in row order";

  const Tensor cube = Tensor::Of({{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}});
  EXPECT_EQ(cube.Dim(), 3);
  // In a 2 × 2 × 2 tensor this is element 4 · (2 − 1) + 2 · (1 − 1) + 2 = 6, and the elements were
  // numbered in order.
  EXPECT_EQ(cube(2, 1, 2), 6);
  EXPECT_EQ(Elements(cube.Row(2)), (std::vector<double>{5, 6, 7, 8}));
  EXPECT_EQ(Elements(m.Row(2)), (std::vector<double>{4, 5, 6}));

  Tensor zeros({2, 2});
  EXPECT_EQ(Elements(zeros), (std::vector<double>{0, 0, 0, 0}));
  zeros.Fill(3);
  EXPECT_EQ(Elements(zeros), (std::vector<double>{3, 3, 3, 3}));
  zeros.SetRow(1, Tensor::Of({7, 8}));
  EXPECT_EQ(Elements(zeros.Zero()), (std::vector<double>{0, 0, 0, 0}));
}

TEST(Tensor, RefusesWhatDoesNotFitWithAnError) {
  const Tensor m = Tensor::Of({{1, 2}, {3, 4}});
  // Each case is a function, so its error arises inside EXPECT_THROW and not while the table is
  // being built.
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"row index 0", [&] { (void)m(0, 1); }},
      {"column past the end", [&] { (void)m(1, 3); }},
      {"two indices into a vector",
       [] {
         (void)Tensor::Of({1, 2})(1, 1);
       }},
      {"four dimensions",
       [] {
         Tensor({1, 1, 1, 1});
       }},
      {"negative size",
       [] {
         Tensor({2, -1});
       }},
      {"rows of unequal length",
       [] {
         Tensor::Of({{1, 2}, {3}});
       }},
      {"sum of unequal sizes",
       [&] {
         (void)(m + Tensor::Of({1, 2, 3, 4}));
       }},
      {"reshape to another count", [&] { (void)m.Reshape({3}); }},
      {"matrix product of unequal inner sizes",
       [&] {
         (void)MatMul(m, Tensor::Of({1, 2, 3}));
       }},
      {"row concatenation of unequal widths",
       [&] {
         (void)ConcatRows({m, Tensor::Of({{1, 2, 3}})});
       }},
      {"mask of other sizes",
       [] {
         Tensor::Of({1, 2}).MaskedFill(Tensor::Of({1}), 0);
       }},
  };
  for (const auto& [name, run] : cases) EXPECT_THROW(run(), value::Error) << name;
}

TEST(Tensor, ViewsShareElementsAndCopiesDoNot) {
  Tensor m = Tensor::Of({{1, 2}, {3, 4}});
  Tensor flat = m.Flatten();
  Tensor column = m.Column();
  Tensor copy = m.Copy();
  // The matrix already lies in row order, yet Contiguous still gives separate elements, as the
  // check after the write shows.
  Tensor contiguous = m.Contiguous();
  // Element (2, 1) of a matrix with two columns is number 2 · (2 − 1) + 1 = 3, so the views must
  // show 30 at position 3.
  m(2, 1) = 30;
  EXPECT_EQ(flat(3), 30);
  EXPECT_EQ(column.Size(), (Tensor::Sizes{4, 1}));
  EXPECT_EQ(column(3, 1), 30);
  EXPECT_EQ(m.Reshape({1, 4})(1, 3), 30);
  EXPECT_EQ(copy(2, 1), 3);
  EXPECT_EQ(contiguous(2, 1), 3);
  EXPECT_TRUE(flat.SharesElements(m));
  EXPECT_FALSE(copy.SharesElements(m));
}

TEST(Tensor, ElementWiseOperations) {
  const Tensor x = Tensor::Of({-4, 0, 2.25});
  const Tensor y = Tensor::Of({1, 2, 3});
  struct Case {
    const char* name;
    Tensor got;
    std::vector<double> want;
  };
  // Comparisons give tensors of 1 and 0 that serve as masks. Lt(1) on (−4, 0, 2.25) is (1, 1, 0),
  // so the fill replaces the first two elements.
  const std::vector<Case> cases = {
      {"sum", x + y, {-3, 2, 5.25}},
      {"difference", x - y, {-5, -2, -0.75}},
      {"negation", -y, {-1, -2, -3}},
      {"scaling", y * 2.0, {2, 4, 6}},
      {"scaling from the left", 0.5 * y, {0.5, 1, 1.5}},
      {"product", x.CMul(y), {-4, 0, 6.75}},
      {"power", y.Pow(3), {1, 8, 27}},
      {"square", x.Pow(2), {16, 0, 5.0625}},
      {"square root", y.Pow(2).Sqrt(), {1, 2, 3}},
      {"abs", x.Abs(), {4, 0, 2.25}},
      {"sign", x.Sign(), {-1, 0, 1}},
      {"exp", Tensor::Of({0, 1}).Exp(), {1, std::exp(1.0)}},
      {"greater than", x.Gt(0), {0, 0, 1}},
      {"less than", x.Lt(0), {1, 0, 0}},
      {"equal to", x.Eq(0), {0, 1, 0}},
      {"masked fill", x.Copy().MaskedFill(x.Lt(1), 9), {9, 9, 2.25}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.got.Size(), (Tensor::Sizes{static_cast<int>(c.want.size())})) << c.name;
    EXPECT_EQ(Elements(c.got), c.want) << c.name;
  }
  // None of the operations above may write into its operand; the fill worked on a copy.
  EXPECT_EQ(x, Tensor::Of({-4, 0, 2.25}));
  EXPECT_FALSE(x == y);
  EXPECT_FALSE(Tensor::Of({1, 2, 3, 4}) == Tensor::Of({{1, 2}, {3, 4}})) << "equal elements, other sizes";
}

TEST(Tensor, MatrixProductsTransposeAndBuilders) {
  const Tensor a = Tensor::Of({{1, 2, 3}, {4, 5, 6}});
  const Tensor b = Tensor::Of({{1, 0}, {0, 1}, {2, -1}});
  // The first row is 1 · 1 + 3 · 2 = 7 and 2 · 1 − 3 · 1 = −1.
  EXPECT_EQ(MatMul(a, b), Tensor::Of({{7, -1}, {16, -1}}));
  EXPECT_EQ(MatMul(a, Tensor::Of({1, 1, 1})), Tensor::Of({6, 15})) << "matrix by vector gives a vector";
  EXPECT_EQ(Transpose(a), Tensor::Of({{1, 4}, {2, 5}, {3, 6}}));
  EXPECT_EQ(Transpose(Tensor::Of({1, 2})), Tensor::Of({{1, 2}})) << "a vector turns into a row";
  EXPECT_EQ(Tensor::Identity(2), Tensor::Of({{1, 0}, {0, 1}}));
  EXPECT_EQ(Tensor::Diag(Tensor::Of({2, 3})), Tensor::Of({{2, 0}, {0, 3}}));
  // Each element of the left matrix scales a whole copy of the right one, so (1, 2) puts the
  // swapped identity beside twice itself.
  EXPECT_EQ(Kron(Tensor::Of({{1, 2}}), Tensor::Of({{0, 1}, {1, 0}})),
            Tensor::Of({{0, 1, 0, 2}, {1, 0, 2, 0}}));
  EXPECT_EQ(Kron(Tensor::Of({1, 2}).Column(), Tensor::Of({{3, 4}})), Tensor::Of({{3, 4}, {6, 8}}));
}

TEST(Tensor, NormsConcatenationAndDot) {
  const Tensor v = Tensor::Of({3, -4});
  EXPECT_DOUBLE_EQ(Norm(v), 5);
  // The second argument is the exponent p. For p = 10 the result is about 4.022, close to the
  // largest magnitude 4, and the elements count by magnitude, so −4 adds to the sum.
  EXPECT_NEAR(Norm(v, 10), std::pow(std::pow(3.0, 10) + std::pow(4.0, 10), 0.1), 1e-12);
  EXPECT_NEAR(Norm(v, 1), 7, 1e-12);
  // The sizes {2} and {2, 1} differ, but the elements are paired in storage order: 3 − 4 = −1.
  EXPECT_DOUBLE_EQ(Dot(v, Tensor::Of({1, 1}).Column()), -1);
  EXPECT_EQ(ConcatRows({Tensor::Of({{1, 2}}), Tensor::Of({{3, 4}, {5, 6}})}),
            Tensor::Of({{1, 2}, {3, 4}, {5, 6}}));
  EXPECT_EQ(ConcatRows({Tensor::Of({1, 2}), Tensor::Of({3})}), Tensor::Of({1, 2, 3}).Column())
      << "vectors as columns";
}

TEST(Tensor, TextFormNestsBrackets) {
  EXPECT_EQ(Tensor::Of({1, 2.5}).ToString(), "[1, 2.5]");
  // A new row starts on its own line, indented by one space for each bracket still open. The
  // three-dimensional case below has two such levels.
  EXPECT_EQ(Tensor::Of({{1, 2}, {3, 4}}).ToString(), "[[1, 2],\n [3, 4]]");
  EXPECT_EQ(Tensor::Of({{{1, 2}, {3, 4}}, {{5, 6}, {7, 8}}}).ToString(),
            "[[[1, 2],\n  [3, 4]],\n [[5, 6],\n  [7, 8]]]");
  EXPECT_EQ(Tensor::Of({1, 2}).Column().ToString(), "[[1],\n [2]]");
  EXPECT_EQ(Tensor().ToString(), "[]");
}

TEST(LinearSolve, SquareSystemsAndTheSingularOnes) {
  const Tensor a = Tensor::Of({{2, 1}, {1, 3}});
  const auto x = Solve(a, Tensor::Of({3, 5}));
  ASSERT_TRUE(x);
  // The solution takes the form of the right side, a vector for a vector and a column for a
  // column. The values check as 2 · 0.8 + 1.4 = 3 and 0.8 + 3 · 1.4 = 5.
  EXPECT_EQ(x->Size(), (Tensor::Sizes{2}));
  EXPECT_NEAR((*x)(1), 0.8, 1e-12);
  EXPECT_NEAR((*x)(2), 1.4, 1e-12);
  const auto columns = Solve(a, Tensor::Of({3, 5}).Column());
  ASSERT_TRUE(columns);
  EXPECT_EQ(columns->Size(), (Tensor::Sizes{2, 1}));

  const Tensor singular = Tensor::Of({{1, 1}, {1, 1}});
  // This system has solutions, but no single one, so the result is empty.
  EXPECT_FALSE(Solve(singular, Tensor::Of({2, 2})));
  // The third row is twice the second minus the first. Elimination can leave a tiny last pivot
  // instead of 0, so the rank has to be judged with a tolerance.
  EXPECT_FALSE(Solve(Tensor::Of({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), Tensor::Of({1, 2, 3})))
      << "rank 2, whatever rounding leaves in the last pivot";
  // A matrix that is not square is a wrong call and raises an error, unlike a singular one.
  EXPECT_THROW(Solve(Tensor::Of({{1, 2, 3}, {4, 5, 6}}), Tensor::Of({1, 2})), value::Error);

  // Every x with x1 + x2 = 2 solves it; the least of them in norm is (1, 1).
  const Tensor least = LeastSquaresMinNorm(singular, Tensor::Of({2, 2}));
  EXPECT_NEAR(least(1), 1, 1e-12);
  EXPECT_NEAR(least(2), 1, 1e-12);
  // An overdetermined line fit: y = 1 + 2t through (0, 1), (1, 3), (2, 5) exactly.
  const Tensor fit = LeastSquaresMinNorm(Tensor::Of({{1, 0}, {1, 1}, {1, 2}}), Tensor::Of({1, 3, 5}));
  // The points lie on the line, so the residual is zero and the fit returns intercept 1 and slope
  // 2 up to rounding.
  EXPECT_NEAR(fit(1), 1, 1e-12);
  EXPECT_NEAR(fit(2), 2, 1e-12);
}

}  // namespace
}  // namespace glimmora::avatar::posefitting
