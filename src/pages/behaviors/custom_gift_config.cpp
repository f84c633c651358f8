/*
 * Keeps a gift's customisable groups, nodes and slots as plain script lists and turns them into
 * the JSON file written at packaging. _OnPackage calls ConfigObject, which walks the groups;
 * GroupObject walks the node block of one group, and NodeObject the slot block of one node.
 * Ownership follows from index arithmetic alone, so moving an entry within a list changes its
 * owner. Separately, _OnAwake builds the map from name to type that GetAttributeTypeByName reads
 * outside the editor.
 */
#include "pages/behaviors/custom_gift_config.h"

#include <string>

#include "core/global_flags.h"
#include "core/json/json_file.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "pages/behaviors/members.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/material_property.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/text_form.h"

namespace glimmora::pages::behaviors {
namespace {

using T = CustomGiftConfigBehavior;
using value::Table;
using value::TablePtr;
using value::Value;

constexpr std::int64_t kTexture = tamrixcore::VT_TEXTURE2D;
constexpr std::int64_t kColor = tamrixcore::VT_COLOR;

// Compares as double, so it does not matter whether the script stored the type as an integer or a
// float. A value that is no number matches no type.
bool IsType(const Value& type, std::int64_t expected) {
  const auto number = type.asNumber();
  return number && *number == static_cast<double>(expected);
}

// A group name as the file writes it and the map keys it.
std::string NameText(const Value& name) {
  // A name that is not text, such as a number, is keyed by its text form, so wake-up and lookup
  // agree on it.
  if (const auto text = name.asString()) return std::string(*text);
  return value::ToText(name);
}

// Answers null for a gap, a value that is no node and a released node alike, so callers need one
// test only.
tamrixcore::NodePtr LiveNode(const Value& entry) {
  auto node = entry.asHandleOf<tamrixcore::Node>();
  return node && !node->isReleased() ? node : nullptr;
}

// The tables are made anew for each object, so two behaviours never share a default list.
void Defaults(T& self) {
  self.rawset("fps", value::Int(30));
  for (const char* size : {"width", "height", "playWidth", "playHeight"}) self.rawset(size, value::Num(0.0));
  self.rawset("version", value::Int(1));
  for (const char* list : {"nodeList", "attributeGroupList", "attributeTypeList", "textureSlotList",
                           "renderMatNameList", "colorSlotList"})
    self.rawset(list, Value(Table::Make()));
}

TablePtr SizeObject(const Value& width, const Value& height) {
  TablePtr size = Table::Make();
  size->rawset("Width", width);
  size->rawset("Height", height);
  return size;
}

}  // namespace

void DescribeCustomGiftConfigClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  classes.DescribeScriptClass<T>([&runtime, &classes] {
    value::ClassPtr cls = DefineRuntimeBehavior<T>(runtime, "CustomGiftConfigBehavior", &Defaults);
    value::ClassBuilder<T>(classes, cls)
        .Method("GetNodeList", [](T& self) { return self.GetNodeList(); })
        .Method("SetNodeList", [](T& self, const Value& list) { self.SetNodeList(list); })
        .Method("GetAttributeList", [](T& self) { return self.GetAttributeList(); })
        .Method("SetAttributeList", [](T& self, const Value& list) { self.SetAttributeList(list); })
        .Method("GetAttributeTypeList", [](T& self) { return self.GetAttributeTypeList(); })
        .Method("SetAttributeTypeList", [](T& self, const Value& list) { self.SetAttributeTypeList(list); })
        .Method("GetTextureSlotList", [](T& self) { return self.GetTextureSlotList(); })
        .Method("SetTextureSlotList", [](T& self, const Value& list) { self.SetTextureSlotList(list); })
        .Method("GetRenderMatList", [](T& self) { return self.GetRenderMatList(); })
        .Method("SetRenderMatList", [](T& self, const Value& list) { self.SetRenderMatList(list); })
        .Method("GetColorSlotList", [](T& self) { return self.GetColorSlotList(); })
        .Method("SetColorSlotList", [](T& self, const Value& list) { self.SetColorSlotList(list); })
        .Method("GetAttributeTypeByName",
                [](T& self, const std::string& name) { return self.GetAttributeTypeByName(name); });
    // Members are declared here in their stored order. The array and reference members name their
    // accessors as text, so renaming a Method above means renaming it here too.
    for (const char* plain : {"fps", "width", "height", "playWidth", "playHeight", "version"})
      PlainMember(cls, plain);
    ReferenceArrayMember(classes, cls, "nodeList", "Node", "GetNodeList", "SetNodeList");
    ArrayMember(cls, "attributeGroupList", "GetAttributeList", "SetAttributeList");
    ArrayMember(cls, "attributeTypeList", "GetAttributeTypeList", "SetAttributeTypeList");
    ArrayMember(cls, "textureSlotList", "GetTextureSlotList", "SetTextureSlotList");
    ArrayMember(cls, "renderMatNameList", "GetRenderMatList", "SetRenderMatList");
    ArrayMember(cls, "colorSlotList", "GetColorSlotList", "SetColorSlotList");
    return cls;
  });
}

