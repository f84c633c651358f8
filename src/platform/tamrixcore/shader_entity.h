#pragma once
// ShaderEntity: the engine's shader-entity vocabulary as the script side sees it. Besides the slot
// kinds (UNIFORM, INTERNAL of ParameterSlotKind) it holds the parameter slots that modules publish
// under their names (TEXTURE_NORMAL, ALBEDO_COLOR, ...), where users of materials look them up.
// Publishing a name again replaces its slot and keeps its place. One per runtime (a service of the
// runtime context); published names stay for the runtime's life.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glimmora::tamrixcore {

class ShaderEntity {
 public:
  void Publish(std::string_view name, int slot);
  // The slot published under the name, or nothing.
  std::optional<int> Find(std::string_view name) const;
  // The names in the order they were first published.
  std::vector<std::string> Names() const;

 private:
  std::vector<std::pair<std::string, int>> members_;
};

}  // namespace glimmora::tamrixcore
