#pragma once
// The face-mask mesh's vertices from a recognition result (a table from result type to faces, each a
// flat list x1, y1, x2, y2, ... in detection pixels, origin top left, y down).
//
// FaceCount: 0 when the face or the forehead list is absent or empty, when the two differ in length
// or when the first entry of either is missing; else the number of faces.
//
// FaceMaskVertices: the 183 vertices of beauty::defined in relative coordinates (origin at the
// centre, y up): the first 104 face points, the 23 forehead points, then the outer face ring (face
// points 1-33) and the outer forehead ring, each point p pushed away from face point 47 (c) to
// (1 + d) p - d c. The ring's d rises from 0.5 at point 1 to 1.1 at points 17 and 18 and falls to
// 0.525 at point 33; the forehead ring takes 0.5. Absent when a list is too short.
#include <optional>
#include <vector>

#include "maths/maths.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::beauty {

int FaceCount(const value::Value& result);
// The push-out factor of outer face point j (1-33).
double OuterFaceRingFactor(int j);
std::optional<std::vector<maths::vector2>> FaceMaskVertices(const value::Value& result,
                                                            const maths::vector2& detectSize);

}  // namespace glimmora::beauty
