// BlueContext: the variable classes and the editor's node menus.
#include "blueprint/core/editor_mode.h"
#include "blueprint/graph/blue_context.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint/variable/variable_nodes.h"
#include "core/logging.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

// Answers the child table under key and creates it when there is none. A value there that is not a
// table is replaced.
value::TablePtr OwnMap(const value::TablePtr& parent, const value::Value& key) {
  value::TablePtr child = parent->rawget(key).asTable();
  if (!child) {
    child = value::Table::Make();
    parent->rawset(key, value::Value(child));
  }
  return child;
}

// Gives a fresh table of argId to {rtti}, the shape handed to SetClassifyNode. A pin type without
// pins gives an empty table.
value::Value InfosOf(const BlueNodeClass& cls, std::int64_t pinType) {
  value::TablePtr infos = value::Table::Make();
  for (const auto& [argId, info] : cls.Pins(pinType)) {
    value::TablePtr record = value::Table::Make();
    record->rawset("rtti", info->rtti);
    infos->rawset(argId, value::Value(record));
  }
  return value::Value(infos);
}

// Adding and removing both choose the catalogue here, from nodeType alone, so a class is sought
// where it was put.
value::Value CatalogOf(const BlueNodeClass& cls) {
  return value::Int(cls.nodeType == blueprint_defined::VARIABLE_NODE ? blueprint_defined::Catalog::VAR
                                                                     : blueprint_defined::Catalog::OTHER);
}

void Assert(bool holds, const std::string& message) {
  if (!holds) throw value::Error("assertion failed! " + message);
}

// The menu entry's display name, through the menus' own record.
void Rename(const value::TablePtr& entry, const std::string& name) {
  // Logged first, while the entry still holds the old name.
  core::WARNING("Context Variable Node Class Change:" + value::ToText(entry->rawget("blueNodeName")) + "->" +
                name);
  // Writes into the entry table itself. The list in myContextNodeAll and entries_ share that
  // table, so the new name shows there without filing the entry again.
  entry->rawset("blueNodeName", value::Value(name));
}

}  // namespace

// A null class and a class without an entry both answer null.
value::TablePtr BlueContext::EntryOf(const BlueNodeClassPtr& cls) const {
  auto found = cls ? entries_.find(cls.get()) : entries_.end();
  return found == entries_.end() ? nullptr : found->second;
}

// For a variable that has no classes yet: AddNodeClass throws if either is already filed. Both
// classes are made before the first is filed, so a throw while making them leaves the map as it
// was.
BlueContext::ClassPair BlueContext::_SetupVariableNodeClass(const BlueVariableInfoPtr& variable) {
  Assert(variable != nullptr, "_SetupVariableNodeClass varinfo");
  const value::TablePtr spec = variable->GetSpecData();
  std::shared_ptr<BluePrint> graph = graph_.lock();
  VariableNodeClassPtr set = ExtendVariableTemplate(kSetVariableTemplate, graph, spec);
  VariableNodeClassPtr get = ExtendVariableTemplate(kGetVariableTemplate, graph, spec);
  AddNodeClass(kSetVariableTemplate, *spec, set);
  AddNodeClass(kGetVariableTemplate, *spec, get);
  _AddClazzIntoContext(set);
  _AddClazzIntoContext(get);
  return {set, get};
}

// Makes just the missing half of the pair, so it can be called again for the same variable. It
// adds no menu entries; in the editor _OnDeserializePost adds them afterwards.
BlueContext::ClassPair BlueContext::_RegisterVariableNodeClass(const BlueVariableInfo& variable) {
  const value::TablePtr spec = variable.GetSpecData();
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
  const value::TablePtr spec = variable.GetSpecData();
  // Looked up before RemoveNodeClass takes the classes out of the map; these pointers also keep
  // them alive for the caller. If either class is not filed, RemoveNodeClass throws.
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
      // Runs before the menu entry is built, because the entry takes the node name and pin infos
      // as they stand at that moment.
      if (auto variableClass = std::dynamic_pointer_cast<VariableNodeClass>(cls))
        variableClass->_OnClassDeserializePost();
      // Keeps a class that already has an entry from being listed twice. The assertion in
      // _AddClazzIntoContext would not catch that, since a call without an entry builds a new
      // table.
      if (IsEditorMode() && !EntryOf(cls)) _AddClazzIntoContext(cls);
    }
}

