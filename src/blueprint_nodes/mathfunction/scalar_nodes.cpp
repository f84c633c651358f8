/*
 * Builds the folders of number, boolean, object and cast nodes from small functions on doubles. A
 * function given as a template argument to UnaryNode, BinaryNode or TestNode serves both the
 * ordinary body and the compiled step, so the two cannot drift apart; the other nodes carry a
 * lambda through PureNode and have no compiled step. Bodies read their pins by position, from 1,
 * so the order of the In calls must match the InputAt indices. Nothing here keeps state between
 * runs.
 */
#include "blueprint_nodes/mathfunction/scalar_nodes.h"

#include <cmath>
#include <string>

#include "blueprint/core/builtin_types.h"
#include "blueprint_nodes/mathfunction/maths_values.h"
#include "core/object_model.h"
#include "core/types/script_types.h"

namespace glimmora::blueprint {
namespace scalar_ops {

// The tolerance is absolute, whatever the size of the operands: 1.0 equals 1.000001, and so does
// 0.000001 equal 0.000002. A NaN equals nothing, and two infinities of the same sign are unequal
// because their difference is NaN.
bool Equal(double a, double b) {
  return std::fabs(a - b) < 0.00001;
}
// The result takes the sign of `b`: for -7 and 3 the quotient floors to -3, giving -7 + 9 = 2; for
// 7 and -3 it gives -2. A zero `b` gives NaN.
double FlooredRemainder(double a, double b) {
  return a - std::floor(a / b) * b;
}
// Rounds toward zero, so -7 / 2 gives -3 and not -4. The division is on doubles: a zero `b` yields
// an infinity or NaN instead of trapping as an integer division may.
double TruncatedQuotient(double a, double b) {
  return std::trunc(a / b);
}
// If either operand is NaN the comparison is false, so Max returns `a` while Min returns `b`.
double Max(double a, double b) {
  return a < b ? b : a;
}
double Min(double a, double b) {
  return a < b ? a : b;
}
// The curve passes 0.5 at x = 0.5 and is still only about 0.9933 at x = 1, so `limit` does not
// snap there: it takes effect above roughly x = 1.42 and below roughly x = -0.42.
double Sigmoid(double x, bool limit) {
  const double y = 1.0 / (1.0 + std::exp(-10.0 * (x - 0.5)));
  if (limit && y > 0.9999) return 1.0;
  if (limit && y < 0.0001) return 0.0;
  return y;
}

}  // namespace scalar_ops

namespace {

using namespace maths_values;
using value::Value;
using value::Values;

const core::types::ScriptTypeCatalogue& Types() {
  return core::types::ScriptTypes();
}
// A pin's type is itself passed as a Value that wraps the type object from the script catalogue.
Value Real() {
  return Value(Types().FloatType);
}
Value Whole() {
  return Value(Types().IntType);
}
Value Flag() {
  return Value(Types().BoolType);
}

double Add(double a, double b) {
  return a + b;
}
double Subtract(double a, double b) {
  return a - b;
}
double Times(double a, double b) {
  return a * b;
}
double Divide(double a, double b) {
  return a / b;
}
// The result takes the sign of `a`, unlike FlooredRemainder: -7 and 3 give -1 here and 2 there.
double Remainder(double a, double b) {
  return std::fmod(a, b);
}
double Negate(double a) {
  return -a;
}
double Magnitude(double a) {
  return std::fabs(a);
}
// Taking the magnitude first keeps a negative input from giving NaN: -9 gives 3.
double RootOfMagnitude(double a) {
  return std::sqrt(std::fabs(a));
}
double Truncated(double a) {
  return std::trunc(a);
}
// Both number types travel as doubles, so the int to float cast changes the declared pin type and
// leaves the value alone.
double Same(double a) {
  return a;
}
// The four order tests are exact, without the tolerance of Equal: 1.000001 and 1.0 satisfy both
// ">" and "==".
bool Greater(double a, double b) {
  return a > b;
}
bool Less(double a, double b) {
  return a < b;
}
bool NoGreater(double a, double b) {
  return a <= b;
}
bool NoLess(double a, double b) {
  return a >= b;
}

// "1" and "2" of `type` with their defaults, and the output named like the display name.
NodeDeclaration& Operands(NodeDeclaration& d, const Value& type, Value first, Value second,
                          const Value& outType, std::string output) {
  // Returns a reference to the caller's `d`, so a caller must move or copy the declaration out
  // before its own `d` goes away.
  return d.In("1", type, "", std::move(first))
      .In("2", type, "", std::move(second))
      .Out(std::move(output), outType);
}

// The comparisons of a number type, the same in both folders.
std::vector<NodeDeclaration> Comparisons(const Value& type, const Value& zero) {
  // Takes `d` by value and returns a new declaration moved out of it, so no reference to the
  // parameter escapes.
  auto test = [&](NodeDeclaration d, const char* display) {
    return std::move(Operands(d, type, zero, zero, Flag(), display));
  };
  return {test(TestNode<scalar_ops::Equal>("equal", "=="), "=="),
          test(TestNode<Greater>("greater", ">"), ">"), test(TestNode<Less>("less", "<"), "<"),
          test(TestNode<NoGreater>("nogreater", "<="), "<="), test(TestNode<NoLess>("noless", ">="), ">=")};
}

}  // namespace

NodeFolder MathCastNodes() {
  const Value vector1 = MathsType("vector1");
  // Drops the fraction toward zero: 2.7 becomes 2 and -2.7 becomes -2.
  NodeDeclaration toInt = UnaryNode<Truncated>("float_to_int", "float->int");
  toInt.In("float", Real(), "", value::Num(0.0)).Out("integer", Whole());
  NodeDeclaration toVector1 =
      PureNode("float_to_vector1", "float->vec1", [](BlueNode&, const Values& a, Values& out) {
        One(out, Value(maths::vector1{static_cast<float>(Number(InputAt(a, 1)))}));
      });
  toVector1.In("float", Real(), "", value::Num(1.0)).Out("vector1", vector1);
  NodeDeclaration toFloat = UnaryNode<Same>("int_to_float", "int->float");
  toFloat.In("integer", Whole(), "", value::Int(0)).Out("float", Real());
  NodeDeclaration pathToString =
      PureNode("path_to_string", "path->string", [](BlueNode&, const Values& a, Values& out) {
        // An input that holds no string gives an empty string, not an absent output.
        const std::string* path = InputAt(a, 1).asString();
        One(out, Value(path ? *path : std::string()));
      });
  pathToString.In("path", Value(Types().PathType), "", Value("DEVICE_CAPTURE"))
      .Out("string", Value(Types().StringType));
  NodeDeclaration fromVector1 =
      PureNode("vector1_to_float", "vec1->float", [](BlueNode&, const Values& a, Values& out) {
        One(out, static_cast<double>(Vector<maths::vector1>(InputAt(a, 1)).x));
      });
  fromVector1.In("vector1", vector1, "", Value(maths::vector1{})).Out("float", Real());
  return {"mathfunction.cast", {toInt, toVector1, toFloat, pathToString, fromVector1}};
}

NodeFolder MathEquationFloatNodes() {
  std::vector<NodeDeclaration> nodes = Comparisons(Real(), value::Num(0.0));
  NodeDeclaration max = BinaryNode<scalar_ops::Max>("max", "max");
  NodeDeclaration min = BinaryNode<scalar_ops::Min>("min", "min");
  nodes.push_back(std::move(Operands(max, Real(), value::Num(0.0), value::Num(0.0), Real(), "max")));
  nodes.push_back(std::move(Operands(min, Real(), value::Num(0.0), value::Num(0.0), Real(), "min")));
  return {"mathfunction.equation.float", std::move(nodes)};
}

NodeFolder MathEquationIntNodes() {
  return {"mathfunction.equation.int", Comparisons(Whole(), value::Int(0))};
}

NodeFolder MathEquationVectorNodes() {
  const Value vector3 = MathsType("vector3");
  NodeDeclaration equal = PureNode("equal", "==", [](BlueNode&, const Values& a, Values& out) {
    // Uses the vector type's own ==, not Equal. Absent inputs read as zero vectors, so two absent
    // inputs compare equal here, unlike in the object comparison.
    One(out, Vector<maths::vector3>(InputAt(a, 1)) == Vector<maths::vector3>(InputAt(a, 2)));
  });
  Operands(equal, vector3, Value(maths::vector3(0.0f)), Value(maths::vector3(0.0f)), Flag(), "==");
  return {"mathfunction.equation.vector", {equal}};
}

NodeFolder MathEquationObjectNodes(runtime::Runtime&) {
  // The object base's root class: it has no name, so no registry answers it by one.
  const Value object(std::static_pointer_cast<value::Table>(core::ObjectClass()));
  // Called once for each pin, so each input gets its own NotNullType instance as its default.
  auto mustLink = [] { return Value(core::Construct(Types().NotNullType)); };
  NodeDeclaration equal = PureNode("equal", "==", [](BlueNode&, const Values& a, Values& out) {
    const Value &first = InputAt(a, 1), &second = InputAt(a, 2);
    // An absent input makes the answer false, even when both are absent.
    One(out, !first.isAbsent() && !second.isAbsent() && first == second);
  });
  Operands(equal, object, mustLink(), mustLink(), Flag(), "==");
  return {"mathfunction.equation.object", {equal}};
}

NodeFolder MathExpressionNodes() {
  NodeDeclaration sigmoid = PureNode("sigmoid", "Sigmoid", [](BlueNode&, const Values& a, Values& out) {
    One(out, scalar_ops::Sigmoid(Number(InputAt(a, 1)), IsTrue(InputAt(a, 2))));
  });
  sigmoid.In("x", Real(), "", value::Num(0.0))
      .In("limit", Flag(), "snap values near the limits to 0 or 1", value::Bool(false))
      .Out("y", Real(), "y=1.0/(1.0+exp(-10.0*(x-0.5)))");
  return {"mathfunction.expression", {sigmoid}};
}

NodeFolder MathOperationBoolNodes() {
  NodeDeclaration both = PureNode("and", "and", [](BlueNode&, const Values& a, Values& out) {
    // Only the boolean true counts as true here, so a number such as 1 on a pin acts as false.
    One(out, IsTrue(InputAt(a, 1)) && IsTrue(InputAt(a, 2)));
  });
  Operands(both, Flag(), value::Bool(true), value::Bool(true), Flag(), "and");
  NodeDeclaration either = PureNode("or", "or", [](BlueNode&, const Values& a, Values& out) {
    One(out, IsTrue(InputAt(a, 1)) || IsTrue(InputAt(a, 2)));
  });
  Operands(either, Flag(), value::Bool(true), value::Bool(false), Flag(), "or");
  NodeDeclaration reverse = PureNode("reverse", "reverse", [](BlueNode&, const Values& a, Values& out) {
    One(out, !IsTrue(InputAt(a, 1)));
  });
  reverse.In("bool", Flag(), "", value::Bool(false)).Out("reverse", Flag());
  return {"mathfunction.operation.bool", {both, either, reverse}};
}

NodeFolder MathOperationFloatNodes() {
  const Value r = Real();
  auto binary = [&](NodeDeclaration d, double first, double second, const char* output) {
    return std::move(Operands(d, r, value::Num(first), value::Num(second), r, output));
  };
  NodeDeclaration abs = UnaryNode<Magnitude>("abs", "|a|");
  abs.In("1", r, "", value::Num(-1.0)).Out("abs", r);
  NodeDeclaration reverse = UnaryNode<Negate>("reverse", "reverse");
  reverse.In("in", r, "", value::Num(0.0)).Out("reverse", r);
  NodeDeclaration sqrt = UnaryNode<RootOfMagnitude>("sqrt", "sqrt");
  sqrt.In("in", r, "", value::Num(0.0)).Out("sqrt", r);
  return {"mathfunction.operation.float",
          {abs, binary(BinaryNode<Add>("add", "+"), 0, 0, "+"),
           binary(BinaryNode<scalar_ops::FlooredRemainder>("deivideremain", "%"), 1, 1, "%"),
           binary(BinaryNode<Divide>("divide", "/"), 1, 1, "/"),
           binary(BinaryNode<Subtract>("minus", "-"), 1, 1, "-"),
           binary(BinaryNode<Times>("multiply", "x"), 1.0, 1.0, "x"), reverse, sqrt}};
}

NodeFolder MathOperationIntNodes() {
  const Value w = Whole();
  auto binary = [&](NodeDeclaration d, std::int64_t first, std::int64_t second, const char* output) {
    return std::move(Operands(d, w, value::Int(first), value::Int(second), w, output));
  };
  NodeDeclaration abs = UnaryNode<Magnitude>("abs", "|a|");
  abs.In("1", w, "", value::Int(-1)).Out("abs", w);
  // Sums, differences and products of whole numbers stay whole in a double up to 2^53, past which
  // they may round; division is the one that would leave a fraction, hence TruncatedQuotient. "%"
  // and "mod" agree when both operands are positive and differ when their signs do.
  return {"mathfunction.operation.int",
          {abs, binary(BinaryNode<Add>("add", "+"), 0, 0, "+"),
           binary(BinaryNode<scalar_ops::FlooredRemainder>("deivideremain", "%"), 1, 1, "%"),
           binary(BinaryNode<scalar_ops::TruncatedQuotient>("divide", "/"), 1, 1, "/"),
           binary(BinaryNode<Subtract>("minus", "-"), 0, 0, "-"),
           binary(BinaryNode<Remainder>("mod", "mod"), 1, 1, "mod"),
           binary(BinaryNode<Times>("multiply", "x"), 1, 1, "x")}};
}

}  // namespace glimmora::blueprint
