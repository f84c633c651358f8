// The prefab class metadata file: the export of a root blueprint's class, and the reading of a file
// into a class declaration, its member declarations and their parameters.
#include "blueprint/core/class_metadata.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/class_info.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/arg_info.h"
#include "blueprint/members/blue_event_dispatcher.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/custom_event_node.h"
#include "blueprint/members/member_declarations.h"
#include "bundle_loading/deserialization.h"
#include "bundle_loading/load_record.h"
#include "core/bundle/bundle_system.h"
#include "core/logging.h"
#include "core/members/mpairs.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// ---- writing ----

// A typed value node of the bundle writer's info entry.
core::Json NodeOf(const value::Table& entry) {
  core::Json node = core::Json::object();
  node["typename"] = value::ToText(entry.rawget("typename"));
  const value::Value plain = entry.rawget("value");
  if (const auto number = plain.asNumber(); number && !plain.isBoolean())
    node["value"] = plain.isInteger() ? core::Json(*plain.asInteger()) : core::Json(*number);
  else if (plain.isBoolean())
    node["value"] = plain.truthy();
  else if (const std::string* text = plain.asString())
    node["value"] = *text;
  if (const value::Value id = entry.rawget("__reference_uuid"); id.isString())
    node["__reference_uuid"] = *id.asString();
  if (value::TablePtr members = entry.rawget("members").asTable(); members && !members->empty()) {
    core::Json nested = core::Json::object();
    for (const auto& [name, member] : *members)
      if (const value::Table* child = member.tablePointer()) nested[value::ToText(name)] = NodeOf(*child);
    node["members"] = std::move(nested);
  }
  return node;
}

std::optional<core::Json> DefaultNode(core::bundle::BundleSystem& bundles, const value::Value& value) {
  if (value.isAbsent()) return std::nullopt;
  value::TablePtr container = value::Table::Make();
  bundles._SerializeTraverseNode(value, {}, {}, container);
  const value::Table* first = container->rawget(1).tablePointer();
  if (!first) return std::nullopt;
  return NodeOf(*first);
}

