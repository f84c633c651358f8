#include "engine/components/animation_wrappers.h"

#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "blueprint/defined/bluedefined.h"
#include "core/table.h"
#include "engine/components/enhance.h"
#include "engine/components/event_bookkeeping.h"
#include "platform/engine/render_component.h"

namespace glimmora::engine::components {
using core::Table;
using core::Value;
namespace Event = blueprint::defined::Event;

namespace {

// Key-frame flags of one component: (state type, animation name) pairs and frame-trigger types.
struct KeyFrameFlags {
  std::set<std::pair<std::string, std::string>> states;
  std::set<std::string> triggers;
};

// Frame-sequence flags of one component: (entity index, state type).
using SequenceFlags = std::set<std::pair<std::size_t, std::string>>;

std::unordered_map<std::string, KeyFrameFlags>& KeyFrameEvents() {
  static std::unordered_map<std::string, KeyFrameFlags> map;
  return map;
}

std::unordered_map<std::string, SequenceFlags>& SequenceEvents() {
  static std::unordered_map<std::string, SequenceFlags> map;
  return map;
}

Value EdgeRecord(bool isEdge) {
  auto params = Table::Make();
  params->rawset("isEdge", core::Bool(isEdge));
  return Value(params);
}

}  // namespace

void AnimationUpdate(AnimationComponent& component) {
  auto& bus = Bus();
  const std::string& key = component.GetContentPath();
  const Value path(key);
  if (!bus.HasCompListener(path)) return;  // the flags stay as they are
  const AnimationState state = component.GetAnimationStatus();
  const std::int64_t frame = component.GetCurrentFrameID();
  const std::string name = component.GetCurrentAnimationName();
  KeyFrameFlags& flags = KeyFrameEvents()[key];

  const std::pair<std::string_view, bool> passes[] = {{Event::AnimationEvent::Play, state == AS_PLAYING},
                                                      {Event::AnimationEvent::End, state == AS_DONE},
                                                      {Event::AnimationEvent::Stop, state == AS_STOP}};
  for (const auto& [typeText, holds] : passes) {
    const std::string type(typeText);
    if (!bus.HasEventListener(path, Value(type))) continue;
    if (!holds) {
      std::erase_if(flags.states, [&type](const auto& f) { return f.first == type; });
      continue;
    }
    const bool isEdge = flags.states.insert({type, name}).second;
    auto params = Table::Make();
    params->rawset("isEdge", core::Bool(isEdge));
    params->rawset("aniName", Value(name));
    bus.PushEvent({path, Value(type), Value(params)});
  }

  const std::string trigger = Event::FrameTrigger(frame);
  if (bus.HasEventListener(path, Value(trigger))) {
    const bool isEdge = !flags.triggers.contains(trigger);
    if (isEdge) flags.triggers = {trigger};  // any other frame's trigger is over
    bus.PushEvent({path, Value(trigger), EdgeRecord(isEdge)});
  } else {
    flags.triggers.clear();
  }
}

void FrameAnimationUpdate(FrameAnimationComponent& component) {
  if (!component.isActiveHierarchy()) return;
  auto& bus = Bus();
  const std::string& key = component.GetContentPath();
  const Value path(key);
  const auto entities = component.Entities();  // a listener may change the list meanwhile
  for (std::size_t index = 0; index < entities.size(); ++index) {
    const FrameAnimationEntity& entity = *entities[index];
    const AnimationState state = entity.GetAnimationStatus();
    if (bus.HasCompListener(path)) {
      SequenceFlags& flags = SequenceEvents()[key];
      const std::pair<std::string_view, bool> passes[] = {{Event::FrameAnimationEvent::Play, state == AS_PLAYING},
                                                          {Event::FrameAnimationEvent::End, state == AS_DONE},
                                                          {Event::FrameAnimationEvent::Stop, state == AS_STOP}};
      for (const auto& [typeText, holds] : passes) {
        const std::string type(typeText);
        if (!bus.HasEventListener(path, Value(type))) continue;
        if (!holds) {
          flags.erase({index, type});
          continue;
        }
        const bool isEdge = flags.insert({index, type}).second;
        bus.PushEvent({path, Value(type), EdgeRecord(isEdge)});
      }
    }
    if (!entity.autoShowHideRenders) continue;
    for (std::size_t i = 0; i < entity.GetBindRenderComponentNum(); ++i) {
      auto render = entity.GetBindRenderComponent(static_cast<std::int64_t>(i));
      if (!render) continue;
      if (state == AS_PLAYING && !render->Active()) render->SetActive(true);
      else if ((state == AS_DONE || state == AS_STOP) && render->Active()) render->SetActive(false);
    }
  }
}

void InstallAnimationWrapper() {
  EnhanceWithUpdate<AnimationComponent>(&AnimationUpdate);
  InstallEventBookkeeping(AnimationComponent::Type(), [](const std::string& path) { KeyFrameEvents().erase(path); });
}

void InstallFrameAnimationWrapper() {
  EnhanceWithUpdate<FrameAnimationComponent>(&FrameAnimationUpdate);
  InstallEventBookkeeping(FrameAnimationComponent::Type(), [](const std::string& path) { SequenceEvents().erase(path); });
}

}  // namespace glimmora::engine::components
