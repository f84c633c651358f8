#pragma once
// mpairs: the members of a value, in order.
//   - a plain record (no class link): every entry, key and value;
//   - a script object or class record: its class link's member list in order (an object's class, a
//     class record's base), each name with its field read by lookup (absent fields are visited too);
//   - a native object: the members of its native class binding, own class first, then its bases,
//     each with the object's current value.
// A record linked to a class without a member list cannot be iterated and raises.
#include <utility>
#include <vector>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core {

struct MemberEntry {
  Value name;
  Value value;
};

std::vector<MemberEntry> mpairs(const Value& value);

}  // namespace glimmora::core
