/*
 * Builds the vertex and index streams of a rectangular grid. The size is checked first, then
 * positions and texture coordinates are blended row by row between the left and right edges, and
 * last the cells are cut into triangles that index those vertices in the same row order. Changing
 * the vertex loop's order would therefore break the indices.
 */
#include "platform/tamrixcore/tessellated_grid.h"

#include <string>
#include <vector>

#include "platform/corelib/log.h"

namespace glimmora::tamrixcore {

std::optional<TessellatedGrid> TesslateGivenPart(int columns, int rows, bool flat, bool flip,
                                                 const maths::vector2& xrange, const maths::vector2& yrange) {
  // Counted in 64 bits, because adding 1 to the largest int or multiplying the sides could
  // overflow. The limit allows a top index of 65535: 255 x 255 cells make exactly 65536 vertices
  // and pass, 256 x 255 make 65792 and are refused.
  const long long count = (static_cast<long long>(columns) + 1) * (static_cast<long long>(rows) + 1);
  if (columns < 1 || rows < 1 || count > 65536) {
    corelib::LogError("TesslateGivenPart: a grid of " + std::to_string(columns) + " x " +
                      std::to_string(rows) + " cells cannot be made");
    return std::nullopt;
  }
  const maths::vector2 p1(xrange.x, yrange.x), p2(xrange.y, yrange.x), p3(xrange.x, yrange.y),
      p4(xrange.y, yrange.y);
  // For a yrange of (-1, 1), v runs from 1 down to 0 without flip and from 0 up to 1 with it.
  const float vFirst = flip ? (yrange.x + 1) / 2 : (yrange.y + 1) / 2;
  const float vLast = flip ? (yrange.y + 1) / 2 : (yrange.x + 1) / 2;
  std::vector<float> positions, coordinates;
  positions.reserve(static_cast<std::size_t>(count) * 4);
  coordinates.reserve(static_cast<std::size_t>(count) * 2);
  for (int i = 0; i <= rows; ++i) {
    // Rows is at least 1 here, so the division is sound, and the last row gets exactly 1.
    const float fi = static_cast<float>(i) / static_cast<float>(rows);
    const maths::vector2 left = p1 + fi * (p3 - p1), right = p2 + fi * (p4 - p2);
    const float v = vFirst + fi * (vLast - vFirst);
    for (int j = 0; j <= columns; ++j) {
      const float fj = static_cast<float>(j) / static_cast<float>(columns);
      const maths::vector2 p = left + fj * (right - left);
      if (flat)
        positions.insert(positions.end(), {p.x, 0.0f, p.y, 1.0f});
      else
        positions.insert(positions.end(), {p.x, p.y, 0.0f, 1.0f});
      coordinates.insert(coordinates.end(), {fj, v});
    }
  }
  TessellatedGrid grid;
  grid.vertices = std::make_shared<VertexStream>();
  grid.vertices->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_HALF_FLOAT, 4);
  grid.vertices->SetVertexType(ATTRIBUTE_COORDNATE0, DT_FLOAT, DT_HALF_FLOAT, 2);
  grid.vertices->ReserveBuffer(static_cast<std::size_t>(count));
  grid.vertices->SetAttributeData(ATTRIBUTE_POSITION, std::move(positions));
  grid.vertices->SetAttributeData(ATTRIBUTE_COORDNATE0, std::move(coordinates));
  std::vector<std::uint32_t> indices;
  indices.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) * 6);
  // Vertices per row, one more than the cells.
  const auto stride = static_cast<std::uint32_t>(columns + 1);
  for (std::uint32_t i = 1; i <= static_cast<std::uint32_t>(rows); ++i)
    for (std::uint32_t j = 1; j <= static_cast<std::uint32_t>(columns); ++j) {
      // With 2 columns the stride is 3, and the first cell has a = 0, b = 3, c = 4, d = 1, giving
      // triangles (0, 3, 4) and (0, 4, 1).
      const std::uint32_t a = (i - 1) * stride + (j - 1), b = i * stride + (j - 1), c = i * stride + j,
                          d = (i - 1) * stride + j;
      indices.insert(indices.end(), {a, b, c, a, c, d});
    }
  grid.indices = std::make_shared<IndicesStream>(IT_UINT16);
  // The 32-bit values fit the 16-bit stream because of the vertex limit checked at the top.
  grid.indices->SetIndices(std::move(indices));
  return grid;
}

}  // namespace glimmora::tamrixcore
