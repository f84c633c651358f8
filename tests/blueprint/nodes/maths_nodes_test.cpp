// The maths nodes: a table per family of what a node gives for its inputs (absent ones included), the
// compiled steps against the bodies, the linear move over frames, random draws and the inputs that
// must be linked or given.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_function.h"
#include "blueprint_nodes/mathfunction/vector_nodes.h"
#include "controlflow_support.h"
#include "core/helpers/shared_random.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using maths::Quaternion;
using maths::vector2;
using maths::vector3;
using testing::Data;
using testing::Exec;
using testing::GraphDescription;
using testing::kTracePath;
using testing::TraceLine;
using value::Value;
using value::Values;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Tables give the path after the common prefix, so operation.float.add becomes
// bluecore.bluenodes.mathfunction.operation.float.add.
std::string MathPath(const std::string& path) {
  return "bluecore.bluenodes.mathfunction." + path;
}

// Runs single nodes by hand: Eval puts a node into the fixture's blueprint and calls its body on a
// list of values, and Number reads one output of that as a double. Nothing is linked or started,
// so a test sees the body alone.
class MathNodes : public testing::FlowTest {
 protected:
  // The outputs of one run of a node of `path` on `args` (a value left out is absent).
  Values Eval(const std::string& path, const Values& args) {
    // Each call adds a new node, so whatever a node keeps between runs cannot pass from one case
    // to the next, even when two cases share a path.
    BlueNodePtr node = bp->AddBluePrintNode(Value(MathPath(path)), 0, 0);
    // An ASSERT returns without a value and does not compile in a function that returns Values,
    // hence the EXPECT followed by an explicit return of an empty list.
    EXPECT_TRUE(node) << path;
    if (!node) return {};
    Values outputs;
    // The arguments go straight to the body in pin order, past links and literals, which is how a
    // case can pass an absent value in a chosen position.
    node->_OnUpdateInto(args, outputs);
    return outputs;
  }
  double Number(const std::string& path, const Values& args, size_t output = 0) {
    const Values out = Eval(path, args);
    // A missing output or one that is no number gives -12345, which no test expects. Falling back
    // to 0 would let a node that returns nothing pass the rows that expect 0, such as the casts of
    // an absent input.
    return output < out.size() ? out[output].asNumber().value_or(-12345.0) : -12345.0;
  }
};

// NaN is unequal to itself, so an expected NaN needs its own branch. Other values may differ by
// rounding in the last few bits, and equal infinities compare as equal.
void ExpectSameNumber(double actual, double expected) {
  if (std::isnan(expected))
    EXPECT_TRUE(std::isnan(actual)) << actual;
  else
    EXPECT_DOUBLE_EQ(actual, expected);
}

// A default-made Value is the absent one: it holds the place of an input that was not given, which
// differs from giving 0 or false.
const Value kAbsent;
Value N(double n) {
  return value::Num(n);
}

