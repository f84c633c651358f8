#include "engine/layer/installation_steps.h"
#include "engine/layer/tamrixengine.h"
#include "engine/resources/device_resource.h"

namespace glimmora::engine {

ModuleMemberSources& LayerModuleMembers() {
  static ModuleMemberSources sources;
  return sources;
}

void AttachModuleMembers(EngineModule& module) {
  const auto& sources = LayerModuleMembers();
  auto attach = [&module](const char* name, const std::function<core::Value()>& source) {
    if (source) module.members()->rawset(name, source());
  };
  attach("GenericNode", sources.GenericNode);
  attach("ParticleNode", sources.ParticleNode);
  InstallDeviceResource(module);
}

}  // namespace glimmora::engine
