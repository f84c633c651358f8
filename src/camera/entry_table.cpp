#include "camera/entry_table.h"

#include <unordered_map>

namespace glimmora::camera {

std::optional<EntryId> FindHostEntry(std::string_view name) {
  // One lookup table of the names, made on the first call (the table is constant).
  static const std::unordered_map<std::string_view, std::size_t> kByName = [] {
    std::unordered_map<std::string_view, std::size_t> byName;
    for (std::size_t index = 0; index < kHostEntryCount; ++index)
      byName.emplace(kHostEntries[index].name, index);
    return byName;
  }();
  const auto found = kByName.find(name);
  if (found == kByName.end()) return std::nullopt;
  return EntryId{found->second};
}

}  // namespace glimmora::camera