TEST_F(MathNodes, NumberOperatorsAndCasts) {
  struct Case {
    const char* path;
    Values args;
    // A double for the int nodes too, since their division by zero is expected to give infinity or
    // NaN, which no integer can hold.
    double expected;
  };
  // An absent operand counts as 0: 2 plus nothing is 2. Int divide cuts towards zero, so -7 / 2 is
  // -3. The two remainders differ in sign: deivideremain follows the divisor, -14 - 5 * (-3) = 1,
  // while mod follows the dividend, -14 - 5 * (-2) = -4. A zero divisor gives NaN in both. sqrt
  // drops the sign first, so -4 gives 2.
  const std::vector<Case> cases = {
      {"operation.float.add", {N(0.1), N(0.2)}, 0.1 + 0.2},
      {"operation.float.add", {N(2), kAbsent}, 2},
      {"operation.float.minus", {N(1), N(3)}, -2},
      {"operation.float.multiply", {N(1.5), N(-2)}, -3},
      {"operation.float.divide", {N(1), N(0)}, kInf},
      {"operation.float.divide", {N(0), N(0)}, kNaN},
      {"operation.float.deivideremain", {N(-14), N(5)}, 1},
      {"operation.float.deivideremain", {N(14), N(-5)}, -1},
      {"operation.float.deivideremain", {N(5.5), N(2)}, 1.5},
      {"operation.float.deivideremain", {N(-5.5), N(2)}, 0.5},
      {"operation.float.deivideremain", {N(3), N(0)}, kNaN},
      {"operation.float.abs", {N(-2.5)}, 2.5},
      {"operation.float.reverse", {N(2.5)}, -2.5},
      {"operation.float.sqrt", {N(-4)}, 2},
      {"operation.int.add", {value::Int(3), value::Int(4)}, 7},
      {"operation.int.minus", {value::Int(3), kAbsent}, 3},
      {"operation.int.multiply", {value::Int(3), value::Int(-4)}, -12},
      {"operation.int.abs", {value::Int(-3)}, 3},
      {"operation.int.divide", {value::Int(7), value::Int(2)}, 3},
      {"operation.int.divide", {value::Int(-7), value::Int(2)}, -3},
      {"operation.int.divide", {value::Int(1), value::Int(0)}, kInf},
      {"operation.int.divide", {value::Int(0), value::Int(0)}, kNaN},
      {"operation.int.deivideremain", {value::Int(-14), value::Int(5)}, 1},
      {"operation.int.deivideremain", {value::Int(14), value::Int(-5)}, -1},
      {"operation.int.deivideremain", {value::Int(14), value::Int(0)}, kNaN},
      {"operation.int.mod", {value::Int(-14), value::Int(5)}, -4},
      {"operation.int.mod", {value::Int(14), value::Int(-5)}, 4},
      {"operation.int.mod", {value::Int(14), value::Int(5)}, 4},
      {"operation.int.mod", {value::Int(14), value::Int(0)}, kNaN},
      {"cast.float_to_int", {N(1.9)}, 1},
      {"cast.float_to_int", {N(-1.9)}, -1},
      {"cast.float_to_int", {kAbsent}, 0},
      {"cast.int_to_float", {value::Int(4)}, 4},
      {"cast.int_to_float", {kAbsent}, 0},
      {"cast.vector1_to_float", {Value(maths::vector1{2.5f})}, 2.5},
      {"cast.vector1_to_float", {kAbsent}, 0},
      {"equation.float.max", {N(1), N(2)}, 2},
      {"equation.float.min", {N(1), N(2)}, 1},
      {"expression.sigmoid", {N(0.5)}, 0.5},
  };
  for (const Case& c : cases) {
    // The path alone does not tell rows of one node apart, so the first argument is added; the
    // check for an empty list keeps args[0] valid for a node without inputs.
    SCOPED_TRACE(std::string(c.path) + " " + (c.args.empty() ? "" : value::ToText(c.args[0])));
    ExpectSameNumber(Number(c.path, c.args), c.expected);
  }
}

// On a tie max gives its first operand and min its second, as if both asked a < b: for -0.0 and
// 0.0 that is false, so max returns a, which is -0.0, and min returns b, which is 0.0. The sign
// bit has to be read because -0.0 == 0.0 holds.
TEST_F(MathNodes, MaxAndMinDecideBySignOfZeroByOneTest) {
  EXPECT_TRUE(std::signbit(Number("equation.float.max", {N(-0.0), N(0.0)})));
  EXPECT_FALSE(std::signbit(Number("equation.float.min", {N(-0.0), N(0.0)})));
  EXPECT_EQ(Number("equation.float.max", {N(3), N(3)}), 3);
}

