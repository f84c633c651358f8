/*
 * Moves a type pair through wildcard pins by mutual recursion: _OnLink and JoinGroup start it,
 * SpreadOverGroup covers one group and follows its links, and _WalkThroughPin enters the neighbour
 * and spreads over the group there. Each pin is retyped before its links are followed, and pins
 * that are no longer wildcards are skipped, which ends the recursion on cyclic graphs. Membership
 * is kept twice, in the stored pinGroup and in the index myGroup_ from pin uid to group name, so a
 * change to one has to be matched in the other.
 */
#include "blueprint/graph/any_type_node.h"

#include "blueprint/core/registered_class.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/pin_records.h"
#include "blueprint/utility/blue_utility.h"
#include "core/types/script_types.h"
#include "value/error.h"

namespace glimmora::blueprint {
namespace {

bool IsWildcard(const value::Value& rtti) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  // Types are compared by identity, so an extension of AnyType is a concrete type here.
  return rtti.tablePointer() == c.AnyType.get() || rtti.tablePointer() == c.AnyArrayType.get();
}

bool IsAnyArray(const value::Value& rtti) {
  return rtti.tablePointer() == core::types::ScriptTypes().AnyArrayType.get();
}

bool IsArrayType(const value::Value& rtti) {
  // A type that cannot answer counts as a non-array.
  return AnswerIsArray(rtti).value_or(false);
}

// The (element type, array type) pair of a concrete type.
std::pair<value::Value, value::Value> PairOf(const value::Value& rtti) {
  // Both T and array of T lead to the same pair (T, array of T), so a link to either kind of pin
  // can type both kinds of wildcard.
  if (IsArrayType(rtti)) return {ElementTypeOf(rtti), rtti};
  return {rtti, BlueUtility::GetArrayRtti(rtti)};
}

value::TablePtr GroupEntry(std::int64_t pinUid) {
  value::TablePtr entry = value::Table::Make();
  entry->rawset("pinUid", value::Int(pinUid));
  return entry;
}

}  // namespace

value::ClassPtr BlueAnyTypeNode::BaseRecord() {
  return RegisteredOr("BlueAnyTypeNode", [] {
    value::ClassPtr record =
        core::DefineClass<BlueAnyTypeNode>(BlueDynamicNode::BaseRecord(), "BlueAnyTypeNode");
    // Only pinGroup is stored; myGroup_ is rebuilt from it after a load.
    DeclareStoredMembers(record, {"pinGroup"});
    return record;
  });
}

BlueAnyTypeNode::BlueAnyTypeNode() {
  // The default group has to exist before pins join it, since Group raises for an unknown name.
  CreateGroup(std::string(DEFAULT_GROUP));
}

void BlueAnyTypeNode::CreateGroup(const std::string& name) {
  pinGroup->rawset(name, value::Value(value::Table::Make()));
}

void BlueAnyTypeNode::DestroyGroup(const std::string& name) {
  pinGroup->rawset(name, value::Value());
}

value::TablePtr BlueAnyTypeNode::Group(const std::string& name) const {
  value::TablePtr group = pinGroup->rawget(name).asTable();
  if (!group) throw value::Error("group " + name + " not exists");
  return group;
}

std::optional<std::string> BlueAnyTypeNode::GroupOf(std::int64_t pinUid) const {
  auto found = myGroup_.find(pinUid);
  if (found == myGroup_.end()) return std::nullopt;
  return found->second;
}

void BlueAnyTypeNode::JoinGroup(const std::string& name, const value::TablePtr& pin) {
  value::TablePtr group = Group(name);
  const std::int64_t pinUid = IntField(*pin, "uid");
  group->push(value::Value(GroupEntry(pinUid)));
  myGroup_[pinUid] = name;
  const PinInfo* info = FindPinInfo(*pin);
  // A pin that joins with a concrete type passes it to the wildcards already in the group; a
  // wildcard joins without changing any type.
  if (info && !IsWildcard(info->rtti)) {
    auto [element, array] = PairOf(info->rtti);
    SpreadOverGroup(name, element, array);
  }
}

