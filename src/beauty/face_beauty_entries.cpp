// The face-beauty entries of `main` over the FaceBeauty driver on the "FaceBeautify" layer, and its
// per-frame update, which the frame loop runs through the feature's slot.
#include "beauty/beauty_features.h"
#include "beauty/face_beauty.h"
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

constexpr std::string_view kLayer = "FaceBeautify";

FaceBeauty& Driver(feature::HostEntries& entry) {
  return entry.Runtime().Get<FaceBeauty>();
}

// UpdateFaceBeauty: an invalid frame switches the layer off; a valid one renders, and the layer's
// first quad is off for the frame when the pass rendered, on when it did not.
class FaceBeautyFrame : public feature::FeatureModule, public feature::EntryServing {
 public:
  FaceBeautyFrame() : feature::FeatureModule("FaceBeauty") {}
  void BindEntries(feature::HostEntries& entry) override;
  void Update(double timespan) override {
    if (!entry_) return;
    feature::HostEntries& entry = *entry_;
    if (!entry.State().facebeautyloaded) return;
    render::RenderQueue& queue = Queue(entry);
    if (!Driver(entry).PreUpdate(timespan)) {
      queue.Deactivate(kLayer);
      return;
    }
    if (!queue.IsActive(kLayer).value_or(false)) queue.Activate(kLayer);
    const bool rendered = Driver(entry).Update(LayerSequence(entry, kLayer), queue.GetLinkedTexture(kLayer));
    if (std::shared_ptr<render::CameraNode> camera = queue.GetCamera(kLayer)) camera->Activate();
    queue.ChangeLayerQuadThisFrame(kLayer, !rendered);
  }

 private:
  feature::HostEntries* entry_ = nullptr;
};

feature::LoadableFeature FaceBeautyLoad() {
  return {.layer = kLayer,
          .loaded = &feature::EntryState::facebeautyloaded,
          .loading = &feature::EntryState::facebeautyloading,
          .create =
              [](feature::HostEntries& entry) {
                Driver(entry).Create(LayerSequence(entry, kLayer), EffectScene(entry));
              },
          .destroy = [](feature::HostEntries& entry) { Driver(entry).Destroy(); },
          .loadCallLog = "Load FaceBeauty"};
}

}  // namespace

void FaceBeautyFrame::BindEntries(feature::HostEntries& entry) {
  entry_ = &entry;
  feature::BindLoadEntries(entry, FaceBeautyLoad(), feature::Entry::LoadFaceBeauty,
                           feature::Entry::UnLoadFaceBeauty);
  feature::BindStrengthEntry(entry, feature::Entry::SetStrengthForFaceBeauty, feature::Entry::LoadFaceBeauty,
                             [](feature::HostEntries& main, const value::Values& args) {
                               feature::HostInteger type;  // (type, strength)
                               double strength = 0;
                               value::Unpack(args, type, strength);
                               return Driver(main).SetBeautyStrength(type.value, strength);
                             });
  feature::BindShowEntry(entry, feature::Entry::SetShowFaceBeauty, &feature::EntryState::facebeautyloaded,
                         [](feature::HostEntries& main, bool show) { Driver(main).SetShow(show); });
}

std::unique_ptr<feature::FeatureModule> MakeFaceBeautyFeature() {
  return std::make_unique<FaceBeautyFrame>();
}

}  // namespace glimmora::beauty
