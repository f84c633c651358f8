#include "sticker/transition/transition_machines.h"

#include "value/table.h"

namespace glimmora::sticker {

TransitionMachines::TransitionMachines(const std::array<AgentLookup*, kCount>& headTargets,
                                       AgentLookup* immortal, std::mt19937_64& random) {
  for (std::size_t i = 0; i < kCount; ++i)
    machines_[i] = std::make_unique<transition>(headTargets[i], immortal, random);
}

bool TransitionMachines::ParseConfig(const value::TablePtr& config) {
  if (!config || !config->has("transitions")) return false;
  for (auto& machine : machines_) machine->ParseConfig(config);
  return true;
}

}  // namespace glimmora::sticker
