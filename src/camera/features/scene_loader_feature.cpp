#include "camera/features/scene_loader_feature.h"

#include "camera/record_relay.h"
#include "feature/capabilities.h"
#include "feature/operations.h"
#include "runtime/runtime.h"
#include "scenefx/scene_loader.h"

namespace glimmora::camera {
namespace {

class SceneLoaderFeature : public feature::FeatureModule,
                           public feature::SceneHolding,
                           public feature::SceneSwitchOperations {
 public:
  explicit SceneLoaderFeature(runtime::Runtime& runtime)
      : feature::FeatureModule("SceneLoader"), loader_(runtime.Get<scenefx::SceneLoader>()) {}

  void Initialize(const feature::FeatureSetup&) override { loader_.Initialize(); }
  bool LoadConfig(const std::string& configPath) override { return loader_.LoadAsSticker(configPath); }
  void Update(double timespan) override { loader_.UpdateSticker(timespan); }
  bool ReleaseResource() override { return loader_.ReleaseSticker(); }
  void ReleaseAllResource() override { loader_.ReleaseAllResource(); }
  bool HoldsStickerScene() const override { return loader_.loadSticker(); }
  void EnableScenes(bool enable) override { loader_.EnableScenes(enable); }

 private:
  scenefx::SceneLoader& loader_;
};

}  // namespace

std::unique_ptr<feature::FeatureModule> MakeSceneLoaderFeature(runtime::Runtime& runtime) {
  scenefx::SceneLoader* loader = &runtime.Get<scenefx::SceneLoader>();
  runtime.Get<RecordRelay>().Set(RecordFeature::StickerScene,
                                 {[loader] { loader->OnRecordStartSticker(); }, {}});
  return std::make_unique<SceneLoaderFeature>(runtime);
}

}  // namespace glimmora::camera
