#include "core/install.h"

#include "core/bundle/bundle_classes.h"
#include "core/bundle/bundle_system.h"
#include "core/bundle/decode_budget.h"
#include "core/helpers/shared_random.h"
#include "core/helpers/unbuilt_features.h"
#include "core/json/orvel_json.h"
#include "core/nodes/native_node_access.h"
#include "core/rtti_manager.h"
#include "core/script_files.h"
#include "core/services/callback_registry.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::core {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("core", {"corelib"})) return;
  runtime.Provide<RttiManager>();
  runtime.Provide<bundle::BundleSystem>();
  runtime.Provide<bundle::DecodeLimits>();
  runtime.Provide<SharedRandom>();
  runtime.Provide<OrvelJson>();
  runtime.Provide<CallbackRegistry>();
  runtime.Provide<UnbuiltFeatures>();
  runtime.Provide<ScriptFiles>();
  RegisterActorNodeAccess(runtime.Get<value::ClassTable>());
  bundle::DefineBundleClasses();  // the encoder names are known before any bundle is written or read
}

}  // namespace glimmora::core
