/*
 * Reads and writes the local and world placement of a transform component, turns a screen point
 * into a world point and moves a node towards a goal. TransformNodes declares the nodes and ties
 * each to a body; Getter and Setter wrap the small lambdas that touch the component, so the
 * handling of a missing target lives in one place. TargetOf resolves the component anew at each
 * run, so no body holds one between runs. Angles reach and leave the component in radians, and "is
 * degree" converts them at the pins. ScreenToWorld and MoveStep do their maths without touching a
 * node.
 */
#include "blueprint_nodes/tamrixengine/transform_nodes.h"

#include <functional>
#include <numbers>

#include "blueprint/core/builtin_types.h"
#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint_nodes/component_pins.h"
#include "blueprint_nodes/mathfunction/maths_values.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::blueprint {

// Device space has its origin at the left-top and y downward, so y is flipped as well as scaled:
// (0, 0) becomes (-1, 1), (0.5, 0.5) becomes (0, 0) and (1, 1) becomes (1, -1).
maths::vector2 DeviceToStandard(const maths::vector2& device) {
  return {device.x * 2.0f - 1.0f, 1.0f - 2.0f * device.y};
}

// A screen point alone has no depth, so `world` supplies it: that point is projected, its depth is
// joined to the screen x and y, and the result goes back through the inverse matrix. The answer
// lies at the same projected depth as `world`. viewProj must be invertible, and `world` must not
// project to w = 0.
maths::vector3 ScreenToWorld(const maths::vector2& screen, const maths::vector3& world,
                             const maths::Matrix44& viewProj, bool orthographic) {
  const maths::vector4 clip = viewProj * maths::vector4(world, 1.0f);
  const maths::vector4 ndc(screen.x, screen.y, clip.z / clip.w, 1.0f);
  maths::vector4 back = maths::Inverse(viewProj) * ndc;
  // A perspective inverse leaves a w other than 1, which has to be divided out. An orthographic
  // one keeps w at 1, so the division is skipped.
  if (!orthographic) back /= back.w;
  return maths::vector3(back);
}

// With `from` x = 0, `to` x = 10, totalTime 2 and movingTime 0.5, the fraction is 0.25 and x
// becomes 2.5. A totalTime of 0 would divide by zero, so it counts as arrived and gives `to`. The
// fraction is not clamped: a movingTime beyond totalTime goes past `to`.
maths::vector3 MoveStep(const maths::vector3& from, const maths::vector3& to, double totalTime,
                        double movingTime) {
  const double fraction = totalTime == 0.0 ? 1.0 : movingTime / totalTime;
  return from + (to - from) * static_cast<float>(fraction);
}

