#pragma once
// Member registration and access through descriptors: the member operations of the object base.
//
// A class declares its exported members in order with MemberRegister; the member list (__members)
// holds the base's members first, then the class's own; the descriptor map (__typeinfos) leads from
// member name to descriptor. An object may hold its own __typeinfos map, which then answers every
// descriptor lookup on that object (the member list stays its class's).
//
// Each operation is also held by the root record under its name ("MemberRegister",
// "GetTypeInfomation", "GetScriptValue", ...), so that dynamic callers find it by field lookup.
#include <string_view>

#include "core/object_model.h"
#include "core/value_names.h"

namespace glimmora::core {

// Declares a member: a repeated name (own or inherited) fails with an assertion error and changes
// nothing. Without a descriptor, a new BaseType without accessors describes the member.
void MemberRegister(const ClassPtr& cls, std::string_view name, Value descriptor = {}, Value tag = {});

// The descriptor of a member (the object's own map first, else its class's); absent when undeclared.
Value GetTypeInfomation(const Value& self, std::string_view name);
// The descriptor's answers; false when the member has no descriptor.
bool isMemberTypeReference(const Value& self, std::string_view name);
bool isMemberTypeFilePath(const Value& self, std::string_view name);

// Reads through the descriptor's GetValue; an undeclared key raises.
Value GetScriptValue(const Value& self, std::string_view key);
// Stores through the descriptor's SetValue; an undeclared key does nothing. Answers whether the value
// was stored: false for an undeclared key or a value that the member's setter refused.
bool SetScriptValue(const Value& self, std::string_view key, const Value& value);
// Elements through the descriptor's GetArrayItem / SetArrayItem. Reading an undeclared key, or a
// member whose descriptor has no element access, raises; writing an undeclared key does nothing.
Value GetArrayValueByIndex(const Value& self, std::string_view key, const Value& index);
void SetArrayValueByIndex(const Value& self, std::string_view key, const Value& index, const Value& value);

// Whether that member of a script or native object holds a reference (native: its member type is
// MT_REFRENCE in `classes`, the class table that describes it). False for an absent object or key.
bool isReference(const value::ClassTable& classes, const Value& object, const Value& key);
// Whether that member of a script object holds a file path; always false for native objects.
bool isFilePath(const Value& object, const Value& key);

// Installs the member operations on the root record (done once by the object model).
void DefineMemberOperations(ClassRecord& root);

}  // namespace glimmora::core