TEST_F(MathNodes, ComparisonsAndBooleans) {
  struct Case {
    const char* path;
    Values args;
    bool expected;
  };
  // Equality of numbers has a margin: a difference of 0.000009 still counts as equal and 0.00001
  // does not, and int.equal treats fractions the same way. The order tests have no such margin, so
  // 1 is less than 1.000001. Absent inputs count as 0, the zero vector or false, which is why
  // reversing nothing gives true.
  const std::vector<Case> cases = {
      {"equation.float.equal", {N(0.1 + 0.2), N(0.3)}, true},
      {"equation.float.equal", {N(1.0), N(1.000009)}, true},
      {"equation.float.equal", {N(1.0), N(1.00001)}, false},
      {"equation.int.equal", {value::Int(3), value::Int(3)}, true},
      {"equation.int.equal", {value::Int(3), value::Int(4)}, false},
      {"equation.int.equal", {N(1.0), N(1.000009)}, true},
      {"equation.float.greater", {N(2), N(1)}, true},
      {"equation.float.greater", {N(1), N(1)}, false},
      {"equation.float.less", {N(1), N(1.000001)}, true},
      {"equation.float.nogreater", {N(1), N(1)}, true},
      {"equation.float.noless", {N(0.9), N(1)}, false},
      {"equation.int.greater", {value::Int(2), kAbsent}, true},
      {"equation.int.less", {value::Int(-1), value::Int(0)}, true},
      {"equation.int.nogreater", {value::Int(2), value::Int(1)}, false},
      {"equation.int.noless", {value::Int(1), value::Int(1)}, true},
      {"equation.vector.equal", {Value(vector3(1, 2, 3)), Value(vector3(1, 2, 3))}, true},
      {"equation.vector.equal", {Value(vector3(1, 2, 3)), Value(vector3(1, 2, 3.001f))}, false},
      {"equation.vector.equal", {kAbsent, Value(vector3(0.0f))}, true},
      {"operation.bool.and", {value::Bool(true), value::Bool(true)}, true},
      {"operation.bool.and", {value::Bool(true), kAbsent}, false},
      {"operation.bool.or", {value::Bool(true), value::Bool(false)}, true},
      {"operation.bool.or", {kAbsent, kAbsent}, false},
      {"operation.bool.reverse", {kAbsent}, true},
      {"operation.bool.reverse", {value::Bool(true)}, false},
      {"operation.bool.reverse", {value::Bool(false)}, true},
  };
  for (const Case& c : cases) {
    // Shows both operands without reading past a list of one: with two arguments 1 % 2 picks the
    // second, with one argument 1 % 1 picks the first again. A row needs at least one argument, or
    // this divides by zero.
    SCOPED_TRACE(std::string(c.path) + " " + value::ToText(c.args[0]) + " " +
                 value::ToText(c.args[1 % c.args.size()]));
    const Values out = Eval(c.path, c.args);
    // ASSERT ends the test here, since the next line would otherwise index an empty list.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], value::Bool(c.expected));
  }
}

TEST_F(MathNodes, ObjectEqualityIsIdentityOfTwoPresentObjects) {
  // Both tables are empty, so a comparison by content would call them equal; identity is what
  // tells them apart.
  const Value one(value::Table::Make()), other(value::Table::Make());
  EXPECT_EQ(Eval("equation.object.equal", {one, one})[0], value::Bool(true));
  EXPECT_EQ(Eval("equation.object.equal", {one, other})[0], value::Bool(false));
  EXPECT_EQ(Eval("equation.object.equal", {one, kAbsent})[0], value::Bool(false));
  // Nothing is not equal to nothing here, unlike in equation.vector.equal, where an absent input
  // stands for the zero vector.
  EXPECT_EQ(Eval("equation.object.equal", {kAbsent, kAbsent})[0], value::Bool(false));
}

