#pragma once
// The member descriptor protocol (BaseType) and the plain value descriptors.
//
// A descriptor is an object of a class derived from BaseType, made once per registered member. Its
// fields: keyname (the member name, set by SetKeyname), get (operation (object) -> value), set
// (operation (object, value), answering false when it refuses the value) and tag (the editor hint given at
// registration). SetKeyname installs default accessors where the descriptor has none: they read the member's
// field by lookup and write the object's own field (native objects: their native member of that name).
//
// The C++ calls below go through the descriptor's operations by name, so that a descriptor class
// that overrides one is honoured.
#include <string>
#include <string_view>

#include "core/object_model.h"
#include "core/value_names.h"
#include "value/class_table_fwd.h"

namespace glimmora::core::types {

// The field of a member on a script object (lookup) or a native object (its native member in
// `classes`, the class table of the descriptor's runtime).
Value ReadMemberField(const value::ClassTable& classes, const Value& object, std::string_view name);
// False when the value was not stored: a native member that is unknown or read-only (logged here)
// or whose setter refused the value (logged by the setter); a released handle or a plain value.
bool WriteMemberField(const value::ClassTable& classes, const Value& object, std::string_view name,
                      const Value& value);

void SetKeyname(const Value& descriptor, std::string_view name);
Value GetValue(const Value& descriptor, const Value& object);
// False when the descriptor's SetValue answers false: its setter refused the value. A setter that
// answers nothing (as script setters do) counts as having taken it.
bool SetValue(const Value& descriptor, const Value& object, const Value& value);
// Whether an operation's answer is a refusal: a first result that is the boolean false.
bool IsRefusal(const Values& answer);
bool IsMemberTypeReference(const Value& descriptor);
bool IsMemberTypeFilePath(const Value& descriptor);

struct ScriptTypeCatalogue;

// Defines and registers the catalogue's BaseType, BoolType, StringType, IntType and FloatType.
void DefineValueTypes(ScriptTypeCatalogue& catalogue);

// Shared pieces for the descriptor classes.
namespace detail {
// Stores a function argument as the receiver's own field; other values leave it unset.
void KeepFunction(Table& self, std::string_view field, const Value& f);
// An initialiser that takes (get, set).
void DefAccessorInit(ClassRecord& cls);
// An initialiser that ignores its arguments.
void DefNoArgInit(ClassRecord& cls);
// An initialiser (value, get, set) that keeps its first argument as the receiver's field `field`.
void DefFieldAccessorInit(ClassRecord& cls, std::string field);
// A method that answers the receiver's field `field` (absent without a receiver).
void DefFieldGetter(ClassRecord& cls, std::string_view method, std::string field);
// A method that stores its argument as the receiver's field `field` and answers nothing.
void DefFieldSetter(ClassRecord& cls, std::string_view method, std::string field);
}  // namespace detail

}  // namespace glimmora::core::types
