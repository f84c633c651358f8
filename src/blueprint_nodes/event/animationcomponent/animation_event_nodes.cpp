#include "blueprint_nodes/event/animationcomponent/animation_event_nodes.h"

#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint_nodes/event/animationcomponent/animation_event_node.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/animation_component.h"

namespace glimmora::blueprint {
namespace {

namespace Event = blueprint_defined::Event;
using value::Value;

AnimationEventKind KeyFrames(std::string_view type, std::int64_t edgeArg = 2, std::int64_t frameArg = 0) {
  return {tamrixcore::CT_ANIMATION, "AnimationComponent", std::string(type), edgeArg, frameArg};
}

}  // namespace

NodeFolder AnimationEventNodes(runtime::Runtime& rt) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const Value boolean(c.BoolType), yes = value::Bool(true);
  const Value animation = NativeTypeValue(tamrixcore::AnimationComponent::Type());
  auto node = [&](std::string file, std::string name) {
    return AnimationEventDeclaration(rt, std::move(file), std::move(name), animation);
  };
  const std::string edgeTips = "edge-triggered";
  return {"event.animationcomponent",
          {node("onaniplay", "_OnAnimationPlay")
               .In("edge", boolean, edgeTips, yes)
               .Class(AnimationEventMaker(KeyFrames(Event::AnimationEvent::Play))),
           node("onanistop", "_OnAnimationStop")
               .In("edge", boolean, edgeTips, yes)
               .Class(AnimationEventMaker(KeyFrames(Event::AnimationEvent::Stop))),
           node("onaniend", "_OnAnimationEnd")
               .In("edge", boolean, edgeTips, yes)
               .Class(AnimationEventMaker(KeyFrames(Event::AnimationEvent::End))),
           node("onaniend_with_type", "_OnAnimationEndWithType")
               .In("ani", Value(c.ComboType), "animation curve", Value(blueprint_defined::EMPTY_STRING))
               .In("edge", boolean, edgeTips, yes)
               .Class(AnimationEventMaker<OnAniEndWithType>(KeyFrames(Event::AnimationEvent::End, 3))),
           node("onanitrigger", "_OnAniTrigger")
               .In("edge", boolean, edgeTips, yes)
               .In("frame", Value(c.IntType), "frame number", value::Int(0))
               .Class(AnimationEventMaker(KeyFrames(Event::AnimationEvent::Trigger, 2, 3)))}};
}

}  // namespace glimmora::blueprint
