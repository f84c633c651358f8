// The reader of stored nodes: the node is made from the class its luaPath names.
#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/graph/node_classes.h"
#include "blueprint/reading/graph_readers.h"
#include "blueprint/reading/reading_steps.h"
#include "bundle_loading/deserialization.h"
#include "core/bundle/reader_args.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

namespace bundle = core::bundle;

// The template path and spec data of a specialised node: members of the node record beside its
// luaPath, or (as bundles written before kept them) members of the luaPath record itself.
bundle::RecordView SpecialisationOf(const bundle::RecordView& record, const bundle::RecordView& classRecord) {
  return record.Get(blueprint_defined::BaseClass).isAbsent() ? classRecord : record;
}

// The spec data of a specialisation without the keys that begin with "__".
value::TablePtr SpecDataOf(const bundle::RecordView& holder) {
  value::TablePtr spec = value::Table::Make();
  const bundle::RecordView stored = holder.Get(blueprint_defined::SpecData).record();
  if (!stored) return spec;
  stored.ForEach([&](const value::Value& key, const bundle::RecordField& field) {
    const std::string* text = key.asString();
    if (text && text->rfind("__", 0) == 0) {
      if (IsEditorMode()) core::LOG("[GetNodeClass] ignore " + *text);
      return;
    }
    spec->rawset(key, field.value());
  });
  return spec;
}

// The class of a stored path; none (logged) for a path that names no class: the node is left out
// and the rest of the bundle is read.
BlueNodeClassPtr ClassAtPath(const BlueNodeClasses& classes, const std::string& path) {
  BlueNodeClassPtr cls = classes.Find(path);
  if (!cls) core::ERROR("[_InstantiationBlueNode] no node class at " + path + ", the node is left out");
  return cls;
}

BlueNodeClassPtr SpecialisedClass(const bundle::RecordView& holder, const std::shared_ptr<BluePrint>& graph) {
  const value::Value base = holder.Get(blueprint_defined::BaseClass).value();
  if (!base.isString())
    throw value::Error("[_InstantiationBlueNode] the specialised class names no template");
  if (!graph) throw value::Error("[_InstantiationBlueNode] a specialised node outside a graph");
  BlueNodeClassPtr cls = graph->GetContext()->ClassOfStoredNode(*base.asString(), *SpecDataOf(holder));
  if (!cls) throw value::Error("[_InstantiationBlueNode] no template at " + *base.asString());
  return cls;
}

// A node of a specialised class: its class record is not a member of the node, so the record is
// read as a table without it (the table itself in the memory form).
BlueNodePtr SpecialisedNode(const bundle::RecordView& record, const bundle::RecordView& classRecord,
                            const std::shared_ptr<BluePrint>& graph, bundle::RecordView& members) {
  BlueNodeClassPtr cls = SpecialisedClass(SpecialisationOf(record, classRecord), graph);
  value::TablePtr attributes = record.ToValue().asTable();
  attributes->rawset(blueprint_defined::CLASS_PATH_KEY, value::Value());
  members = bundle::RecordView(attributes);
  return cls->New(graph);
}

// The node the record's luaPath names; `members` is the record its members are then read from.
BlueNodePtr _InstantiationBlueNode(const bundle::RecordView& record, const std::shared_ptr<BluePrint>& graph,
                                   const BlueNodeClasses& classes, bundle::RecordView& members) {
  const bundle::RecordField location = record.Get(blueprint_defined::CLASS_PATH_KEY);
  if (location.isAbsent()) throw value::Error("[_InstantiationBlueNode] location is empty");
  if (const std::string* path = location.plain().asString()) {
    BlueNodeClassPtr cls = ClassAtPath(classes, *path);
    if (!cls) return nullptr;
    BlueNodePtr node = cls->New(graph);
    node->luaPath = location.plain();
    return node;
  }
  const bundle::RecordView& classRecord = location.record();
  if (!classRecord || classRecord.TypeNameText() != std::optional<std::string_view>("BlueNode"))
    throw value::Error("[_InstantiationBlueNode][Fatal] location is confused?");
  return SpecialisedNode(record, classRecord, graph, members);
}

}  // namespace

value::Value onBlueNode(const bundle::RecordView& record, const value::Values& args,
                        const BlueNodeClasses& classes) {
  if (!record) return {};
  bundle::RecordView members = record;
  value::Value node = core::bundle::ReaderArgs(args).cls();
  if (node.isAbsent()) {
    auto graph = std::dynamic_pointer_cast<BluePrint>(
        CurrentGraphOf(core::bundle::ReaderArgs(args).referenceinfo()).asTable());
    BlueNodePtr made = _InstantiationBlueNode(record, graph, classes, members);
    if (!made) return {};
    node = value::Value(made);
  }
  return ReadMembersOf(node, members, args);
}

}  // namespace glimmora::blueprint
