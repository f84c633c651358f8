/*
 * Translates stored component-type numbers into the engine's own kinds with a small fixed table.
 */
#include "blueprint_nodes/tamrixengine/stored_component_types.h"

#include <array>
#include <utility>

namespace glimmora::blueprint {

std::optional<tamrixcore::ComponentType> EngineComponentType(std::int64_t stored) {
  static constexpr std::array<std::pair<std::int64_t, tamrixcore::ComponentType>, 5> kStored = {{
      {4, tamrixcore::CT_RENDER},
      {7, tamrixcore::CT_TRANSFORM},
      {9, tamrixcore::CT_RIGID_BODY},
      {24, tamrixcore::CT_ANIMATION},
      {25, tamrixcore::CT_FRAME_PLAYER},
  }};
  // A linear search is enough for five pairs; a number without a pair, such as 5, falls through to
  // nullopt.
  for (const auto& [number, kind] : kStored)
    if (number == stored) return kind;
  return std::nullopt;
}

}  // namespace glimmora::blueprint
