#pragma once
// SquareInfo (`squareinfo`): a record of one quadrilateral on a view of a size in pixels, kept in
// relative coordinates (x / width * 2 - 1, 1 - y / height * 2) and tessellated into a grid of 9 x 9
// points (8 x 8 cells): row i takes the points at i / 8 along the edges p1 -> p3 and p2 -> p4 and,
// between those two, the point at j / 8, with texture coordinate (j / 8, i / 8). PushSquare replaces
// the quadrilateral held. A size that is not positive is logged and taken as 1 pixel, so the
// conversions never divide by zero.
#include <array>
#include <cstdint>
#include <vector>

#include "maths/maths.h"

namespace glimmora::filter {

class SquareInfo {
 public:
  static constexpr int split_w = 8;
  static constexpr int split_h = 8;

  struct Tessellation {
    std::vector<maths::vector2> points;     // row by row, relative coordinates
    std::vector<maths::vector2> texcoords;  // beside each point
  };

  explicit SquareInfo(maths::vector2 size);

  void SetID(std::int64_t id) { id_ = id; }
  std::int64_t GetID() const { return id_; }

  maths::vector2 ToRelativeCoordinates(maths::vector2 pixel) const;
  maths::vector2 ToPixelCoordinates(maths::vector2 relative) const;

  // The four corners in pixels.
  void PushSquare(maths::vector2 p1, maths::vector2 p2, maths::vector2 p3, maths::vector2 p4);
  // The corners in relative coordinates, p1 to p4.
  const std::array<maths::vector2, 4>& GetSquare() const { return square_; }
  const Tessellation& GetTesslateData() const { return tessellation_; }

  float GetRectPixelWidth() const { return size_.x; }
  float GetRectPixelHeight() const { return size_.y; }

 private:
  maths::vector2 size_;
  std::int64_t id_ = 0;
  std::array<maths::vector2, 4> square_{};
  Tessellation tessellation_;
};

}  // namespace glimmora::filter
