/*
 * Turns each NodeDeclaration into a node class and files it under its stored path. A declaration
 * with `define` brings its own class; any other gets a DeclaredNodeClass that carries the body,
 * trigger and step. DeclaredNode keeps no behaviour itself but reads those three back through its
 * class, so the nodes of one class share them.
 */
#include "blueprint_nodes/node_declaration.h"

#include "blueprint/graph/blueprint.h"
#include "blueprint_events/event_dispatcher.h"
#include "core/logging.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

std::string NodePath(std::string_view folder, std::string_view file) {
  // Folder "event.record" with file "onrecordstart" gives
  // "bluecore.bluenodes.event.record.onrecordstart"; an empty folder adds no second point.
  std::string path(kNodeLibraryRoot);
  if (!folder.empty()) path.append(".").append(folder);
  return path.append(".").append(file);
}

namespace {

void DeclarePins(BlueNodeClass& cls, const NodeDeclaration& d) {
  // Ids start at 1 again for each of the four lists, so the order of the In and Out calls fixes
  // the positions that bodies read.
  std::int64_t argId = 0;
  for (const DataPin& pin : d.inputs)
    cls.RegisterInput(++argId, pin.type, pin.name, pin.tips, pin.defaultValue, pin.delAble, pin.groupName);
  argId = 0;
  for (const DataPin& pin : d.outputs)
    cls.RegisterOutput(++argId, pin.type, pin.name, pin.tips, pin.delAble, pin.groupName);
  argId = 0;
  for (const ExecPin& pin : d.execInputs) cls.RegisterExecInput(++argId, pin.name, pin.tips, pin.abort);
  argId = 0;
  for (const ExecPin& pin : d.execOutputs) cls.RegisterExecOutput(++argId, pin.name, pin.tips);
}

}  // namespace

BlueNodeClassPtr DefineNodeClass(const NodeDeclaration& d) {
  BlueNodeClassPtr cls;
  if (d.define) {
    // On this path the declaration's body, trigger and step are not used; flags and pins still
    // are.
    cls = d.define();
  } else {
    auto declared = std::make_shared<DeclaredNodeClass>(
        core::DefineClass<DeclaredNode>(BlueNodeClass::BaseRecord(), std::nullopt));
    declared->body = d.body;
    declared->trigger = d.trigger;
    declared->step = d.step;
    cls = declared;
  }
  cls->nodeName = d.displayName;
  cls->nodeType = d.nodeType;
  cls->eventType = d.eventType;
  cls->isHide = d.isHide;
  cls->needDelay = d.needDelay;
  cls->allowDuplicate = d.allowDuplicate;
  DeclarePins(*cls, d);
  return cls;
}

bool RegisterFolder(BlueNodeClasses& classes, const NodeFolder& folder) {
  // Register stands to the left of &&, so the remaining classes are registered even after one has
  // failed.
  bool all = true;
  for (const NodeDeclaration& d : folder.nodes)
    all = classes.Register(NodePath(folder.folder, d.file), DefineNodeClass(d)) && all;
  return all;
}

value::Values DeclaredNode::_OnUpdate(const value::Values& args) {
  value::Values outputs;
  _OnUpdateInto(args, outputs);
  return outputs;
}

void DeclaredNode::_OnUpdateInto(const value::Values& args, value::Values& outputs) {
  if (Declared().body)
    Declared().body(*this, args, outputs);
  else
    outputs.clear();
}

bool DeclaredNode::RegisterTriggerFunc(const value::FunctionPtr& entry, BluePrint& owner) {
  if (!Declared().trigger) return false;
  const std::optional<BusKey> key = Declared().trigger(*this, _GetInput());
  // A missing key still answers true; false is left for classes that have no trigger at all.
  if (!key) {
    core::ERROR("[Run] " + GetName() + " " + std::to_string(uid) + " registers no event");
    return true;
  }
  RegisterOnBus(*key, entry, owner);
  return true;
}

CompiledStep DeclaredNode::_OnCompileStep(const StepInputs& inputs) const {
  return Declared().step ? Declared().step(*this, inputs) : CompiledStep{};
}

void RegisterOnBus(const BusKey& key, const value::FunctionPtr& entry, BluePrint& owner) {
  // shared_from_this needs the blueprint to be held by a shared_ptr already.
  owner.OwnRuntime().Get<blueprint_events::EventDispatcher>().RegisterCallback(
      key.source, key.eventType, entry, value::Value(owner.shared_from_this()));
}

}  // namespace glimmora::blueprint
