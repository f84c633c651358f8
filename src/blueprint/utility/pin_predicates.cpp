// BlueUtility: pin predicates, marker tests, types and literals, node-type names, script instances.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "core/types/pins/array_pin_types.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::blueprint::BlueUtility {

namespace {

// A value that is not a table, or whose pinType is missing or not an integer, reads as 0, so the
// predicates below accept any value without a check by the caller.
std::int64_t PinTypeOf(const value::Value& pin) {
  const value::Table* t = pin.tablePointer();
  return t ? t->get("pinType").asInteger().value_or(0) : 0;
}

// Looked up on each call and not cached, so the answer follows whichever runtime is current.
BlueRtti& Registry() {
  return runtime::Current().Get<BlueRtti>();
}

}  // namespace

// Built anew on each call, so a caller may change its list freely. It mixes two script types from
// the catalogue with two native types, which need NativeTypeValue to become values.
std::vector<value::Value> notSupportRttiCopyList() {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  return {value::Value(c.PathType), value::Value(c.DirectoryFileFilterType),
          NativeTypeValue(tamrixcore::TextureEntity::Type()),
          NativeTypeValue(tamrixcore::MaterialEntity::Type())};
}

// The four pin constants are split along two axes: data or exec here and in IsExecPin, input or
// output in the next two. A new pin type has to be added to one predicate on each axis.
bool IsDataPin(const value::Value& pin) {
  const std::int64_t t = PinTypeOf(pin);
  return t == blueprint_defined::PIN_DATA_INPUT || t == blueprint_defined::PIN_DATA_OUTPUT;
}
bool IsExecPin(const value::Value& pin) {
  const std::int64_t t = PinTypeOf(pin);
  return t == blueprint_defined::PIN_EXEC_INPUT || t == blueprint_defined::PIN_EXEC_OUTPUT;
}
bool IsInputPin(const value::Value& pin) {
  const std::int64_t t = PinTypeOf(pin);
  return t == blueprint_defined::PIN_DATA_INPUT || t == blueprint_defined::PIN_EXEC_INPUT;
}
bool IsOutputPin(const value::Value& pin) {
  const std::int64_t t = PinTypeOf(pin);
  return t == blueprint_defined::PIN_DATA_OUTPUT || t == blueprint_defined::PIN_EXEC_OUTPUT;
}
// Both pins must be recognised. Two values whose pinType matches none of the four constants do not
// have the same direction, even though their pinType is equal.
bool IsPinSameDirection(const value::Value& a, const value::Value& b) {
  return (IsInputPin(a) && IsInputPin(b)) || (IsOutputPin(a) && IsOutputPin(b));
}
// Flow ignores direction: a data input and a data output have the same flow but not the same
// direction.
bool IsPinSameFlow(const value::Value& a, const value::Value& b) {
  return (IsDataPin(a) && IsDataPin(b)) || (IsExecPin(a) && IsExecPin(b));
}

// Takes the pinType number itself, not the pin. Passing the pin table gives "n/a", like any other
// value that is not an integer.
std::string PinTypeToString(const value::Value& pinType) {
  if (!pinType.isInteger()) return "n/a";
  switch (*pinType.asInteger()) {
    case blueprint_defined::PIN_DATA_INPUT:
      return "dat_in";
    case blueprint_defined::PIN_DATA_OUTPUT:
      return "dat_out";
    case blueprint_defined::PIN_EXEC_INPUT:
      return "exe_in";
    case blueprint_defined::PIN_EXEC_OUTPUT:
      return "exe_out";
    default:
      return "n/a";
  }
}

// The class comes from the markers handed in, whereas isNone and isNoneNull below compare with the
// shared script type catalogue.
bool isBlueSelf(const value::Value& value, const BlueMarkers& markers) {
  return IsExactlyOf(value, value::Value(markers.BlueSelfClass()));
}
bool isBlueprintSelf(const value::Value& value, const BlueMarkers& markers) {
  return IsExactlyOf(value, value::Value(markers.BlueprintSelfClass()));
}
bool isNone(const value::Value& value) {
  return IsExactlyOf(value, value::Value(core::types::ScriptTypes().NoneType));
}
// The type compared here is NotNullType, not the NoneType that isNone uses, so the two tests are
// not interchangeable.
bool isNoneNull(const value::Value& value) {
  return IsExactlyOf(value, value::Value(core::types::ScriptTypes().NotNullType));
}

// An array type comes back unchanged, so calling this twice does not nest arrays. When
// AnswerIsArray has no answer, the type counts as a non-array and is wrapped.
value::Value GetArrayRtti(const value::Value& rtti) {
  if (AnswerIsArray(rtti).value_or(false)) return rtti;
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  // Compared by identity: only the catalogue's own AnyType table maps to the shared AnyArrayType.
  // Other types get an array type made for them.
  if (rtti.tablePointer() == c.AnyType.get()) return value::Value(c.AnyArrayType);
  return value::Value(core::types::pins::MakeArrayType(c.AnyArrayType, rtti));
}

value::Value GetDefaultByRtti(const value::Value& rtti) {
  return Registry().GetDefault(rtti);
}

value::Value GenerateLiteral(const value::Value& rtti, const value::Value& defaultValue) {
  // The texts are built inside the condition, so outside the editor a literal costs no conversion
  // of its type or default.
  if (IsEditorMode())
    core::LOG("[GenerateLiteral] " + core::GetTypeNameText(rtti) + "," + value::ToText(defaultValue));
  return Registry().GetLiteral(rtti, defaultValue);
}

// Node types count from 1 and the list from 0, so nodeType 1 gives the entry at index 0. The
// result is a view of the list's own text, not a copy.
std::optional<std::string_view> GetNodeTypeName(const value::Value& node) {
  const value::Table* t = node.tablePointer();
  std::optional<std::int64_t> type = t ? t->get("nodeType").asInteger() : std::nullopt;
  // The lower bound must be tested before the cast below, since 0 minus 1 would turn into a huge
  // index.
  if (!type || *type < 1 || *type > static_cast<std::int64_t>(nodeTypeNameList.size())) return std::nullopt;
  return nodeTypeNameList[static_cast<std::size_t>(*type - 1)];
}

// Accepts either a native script component or a script table with an "Instances" member; anything
// else gives an empty value.
value::Value GetIns(const value::Value& component) {
  value::TablePtr instances;
  // A released component is not asked for its instances and is treated like one that has none.
  if (auto native = component.asHandleOf<tamrixcore::ScriptComponent>())
    instances = native->isReleased() ? nullptr : native->Instances();
  else if (const value::Table* t = component.tablePointer())
    instances = t->get("Instances").asTable();
  if (!instances || instances->empty()) return {};
  // With several instances this is simply the first in the table's iteration order. The emptiness
  // test above is what allows begin() to be dereferenced.
  return (*instances->begin()).second;
}

}  // namespace glimmora::blueprint::BlueUtility
