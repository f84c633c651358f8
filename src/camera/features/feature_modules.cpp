#include "camera/features/feature_modules.h"

#include <string>
#include <vector>

#include "feature/absent_feature.h"
#include "feature/feature_catalogue.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

std::unique_ptr<feature::FeatureModule> MakeAbsent(runtime::Runtime& runtime, Feature feature) {
  const FeatureSlot& slot = FeatureModules::Slot(feature);
  std::vector<std::string> keys;
  if (!slot.packageKey.empty()) keys.emplace_back(slot.packageKey);
  return std::make_unique<feature::AbsentFeature>(runtime, std::string(slot.name), slot.absentLoadAnswer,
                                                  std::move(keys));
}

feature::FeatureSetup SetupOf(const FeatureSlot& slot,
                              const std::shared_ptr<render::CameraNode>& mainCamera) {
  feature::FeatureSetup setup;
  if (slot.setup == SetupKind::MainCamera) setup.camera = mainCamera;
  setup.layer = std::string(slot.layer);
  setup.resourceType = slot.resourceType;
  return setup;
}

}  // namespace

FeatureModules::FeatureModules(runtime::Runtime& runtime) : runtime_(runtime) {
  const feature::FeatureCatalogue& catalogue = runtime.Get<feature::FeatureCatalogue>();
  for (const FeatureSlot& slot : kFeatureSlots) Install(slot.feature, catalogue.Make(slot.name, runtime));
}

void FeatureModules::Install(Feature feature, std::unique_ptr<feature::FeatureModule> module) {
  absent_[Index(feature)] = module == nullptr;
  modules_[Index(feature)] = module ? std::move(module) : MakeAbsent(runtime_, feature);
}

bool FeatureModules::IsAbsent(Feature feature) const {
  return absent_[Index(feature)];
}

void FeatureModules::InitializeAll(const std::shared_ptr<render::CameraNode>& mainCamera) {
  for (const FeatureSlot& slot : kFeatureSlots)
    if (slot.setup != SetupKind::Own) modules_[Index(slot.feature)]->Initialize(SetupOf(slot, mainCamera));
}

}  // namespace glimmora::camera
