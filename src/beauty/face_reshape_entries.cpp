// The face-reshape entries of `main` over the runtime's face-reshape driver on the "FaceLift" layer (shared
// with the face lift), and its per-frame update, which the frame loop runs through the feature's slot while a
// face-lift version above 0 routes the face lift here.
#include "beauty/beauty_features.h"
#include "beauty/face_reshape_driver.h"
#include "feature/capabilities.h"
#include "feature/entry_steps.h"
#include "feature/host_entries.h"
#include "feature/loadable_feature.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/bound_value.h"

namespace glimmora::beauty {
namespace {

constexpr std::string_view kLayer = "FaceLift";

FaceReshapeDriver& Driver(feature::HostEntries& entry) {
  return entry.Runtime().Get<FaceReshapeDrivers>().Driver();
}

// UpdateFaceReshape: an invalid frame changes nothing; a valid one renders with the layer on.
class FaceReshapeFrame : public feature::FeatureModule, public feature::EntryServing {
 public:
  FaceReshapeFrame() : feature::FeatureModule("FaceReshape") {}
  void BindEntries(feature::HostEntries& entry) override;
  void Update(double timespan) override {
    if (!entry_) return;
    feature::HostEntries& entry = *entry_;
    if (!entry.State().facereshapeloaded || entry.State().facereshapeversion <= 0) return;
    if (!Driver(entry).PreUpdate(timespan)) return;
    render::RenderQueue& queue = Queue(entry);
    if (!queue.IsActive(kLayer).value_or(false)) queue.Activate(kLayer);
    Driver(entry).Update(queue.GetLinkedTexture(kLayer), LayerSequence(entry, kLayer));
    if (std::shared_ptr<render::CameraNode> camera = queue.GetCamera(kLayer)) camera->Activate();
  }

 private:
  feature::HostEntries* entry_ = nullptr;
};

feature::LoadableFeature FaceReshapeLoad() {
  return {.layer = kLayer,
          .loaded = &feature::EntryState::facereshapeloaded,
          .loading = &feature::EntryState::facereshapeloading,
          .create =
              [](feature::HostEntries& entry) {
                Driver(entry).Create(LayerSequence(entry, kLayer), EffectScene(entry));
              },
          .destroy = [](feature::HostEntries& entry) { Driver(entry).Destroy(); },
          .startLog = "Load FaceReshape "};
}

}  // namespace

void FaceReshapeFrame::BindEntries(feature::HostEntries& entry) {
  entry_ = &entry;
  const feature::LoadableFeature reshape = FaceReshapeLoad();
  entry.Bind(feature::Entry::LoadFaceReshape,
             [&entry, reshape](const value::Values&) { return feature::LoadFeature(entry, reshape); });
  // An unload that gets past the loading check ends the face lift's routing to the reshape.
  entry.Bind(feature::Entry::UnLoadFaceReshape, [&entry, reshape](const value::Values&) {
    value::Values answer = feature::UnloadFeature(entry, reshape);
    if (feature::AnsweredTrue(answer)) entry.State().facereshapeversion = 0;
    return answer;
  });
  feature::BindStrengthEntry(entry, feature::Entry::SetFaceReshapeStrengthWithType,
                             feature::Entry::LoadFaceReshape,
                             [](feature::HostEntries& main, const value::Values& args) {
                               feature::HostInteger type;  // (type, strength)
                               double strength = 0;
                               value::Unpack(args, type, strength);
                               return Driver(main).SetFaceReshapeStrengthWithType(type.value, strength);
                             });
  feature::BindShowEntry(entry, feature::Entry::SetShowFaceReshape, &feature::EntryState::facereshapeloaded,
                         [](feature::HostEntries& main, bool show) { Driver(main).SetShow(show); });
}

std::unique_ptr<feature::FeatureModule> MakeFaceReshapeFeature() {
  return std::make_unique<FaceReshapeFrame>();
}

}  // namespace glimmora::beauty
