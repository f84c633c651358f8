#pragma once
// The boolean play properties that the animation wrappers add to the property paths of IContent,
// for the object state wrapper and sticker behaviours. The content extension lists these after its
// own paths (whatever type name is asked) and hands a path here before treating it as its own.
//   key-frame component: "Play" (playing; writing true plays, false or absent stops and resets)
//   frame-sequence component: "aniEntityArray=>i=>Play" per entity, i from 1 (the same, for entity i)
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "value/value.h"

namespace glimmora::engine::components {

inline constexpr std::string_view kPropertySeparator = "=>";

std::vector<std::string> PlayProperties(const AnimationComponent& component);
std::vector<std::string> PlayProperties(const FrameAnimationComponent& component);

// The value of a play path; nothing for a path that is not one (it belongs to IContent).
std::optional<value::Value> GetPlayProperty(const AnimationComponent& component, std::string_view path);
std::optional<value::Value> GetPlayProperty(const FrameAnimationComponent& component, std::string_view path);
// Writes a play path; false for a path that is not one. A frame-sequence path naming no entity is
// taken as a play path that changes nothing.
bool SetPlayProperty(AnimationComponent& component, std::string_view path, const value::Value& value);
bool SetPlayProperty(FrameAnimationComponent& component, std::string_view path, const value::Value& value);

// CutterActvieContent of the frame-sequence component: resets every entity.
void CutterActvieContent(FrameAnimationComponent& component);

}  // namespace glimmora::engine::components
