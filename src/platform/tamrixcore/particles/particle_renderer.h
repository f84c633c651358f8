#pragma once
// ParticleRenderer: how a CPU emitter's particles are drawn. As billboards (the default), every
// particle is a quad in the emitter's xy plane (facing a camera that looks along -z), sized by the
// particle's size times the particle width and height, turned by its z rotation, stretched along
// its motion and cut from the frame sheet of the animation affector; the quads go to the billboard
// render, the emitter's own render component. As meshes, every particle is a copy of the template
// mesh (SetMesh), scaled by its size and turned by its three rotations; the copies go to the mesh
// render, the render component of the renderer's template node (a child of the emitter: components
// are made by nodes). Vertices carry position, texture coordinate and colour; indices are 32-bit.
#include <memory>

#include "platform/tamrixcore/engine_type.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/particles/emitter_settings.h"
#include "platform/tamrixcore/render_component.h"
#include "value/native_object.h"

namespace glimmora::tamrixcore {

class ParticleRenderer : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  enum RenderType : int { PRT_BILLBOARD = 0, PRT_MESH };
  explicit ParticleRenderer(const std::shared_ptr<Node>& emitter) : emitter_(emitter) {}

  // Each is made on the first ask (null once the emitter is released, or for the template node of
  // an emitter that lies in no scene).
  RenderPtr GetBillboardRender();
  RenderPtr GetMeshRender();
  NodePtr GetMeshTemplateNode();

  void SetRenderType(int type) { type_ = type == PRT_MESH ? PRT_MESH : PRT_BILLBOARD; }
  int GetRenderType() const { return type_; }
  // The mesh every particle is a copy of, in mesh mode: its positions and indices are copied now.
  bool SetMesh(const VertexStreamPtr& vertices, const IndicesStreamPtr& indices);
  void SetParticleWidth(double width);
  void SetParticleHeight(double height);
  maths::vector2 ParticleDimensions() const { return dimensions_; }

  // Writes the live particles into the render in use; `time` drives the vertex disturbance.
  void Build(const ParticlePool& pool, const EmitterSettings& settings, float time);

 private:
  RenderPtr MakeRender(const NodePtr& node);
  void BuildBillboards(const ParticlePool& pool, const EmitterSettings& settings, float time);
  void BuildMeshes(const ParticlePool& pool);
  std::weak_ptr<Node> emitter_;
  RenderPtr billboard_, mesh_;
  NodePtr template_;
  int type_ = PRT_BILLBOARD;
  maths::vector2 dimensions_{1.0f, 1.0f};
  std::vector<maths::vector3> meshPositions_;
  std::vector<maths::vector2> meshUVs_;
  std::vector<std::uint32_t> meshIndices_;
  // Reused from frame to frame.
  std::vector<float> positions_, uvs_, colors_;
  std::vector<std::uint32_t> indices_;
};

using ParticleRendererPtr = std::shared_ptr<ParticleRenderer>;

}  // namespace glimmora::tamrixcore
