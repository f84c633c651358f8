#pragma once
// Type numbers of the components of the vision and augmented-reality modules (CreateComponent,
// GetComponent), beside the engine's own component types.
#include "platform/tamrixcore/engine_constants.h"

namespace glimmora::vision {

// The detections (vision_component.h) and the augmented-reality plane.
inline constexpr tamrixcore::ComponentType CT_CV_RECOGNITION = static_cast<tamrixcore::ComponentType>(200);
inline constexpr tamrixcore::ComponentType CT_CV_CATFACE = static_cast<tamrixcore::ComponentType>(201);
inline constexpr tamrixcore::ComponentType CT_CV_CLASSIFY = static_cast<tamrixcore::ComponentType>(202);
inline constexpr tamrixcore::ComponentType CT_AR_PLANE = static_cast<tamrixcore::ComponentType>(220);
// The components that produce textures (texture_result_component.h).
inline constexpr tamrixcore::ComponentType CT_SEGMENT = static_cast<tamrixcore::ComponentType>(400);
inline constexpr tamrixcore::ComponentType CT_GPU_SEGMENT = static_cast<tamrixcore::ComponentType>(401);
inline constexpr tamrixcore::ComponentType CT_STYLE_TRANSFER = static_cast<tamrixcore::ComponentType>(402);
inline constexpr tamrixcore::ComponentType CT_FABLON_TRANSFER = static_cast<tamrixcore::ComponentType>(403);
inline constexpr tamrixcore::ComponentType CT_AI_MORPH = static_cast<tamrixcore::ComponentType>(404);
inline constexpr tamrixcore::ComponentType CT_AI_FACE_TRANSFER = static_cast<tamrixcore::ComponentType>(405);

}  // namespace glimmora::vision
