/*
 * Adapts pupilmanager to the feature module interface, owning one manager by value and forwarding
 * each call to it.
 */
#include "sticker/sticker_features.h"

#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "sticker/pupil/pupil_manager.h"

namespace glimmora::sticker {
namespace {

class PupilFeature : public feature::FeatureModule {
 public:
  explicit PupilFeature(runtime::Runtime& runtime)
      : feature::FeatureModule("pupilmanager"), manager_(runtime) {}

  // Only the camera is taken from the setup; the manager keeps it for the pairs that LoadConfig
  // makes later, so this must run first.
  void Initialize(const feature::FeatureSetup& setup) override { manager_.Initialize(setup.camera); }
  bool LoadConfig(const std::string& configPath) override { return manager_.LoadConfig(configPath); }
  void Update(double timespan) override { manager_.Update(timespan); }
  // The manager's release returns nothing, so success is reported unconditionally.
  bool ReleaseResource() override {
    manager_.ReleaseResource();
    return true;
  }

 private:
  sticker::pupilmanager manager_;
};

}  // namespace

std::unique_ptr<feature::FeatureModule> MakePupilFeature(runtime::Runtime& runtime) {
  return std::make_unique<PupilFeature>(runtime);
}

}  // namespace glimmora::sticker
