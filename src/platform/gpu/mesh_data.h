#pragma once
// Geometry handed to the device: vertex streams (position, uv, colour, normal) and 0-based indices.
#include <cstdint>
#include <string_view>
#include <vector>

#include "maths/maths.h"

namespace glimmora::gpu {

enum class PrimitiveMode { Triangles, TriangleStrip, Lines, Points };

struct MeshData {
  std::vector<maths::vector3> positions;
  std::vector<maths::vector2> uvs;  // empty or one per vertex
  std::vector<maths::vector2>
      uvs1;  // a further coordinate pair (ATTRIBUTE_TEXCOORD1): empty or one per vertex
  std::vector<maths::vector2> uvs2;     // a second texture coordinate: empty or one per vertex
  std::vector<maths::vector4> colors;   // empty or one per vertex (missing: white)
  std::vector<maths::vector3> normals;  // empty or one per vertex (missing: 0, 0, 1)
  std::vector<uint32_t> indices;        // empty: vertices drawn in order
  PrimitiveMode mode = PrimitiveMode::Triangles;
};

// The built-in quad over [-1, 1] x [-1, 1]: vertex 0 top left, 1 bottom left, 2 top right,
// 3 bottom right, split along the diagonal from 1 to 2. Texture v runs 0 at the top to 1 at the
// bottom, as images are stored top-down; flip turns it upside down. Flat lays it in the x-z plane.
MeshData QuadMesh(bool flip = false, bool flat = false);

// Checks the streams agree with each other and the indices stay in range; answers the fault or "".
std::string_view ValidateMesh(const MeshData& mesh);

}  // namespace glimmora::gpu
