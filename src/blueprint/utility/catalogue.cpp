// BlueUtility: the classification lists of the editor's node catalogue. A level of the catalogue
// tree holds, under BLUE_MGR_INPUT and BLUE_MGR_OUTPUT, a map from pin type name to a list of menu
// entries ({luaPath, blueNodeName, blueNodeType}), and its sub-levels under BLUE_MGR_DIR.
#include <vector>

#include "blueprint/graph/pin_info.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_defined/bluedefined.h"
#include "core/object_model.h"
#include "value/shared_text.h"

namespace glimmora::blueprint::BlueUtility {

namespace {

value::TablePtr OwnMap(const value::TablePtr& in, const value::Value& key) {
  value::TablePtr map = in->rawget(key).asTable();
  if (!map) {
    map = value::Table::Make();
    in->rawset(key, value::Value(map));
  }
  return map;
}

value::TablePtr OwnMap(const value::TablePtr& in, std::string_view key) {
  value::TablePtr map = in->rawget(key).asTable();
  if (!map) {
    map = value::Table::Make();
    in->rawset(key, value::Value(map));
  }
  return map;
}

bool HoldsNodeName(const value::Table& list, const value::Value& name) {
  constexpr std::string_view kName = "blueNodeName";
  const std::size_t hash = value::TextHash(kName);
  for (std::int64_t i = 1, n = list.length(); i <= n; ++i) {
    const value::Table* entry = list.at(i).tablePointer();
    if (!entry) continue;
    value::Value held = entry->rawget(kName, hash);
    if (held.isAbsent()) held = entry->get(kName);  // an entry object's name from its class
    if (held == name) return true;
  }
  return false;
}

// Removes the list element at a position, closing the gap.
void RemoveAt(value::Table& list, std::int64_t at) {
  const std::int64_t n = list.length();
  for (std::int64_t i = at; i < n; ++i) list.rawset(i, list.at(i + 1));
  list.rawset(n, value::Value());
}

void RemoveFirstOfClass(value::Table& list, const value::Value& nodeClass) {
  for (std::int64_t i = 1; i <= list.length(); ++i) {
    const value::Table* entry = list.at(i).tablePointer();
    const value::Value path = entry ? entry->get(blueprint_defined::CLASS_PATH_KEY) : value::Value();
    if (path.isClass() && path == nodeClass) {
      RemoveAt(list, i);
      return;
    }
  }
}

void RemoveFromLevel(const value::Table& level, const value::Value& nodeClass) {
  for (std::string_view direction : {blueprint_defined::BLUE_MGR_INPUT, blueprint_defined::BLUE_MGR_OUTPUT}) {
    value::TablePtr byType = level.rawget(direction).asTable();
    if (!byType) continue;
    for (const auto& [typeName, list] : *byType)
      if (value::TablePtr entries = list.asTable()) RemoveFirstOfClass(*entries, nodeClass);
  }
}

// The name a pin type gives (GetTypeName), empty text for none.
value::Value TypeNameOf(const value::Value& rtti) {
  value::Value name = core::GetTypeName(rtti);
  return name.isString() ? name : value::Value(std::string());
}

// Files the entry under each pin type of `rttis` in the tree's table of that direction (made at the
// first pin), once per display name and type.
template <class EachRtti>
void FileAll(const value::TablePtr& tree, std::string_view directionKey, const value::Value& entry,
             EachRtti&& eachRtti) {
  const value::Table* record = entry.tablePointer();
  if (!tree || !record) return;
  const value::Value name = record->get("blueNodeName");
  value::TablePtr direction;
  value::Value filed;  // the type just filed under: a next pin of that type finds the entry there
  eachRtti([&](const value::Value& rtti) {
    if (!filed.isAbsent() && rtti == filed) return;
    filed = rtti;
    if (!direction) direction = OwnMap(tree, directionKey);
    value::TablePtr list = OwnMap(direction, TypeNameOf(rtti));
    if (!HoldsNodeName(*list, name)) list->push(entry);
  });
}

}  // namespace

void SetClassifyNode(const value::Value& pinInfos, std::string_view directionKey, const value::Value& entry,
                     const value::TablePtr& tree) {
  value::TablePtr infos = pinInfos.asTable();
  if (!infos) return;
  FileAll(tree, directionKey, entry, [&](auto&& file) {
    for (const auto& [key, info] : *infos)
      if (const value::Table* pin = info.tablePointer()) file(pin->get("rtti"));
  });
}

void SetClassifyNode(const std::map<std::int64_t, std::shared_ptr<PinInfo>>& pinInfos,
                     std::string_view directionKey, const value::Value& entry, const value::TablePtr& tree) {
  FileAll(tree, directionKey, entry, [&](auto&& file) {
    for (const auto& [argId, info] : pinInfos)
      if (info) file(info->rtti);
  });
}

void RemoveClassifyNodeInCatalog(const value::Value& nodeClass, const value::TablePtr& tree) {
  std::vector<value::TablePtr> pending;
  if (tree) pending.push_back(tree);
  while (!pending.empty()) {
    value::TablePtr level = std::move(pending.back());
    pending.pop_back();
    RemoveFromLevel(*level, nodeClass);
    if (value::TablePtr dirs = level->rawget(blueprint_defined::BLUE_MGR_DIR).asTable())
      for (const auto& [name, sub] : *dirs)
        if (value::TablePtr subLevel = sub.asTable()) pending.push_back(std::move(subLevel));
  }
}

}  // namespace glimmora::blueprint::BlueUtility
