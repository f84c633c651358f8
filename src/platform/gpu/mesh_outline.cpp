#include "platform/gpu/mesh_outline.h"

#include <algorithm>
#include <cmath>

namespace glimmora::gpu {
namespace {

// Vertices closer than this (in view units, 2 across) to a view edge lie on it.
constexpr float kEdge = 1e-3f;
constexpr float kUv = 1e-3f;

bool Near(float a, float b, float tolerance) {
  return std::fabs(a - b) <= tolerance;
}

// The view position of a point, or nothing behind the eye.
std::optional<maths::vector2> Project(const maths::Matrix44& mvp, const maths::vector3& p) {
  const maths::vector4 clip = mvp * maths::vector4(p, 1.0f);
  if (!(clip.w > 1e-6f)) return std::nullopt;
  return maths::vector2(clip.x / clip.w, clip.y / clip.w);
}

// The vertex a triangle of three of the four leaves out, or -1 for a triangle that repeats one.
int LeftOut(uint32_t a, uint32_t b, uint32_t c) {
  if (a >= 4 || b >= 4 || c >= 4 || a == b || b == c || a == c) return -1;
  return static_cast<int>(6 - a - b - c);
}

}  // namespace

MeshOutline OutlineOf(const MeshData& mesh) {
  MeshOutline outline;
  if (mesh.positions.size() != 4 || mesh.uvs.size() != 4) return outline;
  std::array<int, 2> left_out{-1, -1};
  if (mesh.mode == PrimitiveMode::Triangles && mesh.indices.size() == 6) {
    const std::vector<uint32_t>& i = mesh.indices;
    left_out = {LeftOut(i[0], i[1], i[2]), LeftOut(i[3], i[4], i[5])};
  } else if (mesh.mode == PrimitiveMode::TriangleStrip && mesh.indices.empty()) {
    left_out = {3, 0};
  }
  if (left_out[0] < 0 || left_out[1] < 0 || left_out[0] == left_out[1]) return outline;
  std::array<MeshOutline::Corner, 4> corners;
  for (size_t v = 0; v < 4; ++v) corners[v] = {mesh.positions[v], mesh.uvs[v]};
  outline.quad = corners;
  outline.left_out = left_out;
  return outline;
}

std::optional<PictureMapping> MappingOf(const MeshOutline& outline, const maths::Matrix44& mvp) {
  if (!outline.quad) return std::nullopt;
  bool identity = true, mirrored = true;
  std::array<bool, 4> seen{};
  std::array<int, 4> place{};  // 0 bottom left, 1 bottom right, 2 top left, 3 top right
  for (size_t v = 0; v < 4; ++v) {
    const MeshOutline::Corner& corner = (*outline.quad)[v];
    const std::optional<maths::vector2> view = Project(mvp, corner.position);
    if (!view) return std::nullopt;
    const bool right = Near(view->x, 1.0f, kEdge);
    const bool top = Near(view->y, 1.0f, kEdge);
    if (!right && !Near(view->x, -1.0f, kEdge)) return std::nullopt;
    if (!top && !Near(view->y, -1.0f, kEdge)) return std::nullopt;
    place[v] = (right ? 1 : 0) + (top ? 2 : 0);
    seen[static_cast<size_t>(place[v])] = true;
    if (!Near(corner.uv.x, right ? 1.0f : 0.0f, kUv)) return std::nullopt;
    identity = identity && Near(corner.uv.y, top ? 1.0f : 0.0f, kUv);
    mirrored = mirrored && Near(corner.uv.y, top ? 0.0f : 1.0f, kUv);
  }
  if (!std::all_of(seen.begin(), seen.end(), [](bool s) { return s; })) return std::nullopt;
  // Opposite corners differ in both bits.
  if ((place[static_cast<size_t>(outline.left_out[0])] ^ place[static_cast<size_t>(outline.left_out[1])]) !=
      3)
    return std::nullopt;
  if (identity) return PictureMapping::Identity;
  if (mirrored) return PictureMapping::MirroredV;
  return std::nullopt;
}

}  // namespace glimmora::gpu
