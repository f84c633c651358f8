/*
 * Keeps each class's ordered member names and their descriptors, and routes member access through
 * them. MemberRegister fills the two tables, and GetTypeInfomation is the lookup that the other
 * member accessors build on. Reads and writes then go to the descriptor, either through the types
 * functions or by calling its methods by name. DefineMemberOperations puts the same functions on
 * the root record, with thin wrappers that turn script arguments into the C++ ones.
 */
#include "core/members/member_register.h"

#include <string>

#include "core/members/duplicate.h"
#include "core/members/mpairs.h"
#include "core/members/script_property.h"
#include "core/script_class.h"
#include "core/types/descriptor.h"
#include "core/types/script_types.h"
#include "core/types/type_tests.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/native_members.h"

namespace glimmora::core {
namespace {

// rawget sees only what the record itself holds, so registering on a class without its own list
// starts a new one instead of appending to a list found by lookup.
TablePtr OwnList(ClassRecord& cls, std::string_view field) {
  TablePtr list = cls.rawget(field).asTable();
  if (!list) {
    list = Table::Make();
    cls.rawset(field, Value(list));
  }
  return list;
}

std::string Owner(const Value& self) {
  std::string name = GetTypeNameText(self);
  return name.empty() ? std::string("an unnamed class") : name;
}

// A key that is not a text gives the empty text, which is then looked up like any other name.
std::string KeyText(const Value& key) {
  return key.isString() ? *key.asString() : std::string();
}

}  // namespace

// The duplicate and descriptor checks come before the pushes, so a refused registration leaves no
// name without a descriptor. Names are appended, which makes the order of the calls the order in
// which members are later visited.
void MemberRegister(const ClassPtr& cls, std::string_view name, Value descriptor, Value tag) {
  if (!cls) throw Error("MemberRegister: no class record to register member '" + std::string(name) + "' on");
  TablePtr members = OwnList(*cls, "__members");
  for (std::int64_t i = 1; i <= members->length(); ++i) {
    const Value existing = members->at(i);
    if (existing.isString() && *existing.asString() == name)
      throw Error("assertion failed! member '" + std::string(name) + "' is already registered on " +
                  Owner(Value(cls)));
  }
  // A new BaseType is built for each such member because the keyname and tag below belong to one
  // member.
  if (descriptor.isAbsent()) descriptor = Value(Construct(types::ScriptTypes().BaseType));
  TablePtr d = descriptor.asTable();
  if (!d)
    throw Error("MemberRegister: the descriptor of member '" + std::string(name) + "' is not an object");
  types::SetKeyname(descriptor, name);
  // The tag is written into the descriptor object itself, so a descriptor passed to two
  // registrations ends up with the later tag.
  d->rawset("tag", std::move(tag));
  members->push(Value(name));
  OwnList(*cls, "__typeinfos")->rawset(name, descriptor);
}

// The map is found by lookup but the name is read from it raw. Once an object holds its own
// __typeinfos, a name missing there is absent, even if the class's map has it; the two maps are
// not merged.
Value GetTypeInfomation(const Value& self, std::string_view name) {
  const Table* t = self.tablePointer();
  if (!t) return Value();
  TablePtr infos = t->get("__typeinfos").asTable();
  return infos ? infos->rawget(name) : Value();
}

bool isMemberTypeReference(const Value& self, std::string_view name) {
  Value d = GetTypeInfomation(self, name);
  return !d.isAbsent() && types::IsMemberTypeReference(d);
}

bool isMemberTypeFilePath(const Value& self, std::string_view name) {
  Value d = GetTypeInfomation(self, name);
  return !d.isAbsent() && types::IsMemberTypeFilePath(d);
}

Value GetScriptValue(const Value& self, std::string_view key) {
  Value d = GetTypeInfomation(self, key);
  if (d.isAbsent())
    throw Error("GetScriptValue: '" + std::string(key) + "' is not a member of " + Owner(self));
  return types::GetValue(d, self);
}

bool SetScriptValue(const Value& self, std::string_view key, const Value& value) {
  Value d = GetTypeInfomation(self, key);
  // False covers both an undeclared key and a refused value; a caller that must tell them apart
  // has to ask GetTypeInfomation first.
  return !d.isAbsent() && types::SetValue(d, self, value);
}

namespace {

// The required flag decides only what an undeclared member does: raise, or come back absent for
// the caller to skip. A declared member without GetArrayItem raises in either case, for writes as
// well as reads. The operation name serves the error text.
Value ArrayDescriptor(const Value& self, std::string_view key, const char* operation, bool required) {
  Value d = GetTypeInfomation(self, key);
  if (d.isAbsent()) {
    if (required)
      throw Error(std::string(operation) + ": '" + std::string(key) + "' is not a member of " + Owner(self));
    return d;
  }
  if (!types::Answers(d, "GetArrayItem"))
    throw Error(std::string(operation) + ": member '" + std::string(key) + "' of " + Owner(self) +
                " is not an array member");
  return d;
}

}  // namespace

Value GetArrayValueByIndex(const Value& self, std::string_view key, const Value& index) {
  Value d = ArrayDescriptor(self, key, "GetArrayValueByIndex", true);
  Values r = CallMethod(d, "GetArrayItem", {self, index});
  // A GetArrayItem that returns nothing reads as absent.
  return r.empty() ? Value() : r.front();
}

void SetArrayValueByIndex(const Value& self, std::string_view key, const Value& index, const Value& value) {
  Value d = ArrayDescriptor(self, key, "SetArrayValueByIndex", false);
  if (!d.isAbsent()) CallMethod(d, "SetArrayItem", {self, index, value});
}

bool isReference(const value::ClassTable& classes, const Value& object, const Value& key) {
  if (object.isAbsent() || key.isAbsent()) return false;
  if (NativePtr h = object.asHandle()) {
    // A released object is answered before the class table is asked about it.
    if (h->isReleased()) return false;
    auto kind = classes.TypeOf(*h, KeyText(key));
    // TypeOf may give no type for the name; that counts as not a reference.
    return kind && *kind == MemberType::MT_REFRENCE;
  }
  // Script objects are asked by method name instead of through the C++ function, so an object that
  // holds its own isMemberTypeReference decides for itself.
  return types::CallIfAnswers(object, "isMemberTypeReference", {key}).truthy();
}

bool isFilePath(const Value& object, const Value& key) {
  if (object.isAbsent() || key.isAbsent() || object.isHandle()) return false;
  return types::CallIfAnswers(object, "isMemberTypeFilePath", {key}).truthy();
}

void DefineMemberOperations(ClassRecord& root) {
  // Member names are texts of any key the script gives (a number key reads as its text).
  Describe(root)
      .Function("MemberRegister",
                [](const Value& cls, const Value& name, const Value& descriptor, const Value& tag) {
                  MemberRegister(cls.asClass(), KeyText(name), descriptor, tag);
                })
      .Function("GetTypeInfomation",
                [](const Value& self, const Value& name) { return GetTypeInfomation(self, KeyText(name)); })
      .Function(
          "isMemberTypeReference",
          [](const Value& self, const Value& name) { return isMemberTypeReference(self, KeyText(name)); })
      .Function(
          "isMemberTypeFilePath",
          [](const Value& self, const Value& name) { return isMemberTypeFilePath(self, KeyText(name)); })
      .Function("GetScriptValue",
                [](const Value& self, const Value& name) { return GetScriptValue(self, KeyText(name)); })
      .Function("SetScriptValue",
                [](const Value& self, const Value& name, const Value& value) {
                  return SetScriptValue(self, KeyText(name), value);
                })
      .Function("GetArrayValueByIndex",
                [](const Value& self, const Value& name, const Value& index) {
                  return GetArrayValueByIndex(self, KeyText(name), index);
                })
      .Function("SetArrayValueByIndex",
                [](const Value& self, const Value& name, const Value& index, const Value& value) {
                  SetArrayValueByIndex(self, KeyText(name), index, value);
                })
      .Function("_GetScriptProperty",
                [](const Value& self) {
                  TablePtr table = self.asTable();
                  // A self that is not a table answers absent, while a table without members
                  // answers an empty list.
                  return table ? Value(_GetScriptProperty(table)) : Value();
                })
      .Function("_GetScriptValue", [](const Value& self, const Value& name,
                                      const Value& key) { return _GetScriptValue(self, KeyText(name), key); })
      .Function("_SetScriptValue",
                [](const Value& self, const Value& name, const Value& key, const Value& value) {
                  return _SetScriptValue(self, KeyText(name), key, value);
                })
      .Function("_Duplicate",
                [](const Value& self, const Value& clones) { return _Duplicate(self, clones.asTable()); });
}

}  // namespace glimmora::core
