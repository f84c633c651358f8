/*
 * Draws one frame in two phases: it first gathers a pass for each drawing camera, and only then
 * talks to the device. A camera is paired with the renders of its own scene alone. The device sees
 * each camera opened, its renders drawn and the camera closed before the post effects queued on it
 * run, all between BeginFrame and EndFrame.
 */
#include "platform/engine/frame_drawer.h"

#include <algorithm>

#include "platform/engine/camera_component.h"
#include "platform/engine/render_component.h"
#include "platform/engine/transform_component.h"

namespace glimmora::engine {

void DrawFrame(const SceneManager& scenes, IRenderDevice& device) {
  struct Pass {
    CameraPtr camera;
    std::vector<RenderPtr> renders;
  };
  // Scenes in ascending draw sequence (creation order for equal sequences), then the cameras of
  // each scene in ascending sequence: a scene's cameras never interleave with another scene's.
  std::vector<ScenePtr> ordered = scenes.GetAllScenes();
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const ScenePtr& a, const ScenePtr& b) { return a->GetSequence() < b->GetSequence(); });
  std::vector<Pass> passes;
  for (const ScenePtr& scene : ordered) {
    std::vector<CameraPtr> cameras;
    std::vector<RenderPtr> renders;
    for (const NodePtr& node : scene->AllNodes()) {
      if (auto camera = node->GetComponentAs<CameraComponent>(CT_CAMERA); camera && camera->isDrawing())
        cameras.push_back(camera);
      if (auto render = node->GetComponentAs<RenderComponent>(CT_RENDER)) renders.push_back(render);
    }
    // The sort is stable, so renders of equal order keep the order of AllNodes: orders 1, 0, 1
    // draw as second, first, third.
    std::stable_sort(renders.begin(), renders.end(),
                     [](const RenderPtr& a, const RenderPtr& b) { return a->GetRenderOrder() < b->GetRenderOrder(); });
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const CameraPtr& a, const CameraPtr& b) { return a->GetSequence() < b->GetSequence(); });
    // Each camera gets its own copy of the sorted list; which renders it really draws is decided
    // later by Draws.
    for (const auto& camera : cameras) passes.push_back({camera, renders});
  }

  device.BeginFrame();
  for (const Pass& pass : passes) {
    const CameraComponent& camera = *pass.camera;
    auto target = camera.GetAttachedRenderTarget();
    device.BeginCamera(camera, target.get());
    for (const RenderPtr& render : pass.renders) {
      if (!camera.Draws(*render)) continue;
      auto node = render->GetHostNode();
      auto transform = node ? node->GetComponentAs<TransformComponent>(CT_TRANSFORM) : nullptr;
      // A render whose node is gone or has no transform is drawn with the identity matrix.
      device.DrawRender(camera, *render, transform ? transform->GetWorldTransform() : maths::Matrix44(1.0f));
    }
    device.EndCamera(camera);
    for (const PostEffectPtr& effect : camera.QueuedPostEffects()) device.RunPostEffect(camera, *effect);
  }
  device.EndFrame();
}

}  // namespace glimmora::engine