// Without an entry, builds one from the class. With one, files that same table again, which keeps
// a display name changed by Rename.
void BlueContext::_AddClazzIntoContext(const BlueNodeClassPtr& cls, value::TablePtr entry) {
  if (!entry) {
    entry = value::Table::Make();
    entry->rawset("luaPath", value::Value(cls->record()));
    entry->rawset("blueNodeName", value::Value(cls->nodeName));
    entry->rawset("blueNodeType", value::Int(cls->nodeType));
  }
  const value::Value catalog = CatalogOf(*cls);
  value::TablePtr list = OwnMap(myContextNodeAll, catalog);
  // Compares by table identity over the 1-based list, so the same entry must be taken out before
  // it is added again.
  for (std::int64_t i = 1; i <= list->length(); ++i)
    Assert(list->rawget(i).tablePointer() != entry.get(), "_AddClazzIntoContext twice ");
  list->push(value::Value(entry));
  entries_[cls.get()] = entry;
  // The classified menu is nested as BLUE_MGR_DIR, then catalogue; missing levels are created on
  // the way.
  value::TablePtr tree =
      OwnMap(OwnMap(myContextNodeClassify, value::Value(blueprint_defined::BLUE_MGR_DIR)), catalog);
  const value::Value shown(entry);
  // The one entry is filed by all four pin types. Data and exec inputs share the input side, and
  // data and exec outputs share the output side.
  BlueUtility::SetClassifyNode(InfosOf(*cls, blueprint_defined::PIN_DATA_INPUT),
                               blueprint_defined::BLUE_MGR_INPUT, shown, tree);
  BlueUtility::SetClassifyNode(InfosOf(*cls, blueprint_defined::PIN_DATA_OUTPUT),
                               blueprint_defined::BLUE_MGR_OUTPUT, shown, tree);
  BlueUtility::SetClassifyNode(InfosOf(*cls, blueprint_defined::PIN_EXEC_INPUT),
                               blueprint_defined::BLUE_MGR_INPUT, shown, tree);
  BlueUtility::SetClassifyNode(InfosOf(*cls, blueprint_defined::PIN_EXEC_OUTPUT),
                               blueprint_defined::BLUE_MGR_OUTPUT, shown, tree);
}

void BlueContext::_RemoveClazzFromContext(const BlueNodeClassPtr& cls) {
  const value::Value catalog = CatalogOf(*cls), record(cls->record());
  if (value::TablePtr list = myContextNodeAll->rawget(catalog).asTable()) {
    // The list is rebuilt from the entries to keep, which preserves their order and leaves no gap.
    // If the second of three entries belongs to the class, the first and third end up at positions
    // 1 and 2.
    value::Values kept;
    for (std::int64_t i = 1; i <= list->length(); ++i) {
      const value::Value entry = list->rawget(i);
      if (!entry.isTable() || entry.asTable()->rawget("luaPath") != record) kept.push_back(entry);
    }
    list->clear();
    for (value::Value& entry : kept) list->push(std::move(entry));
  }
  // The directory table is absent until something has been classified, and then there is nothing
  // to remove.
  if (value::TablePtr dirs = myContextNodeClassify->rawget(blueprint_defined::BLUE_MGR_DIR).asTable())
    BlueUtility::RemoveClassifyNodeInCatalog(record, dirs->rawget(catalog).asTable());
}

void BlueContext::onPropertyChange(BlueVariableInfo& variable, std::int64_t property,
                                   const value::Value& /*oldValue*/, const value::Value& newValue) {
  auto [set, get] = ClassesOf(variable);
  // Both entries are fetched first and asserted below before anything changes, so a missing one
  // cannot leave just half of the pair updated.
  value::TablePtr setEntry = EntryOf(set), getEntry = EntryOf(get);
  std::shared_ptr<BluePrint> graph = graph_.lock();
  if (property == blueprint_defined::VarProp::Name) {
    Assert(setEntry && getEntry, "context clazz not complete change");
    Rename(setEntry, "Set " + value::ToText(newValue));
    Rename(getEntry, "Get " + value::ToText(newValue));
  } else if (property == blueprint_defined::VarProp::BaseType ||
             property == blueprint_defined::VarProp::IsArray) {
    Assert(setEntry && getEntry, "[_OnPropertyChange] info not found");
    // Both classes leave the menus before they return, because adding an entry that is still
    // listed fails the assertion. Passing the old entries back keeps their tables and names.
    _RemoveClazzFromContext(set);
    _RemoveClazzFromContext(get);
    _AddClazzIntoContext(set, setEntry);
    _AddClazzIntoContext(get, getEntry);
  } else {
    return;
  }
  // Reached for a name or type change alone, as other properties have returned above. The graph is
  // held weakly and may be gone.
  if (graph) graph->_isModify = true;
}

}  // namespace glimmora::blueprint