// The expected values fit 1 / (1 + e^(-10 * (x - 0.5))): x = 0.5 gives 0.5 and x = 1 gives 1 / (1
// + e^-5) = 0.9933071. With the limit flag, 1.5 snaps to 1 because its result is within 0.00005 of
// it, while 1.42, about 0.0001 away, keeps its curve value.
TEST_F(MathNodes, SigmoidSnapsNearItsLimitsOnlyWhenAsked) {
  struct Case {
    double x;
    bool limit;
    double expected;
    // Zero demands the exact number. The snapped rows need that, as a loose tolerance would also
    // accept the 0.9999546 that 1.5 gives without the flag.
    double tolerance;
  };
  const std::vector<Case> cases = {
      {0.5, false, 0.5, 0}, {0.0, false, 0.0066929, 1e-7}, {1.0, false, 0.9933071, 1e-7}, {1.5, true, 1.0, 0},
      {-0.5, true, 0.0, 0}, {1.42, true, 0.9998990, 1e-7}, {1.5, false, 0.9999546, 1e-7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_NEAR(Number("expression.sigmoid", {N(c.x), value::Bool(c.limit)}), c.expected, c.tolerance);
  }
}

TEST_F(MathNodes, CastsToVectorAndTextGiveTheirFallbackForNothing) {
  EXPECT_EQ(Eval("cast.float_to_vector1", {N(2)})[0], Value(maths::vector1{2.0f}));
  // The fallback has the type the cast promises, a vector1 of 0, and is not passed on as an absent
  // value.
  EXPECT_EQ(Eval("cast.float_to_vector1", {kAbsent})[0], Value(maths::vector1{0.0f}));
  EXPECT_EQ(Eval("cast.path_to_string", {Value("/a/b.png")})[0], Value("/a/b.png"));
  EXPECT_EQ(Eval("cast.path_to_string", {kAbsent})[0], Value(std::string()));
}

TEST_F(MathNodes, VectorsAndRotations) {
  struct Case {
    const char* path;
    Values args;
    Value expected;
  };
  // The scalar part comes first, so this is the rotation that turns nothing.
  const Value identity(Quaternion(1, 0, 0, 0));
  // Results are compared exactly, so the rows use numbers that floats hold without rounding.
  // vec2_reverse_y gives 1 - y, not -y: 0.25 becomes 0.75. An absent vector adds as zero, but an
  // absent quaternion acts as the identity and leaves the vector unchanged. The zero direction,
  // which cannot be normalised, gives zero angles.
  const std::vector<Case> cases = {
      {"make.makevector3f", {N(1), N(2), N(3)}, Value(vector3(1, 2, 3))},
      {"make.make_vector2f", {N(1), N(2)}, Value(vector2(1, 2))},
      {"make.makevector3f_from_vector2f", {Value(vector2(2, 3)), N(4)}, Value(vector3(2, 3, 4))},
      {"operation.vector.reverse_vec2", {Value(vector2(1, -2))}, Value(vector2(-1, 2))},
      {"operation.vector.reverse_vec3", {Value(vector3(1, -2, 3))}, Value(vector3(-1, 2, -3))},
      {"operation.vector.vec2_minus_vec2",
       {Value(vector2(1, 2)), Value(vector2(3, 5))},
       Value(vector2(-2, -3))},
      {"operation.vector.vec2_plus_vec2", {Value(vector2(1, 2)), kAbsent}, Value(vector2(1, 2))},
      {"operation.vector.vec2_multi_float", {Value(vector2(1, 2)), N(3)}, Value(vector2(3, 6))},
      {"operation.vector.vec2_reverse_y", {Value(vector2(0.25f, 0.25f))}, Value(vector2(0.25f, 0.75f))},
      {"operation.vector.vec3_minus_vec3",
       {Value(vector3(1, 2, 3)), Value(vector3(1))},
       Value(vector3(0, 1, 2))},
      {"operation.vector.vec3_plus_vec3",
       {Value(vector3(1, 2, 3)), Value(vector3(1))},
       Value(vector3(2, 3, 4))},
      {"operation.vector.vec3_plus_vec3_exec",
       {Value(vector3(1, 2, 3)), Value(vector3(1))},
       Value(vector3(2, 3, 4))},
      {"operation.vector.vec3_minus_vec3_exec",
       {Value(vector3(1, 2, 3)), Value(vector3(1))},
       Value(vector3(0, 1, 2))},
      {"operation.vector.vec3_multi_float", {Value(vector3(1, 2, 3)), N(-1)}, Value(vector3(-1, -2, -3))},
      {"operation.vector.vec3_multi_quaternion",
       {Value(vector3(1, 2, 3)), identity},
       Value(vector3(1, 2, 3))},
      {"operation.vector.vec3_multi_quaternion", {Value(vector3(1, 2, 3)), kAbsent}, Value(vector3(1, 2, 3))},
      {"quaternion.rotate_x_y_z", {Value(vector3(0.0f))}, identity},
      {"quaternion.rotate_axis", {N(0), Value(vector3(3, 1, 2))}, identity},
      {"quaternion.quaternion_multi_quaternion", {identity, identity}, identity},
      {"quaternion.direction_to_rotate", {Value(vector3(0.0f))}, Value(vector3(0.0f))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Values out = Eval(c.path, c.args);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], c.expected) << value::ToText(out[0]);
  }
  // The tolerance leaves room for a length worked out in single precision, where rounding near
  // 1.73 can reach about 6e-8.
  EXPECT_NEAR(Number("operation.vector.vec3_length", {Value(vector3(1.0f))}), std::sqrt(3.0), 1e-7);
  const Values parts = Eval("break.breakvector3f", {Eval("make.makevector3f", {N(1), N(2), N(3)})[0]});
  EXPECT_EQ(parts, (Values{N(1), N(2), N(3)}));
  EXPECT_EQ(Eval("break.breakvector2f", {Value(vector2(4, 5))}), (Values{N(4), N(5)}));
  const float quarter = std::numbers::pi_v<float> / 2;
  // The axis has length 2 on purpose of the check: rotate_axis must normalise it for the quarter
  // turn about z to carry x onto y at length 1. A turn the other way would give y = -1.
  const Value turned = Eval(
      "operation.vector.vec3_multi_quaternion",
      {Value(vector3(1, 0, 0)), Eval("quaternion.rotate_axis", {N(quarter), Value(vector3(0, 0, 2))})[0]})[0];
  EXPECT_NEAR(turned.as<vector3>()->y, 1.0f, 1e-6f);
  // The angles are measured from the forward axis z, so facing x takes a quarter turn about y, and
  // the yaw is found in the y component.
  const Value angles = Eval("quaternion.direction_to_rotate", {Value(vector3(1, 0, 0))})[0];
  EXPECT_NEAR(angles.as<vector3>()->y, quarter, 1e-6f);
}

