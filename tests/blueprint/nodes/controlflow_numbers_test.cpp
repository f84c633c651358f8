// The numeric inputs of the flow-control nodes, and the shared random source's closed ranges and
// partial shuffle that "MultiGate" orders its outputs with.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "blueprint_nodes/controlflow/numeric_inputs.h"
#include "core/helpers/shared_random.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using value::Value;

// Only a finite number counts: the text "5" is not parsed, true is not 1, and infinity and NaN
// give 0 in both forms. The integer form drops the fraction toward zero, so -2.75 gives -2 and not
// -3, and it is held within 2^53 on either side, so 1e300 keeps its value as a double but gives
// 2^53 as an integer.
TEST(NumericInputs, AProducerOfNoNumberCountsAsZero) {
  struct Case {
    Value input;
    double number;
    std::int64_t integer;
  };
  const std::vector<Case> cases = {
      {value::Num(0.25), 0.25, 0},
      {value::Int(-3), -3.0, -3},
      {value::Num(-2.75), -2.75, -2},
      {Value(), 0.0, 0},
      {Value("5"), 0.0, 0},
      {value::Bool(true), 0.0, 0},
      {value::Num(std::numeric_limits<double>::infinity()), 0.0, 0},
      {value::Num(std::numeric_limits<double>::quiet_NaN()), 0.0, 0},
      {value::Num(1e300), 1e300, std::int64_t{1} << 53},
      {value::Num(-1e300), -1e300, -(std::int64_t{1} << 53)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(value::ToText(c.input));
    EXPECT_EQ(NumberOrZero(c.input), c.number);
    EXPECT_EQ(IntegerOrZero(c.input), c.integer);
  }
}

TEST(SharedRandomRanges, UniformIntegersCoverTheClosedRangeAndNothingElse) {
  core::SharedRandom random;
  random.Seed(7);
  std::set<std::int64_t> seen;
  // With 400 draws over three values, a missing end of the range would show as a missing entry in
  // the set, and a draw outside it as an extra one.
  for (int i = 0; i < 400; ++i) seen.insert(random.UniformInt(1, 3));
  EXPECT_EQ(seen, (std::set<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(random.UniformInt(5, 5), 5);
  EXPECT_EQ(random.UniformInt(5, 2), 5) << "an empty range answers its low end";
}

TEST(SharedRandomRanges, APartialShuffleKeepsTheEntriesAndMovesOnlyWhenTwoOrMore) {
  core::SharedRandom random;
  random.Seed(11);
  std::vector<std::int64_t> one = {1};
  for (int i = 0; i < 20; ++i) random.PartialShuffle(one);
  EXPECT_EQ(one, std::vector<std::int64_t>{1});

  std::set<std::vector<std::int64_t>> twoOrders;
  for (int i = 0; i < 50; ++i) {
    // Built anew in each pass, so every result is one shuffle away from the same starting order.
    std::vector<std::int64_t> two = {1, 2};
    random.PartialShuffle(two);
    twoOrders.insert(two);
  }
  EXPECT_EQ(twoOrders.size(), 2u) << "one random swap per pass reaches both orders";

  std::set<std::vector<std::int64_t>> fiveOrders;
  for (int i = 0; i < 200; ++i) {
    std::vector<std::int64_t> five = {1, 2, 3, 4, 5};
    random.PartialShuffle(five);
    std::vector<std::int64_t> sorted = five;
    std::sort(sorted.begin(), sorted.end());
    // Equal after sorting means that the shuffle lost, doubled or changed no entry.
    ASSERT_EQ(sorted, (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
    fiveOrders.insert(five);
  }
  // A single swap could reach only 11 orders of five entries (the start and 10 pairs), so more
  // than 20 needs several swaps in a pass.
  EXPECT_GT(fiveOrders.size(), 20u);
}

}  // namespace
}  // namespace glimmora::blueprint
