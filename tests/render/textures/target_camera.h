#pragma once
// The camera of the texture drawing tests: orthographic, drawing the nodes of one sequence into the
// whole of a target, cleared to magenta so that a quad that draws nothing shows.
#include "platform/tamrixcore/render_target_entity.h"
#include "render/nodes/camera_node.h"

namespace glimmora::render {

inline void AimAtTarget(CameraNode& camera, const tamrixcore::RenderTargetPtr& target, int sequence) {
  camera.CreateOrthographiProjection(0.1f, 10.0f);
  camera.AttachRenderTarget(target);
  camera.SetSequence(sequence);
  camera.SetClearColor({1, 0, 1, 1});
  camera.Activate();
}

}  // namespace glimmora::render
