#pragma once
// The operations that the built-in entries of the type registry share (builtin_types.h).
#include <string_view>

#include "blueprint/core/rtti_entry.h"
#include "core/value/value.h"

namespace glimmora::blueprint::builtin {

// Answers the given default, value or metadata itself.
core::Value Unchanged(const core::Value& type, const core::Value& value);
core::Value CreateUnchanged(const core::Value& type, const core::Value& metadata, const core::Values& more);
// Logs "<type name>: create invalid operation " and answers nothing.
core::Value CreateInvalid(const core::Value& type, const core::Value& metadata, const core::Values& more);
// The empty text becomes EMPTY_STRING; anything else is answered unchanged.
core::Value EmptyTextRule(const core::Value& type, const core::Value& value);
// A new maths value of the kind named by the type (vector1..vector4, Quaternion, Color) made from the
// given value's components; nothing for a value without them.
core::Value ComponentCopy(const core::Value& type, const core::Value& value);
// The absolute path that the file service assembles from the given path; nothing when refused.
core::Value CreateFilePath(const core::Value& type, const core::Value& metadata, const core::Values& more);
// A new list of the given list's entries up to the first gap.
core::Value ListCopy(const core::Value& type, const core::Value& value);
// A new map with the same keys and the assembled absolute paths as values.
core::Value CreateDirectoryFilePath(const core::Value& type, const core::Value& metadata,
                                    const core::Values& more);
// The first key of the type's choice data in its own order; nothing without choice data.
core::Value FirstChoiceKey(const core::Value& type);

// Entry operations where every operation answers the same fresh value (the markers and AnyArrayType).
RttiOperations AlwaysFresh(std::function<core::Value()> make);

}  // namespace glimmora::blueprint::builtin
