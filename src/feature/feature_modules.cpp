#include "feature/feature_modules.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "feature/absent_feature.h"
#include "feature/feature_catalogue.h"
#include "runtime/runtime.h"

namespace glimmora::feature {
namespace {

std::unique_ptr<FeatureModule> MakeAbsent(runtime::Runtime& runtime, const ModuleSpec& spec) {
  std::vector<std::string> keys;
  if (!spec.packageKey.empty()) keys.emplace_back(spec.packageKey);
  return std::make_unique<AbsentFeature>(runtime, std::string(spec.slot), spec.absentLoadAnswer,
                                         std::move(keys));
}

FeatureSetup SetupOf(const ModuleSpec& spec, const std::shared_ptr<render::CameraNode>& mainCamera) {
  FeatureSetup setup;
  if (spec.setup == SetupKind::MainCamera) setup.camera = mainCamera;
  setup.layer = std::string(spec.layer);
  setup.resourceType = spec.resourceType;
  return setup;
}

}  // namespace

FeatureModules::FeatureModules(runtime::Runtime& runtime) : runtime_(runtime) {
  const auto& catalogue = runtime.Get<FeatureCatalogue>();
  const std::vector<const ModuleSpec*> specs = catalogue.Specs();
  slots_.reserve(specs.size());
  for (const ModuleSpec* spec : specs) slots_.push_back(Slot{*spec, nullptr, true});
  std::vector<const ModuleSpec*> own;
  for (const Slot& slot : slots_) own.push_back(&slot.spec);
  schedule_ = ScheduleOf(own);
  for (const ModuleSpec* spec : schedule_.start) Install(*spec, catalogue.Make(spec->slot, runtime));
}

std::size_t FeatureModules::Index(const ModuleSpec& spec) const {
  for (std::size_t index = 0; index < slots_.size(); ++index)
    if (&slots_[index].spec == &spec) return index;  // the schedule's own specs: no name compared
  for (std::size_t index = 0; index < slots_.size(); ++index)
    if (slots_[index].spec.slot == spec.slot) return index;
  throw std::out_of_range("the camera entry holds no feature module '" + std::string(spec.slot) + "'");
}

void FeatureModules::Install(const ModuleSpec& spec, std::unique_ptr<FeatureModule> module) {
  Slot& slot = slots_[Index(spec)];
  slot.absent = module == nullptr;
  slot.module = module ? std::move(module) : MakeAbsent(runtime_, slot.spec);
}

void FeatureModules::InitializeAll(const std::shared_ptr<render::CameraNode>& mainCamera) {
  for (const ModuleSpec* spec : schedule_.start)
    if (spec->setup != SetupKind::Own) (*this)[*spec].Initialize(SetupOf(*spec, mainCamera));
}

}  // namespace glimmora::feature
