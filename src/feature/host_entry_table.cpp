#include "feature/host_entry_table.h"

#include <unordered_map>

namespace glimmora::feature {

std::optional<Entry> FindHostEntry(std::string_view name) {
  // One lookup table of the names, made on the first call (the table is constant).
  static const std::unordered_map<std::string_view, Entry> kByName = [] {
    std::unordered_map<std::string_view, Entry> byName;
    for (std::size_t index = 0; index < kHostEntryCount; ++index)
      byName.emplace(kHostEntries[index].name, static_cast<Entry>(index));
    return byName;
  }();
  const auto found = kByName.find(name);
  if (found == kByName.end()) return std::nullopt;
  return found->second;
}

}  // namespace glimmora::feature
