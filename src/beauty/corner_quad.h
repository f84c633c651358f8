#pragma once
// The quad the hair box pass and the makeup segmentation layer draw: four corners in strip order
// (left top, left bottom, right top, right bottom), each a position (x, y, 0, 1) and the texture
// coordinate of its corner, (0, 0), (0, 1), (1, 0) and (1, 1), both kept as half floats; and the
// 16-bit indices 0, 1, 2, 2, 1, 3 of its two triangles.
#include <array>

#include "maths/maths.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::beauty {

struct CornerQuad {
  tamrixcore::VertexStreamPtr vertices;
  tamrixcore::IndicesStreamPtr indices;
};

// The quad at `corners` (in strip order), its vertex stream with room for `room` vertices.
CornerQuad MakeCornerQuad(const std::array<maths::vector2, 4>& corners, int room);

}  // namespace glimmora::beauty
