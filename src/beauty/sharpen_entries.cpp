// The sharpen entries of `main`: a post effect of the script "laplacesharp" on the camera of the
// "Sharpen" layer, its strength in the parameter "sharpStrength".
#include "beauty/beauty_features.h"
#include "feature/capabilities.h"
#include "feature/entry_steps.h"
#include "feature/host_entries.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "render/queue/render_queue.h"
#include "value/class_builder.h"
#include "value/function.h"

namespace glimmora::beauty {
namespace {

constexpr std::string_view kLayer = "Sharpen";
constexpr const char* kScript = "comm:script/tamrixengine/posteffect/laplacesharp";
constexpr const char* kStrength = "sharpStrength";

// The sharpen effect on the "Sharpen" layer's camera, while it is made.
struct SharpenParts {
  std::shared_ptr<render::PostEffect> sharpen;
};
using PartsPtr = std::shared_ptr<SharpenParts>;

value::Values InitSharpen(feature::HostEntries& entry, SharpenParts& parts) {
  if (parts.sharpen) return feature::Answer(true);
  std::shared_ptr<render::CameraNode> camera = ActivateLayer(entry, kLayer);
  std::shared_ptr<render::PostEffect> effect = camera ? camera->CreatePostEffect() : nullptr;
  if (!effect || !effect->CreateResource(kScript)) {
    // A script that does not load leaves no effect behind on the camera.
    if (effect) camera->DeletePostEffect(*effect);
    Queue(entry).Deactivate(kLayer);
    return feature::Answer(false);
  }
  effect->RegisterParameter(kStrength);
  effect->Set(kStrength, value::Value(maths::vector1{0.0f}));
  parts.sharpen = std::move(effect);
  return feature::Answer(true);
}

value::Values ReleaseSharpen(feature::HostEntries& entry, SharpenParts& parts) {
  if (!parts.sharpen) return feature::Answer(true);
  if (std::shared_ptr<render::CameraNode> camera = Queue(entry).GetCamera(kLayer))
    camera->DeletePostEffect(*parts.sharpen);
  Queue(entry).Deactivate(kLayer);
  parts.sharpen.reset();
  return feature::Answer(true);
}

void BindSharpenEntries(feature::HostEntries& entry, const PartsPtr& parts) {
  entry.Bind(feature::Entry::InitSharpen,
             [&entry, parts](const value::Values&) { return InitSharpen(entry, *parts); });
  entry.Bind(feature::Entry::ReleaseSharpen,
             [&entry, parts](const value::Values&) { return ReleaseSharpen(entry, *parts); });
  // A strength that is no number within a float's range is 0.
  entry.Bind(feature::Entry::SetParameterOfSharpen, value::Unpacked([parts](float strength) {
               if (!parts->sharpen) return feature::Answer(false);
               parts->sharpen->Set(kStrength, value::Value(maths::vector1{strength}));
               return feature::Answer(true);
             }));
  entry.Bind(feature::Entry::SetShowSharpen, value::Unpacked([parts](value::Truthy show) {
               if (!parts->sharpen) return feature::Answer(false);
               show.on ? parts->sharpen->Enable() : parts->sharpen->Disable();
               return feature::Answer(true);
             }));
}

class SharpenFeature : public feature::FeatureModule, public feature::EntryServing {
 public:
  SharpenFeature() : feature::FeatureModule("Sharpen") {}
  void BindEntries(feature::HostEntries& entry) override { BindSharpenEntries(entry, parts_); }

 private:
  PartsPtr parts_ = std::make_shared<SharpenParts>();
};

}  // namespace

std::unique_ptr<feature::FeatureModule> MakeSharpenFeature() {
  return std::make_unique<SharpenFeature>();
}

}  // namespace glimmora::beauty
