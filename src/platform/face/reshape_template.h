#pragma once
// The face reshaper's face template: 465 handles, a grid of 31 columns by 15 rows (handle id =
// row * 31 + column, row 0 at the top of the face) over the template's frame of 600 by 700 units.
// Per face the frame is placed from the 106 landmarks (pixels, y down):
//   centre  the midpoint of contour points 0 and 32;
//   x axis  from contour point 0 to 32, unit length; the face width w is that distance;
//   y axis  the x axis turned a quarter towards the chin; the face height h is the chin's (point 16)
//           distance from the centre along it;
//   frame   x from -0.8 w to 0.8 w, y from -1.0 h to 1.3 h about the centre (template x 0..600 and
//           y 0..700 across it), so the brows, the jaw and the chin lie well inside.
// A handle offset in template units moves the handle by the same share of the frame along the face's
// axes. Between handles the mesh is refined kSubdivision times per cell, the offsets bilinear.
#include <array>
#include <optional>
#include <vector>

#include "maths/maths.h"

namespace glimmora::face {

struct FaceFrame {
  maths::vector2 centre{0.0f}, xAxis{1.0f, 0.0f}, yAxis{0.0f, 1.0f};
  float width = 0.0f, height = 0.0f;
  // The pixel point of a template point (units).
  maths::vector2 Place(float tx, float ty) const;
  // The pixel offset of a template offset (units).
  maths::vector2 Offset(float dx, float dy) const;
};

struct ReshapeTemplate {
  static constexpr int kColumns = 31, kRows = 15, kHandles = kColumns * kRows;
  static constexpr float kUnitsWide = 600.0f, kUnitsHigh = 700.0f;
  static constexpr float kLeft = -0.8f, kRight = 0.8f, kTop = -1.0f, kBottom = 1.3f;
  static constexpr int kSubdivision = 4;
  static constexpr int kMeshColumns = (kColumns - 1) * kSubdivision + 1;
  static constexpr int kMeshRows = (kRows - 1) * kSubdivision + 1;
  static constexpr int kMeshVertices = kMeshColumns * kMeshRows;

  // Template units of a handle.
  static maths::vector2 HandlePoint(int id);
  // The triangle indices of the refined mesh (row-major vertices).
  static const std::vector<std::uint16_t>& MeshIndices();
};

// The face's frame from its landmarks (pixels); absent for fewer than 106 points or a degenerate face.
std::optional<FaceFrame> PlaceFaceFrame(const std::vector<maths::vector2>& landmarks);

// The refined mesh of one face: per vertex its resting pixel point and its moved point, the handle
// offsets (template units, two per handle, kHandles of them) applied bilinearly between handles.
struct ReshapeMeshPoints {
  std::vector<maths::vector2> resting, moved;
};
ReshapeMeshPoints BuildMesh(const FaceFrame& frame,
                            const std::array<maths::vector2, ReshapeTemplate::kHandles>& offsets);

}  // namespace glimmora::face
