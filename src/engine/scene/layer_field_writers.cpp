#include "engine/scene/layer_field_writers.h"

#include <utility>

#include "core/bundle/bundle_system.h"

namespace glimmora::engine {

std::string LayerMaskText(std::uint64_t mask) {
  return std::to_string(mask);
}

std::pair<core::Value, core::Value> WriteLayerMask(const core::Value& value) {
  if (!value.isInteger()) return {};
  return {core::Value("string"), core::Value(LayerMaskText(static_cast<std::uint64_t>(*value.asInteger())))};
}

void RegisterLayerFieldWriters() {
  static bool registered = false;  // a bundle hook is registered once per process
  if (std::exchange(registered, true)) return;
  auto& bundles = core::bundle::BundleSystem::Instance();
  // A name that has its writer already (a host or test registered one of its own) keeps it: a
  // second registration of a name would be an assertion failure.
  for (const char* name : {"Layer", "LayerMask"})
    if (!bundles.FindFieldWriter(name)) bundles.OnSerialize(name, WriteLayerMask);
}

}  // namespace glimmora::engine