namespace {

using maths_values::IsTrue;
using maths_values::Number;
using maths_values::Rotation;
using maths_values::Vector;
using tamrixcore::TransformComponent;
using value::Value;
using Transform = std::shared_ptr<TransformComponent>;

// Kept as doubles; Scaled narrows the factor to float only when it multiplies the vector.
constexpr double kToDegrees = 180.0 / std::numbers::pi;
constexpr double kToRadians = std::numbers::pi / 180.0;

// The defaults suit nodes whose target is input 1; a node with its transform elsewhere passes its
// own input number and pin name. The result may be null, and callers must test it.
Transform TargetOf(const BlueNode& node, const value::Values& args, std::int64_t argId = 1,
                   std::string_view pin = "target") {
  return ComponentOnPin<TransformComponent>(node, InputAt(args, argId), pin, tamrixcore::CT_TRANSFORM,
                                            "TransformComponent");
}

// The outputs are sized first, because setNumber writes into slots that must already exist.
void Three(value::Values& outputs, const maths::vector3& v) {
  maths_values::Resize(outputs, 3);
  for (int i = 0; i < 3; ++i) outputs[static_cast<std::size_t>(i)].setNumber(v[i]);
}

maths::vector3 Scaled(const maths::vector3& v, double factor) {
  return v * static_cast<float>(factor);
}

// A getter: `read` of the target as output(s); nothing when the target is missing.
NodeBody Getter(std::function<void(const TransformComponent&, const value::Values&, value::Values&)> read) {
  // Holds its own copy of `read`, since the body runs long after the declaring call. The arguments
  // are passed along for readers that take more than the target, such as the euler ones with "is
  // degree".
  return [read](BlueNode& node, const value::Values& args, value::Values& outputs) {
    if (Transform t = TargetOf(node, args))
      read(*t, args, outputs);
    else
      outputs.clear();
  };
}

// A setter: `write` on the target; "result" (when `result`) true after every run.
NodeBody Setter(std::function<void(TransformComponent&, const value::Values&)> write, bool result) {
  // A missing target only skips `write`. The result pin still gives true, so it tells that the
  // node ran and not that a transform was changed.
  return [write, result](BlueNode& node, const value::Values& args, value::Values& outputs) {
    if (Transform t = TargetOf(node, args)) write(*t, args);
    if (result)
      maths_values::One(outputs, true);
    else
      outputs.clear();
  };
}

// Counterpart of eulerRead for the setters: with input 2 true, 180 becomes about 3.1416; with it
// false the angles are taken as radians already.
maths::vector3 EulerIn(const value::Values& args, const maths::vector3& given) {
  return IsTrue(InputAt(args, 2)) ? Scaled(given, kToRadians) : given;
}

// Input 1 only lends its depth and is not moved; the camera comes from input 2, although both pins
// are called "target". Without either component the node yields nothing.
void NdcToWorld(BlueNode& node, const value::Values& args, value::Values& outputs) {
  Transform target = TargetOf(node, args);
  auto camera = ComponentOnPin<tamrixcore::CameraComponent>(node, InputAt(args, 2), "target",
                                                            tamrixcore::CT_CAMERA, "CameraComponent");
  if (!target || !camera) return outputs.clear();
  maths::vector2 screen = Vector<maths::vector2>(InputAt(args, 3));
  // ScreenToWorld expects the centred -1..1 space, so a device point is converted first.
  if (!IsTrue(InputAt(args, 4))) screen = DeviceToStandard(screen);
  const bool undivided = camera->GetProjectionType() == tamrixcore::PJ_ORTHOGRAPHIC;
  maths_values::One(
      outputs, Value(ScreenToWorld(screen, target->GetWorldPosition(), camera->GetViewProj(), undivided)));
}

// The goal is input 1 here, so the transform is looked up at input 2. Each run starts from the
// current position and not from where the move began: with a goal of x = 10, totalTime 1 and
// movingTime 0.5, successive runs go from 0 to 5 and then to 7.5. With both times at their default
// of 0, the node jumps to the goal at once.
void MoveToPosition(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  Transform follow = TargetOf(node, args, 2, "follow");
  if (!follow) return;
  follow->SetWorldPosition(MoveStep(follow->GetWorldPosition(), Vector<maths::vector3>(InputAt(args, 1)),
                                    Number(InputAt(args, 3)), Number(InputAt(args, 4))));
}

}  // namespace

