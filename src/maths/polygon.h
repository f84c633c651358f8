#pragma once
// A closed polygon of points in the plane (the last point joins the first): whether a point lies
// inside it (even-odd rule; a point on an edge may count either way) and its distance to the nearest
// edge (infinity for no edges).
#include <vector>

#include "maths/maths.h"

namespace glimmora::maths {

bool InsidePolygon(const std::vector<vector2>& polygon, const vector2& p);
float DistanceToPolygonEdges(const std::vector<vector2>& polygon, const vector2& p);

}  // namespace glimmora::maths
