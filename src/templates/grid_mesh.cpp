/*
 * Makes the triangle list and the zeroed vertices of a grid. Both count columns + 1 vertices to a
 * row, so code that later fills in positions must go row by row in the same order.
 */
#include "templates/grid_mesh.h"

namespace glimmora::templates {

using namespace tamrixcore;

std::vector<std::uint32_t> GridIndices(std::uint32_t columns, std::uint32_t rows) {
  std::vector<std::uint32_t> indices;
  indices.reserve(static_cast<std::size_t>(columns) * rows * 6);
  const std::uint32_t row = columns + 1;
  for (std::uint32_t i = 1; i <= rows; ++i)
    for (std::uint32_t j = 1; j <= columns; ++j) {
      // In a 2 x 1 grid a row has 3 vertices, so the first cell has a = 0, b = 3, c = 4, d = 1 and
      // gives the triangles 0 3 4 and 0 4 1, which share the diagonal from a to c.
      const std::uint32_t a = (i - 1) * row + (j - 1), b = i * row + (j - 1), c = i * row + j,
                          d = (i - 1) * row + j;
      indices.insert(indices.end(), {a, b, c, a, c, d});
    }
  return indices;
}

GridStreams MakeGridStreams(std::uint32_t columns, std::uint32_t rows) {
  GridStreams grid;
  grid.vertices = std::make_shared<VertexStream>();
  grid.vertices->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 4);
  grid.vertices->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2);
  const int vertices = static_cast<int>((columns + 1) * (rows + 1));
  grid.vertices->ReserveBuffer(vertices);
  for (int k = 0; k < vertices; ++k) {
    grid.vertices->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{0, 0, 0, 0});
    grid.vertices->PushVertexData(ATTRIBUTE_COORDNATE0, std::vector<float>{0, 0});
  }
  const std::vector<std::uint32_t> indices = GridIndices(columns, rows);
  // Indices are 16-bit, so the grid may have at most 65536 vertices: 255 x 255 cells end exactly
  // at index 65535.
  grid.indices = std::make_shared<IndicesStream>(IT_UINT16);
  grid.indices->ReserveBuffer(static_cast<int>(indices.size()));
  for (std::uint32_t index : indices) grid.indices->PushIndicesData(index);
  return grid;
}

}  // namespace glimmora::templates
