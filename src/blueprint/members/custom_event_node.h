#pragma once
// CustomEventNode ("bluecore.core.custom_event_node"): a named entry point of a blueprint's event graph.
// Its exec output starts the chain run whenever the event is called, by an event call node or by an
// event dispatcher it was bound to. Callers name it by its node uid: its entry is EVENT_PREFIX + uid,
// whatever its display name (`nodeName`). Output 1 is the delegate (the node itself), outputs 2 to n+1
// are its parameters (`_inputInfoArray`, BlueFunctionPinInfo), bound by position.
#include <memory>
#include <string>
#include <vector>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/dynamic_node.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/members/param_list_owner.h"

namespace glimmora::blueprint {

inline constexpr std::string_view kCustomEventNodePath = "bluecore.core.custom_event_node";

class CustomEventNode : public BlueNode, public ParamListOwner {
 public:
  CustomEventNode() : ParamListOwner("CustomEventNode") {}
  const PinInfoMap& PinInfos(std::int64_t pinType) const override { return own_.Of(pinType); }
  // (display name): the delegate output only, no parameters yet.
  void _OnBeginCreateEd(const value::Values& args) override;
  void _OnCreateWithEditor(const value::Values& args) override;
  void _OnDeserialize() override;
  // The arguments in outputs 2 on; output 1 (the node itself) is answered by GetOutputByIndex, so
  // that the node does not hold itself.
  value::Values _OnUpdate(const value::Values& args) override;
  value::Value GetOutputByIndex(std::int64_t index) const override;
  bool IsAllowDuplicate() override { return false; }
  void _OnDeleteEd() override;
  std::optional<std::string> GetEventName() const override { return eventName_; }

  // Adds "New Param k" of type vector3; answers the new output pin's uid.
  std::int64_t AddArgumentEd();
  // Removes the parameter at a 1-based position with its output pin and the pin's links.
  void RemoveArgumentEd(std::int64_t position);
  void ChangeInfo(BlueFunctionPinInfo& info, std::int64_t property, const value::Value& value,
                  bool input) override;

  const std::string& GetDisplayName() const { return nodeName; }
  void _SetName(std::string name) { Rename(nodeName, std::move(name)); }

  std::string nodeName;

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 private:
  void BuildPins();
  void RegisterParamOutput(std::int64_t argId, const BlueFunctionPinInfo& info);
  std::shared_ptr<ParamOwner> Self();

  OwnPinInfos own_;
  std::string eventName_;
};

// Registers the custom event node class.
void RegisterCustomEventNode(BlueNodeClasses& classes);

}  // namespace glimmora::blueprint
