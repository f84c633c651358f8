/*
 * Holds one frame's rectangle and the grid of points spread over it. PushSquare converts four
 * pixel corners to a -1 to 1 space with y up, then Tesslate fills vertexArray and texcoordArray,
 * which run in parallel: the same index names the same grid point in both.
 */
#include "templates/keypoints/squareinfo.h"

namespace glimmora::templates::keypoints {

squareinfo::squareinfo(GridRule grid, maths::vector2 referenceSize, SplitInfo split)
    : split_w(grid.split_w),
      split_h(grid.split_h),
      global_width(referenceSize.x),
      global_height(referenceSize.y),
      split_info(split),
      cellCoordinates_(grid.cellCoordinates) {}

// On a 720 x 1280 reference, pixel (0, 0) becomes (-1, 1), the centre (360, 640) becomes (0, 0)
// and (720, 1280) becomes (1, -1); y is flipped because pixels count downwards.
maths::vector2 squareinfo::ToRelativeCoordinates(double x, double y) const {
  return {static_cast<float>(x / global_width * 2.0 - 1.0),
          static_cast<float>(1.0 - y / global_height * 2.0)};
}

// The inverse of ToRelativeCoordinates: (0, 0) goes back to (360, 640) on that reference.
maths::vector2 squareinfo::ToPixelCoordinates(double x, double y) const {
  return {static_cast<float>((x + 1.0) / 2.0 * global_width),
          static_cast<float>((1.0 - y) / 2.0 * global_height)};
}

void squareinfo::PushSquare(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                            double y4) {
  square.reserve(4);
  square.push_back(ToRelativeCoordinates(x1, y1));
  square.push_back(ToRelativeCoordinates(x2, y2));
  square.push_back(ToRelativeCoordinates(x3, y3));
  square.push_back(ToRelativeCoordinates(x4, y4));
  Tesslate();
}

void squareinfo::Tesslate() {
  vertexArray.clear();
  texcoordArray.clear();
  // With fewer than four corners both arrays stay empty.
  if (square.size() < 4) return;
  const maths::vector2 p1 = square[0], p2 = square[1], p3 = square[2], p4 = square[3];
  const maths::vector2 left = p3 - p1, right = p4 - p2;
  const float n = static_cast<float>(split_w), m = static_cast<float>(split_h);
  const float cs = static_cast<float>(split_info.cols), rs = static_cast<float>(split_info.rows);
  // Rows and columns count from 1. With cols 4 and col 3, c0 is 0.5, and adding u / cs covers 0.5
  // to 0.75.
  const float c0 = (static_cast<float>(split_info.col) - 1.0f) / cs;
  const float r0 = (static_cast<float>(split_info.row) - 1.0f) / rs;
  // A grid has one more point than cells each way: 2 by 3 cells need 3 x 4 = 12 points.
  const std::size_t columns = static_cast<std::size_t>(split_w) + 1;
  vertexArray.resize(columns * (static_cast<std::size_t>(split_h) + 1));
  texcoordArray.resize(vertexArray.size());
  maths::vector2* point = vertexArray.data();
  maths::vector2* coordinate = texcoordArray.data();
  for (int i = 0; i <= split_h; ++i) {
    const float v = static_cast<float>(i) / m;
    // a lies on the left edge and across reaches to the right edge at the same height, so slanted
    // rectangles are interpolated too. Points are written row by row from the top, left to right.
    const maths::vector2 a = p1 + v * left, across = p2 + v * right - a;
    const float cv = cellCoordinates_ ? r0 + v / rs : v;
    for (int j = 0; j <= split_w; ++j) {
      const float u = static_cast<float>(j) / n;
      *point++ = a + u * across;
      *coordinate++ = maths::vector2(cellCoordinates_ ? c0 + u / cs : u, cv);
    }
  }
}

}  // namespace glimmora::templates::keypoints
