// BlueVariableInfo: the default's type and member descriptors, array elements and the load steps.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint/variable/blue_variable_info.h"
#include "core/logging.h"
#include "core/types/descriptor.h"
#include "core/types/script_types.h"
#include "core/types/type_tests.h"
#include "core/value/text_form.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

constexpr std::string_view kDefault = "default_value", kOverride = "default_value_override";

bool IsClassType(const core::Value& type) {
  return !core::types::CallIfAnswers(type, "GetClassId").isAbsent();
}

// The filter of a blueprint-class variable's choices: scene nodes whose blueprint is of that class.
core::FunctionPtr ClassFilter(const core::Value& classId) {
  return core::MakeFunction("iNodeFilterCallback", [classId](const core::Values& args) {
    auto node = core::Arg(args, args.size() > 1 ? 1 : 0).asHandleOf<tamrixcore::Node>();
    auto component =
        node ? node->GetComponentAs<tamrixcore::BlueprintComponent>(tamrixcore::CT_BLUEPRINT) : nullptr;
    const core::Value instance = component ? BlueUtility::GetIns(core::Value(component)) : core::Value();
    const bool matches = instance.isTable() && instance.asTable()->get("_clsId") == classId;
    return core::Values{core::Bool(matches)};
  });
}

// The descriptor of a plain member of the element type; absent when the type has none.
core::Value ElementDescriptor(const core::Value& element) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  if (IsClassType(element)) {
    core::TablePtr reference = core::Construct(c.ReferenceType, {NativeTypeValue(tamrixcore::Node::Type())});
    const core::Value classId = core::types::CallIfAnswers(element, "GetClassId");
    core::CallMethod(core::Value(reference), "SetFilterCallback", {core::Value(ClassFilter(classId))});
    return core::Value(reference);
  }
  const core::Value info = runtime::Current().Get<BlueRtti>().GetTypeInfo(element);
  if (info == core::Value(c.ReferenceType)) return core::Value(core::Construct(c.ReferenceType, {element}));
  if (core::ClassPtr cls = info.asClass()) return core::Value(core::Construct(cls));
  return {};
}

core::TablePtr CopyOfMap(const core::Value& map) {
  core::TablePtr copy = core::Table::Make();
  if (core::TablePtr source = map.asTable())
    for (const auto& [key, value] : *source) copy->rawset(key, value);
  return copy;
}

}  // namespace

bool BlueVariableInfo::_RedefineDefault() {
  if (baseRttiName_.isAbsent()) return true;  // a load that has not read the type yet
  BlueRtti& registry = runtime::Current().Get<BlueRtti>();
  auto [type, arrayType] = registry.GetRtti(baseRttiName_, isArray_);
  if (type.isAbsent()) return false;  // logged by the registry
  baseRtti_ = type;
  const bool replace = setUp_ || defaultValue_.isAbsent();
  if (replace) defaultValue_ = isArray_ ? core::Value(core::Table::Make()) : registry.GetDefault(type);
  rtti_ = isArray_ ? arrayType : type;
  defaultTypeInfo_ = MakeDefaultTypeInfo();
  if (defaultTypeInfo_.isAbsent()) {
    core::ERROR("[BlueVariableInfo] Not support " + core::ToText(baseRttiName_));
    return false;
  }
  InstallTypeInfos();
  return true;
}

core::Value BlueVariableInfo::MakeDefaultTypeInfo() {
  if (!isArray_) return ElementDescriptor(baseRtti_);
  std::weak_ptr<BlueVariableInfo> weak = std::static_pointer_cast<BlueVariableInfo>(shared_from_this());
  core::FunctionPtr maker = core::MakeFunction("_CreateDefaultItem", [weak](const core::Values&) {
    std::shared_ptr<BlueVariableInfo> self = weak.lock();
    return core::Values{self ? core::Value(self->_CreateDefaultItem()) : core::Value()};
  });
  return core::Value(core::Construct(core::types::ScriptTypes().ArrayType, {core::Value(maker)}));
}

bool BlueVariableInfo::PrefabEditorOpen() const {
  return runtime::Current().Get<EditSystemState>().prefabEditorOpen;
}

void BlueVariableInfo::InstallTypeInfos() {
  core::TablePtr infos = CopyOfMap(Class()->get("__typeinfos"));
  const bool hidden = IsEditorMode() && (PrefabEditorOpen() || !onPrefab_);
  for (std::string_view member : {kDefault, kOverride}) {
    const core::Value descriptor = member == kDefault ? defaultTypeInfo_ : MakeDefaultTypeInfo();
    core::types::SetKeyname(descriptor, member);
    if (member == kOverride)
      descriptor.asTable()->rawset("tag", hidden ? core::Value("none") : core::Value());
    infos->rawset(member, descriptor);
  }
  rawset("__typeinfos", core::Value(infos));
}

core::TablePtr BlueVariableInfo::_CreateEmptyItem() const {
  core::TablePtr item = runtime::Current().Get<BlueMarkers>().ArrayItemWrap();
  SetTypeInfo(item, ElementDescriptor(baseRtti_));
  return item;
}

core::TablePtr BlueVariableInfo::_CreateDefaultItem() const {
  core::TablePtr item = _CreateEmptyItem();
  item->rawset("value", runtime::Current().Get<BlueRtti>().GetDefault(baseRtti_));
  return item;
}

void BlueVariableInfo::TypeItems(const core::Value& list) const {
  core::TablePtr items = list.asTable();
  if (!items) return;
  for (std::int64_t i = 1; i <= items->length(); ++i)
    if (core::TablePtr item = items->rawget(i).asTable()) SetTypeInfo(item, ElementDescriptor(baseRtti_));
}

void BlueVariableInfo::_OnDeserialize() {
  setUp_ = true;
  if (varName_ == "n/a") varName_ = name_;
  if (!isArray_) return;
  TypeItems(defaultValue_);
  TypeItems(defaultOverride_);
}

}  // namespace glimmora::blueprint