void BlueAnyTypeNode::ExitGroup(const std::string& name, std::int64_t pinUid) {
  value::TablePtr group = Group(name);
  value::Values kept;
  bool found = false;
  for (std::int64_t i = 1; i <= group->length(); ++i) {
    const value::Value entry = group->rawget(i);
    const bool match = entry.isTable() && IntField(*entry.asTable(), "pinUid") == pinUid;
    // Only the first matching entry is left out; a further entry for the same uid would be kept.
    if (match && !found)
      found = true;
    else
      kept.push_back(entry);
  }
  // Raised before the group is touched, so a failed exit leaves it as it was. On success myGroup_
  // still holds the pin, and the caller erases it.
  if (!found) throw value::Error("ExitGroup " + std::to_string(pinUid) + " not exit in group " + name);
  group->clear();
  for (value::Value& entry : kept) group->push(std::move(entry));
}

std::pair<value::TablePtr, PinInfo*> BlueAnyTypeNode::PinAndInfo(std::int64_t pinUid) const {
  value::TablePtr pin = GetPinByPinId(pinUid);  // raises for a pin that is not the node's
  const PinInfoMap& infos = PinInfos(IntField(*pin, "pinType"));
  auto found = infos.find(IntField(*pin, "argId"));
  // The info is null when no pin info is filed under the pin's argId; callers have to check it.
  return {pin, found == infos.end() ? nullptr : found->second.get()};
}

void BlueAnyTypeNode::Retype(PinInfo& info, const value::Value& rtti) {
  // The type is set first because _GenerateLiteral derives the default, and from it the literal,
  // from info.rtti. The pin's previous literal is replaced.
  info.rtti = rtti;
  _GenerateLiteral(info);
}

value::TablePtr BlueAnyTypeNode::_GenerateLiteral(PinInfo& info) {
  info.defaultValue = BlueUtility::GetDefaultByRtti(info.rtti);
  value::TablePtr pin = GetPinByInfo(info);
  pin->rawset("literal", BlueUtility::GenerateLiteral(info.rtti, info.defaultValue));
  return pin;
}

void BlueAnyTypeNode::SpreadOverGroup(const std::string& name, const value::Value& element,
                                      const value::Value& array) {
  value::TablePtr group = Group(name);
  std::shared_ptr<BluePrint> graph = GetGraph();
  for (std::int64_t i = 1; i <= group->length(); ++i) {
    value::TablePtr entry = group->rawget(i).asTable();
    if (!entry) continue;
    auto [pin, info] = PinAndInfo(IntField(*entry, "pinUid"));
    if (!info || !IsWildcard(info->rtti)) continue;
    // Retyping comes before the links are followed: a path that leads back to this pin then finds
    // it concrete and stops.
    Retype(*info, IsAnyArray(info->rtti) ? array : element);
    value::TablePtr links = pin->rawget("links").asTable();
    // Without a graph the group's own pins are still retyped, but no neighbour is reached.
    for (std::int64_t l = 1; graph && links && l <= links->length(); ++l) {
      value::TablePtr end = links->rawget(l).asTable();
      if (!end) continue;
      // A node of another kind gives null here, so the pair does not travel through it.
      auto other = std::dynamic_pointer_cast<BlueAnyTypeNode>(graph->NodeOf(IntField(*end, "nodeUid")));
      if (other) other->_WalkThroughPin(graph->GetPinById(IntField(*end, "pinUid")), element, array);
    }
  }
}

void BlueAnyTypeNode::_WalkThroughPin(const value::TablePtr& pin, const value::Value& element,
                                      const value::Value& array) {
  if (!pin) return;
  const PinInfoMap& infos = PinInfos(IntField(*pin, "pinType"));
  auto found = infos.find(IntField(*pin, "argId"));
  if (found == infos.end() || !IsWildcard(found->second->rtti)) return;
  Retype(*found->second, IsAnyArray(found->second->rtti) ? array : element);
  // A pin outside any group takes the type but passes it no further.
  if (std::optional<std::string> group = GroupOf(IntField(*pin, "uid")))
    SpreadOverGroup(*group, element, array);
}

