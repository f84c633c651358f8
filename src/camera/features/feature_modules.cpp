#include "camera/features/feature_modules.h"

namespace glimmora::camera {
namespace {

std::unique_ptr<FeatureModule> MakeAbsent(Feature feature) {
  const FeatureSlot& slot = FeatureModules::Slot(feature);
  return std::make_unique<AbsentFeature>(std::string(slot.name), slot.absentLoadAnswer);
}

FeatureSetup SetupOf(const FeatureSlot& slot, const std::shared_ptr<render::CameraNode>& mainCamera) {
  FeatureSetup setup;
  if (slot.setup == SetupKind::MainCamera) setup.camera = mainCamera;
  setup.layer = std::string(slot.layer);
  setup.resourceType = slot.resourceType;
  return setup;
}

}  // namespace

FeatureModules::FeatureModules() {
  for (const FeatureSlot& slot : kFeatureSlots) Install(slot.feature, nullptr);
}

void FeatureModules::Install(Feature feature, std::unique_ptr<FeatureModule> module) {
  absent_[Index(feature)] = module == nullptr;
  modules_[Index(feature)] = module ? std::move(module) : MakeAbsent(feature);
}

bool FeatureModules::IsAbsent(Feature feature) const {
  return absent_[Index(feature)];
}

void FeatureModules::InitializeAll(const std::shared_ptr<render::CameraNode>& mainCamera) {
  for (const FeatureSlot& slot : kFeatureSlots)
    if (slot.setup != SetupKind::Own) modules_[Index(slot.feature)]->Initialize(SetupOf(slot, mainCamera));
}

}  // namespace glimmora::camera
