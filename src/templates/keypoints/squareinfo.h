#pragma once
// squareinfo: one frame of a keypoint-rectangle file, the frame record both template features draw
// from: the rectangle's four corners in clip space and the grid that fills it bilinearly, with one
// texture coordinate per grid point.
//
// The grid and its texture-coordinate rule are the feature's (GridRule): the video template's 10 x 10
// grid addresses one cell (row, col) of an Rs x Cs split of the picture, the photo template's 8 x 8
// grid the whole picture. A pixel (x, y) of the W x H reference image (y down) lies at
// (x / W x 2 - 1, 1 - y / H x 2) in clip space. Grid point (i, j), row i from the top edge and column j
// from the left, stands at position i x (split_w + 1) + j, counted from 0:
//   a = p1 + i / M (p3 - p1),  b = p2 + i / M (p4 - p2),  point = a + j / N (b - a)
//   photo texture coordinate (j / N, i / M); video ((c - 1) / Cs + j / (N Cs), (r - 1) / Rs + i / (M Rs))
// with N = split_w, M = split_h and p1..p4 the corners in file order (top-left, top-right,
// bottom-left, bottom-right). A record is not changed after PushSquare.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "maths/maths.h"

namespace glimmora::templates::keypoints {

struct GridRule {
  int split_w = 10, split_h = 10;
  bool cellCoordinates = true;  // the video template's cell of the split; else the whole picture
};
inline constexpr GridRule kVideoGrid{10, 10, true};
inline constexpr GridRule kPhotoGrid{8, 8, false};

// The picture cell of a rectangle: (Rows, Cols) of the split, then (row, col) of the cell, from 1.
struct SplitInfo {
  std::int64_t rows = 1, cols = 1, row = 1, col = 1;
  friend bool operator==(const SplitInfo&, const SplitInfo&) = default;
};

class squareinfo {
 public:
  squareinfo(GridRule grid, maths::vector2 referenceSize, SplitInfo split = {});

  maths::vector2 ToRelativeCoordinates(double x, double y) const;
  maths::vector2 ToPixelCoordinates(double x, double y) const;
  void SetID(std::optional<std::int64_t> id) { this->id = id; }
  std::optional<std::int64_t> GetID() const { return id; }
  // The four pixel corners in file order: converted, kept in `square`, then the grid built.
  void PushSquare(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
  const std::vector<maths::vector2>& GetSquare() const { return square; }
  // Builds the grid from the corners (PushSquare does).
  void Tesslate();
  std::pair<const std::vector<maths::vector2>&, const std::vector<maths::vector2>&> GetTesslateData() const {
    return {vertexArray, texcoordArray};
  }
  double GetRectPixelWidth() const { return global_width; }
  double GetRectPixelHeight() const { return global_height; }

  int split_w, split_h;
  double global_width, global_height;
  SplitInfo split_info;
  std::vector<maths::vector2> square;
  std::vector<maths::vector2> vertexArray;
  std::vector<maths::vector2> texcoordArray;
  std::optional<std::int64_t> id;

 private:
  bool cellCoordinates_;
};

}  // namespace glimmora::templates::keypoints
