// BlueUtility: pin predicates, marker tests, types and literals, node-type names, script instances.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/defined/bluedefined.h"
#include "blueprint/utility/blue_utility.h"
#include "core/logging.h"
#include "core/types/pins/array_pin_types.h"
#include "core/types/script_types.h"
#include "core/value/text_form.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint::BlueUtility {

namespace {

std::int64_t PinTypeOf(const core::Value& pin) {
  const core::Table* t = pin.tablePointer();
  return t ? t->get("pinType").asInteger().value_or(0) : 0;
}

BlueRtti& Registry() {
  return runtime::Current().Get<BlueRtti>();
}

}  // namespace

std::vector<core::Value> notSupportRttiCopyList() {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  return {core::Value(c.PathType), core::Value(c.DirectoryFileFilterType),
          NativeTypeValue(tamrixcore::TextureEntity::Type()),
          NativeTypeValue(tamrixcore::MaterialEntity::Type())};
}

bool IsDataPin(const core::Value& pin) {
  const std::int64_t t = PinTypeOf(pin);
  return t == defined::PIN_DATA_INPUT || t == defined::PIN_DATA_OUTPUT;
}
bool IsExecPin(const core::Value& pin) {
  const std::int64_t t = PinTypeOf(pin);
  return t == defined::PIN_EXEC_INPUT || t == defined::PIN_EXEC_OUTPUT;
}
bool IsInputPin(const core::Value& pin) {
  const std::int64_t t = PinTypeOf(pin);
  return t == defined::PIN_DATA_INPUT || t == defined::PIN_EXEC_INPUT;
}
bool IsOutputPin(const core::Value& pin) {
  const std::int64_t t = PinTypeOf(pin);
  return t == defined::PIN_DATA_OUTPUT || t == defined::PIN_EXEC_OUTPUT;
}
bool IsPinSameDirection(const core::Value& a, const core::Value& b) {
  return (IsInputPin(a) && IsInputPin(b)) || (IsOutputPin(a) && IsOutputPin(b));
}
bool IsPinSameFlow(const core::Value& a, const core::Value& b) {
  return (IsDataPin(a) && IsDataPin(b)) || (IsExecPin(a) && IsExecPin(b));
}

std::string PinTypeToString(const core::Value& pinType) {
  if (!pinType.isInteger()) return "n/a";
  switch (*pinType.asInteger()) {
    case defined::PIN_DATA_INPUT:
      return "dat_in";
    case defined::PIN_DATA_OUTPUT:
      return "dat_out";
    case defined::PIN_EXEC_INPUT:
      return "exe_in";
    case defined::PIN_EXEC_OUTPUT:
      return "exe_out";
    default:
      return "n/a";
  }
}

bool isBlueSelf(const core::Value& value) {
  return IsExactlyOf(value, core::Value(runtime::Current().Get<BlueMarkers>().BlueSelfClass()));
}
bool isBlueprintSelf(const core::Value& value) {
  return IsExactlyOf(value, core::Value(runtime::Current().Get<BlueMarkers>().BlueprintSelfClass()));
}
bool isNone(const core::Value& value) {
  return IsExactlyOf(value, core::Value(core::types::ScriptTypes().NoneType));
}
bool isNoneNull(const core::Value& value) {
  return IsExactlyOf(value, core::Value(core::types::ScriptTypes().NotNullType));
}

core::Value GetArrayRtti(const core::Value& rtti) {
  if (AnswerIsArray(rtti).value_or(false)) return rtti;
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  if (rtti.tablePointer() == c.AnyType.get()) return core::Value(c.AnyArrayType);
  return core::Value(core::types::pins::MakeArrayType(c.AnyArrayType, rtti));
}

core::Value GetDefaultByRtti(const core::Value& rtti) {
  return Registry().GetDefault(rtti);
}

core::Value GenerateLiteral(const core::Value& rtti, const core::Value& defaultValue) {
  if (IsEditorMode())
    core::LOG("[GenerateLiteral] " + core::GetTypeNameText(rtti) + "," + core::ToText(defaultValue));
  return Registry().GetLiteral(rtti, defaultValue);
}

std::optional<std::string_view> GetNodeTypeName(const core::Value& node) {
  const core::Table* t = node.tablePointer();
  std::optional<std::int64_t> type = t ? t->get("nodeType").asInteger() : std::nullopt;
  if (!type || *type < 1 || *type > static_cast<std::int64_t>(nodeTypeNameList.size())) return std::nullopt;
  return nodeTypeNameList[static_cast<std::size_t>(*type - 1)];
}

core::Value GetIns(const core::Value& component) {
  core::TablePtr instances;
  if (auto native = component.asHandleOf<tamrixcore::ScriptComponent>())
    instances = native->isReleased() ? nullptr : native->Instances();
  else if (const core::Table* t = component.tablePointer())
    instances = t->get("Instances").asTable();
  if (!instances || instances->empty()) return {};
  return (*instances->begin()).second;
}

}  // namespace glimmora::blueprint::BlueUtility