TEST_F(MathNodes, PointInRectangleCountsItsEdges) {
  // The corner is the top left one with y pointing up: the rectangle runs from x 0 to 1 and from y
  // 1 down to 0. If it grew upwards from the corner, the first point, (0.5, 0.5), would be
  // outside.
  const Value corner(vector2(0, 1)), size(vector2(1, 1));
  struct Case {
    vector2 point;
    bool inside;
  };
  const std::vector<Case> cases = {
      {{0.5f, 0.5f}, true}, {{0, 1}, true},           {{1, 1}, true},           {{0, 0}, true},
      {{1, 0}, true},       {{1.0001f, 0.5f}, false}, {{0.5f, 1.0001f}, false}, {{0.5f, -0.0001f}, false}};
  for (const Case& c : cases) {
    // Folds the point into one number that differs between the rows: (0.5, 0.5) shows as 5.5 and
    // (1, 0) as 10.
    SCOPED_TRACE(c.point.x * 10 + c.point.y);
    EXPECT_EQ(Eval("geometry.is_point_in_rectangle", {Value(c.point), corner, size})[0],
              value::Bool(c.inside));
  }
  // With a width of -1 the right edge lands at x = -1, left of the corner at 0, so the point at
  // 0.5 is beyond it.
  EXPECT_EQ(Eval("geometry.is_point_in_rectangle", {Value(vector2(0.5f)), corner, Value(vector2(-1, 1))})[0],
            value::Bool(false));
}

