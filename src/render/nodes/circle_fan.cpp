/*
 * Turns a centre offset, a radius and a rim count into vertex and index data for a disc.
 * DeclareCircleAttributes has to run on the vertex stream before BuildCircleFan pushes data into
 * it. The centre goes in first, then each rim point together with its triangle. Index values are
 * counted from 0, so the vertex stream must be empty when the fan is built.
 */
#include "render/nodes/circle_fan.h"

#include <cmath>
#include <numbers>

namespace glimmora::render {

void DeclareCircleAttributes(tamrixcore::VertexStream& vertices) {
  using namespace tamrixcore;
  vertices.SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 4);
  vertices.SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2);
  vertices.SetVertexType(ATTRIBUTE_COORDNATE1, DT_FLOAT, DT_HALF_FLOAT, 1);
}

void BuildCircleFan(tamrixcore::VertexStream& vertices, tamrixcore::IndicesStream& indices,
                    const maths::vector2& offset, float radius, int pointCount) {
  using namespace tamrixcore;
  // A negative count becomes 0, leaving the centre alone and no triangles; it also keeps the casts
  // to std::size_t from wrapping to a huge reservation.
  const int n = pointCount > 0 ? pointCount : 0;
  vertices.ReserveBuffer(static_cast<std::size_t>(n) + 1);
  indices.ReserveBuffer(3 * static_cast<std::size_t>(n));
  vertices.PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{offset.x, offset.y, 0.0f, 1.0f});
  vertices.PushVertexData(ATTRIBUTE_COORDNATE0, std::vector<float>{0.0f, 0.0f});
  vertices.PushVertexData(ATTRIBUTE_COORDNATE1, std::vector<float>{0.0f});
  for (int i = 1; i <= n; ++i) {
    // With n = 4 and radius 1 the angles are 90, 180, 270 and 360 degrees, giving (-1, 0), (0,
    // -1), (1, 0) and (0, 1) up to rounding.
    const double a = 2.0 * std::numbers::pi * i / n;
    const auto x = static_cast<float>(-radius * std::sin(a));
    const auto y = static_cast<float>(radius * std::cos(a));
    vertices.PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{x, y, 0.0f, 1.0f});
    vertices.PushVertexData(ATTRIBUTE_COORDNATE0, std::vector<float>{x, y});
    vertices.PushVertexData(ATTRIBUTE_COORDNATE1, std::vector<float>{1.0f});
    indices.PushIndicesData(0);
    indices.PushIndicesData(i);
    // The last triangle closes the disc on the first rim vertex: n = 4 gives (0, 1, 2), (0, 2, 3),
    // (0, 3, 4) and (0, 4, 1).
    indices.PushIndicesData(i == n ? 1 : i + 1);
  }
}

}  // namespace glimmora::render
