#pragma once
// IMaterialSystem: parameter slots by name. A name answers the same slot every time it is asked,
// whatever kind it is asked with; slots count from 1.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/engine_constants.h"

namespace glimmora::engine {

class IMaterialSystem {
 public:
  int NewParameterSlot(ParameterSlotKind kind, std::string_view name);
  // The slot of a name asked before, or 0.
  int FindParameterSlot(std::string_view name) const;
  int GetParameterSlot(std::string_view name) const { return FindParameterSlot(name); }
  // The name of a slot, or empty for an unknown slot.
  const std::string& GetSlotName(int slot) const;
  ParameterSlotKind GetSlotKind(int slot) const;

 private:
  std::map<std::string, int, std::less<>> slots_;
  std::vector<std::pair<std::string, ParameterSlotKind>> names_;
};

}  // namespace glimmora::engine
