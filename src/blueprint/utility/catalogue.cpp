// BlueUtility: the classification lists of the editor's node catalogue. A level of the catalogue
// tree holds, under BLUE_MGR_INPUT and BLUE_MGR_OUTPUT, a map from pin type name to a list of menu
// entries ({luaPath, blueNodeName, blueNodeType}), and its sub-levels under BLUE_MGR_DIR.
#include <vector>

#include "blueprint/defined/bluedefined.h"
#include "blueprint/utility/blue_utility.h"
#include "core/object_model.h"

namespace glimmora::blueprint::BlueUtility {

namespace {

core::TablePtr OwnMap(const core::TablePtr& in, const core::Value& key) {
  core::TablePtr map = in->rawget(key).asTable();
  if (!map) {
    map = core::Table::Make();
    in->rawset(key, core::Value(map));
  }
  return map;
}

bool HoldsNodeName(const core::Table& list, const core::Value& name) {
  for (std::int64_t i = 1; i <= list.length(); ++i) {
    const core::Table* entry = list.at(i).tablePointer();
    if (entry && entry->get("blueNodeName") == name) return true;
  }
  return false;
}

// Removes the list element at a position, closing the gap.
void RemoveAt(core::Table& list, std::int64_t at) {
  const std::int64_t n = list.length();
  for (std::int64_t i = at; i < n; ++i) list.rawset(i, list.at(i + 1));
  list.rawset(n, core::Value());
}

void RemoveFirstOfClass(core::Table& list, const core::Value& nodeClass) {
  for (std::int64_t i = 1; i <= list.length(); ++i) {
    const core::Table* entry = list.at(i).tablePointer();
    const core::Value path = entry ? entry->get(defined::CLASS_PATH_KEY) : core::Value();
    if (path.isClass() && path == nodeClass) {
      RemoveAt(list, i);
      return;
    }
  }
}

void RemoveFromLevel(const core::Table& level, const core::Value& nodeClass) {
  for (std::string_view direction : {defined::BLUE_MGR_INPUT, defined::BLUE_MGR_OUTPUT}) {
    core::TablePtr byType = level.rawget(direction).asTable();
    if (!byType) continue;
    for (const auto& [typeName, list] : *byType)
      if (core::TablePtr entries = list.asTable()) RemoveFirstOfClass(*entries, nodeClass);
  }
}

}  // namespace

void SetClassifyNode(const core::Value& pinInfos, std::string_view directionKey, const core::Value& entry,
                     const core::TablePtr& tree) {
  core::TablePtr infos = pinInfos.asTable();
  const core::Table* record = entry.tablePointer();
  if (!infos || !tree || !record) return;
  const core::Value name = record->get("blueNodeName");
  for (const auto& [key, info] : *infos) {
    const core::Table* pin = info.tablePointer();
    if (!pin) continue;
    const core::Value typeName(core::GetTypeNameText(pin->get("rtti")));
    core::TablePtr list = OwnMap(OwnMap(tree, core::Value(directionKey)), typeName);
    if (!HoldsNodeName(*list, name)) list->push(entry);
  }
}

void RemoveClassifyNodeInCatalog(const core::Value& nodeClass, const core::TablePtr& tree) {
  std::vector<core::TablePtr> pending;
  if (tree) pending.push_back(tree);
  while (!pending.empty()) {
    core::TablePtr level = std::move(pending.back());
    pending.pop_back();
    RemoveFromLevel(*level, nodeClass);
    if (core::TablePtr dirs = level->rawget(defined::BLUE_MGR_DIR).asTable())
      for (const auto& [name, sub] : *dirs)
        if (core::TablePtr subLevel = sub.asTable()) pending.push_back(std::move(subLevel));
  }
}

}  // namespace glimmora::blueprint::BlueUtility
