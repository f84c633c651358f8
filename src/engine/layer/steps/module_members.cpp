#include "engine/layer/installation_steps.h"
#include "engine/layer/tamrixengine.h"
#include "engine/resources/device_resource.h"
#include "engine/resources/orvel_cache_module.h"
#include "runtime/runtime.h"

namespace glimmora::engine {

ModuleMemberSources& LayerModuleMembers(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<ModuleMemberSources>(&key, [] { return ModuleMemberSources{}; });
}

void AttachModuleMembers(runtime::Runtime& runtime, EngineModule& module) {
  const auto& sources = LayerModuleMembers(runtime);
  auto attach = [&module](const char* name, const std::function<value::Value()>& source) {
    if (source) module.members()->rawset(name, source());
  };
  attach("GenericNode", sources.GenericNode);
  attach("ParticleNode", sources.ParticleNode);
  InstallDeviceResource(runtime, module);
  InstallOrvelCache(runtime, module);
}

}  // namespace glimmora::engine
