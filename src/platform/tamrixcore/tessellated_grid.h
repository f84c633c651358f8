#pragma once
// A grid mesh over a rectangle (TesslateGivenPart of face liquify and of the editor's face-liquify
// preview): `columns` x `rows` cells between the corners (x0, y0), (x1, y0), (x0, y1), (x1, y1).
//
// Vertices row by row (rows i = 0 ... rows from y0 to y1, columns j = 0 ... columns from x0 to x1):
// position (x, y, 0, 1), or (x, 0, y, 1) when `flat`, and texture coordinate (j / columns, v), v going
// from (y0 + 1) / 2 at the first row to (y1 + 1) / 2 at the last with `flip`, the other way without;
// both stored as half floats. Indices 16-bit, per cell (a, b, c) and (a, c, d) with a = (i-1)(columns+1)
// + (j-1), b = i(columns+1) + (j-1), c = i(columns+1) + j, d = (i-1)(columns+1) + j for i, j from 1.
#include <optional>

#include "maths/maths.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::tamrixcore {

struct TessellatedGrid {
  VertexStreamPtr vertices;
  IndicesStreamPtr indices;
};

// Nothing (with a logged error) for fewer than one column or row, or a grid of more vertices than
// 16-bit indices reach.
std::optional<TessellatedGrid> TesslateGivenPart(int columns, int rows, bool flat, bool flip,
                                                 const maths::vector2& xrange, const maths::vector2& yrange);

}  // namespace glimmora::tamrixcore