core::Json ArgumentsOf(core::bundle::BundleSystem& bundles, const value::Table& list) {
  core::Json entries = core::Json::array();
  for (std::int64_t i = 1; i <= list.length(); ++i) {
    const value::Value param = list.rawget(i);
    if (!param.isTable()) continue;
    core::Json entry = core::Json::object();
    for (const core::MemberEntry& member : core::mpairs(param)) {
      const std::string name = value::ToText(member.name);
      if (name == "default_value") {
        if (std::optional<core::Json> node = DefaultNode(bundles, member.value))
          entry[name] = std::move(*node);
      } else {
        entry[name] = value::ToText(member.value);
      }
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::shared_ptr<BluePrint> RootBlueprint(const value::Value& rootNode) {
  auto node = rootNode.asHandleOf<tamrixcore::Node>();
  auto component =
      node ? node->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_BLUEPRINT) : nullptr;
  if (!component) return nullptr;
  for (const auto& [key, instance] : *component->Instances())
    if (auto blueprint = std::dynamic_pointer_cast<BluePrint>(instance.asTable())) return blueprint;
  return nullptr;
}

// ---- reading ----

std::string TextAt(const core::Json& entry, const char* key) {
  const auto found = entry.find(key);
  return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool FlagAt(const core::Json& entry, const char* key) {
  return TextAt(entry, key) == "true";
}

// A typed value node back as a value (a plain kind) or, for anything else, the attribute table its
// reader takes (set in `attributes`).
value::Value Reordered(const core::Json& node, value::TablePtr& attributes) {
  const std::string type = TextAt(node, "typename");
  if (type == "number" || type == "boolean" || type == "string" || type == "reference") {
    const auto found = node.find("value");
    return found == node.end() ? value::Value() : core::JsonToValue(*found);
  }
  attributes = value::Table::Make();
  attributes->rawset("__typename", value::Value(type));
  if (const auto members = node.find("members"); members != node.end() && members->is_object())
    for (const auto& [name, member] : members->items()) {
      value::TablePtr nested;
      const value::Value plain = Reordered(member, nested);
      attributes->rawset(name, nested ? value::Value(nested) : plain);
    }
  return {};
}

value::Value DefaultFrom(const core::Json& node) {
  value::TablePtr attributes;
  const value::Value plain = Reordered(node, attributes);
  if (!attributes) return plain;
  return bundle_loading::ReadRecord(value::Value(attributes), {}, {}, {}, value::Value(value::Table::Make()),
                                    value::Value(bundle_loading::MakeLoadRecord()), {});
}

void ArgumentsInto(const core::Json& entry, const char* key, value::Table& list) {
  list.clear();
  const auto found = entry.find(key);
  if (found == entry.end() || !found->is_array()) return;
  for (const core::Json& argument : *found) {
    ArgInfoPtr arg = ArgInfo::Make();
    arg->RegisterPrefab(argument);
    list.push(value::Value(arg));
  }
}

template <class Declaration>
void FileEntries(const core::Json& info, const char* key, const char* uidKey, const value::TablePtr& into,
                 const std::shared_ptr<ClassInfo>& owner) {
  const auto found = info.find(key);
  if (found == info.end() || !found->is_array()) return;
  for (const core::Json& entry : *found) {
    const auto uid = entry.contains(uidKey) ? MetadataUid(entry[uidKey]) : std::nullopt;
    if (!uid) {
      core::ERROR(std::string("[RegisterPrefab] an entry of ") + key + " has no numeric " + uidKey +
                  "; it is skipped");
      continue;
    }
    auto declaration = Declaration::Make(owner);
    declaration->RegisterPrefab(entry);
    into->rawset(*uid, value::Value(declaration));
  }
}

}  // namespace

core::Json ClassMetadata::ToFile() const {
  return core::Json{{"clsId", clsId}, {"clsName", clsName}, {"clsInfo", clsInfo}};
}

std::optional<ClassMetadata> BlueprintClassInfoToJson(const value::Value& rootNode) {
  std::shared_ptr<BluePrint> blueprint = RootBlueprint(rootNode);
  if (!blueprint) return std::nullopt;
  core::bundle::BundleSystem& bundles = blueprint->OwnRuntime().Get<core::bundle::BundleSystem>();
  ClassMetadata out{value::ToText(blueprint->GetClassId()), blueprint->GetClassName(), core::Json::object()};
  core::Json functions = core::Json::array(), events = core::Json::array(), dispatchers = core::Json::array();
  for (const auto& [uid, entry] : *blueprint->GetBlueFtnList())
    if (auto function = std::dynamic_pointer_cast<BlueFunction>(entry.asTable()))
      functions.push_back({{"funcName", function->GetName()},
                           {"funcUid", function->GetFuncId()},
                           {"inputInfos", ArgumentsOf(bundles, *function->GetInputInfo())},
                           {"outputInfos", ArgumentsOf(bundles, *function->GetOutputInfo())}});
  for (const BlueNodePtr& node : blueprint->GetCustomEventNodes())
    if (auto event = std::dynamic_pointer_cast<CustomEventNode>(node))
      events.push_back({{"name", event->GetDisplayName()},
                        {"eventName", event->GetEventName().value_or("")},
                        {"uid", event->GetUid()},
                        {"inputInfos", ArgumentsOf(bundles, *event->GetInputInfo())}});
  for (const auto& [uid, entry] : *blueprint->GetEventDispatchers())
    if (auto dispatcher = std::dynamic_pointer_cast<BlueEventDispatcher>(entry.asTable()))
      dispatchers.push_back({{"name", dispatcher->GetName()},
                             {"uid", dispatcher->GetUid()},
                             {"inputInfos", ArgumentsOf(bundles, *dispatcher->GetInputInfo())}});
  if (!functions.empty()) out.clsInfo["ftnArray"] = std::move(functions);
  if (!events.empty()) out.clsInfo["eventArray"] = std::move(events);
  if (!dispatchers.empty()) out.clsInfo["dispatcherArray"] = std::move(dispatchers);
  return out;
}

std::optional<std::int64_t> MetadataUid(const core::Json& value) {
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number()) return static_cast<std::int64_t>(value.get<double>());
  if (!value.is_string()) return std::nullopt;
  const std::string text = value.get<std::string>();
  try {
    size_t used = 0;
    const long long number = std::stoll(text, &used);
    if (used == text.size()) return number;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

void ArgInfo::RegisterPrefab(const core::Json& entry) {
  baseRttiName = TextAt(entry, "base_rtti_name");
  isInput = FlagAt(entry, "isInput");
  isRef = FlagAt(entry, "is_ref");
  isArray = FlagAt(entry, "is_array");
  argUid = entry.contains("argUid") ? MetadataUid(entry["argUid"]).value_or(0) : 0;
  name = TextAt(entry, "name");
  tips = TextAt(entry, "tips");
  if (const auto found = entry.find("default_value"); found != entry.end()) {
    defaultValue = DefaultFrom(*found);
  } else {
    defaultValue = {};
    core::WARNING("arg_info name:" + name + " default is nil");
  }
  auto [base, array] = Types().GetRtti(value::Value(baseRttiName), isArray);
  baseRtti = base;
  rtti = isArray ? array : base;
}

void FuncInfo::RegisterPrefab(const core::Json& entry) {
  _funcName = TextAt(entry, "funcName");
  _funcUid = entry.contains("funcUid") ? MetadataUid(entry["funcUid"]).value_or(0) : 0;
  ArgumentsInto(entry, "inputInfos", *_inputInfos);
  ArgumentsInto(entry, "outputInfos", *_outputInfos);
}

void EventInfo::RegisterPrefab(const core::Json& entry) {
  _nodeName = TextAt(entry, "name");
  _eventName = TextAt(entry, "eventName");
  _nodeId = entry.contains("uid") ? MetadataUid(entry["uid"]).value_or(0) : 0;
  ArgumentsInto(entry, "inputInfos", *_inputInfos);
}

void DispatcherInfo::RegisterPrefab(const core::Json& entry) {
  _myName = TextAt(entry, "name");
  _myUid = entry.contains("uid") ? MetadataUid(entry["uid"]).value_or(0) : 0;
  ArgumentsInto(entry, "inputInfos", *_inputInfos);
}

void ClassInfo::RegisterPrefab(const core::Json& file, const std::string& path) {
  prefabMetaPath_ = path;
  classId_ = TextAt(file, "clsId");
  className_ = TextAt(file, "clsName");
  functions_ = value::Table::Make();
  events_ = value::Table::Make();
  dispatchers_ = value::Table::Make();
  const auto info = file.find("clsInfo");
  if (info == file.end() || !info->is_object()) {
    core::ERROR("[RegisterPrefab] " + path + " declares the class " + classId_ +
                " without \"clsInfo\": no members");
    return;
  }
  FileEntries<FuncInfo>(*info, "ftnArray", "funcUid", functions_, shared_from_this());
  FileEntries<EventInfo>(*info, "eventArray", "uid", events_, shared_from_this());
  FileEntries<DispatcherInfo>(*info, "dispatcherArray", "uid", dispatchers_, shared_from_this());
}

}  // namespace glimmora::blueprint
