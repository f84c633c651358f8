/*
 * Puts the runtime's mini-game host behind the feature interface, with its result text and
 * recording calls offered as capabilities. Calls go straight through to the host, which holds the
 * game's state; the adapter itself keeps only the runtime.
 */
#include "camera/features/lightgame_feature.h"

#include "feature/capabilities.h"
#include "minigame/lightgame.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

// The game hears of recording at once, in the host's call.
class LightGameFeature : public feature::FeatureModule,
                         public feature::GameResult,
                         public feature::RecordingAware {
 public:
  explicit LightGameFeature(runtime::Runtime& runtime)
      : feature::FeatureModule("lightgame"), runtime_(runtime) {}

  void Initialize(const feature::FeatureSetup& setup) override {
    // Without a camera in the set-up the host gets an empty value, which avoids reading node
    // through a null pointer.
    Host().Initialize(setup.camera ? value::Value(setup.camera->node) : value::Value());
  }
  bool LoadConfig(const std::string& configPath) override { return Host().LoadConfig(configPath); }
  void Update(double timespan) override { Host().Update(timespan); }
  bool ReleaseResource() override {
    // The host's release gives no answer that is used, so the feature reports true.
    Host().ReleaseResource();
    return true;
  }
  std::string GetStickerResult() override { return Host().GetStickerResult(); }
  void OnRecordStart() override { Host().OnRecordStart(); }
  void OnRecordStop() override { Host().OnRecordStop(); }

 private:
  // Fetched at each use, so constructing the feature does not yet ask the runtime for the game.
  minigame::lightgame& Host() { return runtime_.Get<minigame::lightgame>(); }

  runtime::Runtime& runtime_;
};

}  // namespace

std::unique_ptr<feature::FeatureModule> MakeLightGameFeature(runtime::Runtime& runtime) {
  return std::make_unique<LightGameFeature>(runtime);
}

}  // namespace glimmora::camera
