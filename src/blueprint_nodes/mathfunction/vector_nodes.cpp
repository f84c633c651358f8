/*
 * Builds the vector, quaternion, geometry, random and trigonometric folders, and implements the
 * timed move between two points. Most nodes are a lambda that reads pins by position, computes and
 * writes the outputs in place; the vector sums, differences and scalings also have a compiled step
 * that repeats the same arithmetic on plan operands. Numbers arrive as doubles and are narrowed to
 * float when they enter a vector or quaternion. Two kinds of state outlive a run: the shared
 * generator behind the random nodes, and the elapsed time and reset flag of FromPoint2Point.
 */
#include "blueprint_nodes/mathfunction/vector_nodes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "blueprint/core/builtin_types.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint_nodes/mathfunction/maths_values.h"
#include "core/types/script_types.h"
#include "maths/yaw_pitch_roll.h"

namespace glimmora::blueprint {
namespace {

using namespace maths_values;
using maths::Quaternion;
using maths::vector2;
using maths::vector3;
using value::Value;
using value::Values;

Value Real() {
  return Value(core::types::ScriptTypes().FloatType);
}
Value Flag() {
  return Value(core::types::ScriptTypes().BoolType);
}
Value Vec2() {
  return MathsType("vector2");
}
Value Vec3() {
  return MathsType("vector3");
}
Value Quat() {
  return MathsType("Quaternion");
}
Value Identity() {
  return Value(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
}
// Narrows a pin's number to the float that vectors hold; an absent number gives 0.
float F(const value::Value& v) {
  return static_cast<float>(Number(v));
}

// The compiled form of VectorPair's body. It writes straight to the node's output list and must
// compute the same as the lambda there, since a node may run by either way; a change to one
// belongs in the other too. MinusStep and ScaleStep follow the same rule.
template <class V>
std::int64_t PlusStep(const PlanStep& step) {
  One(step.node->outputResults, Value(Vector<V>(step.In(1).Read()) + Vector<V>(step.In(2).Read())));
  return 1;
}
template <class V>
std::int64_t MinusStep(const PlanStep& step) {
  One(step.node->outputResults, Value(Vector<V>(step.In(1).Read()) - Vector<V>(step.In(2).Read())));
  return 1;
}
template <class V>
std::int64_t ScaleStep(const PlanStep& step) {
  One(step.node->outputResults, Value(Vector<V>(step.In(1).Read()) * F(step.In(2).Read())));
  return 1;
}

// [1] + [2] (or [1] - [2]) of two vectors of type V, with a compiled step.
template <class V, bool Plus>
NodeDeclaration VectorPair(const char* file, const char* display, const Value& type, const char* output) {
  // `Plus` is a template parameter, so the lambda needs no capture and the same flag picks the
  // matching compiled step below.
  NodeDeclaration d = PureNode(file, display, [](BlueNode&, const Values& a, Values& out) {
    const V first = Vector<V>(InputAt(a, 1)), second = Vector<V>(InputAt(a, 2));
    One(out, Value(Plus ? first + second : first - second));
  });
  d.In("1", type, "", Value(V(0.0f))).In("2", type, "", Value(V(0.0f))).Out(output, type);
  d.Compiled([](const BlueNode&, const StepInputs&) {
    return CompiledStep{Plus ? &PlusStep<V> : &MinusStep<V>, nullptr};
  });
  return d;
}

// Pin 1 is the vector, named by `input`, and pin 2 the factor. Unset pins give a vector of ones,
// but an absent value that reaches the body counts as zero and makes the result zero.
template <class V>
NodeDeclaration VectorScale(const char* file, const char* display, const Value& type, const char* input) {
  NodeDeclaration d = PureNode(file, display, [](BlueNode&, const Values& a, Values& out) {
    One(out, Value(Vector<V>(InputAt(a, 1)) * F(InputAt(a, 2))));
  });
  d.In(input, type, "", Value(V(1.0f))).In("scale", Real(), "", value::Num(1.0)).Out("multi", type);
  d.Compiled([](const BlueNode&, const StepInputs&) { return CompiledStep{&ScaleStep<V>, nullptr}; });
  return d;
}

// A node of two angles out: radians and degrees of `op` of "val".
template <double (*Op)(double)>
NodeDeclaration Arc(const char* file, const char* display) {
  NodeDeclaration d = PureNode(file, display, [](BlueNode&, const Values& a, Values& out) {
    // The angle is derived from the radians, so a NaN reaches both outputs: acos and asin give one
    // for a value outside [-1, 1]. For asin, 1 gives about 1.5708 and 90.
    const double rad = Op(Number(InputAt(a, 1)));
    Output(out, 2, 0).setNumber(rad);
    Output(out, 2, 1).setNumber(rad * 180.0 / std::numbers::pi);
  });
  d.In("val", Real(), "", value::Num(0.0)).Out("rad", Real()).Out("angle", Real());
  return d;
}

// A node of `op` of "pi" (radians) and of "angle" (degrees), independently.
template <double (*Op)(double)>
NodeDeclaration Circular(const char* file, const char* display, const char* name) {
  // Each output has its own input, so setting "angle" does not affect the first output. With sin,
  // an angle of 30 becomes about 0.5236 radians and gives 0.5. Tan at 90 degrees gives a very
  // large finite number, because pi / 2 is rounded in a double.
  NodeDeclaration d = PureNode(file, display, [](BlueNode&, const Values& a, Values& out) {
    Output(out, 2, 0).setNumber(Op(Number(InputAt(a, 1))));
    Output(out, 2, 1).setNumber(Op(Number(InputAt(a, 2)) * std::numbers::pi / 180.0));
  });
  const std::string fn(name);
  d.In("pi", Real(), "radians", value::Num(0.0))
      .In("angle", Real(), "degrees", value::Num(0.0))
      .Out(fn + "(pi)", Real())
      .Out(fn + "(angle)", Real());
  return d;
}

// These wrappers give Arc and Circular a plain function with one signature as template argument;
// the standard functions are overloaded, and taking their address is not portable.
double Acos(double v) {
  return std::acos(v);
}
double Asin(double v) {
  return std::asin(v);
}
double Atan(double v) {
  return std::atan(v);
}
double Cos(double v) {
  return std::cos(v);
}
double Sin(double v) {
  return std::sin(v);
}
double Tan(double v) {
  return std::tan(v);
}

}  // namespace

NodeFolder MathBreakNodes() {
  NodeDeclaration two =
      PureNode("breakvector2f", "Break Vector2f", [](BlueNode&, const Values& a, Values& out) {
        const vector2 v = Vector<vector2>(InputAt(a, 1));
        // Each call passes the full output count. The first one sizes the list if needed; a
        // different count in a later call would clear the outputs already written.
        Output(out, 2, 0).setNumber(v.x);
        Output(out, 2, 1).setNumber(v.y);
      });
  two.In("Vector2f Break", Vec2(), "", Value(vector2(0.0f))).Out("x", Real()).Out("y", Real());
  NodeDeclaration three =
      PureNode("breakvector3f", "Break Vector3f", [](BlueNode&, const Values& a, Values& out) {
        const vector3 v = Vector<vector3>(InputAt(a, 1));
        Output(out, 3, 0).setNumber(v.x);
        Output(out, 3, 1).setNumber(v.y);
        Output(out, 3, 2).setNumber(v.z);
      });
  three.In("Vector3f Break", Vec3(), "", Value(vector3(0.0f)))
      .Out("x", Real())
      .Out("y", Real())
      .Out("z", Real());
  return {"mathfunction.break", {two, three}};
}

NodeFolder MathMakeNodes() {
  NodeDeclaration two =
      PureNode("make_vector2f", "Make Vector2f", [](BlueNode&, const Values& a, Values& out) {
        One(out, Value(vector2(F(InputAt(a, 1)), F(InputAt(a, 2)))));
      });
  two.In("x", Real()).In("y", Real()).Out("vector2f", Vec2());  // no defaults: both must be given
  NodeDeclaration three =
      PureNode("makevector3f", "Make Vector3f", [](BlueNode&, const Values& a, Values& out) {
        One(out, Value(vector3(F(InputAt(a, 1)), F(InputAt(a, 2)), F(InputAt(a, 3)))));
      });
  three.In("x", Real(), "", value::Num(0.0))
      .In("y", Real(), "", value::Num(0.0))
      .In("z", Real(), "", value::Num(0.0))
      .Out("return vector3f", Vec3());
  NodeDeclaration fromTwo = PureNode("makevector3f_from_vector2f", "Make Vec3f From Vec2f",
                                     [](BlueNode&, const Values& a, Values& out) {
                                       // x and y pass through unchanged and pin 2 supplies z.
                                       const vector2 v = Vector<vector2>(InputAt(a, 1));
                                       One(out, Value(vector3(v.x, v.y, F(InputAt(a, 2)))));
                                     });
  fromTwo.In("vec2f", Vec2(), "", Value(vector2(0.0f)))
      .In("z", Real(), "", value::Num(0.0))
      .Out("return vector3f", Vec3());
  return {"mathfunction.make", {two, three, fromTwo}};
}

NodeFolder MathOperationVectorNodes() {
  NodeDeclaration reverse2 = PureNode("reverse_vec2", "reverse", [](BlueNode&, const Values& a, Values& out) {
    One(out, Value(-Vector<vector2>(InputAt(a, 1))));
  });
  reverse2.In("in", Vec2(), "", Value(vector2(0.0f))).Out("reverse", Vec2());
  NodeDeclaration reverse3 = PureNode("reverse_vec3", "reverse", [](BlueNode&, const Values& a, Values& out) {
    One(out, Value(-Vector<vector3>(InputAt(a, 1))));
  });
  reverse3.In("in", Vec3(), "", Value(vector3(0.0f))).Out("reverse", Vec3());
  NodeDeclaration mirror =
      PureNode("vec2_reverse_y", "vec2(x,1-y)", [](BlueNode&, const Values& a, Values& out) {
        const vector2 v = Vector<vector2>(InputAt(a, 1));
        // Mirrors y about 0.5: (0.2, 0.25) becomes (0.2, 0.75), and a second pass restores it up
        // to rounding.
        One(out, Value(vector2(v.x, 1.0f - v.y)));
      });
  mirror.In("1", Vec2(), "", Value(vector2(0.0f))).Out("vec2(x,1-y)", Vec2());
  NodeDeclaration length =
      PureNode("vec3_length", "vector3 Length", [](BlueNode&, const Values& a, Values& out) {
        const vector3 v = Vector<vector3>(InputAt(a, 1));
        // Squaring in double keeps large components from overflowing: 1e20 squared is 1e40, beyond
        // the range of a float. The default (1, 1, 1) gives about 1.732.
        One(out, std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y +
                           static_cast<double>(v.z) * v.z));
      });
  length.In("vector3", Vec3(), "", Value(vector3(1.0f))).Out("Length", Real());
  NodeDeclaration rotated =
      PureNode("vec3_multi_quaternion", "vector3 * quatenion", [](BlueNode&, const Values& a, Values& out) {
        // An absent quaternion is read as the identity, so no rotation is applied then.
        One(out, Value(maths::Rotated(Vector<vector3>(InputAt(a, 1)), Rotation(InputAt(a, 2)))));
      });
  rotated.In("vector3", Vec3(), "", Value(vector3(1.0f)))
      .In("Quatenion", Quat(), "", Identity())
      .Out("multi", Vec3());
  // The exec variants take the body, data pins and compiled step of VectorPair and add execution
  // pins afterwards; the body still reads its operands as inputs 1 and 2.
  NodeDeclaration minusExec =
      VectorPair<vector3, false>("vec3_minus_vec3_exec", "vec3-vec3(exec)", Vec3(), "-");
  minusExec.Type(blueprint_defined::MEMBER_FUNCTION_NODE).ExecIn("Exec").ExecOut("Next");
  NodeDeclaration plusExec = VectorPair<vector3, true>("vec3_plus_vec3_exec", "vec3+vec3(exec)", Vec3(), "+");
  plusExec.ExecIn("Exec").ExecOut("Next");
  return {"mathfunction.operation.vector",
          {reverse2, reverse3, VectorPair<vector2, false>("vec2_minus_vec2", "vec2-vec2", Vec2(), "-"),
           VectorScale<vector2>("vec2_multi_float", "vector2 * float", Vec2(), "vector2"),
           VectorPair<vector2, true>("vec2_plus_vec2", "vec2+vec2", Vec2(), "+"), mirror, length,
           VectorPair<vector3, false>("vec3_minus_vec3", "vec3-vec3", Vec3(), "-"), minusExec,
           VectorScale<vector3>("vec3_multi_float", "vector3 * float", Vec3(), "vector3"), rotated,
           VectorPair<vector3, true>("vec3_plus_vec3", "vec3+vec3", Vec3(), "+"), plusExec}};
}

NodeFolder MathQuaternionNodes() {
  NodeDeclaration direction =
      PureNode("direction_to_rotate", "Direction2Rotate", [](BlueNode&, const Values& a, Values& out) {
        One(out, Value(maths::Direction2Euler(Vector<vector3>(InputAt(a, 1)))));
      });
  direction.In("direction", Vec3(), "", Value(vector3(0.0f, 1.0f, 0.0f))).Out("rotate(rad)", Vec3());
  NodeDeclaration product = PureNode(
      "quaternion_multi_quaternion", "quatenion * quatenion", [](BlueNode&, const Values& a, Values& out) {
        // A quaternion product depends on the order of its factors, and both pins bear the same
        // name, so only their position tells the left factor from the right.
        One(out, Value(maths::Product(Rotation(InputAt(a, 1)), Rotation(InputAt(a, 2)))));
      });
  product.In("Quatenion", Quat(), "", Identity())
      .In("Quatenion", Quat(), "", Identity())
      .Out("multi", Quat());
  NodeDeclaration axis = PureNode("rotate_axis", "RotateAxis", [](BlueNode&, const Values& a, Values& out) {
    // The pin order and the argument order differ: the angle is pin 1 and the axis pin 2, while
    // RotateAxis takes the axis first.
    One(out, Value(maths::RotateAxis(Vector<vector3>(InputAt(a, 2)), F(InputAt(a, 1)))));
  });
  axis.In("theta", Real(), "radians", value::Num(0.0))
      .In("axis", Vec3(), "", Value(vector3(0.0f, 1.0f, 0.0f)))
      .Out("quaternion", Quat());
  NodeDeclaration xyz = PureNode("rotate_x_y_z", "RotateXYZ", [](BlueNode&, const Values& a, Values& out) {
    const vector3 r = Vector<vector3>(InputAt(a, 1));
    // The components are reordered, y first: a rotation of (0.1, 0.2, 0.3) calls YawPitchRoll(0.2,
    // 0.1, 0.3).
    One(out, Value(maths::YawPitchRoll(r.y, r.x, r.z)));
  });
  xyz.In("rotation", Vec3(), "radians per axis", Value(vector3(0.0f))).Out("quaternion", Quat());
  return {"mathfunction.quaternion", {direction, product, axis, xyz}};
}

NodeFolder MathGeometryNodes() {
  NodeDeclaration inside =
      PureNode("is_point_in_rectangle", "Is Point In Rectangle", [](BlueNode&, const Values& a, Values& out) {
        const vector2 p = Vector<vector2>(InputAt(a, 1)), corner = Vector<vector2>(InputAt(a, 2)),
                      size = Vector<vector2>(InputAt(a, 3));
        // y grows upward, so the rectangle reaches from the corner to the right and down. With the
        // defaults, corner (0, 1) and size (1, 1), it covers 0 to 1 on both axes and holds (0.5,
        // 0.5). Points on the edges count as inside; a negative width or height leaves nothing
        // inside.
        One(out, p.x >= corner.x && p.x <= corner.x + size.x && p.y >= corner.y - size.y && p.y <= corner.y);
      });
  inside.In("point", Vec2(), "", Value(vector2(0.5f, 0.5f)))
      .In("leftup", Vec2(), "the upper-left corner", Value(vector2(0.0f, 1.0f)))
      .In("size", Vec2(), "the width and height (sides parallel to the axes)", Value(vector2(1.0f, 1.0f)))
      .Out("inner", Flag());
  NodeDeclaration move("point2d_linear_move", "x1y1->x2y2");
  // This node is backed by a class and not a lambda because it must remember the elapsed time
  // between updates. The four data pins are read in _OnUpdate as arguments 1 to 4, so their order
  // must stay in step with it.
  move.Class([] { return BlueNodeClass::Define<FromPoint2Point>(); })
      .In("start", Vec2(), "", Value(vector2(0.5f, 0.5f)))
      .In("end", Vec2(), "", Value(vector2(0.5f, 0.5f)))
      .In("seconds", Real(), "the duration of the move", value::Num(1.0))
      .In("isReset?", Flag(), "whether a reset of the blueprint restarts the move", value::Bool(false))
      .Out("output", Vec2())
      .Out("isEnd?", Flag(), "whether the move has reached the end point")
      .ExecIn("exec")
      .ExecOut("exec");
  return {"mathfunction.geometry", {inside, move}};
}

NodeFolder MathRandomNodes(core::SharedRandom& random) {
  // The lambdas below copy this pointer, so every random node draws from the one shared sequence,
  // and a draw by one node shifts what the others get next.
  core::SharedRandom* draws = &random;
  NodeDeclaration real = PureNode("random_float_range", "Random Float With Range",
                                  [draws](BlueNode&, const Values& a, Values& out) {
                                    const double min = Number(InputAt(a, 1)), max = Number(InputAt(a, 2));
                                    // Scales the draw onto the span: min 2, max 6 and a draw of
                                    // 0.25 give 3. Equal bounds give min, though a draw is still
                                    // used up.
                                    One(out, min + draws->Uniform() * (max - min));
                                  });
  real.In("min", Real(), "min (inclusive)", value::Num(0.0))
      .In("max", Real(), "max (exclusive)", value::Num(1.0));
  real.Out("Random Float", Real());
  NodeDeclaration whole =
      PureNode("random_int_range", "Random Int With Range", [draws](BlueNode&, const Values& a, Values& out) {
        const double min = Number(InputAt(a, 1)), max = Number(InputAt(a, 2));
        // The added 1 makes max reachable: for 1 to 2 the span is 2, so a draw of 0.25 floors to 0
        // and gives 1, and a draw of 0.75 floors to 1 and gives 2. This relies on draws staying
        // below 1.
        One(out, std::floor(draws->Uniform() * (max - min + 1.0)) + min);
      });
  const Value integer(core::types::ScriptTypes().IntType);
  whole.In("min", integer, "min (inclusive)", value::Int(1))
      .In("max", integer, "max (inclusive)", value::Int(2));
  whole.Out("Random Int", integer);
  NodeDeclaration scalar =
      PureNode("randomscalar", "Random Scalar",
               [draws](BlueNode&, const Values&, Values& out) { One(out, draws->Uniform()); });
  scalar.Out("Random Scalar", Real());
  NodeDeclaration vector =
      PureNode("randomvector3", "Random Vector3", [draws](BlueNode&, const Values&, Values& out) {
        // Separate statements fix the order of the draws as x, y, z. As arguments of one
        // constructor call they could be evaluated in any order, and the same sequence could then
        // give different vectors.
        const auto x = static_cast<float>(draws->Uniform());
        const auto y = static_cast<float>(draws->Uniform());
        const auto z = static_cast<float>(draws->Uniform());
        One(out, Value(vector3(x, y, z)));
      });
  vector.Out("Random Vector3", Vec3());
  return {"mathfunction.random", {real, whole, scalar, vector}};
}

NodeFolder MathTrigonometricNodes() {
  return {"mathfunction.trigonometric",
          {Arc<Acos>("acos", "Acos"), Arc<Asin>("asin", "Asin"), Arc<Atan>("atan", "Atan"),
           Circular<Cos>("cos", "Cos", "cos"), Circular<Sin>("sin", "Sin", "sin"),
           Circular<Tan>("tan", "Tan", "tan")}};
}

// Moves a point along a straight line by the time the graph has run. From (0, 0) to (10, 0) in 2
// seconds, an elapsed 0.5 gives f = 0.25 and the point (2.5, 0). The outputs are the point and
// whether the end was reached.
value::Values FromPoint2Point::_OnUpdate(const value::Values& args) {
  // Stored on each update because _OnReset receives no inputs and can go only by the last value
  // seen.
  resetFlag = IsTrue(InputAt(args, 4));
  const std::shared_ptr<BluePrint> graph = GetGraph();
  // Adds the frame's time before computing the point, so the first update already moves off the
  // start by one step. Without a graph the time stands still.
  time += graph ? graph->deltaTime : 0.0;
  const double seconds = Number(InputAt(args, 3));
  // No duration: the move is over at once, even when no time has passed (no 0 / 0).
  const double f = seconds == 0.0 ? 1.0 : std::min(time / seconds, 1.0);
  const vector2 start = Vector<vector2>(InputAt(args, 1)), end = Vector<vector2>(InputAt(args, 2));
  const vector2 at(static_cast<float>(start.x + (end.x - start.x) * f),
                   static_cast<float>(start.y + (end.y - start.y) * f));
  // Decided before the time is cleared. The update that reaches the end still returns the end
  // point, as f is capped at 1, and the next one begins the move again from the start, dropping
  // any time run past the end.
  const bool ended = time >= seconds;
  if (ended) time = 0.0;
  return {Value(at), value::Bool(ended)};
}

// Without the flag, a reset leaves the elapsed time alone and the move resumes where it was. The
// flag is used up here, so a second reset does nothing until an update reads the pin again.
void FromPoint2Point::_OnReset() {
  if (!resetFlag) return;
  time = 0.0;
  resetFlag = false;
}

}  // namespace glimmora::blueprint
