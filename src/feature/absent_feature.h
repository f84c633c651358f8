#pragma once
// AbsentFeature: the module of a feature this build does not hold, in the feature's slot. It answers
// as a feature does for a package without its keys (LoadConfig's answer is the slot's: false for the
// scripted video effects, true for every other), and a package that holds one of its keys is told, once
// per load, that the feature is not built and the key ignored.
#include <string>
#include <vector>

#include "feature/feature_module.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::feature {

class AbsentFeature : public FeatureModule {
 public:
  AbsentFeature(runtime::Runtime& runtime, std::string name, bool loadAnswer,
                std::vector<std::string> packageKeys);
  bool LoadConfig(const std::string& configPath) override;

 private:
  runtime::Runtime& runtime_;
  bool loadAnswer_;
  std::vector<std::string> packageKeys_;
};

}  // namespace glimmora::feature
