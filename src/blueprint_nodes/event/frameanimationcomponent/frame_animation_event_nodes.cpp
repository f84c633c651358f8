/*
 * Declares three event nodes for frame animation components, all built by one local function. They
 * differ only in file name, node name, tip and the event type handed to the class maker.
 */
#include "blueprint_nodes/event/frameanimationcomponent/frame_animation_event_nodes.h"

#include "blueprint/core/type_queries.h"
#include "blueprint_nodes/event/animationcomponent/animation_event_node.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/frame_animation_component.h"

namespace glimmora::blueprint {

NodeFolder FrameAnimationEventNodes(runtime::Runtime& rt) {
  namespace Event = blueprint_defined::Event;
  // The edge input is on by default for all three nodes, including the stop node, whose tip reads
  // differently.
  const value::Value boolean(core::types::ScriptTypes().BoolType), yes = value::Bool(true);
  const value::Value frames = NativeTypeValue(tamrixcore::FrameAnimationComponent::Type());
  // Captures by reference, which holds because it is called only within this function. The event
  // type arrives as a view and is copied into a string for the class maker.
  auto node = [&](std::string file, std::string name, std::string edgeTips, std::string_view type) {
    return AnimationEventDeclaration(rt, std::move(file), std::move(name), frames)
        .In("edge", boolean, std::move(edgeTips), yes)
        .Class(AnimationEventMaker(
            {tamrixcore::CT_FRAME_PLAYER, "FrameAnimationComponent", std::string(type), 2, 0}));
  };
  return {
      "event.frameanimationcomponent",
      {node("onframeaniplay", "_OnFrameAnimationPlay", "edge-triggered", Event::FrameAnimationEvent::Play),
       node("onframeanistop", "_OnFrameAnimationStop", "trigger only once", Event::FrameAnimationEvent::Stop),
       node("onframeaniend", "_OnFrameAnimationEnd", "edge-triggered", Event::FrameAnimationEvent::End)}};
}

}  // namespace glimmora::blueprint
