#include "core/install.h"

#include "core/behavior/orvel_behavior.h"
#include "core/bundle/bundle_classes.h"
#include "core/bundle/bundle_system.h"
#include "core/bundle/decode_budget.h"
#include "core/containers/stack.h"
#include "core/functional/fn.h"
#include "core/helpers/shared_random.h"
#include "core/helpers/unbuilt_features.h"
#include "core/json/orvel_json.h"
#include "core/nodes/actor_node.h"
#include "core/nodes/native_node_access.h"
#include "core/object_model.h"
#include "core/rtti_manager.h"
#include "core/script_files.h"
#include "core/services/callback_registry.h"
#include "core/state/object_state_wrapper.h"
#include "core/types/script_types.h"
#include "platform/corelib/install.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::core {

constexpr runtime::Library kLibrary{"core", {&corelib::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<RttiManager>();
  runtime.Provide<bundle::BundleSystem>();
  runtime.Provide<bundle::DecodeLimits>();
  runtime.Provide<SharedRandom>();
  runtime.Provide<OrvelJson>();
  runtime.Provide<CallbackRegistry>();
  runtime.Provide<UnbuiltFeatures>();
  runtime.Provide<ScriptFiles>();
  // The script classes of the object base, in the order they build on one another.
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  DescribeObjectClass(classes);
  DescribeOrvelBehaviorClass(classes);
  DescribeActorNodeClass(classes);
  DescribeStackClass(classes);
  DescribeFnClass(classes);
  DescribeObjectStateWrapperClass(classes);
  types::ScriptTypes();  // the member descriptor and pin type classes, defined and registered now
  RegisterActorNodeAccess(classes);
  bundle::DefineBundleClasses(classes);  // the encoder names are known before any bundle is written or read
}

}  // namespace glimmora::core
