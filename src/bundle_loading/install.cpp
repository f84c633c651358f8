/*
 * Provides the loader's services to a runtime, then sets up tree access and the readers, and last
 * hands the prefab tool its file access.
 */
#include "bundle_loading/install.h"

#include "bundle_loading/blueprint_readers.h"
#include "bundle_loading/bundle_loader.h"
#include "bundle_loading/bundle_tree_access.h"
#include "bundle_loading/deserialization.h"
#include "bundle_loading/editor_bundle.h"
#include "bundle_loading/engine_readers.h"
#include "bundle_loading/loading_names.h"
#include "bundle_loading/prefab_reader.h"
#include "core/install.h"
#include "platform/tamrixcore/install.h"
#include "runtime/runtime.h"

namespace glimmora::bundle_loading {

constexpr runtime::Library kLibrary{"bundle_loading", {&core::kLibrary, &tamrixcore::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<BundleLoader>();
  runtime.Provide<BlueprintReaderSlots>();
  runtime.Provide<EditorBundle>();
  // This step fetches the bundle system without providing it, so it relies on the libraries listed
  // in kLibrary having run first.
  InstallBundleTreeAccess(runtime.Get<BundleSystem>());
  RegisterCoreReaders(runtime);
  RegisterBlueprintGraphReaders(runtime);
  RegisterEngineReaders(runtime);
  InstallPrefabFiles(runtime);
}

}  // namespace glimmora::bundle_loading
