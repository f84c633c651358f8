/*
 * Gives drawable objects their node and render component in the default scene, plus the steps
 * derived classes use to finish them. A derived constructor pushes material and mesh first and
 * then calls CreateRenderResource. The render may be null, so each method checks it.
 */
#include "render/objects/render_object.h"

#include "core/logging.h"
#include "platform/tamrixcore/scene.h"
#include "render/nodes/default_scene.h"
#include "render/nodes/render_node.h"
#include "render/nodes/virtual_node.h"

namespace glimmora::render {

RenderObject::RenderObject(Culling culling) {
  node = GetDefaultScene()->CreateNode(tamrixcore::CT_NODE);
  render =
      std::dynamic_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
  if (render && culling == Culling::Off) render->EraseRenderProperty(tamrixcore::RP_CULL);
}

void RenderObject::SetShow(bool show) {
  if (!render) return;
  render->SwitchRenderProperty(tamrixcore::RP_SHOW, show);
}

void RenderObject::SetSequence(int sequence) {
  if (render) render->SetSequence(sequence);
}

int RenderObject::GetSequence() const {
  // 0 also stands for a missing render, so it does not prove that a sequence was set.
  return render ? render->GetSequence() : 0;
}

void RenderObject::Destroy() {
  // A node already released, for example with its ancestor, is not deleted again.
  if (IsGone(node)) return;
  GetDefaultScene()->DeleteNode(node);
}

void RenderObject::PushMaterialAndMesh(const std::string& materialPath, tamrixcore::RenderMode mode,
                                       const tamrixcore::VertexStreamPtr& vertices,
                                       const tamrixcore::IndicesStreamPtr& indices) {
  // The qualified name is needed: unqualified, the call would find this member, which hides the
  // free function and does not take a render component.
  if (render) glimmora::render::PushMaterialAndMesh(*render, materialPath, mode, vertices, indices);
}

bool RenderObject::CreateRenderResource(const char* objectName) {
  // A missing render and a failed creation are reported alike. The object stays alive either way,
  // and callers may ignore the result.
  if (render && render->CreateResource()) return true;
  core::ERROR(std::string(objectName) + ": the render could not be made");
  return false;
}

}  // namespace glimmora::render
