#include "core/value/native_class.h"

namespace glimmora::core {

const NativeMember* NativeClass::find(std::string_view name) const {
  for (const auto& m : members_)
    if (m.name == name) return &m;
  return nullptr;
}

NativeClass& NativeClass::add(NativeMember member) {
  if (!find(member.name)) members_.push_back(std::move(member));
  return *this;
}

const NativeOperation* NativeClass::operation(std::string_view name) const {
  auto it = operations_.find(name);
  return it == operations_.end() ? nullptr : &it->second;
}

void NativeClass::setOperation(std::string name, NativeOperation op) {
  operations_.insert_or_assign(std::move(name), std::move(op));
}

}  // namespace glimmora::core
