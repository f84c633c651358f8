// The expression nodes: their values, change tracking, derivative layout and errors. Expected
// derivatives are written from the element formulas (d(AB)_ik / dA_i'j = δ_ii' B_jk, ...), not from
// the library's Kronecker products.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "avatar/posefitting/add.h"
#include "avatar/posefitting/autotensor.h"
#include "avatar/posefitting/flat.h"
#include "avatar/posefitting/multiply.h"
#include "avatar/posefitting/nummultiply.h"
#include "avatar/posefitting/poseexp.h"
#include "avatar/posefitting/power.h"
#include "avatar/posefitting/signedsqrt.h"
#include "avatar/posefitting/substract.h"
#include "avatar/posefitting/subtensor.h"
#include "value/error.h"

namespace glimmora::avatar::posefitting {
namespace {

// Runs the call and turns its error into text for comparison. Only value::Error is caught; another
// exception type leaves the function and fails the test. A call that does not throw gives a text
// no expected message equals.
std::string ErrorText(const std::function<void()>& run) {
  try {
    run();
  } catch (const value::Error& error) {
    return error.what();
  }
  return "(no error)";
}

TEST(Expression, LeafAndSumAndDifferenceAnswerPlainNumbers) {
  const Node a = Leaf(Tensor::Of({1, 2}));
  const Node b = Leaf(Tensor::Of({3, 5}));
  // D2 takes the node to differentiate by. Its answer may be a plain number, which stands for that
  // multiple of the identity, or a full matrix; Matrix() and Number() read the two forms.
  const Jacobian self = a->D2(*a);
  ASSERT_TRUE(self.IsNumber()) << "a leaf with respect to itself";
  EXPECT_EQ(self.Number(), 1);

  const Node sum = a + b;
  EXPECT_EQ(sum->R(), Tensor::Of({4, 7}));
  const Jacobian dSum = sum->D2(*a);
  ASSERT_TRUE(dSum.IsNumber());
  EXPECT_EQ(dSum.Number(), 1);

  // Fresh leaves are used because the sum above already consumes a and b, and a node should have
  // one consumer.
  const Node a2 = Leaf(Tensor::Of({1, 2}));
  const Node b2 = Leaf(Tensor::Of({3, 5}));
  const Node difference = a2 - b2;
  EXPECT_EQ(difference->R(), Tensor::Of({-2, -3}));
  ASSERT_TRUE(difference->D2(*b2).IsNumber());
  EXPECT_EQ(difference->D2(*b2).Number(), -1);
  EXPECT_EQ(difference->D2(*a2).Number(), 1);
}

TEST(Expression, MultiplyDerivativesFollowTheRowMajorLayout) {
  // The sizes 2, 3 and 4 all differ, so a swapped dimension shows in the sizes of the results.
  const Tensor aValue = Tensor::Of({{1, 2, 3}, {4, 5, 6}});
  const Tensor bValue = Tensor::Of({{1, -1, 2, 0}, {3, 1, -2, 4}, {0, 5, 1, -3}});
  const Node a = Leaf(aValue);
  const Node b = Leaf(bValue);
  const Node product = a * b;
  const Tensor& value = product->R();
  ASSERT_EQ(value.Size(), (Tensor::Sizes{2, 4}));

  // One row per element of the 2 × 4 product and one column per element of the operand, both
  // flattened row by row: 8 × 6 for A, 8 × 12 for B.
  const Tensor forA = product->D2(*a).Matrix();
  ASSERT_EQ(forA.Size(), (Tensor::Sizes{8, 6}));
  const Tensor forB = product->D2(*b).Matrix();
  ASSERT_EQ(forB.Size(), (Tensor::Sizes{8, 12}));
  // Row (i, k) is 4(i - 1) + k; column (i', j) of A is 3(i' - 1) + j, column (j, k') of B 4(j - 1) + k'.
  for (int i = 1; i <= 2; ++i)
    for (int k = 1; k <= 4; ++k) {
      // For i = k = 1 the value is 1·1 + 2·3 + 3·0 = 7. Row 1 of forA then starts with B's first
      // column, (1, 3, 0), followed by zeros, since A's second row has no part in that element.
      double sum = 0;
      for (int j = 1; j <= 3; ++j) sum += aValue(i, j) * bValue(j, k);
      EXPECT_EQ(value(i, k), sum);
      for (int i2 = 1; i2 <= 2; ++i2)
        for (int j = 1; j <= 3; ++j)
          EXPECT_EQ(forA(4 * (i - 1) + k, 3 * (i2 - 1) + j), i == i2 ? bValue(j, k) : 0.0)
              << i << k << i2 << j;
      for (int j = 1; j <= 3; ++j)
        for (int k2 = 1; k2 <= 4; ++k2)
          EXPECT_EQ(forB(4 * (i - 1) + k, 4 * (j - 1) + k2), k == k2 ? aValue(i, j) : 0.0)
              << i << k << j << k2;
    }

  const Node a2 = Leaf(aValue);
  const Node x = Leaf(Tensor::Of({1, 0, -1}));
  const Node byVector = a2 * x;
  EXPECT_EQ(byVector->R(), Tensor::Of({-2, -2}));
  EXPECT_EQ(byVector->D2(*x).Matrix(), aValue) << "for a vector operand the derivative is A itself";
}

TEST(Expression, EqualOperandValuesGetEachOperandsOwnRule) {
  // Told apart by value alone, testing the first operand before the second, a = b would give b the
  // rule of a (+1); the node names the operand it asks about by its position, so b gets -1.
  const Node a = Leaf(Tensor::Of({2, 2}));
  const Node b = Leaf(Tensor::Of({2, 2}));
  const Node difference = std::make_shared<Substract>(a, b);
  EXPECT_EQ(difference->D2(*b).Number(), -1);
  EXPECT_EQ(difference->D2(*a).Number(), 1);

  // One node on both sides: both rules, summed (x - x is constant, x ∘ x has derivative 2x).
  const Node x = Leaf(Tensor::Of({3, -1}));
  EXPECT_EQ(std::make_shared<Substract>(x, x)->D2(*x).Number(), 0);
  const Node y = Leaf(Tensor::Of({3, -1}));
  // Each side contributes diag(3, -1), the value of the other operand, and the two add up to
  // diag(6, -2).
  EXPECT_EQ(std::make_shared<NumMultiply>(y, y)->D2(*y).Matrix(), Tensor::Of({{6, 0}, {0, -2}}));
}

TEST(Expression, ValuesAreCachedUntilSomethingBelowChanges) {
  const Node x = Leaf(Tensor::Of({1, 2}));
  const Node c = Leaf(Tensor::Of({10, 10}));
  const Node sum = x + c;
  EXPECT_TRUE(sum->IsChanged()) << "an operator starts changed, with no value";
  EXPECT_EQ(sum->Cached(), nullptr);
  EXPECT_EQ(sum->R(), Tensor::Of({11, 12}));
  EXPECT_FALSE(sum->IsChanged());
  EXPECT_FALSE(x->IsChanged()) << "reading the sum read its operands";
  // The address is kept to show caching: the next read must hand back the same stored tensor, not
  // an equal new one.
  const Tensor* first = sum->Cached();
  EXPECT_EQ(&sum->R(), first) << "a second read recomputes nothing";
  x->V({5, 6});
  EXPECT_TRUE(x->IsChanged());
  EXPECT_TRUE(sum->IsChanged()) << "a change below shows above";
  EXPECT_EQ(sum->R(), Tensor::Of({15, 16}));
  c->VFromRaw(Tensor::Of({0, 1}));
  EXPECT_EQ(sum->R(), Tensor::Of({5, 7}));
  EXPECT_EQ(sum->ToString(), "[5, 7]");
  // The cast is needed to reach Add's own V, which takes operands instead of numbers. The read
  // before it already cleared c's change flag, so replacing the operands must itself mark the sum
  // as changed.
  std::static_pointer_cast<Add>(sum)->V({c, c});
  EXPECT_EQ(sum->R(), Tensor::Of({0, 2})) << "new operands";
}

TEST(Expression, ALeafReadOnceNoLongerChangesItsSecondConsumer) {
  // The usage rule: the first consumer to read a changed node clears its flag; a second consumer of
  // the same leaf keeps its old value. Each node has a single consumer.
  const Node x = Leaf(Tensor::Of({2}));
  const Node square = x ^ 2;
  const Node cube = x ^ 3;
  // Both operators compute on their first read because they start out changed, whatever the leaf's
  // flag says. The sharing shows only after the leaf gets a new value.
  EXPECT_EQ(square->R(), Tensor::Of({4}));
  EXPECT_EQ(cube->R(), Tensor::Of({8}));
  x->V({3});
  // Reading order decides here: this read clears the leaf's flag, so the cube finds nothing
  // changed below it and returns its stored 8 instead of 27.
  EXPECT_EQ(square->R(), Tensor::Of({9}));
  EXPECT_EQ(cube->R(), Tensor::Of({8})) << "the square took the change";
  EXPECT_EQ(x->R(), Tensor::Of({3}));
}

TEST(Expression, PowerDiagonalsAndTheUselessExponent) {
  EXPECT_EQ(ErrorText([] { Power(Leaf(Tensor::Of({1})), 1.0); }), "useless pow");
  EXPECT_EQ(ErrorText([] { (void)(Leaf(Tensor::Of({1})) ^ 1); }), "useless pow");
  const Tensor xValue = Tensor::Of({{1, -2}, {3, 0.5}});
  const Node x = Leaf(xValue);
  const Node square = x ^ 2;
  EXPECT_EQ(square->R(), Tensor::Of({{1, 4}, {9, 0.25}}));
  // The matrix is square over all four elements, with the diagonal in row order: 1, -2, 3, 0.5
  // doubled gives 2, -4, 6, 1.
  EXPECT_EQ(square->D2(*x).Matrix(), Tensor::Diag(Tensor::Of({2, -4, 6, 1}))) << "2x over the flattened x";
  const Node x3 = Leaf(xValue);
  const Node cube = x3 ^ 3;
  EXPECT_EQ(cube->R(), Tensor::Of({{1, -8}, {27, 0.125}}));
  EXPECT_EQ(cube->D2(*x3).Matrix(), Tensor::Diag(Tensor::Of({3, 12, 27, 0.75})))
      << "3x^2 over the flattened x";
}

TEST(Expression, SignedSqrtKeepsTheSignAndAZeroSlopeAtZero) {
  const Node x = Leaf(Tensor::Of({0, -4, 9}));
  const Node root = std::make_shared<SignedSqrt>(x);
  EXPECT_EQ(root->R(), Tensor::Of({0, -2, 3}));
  // The slope is 1 / (2·sqrt(|x|)) on both sides of zero: 1/4 at -4 and 1/6 at 9. At 0 that
  // formula would divide by zero, so the node answers 0 there.
  EXPECT_EQ(root->D2(*x).Matrix(), Tensor::Diag(Tensor::Of({0, 0.25, 1.0 / 6.0})));
}

TEST(Expression, SubTensorPicksRowsOrElementPairs) {
  const Tensor xValue = Tensor::Of({{1, 2}, {3, 4}, {5, 6}});
  const Node x = Leaf(xValue);
  // Each pair is a row and a column counted from 1: (1, 2) picks 2 and (3, 1) picks 5. The picks
  // come back as a single row, in list order.
  const auto pairs = std::make_shared<SubTensor>(std::vector<SubIndex>{{1, 2}, {3, 1}}, x);
  EXPECT_TRUE(pairs->PairMode());
  EXPECT_EQ(pairs->R(), Tensor::Of({{2, 5}}));
  const Tensor dPairs = pairs->D2(*x).Matrix();
  Tensor wantPairs({2, 6});
  wantPairs(1, 2) = 1;  // c(u - 1) + v = 2(1 - 1) + 2
  wantPairs(2, 5) = 1;  // 2(3 - 1) + 1
  EXPECT_EQ(dPairs, wantPairs);

  const Node x2 = Leaf(xValue);
  // Plain numbers pick whole rows, and their order is kept: row 3 comes first in the result.
  const auto rows = std::make_shared<SubTensor>(std::vector<SubIndex>{3, 1}, x2);
  EXPECT_FALSE(rows->PairMode());
  EXPECT_EQ(rows->R(), Tensor::Of({{5, 6}, {1, 2}}));
  const Tensor dRows = rows->D2(*x2).Matrix();
  Tensor wantRows({4, 6});
  const int c = 2;
  const int k[] = {3, 1};
  // The ones sit where an output element copies an input element. For the first picked row, 3,
  // outputs 1 and 2 read flattened inputs 5 and 6; for row 1, outputs 3 and 4 read inputs 1 and 2.
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= c; ++j) wantRows(c * (i - 1) + j, c * (k[i - 1] - 1) + j) = 1;
  EXPECT_EQ(dRows, wantRows);
}

TEST(Expression, FlatIsAViewOnItsOperand) {
  const Node x = Leaf(Tensor::Of({{1, 2}, {3, 4}}));
  const Node flat = std::make_shared<Flat>(x);
  EXPECT_EQ(flat->R(), Tensor::Of({1, 2, 3, 4}));
  // Equal values would not prove a view; this checks that both tensors use the same storage.
  EXPECT_TRUE(flat->R().SharesElements(x->R()));
  x->V({{5, 6}, {7, 8}});
  EXPECT_EQ(flat->R(), Tensor::Of({5, 6, 7, 8})) << "a change through V shows in the view";
  EXPECT_EQ(flat->D2(*x).Matrix(), Tensor::Identity(4));
}

TEST(Expression, PoseExpKeepsItsProductAndExponential) {
  const Node a = Leaf(Tensor::Of({{1, 0, -1}}));
  const Node b = Leaf(Tensor::Of({{2, 3, 0.5}}));
  const auto node = std::make_shared<PoseExp>(a, b);
  const Tensor want = Tensor::Of({{std::exp(2.0), 1, std::exp(-0.5)}});
  EXPECT_EQ(node->R(), want);
  EXPECT_EQ(node->Product(), Tensor::Of({{2, 0, -0.5}}));
  EXPECT_EQ(node->Exponential(), want);
  // The value is exp(a ∘ b), so by the chain rule the slope for a is that exponential times b,
  // element by element: 2e² for the first, 3 for the second, where the product is 0.
  EXPECT_EQ(node->D2(*a).Matrix(), Tensor::Diag(want.CMul(Tensor::Of({{2, 3, 0.5}}))));
}

TEST(Expression, HaveParamAndFindDParamGoByIdentity) {
  const Node a = Leaf(Tensor::Of({1}));
  const Node twin = Leaf(Tensor::Of({1}));
  EXPECT_TRUE(a->HaveParam(false, {a.get()}));
  EXPECT_FALSE(a->HaveParam(false, {twin.get()})) << "an equal value is not the node";
  EXPECT_FALSE(a->HaveParam(false, {a.get(), a.get()})) << "a leaf answers for exactly one parameter";
  const Node b = Leaf(Tensor::Of({2}));
  const Node c = Leaf(Tensor::Of({5}));
  const Node inner = a + b;
  // The outer node has two direct operands, the sum and c; a and b lie one level deeper. The first
  // argument of HaveParam chooses whether that deeper level is searched.
  const auto outer = std::static_pointer_cast<Operator>(inner - c);
  EXPECT_TRUE(std::static_pointer_cast<Operator>(inner)->HaveParam(false, {a.get(), b.get()}));
  EXPECT_FALSE(outer->HaveParam(false, {a.get()})) << "not a direct operand";
  EXPECT_TRUE(outer->HaveParam(true, {a.get()}));
  EXPECT_FALSE(outer->HaveParam(true, {twin.get()}));
  // The answer is the direct operand that leads to the parameter, not the parameter itself: a is
  // reached through the sum, while c is an operand already.
  EXPECT_EQ(outer->FindDParam({a.get()}), std::vector<Node>{inner});
  EXPECT_EQ(outer->FindDParam({c.get()}), std::vector<Node>{c});
  EXPECT_TRUE(outer->FindDParam({twin.get()}).empty());
  // This read computes the sum's value, 3, which the following checks match against. They compare
  // by value, unlike the searches above, so separately made tensors will do.
  outer->R();
  const Tensor three = Tensor::Of({3});
  const Tensor five = Tensor::Of({5});
  EXPECT_TRUE(outer->HasParamForD(2, {&three, &five}));
  EXPECT_FALSE(outer->HasParamForD(2, {&three}));
  EXPECT_TRUE(outer->HasParamForD(1, {&three})) << "the sum's value, 1 + 2";
  EXPECT_FALSE(outer->HasParamForD(3, {&five})) << "no third operand";
  const std::vector<Tensor> values = Operator::ValueOnlyList({a, c});
  EXPECT_EQ(values, (std::vector<Tensor>{Tensor::Of({1}), five}));
}

TEST(Expression, ErrorsReachTheCallerWithTheirTexts) {
  const Node a = Leaf(Tensor::Of({1, 2}));
  const Node b = Leaf(Tensor::Of({3, 4}));
  const Node stranger = Leaf(Tensor::Of({0, 0}));
  const Tensor other = Tensor::Of({9, 9});
  const Tensor otherMatrix = Tensor::Of({{9, 9}, {9, 9}});
  const Node m = Leaf(Tensor::Of({{1, 2}, {3, 4}}));
  const Node v = Leaf(Tensor::Of({1, 1}));
  // These operators share leaves. That does no harm here, because none of the leaves gets a new
  // value after it has been read.
  const std::vector<std::pair<std::shared_ptr<Operator>, const Tensor*>> unmatched = {
      {std::make_shared<Add>(a, b), &other},
      {std::make_shared<Substract>(a, b), &other},
      {std::make_shared<Multiply>(m, v), &other},
      {std::make_shared<Flat>(m), &otherMatrix},
      {std::make_shared<SubTensor>(std::vector<SubIndex>{1}, m), &otherMatrix},
      {std::make_shared<SignedSqrt>(a), &other},
  };
  for (const auto& entry : unmatched) {
    // The operands are read first so that they have values to compare with. The value asked about
    // has the same sizes as an operand, so only its numbers set it apart.
    entry.first->R();
    EXPECT_EQ(
        ErrorText([&entry] { entry.first->Derivative(*entry.second); }),
        std::string(entry.first->Name()) + ": derivative asked about a value that is none of its operands'");
  }

  const auto sum = std::make_shared<Add>(a, b);
  EXPECT_EQ(ErrorText([&] { sum->D2(*stranger); }), "Add: no operand depends on the parameter");
  // The same leaf three times: the search for a parameter accepts at most two matches, and the
  // derivative refuses an operand count other than two.
  sum->V({a, a, a});
  EXPECT_EQ(ErrorText([&] { sum->FindDParam({a.get()}); }),
            "Add: more than two operands depend on the parameter");
  EXPECT_EQ(ErrorText([&] { sum->D2(*a); }), "Add: 3 operands, not 2");

  const Node cube = Leaf(Tensor({2, 2, 2}, 1.0));
  // The element-wise value works for three dimensions, but the derivative is limited to two, so
  // the error comes only when the derivative is asked for.
  const auto product = std::make_shared<NumMultiply>(cube, Leaf(Tensor({2, 2, 2}, 2.0)));
  EXPECT_EQ(product->R(), Tensor({2, 2, 2}, 2.0)) << "the value of three dimensions is computed";
  EXPECT_EQ(ErrorText([&] { product->D2(*cube); }),
            "NumMultiply: derivative of an operand of more than two dimensions");

  // The first entry fixes the kind of list, and a later entry of the other kind is refused. The
  // order therefore decides which of the two messages appears.
  EXPECT_EQ(ErrorText([&] {
              SubTensor({{1, 2}, 3}, m);
            }),
            "SubTensor: a row index in a list of element pairs");
  EXPECT_EQ(ErrorText([&] {
              SubTensor({3, {1, 2}}, m);
            }),
            "SubTensor: an element pair in a list of row indices");
  // m has two rows, so index 4 lies outside it.
  EXPECT_EQ(ErrorText([&] { SubTensor(std::vector<SubIndex>{4}, m).R(); }),
            "SubTensor: index 4 outside the operand");
}

TEST(Expression, NumMultiplyAndPoseExpAnswerAnUnmatchedValueWithTheSecondRule) {
  const Node a = Leaf(Tensor::Of({{1, 2}}));
  const Node b = Leaf(Tensor::Of({{3, 4}}));
  const Tensor other = Tensor::Of({{9, 9}});
  const auto product = std::make_shared<NumMultiply>(a, b);
  product->R();
  // Unlike the operators in the test before, these two raise no error for a value matching neither
  // operand. They test for the first operand and treat the rest as the second, so the answer is
  // diag(1, 2).
  EXPECT_EQ(product->Derivative(other).Matrix(), Tensor::Diag(Tensor::Of({1, 2})))
      << "diag(vec(a)), b's rule";
  EXPECT_EQ(product->Derivative(a->R()).Matrix(), Tensor::Diag(Tensor::Of({3, 4})));
  const auto exp = std::make_shared<PoseExp>(a, b);
  const Tensor e = exp->R();
  // With a = (1, 2) and b = (3, 4) the diagonal is e³ · 1 and e⁸ · 2, again the rule for b.
  EXPECT_EQ(exp->Derivative(other).Matrix(), Tensor::Diag(e.CMul(Tensor::Of({{1, 2}}))));
}

TEST(Expression, AFailedComputationKeepsTheLastValue) {
  const Node a = Leaf(Tensor::Of({1, 2}));
  const Node b = Leaf(Tensor::Of({3, 4}));
  const Node sum = a + b;
  EXPECT_EQ(sum->R(), Tensor::Of({4, 6}));
  // Three numbers cannot be added to b's two, so the next read fails. The first failing read may
  // already have cleared a's change flag, so the sum has to stay marked as changed by itself for
  // the second read to fail as well.
  a->V({1, 2, 3});
  EXPECT_THROW(sum->R(), value::Error);
  EXPECT_THROW(sum->R(), value::Error) << "tried again, though its operand was read";
  // An assertion is used because the next line dereferences the pointer.
  ASSERT_NE(sum->Cached(), nullptr);
  EXPECT_EQ(*sum->Cached(), Tensor::Of({4, 6}));
  a->V({0, 0});
  EXPECT_EQ(sum->R(), Tensor::Of({3, 4})) << "the node still recomputes once its operands fit";
}

}  // namespace
}  // namespace glimmora::avatar::posefitting
