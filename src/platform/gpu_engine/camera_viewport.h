#pragma once
// The part of its target that an engine camera clears and draws into. A target's viewport comes
// from its description (x, y, width, height, in GL's convention: from the bottom-left corner); the
// output's is the framework's (its full viewport is the whole output, as a host's frame buffer may
// differ from the framework's resolution). A viewport without a width or height covers the whole
// target. A
// camera with a fixed resolution draws at that resolution from the viewport's corner, so that its
// pixels are the target's pixels one for one. A rectangle that reaches past the target keeps its
// scale; what falls outside is not drawn.
#include <optional>

#include "platform/gpu/render_target_types.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/framework.h"
#include "platform/tamrixcore/render_target_entity.h"

namespace glimmora::gpu_engine {

// The rectangle in the target's pixels; width 0 when it is the whole target; none when nothing of
// the target is left. The output's viewport and resolution are the framework's.
std::optional<gpu::Viewport> CameraViewport(const tamrixcore::CameraComponent& camera,
                                            const tamrixcore::Framework& framework,
                                            const tamrixcore::RenderTargetEntity* target,
                                            gpu::TextureSize targetSize);

}  // namespace glimmora::gpu_engine
