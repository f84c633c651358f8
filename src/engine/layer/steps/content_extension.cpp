#include <cstdint>
#include <cstdio>

#include "core/script_class.h"
#include "core/state/object_state_wrapper.h"
#include "engine/content/post_effect_parameters.h"
#include "engine/content/property_paths.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/installation_steps.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/content.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::engine {
namespace {

// An identity text of engine content, for the object state tracker (which holds the object while
// it tracks it, so the address is not reused meanwhile).
Operation ContentObjectID() {
  return core::BindFunction("GetObjectID", [](const value::Value& self) {
    char text[40];
    std::snprintf(text, sizeof text, "userdata: 0x%016jx",
                  static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(self.asHandle().get())));
    return value::Value(text);
  });
}

}  // namespace

// Property paths of engine content, and the post effect's parameters through the script agent
// (installed here with the paths: nothing else of the layer installs them). Engine content is
// then trackable by the object state wrapper, which calls its operations by name.
void InstallContentExtension(runtime::Runtime& runtime) {
  value::ClassTable& extensions = runtime.Get<value::ClassTable>();
  InstallContentPropertyPaths(extensions);
  extensions.InstallOperation(kContentExtension, IContent::Type(), "GetObjectID",
                              [](const Operation&) { return ContentObjectID(); });
  InstallPostEffectEntity(extensions);
  core::ObjectStateWrapper::SetHandleCalls(
      [](const value::Value& self, std::string_view name, value::Values args) {
        return CallOperation(self, name, std::move(args));
      });
}

}  // namespace glimmora::engine
