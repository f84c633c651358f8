/*
 * Presents the scene loader as a feature module that plays the sticker role. Load, update, release
 * and recording calls go to the loader's sticker functions, while enabling scenes and releasing
 * everything act on the loader as a whole.
 */
#include "camera/features/scene_loader_feature.h"

#include "feature/capabilities.h"
#include "feature/operations.h"
#include "runtime/runtime.h"
#include "scenefx/scene_loader.h"

namespace glimmora::camera {
namespace {

class SceneLoaderFeature : public feature::FeatureModule,
                           public feature::SceneHolding,
                           public feature::SceneSwitchOperations,
                           public feature::RecordingAware {
 public:
  explicit SceneLoaderFeature(runtime::Runtime& runtime)
      : feature::FeatureModule("SceneLoader"), loader_(runtime.Get<scenefx::SceneLoader>()) {}

  // The set-up is ignored, as the loader's Initialize takes neither a camera nor a layer.
  void Initialize(const feature::FeatureSetup&) override { loader_.Initialize(); }
  bool LoadConfig(const std::string& configPath) override { return loader_.LoadAsSticker(configPath); }
  void Update(double timespan) override { loader_.UpdateSticker(timespan); }
  // Gives up the sticker scene only and passes on the loader's answer; ReleaseAllResource below is
  // the wider release.
  bool ReleaseResource() override { return loader_.ReleaseSticker(); }
  void ReleaseAllResource() override { loader_.ReleaseAllResource(); }
  // A query despite its name: loadSticker() takes no path and its result is the answer.
  bool HoldsStickerScene() const override { return loader_.loadSticker(); }
  void EnableScenes(bool enable) override { loader_.EnableScenes(enable); }
  // The sticker scene hears of recording.
  void OnRecordStart() override { loader_.OnRecordStartSticker(); }
  void OnRecordStop() override { loader_.OnRecordStopSticker(); }

 private:
  scenefx::SceneLoader& loader_;
};

}  // namespace

std::unique_ptr<feature::FeatureModule> MakeSceneLoaderFeature(runtime::Runtime& runtime) {
  return std::make_unique<SceneLoaderFeature>(runtime);
}

}  // namespace glimmora::camera
