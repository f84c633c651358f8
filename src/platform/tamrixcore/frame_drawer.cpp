#include "platform/tamrixcore/frame_drawer.h"

#include <algorithm>

#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/mesh_deformation.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {

void DrawFrame(const SceneManager& scenes, IRenderDevice& device) {
  struct Pass {
    int sceneSequence;
    CameraPtr camera;
    std::shared_ptr<const std::vector<RenderPtr>> renders;
  };
  // The cameras of all scenes in ascending (scene sequence, camera sequence): a scene with a larger
  // draw sequence draws after every scene with a smaller one, and the cameras of scenes with equal
  // sequences draw in ascending camera sequence among themselves (creation order for ties).
  std::vector<Pass> passes;
  for (const ScenePtr& scene : scenes.GetAllScenes()) {
    std::vector<CameraPtr> cameras;
    auto renders = std::make_shared<std::vector<RenderPtr>>();
    for (const NodePtr& node : scene->AllNodes()) {
      if (auto camera = node->GetComponentAs<CameraComponent>(CT_CAMERA); camera && camera->isDrawing())
        cameras.push_back(camera);
      if (auto render = node->GetComponentAs<RenderComponent>(CT_RENDER)) renders->push_back(render);
    }
    if (cameras.empty()) continue;  // nothing of this scene is drawn: its renders need no order
    // Skinned and blend-shaped meshes take their pose of this frame before any camera draws them.
    for (const RenderPtr& render : *renders) DeformMesh(*render);
    std::stable_sort(renders->begin(), renders->end(), [](const RenderPtr& a, const RenderPtr& b) {
      return a->GetRenderOrder() < b->GetRenderOrder();
    });
    for (const auto& camera : cameras) passes.push_back({scene->GetSequence(), camera, renders});
  }
  std::stable_sort(passes.begin(), passes.end(), [](const Pass& a, const Pass& b) {
    if (a.sceneSequence != b.sceneSequence) return a.sceneSequence < b.sceneSequence;
    return a.camera->GetSequence() < b.camera->GetSequence();
  });

  device.BeginFrame();
  for (const Pass& pass : passes) {
    const CameraComponent& camera = *pass.camera;
    auto target = camera.GetAttachedRenderTarget();
    device.BeginCamera(camera, target.get());
    for (const RenderPtr& render : *pass.renders) {
      if (!camera.Draws(*render)) continue;
      auto node = render->GetHostNode();
      auto transform = node ? node->GetComponentAs<TransformComponent>(CT_TRANSFORM) : nullptr;
      device.DrawRender(camera, *render, transform ? transform->GetWorldTransform() : maths::Matrix44(1.0f));
    }
    device.EndCamera(camera);
    for (const PostEffectPtr& effect : camera.QueuedPostEffects()) device.RunPostEffect(camera, *effect);
  }
  device.EndFrame();
}

}  // namespace glimmora::tamrixcore
