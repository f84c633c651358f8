/*
 * Builds the eye mask's triangle indices and its vertex positions for a fixed number of faces.
 * MaskLayoutFor and MaskIndices branch on the same platform test, and MaskPositions writes
 * vertices face after face in the layout's order. Layout and indices must therefore come from the
 * same platform, or the triangles would address the wrong vertices.
 */
#include "beauty/lenses/mask_mesh.h"

#include <array>

#include "beauty/lenses/defines.h"

namespace glimmora::beauty {
namespace {

constexpr std::array<int, 16> kEyes106 = {53, 54, 73, 55, 56, 57, 74, 58, 62, 61, 76, 60, 59, 64, 77, 63};
constexpr std::array<int, 44> kEyes134 = [] {
  std::array<int, 44> positions{};
  for (int i = 0; i < 44; ++i) positions[i] = i + 1;
  return positions;
}();

// Repeats one face's triangles per face with shifted indices: with 16 points a face, index 5 of
// the third face becomes 5 + 2 * 16 = 37.
template <std::size_t N>
std::vector<std::uint16_t> ThreeFaces(const std::array<defines::Triangle, N>& triangles, int pointsPerFace) {
  std::vector<std::uint16_t> indices;
  indices.reserve(N * 3 * kMaskFaces);
  for (int face = 0; face < kMaskFaces; ++face)
    for (const defines::Triangle& triangle : triangles)
      for (std::uint16_t index : triangle)
        indices.push_back(static_cast<std::uint16_t>(index + face * pointsPerFace));
  return indices;
}

}  // namespace

MaskLayout MaskLayoutFor(LensPlatform platform) {
  if (platform == LensPlatform::Phone) return {134, kEyes134};
  return {106, kEyes106};
}

std::vector<std::uint16_t> MaskIndices(LensPlatform platform) {
  if (platform == LensPlatform::Phone) return ThreeFaces(defines::Eyes44Index, defines::kEyes44Points);
  return ThreeFaces(defines::Eyes16Index, defines::kEyes16Points);
}

std::vector<maths::vector4> MaskPositions(const MaskLayout& layout, std::span<const maths::vector2> landmarks,
                                          float width, float height) {
  std::vector<maths::vector4> positions;
  positions.reserve(static_cast<std::size_t>(layout.vertexCount()));
  for (int face = 0; face < kMaskFaces; ++face) {
    const std::size_t block = static_cast<std::size_t>(face) * layout.blockSize;
    // A width or height of zero also makes the face absent, which keeps the divisions below
    // defined.
    const bool present = block + layout.blockSize <= landmarks.size() && width > 0 && height > 0;
    for (int position : layout.positions) {
      if (!present) {
        // Absent points are still written, so the vertex count stays the one the indices were
        // built for.
        positions.push_back(kAbsentMaskPoint);
        continue;
      }
      const maths::vector2 p = landmarks[block + position - 1];
      // At width 200, x = 50 gives -0.5. The y term is subtracted because pixels count downwards.
      positions.push_back({p.x / width * 2.0f - 1.0f, 1.0f - p.y / height * 2.0f, 0.0f, 1.0f});
    }
  }
  return positions;
}

}  // namespace glimmora::beauty
