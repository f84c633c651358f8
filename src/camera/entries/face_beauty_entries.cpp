// The face-beauty entries of `main` over the FaceBeauty driver on the "FaceBeautify" layer, and its
// per-frame update, which the frame loop runs through the feature's slot.
#include "camera/beauty/face_beauty.h"
#include "camera/camera_entry.h"
#include "camera/entries/loadable_feature.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

constexpr std::string_view kLayer = "FaceBeautify";

FaceBeauty& Driver(CameraEntry& entry) {
  return entry.Runtime().Get<FaceBeauty>();
}

// UpdateFaceBeauty: an invalid frame switches the layer off; a valid one renders, and the layer's
// first quad is off for the frame when the pass rendered, on when it did not.
class FaceBeautyFrame : public FeatureModule {
 public:
  explicit FaceBeautyFrame(CameraEntry& entry) : FeatureModule("FaceBeauty"), entry_(entry) {}
  void Update(double timespan) override {
    if (!entry_.State().facebeautyloaded) return;
    render::RenderQueue& queue = Queue(entry_);
    if (!Driver(entry_).PreUpdate(timespan)) {
      queue.Deactivate(kLayer);
      return;
    }
    if (!queue.IsActive(kLayer).value_or(false)) queue.Activate(kLayer);
    const bool rendered =
        Driver(entry_).Update(LayerSequence(entry_, kLayer), queue.GetLinkedTexture(kLayer));
    if (std::shared_ptr<render::CameraNode> camera = queue.GetCamera(kLayer)) camera->Activate();
    queue.ChangeLayerQuadThisFrame(kLayer, !rendered);
  }

 private:
  CameraEntry& entry_;
};

LoadableFeature FaceBeautyLoad() {
  return {
      .layer = kLayer,
      .loaded = &EntryState::facebeautyloaded,
      .loading = &EntryState::facebeautyloading,
      .create =
          [](CameraEntry& entry) { Driver(entry).Create(LayerSequence(entry, kLayer), EffectScene(entry)); },
      .destroy = [](CameraEntry& entry) { Driver(entry).Destroy(); },
      .loadCallLog = "Load FaceBeauty"};
}

}  // namespace

void BindFaceBeautyEntries(CameraEntry& entry) {
  entry.Features().Install(Feature::FaceBeauty, std::make_unique<FaceBeautyFrame>(entry));
  BindLoadEntries(entry, FaceBeautyLoad(), "LoadFaceBeauty", "UnLoadFaceBeauty");
  BindStrengthEntry(entry, "SetStrengthForFaceBeauty", "LoadFaceBeauty",
                    [](CameraEntry& main, const value::Values& args) {
                      return Driver(main).SetBeautyStrength(IntegerArg(args, 0), NumberArg(args, 1));
                    });
  BindShowEntry(entry, "SetShowFaceBeauty", &EntryState::facebeautyloaded,
                [](CameraEntry& main, bool show) { Driver(main).SetShow(show); });
}

}  // namespace glimmora::camera
