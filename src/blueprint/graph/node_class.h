#pragma once
// BlueNodeClass: the class-level side of a blueprint node class: its display name, node type, event
// kind, delay flag, the pins it declares (one map per pin type, argIds from 1 and contiguous), the
// pin kinds the user may add and delete, and its per-frame callback.
//
// Every class gets four fresh, empty pin maps, so pins are not inherited: a template base that wants
// its pins in its subclasses copies them into the subclass (CopyPinsFrom). A node class's objects are
// made through its class record: an unnamed extension of the "BlueNode" record (or of a named node
// base), so that scene bundles store plain node classes under "BlueNode" and find the concrete class
// through the node's luaPath.
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "blueprint/graph/pin_info.h"
#include "blueprint_defined/bluedefined.h"
#include "core/object_model.h"

namespace glimmora::blueprint {

class BlueNode;
class BluePrint;
using BlueNodePtr = std::shared_ptr<BlueNode>;
using PinInfoMap = std::map<std::int64_t, PinInfoPtr>;

// An extensible-pin declaration (a value of adjustTable).
struct ExtensiblePins {
  std::string name;
  struct Add {
    std::string opname{blueprint_defined::OP_ADD}, tips;
    std::function<value::TablePtr(BlueNode&)> onAdd;
  } add;
  struct Del {
    std::string opname{blueprint_defined::OP_DEL}, tips;
    std::function<void(BlueNode&, const value::TablePtr&)> onDel;
  } del;
};

class BlueNodeClass : public std::enable_shared_from_this<BlueNodeClass> {
 public:
  using Factory = std::function<BlueNodePtr()>;
  // The "BlueNode" class record, registered once per type registry.
  static value::ClassPtr BaseRecord();

  // A node class whose objects are T. `name` names a node base of its own ("BlueDynamicNode", ...).
  template <class T>
  static std::shared_ptr<BlueNodeClass> Define(std::optional<std::string_view> name = std::nullopt,
                                               const value::ClassPtr& base = BaseRecord()) {
    value::ClassPtr record = core::DefineClass<T>(base, name);
    return std::make_shared<BlueNodeClass>(record);
  }
  explicit BlueNodeClass(value::ClassPtr record) : record_(std::move(record)) {}
  virtual ~BlueNodeClass() = default;

  // A new node of this class in `graph` (none: a node of no graph, uid -1).
  BlueNodePtr New(const std::shared_ptr<BluePrint>& graph) const;
  const value::ClassPtr& record() const { return record_; }
  // Called by New with every node made from the class.
  virtual void _OnNodeMade(const BlueNodePtr& /*node*/) const {}

  std::string nodeName = "Default";
  std::int64_t nodeType = blueprint_defined::MEMBER_FUNCTION_NODE;
  std::int64_t eventType = blueprint_defined::EventType::Normal;
  bool needDelay = false;
  // Left out of the editor's node catalogue; such a class still loads and runs from stored graphs.
  bool isHide = false;
  // False: the editor never copies a node of the class (else it copies one that compiles).
  bool allowDuplicate = true;
  std::function<bool(const value::Value&, std::string_view, const value::Value&)> ReflectFilterFtn;
  // The members of a node the editor shows in a prefab instance's reflection panel (none when unset).
  std::function<bool(const value::Value&, std::string_view, const value::Value&)> ReflectFilterFtnOnPrefab;
  std::function<void(BlueNode&, double)> _OnTickCallBack;

  // Pin declarations (raise in the editor for an argId taken or skipped).
  void RegisterInput(std::int64_t argId, value::Value rtti, std::string name, std::string tips = {},
                     value::Value defaultValue = {}, std::optional<bool> delAble = {},
                     std::optional<std::string> groupName = {});
  void RegisterOutput(std::int64_t argId, value::Value rtti, std::string name, std::string tips = {},
                      std::optional<bool> delAble = {}, std::optional<std::string> groupName = {});
  void RegisterExecInput(std::int64_t argId, std::string name, std::string tips = {}, bool abort = false,
                         bool delAble = false);
  void RegisterExecOutput(std::int64_t argId, std::string name, std::string tips = {}, bool delAble = false);
  void UnRegisterInput(std::int64_t argId) { infoTable_[0].erase(argId); }
  void UnRegisterOutput(std::int64_t argId) { infoTable_[1].erase(argId); }
  void CopyPinsFrom(const BlueNodeClass& other);

  // Extensible pins, by direction key (MORE_INPUT, MORE_OUTPUT, MORE_EXEC_INPUT, MORE_EXEC_OUTPUT).
  void RegisterMore(std::string_view direction, ExtensiblePins declaration);
  bool CanCreateMore(std::string_view direction) const;
  const ExtensiblePins* GetMoreMethod(std::string_view direction) const;

  void RegisterOnTick(std::function<void(BlueNode&, double)> callback) {
    _OnTickCallBack = std::move(callback);
  }
  void SetFunctionName(std::string name) { nodeName = std::move(name); }
  void SetFunctionType(std::int64_t type) { nodeType = type; }
  void SetEventType(std::int64_t type) { eventType = type; }

  // The declared pins of a pin type (PIN_DATA_INPUT ... PIN_EXEC_OUTPUT); empty for other values.
  const PinInfoMap& Pins(std::int64_t pinType) const;

 private:
  void Declare(PinInfo info);

  value::ClassPtr record_;
  std::array<PinInfoMap, 4> infoTable_;
  std::optional<std::map<std::string, ExtensiblePins, std::less<>>> adjustTable_;
};
using BlueNodeClassPtr = std::shared_ptr<BlueNodeClass>;

// Declares stored members of a node class record (those it declares already are kept), so that
// scene bundles write and read them.
void DeclareStoredMembers(const value::ClassPtr& record, std::initializer_list<std::string_view> names);

}  // namespace glimmora::blueprint
