#pragma once
// _Duplicate: the deep copy of a script object that native code asks for when it clones.
//
// The copy of a value v under a descriptor D (D may be absent):
//   - a list under an ArrayType or FilePathArrayType descriptor: a new list of the copies of its
//     elements, from the first up to the first absent one, each copied without a descriptor;
//   - a list under a ReferenceArray descriptor: a new list whose elements are copied as references
//     (each native element mapped through `clones` like a single reference member);
//   - any other record without a type name (a plain record): absent, the member comes out empty;
//   - a script object: a new object made by name (RttiManager::Newinstance), each of whose members
//     is set, field to field, to the copy of the source's field under the source's descriptor for it;
//   - a native object under a reference descriptor: the entry of `clones` for the text of its static
//     id, or the object itself (shared) when the map has none;
//   - any other native object: its own native Duplicate;
//   - anything else (numbers, texts, functions, maths values, class records) is shared unchanged.
// A type name the registry cannot create raises, as does nesting deeper than a copy can sensibly be
// (a record that holds itself).
#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core {

Value _Duplicate(const Value& self, const TablePtr& clones);

}  // namespace glimmora::core
