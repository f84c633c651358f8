/*
 * Wraps a render component and forwards settings to it. Construction makes the component, textures
 * and descriptions are then pushed, and CreateResource turns them into the render's resource. The
 * methods here check for a missing render, so setters then leave the engine alone and getters give
 * an empty or zero answer.
 */
#include "render/nodes/render_node.h"

#include <algorithm>

namespace glimmora::render {

namespace {
// Sets or erases one render property on the node's render, when it has one.
void ApplyRenderProperty(tamrixcore::RenderComponent* render, int property, bool on) {
  if (!render) return;
  if (on)
    render->SetRenderProperty(property);
  else
    render->EraseRenderProperty(property);
}
}  // namespace

RenderNode::RenderNode() {
  MakeRender();
}

RenderNode::RenderNode(const tamrixcore::NodePtr& parent) : TransNode(parent) {
  MakeRender();
}

// Runs after the TransNode constructor, since the component is created on the node made there. A
// derived constructor runs later and may replace the name, as QuadNode and PointNode do.
void RenderNode::MakeRender() {
  SetName("RenderNode");
  // The cast gives null if the component is absent or of another type, which is why render is
  // tested before use.
  render = std::dynamic_pointer_cast<tamrixcore::RenderComponent>(CreateComponent(tamrixcore::CT_RENDER));
}

void RenderNode::PushTextureMetadata(int slot, const std::string& imagePath,
                                     std::optional<tamrixcore::TextureWrap> wrapMode) {
  const tamrixcore::TextureWrap wrap = wrapMode.value_or(tamrixcore::TW_REPEAT);
  auto description = std::make_shared<const tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, wrap, wrap, tamrixcore::TF_LINEAR,
      tamrixcore::TF_LINEAR, imagePath);
  if (render) {
    // Materials count from 1 here. With one present the texture goes to it alone and is not
    // cached, so a later CreateResource does not push it again.
    if (tamrixcore::MaterialPtr first = render->GetMaterial(1)) {
      first->PushTextureMetadata(slot, description);
      return;
    }
  }
  ToCreateTexCache.push_back({slot, std::move(description)});
}

void PushMaterialAndMesh(tamrixcore::RenderComponent& render, const std::string& materialPath,
                         tamrixcore::RenderMode mode, const tamrixcore::VertexStreamPtr& vertices,
                         const tamrixcore::IndicesStreamPtr& indices) {
  render.PushMetadata(std::make_shared<tamrixcore::PathMetadata>(materialPath));
  render.PushMetadata(std::make_shared<tamrixcore::RenderObjectMeshMetadata>(
      mode, vertices, tamrixcore::MU_DYNAMIC, indices, tamrixcore::MU_STATIC));
}

void RenderNode::CreateResource(const std::string& materialPath, tamrixcore::RenderMode renderMode,
                                const tamrixcore::VertexStreamPtr& vertexStream,
                                const tamrixcore::IndicesStreamPtr& indexStream) {
  if (!render) return;
  // The material and mesh go in before the loop, so that it also reaches a material this push
  // adds. Two waiting textures and three materials make six pushes, which share two descriptions.
  PushMaterialAndMesh(*render, materialPath, renderMode, vertexStream, indexStream);
  for (const TextureEntry& entry : ToCreateTexCache)
    for (const auto& material : render->MaterialEntities())
      material->PushTextureMetadata(entry.slot, entry.description);
  // Comes last, after the descriptions and textures it is meant to use have been pushed.
  render->CreateResource();
}

// The render hands both settings to its materials when it creates them.
void RenderNode::SetJobType(tamrixcore::JobType type) {
  if (render) render->SetJobType(type);
}

void RenderNode::SetKeepSource(bool keep) {
  if (render) render->SetKeepSource(keep);
}

void RenderNode::SetParameter(int slot, const value::Value& value) {
  if (render && !value.isAbsent()) render->SetParameter(slot, value);
}

void RenderNode::SetShow(bool show) {
  // isshow starts as true, so SetShow(true) on a new node does nothing. The flag is updated even
  // without a render.
  if (show == isshow) return;
  isshow = show;
  ApplyRenderProperty(render.get(), tamrixcore::RP_SHOW, show);
}

void RenderNode::SetShadowCaster(bool caster) {
  if (caster == iscaster) return;
  iscaster = caster;
  ApplyRenderProperty(render.get(), tamrixcore::RP_SHADOW_CASTER, caster);
}

// No state is cached, unlike SetShow, so this still takes effect after RP_CULL was changed
// directly on the render, as PointNode's constructor does.
void RenderNode::SetCull(bool cull) {
  ApplyRenderProperty(render.get(), tamrixcore::RP_CULL, cull);
}

bool RenderNode::IsRenderProperty(int property) const {
  return render && render->IsRenderProperty(property);
}

void RenderNode::SetBindBox(const tamrixcore::BoundingBox& box) {
  if (render) render->SetBindBox(box);
}

// A default box stands for a missing render, so callers can't tell the two apart from the result.
tamrixcore::BoundingBox RenderNode::GetBindBox() const {
  return render ? render->GetBindBox() : tamrixcore::BoundingBox{};
}

void RenderNode::SetSequence(int sequence) {
  if (render) render->SetSequence(sequence);
}

int RenderNode::GetSequence() const {
  return render ? render->GetSequence() : 0;
}

tamrixcore::VertexStreamPtr RenderNode::GetVertexStream() const {
  return render ? render->GetVertexStream() : nullptr;
}

tamrixcore::IndicesStreamPtr RenderNode::GetIndexStream() const {
  return render ? render->GetIndexStream() : nullptr;
}

void RenderNode::SetResourceType(int type) {
  if (render) render->SetResourceType(type);
}

int RenderNode::GetResourceType() const {
  return render ? render->GetResourceType() : 0;
}

void RenderNode::RigidBodyComponent(tamrixcore::CollisionShapeType shape, double mass) {
  tamrixcore::CollisionShape collision;
  if (render) {
    const maths::vector3 half = render->GetOriginalBindBox().HalfExtent();
    switch (shape) {
      case tamrixcore::CST_BOX:
        collision.type = tamrixcore::CST_BOX;
        collision.halfExtent = half;
        break;
      case tamrixcore::CST_MESH:
        collision.type = tamrixcore::CST_MESH;
        collision.vertices = render->GetVertexStream();
        collision.indices = render->GetIndexStream();
        break;
      case tamrixcore::CST_SPHERE:
        collision.type = tamrixcore::CST_SPHERE;
        // The longest half extent becomes the radius: (1, 2, 0.5) gives 2. The box's corners,
        // about 2.29 from its centre, stay outside that sphere.
        collision.radius = std::max({half.x, half.y, half.z});
        break;
      default:
        break;
    }
  }
  // Called even without a render or with an unsupported shape; the collision description then
  // keeps its defaults and the mass is still passed on.
  TransNode::RigidBodyComponent(collision, mass);
}

}  // namespace glimmora::render
