/*
 * Converts value lists to vectors, copies value tables deeply and moves or fills in points.
 * Nothing is kept between calls; Clone passes one map of finished copies down its own recursion.
 * warpByTriangle tests a point against the origin triangle first, then applies the weights of
 * solveBarycentricWeight to the target's corners.
 */
#include "facelift/utils.h"

#include <cmath>
#include <unordered_map>

#include "value/class_record.h"
#include "value/table.h"

namespace glimmora::facelift::utils {
namespace {

// Positions count from 1. A value that is no table, or an entry that is no number, reads as 0.
float Component(const value::Value& list, std::int64_t position) {
  const value::Table* table = list.tablePointer();
  if (!table) return 0.0f;
  return static_cast<float>(table->rawget(position).asNumber().value_or(0.0));
}

using Copies = std::unordered_map<const value::Table*, value::TablePtr>;

value::Value CloneInto(const value::Value& object, Copies& copies) {
  const value::TablePtr table = object.asTable();
  // Class records and everything that is no table are shared with the original, not copied.
  if (!table || table->isClassRecord()) return object;
  if (auto found = copies.find(table.get()); found != copies.end()) return value::Value(found->second);
  value::TablePtr copy;
  // The class's factory makes the copy where there is one; a bare table with the same weak mode is
  // the fallback.
  if (const value::ClassPtr& cls = table->classLink(); cls && cls->factory()) copy = cls->factory()();
  if (!copy) copy = value::Table::Make(table->weakMode());
  copy->setClassLink(table->classLink());
  // Has to come before the contents are cloned: a table that contains itself then finds its copy
  // here instead of recursing without end. A table reached twice also stays one table.
  copies.emplace(table.get(), copy);
  for (const auto& [key, item] : *table) copy->rawset(CloneInto(key, copies), CloneInto(item, copies));
  return value::Value(copy);
}

// Side of q against the edge start -> end.
float Side(const Point& start, const Point& end, const Point& q) {
  // The result is 0 on the edge's line and has opposite signs on its two sides.
  return (end.y - start.y) * (q.x - start.x) - (end.x - start.x) * (q.y - start.y);
}

bool Small(float x) {
  return std::abs(x) < eps;
}

}  // namespace

maths::vector2 _ArrayToVec2(const Point& pt) {
  return maths::vector2(pt.x, pt.y);
}

maths::vector2 _ArrayToVec2(const value::Value& pt) {
  return maths::vector2(Component(pt, 1), Component(pt, 2));
}

maths::vector4 _ArrayToVec4(const Point& pt1, const Point& pt2) {
  return maths::vector4(pt1.x, pt1.y, pt2.x, pt2.y);
}

maths::vector4 _ArrayToVec4(const value::Value& pt1, const value::Value& pt2) {
  return _ArrayToVec4(_ArrayToVec2(pt1), _ArrayToVec2(pt2));
}

float GetDistance(const Point& src, const Point& dst) {
  return std::sqrt((src.x - dst.x) * (src.x - dst.x) + (src.y - dst.y) * (src.y - dst.y));
}

float _GetVector2dLength(const maths::vector2& vec) {
  return std::sqrt(vec.x * vec.x + vec.y * vec.y);
}

value::Value Clone(const value::Value& object) {
  Copies copies;
  return CloneInto(object, copies);
}

MovedPoint ScaleWarp(const Point& currentPoint, const Point& center, float radius, float scaleRatio,
                     float aspect_ratio) {
  const Point offset = currentPoint - center;
  const float r = std::sqrt(offset.x * offset.x + offset.y * aspect_ratio * offset.y * aspect_ratio);
  // The negated comparison also turns away a NaN distance or radius, and a radius of 0 never
  // reaches the division.
  if (!(r < radius) || r < eps) return {currentPoint, 0};
  const float falloff = r / radius - 1.0f;
  // At half the radius with scaleRatio 0.5, alpha is 1 - 0.5 x 0.25 = 0.875, drawing the point
  // inwards. Alpha nears 1 at the rim, so the move fades out.
  const float alpha = 1.0f - scaleRatio * falloff * falloff;
  return {center + alpha * offset, 1};
}

void LinearInterpolation(std::span<Point> data, std::size_t min, std::size_t max) {
  if (data.empty() || min >= data.size() || max < min) return;
  if (max >= data.size()) max = data.size() - 1;
  std::size_t anchor = min;
  for (std::size_t i = min + 1; i <= max; ++i) {
    // Exactly (0, 0) marks a gap. With x 0.2 at index 2 and 0.8 at index 5, indices 3 and 4 get
    // 0.4 and 0.6; gaps after the last set point stay.
    if (data[i].x == 0.0f && data[i].y == 0.0f) continue;
    const float span = static_cast<float>(i - anchor);
    for (std::size_t gap = anchor + 1; gap < i; ++gap) {
      const float toNext = static_cast<float>(gap - anchor) / span;
      data[gap] = data[anchor] * (1.0f - toNext) + data[i] * toNext;
    }
    anchor = i;
  }
}

// Eliminates over three equations: the weighted x, the weighted y and the weights' sum of 1.
// Corners (0, 0), (1, 0), (0, 1) and point (0.25, 0.25) give (0.5, 0.25, 0.25).
maths::vector3 solveBarycentricWeight(const maths::vector3& px, const maths::vector3& py,
                                      const Point& p_cur) {
  // Rows (a, b, c | d).
  using Row = std::array<float, 4>;
  Row r1{px.x, px.y, px.z, p_cur.x};
  Row r2{py.x, py.y, py.z, p_cur.y};
  Row r3{1.0f, 1.0f, 1.0f, 1.0f};
  auto addScaled = [](Row& to, const Row& from, float factor) {
    for (std::size_t k = 0; k < 4; ++k) to[k] += factor * from[k];
  };
  // The divisor must be a copy, since callers pass an element of the very row being overwritten.
  auto divide = [](Row& row, float by) {
    for (float& x : row) x /= by;
  };
  // Adding the row of ones lifts the pivot to about 1 without changing the solution.
  if (Small(r1[0])) addScaled(r1, r3, 1.0f);
  divide(r1, r1[0]);
  addScaled(r2, r1, -r2[0]);
  addScaled(r3, r1, -1.0f);
  // Without a second pivot in either row, all weight goes to the first corner.
  if (Small(r2[1])) {
    if (Small(r3[1])) return maths::vector3(1.0f, 0.0f, 0.0f);
    std::swap(r2, r3);
  }
  divide(r2, r2[1]);
  addScaled(r3, r2, -r3[1]);
  // Without a third pivot, the third weight is set to 0 and the other two corners carry the point.
  if (std::abs(r3[2]) > eps)
    divide(r3, r3[2]);
  else
    r3 = Row{0.0f, 0.0f, 1.0f, 0.0f};
  addScaled(r2, r3, -r2[2]);
  const float second = r1[1], third = r1[2];
  addScaled(r1, r2, -second);
  addScaled(r1, r3, -third);
  return maths::vector3(r1[3], r2[3], r3[3]);
}

Point warpByTriangle(const Triangle& origin, const Triangle& target, const Point& p) {
  for (std::size_t edge = 0; edge < 3; ++edge) {
    const Point& start = origin[edge];
    const Point& end = origin[(edge + 1) % 3];
    const Point& opposite = origin[(edge + 2) % 3];
    // Comparing with the opposite corner's side works for either winding. A product of 0, as for a
    // point on an edge, does not count as outside.
    if (Side(start, end, opposite) * Side(start, end, p) < 0.0f) return p;
  }
  const maths::vector3 w = solveBarycentricWeight(maths::vector3(origin[0].x, origin[1].x, origin[2].x),
                                                  maths::vector3(origin[0].y, origin[1].y, origin[2].y), p);
  return w.x * target[0] + w.y * target[1] + w.z * target[2];
}

}  // namespace glimmora::facelift::utils