// The inverse functions give radians as output 0 and degrees as output 1. The others take radians
// as input 0 and degrees as input 1, and answer each in the output of the same index.
TEST_F(MathNodes, TrigonometryInRadiansAndDegrees) {
  EXPECT_TRUE(std::isnan(Number("trigonometric.acos", {N(2)}, 0)));
  EXPECT_TRUE(std::isnan(Number("trigonometric.acos", {N(2)}, 1)));
  EXPECT_DOUBLE_EQ(Number("trigonometric.asin", {N(1)}, 0), std::numbers::pi / 2);
  EXPECT_DOUBLE_EQ(Number("trigonometric.asin", {N(1)}, 1), 90.0);
  EXPECT_DOUBLE_EQ(Number("trigonometric.atan", {N(1)}, 1), 45.0);
  // Pi / 2 has no exact double, so the cosine of 90 degrees is a tiny rest and not 0. The tight
  // tolerance also shows that the conversion is done in double precision: a float pi / 2 would
  // leave about 4e-8. For the same reason the tangent below is huge but finite.
  EXPECT_NEAR(Number("trigonometric.cos", {N(0), N(90)}, 1), 6.1e-17, 1e-18);
  EXPECT_DOUBLE_EQ(Number("trigonometric.cos", {N(0), N(90)}, 0), 1.0) << "the inputs are independent";
  EXPECT_NEAR(Number("trigonometric.tan", {N(0), N(90)}, 1), 1.633e16, 1e13);
  EXPECT_DOUBLE_EQ(Number("trigonometric.sin", {N(std::numbers::pi / 2), N(30)}, 0), 1.0);
  EXPECT_NEAR(Number("trigonometric.sin", {N(0), N(30)}, 1), 0.5, 1e-15);
}

TEST_F(MathNodes, RandomDrawsStayInTheirRanges) {
  rt->Get<core::SharedRandom>().Seed(3);
  for (int i = 0; i < 50; ++i) {
    // The int range includes both ends, so 1 to 2 may give 2, while the float range further down
    // stops short of its upper end. Equal bounds give that bound in both.
    const double whole = Number("random.random_int_range", {value::Int(1), value::Int(2)});
    EXPECT_TRUE(whole == 1 || whole == 2) << whole;
    EXPECT_EQ(Number("random.random_int_range", {value::Int(5), value::Int(5)}), 5);
    EXPECT_EQ(Number("random.random_float_range", {N(2.5), N(2.5)}), 2.5);
    const double real = Number("random.random_float_range", {N(-1), N(1)});
    EXPECT_TRUE(real >= -1 && real < 1) << real;
    const double u = Number("random.randomscalar", {});
    EXPECT_TRUE(u >= 0 && u < 1);
  }
  core::SharedRandom reference;
  reference.Seed(9);
  // The loop above has moved the runtime's generator on, so it is seeded again to start level with
  // the reference.
  rt->Get<core::SharedRandom>().Seed(9);
  // Declarators in one declaration are evaluated from left to right, so x takes the first draw.
  // Calling Uniform inside the constructor's argument list would leave the order of the draws
  // open.
  const float x = static_cast<float>(reference.Uniform()), y = static_cast<float>(reference.Uniform()),
              z = static_cast<float>(reference.Uniform());
  EXPECT_EQ(Eval("random.randomvector3", {})[0], Value(vector3(x, y, z))) << "three draws, x first";
}

