#pragma once
// FeatureModules: the feature modules of one camera entry, one per module the runtime's feature
// catalogue holds (feature/module_spec.h), made from the makers its feature libraries registered; a
// slot no library fills holds an AbsentFeature. The entry drives them in the orders their specs
// declare (Schedule) and reaches a module by its spec or by a capability.
#include <memory>
#include <vector>

#include "feature/feature_module.h"
#include "feature/module_schedule.h"
#include "feature/module_spec.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::feature {

class FeatureModules {
 public:
  explicit FeatureModules(runtime::Runtime& runtime);
  FeatureModules(const FeatureModules&) = delete;  // the schedule points into the slots
  FeatureModules& operator=(const FeatureModules&) = delete;

  // The module of the spec's slot; the spec is one of the catalogue's (a slot it does not hold throws
  // std::out_of_range).
  FeatureModule& operator[](const ModuleSpec& spec) { return *slots_[Index(spec)].module; }
  // The module takes the spec's slot (a null module puts the absent one back).
  void Install(const ModuleSpec& spec, std::unique_ptr<FeatureModule> module);
  bool IsAbsent(const ModuleSpec& spec) const { return slots_[Index(spec)].absent; }
  // The capability T of the module in the spec's slot, or null when it has none (an absent feature
  // has none).
  template <class T>
  T* As(const ModuleSpec& spec) {
    return Capability<T>(*slots_[Index(spec)].module);
  }
  // `each(T&)` for every module with the capability T, in start-up order.
  template <class T, class Each>
  void ForEach(Each&& each) {
    for (const ModuleSpec* spec : schedule_.start)
      if (T* capable = As<T>(*spec)) each(*capable);
  }
  // Each module of an order of the schedule, with its spec.
  template <class Each>
  void ForEachIn(const std::vector<const ModuleSpec*>& order, Each&& each) {
    for (const ModuleSpec* spec : order) each(*spec, (*this)[*spec]);
  }

  // Initialize of every module set up at start-up, in start-up order, each with its spec's set-up.
  void InitializeAll(const std::shared_ptr<render::CameraNode>& mainCamera);
  const ModuleSchedule& Schedule() const { return schedule_; }

 private:
  struct Slot {
    ModuleSpec spec;
    std::unique_ptr<FeatureModule> module;
    bool absent = true;
  };
  std::size_t Index(const ModuleSpec& spec) const;

  runtime::Runtime& runtime_;
  std::vector<Slot> slots_;  // as the catalogue lists them
  ModuleSchedule schedule_;  // points into slots_
};

}  // namespace glimmora::feature
