// The reader of stored nodes: the node is made from the class its luaPath names.
#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/reading/graph_readers.h"
#include "blueprint/reading/reading_steps.h"
#include "core/bundle/loading/deserialization.h"
#include "core/logging.h"
#include "core/value/error.h"
#include "core/value/text_form.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

namespace bundle = core::bundle;

// The spec data of a specialised class record without the keys that begin with "__".
core::TablePtr SpecDataOf(const core::Table& classRecord) {
  core::TablePtr spec = core::Table::Make();
  const core::Table* stored = classRecord.rawget(defined::SpecData).tablePointer();
  if (!stored) return spec;
  for (const auto& [key, value] : *stored) {
    const std::string* text = key.asString();
    if (text && text->rfind("__", 0) == 0) {
      if (IsEditorMode()) core::LOG("[GetNodeClass] ignore " + *text);
      continue;
    }
    spec->rawset(key, value);
  }
  return spec;
}

BlueNodeClassPtr ClassAtPath(const std::string& path) {
  BlueNodeClassPtr cls = runtime::Current().Get<BlueNodeClasses>().Find(path);
  if (!cls) throw core::Error("[_InstantiationBlueNode] no node class at " + path);
  return cls;
}

BlueNodeClassPtr SpecialisedClass(core::Table& attributes, const core::Table& classRecord,
                                  const std::shared_ptr<BluePrint>& graph) {
  attributes.rawset(defined::CLASS_PATH_KEY, core::Value());
  const core::Value base = classRecord.rawget(defined::BaseClass);
  if (!base.isString()) throw core::Error("[_InstantiationBlueNode] the specialised class names no template");
  if (!graph) throw core::Error("[_InstantiationBlueNode] a specialised node outside a graph");
  BlueNodeClassPtr cls = graph->GetContext()->ClassOfStoredNode(*base.asString(), *SpecDataOf(classRecord));
  if (!cls) throw core::Error("[_InstantiationBlueNode] no template at " + *base.asString());
  return cls;
}

BlueNodePtr _InstantiationBlueNode(core::Table& attributes, const std::shared_ptr<BluePrint>& graph) {
  const core::Value location = attributes.rawget(defined::CLASS_PATH_KEY);
  if (location.isAbsent()) throw core::Error("[_InstantiationBlueNode] location is empty");
  if (const std::string* path = location.asString()) {
    BlueNodePtr node = ClassAtPath(*path)->New(graph);
    node->luaPath = location;
    return node;
  }
  const core::Table* record = location.tablePointer();
  if (!record || record->rawget("__typename") != core::Value("BlueNode"))
    throw core::Error("[_InstantiationBlueNode][Fatal] location is confused?");
  return SpecialisedClass(attributes, *record, graph)->New(graph);
}

}  // namespace

core::Value onBlueNode(const core::Values& args) {
  core::TablePtr attributes = core::Arg(args, bundle::kAttributes).asTable();
  if (!attributes) return {};
  core::Value node = core::Arg(args, bundle::kCls);
  if (node.isAbsent()) {
    auto graph = std::dynamic_pointer_cast<BluePrint>(
        CurrentGraphOf(core::Arg(args, bundle::kReferenceInfo)).asTable());
    node = core::Value(_InstantiationBlueNode(*attributes, graph));
  }
  return ReadMembersOf(node, args);
}

}  // namespace glimmora::blueprint