// Each operation runs twice on the same inputs: as a step feeding a trace node in a started
// blueprint, and through Eval as a plain body. Both results are compared as text, so a compiled
// shortcut that rounds or treats signs differently shows up.
TEST_F(MathNodes, CompiledStepsGiveWhatTheBodiesGive) {
  struct Case {
    const char* path;
    Value first, second;
  };
  const std::vector<Case> cases = {
      {"operation.float.add", N(1.25), N(2)},
      {"operation.float.minus", N(1.25), N(2)},
      {"operation.float.multiply", N(1.25), N(-2)},
      {"operation.float.divide", N(1), N(4)},
      {"operation.int.divide", value::Int(-7), value::Int(2)},
      {"operation.int.mod", value::Int(-14), value::Int(5)},
      {"equation.float.greater", N(2), N(1)},
      {"equation.float.equal", N(1), N(1.000009)},
      {"equation.float.max", N(-1), N(3)},
      {"operation.float.sqrt", N(-9), kAbsent},
      {"operation.vector.vec3_plus_vec3", Value(vector3(1, 2, 3)), Value(vector3(1))},
      {"operation.vector.vec2_minus_vec2", Value(vector2(1, 2)), Value(vector2(3))},
      {"operation.vector.vec3_multi_float", Value(vector3(1, 2, 3)), N(2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Fresh();
    GraphDescription d;
    d.nodes.push_back({"op", MathPath(c.path), {{1, c.first}, {2, c.second}}});
    d.nodes.push_back({"seen", kTracePath, {{1, Value("seen")}}});
    d.links = {Data("op", 1, "seen", 2)};
    // An absent literal is removed, not stored, so that a node with one operand such as sqrt gets
    // no entry for a second pin.
    if (c.second.isAbsent()) d.nodes[0].literals.erase(2);
    d.nodes.push_back({"tick", testing::kTick});
    // The operation itself has no exec link. The tick enters the trace node, whose input 2 takes
    // the operation's output 1.
    d.links.push_back(Exec("tick", 1, "seen"));
    testing::BuiltNodes nodes = Running(d);
    bp->Start();
    bp->Update(0.1);  // the tick chain runs from its compiled plan
    const Values body = Eval(c.path, {c.first, c.second});
    // Comparing the whole list also demands exactly one trace, so a chain that did not run, or ran
    // twice, fails as well.
    EXPECT_EQ(Traces(), std::vector<std::string>{TraceLine("seen", value::ToText(body[0]))});
  }
}

// Drives a move node directly, one Update per frame, and records its position as text. The path
// goes from (0, 0) to (1, 0), so x reads as the share of the move that is done.
class LinearMove : public testing::FlowTest {
 protected:
  // A move node entered from a start node, its inputs literals, run `runs` times with frame time `frame`.
  FromPoint2Point& Place(double seconds, bool reset) {
    GraphDescription d;
    d.nodes.push_back(
        {"move",
         MathPath("geometry.point2d_linear_move"),
         {{1, Value(vector2(0, 0))}, {2, Value(vector2(1, 0))}, {3, N(seconds)}, {4, value::Bool(reset)}}});
    testing::Entered(d, "move");
    return As<FromPoint2Point>(Running(d), "move");
  }
  std::vector<std::string> Runs(FromPoint2Point& move, int runs, double frame) {
    // The node is updated without going through bp->Update, so the frame time it advances by has
    // to be set on the blueprint here.
    bp->deltaTime = frame;
    std::vector<std::string> out;
    for (int i = 0; i < runs; ++i) {
      EXPECT_EQ(move.Update(1), 1) << "the chain goes on";
      const Value at = move.GetOutputByIndex(1);
      // If the output is no vector2, the point becomes (-9, -9), which matches no expected run.
      const vector2 p = at.as<vector2>() ? *at.as<vector2>() : vector2(-9.0f);
      out.push_back(value::ToText(N(p.x)) + "," + value::ToText(N(p.y)) +
                    (move.GetOutputByIndex(2).truthy() ? " end" : ""));
    }
    return out;
  }
};

TEST_F(LinearMove, MovesOverItsSecondsAndStartsOver) {
  FromPoint2Point& move = Place(1.0, false);
  // Four frames of 0.25 fill the second. The run that arrives reports the end, and the fifth
  // starts a new move, giving 0.25 again and not 1.25.
  EXPECT_EQ(Runs(move, 5, 0.25),
            (std::vector<std::string>{"0.25,0", "0.5,0", "0.75,0", "1,0 end", "0.25,0"}));
  Fresh();
  FromPoint2Point& slower = Place(1.0, false);
  // Frames of 0.3 do not divide the second evenly: the fourth would reach 1.2, and the position is
  // held at the end point.
  EXPECT_EQ(Runs(slower, 4, 0.3).back(), "1,0 end");
}

TEST_F(LinearMove, AResetRestartsItOnlyWhenAskedAtTheLastRun) {
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset);
    Fresh();
    FromPoint2Point& move = Place(1.0, reset);
    // Two runs bring the move to 0.5, so the run after the reset tells the cases apart: 0.25 if it
    // restarted, 0.75 if it went on.
    Runs(move, 2, 0.25);
    bp->Reset();
    EXPECT_EQ(Runs(move, 1, 0.25), std::vector<std::string>{reset ? "0.25,0" : "0.75,0"});
  }
}

