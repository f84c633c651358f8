/*
 * Hooks two animation component classes into the event bus and the property system. On update, a
 * component's status is compared with flags kept per runtime under its content path, and events go
 * to listeners with isEdge telling the first pass of a state from later ones. The frame-sequence
 * update also shows and hides renders. The install functions wrap the property operations, attach
 * the updates and register the callbacks that drop a path's flags.
 */
#include "engine/components/animation_wrappers.h"

#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "blueprint_defined/bluedefined.h"
#include "engine/components/animation_properties.h"
#include "engine/components/enhance.h"
#include "engine/components/event_bookkeeping.h"
#include "engine/content/property_paths.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::engine::components {
using value::Table;
using value::Value;
namespace Event = blueprint_defined::Event;

namespace {

// Key-frame flags of one component: (state type, animation name) pairs and frame-trigger types.
struct KeyFrameFlags {
  // A pair stays while its state is seen to hold, so its presence means the event has already been
  // pushed as an edge.
  std::set<std::pair<std::string, std::string>> states;
  std::set<std::string> triggers;
};

// Frame-sequence flags of one component: (entity index, state type).
using SequenceFlags = std::set<std::pair<std::size_t, std::string>>;

// The address of the static serves as the runtime's lookup key, so SequenceEvents needs a static
// of its own to get a separate table.
std::unordered_map<std::string, KeyFrameFlags>& KeyFrameEvents(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<std::unordered_map<std::string, KeyFrameFlags>>(
      &key, [] { return std::unordered_map<std::string, KeyFrameFlags>{}; });
}

std::unordered_map<std::string, SequenceFlags>& SequenceEvents(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<std::unordered_map<std::string, SequenceFlags>>(
      &key, [] { return std::unordered_map<std::string, SequenceFlags>{}; });
}

Value EdgeRecord(bool isEdge) {
  auto params = Table::Make();
  params->rawset("isEdge", value::Bool(isEdge));
  return Value(params);
}

}  // namespace

void AnimationUpdate(runtime::Runtime& runtime, AnimationComponent& component) {
  auto& bus = Bus(runtime);
  const std::string& key = component.GetContentPath();
  const Value path(key);
  if (!bus.HasCompListener(path)) return;  // the flags stay as they are
  const AnimationState state = component.GetAnimationStatus();
  const std::int64_t frame = component.GetCurrentFrameID();
  const std::string name = component.GetCurrentAnimationName();
  KeyFrameFlags& flags = KeyFrameEvents(runtime)[key];

  const std::pair<std::string_view, bool> passes[] = {{Event::AnimationEvent::Play, state == AS_PLAYING},
                                                      {Event::AnimationEvent::End, state == AS_DONE},
                                                      {Event::AnimationEvent::Stop, state == AS_STOP}};
  for (const auto& [typeText, holds] : passes) {
    const std::string type(typeText);
    if (!bus.HasEventListener(path, Value(type))) continue;
    if (!holds) {
      // Leaving the state drops its pairs for all animation names, so the next entry is an edge
      // again.
      std::erase_if(flags.states, [&type](const auto& f) { return f.first == type; });
      continue;
    }
    // insert reports whether the pair was new. Playing "walk" for two passes and then "run" gives
    // isEdge true, false, true, because the name is part of the pair. The event itself is pushed
    // on each pass while the state holds.
    const bool isEdge = flags.states.insert({type, name}).second;
    auto params = Table::Make();
    params->rawset("isEdge", value::Bool(isEdge));
    params->rawset("aniName", Value(name));
    bus.PushEvent({path, Value(type), Value(params)});
  }

  const std::string trigger = Event::FrameTrigger(frame);
  if (bus.HasEventListener(path, Value(trigger))) {
    // If frames 5 and 6 both have listeners, passes at 5, 5, 6 give true, false, true. Keeping
    // just the current trigger makes a later return to 5 an edge once more.
    const bool isEdge = !flags.triggers.contains(trigger);
    if (isEdge) flags.triggers = {trigger};  // any other frame's trigger is over
    bus.PushEvent({path, Value(trigger), EdgeRecord(isEdge)});
  } else {
    // A frame nobody listens to ends the previous trigger too; without this, coming back to the
    // earlier frame would not count as an edge.
    flags.triggers.clear();
  }
}