// Input numbers in the bodies follow the order of the In calls, so adding or moving a pin means
// changing the InputAt numbers too.
NodeFolder TransformNodes(runtime::Runtime& rt) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const Value real(c.FloatType), boolean(c.BoolType);
  const Value vector2 = MathsType("vector2"), vector3 = MathsType("vector3"),
              quaternion = MathsType("Quaternion");
  const Value transform = NativeTypeValue(TransformComponent::Type());
  const Value camera = NativeTypeValue(tamrixcore::CameraComponent::Type());
  const Value self(rt.Get<BlueMarkers>().BlueSelf());
  const Value zero3(maths::vector3(0.0f)), one3(maths::vector3(1.0f));
  // The real part comes first, so these four numbers mean no rotation; an unconnected rotation pin
  // therefore resets the rotation.
  const Value identity(maths::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  // Takes input 1 for the target, so the next In call of a node becomes input 2.
  auto node = [&](std::string file, std::string name) {
    return NodeDeclaration(std::move(file), std::move(name))
        .In("target", transform, "TransformComponent", self);
  };
  // Adds exec pins and no data pin, so the input numbers stay the same as for a getter.
  auto setter = [&](std::string file, std::string name) {
    return node(std::move(file), std::move(name)).ExecIn("exec").ExecOut("exec");
  };
  // Takes the declaration by value and, through its deduced return type, also returns a value, so
  // no reference to the local `d` escapes. The x, y, z order is the one Three writes.
  auto xyz = [&](NodeDeclaration d) { return d.Out("x", real).Out("y", real).Out("z", real); };
  const std::string degreeTips = "true:degree, false:radian ";
  // Shared by both euler getters, so they cannot disagree on the conversion. It captures nothing
  // and is copied into their bodies, which outlive this function.
  auto eulerRead = [](const TransformComponent& t, const value::Values& args) {
    const maths::vector3 e = t.GetLocalEularAngle();
    return IsTrue(InputAt(args, 2)) ? Scaled(e, kToDegrees) : e;
  };
  // Several nodes share a display name or read the same value in another shape; the first
  // argument, the file name, is what differs in every row.
  return {
      "tamrixengine.componet.transform",
      {xyz(node("get_local_euler_angle", "Get Local Euler Angle")
               .In("is degree", boolean, degreeTips, value::Bool(true)))
           .Run(Getter([eulerRead](auto& t, auto& args, auto& out) { Three(out, eulerRead(t, args)); })),
       node("get_local_euler_angle_vec3", "Get Local Euler Angle(vec3)")
           .In("is degree", boolean, degreeTips, value::Bool(true))
           .Out("vec3", vector3)
           .Run(Getter([eulerRead](auto& t, auto& args, auto& out) {
             // Gives the angles as one vector, where the node before spreads the same three
             // numbers over x, y and z.
             maths_values::One(out, Value(eulerRead(t, args)));
           })),
       node("get_local_quaternion", "Get Local Quaternion")
           .Out("Quaternion", quaternion)
           .Run(Getter(
               [](auto& t, auto&, auto& out) { maths_values::One(out, Value(t.GetLocalRotation())); })),
       node("get_local_rotation", "GetLocalRotation")
           .Out("rotation", quaternion)
           .Run(Getter(
               [](auto& t, auto&, auto& out) { maths_values::One(out, Value(t.GetLocalRotation())); })),
       xyz(node("get_local_scale", "GetLocalScale")).Run(Getter([](auto& t, auto&, auto& out) {
         Three(out, t.GetLocalScale());
       })),
       node("get_local_scale_vec3", "GetLocalScale(vec3)")
           .Out("scale", vector3)
           .Run(Getter([](auto& t, auto&, auto& out) { maths_values::One(out, Value(t.GetLocalScale())); })),
       xyz(node("getlocalposition", "GetLocalPosition")).Run(Getter([](auto& t, auto&, auto& out) {
         Three(out, t.GetLocalPosition());
       })),
       node("getlocalposition_vec3", "GetLocalPosition(Vec3)")
           .Out("vec3", vector3)
           .Run(Getter(
               [](auto& t, auto&, auto& out) { maths_values::One(out, Value(t.GetLocalPosition())); })),
       xyz(node("get_world_position", "GetWorldPosition")).Run(Getter([](auto& t, auto&, auto& out) {
         Three(out, t.GetWorldPosition());
       })),
       node("getworldposition_vec3", "GetWorldPosition(Vec3)")
           .Out("vec3", vector3)
           .Run(Getter(
               [](auto& t, auto&, auto& out) { maths_values::One(out, Value(t.GetWorldPosition())); })),
       node("get_world_rotation", "GetWorldRotation")
           .Out("rotation", quaternion)
           .Run(Getter(
               [](auto& t, auto&, auto& out) { maths_values::One(out, Value(t.GetWorldRotation())); })),
       node("get_world_scale_vec3", "GetWorldScale")
           .Out("scale", vector3)
           .Run(Getter([](auto& t, auto&, auto& out) { maths_values::One(out, Value(t.GetWorldScale())); })),
       setter("set_local_euler_angle", "Set Local Euler Angle")
           .In("is degree", boolean, degreeTips, value::Bool(true))
           .In("x", real, "x(degree or radian)", value::Num(0.0))
           .In("y", real, "y(degree or radian)", value::Num(0.0))
           .In("z", real, "z(degree or radian)", value::Num(0.0))
           .Run(Setter(
               [](auto& t, auto& args) {
                 // Input 2 is the degree flag, so the angles start at input 3.
                 const maths::vector3 given(Number(InputAt(args, 3)), Number(InputAt(args, 4)),
                                            Number(InputAt(args, 5)));
                 t.SetLocalEularAngle(EulerIn(args, given));
               },
               false)),
       setter("set_local_euler_angle_vec3", "Set Local Euler Angle(vec3)")
           .In("is degree", boolean, degreeTips, value::Bool(true))
           .In("angle", vector3, "vector(degree or radian)", zero3)
           .Run(Setter(
               [](auto& t, auto& args) {
                 // The whole vector is input 3, and it goes through the same conversion as the
                 // three separate numbers.
                 t.SetLocalEularAngle(EulerIn(args, Vector<maths::vector3>(InputAt(args, 3))));
               },
               false)),
       setter("set_local_rotation", "SetLocalRotation")
           .In("rotation", quaternion, "", identity)
           .Out("result", boolean)
           .Run(Setter([](auto& t, auto& args) { t.SetLocalRotation(Rotation(InputAt(args, 2))); }, true)),
       setter("setlocalrotation", "SetLocalRotation")
           .In("rotate", quaternion, "", identity)
           .Run(Setter([](auto& t, auto& args) { t.SetLocalRotation(Rotation(InputAt(args, 2))); }, false)),
       setter("set_local_scale", "SetLocalScale")
           .In("scale", vector3, "", one3)
           .Out("result", boolean)
           .Run(Setter([](auto& t, auto& args) { t.SetLocalScale(Vector<maths::vector3>(InputAt(args, 2))); },
                       true)),
       setter("setlocalposition", "SetLocalPosition")
           .In("position", vector3, "", one3)
           .Out("result", boolean)
           .Run(Setter(
               [](auto& t, auto& args) { t.SetLocalPosition(Vector<maths::vector3>(InputAt(args, 2))); },
               true)),
       setter("set_world_position", "Set World Position")
           .In("position", vector3, "", zero3)
           .Run(Setter(
               [](auto& t, auto& args) { t.SetWorldPosition(Vector<maths::vector3>(InputAt(args, 2))); },
               false)),
       setter("set_world_rotation", "Set World Rotation")
           .In("rotation", quaternion, "", identity)
           .Run(Setter([](auto& t, auto& args) { t.SetWorldRotation(Rotation(InputAt(args, 2))); }, false)),
       setter("set_world_scale", "SetWorldScale")
           .In("scale", vector3, "", one3)
           .Out("result", boolean)
           .Run(Setter([](auto& t, auto& args) { t.SetWorldScale(Vector<maths::vector3>(InputAt(args, 2))); },
                       true)),
       setter("from_ndc_to_world", "NDC->World")
           .In("target", camera, "CameraComponent", self)
           .In("screenPos", vector2, "2d position", Value(maths::vector2(0.0f)))
           .In("use standard space", boolean,
               "standard space(center):[-1,1], device space(zpt,left-top):[0,1]", value::Bool(true))
           .Out("worldPos", vector3)
           .Run(NdcToWorld),
       NodeDeclaration("move_to_position", "Move To Position")
           .In("vec3", vector3, "", zero3)
           .In("follow", transform, "node", self)
           .In("totalTime", real, "", value::Num(0.0))
           .In("movingTime", real, "", value::Num(0.0))
           .ExecIn("exec")
           .ExecOut("exec")
           .Run(MoveToPosition)}};
}

}  // namespace glimmora::blueprint
