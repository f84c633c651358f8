/*
 * Flattens tables of landmark id rows into one list of lens points and builds everything else from
 * that list. RowsOf brings either kind of table to plain ids, LensPoints makes the points, and
 * RowLenses and PerPoint walk them in the same order, so lens n and array entry n belong together.
 */
#include "facelift/row_lenses.h"

#include <algorithm>

#include "facelift/utils.h"

namespace glimmora::facelift {

std::vector<RowIds> RowsOf(std::span<const IdPair> rows) {
  std::vector<RowIds> out;
  for (const IdPair& row : rows) out.push_back({row.first.value, row.second.value});
  return out;
}

std::vector<RowIds> RowsOf(std::span<const ForeheadPair> rows) {
  std::vector<RowIds> out;
  for (const ForeheadPair& row : rows) out.push_back({row.first, row.second});
  return out;
}

std::vector<RowPoint> LensPoints(const std::vector<RowIds>& key, std::span<const IdPair> dir,
                                 RowPairing pairing, bool lastSingle) {
  std::vector<RowPoint> points;
  const std::size_t rows = std::min(key.size(), dir.size());
  // A negative id becomes 0; cast directly it would wrap to a huge index.
  const auto index = [](int id) { return static_cast<std::size_t>(std::max(id, 0)); };
  for (std::size_t i = 0; i < rows; ++i) {
    // For key row (5, 9) and direction row (20, 30), straight pairing gives 5 to 20 and 9 to 30,
    // crossed gives 5 to 30 and 9 to 20.
    const int firstDir = pairing == RowPairing::Straight ? dir[i].first.value : dir[i].second.value;
    const int secondDir = pairing == RowPairing::Straight ? dir[i].second.value : dir[i].first.value;
    points.push_back({i, index(key[i].first), index(firstDir)});
    // Three rows thus give five points instead of six.
    if (lastSingle && i + 1 == rows) break;
    points.push_back({i, index(key[i].second), index(secondDir)});
  }
  return points;
}

std::vector<Len> RowLenses(const std::vector<RowPoint>& points, std::span<const PushPair> param,
                           std::span<const float> scale, std::span<const float> radiusfactor) {
  std::vector<Len> lenses;
  for (const RowPoint& point : points) {
    // Rows ascend in the lists LensPoints makes, so skipped points lie at the end and the others
    // keep their positions.
    if (point.row >= param.size() || point.row >= radiusfactor.size()) continue;
    const float s = point.row < scale.size() ? scale[point.row] : 1.0f;
    lenses.emplace_back(point.source, point.target, param[point.row].x * s, param[point.row].y * s,
                        radiusfactor[point.row]);
  }
  return lenses;
}

maths::vector2array PerPoint(const std::vector<RowPoint>& points, std::span<const maths::vector2> rows) {
  maths::vector2array out;
  for (const RowPoint& point : points)
    if (point.row < rows.size()) out.PushBack(rows[point.row]);
  return out;
}

void GrowByReach(Bbox& box, const Point& p, const Point& q, float factor) {
  // Only p is the centre; q just sets the size. A distance of 10 with factor 1.5 reaches 15 to
  // each side.
  const float dr = factor * utils::GetDistance(p, q);
  box.min_x = std::min(box.min_x, p.x - dr);
  box.max_x = std::max(box.max_x, p.x + dr);
  box.min_y = std::min(box.min_y, p.y - dr);
  box.max_y = std::max(box.max_y, p.y + dr);
}

}  // namespace glimmora::facelift
