/*
 * Declares the nodes that act on frame animation, light and rigid body components, and gathers
 * their folders with those of related node groups. Most nodes are built in two halves: Exec
 * declares the pins, and OnTarget wraps a small action in a body that finds the component on input
 * 1 and skips the action when there is none. SetColor has its own body because it also reports
 * whether a light was found.
 */
#include "blueprint_nodes/tamrixengine/engine_component_nodes.h"

#include <functional>
#include <memory>
#include <string>

#include "blueprint/core/builtin_types.h"
#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint_nodes/component_pins.h"
#include "blueprint_nodes/event/rigidbodycomponent/collision_nodes.h"
#include "blueprint_nodes/mathfunction/maths_values.h"
#include "blueprint_nodes/tamrixengine/render_nodes.h"
#include "blueprint_nodes/tamrixengine/script_member_nodes.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/physics_components.h"

namespace glimmora::blueprint {
namespace {

using tamrixcore::FrameAnimationComponent;
using value::Value;

// A node on an exec chain whose input 1 "target" is a component of class T: `act` on it, when the
// pin holds one.
template <class T>
NodeBody OnTarget(tamrixcore::ComponentType type, std::string className,
                  std::function<void(T&, const value::Values&)> act) {
  // The returned body runs long after this call, so type, class name and action are captured by
  // value. Capturing any of them by reference would leave it dangling. The whole argument list is
  // handed on, so an action can read pins beyond the target.
  return [type, className = std::move(className), act](BlueNode& node, const value::Values& args,
                                                       value::Values& outputs) {
    outputs.clear();
    if (auto target = ComponentOnPin<T>(node, InputAt(args, 1), "target", type, className))
      act(*target, args);
  };
}

// Exec pins do not take up a data input position: a pin added after this call is input 2, as
// "isLoop" and "color" are, although "exec" was declared before them.
NodeDeclaration Exec(std::string file, std::string name, const Value& targetType, std::string tips,
                     const Value& self) {
  return NodeDeclaration(std::move(file), std::move(name))
      .In("target", targetType, std::move(tips), self)
      .ExecIn("exec")
      .ExecOut("exec");
}

}  // namespace

NodeFolder FrameAnimationNodes(runtime::Runtime& rt) {
  const Value self(rt.Get<BlueMarkers>().BlueSelf());
  const Value component = NativeTypeValue(FrameAnimationComponent::Type());
  const Value boolean(core::types::ScriptTypes().BoolType);
  // For actions that need no further inputs. The outer lambda refers to locals and is used only
  // while the folder is built; the inner one copies the action, because it lives on in the node's
  // body.
  auto node = [&](std::string file, std::string name, std::function<void(FrameAnimationComponent&)> act) {
    return Exec(std::move(file), std::move(name), component, "FrameAnimationComponent", self)
        .Run(OnTarget<FrameAnimationComponent>(tamrixcore::CT_FRAME_PLAYER, "FrameAnimationComponent",
                                               [act](auto& frames, auto&) { act(frames); }));
  };
  return {"tamrixengine.componet.frameanimation",
          {Exec("loop", "FrameAniLoop", component, "FrameAnimationComponent", self)
               .In("isLoop", boolean, "loop", value::Bool(true))
               .Run(OnTarget<FrameAnimationComponent>(
                   tamrixcore::CT_FRAME_PLAYER, "FrameAnimationComponent",
                   [](FrameAnimationComponent& frames, const value::Values& args) {
                     const bool loop = maths_values::IsTrue(InputAt(args, 2));
                     // The flag is written to each entity as well as to its clock. With "isLoop"
                     // false, both become false for every entity of the component.
                     for (const auto& entity : frames.Entities()) {
                       entity->isloop = loop;
                       entity->Clock().Loop = loop;  // a playing entity loops, or not, from now on
                     }
                   })),
           node("play", "FrameAniPlay", [](FrameAnimationComponent& frames) { frames.PlayEntities(); }),
           node("reset", "FrameAniReset", [](FrameAnimationComponent& frames) { frames.Reset(); }),
           node("stop", "FrameAniStop", [](FrameAnimationComponent& frames) { frames.StopEntities(); })}};
}

NodeFolder LightNodes(runtime::Runtime& rt) {
  const Value self(rt.Get<BlueMarkers>().BlueSelf());
  const Value light = NativeTypeValue(tamrixcore::LightComponent::Type());
  return {"tamrixengine.componet.light",
          {Exec("set_color", "SetColor", light, "LightComponent", self)
               .In("color", MathsType("vector3"), "light color", Value(maths::vector3(1.0f)))
               .Out("result", Value(core::types::ScriptTypes().BoolType))
               .Run([](BlueNode& node, const value::Values& args, value::Values& outputs) {
                 // OnTarget would leave the outputs empty when no light is found. This body must
                 // answer false in that case, so it looks the component up itself and writes
                 // "result" on both paths.
                 auto target = ComponentOnPin<tamrixcore::LightComponent>(
                     node, InputAt(args, 1), "target", tamrixcore::CT_LIGHT, "LightComponent");
                 if (target) target->SetColor(maths_values::Vector<maths::vector3>(InputAt(args, 2)));
                 maths_values::One(outputs, target != nullptr);  // true when set
               })}};
}

NodeFolder RigidBodyNodes(runtime::Runtime& rt) {
  const Value self(rt.Get<BlueMarkers>().BlueSelf());
  const Value body = NativeTypeValue(tamrixcore::RigidBodyComponent::Type());
  return {"tamrixengine.componet.physic.rigidbody",
          {Exec("clean_motion", "CleanMotion", body, "RigidBodyComponent", self)
               .Run(OnTarget<tamrixcore::RigidBodyComponent>(
                   tamrixcore::CT_RIGID_BODY, "RigidBodyComponent",
                   [](tamrixcore::RigidBodyComponent& rigid, auto&) { rigid.CleanMotion(); }))}};
}

// Each folder is built anew on every call. Besides the three built above, the list takes in the
// render, script member and rigid body event folders, whose functions come from other headers; a
// new engine-component folder has to be added here to be part of the result.
std::vector<NodeFolder> EngineComponentFolders(runtime::Runtime& rt) {
  return {FrameAnimationNodes(rt), LightNodes(rt),        RigidBodyNodes(rt),
          RenderNodes(rt),         ScriptMemberNodes(rt), EventRigidBodyNodes(rt)};
}

}  // namespace glimmora::blueprint
