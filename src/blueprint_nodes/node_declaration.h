#pragma once
// The form in which the node library declares its classes: one NodeFolder per stored folder, each a
// list of compact NodeDeclarations. A class is stored in scene bundles under its path,
// "bluecore.bluenodes." + folder + "." + file (the folder's parts joined by points, names exactly as
// stored, misspellings included), and found by that path alone.
//
// A declaration says everything a class says at class level: its pins in argId order (name, type,
// tooltip, default), display name, node type, event kind, isHide, needDelay, whether the editor may
// copy it, and its body: what a run makes of the pulled inputs. A class that registers on the event
// bus names its source and event type (`trigger`); a class with state of its own is written by hand
// and named by `define`, its pins still declared here.
//
//   NodeFolder{"event.record", {NodeDeclaration("onrecordstart", "_OnRecordStart").OnBus(key)...}}
//
// See docs/nodes.md.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "blueprint/graph/blue_node.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint_defined/bluedefined.h"
#include "value/value.h"

namespace glimmora::blueprint {

inline constexpr std::string_view kNodeLibraryRoot = "bluecore.bluenodes";

// The stored path of a library class: "bluecore.bluenodes." + folder + "." + file.
std::string NodePath(std::string_view folder, std::string_view file);

struct DataPin {
  DataPin(std::string name, value::Value type, std::string tips = {}, value::Value defaultValue = {})
      : name(std::move(name)),
        type(std::move(type)),
        tips(std::move(tips)),
        defaultValue(std::move(defaultValue)) {}
  std::string name;
  value::Value type;  // a pin type of the type catalogue
  std::string tips;
  value::Value defaultValue;             // data inputs only; none: the type's default
  std::optional<std::string> groupName;  // the any-type pin group it belongs to
  std::optional<bool> delAble;
};

struct ExecPin {
  explicit ExecPin(std::string name, std::string tips = {}, bool abort = false)
      : name(std::move(name)), tips(std::move(tips)), abort(abort) {}
  std::string name;
  std::string tips;
  bool abort = false;  // exec inputs only: the compile does not follow a chain through it
};

// A run: the node, its pulled inputs (or, for an event node, the event's argument at position 1)
// and its outputs to write (reused from run to run; a value left out reads empty).
using NodeBody = std::function<void(BlueNode& node, const value::Values& args, value::Values& outputs)>;

// Where an event node of the kind RegisterCallback registers its entry: the event source and the event
// type, from the inputs pulled once at Run. None: the node registers nothing (logged).
struct BusKey {
  value::Value source, eventType;
};
using NodeTrigger = std::function<std::optional<BusKey>(BlueNode& node, const value::Values& inputs)>;

// The step a compiled plan runs in place of the body (plan_step.h says what a step promises: the same
// outputs and branch as the body, written in place); an empty answer runs the node through Update.
using NodeStepMaker = std::function<CompiledStep(const BlueNode& node, const StepInputs& inputs)>;

// One class, declared by chained calls:
//   NodeDeclaration("tick", "_OnTick").Event().NoCopy().Out("deltaTime", real).ExecOut("Update").Run(body)
class NodeDeclaration {
 public:
  NodeDeclaration(std::string file, std::string displayName)
      : file(std::move(file)), displayName(std::move(displayName)) {}

