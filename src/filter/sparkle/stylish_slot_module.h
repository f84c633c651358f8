#pragma once
// StylishSlotModule: what the sparkle and line modules of the camera entry's stylish slots share:
// their services, the entry's layer they draw on (kept by Initialize, which also forgets what was
// loaded), whether a package is loaded, and the reading of the package's section of the module,
// `{"<key>": {"config": {...}}}`, with the package folder it loads its files from.
#include <optional>
#include <string>

#include "feature/capabilities.h"
#include "feature/feature_module.h"
#include "filter/sparkle/stylish_services.h"
#include "value/value.h"

namespace glimmora::filter {

class StylishSlotModule : public feature::FeatureModule, public feature::Showing {
 public:
  void Initialize(const feature::FeatureSetup& setup) override;
  bool Loaded() const { return initialized_; }

 protected:
  StylishSlotModule(std::string name, StylishSlotServices services)
      : feature::FeatureModule(std::move(name)), services_(std::move(services)) {}

  struct PackageSection {
    value::TablePtr section;  // the module's key
    value::TablePtr config;   // its "config"
    std::string folder;       // the config file's package folder
  };
  // None when the file is no table, the key or its "config" is no table, or the path has no package
  // folder.
  static std::optional<PackageSection> ReadPackageSection(const std::string& configPath, const char* key);
  // The package folder made absolute and set as the file service's resource path; none when the file
  // service cannot place it.
  std::optional<std::string> EnterPackageFolder(const std::string& folder);

  StylishSlotServices services_;
  std::string cameraLayer_;
  bool initialized_ = false;
};

}  // namespace glimmora::filter