TablePtr CustomGiftConfigBehavior::List(const char* field) {
  return ListField(*this, field);
}

// Only an absent entry falls back to texture. Any other value is passed on unchecked, and
// NodeObject logs it if it is neither texture nor colour.
Value CustomGiftConfigBehavior::TypeAt(const Value& index) {
  const Value type = GetAttributeTypeList()->rawget(index);
  return type.isAbsent() ? value::Int(kTexture) : type;
}

void CustomGiftConfigBehavior::_OnAwake() {
  // Cleared first, so waking again rebuilds the map instead of reporting every name as a
  // duplicate.
  attributeNameToType.clear();
  TablePtr groups = GetAttributeList();
  for (const auto& [index, name] : *groups) {
    const std::string text = NameText(name);
    // emplace does not overwrite: of two groups with one name, the first one visited keeps its
    // type and the second is only logged.
    if (!attributeNameToType.emplace(text, TypeAt(index)).second)
      core::ERROR("CustomGiftConfigBehavior duplicate name " + text);
  }
}

Value CustomGiftConfigBehavior::GetAttributeTypeByName(const std::string& name) {
  // The editor branch reads the lists on each call and so sees changes made since wake-up. The map
  // is a snapshot, and SetAttributeList or SetAttributeTypeList does not refresh it.
  if (core::Flags().editor) {
    TablePtr groups = GetAttributeList();
    for (const auto& [index, group] : *groups)
      if (NameText(group) == name) return TypeAt(index);
  } else if (auto found = attributeNameToType.find(name); found != attributeNameToType.end()) {
    return found->second;
  }
  core::ERROR("attrName not found:" + name);
  return {};
}

// Builds one node's entry with those of its slots that are switched on. The slot range comes from
// the node's global index: node 101, the first of group 2, owns slots (101-1)*20+1 = 2001 to
// 101*20 = 2020.
TablePtr CustomGiftConfigBehavior::NodeObject(std::int64_t node, const std::string& name, const Value& type) {
  TablePtr object = Table::Make();
  object->rawset("Name", Value(name));
  object->rawset("Index", value::Int(node));
  TablePtr slotList = Table::Make();
  const bool texture = IsType(type, kTexture);
  const bool colour = IsType(type, kColor);
  // Texture and colour slots live in separate lists under the same indices, and the group's type
  // picks the list. For any other type slots stays null, each index is logged and SlotList ends up
  // empty.
  TablePtr slots = texture ? GetTextureSlotList() : colour ? GetColorSlotList() : nullptr;
  for (std::int64_t k = (node - 1) * kSlotBlock + 1; k <= node * kSlotBlock; ++k) {
    if (!slots) {
      core::ERROR("Package gift, groupType is invalid" + value::ToText(type));
      continue;
    }
    const Table* slot = slots->rawget(k).tablePointer();
    // A slot counts only when its second element is the boolean true; a gap, a missing flag or
    // false leaves it out.
    if (!slot || slot->rawget(std::int64_t{2}).asBoolean() != std::optional<bool>(true)) continue;
    TablePtr entry = Table::Make();
    entry->rawset("Name", slot->rawget(std::int64_t{1}));
    // The global index is written because skipped slots make the position in SlotList differ from
    // it: with slots 1 and 4 valid, the second entry has Index 4.
    entry->rawset("Index", value::Int(k));
    slotList->push(Value(entry));
  }
  object->rawset("SlotList", Value(slotList));
  return object;
}

