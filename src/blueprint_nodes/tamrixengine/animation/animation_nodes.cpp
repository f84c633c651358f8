/*
 * Declares the nodes that control an animation component, most of them as a small lambda around
 * one or two component calls. The local builders stack up: `node` gives the target and exec pins,
 * `choosing` adds the animation name, `playing` adds the direction, and `parameter` adds a name
 * and a value. Since pin ids follow the order of declaration, the builders also fix the argument
 * positions which the lambdas read. Nodes that choose an animation name use hand-written classes
 * in place of a body.
 */
#include "blueprint_nodes/tamrixengine/animation/animation_nodes.h"

#include <cmath>
#include <functional>

#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint_nodes/component_pins.h"
#include "blueprint_nodes/mathfunction/maths_values.h"
#include "blueprint_nodes/tamrixengine/animation/animation_choice.h"
#include "core/types/pins/pin_choice_types.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/animation_component.h"

namespace glimmora::blueprint {
namespace {

using maths_values::IsTrue;
using maths_values::Number;
using tamrixcore::AnimationComponent;
using value::Value;

// Anything but a string reads as empty text, so an unset name does not dereference a missing
// string.
std::string TextOf(const Value& value) {
  return value.isString() ? *value.asString() : std::string();
}

// A node making one call on the component of input 1, with the pulled inputs.
NodeBody On(std::function<void(AnimationComponent&, const value::Values&)> call) {
  // The lookup of the component on input 1 is left to OnTargetComponent; `call` receives the
  // component by reference and reads its own inputs from position 2 on.
  return OnTargetComponent<AnimationComponent>(tamrixcore::CT_ANIMATION, "AnimationComponent",
                                               std::move(call));
}

template <class T>
BlueNodeClassPtr Choice() {
  // Passed to Class() as a function, so the class is made only when DefineNodeClass calls it,
  // which then sets the pins and flags on it.
  return BlueNodeClass::Define<T>();
}

}  // namespace

NodeFolder AnimationNodes(runtime::Runtime& rt) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const Value boolean(c.BoolType), text(c.StringType), real(c.FloatType), integer(c.IntType);
  const Value animation = NativeTypeValue(AnimationComponent::Type());
  // The default of "target" is this runtime's own marker, which is why the folder needs the
  // runtime.
  const Value self(rt.Get<BlueMarkers>().BlueSelf());
  const Value empty(blueprint_defined::EMPTY_STRING);
  // The target is declared first and so takes id 1 in every node here. The chained calls answer a
  // reference to the temporary, and the return copies the declaration out before that temporary
  // ends.
  auto node = [&](std::string file, std::string name) {
    return NodeDeclaration(std::move(file), std::move(name))
        .In("target", animation, "the animation component", self)
        .ExecIn("exec", "Execute")
        .ExecOut("exec", "Execute");
  };
  // "ani" becomes input 2, the position from which AnimationChoiceNode reads the stored name; a
  // pin added before it would break that.
  auto choosing = [&](std::string file, std::string name) {
    return node(std::move(file), std::move(name)).In("ani", Value(c.ComboType), "the animation curve", empty);
  };
  // Both play nodes share PlayWithParams and differ only in path and display name. "playType"
  // lands at input 3.
  auto playing = [&](std::string file, std::string name) {
    return choosing(std::move(file), std::move(name))
        .In("playType", Value(c.PlayType), "the play direction", value::Int(core::types::pins::PT_FORWARD))
        .Class(Choice<PlayWithParams>);
  };
  // "ParamName" is input 2 and the value is input 3, whatever name the value pin is given.
  auto parameter = [&](std::string file, std::string name, std::string valueName, Value type, Value given,
                       std::string tips = {}) {
    return node(std::move(file), std::move(name))
        .In("ParamName", text, "the parameter name", empty)
        .In(std::move(valueName), std::move(type), std::move(tips), std::move(given));
  };
  return {
      "tamrixengine.componet.animation",
      {node("loop", "AniLoop")
           .In("isLoop", boolean, "the loop state to set", value::Bool(true))
           .Run(On(
               [](AnimationComponent& a, const value::Values& args) { a.Loop(IsTrue(InputAt(args, 2))); })),
       choosing("loop_with_type", "AniLoopWithType")
           .In("isLoop", boolean, "the loop state to set", value::Bool(true))
           .Class(Choice<LoopWithType>),
       node("play", "AniPlay").Run(On([](AnimationComponent& a, const value::Values&) { a.Play(); })),
       playing("play_with_params", "Ani Play With Params"), playing("play_with_type", "Ani Play With Type"),
       node("replay", "AniReplay").Run(On([](AnimationComponent& a, const value::Values&) {
         // Reset has to come before Play; the other way round, the reset would act on the playback
         // just started.
         a.Reset();
         a.Play();
       })),
       node("reset", "AniReset_Old").Hidden().Run(On([](AnimationComponent& a, const value::Values&) {
         a.Reset();
       })),
       node("reset_all", "AniReset")
           .In("toZero", boolean, "reset to the start of the curve", value::Bool(true))
           .Run(On([](AnimationComponent& a, const value::Values& args) {
             // "toZero" is input 2, because this node has no animation name in between.
             a.ResetAll(IsTrue(InputAt(args, 2)));
           })),
       node("run_statemachine", "RunStateMachine").Run(On([](AnimationComponent& a, const value::Values&) {
         a.RunStateMachines();
       })),
       parameter("set_param_bool", "SetParamBool", "Bool Value", boolean, value::Bool(false))
           .Run(On([](AnimationComponent& a, const value::Values& args) {
             a.SetBoolValue(TextOf(InputAt(args, 2)), IsTrue(InputAt(args, 3)));
           })),
       parameter("set_param_float", "SetParamFloat", "Float Value", real, value::Num(0.0))
           .Run(On([](AnimationComponent& a, const value::Values& args) {
             a.SetFloatValue(TextOf(InputAt(args, 2)), Number(InputAt(args, 3)));
           })),
       parameter("set_param_int", "SetParamInt", "Int Value", integer, value::Int(0), "Int")
           .Run(On([](AnimationComponent& a, const value::Values& args) {
             // Halves round away from zero: 2.5 sets 3 and -2.5 sets -3.
             a.SetIntValue(TextOf(InputAt(args, 2)), std::llround(Number(InputAt(args, 3))));
           })),
       node("stop", "AniStop").Run(On([](AnimationComponent& a, const value::Values&) { a.Stop(); })),
       node("stop_statemachine", "StopStateMachine").Run(On([](AnimationComponent& a, const value::Values&) {
         a.StopStateMachines();
       }))}};
}

}  // namespace glimmora::blueprint
