/*
 * Builds the slots from the runtime's feature catalogue and fills them in the schedule's start
 * order. Install puts an absent feature wherever the catalogue makes no module, so callers can use
 * a filled slot without a null test. InitializeAll comes later, once the main camera exists to be
 * passed in.
 */
#include "camera/features/feature_modules.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "feature/absent_feature.h"
#include "feature/feature_catalogue.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

std::unique_ptr<feature::FeatureModule> MakeAbsent(runtime::Runtime& runtime,
                                                   const feature::ModuleSpec& spec) {
  std::vector<std::string> keys;
  // A spec without a package key gives an empty list, not a list holding one empty key.
  if (!spec.packageKey.empty()) keys.emplace_back(spec.packageKey);
  return std::make_unique<feature::AbsentFeature>(runtime, std::string(spec.slot), spec.absentLoadAnswer,
                                                  std::move(keys));
}

feature::FeatureSetup SetupOf(const feature::ModuleSpec& spec,
                              const std::shared_ptr<render::CameraNode>& mainCamera) {
  feature::FeatureSetup setup;
  if (spec.setup == feature::SetupKind::MainCamera) setup.camera = mainCamera;
  setup.layer = std::string(spec.layer);
  setup.resourceType = spec.resourceType;
  return setup;
}

}  // namespace

FeatureModules::FeatureModules(runtime::Runtime& runtime) : runtime_(runtime) {
  const auto& catalogue = runtime.Get<feature::FeatureCatalogue>();
  const std::vector<const feature::ModuleSpec*> specs = catalogue.Specs();
  slots_.reserve(specs.size());
  for (const feature::ModuleSpec* spec : specs) slots_.push_back(Slot{*spec, nullptr, true});
  // The pointers are taken only after slots_ is full, so no push_back can move the slots under
  // them. They also let Index match a scheduled spec by address.
  std::vector<const feature::ModuleSpec*> own;
  for (const Slot& slot : slots_) own.push_back(&slot.spec);
  schedule_ = feature::ScheduleOf(own);
  for (const feature::ModuleSpec* spec : schedule_.start) Install(*spec, catalogue.Make(spec->slot, runtime));
}

std::size_t FeatureModules::Index(const feature::ModuleSpec& spec) const {
  for (std::size_t index = 0; index < slots_.size(); ++index)
    if (&slots_[index].spec == &spec) return index;  // the schedule's own specs: no name compared
  // A spec object from elsewhere still finds its slot, by name; a name no slot has raises
  // out_of_range.
  for (std::size_t index = 0; index < slots_.size(); ++index)
    if (slots_[index].spec.slot == spec.slot) return index;
  throw std::out_of_range("the camera entry holds no feature module '" + std::string(spec.slot) + "'");
}

void FeatureModules::Install(const feature::ModuleSpec& spec,
                             std::unique_ptr<feature::FeatureModule> module) {
  Slot& slot = slots_[Index(spec)];
  // Tested before the next line moves from module, since a moved-from unique_ptr is null and would
  // always read as absent.
  slot.absent = module == nullptr;
  slot.module = module ? std::move(module) : MakeAbsent(runtime_, slot.spec);
}

void FeatureModules::InitializeAll(const std::shared_ptr<render::CameraNode>& mainCamera) {
  for (const feature::ModuleSpec* spec : schedule_.start)
    if (spec->setup != feature::SetupKind::Own) (*this)[*spec].Initialize(SetupOf(*spec, mainCamera));
}

}  // namespace glimmora::camera
