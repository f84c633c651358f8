#pragma once
// ModuleSchedule: the orders the camera entry drives its feature modules in, sorted from the modules'
// own specs (module_spec.h): start-up, the package load chain and the loaders after it, the release
// order of an unload, and the modules of each update phase. A module that takes no place in an order
// is not in it.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "feature/module_spec.h"

namespace glimmora::feature {

struct ModuleSchedule {
  std::vector<const ModuleSpec*> start;
  std::vector<const ModuleSpec*> loadChain;
  std::vector<const ModuleSpec*> afterChain;
  std::vector<const ModuleSpec*> release;
  std::array<std::vector<const ModuleSpec*>, kUpdatePhaseCount> phases;

  const std::vector<const ModuleSpec*>& Phase(UpdatePhase phase) const {
    return phases[static_cast<std::size_t>(phase)];
  }
};

ModuleSchedule ScheduleOf(const std::vector<const ModuleSpec*>& specs);

// The order in which two modules take the same place ("" when they share none): "start-up", "load
// chain", "after the load chain", "release" or "update".
constexpr std::string_view SharedPlace(const ModuleSpec& a, const ModuleSpec& b) {
  if (a.startPlace == b.startPlace) return "start-up";
  if (a.load != LoadStep::None && a.load == b.load && a.loadPlace == b.loadPlace)
    return a.load == LoadStep::Chain ? "load chain" : "after the load chain";
  if (a.releasePlace != 0 && a.releasePlace == b.releasePlace) return "release";
  if (a.phase != UpdatePhase::None && a.phase == b.phase && a.updatePlace == b.updatePlace) return "update";
  return "";
}

// Why the spec cannot take its place beside the others ("" when it can): an empty slot, a slot taken
// by another spec, a slot that differs from another only in case (a misspelt one), or a place in an
// order another module holds.
std::string WhyNotScheduled(const ModuleSpec& spec, const std::vector<const ModuleSpec*>& others);

// The declared modules share no place and no slot (checked where they are compiled).
constexpr bool DeclaredModulesFit() {
  for (std::size_t i = 0; i < kDeclaredModules.size(); ++i)
    for (std::size_t j = i + 1; j < kDeclaredModules.size(); ++j)
      if (kDeclaredModules[i]->slot == kDeclaredModules[j]->slot ||
          !SharedPlace(*kDeclaredModules[i], *kDeclaredModules[j]).empty())
        return false;
  return true;
}

}  // namespace glimmora::feature
