/*
 * Registers behaviour members, wrapping a native type and its accessors in a type descriptor where
 * the member needs one. The reference and array forms fetch accessors from the class by name
 * through Operation, and Register builds the descriptor and passes it on. The lookup happens
 * during the call, so a class must have its accessor methods defined before its members are
 * registered.
 */
#include "pages/behaviors/members.h"

#include "core/members/member_register.h"
#include "core/object_model.h"
#include "core/types/script_types.h"

namespace glimmora::pages::behaviors {

using value::ClassPtr;
using value::Table;
using value::TablePtr;
using value::Value;
using value::Values;

namespace {

// The class's own operation of that name, as a value.
Value Operation(const ClassPtr& cls, std::string_view name) {
  return cls->rawget(name);
}

void Register(const ClassPtr& cls, std::string_view name, const ClassPtr& descriptor, Values args) {
  core::MemberRegister(cls, name, Value(core::Construct(descriptor, args)));
}

}  // namespace

void PlainMember(const ClassPtr& cls, std::string_view name) {
  core::MemberRegister(cls, name);
}

void ReferenceMember(value::ClassTable& classes, const ClassPtr& cls, std::string_view name,
                     std::string_view typeName, std::string_view getter, std::string_view setter) {
  Register(cls, name, core::types::ScriptTypes().ReferenceType,
           {Value(classes.GetRttiShared(typeName)), Operation(cls, getter), Operation(cls, setter)});
}

void ReferenceArrayMember(value::ClassTable& classes, const ClassPtr& cls, std::string_view name,
                          std::string_view typeName, std::string_view getter, std::string_view setter) {
  Register(cls, name, core::types::ScriptTypes().ReferenceArrayType,
           {Value(classes.GetRttiShared(typeName)), Operation(cls, getter), Operation(cls, setter)});
}

void ArrayMember(const ClassPtr& cls, std::string_view name, std::string_view getter,
                 std::string_view setter) {
  // One getter value fills the first two argument places, serving both as the element default and
  // as the getter.
  const Value get = Operation(cls, getter);
  Register(cls, name, core::types::ScriptTypes().ArrayType, {get, get, Operation(cls, setter)});
}

// A new list is stored in the field before it is returned, so the next call gets the same table
// and what a caller adds stays with the object. A field value that is not a table is replaced.
TablePtr ListField(Table& self, std::string_view field) {
  if (TablePtr list = self.rawget(field).asTable()) return list;
  TablePtr made = Table::Make();
  self.rawset(field, Value(made));
  return made;
}

}  // namespace glimmora::pages::behaviors
