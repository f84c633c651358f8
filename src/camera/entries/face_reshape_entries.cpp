// The face-reshape entries of `main` over the FaceReshape driver on the "FaceLift" layer (shared with
// the face lift), and its per-frame update, which the frame loop runs through the feature's slot
// while a face-lift version above 0 routes the face lift here.
#include "camera/beauty/face_reshape.h"
#include "camera/camera_entry.h"
#include "camera/entries/loadable_feature.h"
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

LoadableFeature FaceReshapeLoad() {
  return {.layer = kLayer,
          .loaded = &EntryState::facereshapeloaded,
          .loading = &EntryState::facereshapeloading,
          .create =
              [](CameraEntry& entry) {
                Driver(entry).Create(LayerSequence(entry, kLayer), EffectScene(entry),
                                     std::make_shared<ReshapeManager>());
              },
          .destroy = [](CameraEntry& entry) { Driver(entry).Destroy(); },
          .startLog = "Load FaceReshape "};
}

}  // namespace

void BindFaceReshapeEntries(CameraEntry& entry) {
  entry.Features().Install(Feature::FaceReshape, std::make_unique<FaceReshapeFrame>(entry));
  const LoadableFeature reshape = FaceReshapeLoad();
  entry.Bind("LoadFaceReshape",
             [&entry, reshape](const value::Values&) { return LoadFeature(entry, reshape); });
  // An unload that gets past the loading check ends the face lift's routing to the reshape.
  entry.Bind("UnLoadFaceReshape", [&entry, reshape](const value::Values&) {
    value::Values answer = UnloadFeature(entry, reshape);
    if (AnsweredTrue(answer)) entry.State().facereshapeversion = 0;
    return answer;
  });
  BindStrengthEntry(entry, "SetFaceReshapeStrengthWithType", "LoadFaceReshape",
                    [](CameraEntry& main, const value::Values& args) {
                      return Driver(main).SetFaceReshapeStrengthWithType(IntegerArg(args, 0),
                                                                         NumberArg(args, 1));
                    });
  BindShowEntry(entry, "SetShowFaceReshape", &EntryState::facereshapeloaded,
                [](CameraEntry& main, bool show) { Driver(main).SetShow(show); });
}

}  // namespace glimmora::camera
