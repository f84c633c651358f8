#include "platform/tamrixcore/frame_drawer.h"

#include <algorithm>

#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {
namespace {

struct Pass {
  int sceneSequence;
  CameraPtr camera;
  std::shared_ptr<const Scene> scene;
  SceneStore::DrawListPtr draws;
};

// The passes of one scene: its drawing cameras in tree order, each with the scene's renders in
// render order. A scene without a drawing camera draws nothing, so its renders are left alone.
void AddScenePasses(const ScenePtr& scene, std::vector<Pass>& passes) {
  const FrameListsPtr lists = scene->FrameLists();
  const std::size_t first = passes.size();
  for (const CameraPtr& camera : lists->cameras)
    if (camera->isDrawing()) passes.push_back({scene->GetSequence(), camera, scene, nullptr});
  if (passes.size() == first) return;
  SceneStore& store = scene->Store();
  store.Refresh(*scene->GetRootNode());
  // Skinned and blend-shaped meshes take their pose of this frame before any camera draws them.
  store.DeformMeshes();
  auto draws = store.Draws();
  for (std::size_t i = first; i < passes.size(); ++i) passes[i].draws = draws;
}

// The renders from `from` on, each asked of the render itself: what a pass does once the tree has
// changed under it.
void DrawAskingRenders(const Pass& pass, const maths::Matrix44& viewProj, std::size_t from,
                       IRenderDevice& device) {
  const CameraComponent& camera = *pass.camera;
  const std::vector<RenderPtr>& renders = pass.draws->renders;
  for (std::size_t i = from; i < renders.size(); ++i) {
    const RenderPtr& render = renders[i];
    if (!camera.Takes(*render)) continue;
    const maths::Matrix44 world = WorldTransformOf(*render);
    if (render->IsRenderProperty(RP_CULL) &&
        !camera.isVisible(render->GetBindBox().Transformed(world), viewProj))
      continue;
    device.DrawRender(camera, *render, world);
  }
}

// The renders read from the scene's store while it holds the tree, its transforms and boxes as they
// were at the start of the pass; answers where it stopped (the end, or the first render after a
// change that a device call made).
std::size_t DrawFromStore(const Pass& pass, const maths::Matrix44& viewProj, IRenderDevice& device) {
  const CameraComponent& camera = *pass.camera;
  const SceneVersions& versions = *pass.scene->Versions();
  SceneStore& store = pass.scene->Store();
  if (!store.Current() || pass.draws->tree != versions.tree) return 0;
  store.Refresh(*pass.scene->GetRootNode());
  const std::uint64_t transforms = versions.transforms, boxes = store.BoxEdits();
  const auto unchanged = [&] {
    return store.Current() && versions.transforms == transforms && store.BoxEdits() == boxes;
  };
  const std::vector<std::uint32_t>& slots = pass.draws->slots;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (!unchanged()) return i;
    const SceneStore::RenderSlot& render = store.Render(slots[i]);
    if (!camera.Takes(render.keys)) continue;
    if (render.keys.culled && !camera.isVisible(store.WorldBoxOf(slots[i]), viewProj)) continue;
    device.DrawRender(camera, *pass.draws->renders[i], store.WorldOf(render));
  }
  return slots.size();
}

void DrawPass(const Pass& pass, IRenderDevice& device) {
  const CameraComponent& camera = *pass.camera;
  auto target = camera.GetAttachedRenderTarget();
  device.BeginCamera(camera, target.get());
  const maths::Matrix44 viewProj = camera.GetViewProj();
  DrawAskingRenders(pass, viewProj, DrawFromStore(pass, viewProj, device), device);
  device.EndCamera(camera);
  for (const PostEffectPtr& effect : camera.QueuedPostEffects()) device.RunPostEffect(camera, *effect);
}

}  // namespace

void DrawFrame(const SceneManager& scenes, IRenderDevice& device) {
  // The cameras of all scenes in ascending (scene sequence, camera sequence): a scene with a larger
  // draw sequence draws after every scene with a smaller one, and the cameras of scenes with equal
  // sequences draw in ascending camera sequence among themselves (creation order for ties).
  std::vector<Pass> passes;
  for (const ScenePtr& scene : scenes.GetAllScenes()) AddScenePasses(scene, passes);
  std::stable_sort(passes.begin(), passes.end(), [](const Pass& a, const Pass& b) {
    if (a.sceneSequence != b.sceneSequence) return a.sceneSequence < b.sceneSequence;
    return a.camera->GetSequence() < b.camera->GetSequence();
  });

  device.BeginFrame();
  for (const Pass& pass : passes) DrawPass(pass, device);
  device.EndFrame();
}

}  // namespace glimmora::tamrixcore
