#include "engine/scene/layer_field_writers.h"

#include <utility>

#include "core/bundle/bundle_system.h"
#include "runtime/runtime.h"

namespace glimmora::engine {

std::string LayerMaskText(std::uint64_t mask) {
  return std::to_string(mask);
}

std::pair<value::Value, value::Value> WriteLayerMask(const value::Value& value) {
  if (!value.isInteger()) return {};
  return {value::Value("string"),
          value::Value(LayerMaskText(static_cast<std::uint64_t>(*value.asInteger())))};
}

void RegisterLayerFieldWriters(runtime::Runtime& runtime) {
  static const char registered = 0;  // a bundle hook is registered once per runtime
  if (!runtime.Once(&registered)) return;
  auto& bundles = runtime.Get<core::bundle::BundleSystem>();
  // A name that has its writer already (a host or test registered one of its own) keeps it: a
  // second registration of a name would be an assertion failure.
  for (const char* name : {"Layer", "LayerMask"})
    if (!bundles.FindFieldWriter(name)) bundles.OnSerialize(name, WriteLayerMask);
}

}  // namespace glimmora::engine
