#include "camera/features/scene_loader_feature.h"

#include "camera/features/feature_operations.h"
#include "camera/record_relay.h"
#include "runtime/runtime.h"
#include "scenefx/scene_loader.h"

namespace glimmora::camera {
namespace {

class SceneLoaderFeature : public FeatureModule, public SceneSwitchOperations {
 public:
  explicit SceneLoaderFeature(runtime::Runtime& runtime)
      : FeatureModule("SceneLoader"), loader_(runtime.Get<scenefx::SceneLoader>()) {}

  void Initialize(const FeatureSetup&) override { loader_.Initialize(); }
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

std::unique_ptr<FeatureModule> MakeSceneLoaderFeature(runtime::Runtime& runtime) {
  scenefx::SceneLoader* loader = &runtime.Get<scenefx::SceneLoader>();
  runtime.Get<RecordRelay>().Set(RecordFeature::StickerScene,
                                 {[loader] { loader->OnRecordStartSticker(); }, {}});
  return std::make_unique<SceneLoaderFeature>(runtime);
}

}  // namespace glimmora::camera
