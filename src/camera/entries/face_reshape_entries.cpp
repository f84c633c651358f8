// The face-reshape entries of `main` over the FaceReshape driver on the "FaceLift" layer (shared with
// the face lift), and its per-frame update, which the frame loop runs through the feature's slot
// while a face-lift version above 0 routes the face lift here.
#include "camera/beauty/face_reshape.h"
#include "camera/camera_entry.h"
#include "camera/entries/entry_parts.h"
#include "camera/frame_steps.h"
#include "core/logging.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

constexpr std::string_view kLayer = "FaceLift";

FaceReshape& Driver(CameraEntry& entry) {
  return entry.Runtime().Get<FaceReshape>();
}

// UpdateFaceReshape: an invalid frame changes nothing; a valid one renders with the layer on.
class FaceReshapeFrame : public FeatureModule {
 public:
  explicit FaceReshapeFrame(CameraEntry& entry) : FeatureModule("FaceReshape"), entry_(entry) {}
  void Update(double timespan) override {
    if (!entry_.State().facereshapeloaded || entry_.State().facereshapeversion <= 0) return;
    if (!Driver(entry_).PreUpdate(timespan)) return;
    render::RenderQueue& queue = Queue(entry_);
    if (!queue.IsActive(kLayer).value_or(false)) queue.Activate(kLayer);
    Driver(entry_).Update(queue.GetLinkedTexture(kLayer), LayerSequence(entry_, kLayer));
    if (std::shared_ptr<render::CameraNode> camera = queue.GetCamera(kLayer)) camera->Activate();
  }

 private:
  CameraEntry& entry_;
};

core::Values LoadFaceReshape(CameraEntry& entry) {
  EntryState& state = entry.State();
  if (state.facereshapeloading) return Answer(false);
  if (state.facereshapeloaded) return Answer(true);
  core::LOG("Load FaceReshape ");
  state.facereshapeloading = true;
  FlagReset loading{state.facereshapeloading};
  ActivateLayer(entry, kLayer);
  Driver(entry).Create(LayerSequence(entry, kLayer), EffectScene(entry), std::make_shared<ReshapeManager>());
  state.facereshapeloaded = true;
  return Answer(true);
}

core::Values UnLoadFaceReshape(CameraEntry& entry) {
  EntryState& state = entry.State();
  if (state.facereshapeloading) return Answer(false);
  if (state.facereshapeloaded) {
    Driver(entry).Destroy();
    Queue(entry).Deactivate(kLayer);
    CollectGarbage(entry);
    state.facereshapeloaded = false;
  }
  state.facereshapeversion = 0;
  return Answer(true);
}

}  // namespace

void BindFaceReshapeEntries(CameraEntry& entry) {
  entry.Features().Install(Feature::FaceReshape, std::make_unique<FaceReshapeFrame>(entry));
  entry.Bind("LoadFaceReshape", [&entry](const core::Values&) { return LoadFaceReshape(entry); });
  entry.Bind("UnLoadFaceReshape", [&entry](const core::Values&) { return UnLoadFaceReshape(entry); });
  entry.Bind("SetFaceReshapeStrengthWithType", [&entry](const core::Values& args) {
    if (!AnsweredTrue(entry.CallEntry("LoadFaceReshape"))) return Answer(false);
    return Answer(Driver(entry).SetFaceReshapeStrengthWithType(IntegerArg(args, 0), NumberArg(args, 1)));
  });
  entry.Bind("SetShowFaceReshape", [&entry](const core::Values& args) {
    if (!entry.State().facereshapeloaded) return Answer(false);
    Driver(entry).SetShow(core::Arg(args, 0).truthy());
    return Answer(true);
  });
}

}  // namespace glimmora::camera
