#pragma once
// The push lenses of a table of rows (the chin, hairline, philtrum and eyebrow modules): each row of
// the key table names two points and the row of the direction table their direction points, paired
// first with first (straight) or first with second (crossed). A lens point is one point of a row:
// two per row, except that a last row standing for one point (its two ids alike) gives one. The
// material's arrays and the lenses follow the same point order.
#include <cstddef>
#include <span>
#include <vector>

#include "facelift/landmark_tables.h"
#include "facelift/len.h"
#include "facelift/module_args.h"
#include "maths/vector_arrays.h"

namespace glimmora::facelift {

enum class RowPairing { Straight, Crossed };

struct RowIds {
  int first, second;
};

std::vector<RowIds> RowsOf(std::span<const IdPair> rows);
std::vector<RowIds> RowsOf(std::span<const ForeheadPair> rows);

// A lens point: its row (from 0), its own index and its direction point's index.
struct RowPoint {
  std::size_t row;
  std::size_t source, target;
};

// The lens points in order: for each row its first then its second point, the last row only its
// first when lastSingle. Rows without a direction row are left out.
std::vector<RowPoint> LensPoints(const std::vector<RowIds>& key, std::span<const IdPair> dir,
                                 RowPairing pairing, bool lastSingle);

// One lens per point with its row's push pair times its row's scale (1 without a scale list) and its
// row's radius factor; points of rows the lists do not reach are left out.
std::vector<Len> RowLenses(const std::vector<RowPoint>& points, std::span<const PushPair> param,
                           std::span<const float> scale, std::span<const float> radiusfactor);

// The array of each point's row entry, in point order (rows the entries do not reach are left out).
maths::vector2array PerPoint(const std::vector<RowPoint>& points, std::span<const maths::vector2> rows);

// Widens the box to take in the square of half-width factor x |p - q| round p.
void GrowByReach(Bbox& box, const Point& p, const Point& q, float factor);

}  // namespace glimmora::facelift
