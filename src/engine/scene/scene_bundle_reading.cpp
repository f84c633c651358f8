#include "engine/scene/scene_bundle_reading.h"

#include "bundle_loading/editor_bundle.h"
#include "engine/scene/scene_extension.h"
#include "runtime/runtime.h"

namespace glimmora::engine {
namespace {

std::optional<core::bundle::DeserializeMode> ModeOf(const value::Value& mode) {
  const auto number = mode.asInteger();
  if (number == static_cast<int>(core::bundle::DeserializeMode::Scene))
    return core::bundle::DeserializeMode::Scene;
  if (number == static_cast<int>(core::bundle::DeserializeMode::Prefab))
    return core::bundle::DeserializeMode::Prefab;
  return std::nullopt;
}

// Reads through the editor operations the runtime holds when the scene reads (a host may make them
// again when the editor flag changes).
BundleSceneReader EditorBundleReader(runtime::Runtime& runtime) {
  return [&runtime](const std::string& buffer, const ScenePtr& scene, const value::Value& mode) {
    value::TablePtr nodes =
        runtime.Get<bundle_loading::EditorBundle>().DeSerialize(buffer, value::Value(scene), ModeOf(mode));
    return nodes ? nodes : value::Table::Make();
  };
}

}  // namespace

void UseEditorBundleReading(runtime::Runtime& runtime) {
  SceneBundleReader(runtime) = EditorBundleReader(runtime);
}

}  // namespace glimmora::engine
