// The skin-smoothing entries of `main` over the SkinSmooth driver on the "SkinSmooth" layer, and its
// per-frame update, which the frame loop runs through the feature's slot.
#include "camera/beauty/skin_smooth.h"
#include "camera/camera_entry.h"
#include "camera/entries/entry_parts.h"
#include "camera/frame_steps.h"
#include "core/logging.h"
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

core::Values LoadSkinSmooth(CameraEntry& entry) {
  EntryState& state = entry.State();
  if (state.skinsmoothloading) return Answer(false);
  if (state.skinsmoothloaded) return Answer(true);
  core::LOG("Start Load SkinSmooth");
  state.skinsmoothloading = true;
  FlagReset loading{state.skinsmoothloading};
  ActivateLayer(entry, kLayer);
  Driver(entry).Create(LayerSequence(entry, kLayer), EffectScene(entry));
  state.skinsmoothloaded = true;
  core::LOG("End Load SkinSmooth");
  return Answer(true);
}

core::Values UnLoadSkinSmooth(CameraEntry& entry) {
  core::LOG("Unload SkinSmooth");
  EntryState& state = entry.State();
  if (state.skinsmoothloading) return Answer(false);
  if (state.skinsmoothloaded) {
    Driver(entry).Destroy();
    Queue(entry).Deactivate(kLayer);
    CollectGarbage(entry);
    state.skinsmoothloaded = false;
  }
  return Answer(true);
}

}  // namespace

void BindSkinSmoothEntries(CameraEntry& entry) {
  entry.Features().Install(Feature::SkinSmooth, std::make_unique<SkinSmoothFrame>(entry));
  entry.Bind("LoadSkinSmooth", [&entry](const core::Values&) { return LoadSkinSmooth(entry); });
  entry.Bind("UnLoadSkinSmooth", [&entry](const core::Values&) { return UnLoadSkinSmooth(entry); });
  entry.Bind("SetStrengthForSkinSmooth", [&entry](const core::Values& args) {
    if (!AnsweredTrue(entry.CallEntry("LoadSkinSmooth"))) return Answer(false);
    return Answer(Driver(entry).SetSkinSmoothStrength(NumberArg(args, 0)));
  });
  entry.Bind("SetMeanSkinRGBForSkinSmooth", [&entry](const core::Values& args) {
    return Answer(
        Driver(entry).SetMeanSkinRGBColor(NumberArg(args, 0), NumberArg(args, 1), NumberArg(args, 2)));
  });
  entry.Bind("SetShowSkinSmooth", [&entry](const core::Values& args) {
    if (!entry.State().skinsmoothloaded) return Answer(false);
    Driver(entry).SetShow(core::Arg(args, 0).truthy());
    return Answer(true);
  });
}

}  // namespace glimmora::camera
