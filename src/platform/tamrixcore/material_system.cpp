#include "platform/tamrixcore/material_system.h"

namespace glimmora::tamrixcore {

int IMaterialSystem::NewParameterSlot(ParameterSlotKind kind, std::string_view name) {
  if (auto it = slots_.find(name); it != slots_.end()) return it->second;
  names_.emplace_back(std::string(name), kind);
  const int slot = static_cast<int>(names_.size());
  slots_.emplace(std::string(name), slot);
  return slot;
}

int IMaterialSystem::FindParameterSlot(std::string_view name) const {
  auto it = slots_.find(name);
  return it == slots_.end() ? 0 : it->second;
}

const std::string& IMaterialSystem::GetSlotName(int slot) const {
  static const std::string none;
  return slot >= 1 && slot <= static_cast<int>(names_.size()) ? names_[slot - 1].first : none;
}

ParameterSlotKind IMaterialSystem::GetSlotKind(int slot) const {
  return slot >= 1 && slot <= static_cast<int>(names_.size()) ? names_[slot - 1].second : UNIFORM;
}

}  // namespace glimmora::tamrixcore
