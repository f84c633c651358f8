#pragma once
// BluePrintManager: the editor's node catalogue, every node class of the node library by folder and
// by pin type, as the editor's right-click and drag-out menus offer them. Every new blueprint of the
// editor starts its context's menus from deep copies of its two trees.
//
// A catalogue entry is a table {luaPath = the dotted module path ("bluecore.bluenodes.event.tick"),
// blueNodeName = the class's display name, blueNodeType = its node type}.
//   - The all-nodes tree (GetAllNode): one table per folder; its sequence holds the entries of the
//     folder's node files in the listing's order, and each sub-folder's name maps to its own table.
//   - The classification tree (GetClassifyNode): one table per folder; BLUE_MGR_INPUT and
//     BLUE_MGR_OUTPUT map a pin type's name to the entries whose class has a pin of that type on that
//     side (exec pins are all "ExecPinType"), each display name once per list; BLUE_MGR_DIR maps each
//     sub-folder's name to its own table. The lists hold the all-nodes tree's very entries.
//
// WalkThrough scans one folder of node files: each name of the listing but "." and ".."; a file
// whose extension is exactly ".lua" is a node module, loaded by its dotted path (the folder's module
// path, ".", the name without its extension), and its class is added unless it hides itself; a
// folder gets its two new tables and is scanned in turn. Other files are ignored. A module whose
// path names no class logs "bluemanager: no node class at " + the path and is skipped. A folder that
// leads back into one being scanned (a link) is logged and left out.
//
//   BluePrintManager manager(LoadFromRegistry(runtime));
//   manager.WalkThrough(folder, "bluecore.bluenodes", manager.GetAllNode(), manager.GetClassifyNode());
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "blueprint/graph/node_class.h"
#include "runtime/runtime_fwd.h"
#include "value/table.h"

namespace glimmora::editor::blueprint {

namespace bp = ::glimmora::blueprint;

// Loads a node module by its dotted path: the class it defines (the same object on every load), or
// null when the path names none.
using NodeModuleLoader = std::function<bp::BlueNodeClassPtr(const std::string& modulePath)>;
// The node modules as the runtime's node classes hold them (the node library installed first).
NodeModuleLoader LoadFromRegistry(runtime::Runtime& runtime);

// The script extension of node modules, compared exactly.
inline constexpr std::string_view kNodeModuleExtension = "lua";

// A listed name split at its extension: the last "." with at least one character before it and only
// letters and digits, at least one, after it. A name without one is its own base.
struct ModuleName {
  std::string base;
  std::string extension;  // without the dot; empty when there is none
};
ModuleName SplitModuleName(std::string_view name);

class BluePrintManager {
 public:
  explicit BluePrintManager(NodeModuleLoader load);

  const value::TablePtr& GetAllNode() const { return allNode; }
  const value::TablePtr& GetClassifyNode() const { return rttiToNodeNew; }
  // Fills the folder's tables (and, recursively, its sub-folders').
  void WalkThrough(const std::string& folderPath, const std::string& modulePath,
                   const value::TablePtr& allTable, const value::TablePtr& classifyTable);

  value::TablePtr allNode = value::Table::Make(), rttiToNodeNew = value::Table::Make();

 private:
  void AddClass(const std::string& modulePath, const bp::BlueNodeClass& cls, const value::TablePtr& allTable,
                const value::TablePtr& classifyTable);
  // A folder by its identity on the file system (device, file number), when known.
  using Identity = std::optional<std::pair<std::uint64_t, std::uint64_t>>;
  void Walk(const std::string& folderPath, const Identity& identity, const std::string& modulePath,
            const value::TablePtr& allTable, const value::TablePtr& classifyTable);
  void WalkFolder(const std::string& name, const std::string& path, const Identity& identity,
                  const std::string& modulePath, const value::TablePtr& allTable,
                  const value::TablePtr& classifyTable);

  NodeModuleLoader load_;
  std::set<std::pair<std::uint64_t, std::uint64_t>> walking_;  // the folders being scanned
};

}  // namespace glimmora::editor::blueprint
