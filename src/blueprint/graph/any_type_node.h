#pragma once
// Any-type nodes: nodes whose wildcard pins (typed AnyType or AnyArrayType itself) take a concrete
// type when linked.
//
// - BlueAnyTypeNode ("BlueAnyTypeNode", a dynamic node): pins that belong together are in a named
//   group (stored `pinGroup`: group name -> list of {pinUid}); every node has the group "default".
//   Linking a wildcard pin to a concrete pin types it (as element or as array) and spreads the type
//   pair (element type, array type) over its group and, through the links of the pins it retypes,
//   into neighbouring any-type nodes; a concrete pin stops the spreading. When the last link of a
//   group goes, the whole group turns back into wildcards. A load brings back types and groups as
//   stored, without spreading.
// - BlueDynamicAnyTypePinsNode ("BlueDynamicAnyTypePinsNode"): pins appended and removed while
//   editing; a removal renumbers the later pins of its kind (their uids, links and literals stay) and
//   tells the node of each pin that moved (_OnOrderChange, in ascending new argId).
#include <map>
#include <string>

#include "blueprint/graph/dynamic_node.h"

namespace glimmora::blueprint {

class BlueAnyTypeNode : public BlueDynamicNode {
 public:
  static constexpr std::string_view DEFAULT_GROUP = "default";
  // The "BlueAnyTypeNode" record, registered once per type registry.
  static value::ClassPtr BaseRecord();
  BlueAnyTypeNode();

  void CreateGroup(const std::string& name);
  void DestroyGroup(const std::string& name);
  // Raise value::Error for a group the node does not have (or that does not hold the pin).
  void JoinGroup(const std::string& name, const value::TablePtr& pin);
  void ExitGroup(const std::string& name, std::int64_t pinUid);
  // The group a pin belongs to (none when it is in none).
  std::optional<std::string> GroupOf(std::int64_t pinUid) const;

  void _OnLink(const value::TablePtr& selfPin, const BlueNodePtr& otherNode,
               const value::TablePtr& otherPin) override;
  void _OnUnLink(const value::TablePtr& pin) override;
  // A neighbour spreads a type pair into this node through `pin`.
  void _WalkThroughPin(const value::TablePtr& pin, const value::Value& element, const value::Value& array);
  // Retypes the pin of `info` in place (its default and its literal follow its new type).
  value::TablePtr _GenerateLiteral(PinInfo& info);
  void _OnCreateWithEditor(const value::Values& args) override;
  void _OnDeserialize() override;

  value::TablePtr pinGroup = value::Table::Make();

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  // The pin record of a uid among this node's pins, with its pin info.
  std::pair<value::TablePtr, PinInfo*> PinAndInfo(std::int64_t pinUid) const;
  void Retype(PinInfo& info, const value::Value& rtti);
  void SpreadOverGroup(const std::string& name, const value::Value& element, const value::Value& array);
  value::TablePtr Group(const std::string& name) const;

  std::map<std::int64_t, std::string> myGroup_;  // pin uid -> its group
};

class BlueDynamicAnyTypePinsNode : public BlueAnyTypeNode {
 public:
  // The "BlueDynamicAnyTypePinsNode" record, registered once per type registry.
  static value::ClassPtr BaseRecord();

  struct Appended {
    value::Value rtti;
    std::optional<std::string> name, tips;
    value::Value defaultValue;
    std::int64_t pinUid = 0, nodeUid = 0;
    bool delAble = false;
    std::optional<std::string> groupName;
  };
  value::TablePtr AppendInput(const Appended& pin) { return Append(blueprint_defined::PIN_DATA_INPUT, pin); }
  value::TablePtr AppendOutput(const Appended& pin) {
    return Append(blueprint_defined::PIN_DATA_OUTPUT, pin);
  }
  value::TablePtr AppendExecInput(const Appended& pin) {
    return Append(blueprint_defined::PIN_EXEC_INPUT, pin);
  }
  value::TablePtr AppendExecOutput(const Appended& pin) {
    return Append(blueprint_defined::PIN_EXEC_OUTPUT, pin);
  }
  void RemoveInput(const value::TablePtr& pin) { Remove(blueprint_defined::PIN_DATA_INPUT, pin); }
  void RemoveOutput(const value::TablePtr& pin) { Remove(blueprint_defined::PIN_DATA_OUTPUT, pin); }
  void RemoveExecInput(const value::TablePtr& pin) { Remove(blueprint_defined::PIN_EXEC_INPUT, pin); }
  void RemoveExecOutput(const value::TablePtr& pin) { Remove(blueprint_defined::PIN_EXEC_OUTPUT, pin); }
  // Renumbers the pin infos of a kind after `info` leaves; the answer maps new argId -> old argId.
  std::map<std::int64_t, std::int64_t> _DynamicDeregister(std::int64_t pinType, const PinInfo& info);
  virtual void _OnOrderChange(PinInfo& /*info*/, std::int64_t /*oldArgId*/, std::int64_t /*newArgId*/) {}
  void _OnCreateWithEditor(const value::Values& args) override;

 private:
  value::TablePtr Append(std::int64_t pinType, const Appended& pin);
  void Remove(std::int64_t pinType, const value::TablePtr& pin);
};

}  // namespace glimmora::blueprint