  NodeDeclaration& Type(std::int64_t type) { return nodeType = type, *this; }
  // An event node (EVENT_FUNCTION_NODE) of the event kind (Normal: entered by name by the blueprint).
  NodeDeclaration& Event(std::int64_t kind = blueprint_defined::EventType::Normal) {
    nodeType = blueprint_defined::EVENT_FUNCTION_NODE;
    eventType = kind;
    return *this;
  }
  NodeDeclaration& Hidden() { return isHide = true, *this; }
  NodeDeclaration& Delayed() { return needDelay = true, *this; }
  NodeDeclaration& NoCopy() { return allowDuplicate = false, *this; }
  NodeDeclaration& In(std::string name, value::Value type, std::string tips = {},
                      value::Value defaultValue = {}) {
    inputs.emplace_back(std::move(name), std::move(type), std::move(tips), std::move(defaultValue));
    lastIsInput_ = true;
    return *this;
  }
  NodeDeclaration& Out(std::string name, value::Value type, std::string tips = {}) {
    outputs.emplace_back(std::move(name), std::move(type), std::move(tips));
    lastIsInput_ = false;
    return *this;
  }
  // The data pin declared last joins the any-type pin group "default" (its type follows its links).
  NodeDeclaration& Grouped() { return LastDataPin().groupName = "default", *this; }
  // The data pin declared last may be deleted in the editor.
  NodeDeclaration& Deletable() { return LastDataPin().delAble = true, *this; }
  NodeDeclaration& ExecIn(std::string name, std::string tips = {}, bool abort = false) {
    execInputs.emplace_back(std::move(name), std::move(tips), abort);
    return *this;
  }
  NodeDeclaration& ExecOut(std::string name, std::string tips = {}) {
    execOutputs.emplace_back(std::move(name), std::move(tips));
    return *this;
  }
  NodeDeclaration& Run(NodeBody run) { return body = std::move(run), *this; }
  // A compiled step beside the body, for nodes on hot paths.
  NodeDeclaration& Compiled(NodeStepMaker maker) { return step = std::move(maker), *this; }
  // Registers on the event bus at Run (sets the event kind RegisterCallback).
  NodeDeclaration& OnBus(NodeTrigger key) {
    Event(blueprint_defined::EventType::RegisterCallback);
    trigger = std::move(key);
    return *this;
  }
  // A hand-written class: `make` answers BlueNodeClass::Define<T>(); the pins and flags above are set
  // on it.
  NodeDeclaration& Class(std::function<BlueNodeClassPtr()> make) { return define = std::move(make), *this; }

  std::string file;
  std::string displayName;
  std::int64_t nodeType = blueprint_defined::MEMBER_FUNCTION_NODE;
  std::int64_t eventType = blueprint_defined::EventType::Normal;
  bool isHide = false;
  bool needDelay = false;
  bool allowDuplicate = true;
  std::vector<DataPin> inputs, outputs;
  std::vector<ExecPin> execInputs, execOutputs;
  NodeBody body;
  NodeTrigger trigger;
  NodeStepMaker step;
  std::function<BlueNodeClassPtr()> define;

 private:
  DataPin& LastDataPin() { return lastIsInput_ ? inputs.back() : outputs.back(); }
  bool lastIsInput_ = true;
};

struct NodeFolder {
  std::string folder;  // below the library root, its parts joined by points ("event.record")
  std::vector<NodeDeclaration> nodes;
};

// The class of one declaration (not registered).
BlueNodeClassPtr DefineNodeClass(const NodeDeclaration& declaration);
// Registers every class of the folder under its path; false when any path was taken already (logged).
bool RegisterFolder(BlueNodeClasses& classes, const NodeFolder& folder);

// The class of a declaration without a class of its own: the body and the trigger.
class DeclaredNodeClass : public BlueNodeClass {
 public:
  using BlueNodeClass::BlueNodeClass;
  NodeBody body;
  NodeTrigger trigger;
  NodeStepMaker step;
};

// A node of a DeclaredNodeClass.
class DeclaredNode : public BlueNode {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
  void _OnUpdateInto(const value::Values& args, value::Values& outputs) override;
  bool OutputsInPlace() const override { return true; }
  bool RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) override;
  CompiledStep _OnCompileStep(const StepInputs& inputs) const override;

 private:
  const DeclaredNodeClass& Declared() const { return static_cast<const DeclaredNodeClass&>(cls()); }
};

// Registers `entry` of `owner` on the event bus under `key` (the event nodes' common registration).
void RegisterOnBus(const BusKey& key, const value::FunctionPtr& entry, BluePrint& owner);

}  // namespace glimmora::blueprint
