#pragma once
// The filter loader `filter`: runs the filter main scripts that packages carry on the camera of its
// layer (the entry gives "Output"). A package's config.json names the script under
// "filter": {"mainscript": "filter/xmain.lua", ...}; older packages that carry their own copy of a
// script the runtime ships are redirected to the built-in copy (by the script's name, and for the
// dolly zoom by a marker shader in the package), the package folder staying the resource folder.
//
// A main script yields an object with Initialize(camera, rootconfig), Update(dt) (dt at most 1/15 s),
// optional OnRecordStart() and OnRecordStop() (told when the host starts and stops a recording) and Exit().
// Loads add up: every loaded script is updated and exited. While loaded, the package folder stands first on
// the script host's module search path.
//
// Sound behaviour beyond the loader's own steps: the main script must lie inside the package (or a
// built-in root); a script that fails while it runs or in Initialize is logged and the load answers
// false (an object whose Initialize failed is still exited); a failing Update is logged and the frame
// goes on.
#include <string>
#include <vector>

#include "feature/capabilities.h"
#include "feature/feature_module.h"
#include "filter/contract_script.h"
#include "runtime/runtime_fwd.h"
#include "script/package_search_path.h"

namespace glimmora::filter {

inline constexpr double kMaxFilterTimespan = 1.0 / 15.0;

class FilterLoader : public feature::FeatureModule, public feature::RecordingAware {
 public:
  explicit FilterLoader(runtime::Runtime& runtime);

  void Initialize(const feature::FeatureSetup& setup) override;
  bool LoadConfig(const std::string& configPath) override;
  void Update(double timespan) override;
  bool ReleaseResource() override;
  void OnRecordStart() override;
  void OnRecordStop() override;

  const std::string& filtername() const { return filtername_; }
  std::size_t LoadedScripts() const { return filtertable_.size(); }

  // The root folder the main script is loaded from: a built-in one for the scripts the runtime
  // ships, else `root` (the package folder with its "/").
  std::string CheckReplace(const std::string& root, const std::string& mainscript) const;

 private:
  runtime::Runtime& runtime_;
  std::string cameraLayer_;
  std::vector<ContractScript> filtertable_;
  std::string filtername_;
  script::PackageSearchPath originPackagePath_;
};

}  // namespace glimmora::filter
