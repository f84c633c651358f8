/*
 * Owns the mesh side of a crop: Initialize fills the streams through the virtual fills and makes
 * the render resource, and UpdateVertex later rewrites only the positions. Initialize has to run
 * after construction, once a derived class can answer the virtual calls, and before UpdateVertex
 * has an effect.
 */
#include "minigame/bigmouth/facecrop.h"

#include <vector>

namespace glimmora::minigame::bigmouth {

using namespace tamrixcore;

facecrop::facecrop(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : facetrigger(runtime, std::move(camera)) {
  facetrigger::SetShow(false);
  vertexStream = std::make_shared<VertexStream>();
  vertexStream->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 4);
  vertexStream->SetVertexType(ATTRIBUTE_COORDNATE1, DT_FLOAT, DT_HALF_FLOAT, 1);
}

void facecrop::Initialize() {
  InitVertexAndIndex();
  CreateRenderResource();
}

void facecrop::InitVertexAndIndex() {
  indexStream = std::make_shared<IndicesStream>(IT_UINT16);
  FillVertices();
  FillIndices();
}

void facecrop::FillVertices() {
  const int outline = GetOutlinePointCount();
  vertexStream->ReserveBuffer(static_cast<std::size_t>(outline) + 1);
  // The loop runs one past the outline: the last vertex is the centre and gets coordinate 0, so an
  // outline of 4 gives 1, 1, 1, 1, 0.
  for (int i = 0; i <= outline; ++i) {
    vertexStream->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{0, 0, 0, 1});
    vertexStream->PushVertexData(ATTRIBUTE_COORDNATE1, std::vector<float>{i < outline ? 1.0f : 0.0f});
  }
}

void facecrop::CreateRenderResource() {
  CreateResource(GetMaterialPath(), RM_TRIANGLES, vertexStream, indexStream);
  // The positions are screen points as they stand: there is no box to cull them against.
  if (render) render->EraseRenderProperty(RP_CULL);
}

void facecrop::UpdateVertex() {
  GetFaceCoods(points_);
  // With no points the stream keeps its earlier positions, and without a render resource there is
  // nothing to hand them to.
  if (points_.empty() || !render) return;
  xy_.resize(points_.size() * 2);
  float* xy = xy_.data();
  for (const Point& p : points_) {
    *xy++ = static_cast<float>(p.x);
    *xy++ = static_cast<float>(p.y);
  }
  vertexStream->ChangeVertexDataArray(ATTRIBUTE_POSITION, 1, 2, xy_);
  render->ChangeVertexBuffer(vertexStream);
}

}  // namespace glimmora::minigame::bigmouth
