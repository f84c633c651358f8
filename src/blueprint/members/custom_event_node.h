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
#include "blueprint/members/function_pin_info.h"

namespace glimmora::blueprint {

inline constexpr std::string_view kCustomEventNodePath = "bluecore.core.custom_event_node";

class CustomEventNode : public BlueNode, public ParamOwner {
 public:
  const PinInfoMap& PinInfos(std::int64_t pinType) const override { return own_.Of(pinType); }
  // (display name): the delegate output only, no parameters yet.
  void _OnBeginCreateEd(const core::Values& args) override;
  void _OnCreateWithEditor(const core::Values& args) override;
  void _OnDeserialize() override;
  // The arguments in outputs 2 on; output 1 (the node itself) is answered by GetOutputByIndex, so
  // that the node does not hold itself.
  core::Values _OnUpdate(const core::Values& args) override;
  core::Value GetOutputByIndex(std::int64_t index) const override;
  bool IsAllowDuplicate() override { return false; }
  void _OnDeleteEd() override;
  std::optional<std::string> GetEventName() const override { return eventName_; }

  // Adds "New Param k" of type vector3; answers the new output pin's uid.
  std::int64_t AddArgumentEd();
  // Removes the parameter at a 1-based position with its output pin and the pin's links.
  void RemoveArgumentEd(std::int64_t position);
  void ChangeInfo(BlueFunctionPinInfo& info, std::int64_t property, const core::Value& value,
                  bool input) override;

  void AddRefactor(const std::shared_ptr<ParamListener>& listener);
  void RemoveRefactor(const std::shared_ptr<ParamListener>& listener);
  std::vector<std::shared_ptr<ParamListener>> GetRefactorList() const { return listeners_.Live(); }

  const core::TablePtr& GetInputInfo() const { return _inputInfoArray; }
  const std::string& GetDisplayName() const { return nodeName; }
  void _SetName(std::string name);
  // The node's signature: a delegate type over its parameter list itself.
  const core::Value& GetSignature() const { return signature_; }

  std::string nodeName;
  core::TablePtr _inputInfoArray = core::Table::Make();

  bool GetBound(std::string_view name, core::Value& out) const override;
  bool SetBound(std::string_view name, const core::Value& value) override;

 private:
  void BuildPins();
  void RegisterParamOutput(std::int64_t argId, const BlueFunctionPinInfo& info);
  void OwnParams();

  OwnPinInfos own_;
  core::Value signature_;
  std::string eventName_;
  ParamListeners listeners_;
  bool created_ = false;
};

// Registers the custom event node class.
void RegisterCustomEventNode(BlueNodeClasses& classes);

}  // namespace glimmora::blueprint
