#pragma once
// The operations that the built-in entries of the type registry share (builtin_types.h).
#include <string_view>

#include "blueprint/core/rtti_entry.h"
#include "platform/corelib/file_system.h"
#include "value/value.h"

namespace glimmora::blueprint::builtin {

// Answers the given default, value or metadata itself.
value::Value Unchanged(const value::Value& type, const value::Value& value);
value::Value CreateUnchanged(const value::Value& type, const value::Value& metadata,
                             const value::Values& more);
// Logs "<type name>: create invalid operation " and answers nothing.
value::Value CreateInvalid(const value::Value& type, const value::Value& metadata, const value::Values& more);
// The empty text becomes EMPTY_STRING; anything else is answered unchanged.
value::Value EmptyTextRule(const value::Value& type, const value::Value& value);
// A new maths value of the kind named by the type (vector1..vector4, Quaternion, Color) made from the
// given value's components; nothing for a value without them.
value::Value ComponentCopy(const value::Value& type, const value::Value& value);
// The absolute path that the file service assembles from the given path; nothing when refused.
value::Value CreateFilePath(corelib::IFileSystem& files, const value::Value& metadata);
// A new list of the given list's entries up to the first gap.
value::Value ListCopy(const value::Value& type, const value::Value& value);
// A new map with the same keys and the assembled absolute paths as values.
value::Value CreateDirectoryFilePath(corelib::IFileSystem& files, const value::Value& metadata);
// The first key of the type's choice data in its own order; nothing without choice data.
value::Value FirstChoiceKey(const value::Value& type);

// Entry operations where every operation answers the same fresh value (the markers and AnyArrayType).
RttiOperations AlwaysFresh(std::function<value::Value()> make);

}  // namespace glimmora::blueprint::builtin
