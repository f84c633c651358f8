/*
 * Filters the parts table in one pass, keeping the table's own iteration order. The enable rule
 * depends on the version, and the group rule applies to version 3 alone.
 */
#include "sticker/sticker2d/part_selection.h"

#include "sticker/headtarget/config_keys.h"
#include "value/table.h"

namespace glimmora::sticker::sticker2d {
namespace {

bool IsEnabled(const value::Value& part, bool version3) {
  const value::Value enable = KeyOf(part, "enable");
  // Version 3 wants an explicit boolean true, so a missing enable or a number 1 that does not read
  // as a boolean leaves the part out.
  if (version3) return enable.asBoolean().value_or(false);
  return enable.isAbsent() || IsTruthy(enable);
}

bool BelongsToGroup(const value::Value& part, std::optional<std::int64_t> groupID) {
  if (!HasKey(part, "stickerGroup") || !groupID) return true;
  // groupID is known to hold a value here, so an index that is not an integer compares unequal and
  // excludes the part.
  return KeyOf(KeyOf(part, "stickerGroup"), "index").asInteger() == groupID;
}

}  // namespace

std::vector<SelectedPart> SelectParts(const value::Value& parts, bool version3,
                                      std::optional<std::int64_t> groupID) {
  std::vector<SelectedPart> selected;
  const value::TablePtr table = parts.asTable();
  if (!table) return selected;
  for (const auto& [key, part] : *table) {
    const std::string* name = key.asString();
    if (!name || !IsEnabled(part, version3)) continue;
    if (version3 && !BelongsToGroup(part, groupID)) continue;
    selected.push_back({*name, part});
  }
  return selected;
}

}  // namespace glimmora::sticker::sticker2d
