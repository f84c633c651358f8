#pragma once
// What the device keeps of a mesh's geometry on the CPU: for a four-corner quad, its corners (is a
// draw a plain copy of a picture?).
#include <array>
#include <optional>

#include "maths/maths.h"
#include "platform/gpu/mesh_data.h"

namespace glimmora::gpu {

struct MeshOutline {
  // The corners of a mesh that is one quad (four vertices drawn as two triangles over them) with
  // their texture coordinates; none for any other mesh.
  struct Corner {
    maths::vector3 position;
    maths::vector2 uv;
  };
  std::optional<std::array<Corner, 4>> quad;
  // The vertex each of the two triangles leaves out: they cover the quad only when those two lie at
  // opposite corners.
  std::array<int, 2> left_out{0, 0};
};

MeshOutline OutlineOf(const MeshData& mesh);

// How a quad drawn with this matrix over a whole target maps its texture: pixel for pixel, as a
// target's own picture is stored (Identity), pixel for pixel turned upside down (MirroredV), or in
// any other way (nothing). A copy of one target's picture into another of its size changes nothing
// only when it maps Identity.
enum class PictureMapping { Identity, MirroredV };
std::optional<PictureMapping> MappingOf(const MeshOutline& outline, const maths::Matrix44& mvp);

}  // namespace glimmora::gpu
