#pragma once
// The property list that native code reads: one entry per exported scalar of an object.
//
// _GetScriptProperty builds the list afresh (replacing the previous one) and keeps it in the object's
// field `propertys`, a map from property name to entry. An entry is a record:
//   Key     the member name
//   Subkey  "" for a whole member, "x", "y", "z" or "w" for one component of a vector member
//   Type    the NativeType kind as an integer: DT_FLOAT, DT_BOOL or DT_FLOAT_ARRAY
//   get     operation (key) -> the current value
//   set     operation (key, value), answering whether the value was stored
// A FloatArrayType member gives one DT_FLOAT_ARRAY entry whose set regroups a flat list of numbers
// into tuples of the descriptor's dimension (a last, incomplete group becomes a shorter tuple). Any
// other member is exported by the kind of its field value at the time of the call: a number is
// DT_FLOAT, a boolean DT_BOOL, a vector1..4 one DT_FLOAT entry per component (named member name +
// component letter); anything else has no entry. A component entry keeps the vector it was built
// on: its set changes that vector's component and stores the whole vector through the descriptor,
// so that the member's own setter runs; a vector that the setter refuses leaves the kept one as it was.
//
// Entries hold their object weakly: a list kept on the object does not keep the object alive.
#include <string_view>

#include "core/value_names.h"
#include "value/native_members.h"
#include "value/table.h"

namespace glimmora::core {

TablePtr _GetScriptProperty(const TablePtr& self);
// Through the entry's get / set. Raise before _GetScriptProperty or for a name not in the list.
Value _GetScriptValue(const Value& self, std::string_view property, const Value& key);
// _SetScriptValue answers whether the value was stored (false when refused).
bool _SetScriptValue(const Value& self, std::string_view property, const Value& key, const Value& value);

// The Type field of an entry as the enum.
NativeType PropertyType(const Table& entry);

}  // namespace glimmora::core
