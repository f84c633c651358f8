// BlueVariableInfo: the default's type and member descriptors, array elements and the load steps.
#include <stdexcept>

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint/variable/blue_variable_info.h"
#include "core/logging.h"
#include "core/script_class.h"
#include "core/types/descriptor.h"
#include "core/types/script_types.h"
#include "core/types/type_tests.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

constexpr std::string_view kDefault = "default_value", kOverride = "default_value_override";

// The test is behavioural: a type that gives a value when asked for GetClassId counts as a
// blueprint class.
bool IsClassType(const value::Value& type) {
  return !core::types::CallIfAnswers(type, "GetClassId").isAbsent();
}

// The filter of a blueprint-class variable's choices: scene nodes whose blueprint is of that class.
value::FunctionPtr ClassFilter(const value::Value& classId) {
  // Called with the node, or as a method with the node after its receiver.
  return core::BindFunction("iNodeFilterCallback", [classId](const value::Value& first,
                                                             const value::Value& second) {
    // An argument that is no node gives a null handle, which leaves the component null and the
    // instance absent, so the filter answers false.
    auto node = (second.isAbsent() ? first : second).asHandleOf<tamrixcore::Node>();
    auto component =
        node ? node->GetComponentAs<tamrixcore::BlueprintComponent>(tamrixcore::CT_BLUEPRINT) : nullptr;
    const value::Value instance = component ? BlueUtility::GetIns(value::Value(component)) : value::Value();
    const bool matches = instance.isTable() && instance.asTable()->get("_clsId") == classId;
    return value::Values{value::Bool(matches)};
  });
}

// The descriptor of a plain member of the element type; absent when the type has none.
value::Value ElementDescriptor(BlueRtti& registry, const value::Value& element) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  if (IsClassType(element)) {
    // A class-typed member is described as a node reference, since a blueprint is reached through
    // its node's component; the filter then holds the choice to one class id.
    value::TablePtr reference = core::Construct(c.ReferenceType, {NativeTypeValue(tamrixcore::Node::Type())});
    const value::Value classId = core::types::CallIfAnswers(element, "GetClassId");
    core::CallMethod(value::Value(reference), "SetFilterCallback", {value::Value(ClassFilter(classId))});
    return value::Value(reference);
  }
  const value::Value info = registry.GetTypeInfo(element);
  // The reference type takes the element as its argument; any other class the registry answers is
  // built without arguments.
  if (info == value::Value(c.ReferenceType)) return value::Value(core::Construct(c.ReferenceType, {element}));
  if (value::ClassPtr cls = info.asClass()) return value::Value(core::Construct(cls));
  return {};
}

// The copy is shallow, and a map that is no table gives an empty one.
value::TablePtr CopyOfMap(const value::Value& map) {
  value::TablePtr copy = value::Table::Make();
  if (value::TablePtr source = map.asTable())
    for (const auto& [key, value] : *source) copy->rawset(key, value);
  return copy;
}

}  // namespace

bool BlueVariableInfo::_RedefineDefault() {
  if (baseRttiName_.isAbsent()) return true;  // a load that has not read the type yet
  BlueRtti& registry = OwnRuntime().Get<BlueRtti>();
  auto [type, arrayType] = registry.GetRtti(baseRttiName_, isArray_);
  if (type.isAbsent()) return false;  // logged by the registry
  // Set before MakeDefaultTypeInfo runs, because that reads it.
  baseRtti_ = type;
  // Until _OnDeserialize sets setUp_, a default already present is kept, so a loaded 5 survives
  // this call; afterwards each redefinition resets it to the type's default, or to an empty table
  // for an array.
  const bool replace = setUp_ || defaultValue_.isAbsent();
  if (replace) defaultValue_ = isArray_ ? value::Value(value::Table::Make()) : registry.GetDefault(type);
  rtti_ = isArray_ ? arrayType : type;
  defaultTypeInfo_ = MakeDefaultTypeInfo();
  if (defaultTypeInfo_.isAbsent()) {
    core::ERROR("[BlueVariableInfo] Not support " + value::ToText(baseRttiName_));
    return false;
  }
  InstallTypeInfos();
  return true;
}

