#pragma once
// The pieces the face-beauty passes share: the named layer bits their cameras see (each pass's
// camera holds its own layer alone), and the off-screen target with its colour image.
#include <string_view>

#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::beauty {

// The bit of a pass's named layer; every name of the skin-smoothing and face-beauty chains has a bit of its
// own (above the bits the editor and the default layer use), an unknown name the default layer.
tamrixcore::LayerMask PassLayer(std::string_view name);

// A 2D target with the unique swap tag, viewport (0, 0, width, height) and an RGBA colour
// attachment; null (logged) when it cannot be made.
tamrixcore::RenderTargetPtr MakePassTarget(double width, double height);

}  // namespace glimmora::beauty
