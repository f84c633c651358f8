#include "platform/tamrixcore/frame_drawer.h"

#include <algorithm>

#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/mesh_deformation.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {
namespace {

struct Pass {
  int sceneSequence;
  CameraPtr camera;
  std::shared_ptr<const RendersInOrder> renders;
};

// The passes of one scene: its drawing cameras in tree order, each with the scene's renders in
// render order. A scene without a drawing camera draws nothing, so its renders are left alone.
void AddScenePasses(const Scene& scene, std::vector<Pass>& passes) {
  const FrameListsPtr lists = scene.FrameLists();
  const std::size_t first = passes.size();
  for (const CameraPtr& camera : lists->cameras)
    if (camera->isDrawing()) passes.push_back({scene.GetSequence(), camera, nullptr});
  if (passes.size() == first) return;
  // Skinned and blend-shaped meshes take their pose of this frame before any camera draws them.
  for (const RenderPtr& render : lists->renders) DeformMesh(*render);
  auto renders = scene.RendersByOrder();
  for (std::size_t i = first; i < passes.size(); ++i) passes[i].renders = renders;
}

// A large tree's renders, nodes and transforms lie all over the heap: the pass asks for the lines
// it reads of them a few renders ahead, the render first, then its node, then the node's transform,
// so that each has arrived when the render is drawn.
void PrefetchAhead(const std::vector<RenderPtr>& renders, std::size_t i) {
  constexpr std::size_t kStep = 4;
  if (i + 3 * kStep < renders.size()) renders[i + 3 * kStep]->PrefetchForDraw();
  if (i + 2 * kStep < renders.size())
    if (const Node* node = renders[i + 2 * kStep]->HostNode()) node->PrefetchForDraw();
  if (i + kStep < renders.size())
    if (const Node* node = renders[i + kStep]->HostNode())
      if (const TransformComponent* transform = node->GetTransform()) transform->PrefetchForDraw();
}

void DrawPass(const Pass& pass, IRenderDevice& device) {
  const CameraComponent& camera = *pass.camera;
  auto target = camera.GetAttachedRenderTarget();
  device.BeginCamera(camera, target.get());
  const maths::Matrix44 viewProj = camera.GetViewProj();
  const std::vector<RenderPtr>& renders = pass.renders->renders;
  for (std::size_t i = 0; i < renders.size(); ++i) {
    PrefetchAhead(renders, i);
    const RenderPtr& render = renders[i];
    if (!camera.Takes(*render)) continue;
    const maths::Matrix44 world = WorldTransformOf(*render);
    if (render->IsRenderProperty(RP_CULL) &&
        !camera.isVisible(render->GetBindBox().Transformed(world), viewProj))
      continue;
    device.DrawRender(camera, *render, world);
  }
  device.EndCamera(camera);
  for (const PostEffectPtr& effect : camera.QueuedPostEffects()) device.RunPostEffect(camera, *effect);
}

}  // namespace

void DrawFrame(const SceneManager& scenes, IRenderDevice& device) {
  // The cameras of all scenes in ascending (scene sequence, camera sequence): a scene with a larger
  // draw sequence draws after every scene with a smaller one, and the cameras of scenes with equal
  // sequences draw in ascending camera sequence among themselves (creation order for ties).
  std::vector<Pass> passes;
  for (const ScenePtr& scene : scenes.GetAllScenes()) AddScenePasses(*scene, passes);
  std::stable_sort(passes.begin(), passes.end(), [](const Pass& a, const Pass& b) {
    if (a.sceneSequence != b.sceneSequence) return a.sceneSequence < b.sceneSequence;
    return a.camera->GetSequence() < b.camera->GetSequence();
  });

  device.BeginFrame();
  for (const Pass& pass : passes) DrawPass(pass, device);
  device.EndFrame();
}

}  // namespace glimmora::tamrixcore
