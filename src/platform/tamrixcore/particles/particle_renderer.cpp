/*
 * Makes the render components that particles are drawn with, keeps a private copy of the template
 * mesh, and sends each Build to the quads or the mesh copies. Renders and the template node are
 * made on first ask and made again once released, so callers ask for them each time instead of
 * keeping them. The emitter is held weakly, and every getter answers null once it is gone.
 */
#include "platform/tamrixcore/particles/particle_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& ParticleRenderer::Type() {
  static const value::NativeTypePtr record = MakeEngineType("ParticleRenderer", nullptr);
  return *record;
}

RenderPtr ParticleRenderer::MakeRender(const NodePtr& node) {
  auto render = std::dynamic_pointer_cast<RenderComponent>(node->CreateComponent(CT_RENDER));
  // On null, billboard_ stays empty and the next GetBillboardRender tries again.
  if (!render) return nullptr;
  auto vertices = std::make_shared<VertexStream>();
  vertices->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_FLOAT, 3);
  vertices->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_FLOAT, 2);
  vertices->SetVertexType(ATTRIBUTE_COLOR0, DT_FLOAT, DT_FLOAT, 4);
  render->PushMetadata(std::make_shared<RenderObjectMeshMetadata>(
      RM_TRIANGLES, vertices, MU_DYNAMIC, std::make_shared<IndicesStream>(IT_UINT32), MU_DYNAMIC));
  render->EraseRenderProperty(RP_CULL);  // particles fly beyond any box given before they exist
  return render;
}

RenderPtr ParticleRenderer::GetBillboardRender() {
  NodePtr emitter = emitter_.lock();
  if (!emitter || emitter->isReleased()) return nullptr;
  if (!billboard_ || billboard_->isReleased()) billboard_ = MakeRender(emitter);
  return billboard_;
}

NodePtr ParticleRenderer::GetMeshTemplateNode() {
  NodePtr emitter = emitter_.lock();
  if (!emitter || emitter->isReleased()) return nullptr;
  // mesh_ belongs to this node and is replaced only along with it.
  if (template_ && !template_->isReleased()) return template_;
  ScenePtr scene = emitter->GetHostScene();
  if (!scene) return nullptr;
  template_ = scene->CreateNode(CT_NODE);
  template_->SetName("ParticleMeshTemplate");
  template_->CreateComponent(CT_TRANSFORM);
  emitter->AttachNode(template_);
  mesh_ = MakeRender(template_);
  return template_;
}

// The template node is asked for first because making it is what sets mesh_.
RenderPtr ParticleRenderer::GetMeshRender() {
  return GetMeshTemplateNode() ? mesh_ : nullptr;
}

// Everything is checked before the old copy is cleared, so a refused mesh leaves the previous one
// in use.
bool ParticleRenderer::SetMesh(const VertexStreamPtr& vertices, const IndicesStreamPtr& indices) {
  const VertexStream::Attribute* positions = vertices ? vertices->Find(ATTRIBUTE_POSITION) : nullptr;
  if (!positions || positions->components < 3 || !indices) {
    corelib::LogError("ParticleRenderer.SetMesh: the mesh needs positions and indices");
    return false;
  }
  const std::size_t count = positions->vertexCount();
  // With 4 vertices, indices 0 to 3 pass and 4 is refused; the copies can then look up positions
  // without a check of their own.
  for (std::uint32_t i : indices->Indices())
    if (i >= count) {
      corelib::LogError("ParticleRenderer.SetMesh: an index lies beyond the vertices");
      return false;
    }
  const VertexStream::Attribute* uv = vertices->Find(ATTRIBUTE_COORDNATE0);
  meshPositions_.clear();
  meshUVs_.clear();
  for (std::size_t v = 0; v < count; ++v) {
    const float* p = &positions->data[v * positions->components];
    meshPositions_.emplace_back(p[0], p[1], p[2]);
    // Texture coordinates may be absent or fewer than the positions; those vertices get (0, 0),
    // which keeps meshUVs_ as long as meshPositions_.
    const bool hasUV = uv && uv->components >= 2 && v < uv->vertexCount();
    meshUVs_.push_back(hasUV ? maths::vector2(uv->data[v * uv->components], uv->data[v * uv->components + 1])
                             : maths::vector2(0.0f));
  }
  meshIndices_ = indices->Indices();
  return true;
}

void ParticleRenderer::SetParticleWidth(double width) {
  // NaN and infinity leave the width as it was; a negative width becomes 0.
  if (std::isfinite(width)) dimensions_.x = static_cast<float>(std::max(0.0, width));
}
void ParticleRenderer::SetParticleHeight(double height) {
  if (std::isfinite(height)) dimensions_.y = static_cast<float>(std::max(0.0, height));
}

void ParticleRenderer::Build(const ParticlePool& pool, const EmitterSettings& settings, float time) {
  if (type_ == PRT_MESH)
    BuildMeshes(pool);
  else
    BuildBillboards(pool, settings, time);
}

}  // namespace glimmora::tamrixcore
