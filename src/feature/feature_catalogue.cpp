#include "feature/feature_catalogue.h"

#include <algorithm>

#include <stdexcept>
#include <string>

#include "feature/module_schedule.h"

namespace glimmora::feature {

FeatureCatalogue::FeatureCatalogue() {
  for (const ModuleSpec* spec : kDeclaredModules)
    modules_.push_back(std::make_unique<Module>(Module{*spec, {}}));
}

void FeatureCatalogue::Register(const ModuleSpec& spec, Maker maker) {
  if (Module* declared = Find(spec.slot)) {
    if (!(declared->spec == spec))
      throw std::logic_error("feature module '" + std::string(spec.slot) +
                             "' registers another place in the frame than its slot declares");
    declared->maker = std::move(maker);
    return;
  }
  if (const std::string why = WhyNotScheduled(spec, Specs()); !why.empty())
    throw std::logic_error("feature module '" + std::string(spec.slot) + "' cannot be registered: " + why);
  modules_.push_back(std::make_unique<Module>(Module{spec, std::move(maker)}));
}

bool FeatureCatalogue::Has(std::string_view slot) const {
  const Module* module = Find(slot);
  return module && module->maker;
}

std::unique_ptr<FeatureModule> FeatureCatalogue::Make(std::string_view slot,
                                                      runtime::Runtime& runtime) const {
  const Module* module = Find(slot);
  return module && module->maker ? module->maker(runtime) : nullptr;
}

std::vector<const ModuleSpec*> FeatureCatalogue::Specs() const {
  std::vector<const ModuleSpec*> specs;
  specs.reserve(modules_.size());
  for (const auto& module : modules_) specs.push_back(&module->spec);
  return specs;
}

void FeatureCatalogue::RegisterEntries(EntryBinder binder) {
  // A library installed once binds once; the same binder again adds nothing.
  if (binder && std::find(binders_.begin(), binders_.end(), binder) == binders_.end())
    binders_.push_back(binder);
}

FeatureCatalogue::Module* FeatureCatalogue::Find(std::string_view slot) {
  for (const auto& module : modules_)
    if (module->spec.slot == slot) return module.get();
  return nullptr;
}

const FeatureCatalogue::Module* FeatureCatalogue::Find(std::string_view slot) const {
  return const_cast<FeatureCatalogue*>(this)->Find(slot);
}

}  // namespace glimmora::feature
