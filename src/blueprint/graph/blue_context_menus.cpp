// BlueContext: the variable classes and the editor's node menus.
#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint/variable/variable_nodes.h"
#include "core/logging.h"
#include "core/value/error.h"
#include "core/value/text_form.h"

namespace glimmora::blueprint {
namespace {

core::TablePtr OwnMap(const core::TablePtr& parent, const core::Value& key) {
  core::TablePtr child = parent->rawget(key).asTable();
  if (!child) {
    child = core::Table::Make();
    parent->rawset(key, core::Value(child));
  }
  return child;
}

core::Value InfosOf(const BlueNodeClass& cls, std::int64_t pinType) {
  core::TablePtr infos = core::Table::Make();
  for (const auto& [argId, info] : cls.Pins(pinType)) {
    core::TablePtr record = core::Table::Make();
    record->rawset("rtti", info->rtti);
    infos->rawset(argId, core::Value(record));
  }
  return core::Value(infos);
}

core::Value CatalogOf(const BlueNodeClass& cls) {
  return core::Int(cls.nodeType == defined::VARIABLE_NODE ? defined::Catalog::VAR : defined::Catalog::OTHER);
}

void Assert(bool holds, const std::string& message) {
  if (!holds) throw core::Error("assertion failed! " + message);
}

// The menu entry's display name, through the menus' own record.
void Rename(const core::TablePtr& entry, const std::string& name) {
  core::WARNING("Context Variable Node Class Change:" + core::ToText(entry->rawget("blueNodeName")) + "->" +
                name);
  entry->rawset("blueNodeName", core::Value(name));
}

}  // namespace

core::TablePtr BlueContext::EntryOf(const BlueNodeClassPtr& cls) const {
  auto found = cls ? entries_.find(cls.get()) : entries_.end();
  return found == entries_.end() ? nullptr : found->second;
}

BlueContext::ClassPair BlueContext::_SetupVariableNodeClass(const BlueVariableInfoPtr& variable) {
  Assert(variable != nullptr, "_SetupVariableNodeClass varinfo");
  const core::TablePtr spec = variable->GetSpecData();
  std::shared_ptr<BluePrint> graph = graph_.lock();
  VariableNodeClassPtr set = ExtendVariableTemplate(kSetVariableTemplate, graph, spec);
  VariableNodeClassPtr get = ExtendVariableTemplate(kGetVariableTemplate, graph, spec);
  AddNodeClass(kSetVariableTemplate, *spec, set);
  AddNodeClass(kGetVariableTemplate, *spec, get);
  _AddClazzIntoContext(set);
  _AddClazzIntoContext(get);
  return {set, get};
}

BlueContext::ClassPair BlueContext::_RegisterVariableNodeClass(const BlueVariableInfo& variable) {
  const core::TablePtr spec = variable.GetSpecData();
  auto [set, get] = ClassesOf(variable);
  std::shared_ptr<BluePrint> graph = graph_.lock();
  if (!set)
    AddNodeClass(kSetVariableTemplate, *spec,
                 set = ExtendVariableTemplate(kSetVariableTemplate, graph, spec));
  if (!get)
    AddNodeClass(kGetVariableTemplate, *spec,
                 get = ExtendVariableTemplate(kGetVariableTemplate, graph, spec));
  return {set, get};
}

BlueContext::ClassPair BlueContext::_RemoveVariableNodeClass(const BlueVariableInfo& variable) {
  const core::TablePtr spec = variable.GetSpecData();
  auto [set, get] = ClassesOf(variable);
  if (set) _RemoveClazzFromContext(set);
  if (get) _RemoveClazzFromContext(get);
  RemoveNodeClass(kSetVariableTemplate, *spec);
  RemoveNodeClass(kGetVariableTemplate, *spec);
  return {set, get};
}

void BlueContext::_OnDeserializePost() {
  for (const auto& [path, classes] : BluePrintSpecClass)
    for (const auto& [signature, cls] : classes) {
      if (auto variableClass = std::dynamic_pointer_cast<VariableNodeClass>(cls))
        variableClass->_OnClassDeserializePost();
      if (IsEditorMode() && !EntryOf(cls)) _AddClazzIntoContext(cls);
    }
}

void BlueContext::_AddClazzIntoContext(const BlueNodeClassPtr& cls, core::TablePtr entry) {
  if (!entry) {
    entry = core::Table::Make();
    entry->rawset("luaPath", core::Value(cls->record()));
    entry->rawset("blueNodeName", core::Value(cls->nodeName));
    entry->rawset("blueNodeType", core::Int(cls->nodeType));
  }
  const core::Value catalog = CatalogOf(*cls);
  core::TablePtr list = OwnMap(myContextNodeAll, catalog);
  for (std::int64_t i = 1; i <= list->length(); ++i)
    Assert(list->rawget(i).tablePointer() != entry.get(), "_AddClazzIntoContext twice ");
  list->push(core::Value(entry));
  entries_[cls.get()] = entry;
  core::TablePtr tree = OwnMap(OwnMap(myContextNodeClassify, core::Value(defined::BLUE_MGR_DIR)), catalog);
  const core::Value shown(entry);
  BlueUtility::SetClassifyNode(InfosOf(*cls, defined::PIN_DATA_INPUT), defined::BLUE_MGR_INPUT, shown, tree);
  BlueUtility::SetClassifyNode(InfosOf(*cls, defined::PIN_DATA_OUTPUT), defined::BLUE_MGR_OUTPUT, shown,
                               tree);
  BlueUtility::SetClassifyNode(InfosOf(*cls, defined::PIN_EXEC_INPUT), defined::BLUE_MGR_INPUT, shown, tree);
  BlueUtility::SetClassifyNode(InfosOf(*cls, defined::PIN_EXEC_OUTPUT), defined::BLUE_MGR_OUTPUT, shown,
                               tree);
}

void BlueContext::_RemoveClazzFromContext(const BlueNodeClassPtr& cls) {
  const core::Value catalog = CatalogOf(*cls), record(cls->record());
  if (core::TablePtr list = myContextNodeAll->rawget(catalog).asTable()) {
    core::Values kept;
    for (std::int64_t i = 1; i <= list->length(); ++i) {
      const core::Value entry = list->rawget(i);
      if (!entry.isTable() || entry.asTable()->rawget("luaPath") != record) kept.push_back(entry);
    }
    list->clear();
    for (core::Value& entry : kept) list->push(std::move(entry));
  }
  if (core::TablePtr dirs = myContextNodeClassify->rawget(defined::BLUE_MGR_DIR).asTable())
    BlueUtility::RemoveClassifyNodeInCatalog(record, dirs->rawget(catalog).asTable());
}

void BlueContext::onPropertyChange(BlueVariableInfo& variable, std::int64_t property,
                                   const core::Value& /*oldValue*/, const core::Value& newValue) {
  auto [set, get] = ClassesOf(variable);
  core::TablePtr setEntry = EntryOf(set), getEntry = EntryOf(get);
  std::shared_ptr<BluePrint> graph = graph_.lock();
  if (property == defined::VarProp::Name) {
    Assert(setEntry && getEntry, "context clazz not complete change");
    Rename(setEntry, "Set " + core::ToText(newValue));
    Rename(getEntry, "Get " + core::ToText(newValue));
  } else if (property == defined::VarProp::BaseType || property == defined::VarProp::IsArray) {
    Assert(setEntry && getEntry, "[_OnPropertyChange] info not found");
    _RemoveClazzFromContext(set);
    _RemoveClazzFromContext(get);
    _AddClazzIntoContext(set, setEntry);
    _AddClazzIntoContext(get, getEntry);
  } else {
    return;
  }
  if (graph) graph->_isModify = true;
}

}  // namespace glimmora::blueprint
