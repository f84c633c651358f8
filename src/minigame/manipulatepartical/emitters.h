#pragma once
// The particle emitters of the manipulators: one particle node built from a particle description
// file that lies inside the game's package (or the built-in documents), filed in a layer of the
// render queue (Sticker unless the game names another).
#include <memory>
#include <optional>
#include <string>

#include "render/nodes/particle_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::minigame::manipulatepartical {

// Null, logged, for a path outside the package; the node is made shown.
std::shared_ptr<render::ParticleNode> MakeEmitter(runtime::Runtime& runtime, const std::string& path,
                                                  const std::optional<std::string>& queue,
                                                  const std::string& who);

// Destroys the node and forgets it (nothing for a null one).
void DestroyEmitter(std::shared_ptr<render::ParticleNode>& emitter);

}  // namespace glimmora::minigame::manipulatepartical
