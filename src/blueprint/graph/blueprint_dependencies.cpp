// BluePrint: the resource files that the literals of its data inputs name.
#include <string>
#include <vector>

#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blueprint.h"
#include "core/logging.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::blueprint {
namespace {

// The paths a literal names for an input of type `rtti`: the literal of a texture or path input,
// each path of a directory list.
std::vector<std::string> PathsOf(const value::Value& rtti, const value::Value& literal) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  std::vector<std::string> paths;
  const bool single = PinIsTypeOrDriverType(rtti, value::Value(c.PathType)) ||
                      PinIsTypeOrDriverType(rtti, value::Value(c.BlueTextureEntity));
  if (single && literal.asString()) paths.push_back(*literal.asString());
  if (PinIsTypeOrDriverType(rtti, value::Value(c.DirectoryFileFilterType)))
    if (value::TablePtr list = literal.asTable())
      for (std::int64_t i = 1; i <= list->length(); ++i)
        if (const value::Value path = list->rawget(i); path.isString()) paths.push_back(*path.asString());
  return paths;
}

// Drops one use of the path from the host node's blueprint component; a journal that listens keeps
// the sources as they were before the first one left.
void RemoveSourceOf(const value::Value& host, const std::string& path, EditJournal* journal) {
  auto node = host.asHandleOf<tamrixcore::Node>();
  auto component =
      node ? node->GetComponentAs<tamrixcore::BlueprintComponent>(tamrixcore::CT_BLUEPRINT) : nullptr;
  if (!component) return;
  if (journal && !journal->sourcesBefore) journal->sourcesBefore = component->Sources();
  component->RemoveSource(path);
}

}  // namespace

void BluePrint::RemoveInputDependency(const BlueNode& node, const value::Table& pin) {
  MarkModifiedBy("RemoveInputDependency");
  const PinInfo* info = node.FindPinInfo(pin);
  if (!info) return;
  const std::vector<std::string> paths = PathsOf(info->rtti, pin.rawget("literal"));
  // A graph read from a bundle knows its host before it wakes.
  const value::Value host = HostNode().isAbsent() ? rawget("Node") : HostNode();
  for (const std::string& path : paths) {
    core::WARNING("remove depenedency " + path);
    if (HostHoldsSources()) RemoveSourceOf(host, path, Journal());
  }
  _RemoveInputDependency(paths);
}

}  // namespace glimmora::blueprint