TEST_F(LinearMove, WithoutFrameTimeOrDurationItNeverDividesZeroByZero) {
  struct Case {
    const char* name;
    double seconds, frame;
    std::vector<std::string> runs;
  };
  // The share done is elapsed time over duration. Without a duration or frame time that would be 0
  // / 0, so a zero duration gives the end point outright. A duration of -1 gives 0.25 / -1 = -0.25
  // and reports the end at once, so the second run starts over and repeats -0.25 instead of
  // reaching -0.5.
  const std::vector<Case> cases = {
      {"no frame time: no advance", 1.0, 0.0, {"0,0", "0,0"}},
      {"no duration, no frame time: the end", 0.0, 0.0, {"1,0 end", "1,0 end"}},
      {"no duration: the end", 0.0, 0.25, {"1,0 end", "1,0 end"}},
      {"a negative duration: away from the end", -1.0, 0.25, {"-0.25,0 end", "-0.25,0 end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    FromPoint2Point& move = Place(c.seconds, false);
    EXPECT_EQ(Runs(move, 2, c.frame), c.runs);
  }
}

TEST_F(MathNodes, InputsThatMustBeGivenFailTheCheckingCompile) {
  // Neither node gets a link or a literal, and these two refuse to do without their inputs.
  for (const char* path : {"make.make_vector2f", "equation.object.equal"}) {
    SCOPED_TRACE(path);
    Fresh();
    BlueNodePtr node = bp->AddBluePrintNode(Value(MathPath(path)), 0, 0);
    ASSERT_TRUE(node);
    EXPECT_FALSE(bp->_DoInputDependency(node, "|--"));
  }
  Fresh();
  BlueNodePtr given = bp->AddBluePrintNode(Value(MathPath("make.makevector3f")), 0, 0);
  // This node has nothing linked or set either, yet it passes: whether an input may be left out
  // depends on the node, not on the check.
  EXPECT_TRUE(bp->_DoInputDependency(given, "|--"));
}

TEST_F(LinearMove, InAFunctionItNeverAdvancesAndWithoutDurationGivesTheEnd) {
  for (double seconds : {1.0, 0.0}) {
    SCOPED_TRACE(seconds);
    Fresh();
    std::shared_ptr<BlueFunction> function = bp->CreateFunction();
    ASSERT_TRUE(function);
    // The start node comes with the function and is not part of the graph description, so it is
    // looked up by its uid and linked to the move by hand below.
    BlueNodePtr input = function->NodeOf(function->startNodeUid);
    testing::BuiltNodes nodes = testing::BuildGraph(
        *function, {.nodes = {{"move",
                               MathPath("geometry.point2d_linear_move"),
                               {{1, Value(vector2(0, 0))}, {2, Value(vector2(1, 0))}, {3, N(seconds)}}}},
                    .links = {}});
    // Links are made between pin uids. Index 1 is the first exec pin, as these tables count from
    // 1.
    ASSERT_TRUE(function->LinkPinToPin(
        input->execOutputs->rawget(1).asTable()->rawget("uid").asInteger().value_or(0),
        nodes.at("move")->execInputs->rawget(1).asTable()->rawget("uid").asInteger().value_or(0)));
    // Compiling comes after the link, so that the move is part of the chain that gets compiled.
    ASSERT_TRUE(function->CompileCode());
    function->Run();
    bp->deltaTime = 0.25;  // the blueprint's frame time is not the function's
    // The second call shows that nothing adds up between calls. If the move read the blueprint's
    // 0.25, the one-second case would stand at (0.25, 0) after the first call.
    for (int call = 0; call < 2; ++call) {
      EXPECT_TRUE(function->_OnUpdate({}));
      BlueNode& move = *nodes.at("move");
      EXPECT_EQ(move.GetOutputByIndex(1), Value(seconds == 0.0 ? vector2(1, 0) : vector2(0, 0)));
      EXPECT_EQ(move.GetOutputByIndex(2), value::Bool(seconds == 0.0));
    }
  }
}

}  // namespace
}  // namespace glimmora::blueprint
