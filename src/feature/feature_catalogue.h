#pragma once
// FeatureCatalogue: the feature modules this runtime's libraries build, by the name of the slot each
// takes in the camera entry (a service of the runtime). A feature library registers its makers when it
// is installed; the camera entry makes one module per slot from them when it is made, and an absent
// feature for a slot none registered.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "feature/feature_module.h"

namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::feature {

class FeatureCatalogue {
 public:
  using Maker = std::function<std::unique_ptr<FeatureModule>(runtime::Runtime&)>;

  // The feature of the slot from now on; a second maker for a slot replaces the first.
  void Register(std::string_view slot, Maker maker);
  bool Has(std::string_view slot) const;
  // A new module for the slot, or null when no library registered one.
  std::unique_ptr<FeatureModule> Make(std::string_view slot, runtime::Runtime& runtime) const;

 private:
  std::map<std::string, Maker, std::less<>> makers_;
};

}  // namespace glimmora::feature
