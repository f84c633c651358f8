#pragma once
// FeatureCatalogue: the feature modules of a runtime (a service of the runtime), each with its spec
// (module_spec.h) and the maker its library registered. It holds the declared modules from the start,
// so that the camera entry puts an absent feature in each slot no library fills; a feature library
// registers its maker with its slot's record when it is installed:
//
//   runtime.Get<feature::FeatureCatalogue>().Register(feature::modules::kFilter, MakeFilterLoader);
//
// A new feature registers a record of its own, which joins the orders by its places.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "feature/feature_module.h"
#include "feature/module_spec.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::feature {

class HostEntries;

class FeatureCatalogue {
 public:
  using Maker = std::function<std::unique_ptr<FeatureModule>(runtime::Runtime&)>;

  FeatureCatalogue();

  // The spec's module is made by `maker` from now on (a second maker for a slot replaces the first).
  // Throws std::logic_error, with the reason, for a spec that cannot take its place: one that differs
  // from the declared record of its slot, a slot that is a declared one misspelt, or a place in an
  // order another module holds. The spec's texts are views: they outlive the runtime (literals).
  void Register(const ModuleSpec& spec, Maker maker);
  bool Has(std::string_view slot) const;
  // A new module for the slot, or null when no library registered one.
  std::unique_ptr<FeatureModule> Make(std::string_view slot, runtime::Runtime& runtime) const;
  // The spec of every module, declared or registered, in the order they joined.
  std::vector<const ModuleSpec*> Specs() const;

  // Host entries a library serves over modules of several slots (the makeup entries over the makeup
  // loader and the editor makeup manager, say): every camera entry runs each binder once, in the order
  // the libraries registered them, after its own entries and before the modules' own.
  using EntryBinder = void (*)(HostEntries&);
  void RegisterEntries(EntryBinder binder);
  const std::vector<EntryBinder>& EntryBinders() const { return binders_; }

 private:
  struct Module {
    ModuleSpec spec;
    Maker maker;
  };
  Module* Find(std::string_view slot);
  const Module* Find(std::string_view slot) const;

  std::vector<std::unique_ptr<Module>> modules_;  // stable addresses: Specs() points into them
  std::vector<EntryBinder> binders_;
};

}  // namespace glimmora::feature
