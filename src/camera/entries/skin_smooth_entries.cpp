// The skin-smoothing entries of `main` over the SkinSmooth driver on the "SkinSmooth" layer, and its
// per-frame update, which the frame loop runs through the feature's slot.
#include "camera/beauty/skin_smooth.h"
#include "camera/camera_entry.h"
#include "camera/entries/loadable_feature.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

constexpr std::string_view kLayer = "SkinSmooth";

SkinSmooth& Driver(CameraEntry& entry) {
  return entry.Runtime().Get<SkinSmooth>();
}

// UpdateSkinSmooth: while the driver works the layer is on and its first quad off for the frame;
// a driver that stops working is disabled and its layer switched off.
class SkinSmoothFrame : public FeatureModule {
 public:
  explicit SkinSmoothFrame(CameraEntry& entry) : FeatureModule("SkinSmooth"), entry_(entry) {}
  void Update(double timespan) override {
    if (!entry_.State().skinsmoothloaded) return;
    render::RenderQueue& queue = Queue(entry_);
    if (!Driver(entry_).IsWorking()) {
      Driver(entry_).Disable();
      queue.Deactivate(kLayer);
      return;
    }
    if (!queue.IsActive(kLayer).value_or(false)) queue.Activate(kLayer);
    Driver(entry_).Update(timespan, LayerSequence(entry_, kLayer), queue.GetLinkedTexture(kLayer));
    if (std::shared_ptr<render::CameraNode> camera = queue.GetCamera(kLayer)) camera->Activate();
    queue.ChangeLayerQuadThisFrame(kLayer, false);
  }

 private:
  CameraEntry& entry_;
};

LoadableFeature SkinSmoothLoad() {
  return {
      .layer = kLayer,
      .loaded = &EntryState::skinsmoothloaded,
      .loading = &EntryState::skinsmoothloading,
      .create =
          [](CameraEntry& entry) { Driver(entry).Create(LayerSequence(entry, kLayer), EffectScene(entry)); },
      .destroy = [](CameraEntry& entry) { Driver(entry).Destroy(); },
      .startLog = "Start Load SkinSmooth",
      .endLog = "End Load SkinSmooth",
      .unloadCallLog = "Unload SkinSmooth"};
}

}  // namespace

void BindSkinSmoothEntries(CameraEntry& entry) {
  entry.Features().Install(Feature::SkinSmooth, std::make_unique<SkinSmoothFrame>(entry));
  BindLoadEntries(entry, SkinSmoothLoad(), "LoadSkinSmooth", "UnLoadSkinSmooth");
  BindStrengthEntry(entry, "SetStrengthForSkinSmooth", "LoadSkinSmooth",
                    [](CameraEntry& main, const value::Values& args) {
                      return Driver(main).SetSkinSmoothStrength(NumberArg(args, 0));
                    });
  entry.Bind("SetMeanSkinRGBForSkinSmooth", [&entry](const value::Values& args) {
    return Answer(
        Driver(entry).SetMeanSkinRGBColor(NumberArg(args, 0), NumberArg(args, 1), NumberArg(args, 2)));
  });
  BindShowEntry(entry, "SetShowSkinSmooth", &EntryState::skinsmoothloaded,
                [](CameraEntry& main, bool show) { Driver(main).SetShow(show); });
}

}  // namespace glimmora::camera
