#pragma once
// How the highlight mask reaches the computed-highlight layer: the highlight quad's render belongs to
// the highlight pass (its own resource type, so the scene's other cameras leave it out), and a
// highlight camera of the scene, which the computed-highlight layer makes, draws that pass into the
// layer's highlight target before the makeup cameras draw (sequence kHighlightSequence), cleared to
// black.
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"

namespace glimmora::beauty::voderiza {

inline constexpr int kHighlightResourceType = 0x7d1a;
inline constexpr int kHighlightSequence = -810;
inline constexpr const char* kHighlightCameraName = "voderiza_highlight_camera";

// A new highlight camera node in the scene drawing the pass into the target.
tamrixcore::NodePtr MakeHighlightCamera(const tamrixcore::ScenePtr& scene,
                                        const tamrixcore::RenderTargetPtr& target);
// Points the camera of such a node at another target.
void RetargetHighlightCamera(const tamrixcore::NodePtr& camera, const tamrixcore::RenderTargetPtr& target);

}  // namespace glimmora::beauty::voderiza
