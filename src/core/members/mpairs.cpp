/*
 * Gathers the members of a native object, a plain record or a class-linked record into one vector,
 * with the values read at the time of the call.
 */
#include "core/members/mpairs.h"

#include <string>

#include "core/object_model.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/native_members.h"

namespace glimmora::core {

std::vector<MemberEntry> mpairs(const Value& value) {
  std::vector<MemberEntry> out;
  if (NativePtr h = value.asHandle()) {
    // A released object gives no members and raises nothing.
    if (h->isReleased()) return out;
    for (const NativeMember* m : runtime::Current().Get<value::ClassTable>().All(*h))
      out.push_back({Value(m->name), m->get ? m->get(*h) : Value()});
    return out;
  }
  const Table* t = value.tablePointer();
  if (!t)
    throw Error("bad argument #1 to 'mpairs' (table expected, got " + std::string(KindName(value.kind())) +
                ")");
  const ClassPtr& link = t->classLink();
  if (!link) {
    for (const auto& [k, v] : *t) out.push_back({k, v});
    return out;
  }
  // From here on only names in the member list count; a field set on the object but never
  // registered is left out.
  TablePtr members = link->get("__members").asTable();
  if (!members) throw Error("mpairs: the class of this record has no member list");
  for (std::int64_t i = 1; i <= members->length(); ++i) {
    Value name = members->at(i);
    out.push_back({name, t->get(name)});
  }
  return out;
}

}  // namespace glimmora::core
