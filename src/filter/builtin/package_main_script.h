#pragma once
// PackageMainScript: what the runtime's own main scripts of the filter packages share: the services
// each is made with and the one post effect it puts on its camera.
#include "filter/builtin/builtin_services.h"
#include "filter/builtin/main_script.h"
#include "filter/builtin/package_effect.h"

namespace glimmora::filter {

class PackageMainScript : public MainScript {
 public:
  explicit PackageMainScript(BuiltinFilterServices services) : services_(std::move(services)) {}

  const PackageEffect& Effect() const { return effect_; }

 protected:
  BuiltinFilterServices services_;
  PackageEffect effect_;
};

}  // namespace glimmora::filter
