/*
 * Brings up everything that loading a scene bundle needs, in one fixed order.
 */
#include "core/bundle/loading/install.h"

#include "core/bundle/bundle_classes.h"
#include "core/bundle/loading/blueprint_readers.h"
#include "core/bundle/loading/bundle_tree_access.h"
#include "core/bundle/loading/deserialization.h"
#include "core/bundle/loading/engine_readers.h"
#include "core/bundle/loading/prefab_reader.h"
#include "platform/tamrixcore/engine.h"

namespace glimmora::core::bundle {

void InstallBundleLoading() {
  // The engine comes first because RegisterEngineReaders leaves out the readers of classes that
  // the native registry does not hold by then.
  tamrixcore::Engine::Instance();
  DefineBundleClasses();
  InstallBundleTreeAccess();
  BundleSystem& system = BundleSystem::Instance();
  RegisterCoreReaders(system);
  RegisterBlueprintGraphReaders(system);
  RegisterEngineReaders(system);
  InstallPrefabFiles();
}

}  // namespace glimmora::core::bundle
