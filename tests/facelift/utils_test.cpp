// The geometry helpers: the radial scale warp, gap filling along a contour, the triangle warp with its
// barycentric weights, the point converters and the deep copy of dynamic values.
#include "facelift/utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "value/class_record.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

using utils::Triangle;

// The flag reports that the point lay strictly inside the radius and off the centre, not that it
// moved: with scale ratio 0 the point stays put and the flag is still 1. The expected offset is
// the original one times 1 - scaleRatio * (distance / radius - 1)^2, so the pull towards the
// centre fades to nothing at the radius.
TEST(ScaleWarp, MovesOnlyStrictlyInsideTheRadiusAndAwayFromTheCentre) {
  struct Case {
    const char* name;
    Point point, center;
    float radius, scaleRatio, aspect;
    Point expected;
    int flag;
  } cases[] = {
      {"on the radius", {0.25f, 0.0f}, {0.0f, 0.0f}, 0.25f, 0.5f, 1.0f, {0.25f, 0.0f}, 0},
      {"beyond the radius", {0.3f, 0.1f}, {0.0f, 0.0f}, 0.25f, 0.5f, 1.0f, {0.3f, 0.1f}, 0},
      {"at the centre", {0.1f, 0.2f}, {0.1f, 0.2f}, 0.25f, 0.5f, 1.0f, {0.1f, 0.2f}, 0},
      {"scale ratio 0", {0.1f, 0.05f}, {0.0f, 0.0f}, 0.25f, 0.0f, 1.0f, {0.1f, 0.05f}, 1},
      // alpha = 1 - 0.8 * (0.05 / 0.2 - 1)^2 = 0.55 of the offset (0.05, 0).
      {"inside", {0.15f, 0.2f}, {0.1f, 0.2f}, 0.2f, 0.8f, 1.0f, {0.1275f, 0.2f}, 1},
      // Aspect ratio 2: 0.1 above the centre counts as 0.2, outside a radius of 0.15 ...
      {"aspect 2, above", {0.0f, 0.1f}, {0.0f, 0.0f}, 0.15f, 0.5f, 2.0f, {0.0f, 0.1f}, 0},
      // ... while 0.1 to the right is inside: alpha = 1 - 0.5 * (0.1 / 0.15 - 1)^2 = 17 / 18.
      {"aspect 2, beside", {0.1f, 0.0f}, {0.0f, 0.0f}, 0.15f, 0.5f, 2.0f, {0.1f * 17.0f / 18.0f, 0.0f}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const utils::MovedPoint moved = utils::ScaleWarp(c.point, c.center, c.radius, c.scaleRatio, c.aspect);
    EXPECT_EQ(moved.flag, c.flag);
    EXPECT_NEAR(moved.point.x, c.expected.x, 1e-6f);
    EXPECT_NEAR(moved.point.y, c.expected.y, 1e-6f);
  }
}

// A gap is an entry with both components zero, and `min` and `max` are both inclusive. Each gap is
// filled by its position between the anchors on either side: from (3, 0) at 7 to (0, 3) at 10,
// entry 8 is a third of the way and becomes (2, 1).
TEST(LinearInterpolation, FillsTheGapsBetweenAnchorsAndNothingElse) {
  const Point o(0.0f, 0.0f);
  struct Case {
    const char* name;
    std::vector<Point> data;
    std::size_t min, max;
    std::vector<Point> expected;
  } cases[] = {
      // The nearer anchor weighs more.
      {"two gaps",
       {{9, 9}, o, o, o, o, o, o, {3, 0}, o, o, {0, 3}, {5, 5}},
       7,
       10,
       {{9, 9}, o, o, o, o, o, o, {3, 0}, {2, 1}, {1, 2}, {0, 3}, {5, 5}}},
      // The first entry anchors whatever it holds; nothing is extrapolated past the last anchor.
      {"one value in the middle", {o, o, {4, -2}, o, o}, 0, 4, {o, {2, -1}, {4, -2}, o, o}},
      // A point with one zero component is an anchor, not a gap.
      {"half-zero anchor", {{2, 2}, o, {0, 4}, o, {6, 0}}, 0, 4, {{2, 2}, {1, 3}, {0, 4}, {3, 2}, {6, 0}}},
      // Gaps outside the range, and a range past the end of the list, are left alone.
      {"range inside the list", {o, {1, 1}, o, {3, 3}, o}, 1, 3, {o, {1, 1}, {2, 2}, {3, 3}, o}},
      {"range past the end", {{2, 0}, o, {0, 2}}, 0, 9, {{2, 0}, {1, 1}, {0, 2}}},
  };
  // The cases are taken by mutable reference because the helper fills the list in place.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    utils::LinearInterpolation(c.data, c.min, c.max);
    // A changed size must stop the test here, since the loop indexes both lists by the size of
    // `data`.
    ASSERT_EQ(c.data.size(), c.expected.size());
    for (std::size_t i = 0; i < c.data.size(); ++i) {
      EXPECT_NEAR(c.data[i].x, c.expected[i].x, 1e-6f) << "entry " << i;
      EXPECT_NEAR(c.data[i].y, c.expected[i].y, 1e-6f) << "entry " << i;
    }
  }
}

