/*
 * Reads and writes an object's exported members by name. Bind and add fill one list per type
 * record; Get, Set, Writable and TypeOf then go through Lookup, which climbs from the object's own
 * record along base() and stops at the first match, so a derived class's member hides a base
 * member of the same name.
 */
#include "core/value/native_members.h"

namespace glimmora::core {

const NativeMember* NativeClassBinding::find(std::string_view name) const {
  for (const auto& m : members_)
    if (m.name == name) return &m;
  return nullptr;
}

// Pointers from find or Lookup point into members_, so a later add on the same class can leave
// them dangling.
NativeClassBinding& NativeClassBinding::add(NativeMember member) {
  if (!find(member.name)) members_.push_back(std::move(member));
  return *this;
}

NativeMembers& NativeMembers::Instance() {
  static NativeMembers instance;
  return instance;
}

NativeClassBinding& NativeMembers::Bind(const core::NativeTypeRecord& type) {
  // Keyed by the record's address, not its name. The unique_ptr keeps the returned reference good
  // when binding further types rehashes the map.
  auto& slot = bindings_[&type];
  if (!slot) slot = std::make_unique<NativeClassBinding>(&type);
  return *slot;
}

const NativeClassBinding* NativeMembers::Find(const core::NativeTypeRecord* type) const {
  auto it = bindings_.find(type);
  return it == bindings_.end() ? nullptr : it->second.get();
}

const NativeMember* NativeMembers::Lookup(const core::NativeObject& object, std::string_view name) const {
  for (const core::NativeTypeRecord* t = object.RTTI(); t; t = t->base())
    if (const NativeClassBinding* b = Find(t))
      if (const NativeMember* m = b->find(name)) return m;
  return nullptr;
}

std::vector<const NativeMember*> NativeMembers::All(const core::NativeObject& object) const {
  std::vector<const NativeMember*> out;
  // A name bound on both a class and its base is listed twice, the derived one first.
  for (const core::NativeTypeRecord* t = object.RTTI(); t; t = t->base())
    if (const NativeClassBinding* b = Find(t))
      for (const auto& m : b->members()) out.push_back(&m);
  return out;
}

Value NativeMembers::Get(const core::NativeObject& object, std::string_view name) const {
  const NativeMember* m = Lookup(object, name);
  // An unknown name and a member without a getter both read as absent.
  return m && m->get ? m->get(object) : Value();
}

bool NativeMembers::Set(core::NativeObject& object, std::string_view name, const Value& value) const {
  const NativeMember* m = Lookup(object, name);
  if (!m || !m->set) return false;
  return m->set(object, value);
}

bool NativeMembers::Writable(const core::NativeObject& object, std::string_view name) const {
  const NativeMember* m = Lookup(object, name);
  return m && m->set;
}

std::optional<MemberType> NativeMembers::TypeOf(const core::NativeObject& object,
                                                std::string_view name) const {
  const NativeMember* m = Lookup(object, name);
  if (!m) return std::nullopt;
  return m->memberType;
}

}  // namespace glimmora::core
