#include "blueprint_nodes/node_catalogue.h"

#include "blueprint_nodes/node_declaration.h"

namespace glimmora::blueprint {
namespace {

// The folder below the library root; none for a path outside the library.
std::optional<std::string> LibraryFolder(std::string_view folder) {
  if (folder == kNodeLibraryRoot) return std::string();
  if (folder.size() <= kNodeLibraryRoot.size() || !folder.starts_with(kNodeLibraryRoot) ||
      folder[kNodeLibraryRoot.size()] != '.')
    return std::nullopt;
  return std::string(folder.substr(kNodeLibraryRoot.size() + 1));
}

}  // namespace

BluePrintManager::BluePrintManager(const BlueNodeClasses& classes) {
  classes.ForEach([this](std::string_view folder, std::string_view file, const BlueNodeClassPtr& cls) {
    const std::optional<std::string> below = LibraryFolder(folder);
    if (!below || cls->isHide) return;
    if (folders_.empty() || folders_.back().folder != *below) folders_.push_back({*below, {}});
    folders_.back().entries.push_back({NodePath(*below, file), cls->nodeName, cls->nodeType});
  });
}

const CatalogueEntry* BluePrintManager::Find(std::string_view luaPath) const {
  for (const CatalogueFolder& folder : folders_)
    for (const CatalogueEntry& entry : folder.entries)
      if (entry.luaPath == luaPath) return &entry;
  return nullptr;
}

const std::set<std::string, std::less<>>& OnlyOneNodeMap() {
  static const std::set<std::string, std::less<>> names{"_OnBeginPlay", "_OnTick", "_OnRecordStop",
                                                        "_OnRecordStart"};
  return names;
}

}  // namespace glimmora::blueprint