TEST(TriangleWarp, CarriesPointsInsideTheOriginToTheTargetAndCopiesTheOthers) {
  const Triangle origin{Point(0, 0), Point(1, 0), Point(0, 1)};
  const Triangle target{Point(1, 1), Point(3, 1), Point(1, 4)};
  struct Case {
    const char* name;
    Point p, expected;
  } cases[] = {
      {"first vertex", {0, 0}, {1, 1}},
      {"second vertex", {1, 0}, {3, 1}},
      {"third vertex", {0, 1}, {1, 4}},
      {"on an edge", {0.5f, 0}, {2, 1}},
      {"inside", {0.25f, 0.25f}, {1.5f, 1.75f}},
      {"outside", {1, 1}, {1, 1}},
      {"outside, below", {0.5f, -0.1f}, {0.5f, -0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Point moved = utils::warpByTriangle(origin, target, c.p);
    EXPECT_NEAR(moved.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(moved.y, c.expected.y, 1e-5f);
  }
}

// `px` holds the x of all three vertices and `py` their y, not one vertex per vector. The cases
// put zeros and small differences where an elimination would divide by them, such as a first x of
// 0. Three conditions fix the weights of a triangle that is not flat: they sum to 1 and reproduce
// both coordinates of the point.
TEST(BarycentricWeights, MixTheVerticesBackIntoThePointEvenWithAZeroFirstX) {
  struct Case {
    const char* name;
    maths::vector3 px, py;
    Point p;
  } cases[] = {
      {"first vertex at x = 0", {0, 2, 0}, {0, 0, 2}, {0.5f, 0.5f}},
      {"x1 = 0, off the axes", {0, 1, 2}, {1, 0, 2}, {1, 1}},
      {"general", {0.2f, 0.9f, 0.4f}, {-0.3f, 0.1f, 0.8f}, {0.45f, 0.2f}},
      {"a small second pivot", {1, 2, 3}, {0, 0, 1}, {2, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const maths::vector3 w = utils::solveBarycentricWeight(c.px, c.py, c.p);
    EXPECT_NEAR(w.x + w.y + w.z, 1.0f, 1e-5f);
    EXPECT_NEAR(w.x * c.px.x + w.y * c.px.y + w.z * c.px.z, c.p.x, 1e-5f);
    EXPECT_NEAR(w.x * c.py.x + w.y * c.py.y + w.z * c.py.z, c.p.y, 1e-5f);
  }
  // The weights themselves, in vertex order: x = 2 * w.y = 0.5 and y = 2 * w.z = 0.5 give 0.25
  // each, which leaves 0.5 for the first vertex.
  const maths::vector3 w = utils::solveBarycentricWeight({0, 2, 0}, {0, 0, 2}, {0.5f, 0.5f});
  EXPECT_NEAR(w.x, 0.5f, 1e-6f);
  EXPECT_NEAR(w.y, 0.25f, 1e-6f);
  EXPECT_NEAR(w.z, 0.25f, 1e-6f);
}

TEST(PointHelpers, ConvertAndMeasureInPlainCoordinates) {
  EXPECT_EQ(utils::_ArrayToVec2(Point(0.5f, -0.25f)), maths::vector2(0.5f, -0.25f));
  EXPECT_EQ(utils::_ArrayToVec4(Point(1, 2), Point(3, 4)), maths::vector4(1, 2, 3, 4));
  const value::Value listed(value::Table::List({value::Num(0.5), value::Num(-0.25)}));
  const value::Value short_list(value::Table::List({value::Num(0.75)}));
  EXPECT_EQ(utils::_ArrayToVec2(listed), maths::vector2(0.5f, -0.25f));
  // The second list has no y, and the missing component reads as 0.
  EXPECT_EQ(utils::_ArrayToVec4(listed, short_list), maths::vector4(0.5f, -0.25f, 0.75f, 0.0f));
  // A 3-4-5 triangle: the distance is taken without any aspect ratio.
  EXPECT_FLOAT_EQ(utils::GetDistance(Point(0, 0), Point(0.3f, 0.4f)), 0.5f);
  EXPECT_FLOAT_EQ(utils::_GetVector2dLength(maths::vector2(-0.6f, 0.8f)), 1.0f);
  EXPECT_FLOAT_EQ(utils::eps, 0.00001f);
}

// One graph holds each case a plain recursive copy would get wrong: a list reached twice, a table
// containing itself, a table used as a key, an object linked to a class, and a class stored as a
// value. Table comparisons here are by identity, so equal contents alone do not pass.
TEST(Clone, CopiesEveryTableOnceKeepingSharingCyclesAndClasses) {
  using value::Table;
  using value::Value;
  auto shared = Table::List({value::Int(1), value::Int(2)});
  auto key = Table::List({value::Int(7)});
  auto root = Table::Make();
  root->rawset("a", Value(shared));
  root->rawset("b", Value(shared));
  root->rawset("self", Value(root));
  root->rawset(Value(key), Value("keyed by a table"));
  auto cls = std::make_shared<value::ClassRecord>();
  auto object = Table::Make();
  object->setClassLink(cls);
  object->rawset("n", value::Num(1.5));
  root->rawset("object", Value(object));
  root->rawset("class", Value(std::static_pointer_cast<Table>(cls)));

  const Value copied = utils::Clone(Value(root));
  const value::TablePtr copy = copied.asTable();
  // Fatal, because everything below reads through `copy`.
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, root);
  const value::TablePtr a = copy->rawget("a").asTable();
  EXPECT_NE(a, shared);
  EXPECT_EQ(a, copy->rawget("b").asTable()) << "a list met twice maps to its one copy";
  EXPECT_EQ(a->rawget(2).asInteger(), 2);
  EXPECT_EQ(copy->rawget("self").asTable(), copy) << "a cycle closes on the copy";
  const value::TablePtr copiedObject = copy->rawget("object").asTable();
  EXPECT_NE(copiedObject, object);
  EXPECT_EQ(copiedObject->classLink(), cls) << "the copy keeps its class";
  EXPECT_EQ(copy->rawget("class").asTable(), std::static_pointer_cast<Table>(cls))
      << "a class is no list to copy";
  int tableKeys = 0;
  // The copied key is a different table, so looking up the original would not find it; the entry
  // has to be searched for.
  for (const auto& [k, v] : *copy) {
    if (!k.isTable()) continue;
    ++tableKeys;
    EXPECT_NE(k.asTable(), key) << "keys are copied too";
    EXPECT_EQ(k.asTable()->rawget(1).asInteger(), 7);
    EXPECT_TRUE(v.isText("keyed by a table"));
  }
  // Without this count the loop would pass when no table key was copied at all.
  EXPECT_EQ(tableKeys, 1);
  // Written after the copy was made, so a list still shared with the original would show 99.
  shared->rawset(1, value::Int(99));
  EXPECT_EQ(a->rawget(1).asInteger(), 1) << "the copy is the copy's own";
  // The cycles hold themselves: opened, both go.
  root->rawset("self", Value());
  // The copy's cycle runs through itself, so clearing the original's entry does not open it.
  copy->rawset("self", Value());

  // Values that are not tables come back equal, and an absent value stays absent.
  EXPECT_EQ(utils::Clone(value::Num(2.5)), value::Num(2.5));
  EXPECT_TRUE(utils::Clone(Value()).isAbsent());
}

}  // namespace
}  // namespace glimmora::facelift
