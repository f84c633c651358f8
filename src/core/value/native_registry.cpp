/*
 * Keeps type records by name in one shared map and makes objects through the factories they carry.
 * Register fills the map; the other calls read it and answer null or false for an unknown name.
 */
#include "core/value/native_registry.h"

namespace glimmora::core {

NativeRegistry& NativeRegistry::Instance() {
  static NativeRegistry registry;
  return registry;
}

const NativeTypeRecord& NativeRegistry::Register(NativeTypePtr record) {
  // The record must not be null, since its name is read at once. For a duplicate name the map is
  // left alone and the reference answers the earlier record, not the one passed in.
  auto [it, inserted] = types_.try_emplace(record->name(), record);
  return *it->second;
}

bool NativeRegistry::haveClass(std::string_view name) const {
  return types_.find(name) != types_.end();
}

const NativeTypeRecord* NativeRegistry::GetRtti(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

NativeTypePtr NativeRegistry::GetRttiShared(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second;
}

NativePtr NativeRegistry::Newinstance(std::string_view name, const NativePtr& host) const {
  auto it = types_.find(name);
  if (it == types_.end() || !it->second->factory()) return nullptr;
  return it->second->factory()(host, false);
}

NativePtr NativeRegistry::NewinstanceDeactive(std::string_view name, const NativePtr& host) const {
  auto it = types_.find(name);
  if (it == types_.end() || !it->second->factory()) return nullptr;
  return it->second->factory()(host, true);
}

// The map is ordered, so the names come back sorted.
std::vector<std::string> NativeRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, record] : types_) names.push_back(name);
  return names;
}

}  // namespace glimmora::core
