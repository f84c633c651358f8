#pragma once
// The triangle fan of a circle. With n rim points and radius r: vertex 0 is the centre at the offset
// (first texture coordinate (0, 0), second coordinate 0); vertex i (1 to n), at the angle a = 2 pi i / n,
// lies at (-r sin a, r cos a) with that as its first texture coordinate and 1 as its second. The rim
// starts just past the top, runs counter-clockwise and ends at the top, (0, r). Triangle i is
// (0, i, i + 1), with i + 1 wrapping to 1 after n. Only the centre follows the offset: the rim stays
// centred on the origin and no texture coordinate moves with it.
#include "maths/maths.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::render {

// Declares the fan's attributes on an empty stream: position (four components), ATTRIBUTE_COORDNATE0
// (two) and ATTRIBUTE_COORDNATE1 (one), given as floats and stored as half floats.
void DeclareCircleAttributes(tamrixcore::VertexStream& vertices);
// Appends the fan's n + 1 vertices and 3n indices to the streams.
void BuildCircleFan(tamrixcore::VertexStream& vertices, tamrixcore::IndicesStream& indices,
                    const maths::vector2& offset, float radius, int pointCount);

}  // namespace glimmora::render
