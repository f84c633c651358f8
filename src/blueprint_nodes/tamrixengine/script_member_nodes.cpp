/*
 * Reads or writes one named member of a script instance, with one node class per kind of value.
 * OfKind narrows the members on offer through IsMemberOfKind, and GetScriptMember and
 * SetScriptMember add the run-time step on top of it. ScriptMemberNodes declares the pins in the
 * order these classes read them: instance, member name, then the value to write. A vector1 member
 * may be held as a plain number, so the get node wraps it and the set node unwraps it.
 */
#include "blueprint_nodes/tamrixengine/script_member_nodes.h"

#include <functional>
#include <string>

#include "blueprint/core/builtin_types.h"
#include "blueprint/templates/value_templates.h"
#include "core/logging.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/common_materials.h"

namespace glimmora::blueprint {

// Relies on the order of Kind: everything from Vector1 up to Count passes as a maths value. A new
// kind of another sort must therefore be placed before Vector1.
bool IsNativeValue(const value::Value& value) {
  return value.isHandle() || (value.kind() >= value::Kind::Vector1 && value.kind() < value::Kind::Count);
}

// Judges most kinds by the current value alone; only FilePath looks at `name` and `instance`.
// Vector1 also accepts a plain number, because a script may hold such a member as one.
bool IsMemberOfKind(MemberKind kind, std::string_view name, const value::Value& value,
                    const value::Value& instance) {
  switch (kind) {
    case MemberKind::Color:
      return value.kind() == value::Kind::Color;
    case MemberKind::Quaternion:
      return value.kind() == value::Kind::Quaternion;
    case MemberKind::Vector1:
      return value.kind() == value::Kind::Vector1 || value.isNumeric();
    case MemberKind::Vector3:
      return value.kind() == value::Kind::Vector3;
    case MemberKind::FilePath:
      return core::isMemberTypeFilePath(instance, name) && !IsNativeValue(value);
  }
  return false;
}

namespace {

using value::Value;

// A name input that holds no text gives an empty name, which then goes through the same lookup as
// any other.
std::string NameOf(const value::Values& args) {
  const std::string* name = InputAt(args, 2).asString();
  return name ? *name : std::string();
}

// Tells apart two reasons to stop: a missing instance ends quietly, while an instance without the
// member logs an error with the node's name and uid.
bool Registered(const BlueNode& node, const Value& instance, const std::string& name) {
  if (!instance.isTable()) return false;  // nothing arrived: the node yields nothing
  if (!core::GetTypeInfomation(instance, name).isAbsent()) return true;
  core::ERROR("[" + node.GetName() + "] " + std::to_string(node.uid) + " no member " + name +
              " on the script instance");
  return false;
}

// A script-member node of a template (GetScriptValue, SetScriptValue) offering the members of a kind.
template <class Template, MemberKind Kind>
class OfKind : public Template {
 public:
  // The string test must come first, because the name is dereferenced right after it.
  bool _IsRightType(const Value& name, const Value& value, const Value& instance) const override {
    return name.isString() && IsMemberOfKind(Kind, *name.asString(), value, instance);
  }
};

template <MemberKind Kind>
class GetScriptMember : public OfKind<GetScriptValue, Kind> {
 public:
  // Registration is checked before the read, so an unknown name is logged and yields nothing. The
  // kind is not tested again here: a registered member of another type is passed on as it is.
  value::Values _OnUpdate(const value::Values& args) override {
    const Value& instance = InputAt(args, 1);
    const std::string name = NameOf(args);
    if (!Registered(*this, instance, name)) return {};
    Value read = core::GetScriptValue(instance, name);
    // The output pin is a vector1, so a member held as the number 0.5 leaves as a vector1 whose x
    // is 0.5.
    if (Kind == MemberKind::Vector1 && read.isNumeric())
      read = Value(maths::vector1{static_cast<float>(*read.asNumber())});
    return {read};
  }
};

// The x of a vector1, or a number as it is.
double FirstComponent(const Value& value) {
  // A value that is neither a vector1 nor a number counts as 0.
  if (const auto* v = value.as<maths::vector1>()) return v->x;
  return value.asNumber().value_or(0.0);
}

template <MemberKind Kind>
class SetScriptMember : public OfKind<SetScriptValue, Kind> {
 public:
  // The member's current value decides the form of a vector1 write. If it holds 2.0 and a vector1
  // of 1.0 arrives, the number 1.0 is written; if it holds a vector1, the input is written
  // unchanged. An empty member also takes a number. The other kinds are written without
  // conversion.
  value::Values _OnUpdate(const value::Values& args) override {
    const Value& instance = InputAt(args, 1);
    const std::string name = NameOf(args);
    const value::TablePtr fields = instance.asTable();
    if (!fields) return {};
    Value written = InputAt(args, 3);
    // A numeric vector1 member stays a number.
    if (Kind == MemberKind::Vector1 && !IsNativeValue(fields->rawget(name)))
      written = value::Num(FirstComponent(written));
    core::SetScriptValue(instance, name, written);  // an unregistered member: nothing changes
    return {};
  }
};

// A plain function without arguments for each node type, so that its address fits the `make`
// parameter of the lambdas below.
template <class Node>
BlueNodeClassPtr MemberClass() {
  return BlueNodeClass::Define<Node>();
}

}  // namespace

NodeFolder ScriptMemberNodes(runtime::Runtime& /*rt*/) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const Value instanceType(c.ScriptInsRefType), combo(c.ComboType);
  // Instance and name become inputs 1 and 2, the places that _OnUpdate and NameOf read.
  auto member = [&](std::string file, std::string name, BlueNodeClassPtr (*make)()) {
    return NodeDeclaration(std::move(file), std::move(name))
        .Class(make)
        .In("Script_Instance", instanceType, "behaviour", Value(core::Construct(c.NotNullType)))
        .In("ParaName", combo, "member", Value(blueprint_defined::EMPTY_STRING));
  };
  // Adds the value as input 3 and the exec pins, which the get nodes do without.
  auto set = [&](std::string file, std::string name, BlueNodeClassPtr (*make)(), const Value& type,
                 Value defaultValue) {
    return member(std::move(file), std::move(name), make)
        .In("ParaValue", type, "value", std::move(defaultValue))
        .ExecIn("exec")
        .ExecOut("exec");
  };
  using K = MemberKind;
  const Value color = MathsType("Color"), vector1 = MathsType("vector1"), vector3 = MathsType("vector3");
  return {
      "tamrixengine.componet.script",
      {member("get_script_color", "GetScriptColor", &MemberClass<GetScriptMember<K::Color>>)
           .Out("Color", color),
       member("get_script_quaternion", "GetScriptQuaternion", &MemberClass<GetScriptMember<K::Quaternion>>)
           .Out("Quaternion", MathsType("Quaternion")),
       member("get_script_vector1", "GetScriptVector1", &MemberClass<GetScriptMember<K::Vector1>>)
           .Out("vector1", vector1),
       member("get_script_vector3", "GetScriptVector3", &MemberClass<GetScriptMember<K::Vector3>>)
           .Out("Vector3", vector3),
       set("set_script_color", "SetScriptColor", &MemberClass<SetScriptMember<K::Color>>, color,
           Value(maths::Color{1.0f, 0.0f, 0.0f, 0.0f})),
       set("set_script_filepath", "SetScriptFilePath", &MemberClass<SetScriptMember<K::FilePath>>,
           Value(c.FilePathType), Value(tamrixcore::kBlankTexture)),
       set("set_script_vector1", "SetScriptVector1", &MemberClass<SetScriptMember<K::Vector1>>, vector1,
           Value(maths::vector1{1.0f})),
       set("set_script_vector3", "SetScriptVector3", &MemberClass<SetScriptMember<K::Vector3>>, vector3,
           Value(maths::vector3(1.0f)))}};
}

}  // namespace glimmora::blueprint
