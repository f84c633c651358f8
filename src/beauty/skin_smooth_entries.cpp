// The skin-smoothing entries of `main` over the SkinSmooth driver on the "SkinSmooth" layer, and its
// per-frame update, which the frame loop runs through the feature's slot.
#include "beauty/beauty_features.h"
#include "beauty/skin_smooth.h"
#include "feature/capabilities.h"
#include "feature/entry_steps.h"
#include "feature/host_entries.h"
#include "feature/loadable_feature.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/bound_value.h"
#include "value/class_builder.h"

namespace glimmora::beauty {
namespace {

constexpr std::string_view kLayer = "SkinSmooth";

SkinSmooth& Driver(feature::HostEntries& entry) {
  return entry.Runtime().Get<SkinSmooth>();
}

// UpdateSkinSmooth: while the driver works the layer is on and its first quad off for the frame;
// a driver that stops working is disabled and its layer switched off.
class SkinSmoothFrame : public feature::FeatureModule, public feature::EntryServing {
 public:
  SkinSmoothFrame() : feature::FeatureModule("SkinSmooth") {}
  void BindEntries(feature::HostEntries& entry) override;
  // Does nothing until BindEntries has stored the entries, nor while the feature is not loaded;
  // the flag tested is the one SkinSmoothLoad hands to the load entries.
  void Update(double timespan) override {
    if (!entry_) return;
    feature::HostEntries& entry = *entry_;
    if (!entry.State().skinsmoothloaded) return;
    render::RenderQueue& queue = Queue(entry);
    if (!Driver(entry).IsWorking()) {
      // A hidden driver, or one with a strength under 0.001, comes through here on each update, so
      // both calls are repeated every frame until it works again.
      Driver(entry).Disable();
      queue.Deactivate(kLayer);
      return;
    }
    // An activity query without an answer counts as inactive, so the layer is then activated.
    if (!queue.IsActive(kLayer).value_or(false)) queue.Activate(kLayer);
    // The sequence is looked up anew each frame, since the off-screen passes sit on the six
    // sequences just below it: at layer sequence 100 they take 94 to 99.
    Driver(entry).Update(timespan, LayerSequence(entry, kLayer), queue.GetLinkedTexture(kLayer));
    if (std::shared_ptr<render::CameraNode> camera = queue.GetCamera(kLayer)) camera->Activate();
    // The switch-off holds for one frame, so it is repeated on each working frame; the driver's
    // blend pass supplies the layer's picture instead.
    queue.ChangeLayerQuadThisFrame(kLayer, false);
  }

 private:
  feature::HostEntries* entry_ = nullptr;
};

feature::LoadableFeature SkinSmoothLoad() {
  return {.layer = kLayer,
          .loaded = &feature::EntryState::skinsmoothloaded,
          .loading = &feature::EntryState::skinsmoothloading,
          .create =
              [](feature::HostEntries& entry) {
                Driver(entry).Create(LayerSequence(entry, kLayer), EffectScene(entry));
              },
          .destroy = [](feature::HostEntries& entry) { Driver(entry).Destroy(); },
          .startLog = "Start Load SkinSmooth",
          .endLog = "End Load SkinSmooth",
          .unloadCallLog = "Unload SkinSmooth"};
}

}  // namespace

void SkinSmoothFrame::BindEntries(feature::HostEntries& entry) {
  entry_ = &entry;
  feature::BindLoadEntries(entry, SkinSmoothLoad(), feature::Entry::LoadSkinSmooth,
                           feature::Entry::UnLoadSkinSmooth);
  feature::BindStrengthEntry(entry, feature::Entry::SetStrengthForSkinSmooth, feature::Entry::LoadSkinSmooth,
                             [](feature::HostEntries& main, const value::Values& args) {
                               double strength = 0;
                               value::Unpack(args, strength);
                               // The strength is stored without a range check: 0.0005 is accepted,
                               // yet the next Update finds the driver not working and switches the
                               // layer off.
                               return Driver(main).SetSkinSmoothStrength(strength);
                             });
  // Components that are no numbers are 0.
  entry.Bind(feature::Entry::SetMeanSkinRGBForSkinSmooth,
             value::Unpacked([&entry](double r, double g, double b) {
               // The lambda keeps a reference to the entries, so they must outlive the binding. A
               // driver that is not created answers false.
               return feature::Answer(Driver(entry).SetMeanSkinRGBColor(r, g, b));
             }));
  // Showing or hiding only sets a flag in the driver; the layer itself follows at the next Update.
  feature::BindShowEntry(entry, feature::Entry::SetShowSkinSmooth, &feature::EntryState::skinsmoothloaded,
                         [](feature::HostEntries& main, bool show) { Driver(main).SetShow(show); });
}

std::unique_ptr<feature::FeatureModule> MakeSkinSmoothFeature() {
  return std::make_unique<SkinSmoothFrame>();
}

}  // namespace glimmora::beauty
