/*
 * Keeps the published slots in a vector searched from the front, which preserves the
 * first-publication order that Names returns; Publish updates a found entry in place and appends
 * only a new name, so Find has at most one match.
 */
#include "platform/tamrixcore/shader_entity.h"

#include <algorithm>

namespace glimmora::tamrixcore {

void ShaderEntity::Publish(std::string_view name, int slot) {
  auto it = std::find_if(members_.begin(), members_.end(), [&](const auto& m) { return m.first == name; });
  if (it != members_.end())
    it->second = slot;
  else
    members_.emplace_back(std::string(name), slot);
}

std::optional<int> ShaderEntity::Find(std::string_view name) const {
  auto it = std::find_if(members_.begin(), members_.end(), [&](const auto& m) { return m.first == name; });
  if (it == members_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> ShaderEntity::Names() const {
  std::vector<std::string> names;
  names.reserve(members_.size());
  for (const auto& m : members_) names.push_back(m.first);
  return names;
}

}  // namespace glimmora::tamrixcore