value::Value BlueVariableInfo::MakeDefaultTypeInfo() {
  if (!isArray_) return ElementDescriptor(OwnRuntime().Get<BlueRtti>(), baseRtti_);
  // The maker is handed to a descriptor that this object holds, so a strong capture could close a
  // cycle and keep the object alive. Once the object is gone, the maker answers absent.
  std::weak_ptr<BlueVariableInfo> weak = std::static_pointer_cast<BlueVariableInfo>(shared_from_this());
  value::FunctionPtr maker = value::MakeFunction("_CreateDefaultItem", [weak](const value::Values&) {
    std::shared_ptr<BlueVariableInfo> self = weak.lock();
    return value::Values{self ? value::Value(self->_CreateDefaultItem()) : value::Value()};
  });
  return value::Value(core::Construct(core::types::ScriptTypes().ArrayType, {value::Value(maker)}));
}

// The owning graph's runtime comes first; runtime_ serves only when the owner is gone or is no
// BluePrint, and with neither the call throws.
runtime::Runtime& BlueVariableInfo::OwnRuntime() const {
  if (auto graph = std::dynamic_pointer_cast<BluePrint>(owner_.lock())) return graph->OwnRuntime();
  if (!runtime_) throw std::logic_error("BlueVariableInfo: made without its class record");
  return *runtime_;
}

bool BlueVariableInfo::PrefabEditorOpen() const {
  return OwnRuntime().Get<EditSystemState>().prefabEditorOpen;
}

void BlueVariableInfo::InstallTypeInfos() {
  // Works on a copy, because the descriptors added below belong to this variable and must not
  // enter the class's own map.
  value::TablePtr infos = CopyOfMap(Class()->get("__typeinfos"));
  // Outside the editor this is false. In it, a closed prefab editor with onPrefab_ true leaves the
  // tag absent, while an open one or a false onPrefab_ gives "none".
  const bool hidden = IsEditorMode() && (PrefabEditorOpen() || !onPrefab_);
  for (std::string_view member : {kDefault, kOverride}) {
    // The override gets a descriptor of its own, since key name and tag are written into the
    // descriptor itself; with a shared one, the second pass would rename the first member's.
    const value::Value descriptor = member == kDefault ? defaultTypeInfo_ : MakeDefaultTypeInfo();
    core::types::SetKeyname(descriptor, member);
    if (member == kOverride)
      descriptor.asTable()->rawset("tag", hidden ? value::Value("none") : value::Value());
    infos->rawset(member, descriptor);
  }
  rawset("__typeinfos", value::Value(infos));
}

value::TablePtr BlueVariableInfo::_CreateEmptyItem() const {
  value::TablePtr item = OwnRuntime().Get<BlueMarkers>().ArrayItemWrap();
  SetTypeInfo(item, ElementDescriptor(OwnRuntime().Get<BlueRtti>(), baseRtti_));
  return item;
}

value::TablePtr BlueVariableInfo::_CreateDefaultItem() const {
  value::TablePtr item = _CreateEmptyItem();
  item->rawset("value", OwnRuntime().Get<BlueRtti>().GetDefault(baseRtti_));
  return item;
}

void BlueVariableInfo::TypeItems(const value::Value& list) const {
  value::TablePtr items = list.asTable();
  if (!items) return;
  for (std::int64_t i = 1; i <= items->length(); ++i)
    if (value::TablePtr item = items->rawget(i).asTable())
      SetTypeInfo(item, ElementDescriptor(OwnRuntime().Get<BlueRtti>(), baseRtti_));
}

void BlueVariableInfo::_OnDeserialize() {
  setUp_ = true;
  if (varName_ == "n/a") varName_ = name_;
  if (!isArray_) return;
  // Loaded elements did not pass through _CreateEmptyItem, so their descriptors are attached here.
  TypeItems(defaultValue_);
  TypeItems(defaultOverride_);
}

}  // namespace glimmora::blueprint
