/*
 * Adapts two runtime-owned objects to the feature interface, so the features hold references and
 * own nothing. Each constructor fetches its object from the runtime and gives it a collector
 * before any load can happen; Initialize then passes on the layer and the resource type. The comic
 * sticker's remaining calls are forwarded unchanged.
 */
#include "scenefx/editor_scene_feature.h"

#include "feature/capabilities.h"
#include "feature/script_garbage.h"
#include "runtime/runtime.h"
#include "scenefx/detect_magic.h"
#include "scenefx/editor_scene_manager.h"

namespace glimmora::scenefx {
namespace {

// The service is looked up when the callback runs, not when it is made, so making a feature does
// not need it yet. The runtime is captured by reference and has to outlive whoever keeps the
// callback.
std::function<void()> CollectorOf(runtime::Runtime& runtime) {
  return [&runtime] { runtime.Get<feature::ScriptGarbage>().Collect(); };
}

class EditorSceneFeature : public feature::FeatureModule {
 public:
  explicit EditorSceneFeature(runtime::Runtime& runtime)
      : feature::FeatureModule("editorscenemanager"), manager_(runtime.Get<scenefx::EditorSceneManager>()) {
    manager_.SetGarbageCollector(CollectorOf(runtime));
  }

  void Initialize(const feature::FeatureSetup& setup) override {
    manager_.Initialize(setup.layer, static_cast<int>(setup.resourceType));
  }

 private:
  scenefx::EditorSceneManager& manager_;
};

class DetectMagicFeature : public feature::FeatureModule, public feature::StagedSticker {
 public:
  explicit DetectMagicFeature(runtime::Runtime& runtime)
      : feature::FeatureModule("detectmagic"), comic_(runtime.Get<scenefx::DetectMagic>()) {
    comic_.SetGarbageCollector(CollectorOf(runtime));
  }

  void Initialize(const feature::FeatureSetup& setup) override {
    comic_.Initialize(setup.layer, static_cast<int>(setup.resourceType));
  }
  bool LoadConfig(const std::string& configPath) override { return comic_.LoadConfig(configPath); }
  void Update(double timespan) override { comic_.Update(timespan); }
  // Answers true whatever the release did, since the call it forwards to gives no result used
  // here.
  bool ReleaseResource() override {
    comic_.ReleaseResource();
    return true;
  }
  std::optional<bool> ResetStickerEffect() override { return comic_.ResetStickerEffect(); }
  bool ResetTimeline() override { return comic_.ResetTimeline(); }

 private:
  scenefx::DetectMagic& comic_;
};

}  // namespace

std::unique_ptr<feature::FeatureModule> MakeEditorSceneFeature(runtime::Runtime& runtime) {
  return std::make_unique<EditorSceneFeature>(runtime);
}

std::unique_ptr<feature::FeatureModule> MakeDetectMagicFeature(runtime::Runtime& runtime) {
  return std::make_unique<DetectMagicFeature>(runtime);
}

}  // namespace glimmora::scenefx
