#include "value/native_class.h"

namespace glimmora::value {

const NativeMember* NativeClass::find(std::string_view name) const {
  const auto it = positions_.find(name);
  return it == positions_.end() ? nullptr : &members_[it->second];
}

NativeClass& NativeClass::add(NativeMember member) {
  if (find(member.name)) return *this;
  positions_.emplace(member.name, members_.size());
  member.key = Value(member.name);
  members_.push_back(std::move(member));
  return *this;
}

bool NativeClass::setParts(std::string_view name, decltype(NativeMember::parts) parts) {
  const auto it = positions_.find(name);
  if (it == positions_.end()) return false;
  members_[it->second].parts = std::move(parts);
  return true;
}

const NativeOperation* NativeClass::operation(std::string_view name) const {
  auto it = operations_.find(name);
  return it == operations_.end() ? nullptr : &it->second;
}

void NativeClass::setOperation(std::string name, NativeOperation op) {
  operations_.insert_or_assign(std::move(name), std::move(op));
}

}  // namespace glimmora::value
