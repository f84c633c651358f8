#pragma once
// The nodes that bind a custom event of their blueprint to a dispatcher of a target blueprint
// (BindEventDispatcher), unbind it (UnBindEventDispatcher) or unbind every event (UnBindEventDispatcher4All).
// They store the target class id (`_clsId`), the dispatcher's uid in that class (`_dispId`) and their
// display name (`nodeName`); their data pins are rebuilt from the two ids on creation and after a load.
// Input 1 "Target" is one blueprint or a list of them; input 2 "Event" (bind, unbind) is linked to the
// delegate output of a custom event node, which is taken as it is, without running it.
#include <memory>
#include <optional>
#include <string>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/dynamic_node.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/members/function_pin_info.h"

namespace glimmora::blueprint {

class BlueEventDispatcher;
class ClassInfo;
class DispatcherInfo;

inline constexpr std::string_view kBindDispatcherPath = "bluecore.core.bind_event_dispatcher";
inline constexpr std::string_view kUnbindDispatcherPath = "bluecore.core.unbind_event_dispatcher";
inline constexpr std::string_view kUnbindAllDispatcherPath = "bluecore.core.unbind_all_event_dispatcher";

class DispatcherBindingNode : public BlueNode, public ParamListener {
 public:
  enum class Action { Bind, Unbind, UnbindAll };

  const PinInfoMap& PinInfos(std::int64_t pinType) const override;
  // (class id, dispatcher id).
  void _OnBeginCreateEd(const value::Values& args) override;
  void _OnDeserializePost() override;
  bool _OnCompile() override;
  void _OnUpdateByEditor() override;
  value::Values _OnUpdate(const value::Values& args) override;
  bool IsAllowDuplicate() override { return false; }
  bool IsInputArrayCompatible(const PinInfo& info) const override;
  void _OnDeleteEd() override;
  void ClsIdChgEd(const std::string& oldId, const std::string& newId);

  void NameChanged(const std::string& oldName, const std::string& newName) override;
  void ToBeDeletedEd() override;

  const std::string& GetDisplayName() const { return nodeName; }
  const std::optional<std::string>& FailReason() const { return failReason_; }
  // The class declaration's record of the dispatcher, which the node follows in the editor (none
  // when it is gone).
  std::shared_ptr<DispatcherInfo> Declaration() const { return declaration_.lock(); }

  std::string _clsId;
  std::int64_t _dispId = 0;
  std::string nodeName;

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 protected:
  virtual Action GetAction() const = 0;

 private:
  void Setup();
  void SetupInEditor(value::Value& targetType, value::Value& eventType);
  void RegisterDataPins(const value::Value& targetType, const value::Value& eventType);
  std::string NamePrefix() const;
  void Apply(BlueEventDispatcher& dispatcher, const std::shared_ptr<BlueNode>& event) const;
  std::shared_ptr<DispatcherInfo> DeclarationIn(const ClassInfo& cls) const;

  OwnPinInfos own_;
  std::weak_ptr<DispatcherInfo> declaration_;
  std::optional<std::string> failReason_;
};

class BindEventDispatcher : public DispatcherBindingNode {
 protected:
  Action GetAction() const override { return Action::Bind; }
};

class UnBindEventDispatcher : public DispatcherBindingNode {
 protected:
  Action GetAction() const override { return Action::Unbind; }
};

class UnBindEventDispatcher4All : public DispatcherBindingNode {
 protected:
  Action GetAction() const override { return Action::UnbindAll; }
};

void RegisterDispatcherNodes(BlueNodeClasses& classes);

}  // namespace glimmora::blueprint
