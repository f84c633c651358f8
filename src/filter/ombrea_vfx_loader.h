#pragma once
// The scripted video-effect loader `ombreavfx`: a package's config.json names an effect script,
// "ombreavfx": {"script": "scrs:ombreavfx/displacemain", "config": {...}}; the loader runs it, hands
// its object the layer name (the entry gives "Output") and the key's config, and forwards Update,
// SetShow and release (Exit). Its load answer is ORed into the package's.
//
// Its four refusals are information ("ombreavfx:LoadConfig failed 1" .. "4"): no document, no key (the
// ordinary package), no script, a script that cannot be read or compiled. A script that fails while it
// runs or in Initialize is logged as an error and the load answers false.
#include <string>

#include "feature/capabilities.h"
#include "feature/feature_module.h"
#include "filter/contract_script.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::filter {

class OmbreaVfxLoader : public feature::FeatureModule, public feature::Showing {
 public:
  explicit OmbreaVfxLoader(runtime::Runtime& runtime);

  void Initialize(const feature::FeatureSetup& setup) override;
  bool LoadConfig(const std::string& configPath) override;
  void Update(double timespan) override;
  bool ReleaseResource() override;
  void SetShow(bool show) override;

  bool Holding() const { return effect_.held(); }

 private:
  runtime::Runtime& runtime_;
  std::string cameraLayer_;
  ContractScript effect_;
  std::string script_;
  value::Value config_;
};

}  // namespace glimmora::filter
