// The face-beauty entries of `main` over the FaceBeauty driver on the "FaceBeautify" layer, and its
// per-frame update, which the frame loop runs through the feature's slot.
#include "camera/beauty/face_beauty.h"
#include "camera/camera_entry.h"
#include "camera/entries/entry_parts.h"
#include "camera/frame_steps.h"
#include "core/logging.h"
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

core::Values LoadFaceBeauty(CameraEntry& entry) {
  core::LOG("Load FaceBeauty");
  EntryState& state = entry.State();
  if (state.facebeautyloading) return Answer(false);
  if (state.facebeautyloaded) return Answer(true);
  state.facebeautyloading = true;
  FlagReset loading{state.facebeautyloading};
  ActivateLayer(entry, kLayer);
  Driver(entry).Create(LayerSequence(entry, kLayer), EffectScene(entry));
  state.facebeautyloaded = true;
  return Answer(true);
}

core::Values UnLoadFaceBeauty(CameraEntry& entry) {
  EntryState& state = entry.State();
  if (state.facebeautyloading) return Answer(false);
  if (state.facebeautyloaded) {
    Driver(entry).Destroy();
    Queue(entry).Deactivate(kLayer);
    CollectGarbage(entry);
    state.facebeautyloaded = false;
  }
  return Answer(true);
}

}  // namespace

void BindFaceBeautyEntries(CameraEntry& entry) {
  entry.Features().Install(Feature::FaceBeauty, std::make_unique<FaceBeautyFrame>(entry));
  entry.Bind("LoadFaceBeauty", [&entry](const core::Values&) { return LoadFaceBeauty(entry); });
  entry.Bind("UnLoadFaceBeauty", [&entry](const core::Values&) { return UnLoadFaceBeauty(entry); });
  entry.Bind("SetStrengthForFaceBeauty", [&entry](const core::Values& args) {
    if (!AnsweredTrue(entry.CallEntry("LoadFaceBeauty"))) return Answer(false);
    return Answer(Driver(entry).SetBeautyStrength(IntegerArg(args, 0), NumberArg(args, 1)));
  });
  entry.Bind("SetShowFaceBeauty", [&entry](const core::Values& args) {
    if (!entry.State().facebeautyloaded) return Answer(false);
    Driver(entry).SetShow(core::Arg(args, 0).truthy());
    return Answer(true);
  });
}

}  // namespace glimmora::camera
