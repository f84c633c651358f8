#include "bundle_loading/install.h"

#include "bundle_loading/blueprint_readers.h"
#include "bundle_loading/bundle_tree_access.h"
#include "bundle_loading/deserialization.h"
#include "bundle_loading/engine_readers.h"
#include "bundle_loading/loading_names.h"
#include "bundle_loading/prefab_reader.h"
#include "core/bundle/bundle_classes.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::bundle_loading {

void InstallBundleLoading() {
  runtime::Current().Get<tamrixcore::Engine>();
  DefineBundleClasses();
  InstallBundleTreeAccess();
  BundleSystem& system = runtime::Current().Get<BundleSystem>();
  RegisterCoreReaders(system);
  RegisterBlueprintGraphReaders(system);
  RegisterEngineReaders(system);
  InstallPrefabFiles();
}

}  // namespace glimmora::bundle_loading
