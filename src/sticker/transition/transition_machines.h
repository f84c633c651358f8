#pragma once
// TransitionMachines: the sticker entry's three transition machines, machine i over head target i
// and the shared container. A package that has `transitions` is parsed into all three, whatever its
// head count. Nothing else touches the records: releasing a package, or loading one without
// `transitions`, leaves the previous package's records in force until a package with `transitions`
// replaces them. Their targets then name parts that are gone, which are skipped without a message.
#include <array>
#include <memory>
#include <random>

#include "sticker/transition/transition.h"
#include "sticker/vocabulary/defined.h"
#include "value/value.h"

namespace glimmora::sticker {

class TransitionMachines {
 public:
  static constexpr std::size_t kCount = static_cast<std::size_t>(defined::max_head_target_count);

  TransitionMachines(const std::array<AgentLookup*, kCount>& headTargets, AgentLookup* immortal,
                     std::mt19937_64& random);

  // Parses the package configuration into every machine when it has `transitions`; answers whether
  // it did.
  bool ParseConfig(const value::TablePtr& config);
  // Machine i, counted from 0.
  transition& at(std::size_t i) { return *machines_.at(i); }

 private:
  std::array<std::unique_ptr<transition>, kCount> machines_;
};

}  // namespace glimmora::sticker
