#include <set>
#include <string>

#include "core/logging.h"
#include "engine/layer/installation_steps.h"
#include "runtime/runtime.h"

namespace glimmora::engine {
namespace {
std::set<std::string, std::less<>>& Missing(runtime::Runtime& runtime) {
  static const char key = 0;
  return runtime.Local<std::set<std::string, std::less<>>>(
      &key, [] { return std::set<std::string, std::less<>>{}; });
}
}  // namespace

void SetNativeModuleAvailable(runtime::Runtime& runtime, std::string_view name, bool available) {
  if (available)
    Missing(runtime).erase(std::string(name));
  else
    Missing(runtime).emplace(name);
}

bool isNativeModuleAvailable(runtime::Runtime& runtime, std::string_view name) {
  return !Missing(runtime).contains(name);
}

bool LoadNativeModules(runtime::Runtime& runtime) {
  if (!isNativeModuleAvailable(runtime, "pnpestimates")) {
    core::ERROR("module 'pnpestimates' not found");
    return false;
  }
  if (!isNativeModuleAvailable(runtime, "augmentedreality"))
    core::WARNING("module 'augmentedreality' not found");
  return true;
}

}  // namespace glimmora::engine
