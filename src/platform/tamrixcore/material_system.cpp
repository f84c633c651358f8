/*
 * Hands out parameter slots from two structures kept in step: slots_ maps a name to its number,
 * and names_ holds the name and kind at that number minus one. Names are added and never removed
 * here, so a slot keeps its meaning as long as the system lives. Global values sit in a separate
 * map keyed by slot and come and go without touching the names.
 */
#include "platform/tamrixcore/material_system.h"

namespace glimmora::tamrixcore {

int IMaterialSystem::NewParameterSlot(ParameterSlotKind kind, std::string_view name) {
  if (auto it = slots_.find(name); it != slots_.end()) return it->second;
  names_.emplace_back(std::string(name), kind);
  // The size after the append is the slot: the first name sits at index 0 and gets 1, which leaves
  // 0 free for SLOT_ERROR.
  const int slot = static_cast<int>(names_.size());
  slots_.emplace(std::string(name), slot);
  return slot;
}

int IMaterialSystem::RegisterParameterSlot(ParameterSlotKind kind, std::string_view name) {
  const int slot = NewParameterSlot(kind, name);
  // NewParameterSlot keeps the old kind of a known name, so the kind has to be written again here.
  names_[slot - 1].second = kind;
  return slot;
}

void IMaterialSystem::SetGlobalParameter(int slot, value::Value value) {
  if (slot <= 0) return;
  // Setting an absent value unsets the slot, so GetGlobalParameter answers null rather than a
  // pointer to an absent value.
  if (value.isAbsent()) {
    globals_.erase(slot);
    return;
  }
  globals_[slot] = std::move(value);
}

void IMaterialSystem::EraseGlobalParameter(int slot) {
  globals_.erase(slot);
}

const value::Value* IMaterialSystem::GetGlobalParameter(int slot) const {
  const auto it = globals_.find(slot);
  return it == globals_.end() ? nullptr : &it->second;
}

int IMaterialSystem::FindParameterSlot(std::string_view name) const {
  auto it = slots_.find(name);
  return it == slots_.end() ? SLOT_ERROR : it->second;
}

const std::string& IMaterialSystem::GetSlotName(int slot) const {
  static const std::string none;
  return slot >= 1 && slot <= static_cast<int>(names_.size()) ? names_[slot - 1].first : none;
}

ParameterSlotKind IMaterialSystem::GetSlotKind(int slot) const {
  return slot >= 1 && slot <= static_cast<int>(names_.size()) ? names_[slot - 1].second : UNIFORM;
}

}  // namespace glimmora::tamrixcore
