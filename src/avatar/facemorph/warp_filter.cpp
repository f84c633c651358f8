/*
 * Builds one four-vertex quad in the constructor, and afterwards each setter only writes a uniform
 * or a flag of its render node. Everything goes through renderNode, so once Clear has dropped it
 * every setter does nothing and the object cannot be used for drawing again.
 */
#include "avatar/facemorph/warp_filter.h"

#include <array>

#include "render/nodes/parameter_slots.h"

namespace glimmora::avatar::facemorph {

WarpFilter::WarpFilter() {
  using namespace tamrixcore;
  vtxStream = std::make_shared<VertexStream>();
  vtxStream->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_FLOAT, 2);
  vtxStream->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_FLOAT, 2);
  vtxStream->ReserveBuffer(4);
  // Each row is x, y, u, v, with u = (x + 1) / 2 and v = (y + 1) / 2, so corner (-1, 1) samples
  // (0, 1).
  constexpr std::array<std::array<float, 4>, 4> kCorners = {
      {{1, 1, 1, 1}, {-1, 1, 0, 1}, {-1, -1, 0, 0}, {1, -1, 1, 0}}};
  for (const auto& corner : kCorners) {
    vtxStream->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{corner[0], corner[1]});
    vtxStream->PushVertexData(ATTRIBUTE_COORDNATE0, std::vector<float>{corner[2], corner[3]});
  }
  idxStream = std::make_shared<IndicesStream>(IT_UINT16);
  idxStream->ReserveBuffer(4);
  // The strip makes triangles 0, 1, 3 and 1, 3, 2, which share the diagonal from corner 1 to
  // corner 3. In the plain order 0, 1, 2, 3 they would overlap and leave the quad's right quarter
  // undrawn.
  for (std::int64_t index : {0, 1, 3, 2}) idxStream->PushIndicesData(index);
  renderNode = std::make_shared<render::RenderNode>();
  renderNode->SetJobType(JT_SYNCHRONOUS);
  renderNode->CreateResource(kMaterial, RM_TRIANGLE_STRIP, vtxStream, idxStream);
  renderNode->SetCull(false);
  renderNode->SetShow(false);
}

void WarpFilter::SetRenderSequence(int sequence) {
  if (renderNode) renderNode->SetSequence(sequence);
}

void WarpFilter::SetHomoGraphyMatrix(const std::optional<maths::Matrix33>& matrix) {
  // Without a matrix the uniform keeps the value set before.
  if (renderNode && matrix)
    renderNode->SetParameter(render::UniformSlot("HOMOGRAPHYMAT"), value::Value(*matrix));
}

void WarpFilter::SetTexture(const tamrixcore::TexturePtr& texture) {
  if (renderNode && texture) renderNode->SetParameter(render::UniformSlot("TEXTURE0"), value::Value(texture));
}

void WarpFilter::SetSize(maths::vector2 size) {
  if (!renderNode) return;
  renderNode->SetParameter(render::UniformSlot("WIDTH"), value::Num(size.x));
  renderNode->SetParameter(render::UniformSlot("HEIGHT"), value::Num(size.y));
}

void WarpFilter::SetShow(bool show) {
  if (renderNode) renderNode->SetShow(show);
}

void WarpFilter::Clear() {
  if (!renderNode) return;
  renderNode->Destroy();
  // The null pointer also makes a second Clear harmless.
  renderNode.reset();
}

}  // namespace glimmora::avatar::facemorph
