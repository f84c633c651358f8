#include "engine/scene/scene_bundle_reading.h"

#include "core/bundle/loading/editor_bundle.h"
#include "engine/scene/scene_extension.h"

namespace glimmora::engine {
namespace {

std::optional<core::bundle::DeserializeMode> ModeOf(const core::Value& mode) {
  const auto number = mode.asInteger();
  if (number == static_cast<int>(core::bundle::DeserializeMode::Scene))
    return core::bundle::DeserializeMode::Scene;
  if (number == static_cast<int>(core::bundle::DeserializeMode::Prefab))
    return core::bundle::DeserializeMode::Prefab;
  return std::nullopt;
}

}  // namespace

void UseEditorBundleReading() {
  SceneBundleReader() = [](const std::string& buffer, const ScenePtr& scene, const core::Value& mode) {
    core::TablePtr nodes =
        core::bundle::EditorBundleOperations().DeSerialize(buffer, core::Value(scene), ModeOf(mode));
    return nodes ? nodes : core::Table::Make();
  };
}

}  // namespace glimmora::engine
