#pragma once
// utils: the geometry helpers that the lenses, the warp modules and the face-lift drivers share.
// Stateless: conversions of points to the maths module's vectors, distances, a deep copy of dynamic
// values, the radial scale warp, gap filling along a contour and a barycentric triangle warp.
//
// Points are relative coordinates (landmarks.h). The aspect ratio a is the render height over its
// width: an aspect-corrected offset multiplies the y difference by a, so that both axes count in
// half image widths. Distances that decide whether a point lies inside a radius are taken so; moves
// are applied in plain relative coordinates.
#include <array>
#include <cstddef>
#include <span>

#include "facelift/landmarks.h"
#include "maths/maths.h"
#include "value/value.h"

namespace glimmora::facelift::utils {

// What counts as small: below it a radius, a distance or a pivot is taken for zero.
inline constexpr float eps = 0.00001f;

// vector2(pt.x, pt.y), and the same from a list {x, y} of a parameter file (absent entries read 0).
maths::vector2 _ArrayToVec2(const Point& pt);
maths::vector2 _ArrayToVec2(const value::Value& pt);
// vector4(pt1.x, pt1.y, pt2.x, pt2.y).
maths::vector4 _ArrayToVec4(const Point& pt1, const Point& pt2);
maths::vector4 _ArrayToVec4(const value::Value& pt1, const value::Value& pt2);

// The Euclidean distance in plain relative coordinates (no aspect correction).
float GetDistance(const Point& src, const Point& dst);
float _GetVector2dLength(const maths::vector2& vec);

// A deep copy: a value that is no table (and a class record) is answered as it is; every distinct
// table met is copied once, keys and values copied in turn, so that a table met again (shared, or
// in a cycle) maps to its one copy. A copy keeps the class link of its table.
value::Value Clone(const value::Value& object);

// A point and whether an operation moved it (1) or left it (0).
struct MovedPoint {
  Point point;
  int flag = 0;
};

// The inward radial warp about `center`: with r the aspect-corrected distance of the point, a point
// with r >= radius or r < eps is answered itself with 0; any other with 1 and
// center + alpha * (currentPoint - center), alpha = 1 - scaleRatio * (r / radius - 1)^2. The result
// is a sampling position, which the caller turns into a displacement.
MovedPoint ScaleWarp(const Point& currentPoint, const Point& center, float radius, float scaleRatio,
                     float aspect_ratio);

// Spreads displacements over the gaps of data[min..max] (0-based indices, both included): anchors
// are the entry at min and every entry with a component that is not exactly 0; each entry between two
// anchors becomes their mix by distance, so the nearer anchor weighs more. Entries after the last
// anchor stay (0, 0); entries outside min..max are not touched, nor is anything past the end.
void LinearInterpolation(std::span<Point> data, std::size_t min, std::size_t max);

// The weights (w1, w2, w3), summing to 1, whose mix of the triangle's vertices (x values px, y values
// py) gives p_cur, by Gauss-Jordan elimination that steps round small pivots.
maths::vector3 solveBarycentricWeight(const maths::vector3& px, const maths::vector3& py, const Point& p_cur);

using Triangle = std::array<Point, 3>;
// The point moved with the triangle: inside `origin` (edges included; every point, for a degenerate
// triangle) the same mix of the `target` vertices; outside, a copy of p.
Point warpByTriangle(const Triangle& origin, const Triangle& target, const Point& p);

}  // namespace glimmora::facelift::utils
