#include "camera/features/lightgame_feature.h"

#include "camera/record_relay.h"
#include "feature/capabilities.h"
#include "minigame/lightgame.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

class LightGameFeature : public feature::FeatureModule, public feature::GameResult {
 public:
  explicit LightGameFeature(runtime::Runtime& runtime)
      : feature::FeatureModule("lightgame"), runtime_(runtime) {}

  void Initialize(const feature::FeatureSetup& setup) override {
    Host().Initialize(setup.camera ? value::Value(setup.camera->node) : value::Value());
  }
  bool LoadConfig(const std::string& configPath) override { return Host().LoadConfig(configPath); }
  void Update(double timespan) override { Host().Update(timespan); }
  bool ReleaseResource() override {
    Host().ReleaseResource();
    return true;
  }
  std::string GetStickerResult() override { return Host().GetStickerResult(); }

 private:
  minigame::lightgame& Host() { return runtime_.Get<minigame::lightgame>(); }

  runtime::Runtime& runtime_;
};

}  // namespace

std::unique_ptr<feature::FeatureModule> MakeLightGameFeature(runtime::Runtime& runtime) {
  // The game hears of recording at once, in the host's call.
  runtime::Runtime* owner = &runtime;
  runtime.Get<RecordRelay>().Set(RecordFeature::MiniGame,
                                 {[owner] { owner->Get<minigame::lightgame>().OnRecordStart(); },
                                  [owner] { owner->Get<minigame::lightgame>().OnRecordStop(); }});
  return std::make_unique<LightGameFeature>(runtime);
}

}  // namespace glimmora::camera