void BlueAnyTypeNode::_OnLink(const value::TablePtr& selfPin, const BlueNodePtr& otherNode,
                              const value::TablePtr& otherPin) {
  auto [pin, info] = PinAndInfo(IntField(*selfPin, "uid"));
  const PinInfo* other = otherNode ? otherNode->FindPinInfo(*otherPin) : nullptr;
  // Work is done only when this pin is a wildcard and the other is concrete. With two wildcards
  // there is no type to take yet.
  if (!info || !other || !IsWildcard(info->rtti) || IsWildcard(other->rtti)) return;
  auto [element, array] = PairOf(other->rtti);
  // The pin's own kind decides: an AnyArrayType pin linked to a T pin becomes array of T, and an
  // AnyType pin linked to an array of T becomes T.
  Retype(*info, IsAnyArray(info->rtti) ? array : element);
  if (std::optional<std::string> group = GroupOf(IntField(*selfPin, "uid")))
    SpreadOverGroup(*group, element, array);
}

void BlueAnyTypeNode::_OnUnLink(const value::TablePtr& unlinked) {
  std::optional<std::string> name = GroupOf(IntField(*unlinked, "uid"));
  if (!name) return;
  value::TablePtr group = Group(*name);
  std::vector<PinInfo*> members;
  for (std::int64_t i = 1; i <= group->length(); ++i) {
    value::TablePtr entry = group->rawget(i).asTable();
    if (!entry) continue;
    auto [pin, info] = PinAndInfo(IntField(*entry, "pinUid"));
    value::TablePtr links = pin->rawget("links").asTable();
    // One remaining link on any member ends the call. Members are therefore collected first and
    // retyped after the loop, so that a group is never reset halfway.
    if (links && links->length() > 0) return;  // the group keeps its types
    if (info) members.push_back(info);
  }
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  // The wildcard kind is read from the type the pin has now: array of T goes back to AnyArrayType,
  // T to AnyType.
  for (PinInfo* info : members)
    Retype(*info, IsArrayType(info->rtti) ? value::Value(c.AnyArrayType) : value::Value(c.AnyType));
}

void BlueAnyTypeNode::_OnCreateWithEditor(const value::Values& args) {
  BlueDynamicNode::_OnCreateWithEditor(args);
  for (std::int64_t kind : {blueprint_defined::PIN_DATA_INPUT, blueprint_defined::PIN_DATA_OUTPUT})
    for (const auto& [argId, info] : PinInfos(kind))
      if (info->groupName) JoinGroup(*info->groupName, GetPinByInfo(*info));
}

void BlueAnyTypeNode::_OnDeserialize() {
  BlueDynamicNode::_OnDeserialize();
  // The index is rebuilt directly instead of through JoinGroup, which would append every entry to
  // pinGroup again and spread types.
  myGroup_.clear();
  for (const auto& [name, group] : *pinGroup)
    if (value::TablePtr entries = group.asTable(); entries && name.asString())
      for (std::int64_t i = 1; i <= entries->length(); ++i)
        if (value::TablePtr entry = entries->rawget(i).asTable())
          myGroup_[IntField(*entry, "pinUid")] = *name.asString();
}

bool BlueAnyTypeNode::GetBound(std::string_view name, value::Value& out) const {
  if (name != "pinGroup") return BlueDynamicNode::GetBound(name, out);
  // This hands out the live table; edits made through it do not reach myGroup_.
  out = value::Value(pinGroup);
  return true;
}

bool BlueAnyTypeNode::SetBound(std::string_view name, const value::Value& value) {
  if (name != "pinGroup") return BlueDynamicNode::SetBound(name, value);
  // A value that is not a table becomes an empty one, so pinGroup is never null. The index follows
  // in _OnDeserialize.
  pinGroup = value.asTable() ? value.asTable() : value::Table::Make();
  return true;
}

}  // namespace glimmora::blueprint
