// Vector arrays as values: one kind for the three element types, boxed and shared by copies, equal by
// content, and usable as table keys like the other maths values.
#include <gtest/gtest.h>

#include "value/table.h"
#include "value/text_form.h"
#include "value/value.h"

namespace glimmora::value {
namespace {

// Two elements that differ in each component; the tests below change or extend a fresh copy to get
// unequal content.
maths::vector4array Corners() {
  maths::vector4array array;
  array.PushBack(maths::vector4(0, 0, 1, 1));
  array.PushBack(maths::vector4(0.5f, 0.25f, -1, 2));
  return array;
}

TEST(VectorArrayValue, HoldsOneOfThreeElementTypesUnderOneKind) {
  const Value four(Corners());
  maths::vector2array pairs;
  pairs.PushBack(maths::vector2(1, 2));
  const Value two(pairs);
  EXPECT_EQ(four.kind(), Kind::VectorArray);
  EXPECT_EQ(two.kind(), Kind::VectorArray);
  EXPECT_EQ(KindName(Kind::VectorArray), "vectorarray");
  ASSERT_NE(four.as<maths::vector4array>(), nullptr);
  EXPECT_EQ(four.as<maths::vector4array>()->Size(), 2);
  // The kind is shared by the element types, so the kind alone does not tell which as<> will
  // answer; the wrong element type gives null.
  EXPECT_EQ(four.as<maths::vector2array>(), nullptr);
  EXPECT_EQ(two.as<maths::vector2array>()->items()[0], maths::vector2(1, 2));
  EXPECT_EQ(maths::ComponentsOf(*two.as<maths::AnyVectorArray>()), 2);
  // A single vector4 is a value of its own and does not pass for an array of one.
  EXPECT_EQ(Value(maths::vector4(1, 2, 3, 4)).asVectorArray(), nullptr);
  // rfind from position 0 is a prefix test: the address after 0x changes from run to run.
  EXPECT_EQ(ToText(four).rfind("vector4array: 0x", 0), 0u);
}

TEST(VectorArrayValue, CopiesShareTheBoxAndCompareByContent) {
  const Value one(Corners());
  const Value copy = one;
  EXPECT_EQ(copy.asVectorArray(), one.asVectorArray()) << "a copy shares the box";
  // Built separately, so this equality comes from the elements and not from a shared box.
  const Value same(Corners());
  EXPECT_EQ(same, one);
  maths::vector4array other = Corners();
  // Changes one component, the last w, from 2 to 3, which is enough to make the arrays unequal.
  other[1].w = 3;
  EXPECT_NE(Value(other), one);
  // Both arrays are empty, so the element type is the one thing left to tell them apart.
  maths::vector3array triples;
  EXPECT_NE(Value(triples), Value(maths::vector4array{})) << "the element type counts";
  Value from(Corners());
  Value moved = std::move(from);
  EXPECT_TRUE(from.isAbsent());  // NOLINT(bugprone-use-after-move): a moved value is left absent
  EXPECT_EQ(moved, one);
}

TEST(VectorArrayValue, IsATableKeyByContent) {
  auto table = Table::Make();
  table->rawset(Value(Corners()), Value("corners"));
  // The key is built anew here, so the lookup cannot rest on the box's identity.
  EXPECT_TRUE(table->rawget(Value(Corners())).isText("corners"));
  maths::vector4array other = Corners();
  // A third element makes another key, though the first two match.
  other.PushBack(maths::vector4(9, 9, 9, 9));
  EXPECT_TRUE(table->rawget(Value(other)).isAbsent());
  table->rawset("list", Value(Corners()));
  EXPECT_EQ(table->rawget("list").as<maths::vector4array>()->Size(), 2);
}

}  // namespace
}  // namespace glimmora::value
