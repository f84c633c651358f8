/*
 * Builds the sorted name table that pose answers share, and finds a bone's position in it by
 * binary search. MakeNames leaves one entry per name in ascending order, and Find relies on that
 * order.
 */
#include "avatar/halvine3d/model/pose_positions.h"

#include <algorithm>
#include <stdexcept>

namespace glimmora::avatar::halvine3d {

std::shared_ptr<const PosePositions::Names> PosePositions::MakeNames(
    const std::vector<std::string>& names, const std::array<bool, kPoseBones>& present) {
  // For names {"b", "a", "b"}, all present, the sorted table is a:1, b:0, b:2, and the answer a:1,
  // b:2. Names past the fourteenth are ignored.
  Names table;
  for (int i = 0; i < kPoseBones && static_cast<std::size_t>(i) < names.size(); ++i)
    if (present[static_cast<std::size_t>(i)]) table.push_back({names[static_cast<std::size_t>(i)], i});
  std::stable_sort(table.begin(), table.end(),
                   [](const Entry& a, const Entry& b) { return a.name < b.name; });
  // Of equal names keep the last in index order: the stable sort left them in that order.
  Names unique;
  for (Entry& entry : table) {
    if (!unique.empty() && unique.back().name == entry.name)
      unique.back() = std::move(entry);
    else
      unique.push_back(std::move(entry));
  }
  return std::make_shared<const Names>(std::move(unique));
}

const maths::vector3* PosePositions::Find(std::string_view name) const {
  if (!names_) return nullptr;
  const auto it = std::lower_bound(names_->begin(), names_->end(), name,
                                   [](const Entry& entry, std::string_view key) { return entry.name < key; });
  // The search stops at the first entry not less than the name, which may be a different name.
  if (it == names_->end() || it->name != name) return nullptr;
  return &at_[static_cast<std::size_t>(it->bone)];
}

const maths::vector3& PosePositions::at(std::string_view name) const {
  if (const maths::vector3* found = Find(name)) return *found;
  throw std::out_of_range("no pose bone named '" + std::string(name) + "'");
}

}  // namespace glimmora::avatar::halvine3d
