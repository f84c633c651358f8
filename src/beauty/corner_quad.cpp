/*
 * Fills a vertex stream and an index stream for one quad, with nothing shared between calls.
 */
#include "beauty/corner_quad.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace glimmora::beauty {

CornerQuad MakeCornerQuad(const std::array<maths::vector2, 4>& corners, int room) {
  using namespace tamrixcore;
  CornerQuad quad{std::make_shared<VertexStream>(), std::make_shared<IndicesStream>(IT_UINT16)};
  quad.vertices->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 4);
  quad.vertices->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2);
  // `room` only reserves; four vertices are pushed whatever it is.
  quad.vertices->ReserveBuffer(room);
  const float coordinates[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (int corner = 0; corner < 4; ++corner) {
    const maths::vector2& at = corners[corner];
    quad.vertices->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{at.x, at.y, 0, 1});
    quad.vertices->PushVertexData(ATTRIBUTE_COORDNATE0,
                                  std::vector<float>{coordinates[corner][0], coordinates[corner][1]});
  }
  quad.indices->ReserveBuffer(6);
  // Corners 0, 1, 2 and then 2, 1, 3 share the diagonal from left bottom to right top and wind the
  // same way.
  for (std::int64_t index : {0, 1, 2, 2, 1, 3}) quad.indices->PushIndicesData(index);
  return quad;
}

}  // namespace glimmora::beauty