TablePtr CustomGiftConfigBehavior::GroupObject(std::int64_t group, const Value& name) {
  const Value type = TypeAt(value::Int(group));
  TablePtr object = Table::Make();
  object->rawset("AttributeName", name);
  // Everything that is not VT_COLOR is written as "Path", including an absent type, which TypeAt
  // has turned into texture.
  object->rawset("DataType", Value(IsType(type, kColor) ? "Color" : "Path"));
  object->rawset("Index", value::Int(group));
  TablePtr nodeList = Table::Make();
  TablePtr nodes = GetNodeList();
  // Group 2 covers nodes 101 to 200. Gaps and released nodes are passed over, and each remaining
  // node keeps its global index j.
  for (std::int64_t j = (group - 1) * kNodeBlock + 1; j <= group * kNodeBlock; ++j)
    if (tamrixcore::NodePtr node = LiveNode(nodes->rawget(j)))
      nodeList->push(Value(NodeObject(j, node->GetName(), type)));
  object->rawset("NodeList", Value(nodeList));
  return object;
}

TablePtr CustomGiftConfigBehavior::ConfigObject() {
  TablePtr config = Table::Make();
  config->rawset("Version", rawget("version"));
  config->rawset("Fps", rawget("fps"));
  TablePtr size = Table::Make();
  size->rawset("PreviewSize", Value(SizeObject(rawget("width"), rawget("height"))));
  size->rawset("PlaySize", Value(SizeObject(rawget("playWidth"), rawget("playHeight"))));
  config->rawset("Size", Value(size));
  TablePtr attributes = Table::Make();
  TablePtr groups = GetAttributeList();
  // Counts by index instead of iterating the table, so gaps do not end the walk and groups above
  // 50 are not written. Names at 1 and 3 give two attributes with Index 1 and 3.
  for (std::int64_t i = 1; i <= maxConfigGroup; ++i) {
    const Value name = groups->rawget(i);
    if (!name.isAbsent()) attributes->push(Value(GroupObject(i, name)));
  }
  config->rawset("Attributes", Value(attributes));
  return config;
}

// The answer holds the prefixed path, not the assembled one, and is the same whether or not the
// file could be written.
Value CustomGiftConfigBehavior::_OnPackage() {
  const std::string stored = std::string(configSavePath) + kCustomGiftConfigFile;
  const TablePtr config = ConfigObject();
  const std::optional<std::string> path = runtime_.Get<corelib::IFileSystem>().PathAssembly(stored);
  if (!path) {
    core::ERROR("CustomGiftConfigBehavior: the gift configuration " + stored + " has no folder to go to");
  } else if (const core::JsonSaveResult saved = core::SaveJsonObject(
                 runtime_.Get<core::OrvelJson>(), Value(config), *path, core::EmptyTables::Arrays);
             !saved) {
    core::ERROR("CustomGiftConfigBehavior: cannot save the gift configuration " + *path + ": " + saved.error);
  }
  return Value(Table::List({Value(stored)}));
}

}  // namespace glimmora::pages::behaviors
