#include "engine/scene/layer_field_writers.h"

#include "core/bundle/bundle_system.h"

namespace glimmora::engine {

std::string LayerMaskText(std::uint64_t mask) { return std::to_string(mask); }

std::pair<core::Value, core::Value> WriteLayerMask(const core::Value& value) {
  if (!value.isInteger()) return {};
  return {core::Value("string"), core::Value(LayerMaskText(static_cast<std::uint64_t>(*value.asInteger())))};
}

void RegisterLayerFieldWriters() {
  auto& bundles = core::bundle::BundleSystem::Instance();
  bundles.OnSerialize("Layer", WriteLayerMask);
  bundles.OnSerialize("LayerMask", WriteLayerMask);
}

}  // namespace glimmora::engine
