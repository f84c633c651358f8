/*
 * Translates play paths into calls on the animation components, and their status back into
 * booleans. The getters return nothing and the setters false for a path that is not theirs, which
 * tells the caller to pass it on. Paths count entities from 1 while the component counts from 0,
 * so one is subtracted before an entity is reached.
 */
#include "engine/components/animation_properties.h"

#include <cmath>

#include "core/helpers/text.h"
#include "engine/layer/tamrixcore_names.h"

namespace glimmora::engine::components {
namespace {

// The entity index (from 1) of a frame-sequence play path: its second piece, read as a number.
std::optional<std::int64_t> EntityIndex(std::string_view path) {
  // For "aniEntityArray=>2=>Play" the second piece "2" gives 2. "2.0" also gives 2, while "2x"
  // fails the length test and "2.5" the floor test.
  const auto pieces = core::split(path, kPropertySeparator);
  if (pieces.size() < 2) return std::nullopt;
  try {
    std::size_t used = 0;
    const double n = std::stod(pieces[1], &used);
    if (used != pieces[1].size() || !std::isfinite(n) || n != std::floor(n)) return std::nullopt;
    return static_cast<std::int64_t>(n);
  } catch (const std::exception&) {
    // stod throws on text without a number and on a number out of range; both count as no index.
    return std::nullopt;
  }
}

bool IsPlayPath(std::string_view path) {
  // Any path containing "Play" is claimed, wherever the text stands in it.
  return path.find("Play") != std::string_view::npos;
}

}  // namespace

std::vector<std::string> PlayProperties(const AnimationComponent&) {
  return {"Play"};
}

std::vector<std::string> PlayProperties(const FrameAnimationComponent& component) {
  std::vector<std::string> paths;
  const std::string sep(kPropertySeparator);
  for (std::size_t i = 1; i <= component.Entities().size(); ++i)
    paths.push_back("aniEntityArray" + sep + std::to_string(i) + sep + "Play");
  return paths;
}

std::optional<value::Value> GetPlayProperty(const AnimationComponent& component, std::string_view path) {
  if (path != "Play") return std::nullopt;
  return value::Bool(component.GetAnimationStatus() == AS_PLAYING);
}

bool SetPlayProperty(AnimationComponent& component, std::string_view path, const value::Value& value) {
  if (path != "Play") return false;
  if (value.truthy()) {
    component.Play();
  } else {
    component.Stop();
    component.Reset();
  }
  return true;
}

std::optional<value::Value> GetPlayProperty(const FrameAnimationComponent& component, std::string_view path) {
  if (!IsPlayPath(path)) return std::nullopt;
  const auto index = EntityIndex(path);
  const auto& entities = component.Entities();
  // A play path with a missing or out-of-range index reads false rather than nothing, so it is not
  // passed on. With 3 entities, index 3 reads entities[2] and index 4 gives false.
  if (!index || *index < 1 || static_cast<std::size_t>(*index) > entities.size()) return value::Bool(false);
  return value::Bool(entities[static_cast<std::size_t>(*index - 1)]->GetAnimationStatus() == AS_PLAYING);
}

bool SetPlayProperty(FrameAnimationComponent& component, std::string_view path, const value::Value& value) {
  if (!IsPlayPath(path)) return false;
  const auto index = EntityIndex(path);
  if (!index) return true;
  if (value.truthy()) {
    component.Play(*index - 1);
  } else {
    component.Stop(*index - 1);
    component.Reset(*index - 1);
  }
  return true;
}

void CutterActvieContent(FrameAnimationComponent& component) {
  component.Reset();
}

}  // namespace glimmora::engine::components
