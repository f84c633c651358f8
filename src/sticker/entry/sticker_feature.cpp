/*
 * Adapts the runtime's sticker system to the feature-module interface by forwarding each call to
 * it. Initialize has to come before the first Update, because the camera passed on every frame is
 * null until then.
 */
#include "sticker/sticker_features.h"

#include "feature/capabilities.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "sticker/entry/glimmora.h"

namespace glimmora::sticker {
namespace {

class StickerFeature : public feature::FeatureModule, public feature::ViewResizing {
 public:
  explicit StickerFeature(runtime::Runtime& runtime)
      : feature::FeatureModule("glimmora"), runtime_(runtime) {}

  void Initialize(const feature::FeatureSetup& setup) override {
    camera_ = setup.camera;
    Sticker().Initialize(camera_);
  }
  bool LoadConfig(const std::string& configPath) override { return Sticker().LoadConfig(configPath); }
  void Update(double timespan) override { Sticker().Update(timespan, camera_); }
  bool ReleaseResource() override {
    Sticker().ReleaseResource();
    return true;
  }
  void OnResizeView(float width, float height) override { Sticker().OnResizeView(width, height); }

 private:
  // Looked up on each call, so no pointer to the system is kept here.
  sticker::glimmora& Sticker() { return runtime_.Get<sticker::glimmora>(); }

  // Held by reference: the runtime must outlive this feature.
  runtime::Runtime& runtime_;
  std::shared_ptr<render::CameraNode> camera_;
};

}  // namespace

std::unique_ptr<feature::FeatureModule> MakeStickerFeature(runtime::Runtime& runtime) {
  return std::make_unique<StickerFeature>(runtime);
}

}  // namespace glimmora::sticker
