// BlueDynamicAnyTypePinsNode: pins appended and removed while editing.
#include "blueprint/core/registered_class.h"
#include "blueprint/graph/any_type_node.h"
#include "blueprint/graph/pin_records.h"
#include "blueprint/utility/blue_utility.h"

namespace glimmora::blueprint {

value::ClassPtr BlueDynamicAnyTypePinsNode::BaseRecord() {
  return RegisteredOr("BlueDynamicAnyTypePinsNode", [] {
    // Asking for the base record here makes sure it is registered before the class derived from
    // it.
    return core::DefineClass<BlueDynamicAnyTypePinsNode>(BlueAnyTypeNode::BaseRecord(),
                                                         "BlueDynamicAnyTypePinsNode");
  });
}

value::TablePtr BlueDynamicAnyTypePinsNode::Append(std::int64_t pinType, const Appended& given) {
  // Removal renumbers the pins without gaps, so with three pins 1 to 3 the next free argId is 4.
  const auto argId = static_cast<std::int64_t>(StoredInfos(pinType)->count()) + 1;
  std::shared_ptr<BluePinInfo> info;
  switch (pinType) {
    case blueprint_defined::PIN_DATA_INPUT:
      info = DynamicRegisterInput(argId, given.rtti, given.name, given.tips, given.defaultValue);
      break;
    case blueprint_defined::PIN_DATA_OUTPUT:
      info = DynamicRegisterOutput(argId, given.rtti, given.name, given.tips);
      break;
    case blueprint_defined::PIN_EXEC_INPUT:
      info = DynamicRegisterExecInput(argId, given.name, given.tips);
      break;
    default:
      info = DynamicRegisterExecOutput(argId, given.name, given.tips);
  }
  value::TablePtr pin = value::Table::Make();
  pin->rawset("uid", value::Int(given.pinUid));
  pin->rawset("nodeUid", value::Int(given.nodeUid));
  pin->rawset("pinType", value::Int(pinType));
  pin->rawset("argId", value::Int(argId));
  pin->rawset("links", value::Value(value::Table::Make()));
  pin->rawset("delAble", value::Bool(given.delAble));
  if (pinType == blueprint_defined::PIN_DATA_INPUT) {
    pin->rawset("useLiteral", value::Bool(true));
    // The literal is made from the default held by the registered info, not from the one passed
    // in.
    pin->rawset("literal", BlueUtility::GenerateLiteral(info->GetRtti(), info->GetDefault()));
  }
  // The record must be in the list before JoinGroup: spreading looks up every group member by uid
  // and raises for a pin the node does not have. Appending also puts the record at the position
  // equal to its argId, which Remove relies on.
  PinList(pinType)->push(value::Value(pin));
  const bool data =
      pinType == blueprint_defined::PIN_DATA_INPUT || pinType == blueprint_defined::PIN_DATA_OUTPUT;
  if (data && given.groupName) JoinGroup(*given.groupName, pin);
  return pin;
}

std::map<std::int64_t, std::int64_t> BlueDynamicAnyTypePinsNode::_DynamicDeregister(std::int64_t pinType,
                                                                                    const PinInfo& info) {
  std::vector<std::pair<std::int64_t, std::shared_ptr<BluePinInfo>>> remaining;  // ascending old argId
  for (const auto& [argId, own] : PinInfos(pinType))
    if (argId != info.argId)
      if (std::shared_ptr<BluePinInfo> object = OwnInfo(pinType, argId))
        remaining.emplace_back(argId, object);
  // Every info is dropped before any is filed again, so a new argId cannot meet an old one still
  // in use. The loop runs over a copy of the map, which leaves DropInfo free to change the
  // original.
  for (const auto& [argId, own] : std::map(PinInfos(pinType))) DropInfo(pinType, argId);
  std::map<std::int64_t, std::int64_t> renumbered;
  for (size_t i = 0; i < remaining.size(); ++i) {
    const auto newId = static_cast<std::int64_t>(i + 1);
    const auto& [oldId, object] = remaining[i];
    // Removing argId 2 from 1 to 4 gives {1: 1, 2: 3, 3: 4}, and _OnOrderChange is called for 3 ->
    // 2 and then 4 -> 3.
    renumbered[newId] = oldId;
    PinInfoPtr alias = object->Alias();
    alias->argId = newId;
    FileInfo(object, newId);
    // At this point the infos after this one are not filed yet, and during Remove the pin records
    // still have their old order and argIds. An override should not count on either being up to
    // date.
    if (newId != oldId) _OnOrderChange(*alias, oldId, newId);
  }
  return renumbered;
}

void BlueDynamicAnyTypePinsNode::Remove(std::int64_t pinType, const value::TablePtr& pin) {
  const PinInfoMap& infos = PinInfos(pinType);
  auto found = infos.find(IntField(*pin, "argId"));
  if (found == infos.end()) return;
  // A copy is taken because deregistering drops the entry that `found` points to.
  const PinInfo removed = *found->second;
  const std::map<std::int64_t, std::int64_t> renumbered = _DynamicDeregister(pinType, removed);
  if (std::optional<std::string> group = GroupOf(IntField(*pin, "uid"))) {
    ExitGroup(*group, IntField(*pin, "uid"));
    // ExitGroup updates only pinGroup, so the index entry is erased here.
    myGroup_.erase(IntField(*pin, "uid"));
  }
  value::TablePtr list = PinList(pinType);
  value::Values records;
  for (const auto& [newId, oldId] : renumbered) {
    // The list still has its old order, so a record is found at its old argId. With pin 2 of 4
    // removed, the records at 1, 3 and 4 get argIds 1, 2 and 3; the removed one is in no pair and
    // falls away when the list is refilled.
    value::TablePtr record = list->rawget(oldId).asTable();
    if (!record) continue;
    record->rawset("argId", value::Int(newId));
    records.push_back(value::Value(record));
  }
  list->clear();
  for (value::Value& record : records) list->push(std::move(record));
}

void BlueDynamicAnyTypePinsNode::_OnCreateWithEditor(const value::Values& args) {
  BlueAnyTypeNode::_OnCreateWithEditor(args);
  for (std::int64_t kind : {blueprint_defined::PIN_DATA_INPUT, blueprint_defined::PIN_DATA_OUTPUT,
                            blueprint_defined::PIN_EXEC_INPUT, blueprint_defined::PIN_EXEC_OUTPUT})
    for (const auto& [argId, info] : PinInfos(kind))
      if (info->delAble.value_or(false))
        if (value::TablePtr pin = PinList(kind)->rawget(argId).asTable())
          pin->rawset("delAble", value::Bool(true));
}

}  // namespace glimmora::blueprint
