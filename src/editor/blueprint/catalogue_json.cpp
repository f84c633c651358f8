/*
 * Turns the two catalogue trees into one JSON document by walking them recursively. AllFolder and
 * ClassifyFolder each handle one folder and call themselves for its subfolders, and both hand
 * their lists to Entries, which converts item by item through Entry. The trees are read with raw
 * access and not changed, and they must not contain themselves, or the recursion would not end.
 */
#include "editor/blueprint/catalogue_json.h"

#include <nlohmann/json.hpp>

#include "blueprint_defined/bluedefined.h"
#include "value/text_form.h"

namespace glimmora::editor::blueprint {
namespace {

namespace bd = blueprint_defined;
using nlohmann::json;

json Entry(const value::Value& entry) {
  const value::Table* e = entry.tablePointer();
  // An item that is not a table becomes null, so the items after it keep their positions.
  if (!e) return json();
  const value::Value type = e->rawget("blueNodeType");
  return json{{"luaPath", value::ToText(e->rawget("luaPath"))},
              {"blueNodeName", value::ToText(e->rawget("blueNodeName"))},
              {"blueNodeType", type.asInteger().value_or(0)}};
}

json Entries(const value::Table& list) {
  json entries = json::array();
  for (std::int64_t i = 1; i <= list.length(); ++i) entries.push_back(Entry(list.rawget(i)));
  return entries;
}

json AllFolder(const value::Table& folder) {
  json folders = json::object();
  // One table holds both kinds: entries under 1, 2, 3 and so on, subfolders under string keys. The
  // key test keeps the entries, which are tables too, out of the folders.
  for (const auto& [key, item] : folder)
    if (const value::Table* sub = key.isString() ? item.tablePointer() : nullptr)
      folders[*key.asString()] = AllFolder(*sub);
  return json{{"entries", Entries(folder)}, {"folders", folders}};
}

json ClassifyFolder(const value::Table& folder) {
  json out = json::object();
  for (std::string_view direction : {bd::BLUE_MGR_INPUT, bd::BLUE_MGR_OUTPUT}) {
    const value::Table* byType = folder.rawget(direction).tablePointer();
    if (!byType) continue;
    json types = json::object();
    for (const auto& [type, list] : *byType)
      if (const value::Table* entries = list.tablePointer()) types[value::ToText(type)] = Entries(*entries);
    out[std::string(direction)] = types;
  }
  if (const value::Table* dirs = folder.rawget(bd::BLUE_MGR_DIR).tablePointer()) {
    json subs = json::object();
    for (const auto& [name, sub] : *dirs)
      if (const value::Table* table = sub.tablePointer()) subs[value::ToText(name)] = ClassifyFolder(*table);
    out[std::string(bd::BLUE_MGR_DIR)] = subs;
  }
  return out;
}

}  // namespace

std::string CatalogueJson(const value::TablePtr& allNode, const value::TablePtr& classify) {
  // A null tree gives a plain {}, unlike an empty all-nodes folder, which still gives its two
  // keys.
  const json document{{"allNode", allNode ? AllFolder(*allNode) : json::object()},
                      {"rttiToNodeNew", classify ? ClassifyFolder(*classify) : json::object()}};
  return document.dump(1) + "\n";
}

}  // namespace glimmora::editor::blueprint
