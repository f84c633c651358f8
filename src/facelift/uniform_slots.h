#pragma once
// The uniform slots a warp module or driver fills on its warp quads: registered by name with the
// engine's material system as slots of kind UNIFORM and kept in the engine's slot vocabulary
// (ShaderEntity) under their own names. A name is one slot, whoever registers it (UNIFORM_LEFT_EYE of
// two modules is one slot of the material); which type the slot carries is what each material's
// shader declares for it.
#include <span>
#include <string_view>
#include <vector>

#include "platform/tamrixcore/tamrixcore_fwd.h"

namespace glimmora::facelift {

// Registers one name (again: the same slot) and publishes it; answers the slot.
int RegisterUniformSlot(tamrixcore::IMaterialSystem& materials, tamrixcore::ShaderEntity& vocabulary,
                        std::string_view name);
// The same for several names, in order.
std::vector<int> RegisterUniformSlots(tamrixcore::IMaterialSystem& materials,
                                      tamrixcore::ShaderEntity& vocabulary,
                                      std::span<const std::string_view> names);

}  // namespace glimmora::facelift
