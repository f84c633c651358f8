/*
 * Turns a face's landmarks into a pixel grid that can be bent. PlaceFaceFrame derives a centre,
 * two axes and a size from three contour points; BuildMesh places the refined grid in that frame
 * and scales the coarse handle offsets into pixels. MeshIndices joins the vertices into triangles
 * and must agree with BuildMesh on their row-major order, or the triangles would join the wrong
 * points.
 */
#include "platform/face/reshape_template.h"

#include <cmath>
#include <cstdint>

namespace glimmora::face {

maths::vector2 FaceFrame::Place(float tx, float ty) const {
  using T = ReshapeTemplate;
  const float u = (T::kLeft + (T::kRight - T::kLeft) * tx / T::kUnitsWide) * width;
  const float v = (T::kTop + (T::kBottom - T::kTop) * ty / T::kUnitsHigh) * height;
  return centre + xAxis * u + yAxis * v;
}

maths::vector2 FaceFrame::Offset(float dx, float dy) const {
  using T = ReshapeTemplate;
  // A displacement, so the frame's left and top edges and its centre play no part. On a face 200
  // pixels wide, dx = 60 gives 1.6 * 60 / 600 * 200 = 32 pixels along the x axis.
  const float u = (T::kRight - T::kLeft) * dx / T::kUnitsWide * width;
  const float v = (T::kBottom - T::kTop) * dy / T::kUnitsHigh * height;
  return xAxis * u + yAxis * v;
}

maths::vector2 ReshapeTemplate::HandlePoint(int id) {
  const int column = id % kColumns, row = id / kColumns;
  return {kUnitsWide * static_cast<float>(column) / (kColumns - 1),
          kUnitsHigh * static_cast<float>(row) / (kRows - 1)};
}

const std::vector<std::uint16_t>& ReshapeTemplate::MeshIndices() {
  static const std::vector<std::uint16_t> indices = [] {
    std::vector<std::uint16_t> list;
    list.reserve(static_cast<std::size_t>((kMeshColumns - 1) * (kMeshRows - 1) * 6));
    for (int r = 0; r + 1 < kMeshRows; ++r)
      for (int c = 0; c + 1 < kMeshColumns; ++c) {
        const auto at = [](int row, int column) {
          // The grid has 121 * 57 = 6897 vertices, so each index fits in 16 bits; a larger
          // kSubdivision has to keep the count within 65536.
          return static_cast<std::uint16_t>(row * kMeshColumns + column);
        };
        list.insert(list.end(),
                    {at(r, c), at(r, c + 1), at(r + 1, c), at(r, c + 1), at(r + 1, c + 1), at(r + 1, c)});
      }
    return list;
  }();
  return indices;
}

std::optional<FaceFrame> PlaceFaceFrame(const std::vector<maths::vector2>& landmarks) {
  if (landmarks.size() < 106) return std::nullopt;
  FaceFrame frame;
  const maths::vector2 left = landmarks[0], right = landmarks[32];
  frame.centre = (left + right) * 0.5f;
  const maths::vector2 across = right - left;
  frame.width = std::hypot(across.x, across.y);
  // Written as a negation so that a NaN width is refused as well, before the division below.
  if (!(frame.width > 1e-3f)) return std::nullopt;
  frame.xAxis = across * (1.0f / frame.width);
  frame.yAxis = {-frame.xAxis.y, frame.xAxis.x};  // a quarter turn, y pointing down the picture
  const maths::vector2 chin = landmarks[16] - frame.centre;
  frame.height = chin.x * frame.yAxis.x + chin.y * frame.yAxis.y;
  // On a mirrored face the chin falls on the other side of the contour line; turning the axis
  // round keeps y pointing at the chin and the height positive.
  if (frame.height < 0) {
    frame.yAxis = frame.yAxis * -1.0f;
    frame.height = -frame.height;
  }
  if (!(frame.height > 1e-3f)) return std::nullopt;
  return frame;
}

ReshapeMeshPoints BuildMesh(const FaceFrame& frame,
                            const std::array<maths::vector2, ReshapeTemplate::kHandles>& offsets) {
  using T = ReshapeTemplate;
  ReshapeMeshPoints mesh;
  mesh.resting.reserve(T::kMeshVertices);
  mesh.moved.reserve(T::kMeshVertices);
  const auto handle = [&](int row, int column) {
    return offsets[static_cast<std::size_t>(row * T::kColumns + column)];
  };
  for (int r = 0; r < T::kMeshRows; ++r)
    for (int c = 0; c < T::kMeshColumns; ++c) {
      // The last vertex column, 120, would fall in cell 30, which has no handle to its right. It
      // is held to cell 29, where fx becomes (120 - 116) / 4 = 1 and picks the last handle; the
      // last row works the same way.
      const int row = std::min(r / T::kSubdivision, T::kRows - 2),
                column = std::min(c / T::kSubdivision, T::kColumns - 2);
      const float fy = static_cast<float>(r - row * T::kSubdivision) / T::kSubdivision;
      const float fx = static_cast<float>(c - column * T::kSubdivision) / T::kSubdivision;
      const maths::vector2 top = handle(row, column) * (1 - fx) + handle(row, column + 1) * fx;
      const maths::vector2 bottom = handle(row + 1, column) * (1 - fx) + handle(row + 1, column + 1) * fx;
      const maths::vector2 offset = top * (1 - fy) + bottom * fy;
      const float tx = T::kUnitsWide * static_cast<float>(c) / (T::kMeshColumns - 1);
      const float ty = T::kUnitsHigh * static_cast<float>(r) / (T::kMeshRows - 1);
      const maths::vector2 rest = frame.Place(tx, ty);
      mesh.resting.push_back(rest);
      mesh.moved.push_back(rest + frame.Offset(offset.x, offset.y));
    }
  return mesh;
}

}  // namespace glimmora::face
