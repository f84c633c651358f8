#pragma once
// One frame's drawing order: scenes in ascending draw sequence (creation order for equal
// sequences); within a scene, its drawing cameras in ascending sequence (tree order for equal
// sequences); each draws the renders of its own
// scene that it takes (Draws), in ascending render order, into its attached target; then its
// enabled post effects in queue order.
#include "platform/tamrixcore/render_device.h"
#include "platform/tamrixcore/scene_manager.h"

namespace glimmora::tamrixcore {

void DrawFrame(const SceneManager& scenes, IRenderDevice& device);

}  // namespace glimmora::tamrixcore
