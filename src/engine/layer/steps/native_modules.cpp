#include <set>
#include <string>

#include "core/logging.h"
#include "engine/layer/installation_steps.h"
#include "runtime/runtime.h"

namespace glimmora::engine {
namespace {
std::set<std::string, std::less<>>& Missing() {
  static const char key = 0;
  return runtime::Current().Local<std::set<std::string, std::less<>>>(
      &key, [] { return std::set<std::string, std::less<>>{}; });
}
}  // namespace

void SetNativeModuleAvailable(std::string_view name, bool available) {
  if (available)
    Missing().erase(std::string(name));
  else
    Missing().emplace(name);
}

bool isNativeModuleAvailable(std::string_view name) {
  return !Missing().contains(name);
}

bool LoadNativeModules() {
  if (!isNativeModuleAvailable("pnpestimates")) {
    core::ERROR("module 'pnpestimates' not found");
    return false;
  }
  if (!isNativeModuleAvailable("augmentedreality")) core::WARNING("module 'augmentedreality' not found");
  return true;
}

}  // namespace glimmora::engine
