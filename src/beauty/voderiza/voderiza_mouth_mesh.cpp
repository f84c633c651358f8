/*
 * Lays out one face's points, the lips first and the points around the mouth after them, then
 * repeats that block for each face. The order matters, because the template's triangle lists name
 * points by their place in the block.
 */
#include "beauty/voderiza/voderiza_mouth_mesh.h"

#include <span>

#include "sticker/template/facedefined.h"

namespace glimmora::beauty::voderiza {
namespace {

namespace fd = sticker::facedefined;

struct Range {
  int first, last;  // numbers of a flat list, from 1, inclusive
};

constexpr Range kAroundTheMouth[] = {{13, 54}, {75, 84}, {93, 96}};

// Number n is an x and n + 1 its y, which sit at list[n - 1] and list[n]. The range {93, 96} gives
// two points, from list[92], list[93] and list[94], list[95]. The list must hold at least
// range.last numbers.
void AddPoints(std::span<const double> list, Range range, std::vector<maths::vector2>& out) {
  for (int n = range.first; n + 1 <= range.last; n += 2)
    out.emplace_back(static_cast<float>(list[n - 1] + fd::faceTexPointsOffset.x),
                     static_cast<float>(list[n] + fd::faceTexPointsOffset.y));
}

MouthMesh Build(std::vector<maths::vector2> face, std::span<const std::int64_t> triangles, int faces) {
  MouthMesh mesh;
  mesh.block = static_cast<int>(face.size());
  for (int f = 0; f < faces; ++f) {
    mesh.texcoords.insert(mesh.texcoords.end(), face.begin(), face.end());
    // Entries count from 1 within a face. On desktops, entry 1 of the second face becomes 1 - 1 +
    // 1 * 48 = 48, the first vertex of its block.
    for (std::int64_t entry : triangles)
      mesh.triangles.push_back(static_cast<std::uint32_t>(entry - 1 + f * mesh.block));
  }
  return mesh;
}

std::vector<maths::vector2> Around(std::vector<maths::vector2> face) {
  for (Range range : kAroundTheMouth) AddPoints(fd::Template().faceTexPointsExt2, range, face);
  return face;
}

}  // namespace

MouthMesh DesktopMouthMesh(int faces) {
  std::vector<maths::vector2> face;
  AddPoints(fd::Template().facemouth20points, {1, 40}, face);
  return Build(Around(std::move(face)), fd::Template().facefull20mouths, faces);
}

MouthMesh PhoneMouthMesh(int faces) {
  std::vector<maths::vector2> face;
  AddPoints(fd::Template().faceTexPointsExt2, {237, 364}, face);
  return Build(Around(std::move(face)), fd::Template().facefull64mouths, faces);
}

MouthMesh MouthMeshFor(bool phone) {
  return phone ? PhoneMouthMesh() : DesktopMouthMesh();
}

}  // namespace glimmora::beauty::voderiza
