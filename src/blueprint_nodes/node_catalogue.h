#pragma once
// The editor's view of the node library.
//
// BluePrintManager lists every class below the library root under its folder (the path's parts
// between the root and the file), with its path, display name and node type, leaving out the classes
// that answer isHide; the folders group the nodes in the editor's menu.
//
// OnlyOneNodeMap: the display names of the nodes of which a blueprint holds one.
#include <set>
#include <string>
#include <vector>

#include "blueprint/graph/node_classes.h"

namespace glimmora::blueprint {

struct CatalogueEntry {
  std::string luaPath;
  std::string displayName;
  std::int64_t nodeType = 0;
};

struct CatalogueFolder {
  std::string folder;                   // below the library root, parts joined by points ("event.record")
  std::vector<CatalogueEntry> entries;  // in file-name order
};

class BluePrintManager {
 public:
  // Scans the library classes of `classes` (those under "bluecore.bluenodes").
  explicit BluePrintManager(const BlueNodeClasses& classes);
  // In folder-name order.
  const std::vector<CatalogueFolder>& Folders() const { return folders_; }
  // The entry of a path; null when the catalogue does not list it.
  const CatalogueEntry* Find(std::string_view luaPath) const;

 private:
  std::vector<CatalogueFolder> folders_;
};

const std::set<std::string, std::less<>>& OnlyOneNodeMap();

}  // namespace glimmora::blueprint
