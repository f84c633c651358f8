#pragma once
// The scripted post-effect filter loader `posteffectfilter`: a package's config.json names a filter
// script, "posteffectfilter": {"script": "ress:...", "config": {...}}; the loader runs it, hands its
// object the layer name (the entry gives "Stylish") and the key's config, and forwards the entry's
// Update, SetShow, filter strength (SetPostEffectStrength) and release (Exit). At most one filter.
//
// A filter object offers Initialize, Update, SetShow, SetPostEffectStrength and Exit; one lacking any
// of them is refused, by name. A script that fails while it runs or in Initialize is logged and the
// load answers false (an object whose Initialize failed is still exited).
#include <string>

#include "feature/capabilities.h"
#include "feature/feature_module.h"
#include "feature/operations.h"
#include "filter/contract_script.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::filter {

class PostEffectFilterLoader : public feature::FeatureModule,
                               public feature::Showing,
                               public feature::FilterStrengthOperations {
 public:
  // The most entries the config of a package's posteffectfilter holds (docs/formats.md).
  static constexpr std::size_t kMostEntries = 64;

  explicit PostEffectFilterLoader(runtime::Runtime& runtime);

  void Initialize(const feature::FeatureSetup& setup) override;
  bool LoadConfig(const std::string& configPath) override;
  void Update(double timespan) override;
  bool ReleaseResource() override;
  void SetShow(bool show) override;
  void SetFilterStrength(double strength) override;

  bool Holding() const { return filter_.held(); }

 private:
  runtime::Runtime& runtime_;
  std::string cameraLayer_;
  ContractScript filter_;
  std::string script_;
  value::Value config_;
};

}  // namespace glimmora::filter