void FrameAnimationUpdate(runtime::Runtime& runtime, FrameAnimationComponent& component) {
  // An inactive component pushes nothing, keeps its flags and leaves its renders as they are.
  if (!component.isActiveHierarchy()) return;
  auto& bus = Bus(runtime);
  const std::string& key = component.GetContentPath();
  const Value path(key);
  const auto entities = component.Entities();  // a listener may change the list meanwhile
  for (std::size_t index = 0; index < entities.size(); ++index) {
    const FrameAnimationEntity& entity = *entities[index];
    const AnimationState state = entity.GetAnimationStatus();
    // Guards just the events, so renders are still switched for a component without listeners.
    if (bus.HasCompListener(path)) {
      SequenceFlags& flags = SequenceEvents(runtime)[key];
      const std::pair<std::string_view, bool> passes[] = {
          {Event::FrameAnimationEvent::Play, state == AS_PLAYING},
          {Event::FrameAnimationEvent::End, state == AS_DONE},
          {Event::FrameAnimationEvent::Stop, state == AS_STOP}};
      for (const auto& [typeText, holds] : passes) {
        const std::string type(typeText);
        if (!bus.HasEventListener(path, Value(type))) continue;
        if (!holds) {
          flags.erase({index, type});
          continue;
        }
        // The index is part of the flag, so two entities that start in the same pass each push
        // their own edge.
        const bool isEdge = flags.insert({index, type}).second;
        bus.PushEvent({path, Value(type), EdgeRecord(isEdge)});
      }
    }
    if (!entity.autoShowHideRenders) continue;
    // The bound renders, or with none bound the render of the component's own node.
    std::vector<std::shared_ptr<tamrixcore::RenderComponent>> renders;
    for (std::size_t i = 0; i < entity.GetBindRenderComponentNum(); ++i)
      if (auto render = entity.GetBindRenderComponent(static_cast<std::int64_t>(i)))
        renders.push_back(render);
    // Tests the number of bindings, not the list gathered above: bindings that all give null do
    // not fall back to the node's own render.
    if (entity.GetBindRenderComponentNum() == 0)
      if (auto node = component.GetHostNode())
        if (auto render = node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER))
          renders.push_back(render);
    for (const auto& render : renders) {
      // SetActive is called just on a change, and a state other than playing, done or stopped
      // leaves the render as it is.
      if (state == AS_PLAYING && !render->Active())
        render->SetActive(true);
      else if ((state == AS_DONE || state == AS_STOP) && render->Active())
        render->SetActive(false);
    }
  }
}

namespace {

// The play properties of class C on top of the property paths in force for it (IContent's, or the
// content functions themselves when the wrappers were installed before the content extension): the
// class's paths come after those, and a play path is answered here before it reaches them.
template <class C>
void InstallPlayProperties(value::ClassTable& extensions, std::string_view wrapper) {
  const std::string_view type = C::Type().name();
  // kept is the operation already in force, or empty when there is none. The inner lambda copies
  // it, since it runs after this installer has returned.
  extensions.InstallOperation(wrapper, C::Type(), "GetProperties", [&](Operation kept) {
    if (!kept) kept = GetPropertiesFunction();
    return value::BindOperation<C>(
        extensions, type, "GetProperties", [kept](const std::shared_ptr<C>& self, const Value& kind) {
          value::TablePtr list = value::CallFirst(Value(kept), {Value(self), kind}).asTable();
          if (!list) list = Table::Make();
          for (const std::string& path : PlayProperties(*self)) list->push(Value(path));
          return list;
        });
  });
  extensions.InstallOperation(wrapper, C::Type(), "GetScriptPropValue", [&](Operation kept) {
    if (!kept) kept = GetScriptPropValueFunction(extensions);
    return value::BindOperation<C>(
        extensions, type, "GetScriptPropValue",
        [kept](const std::shared_ptr<C>& self, const Value& path) -> value::Values {
          // A value, false included, ends the lookup here; an empty optional sends the path to the
          // kept operation.
          if (auto value = GetPlayProperty(*self, value::ToText(path))) return {*value};
          return kept->body({Value(self), path});
        });
  });
  extensions.InstallOperation(wrapper, C::Type(), "SetScriptPropValue", [&](Operation kept) {
    if (!kept) kept = SetScriptPropValueFunction(extensions);
    return value::BindOperation<C>(
        extensions, type, "SetScriptPropValue",
        [kept](const std::shared_ptr<C>& self, const Value& path, const Value& value) -> value::Values {
          // True means the path was taken, even if it changed nothing, so the kept setter must not
          // see it.
          if (SetPlayProperty(*self, value::ToText(path), value)) return {};
          return kept->body({Value(self), path, value});
        });
  });
}

}  // namespace

void InstallAnimationWrapper(runtime::Runtime& runtime) {
  InstallPlayProperties<AnimationComponent>(runtime.Get<value::ClassTable>(), "animationcomponent");
  // The callbacks hold the runtime by reference and so must not run after it is destroyed.
  EnhanceWithUpdate<AnimationComponent>(runtime.Get<HookRegistry>(),
                                        [&runtime](AnimationComponent& c) { AnimationUpdate(runtime, c); });
  // Dropping the entry makes a state that still holds count as an edge at its next pass.
  InstallEventBookkeeping(runtime, AnimationComponent::Type(),
                          [&runtime](const std::string& path) { KeyFrameEvents(runtime).erase(path); });
}

void InstallFrameAnimationWrapper(runtime::Runtime& runtime) {
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  InstallPlayProperties<FrameAnimationComponent>(classes, "frame_animation_component");
  classes.InstallOperation("frame_animation_component", FrameAnimationComponent::Type(),
                           "CutterActvieContent", [&classes](const Operation&) {
                             // The operation passed in is ignored, so this one replaces it instead
                             // of wrapping it.
                             return value::BindOperation<FrameAnimationComponent>(
                                 classes, FrameAnimationComponent::Type().name(), "CutterActvieContent",
                                 [](FrameAnimationComponent& c) { CutterActvieContent(c); });
                           });
  EnhanceWithUpdate<FrameAnimationComponent>(
      runtime.Get<HookRegistry>(),
      [&runtime](FrameAnimationComponent& c) { FrameAnimationUpdate(runtime, c); });
  // Erases by content path, the key FrameAnimationUpdate uses, which clears the flags of all the
  // component's entities together.
  InstallEventBookkeeping(runtime, FrameAnimationComponent::Type(),
                          [&runtime](const std::string& path) { SequenceEvents(runtime).erase(path); });
}

}  // namespace glimmora::engine::components
