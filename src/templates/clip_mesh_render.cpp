/*
 * Takes a node and its render component from creation to deletion. A derived class calls
 * PlaceNode, CreateRender, fills the two streams and then calls Build, which reads them. It must
 * stop when PlaceNode returns false, because CreateRender and Build use their pointers unchecked,
 * whereas the public calls test for null.
 */
#include "templates/clip_mesh_render.h"

#include "engine/scene/scene_extension.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/scene.h"
#include "render/defaults/defined.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/value.h"

namespace glimmora::templates {

using namespace tamrixcore;

bool ClipMeshRender::PlaceNode() {
  const ScenePtr scene =
      runtime_.Get<engine::SceneManagerExtension>().GetOrCreateScene(render::DefaultSceneName());
  if (!scene) return false;
  node = scene->CreateNode(CT_NODE);
  return true;
}

void ClipMeshRender::CreateRender() {
  render = std::dynamic_pointer_cast<RenderComponent>(node->CreateComponent(CT_RENDER));
  render->EraseRenderProperty(RP_CULL);
}

void ClipMeshRender::Build(const std::string& materialText, int passes) {
  for (int k = 0; k < passes; ++k) render->PushMetadata(std::make_shared<StringBufferMetadata>(materialText));
  // The vertices are declared dynamic because a derived render may rewrite them after Build, while
  // the triangle list stays fixed.
  render->PushMetadata(std::make_shared<RenderObjectMeshMetadata>(RM_TRIANGLES, vertexstream, MU_DYNAMIC,
                                                                  indexstream, MU_STATIC));
  render->CreateResource();
}

void ClipMeshRender::SetShow(bool show) {
  if (!render) return;
  render->SwitchRenderProperty(RP_SHOW, show);
}

void ClipMeshRender::SetSequence(int sequence) {
  if (render) render->SetSequence(sequence);
}

void ClipMeshRender::After() {
  if (node) runtime_.Get<render::RenderQueue>().After(node);
}

void ClipMeshRender::Clear() {
  if (!node) return;
  runtime::RuntimeScope scope(runtime_);
  // A node that is released or has no host scene skips the deletion, but both pointers are dropped
  // either way, which turns later calls into no-ops. The streams are kept.
  if (!node->isReleased())
    if (const ScenePtr scene = node->GetHostScene()) engine::DeleteNode(scene, value::Value(node));
  node = nullptr;
  render = nullptr;
}

}  // namespace glimmora::templates
