#include "core/bundle/loading/install.h"

#include "core/bundle/bundle_classes.h"
#include "core/bundle/loading/blueprint_readers.h"
#include "core/bundle/loading/deserialization.h"
#include "platform/engine/engine.h"

namespace glimmora::core::bundle {

void InstallBundleLoading() {
  engine::Engine::Instance();
  DefineBundleClasses();
  BundleSystem& system = BundleSystem::Instance();
  RegisterCoreReaders(system);
  RegisterBlueprintGraphReaders(system);
}

}  // namespace glimmora::core::bundle
