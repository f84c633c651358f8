/*
 * Builds a box mesh, a matching skeleton and a bending animation in memory, and encodes them to
 * files on request. The parts are tied by names and positions: the skin's joint list, the skeleton
 * and the animation track all use "root" and "tip", so a change to one must be carried to the
 * others.
 */
#include "testing/model_assets.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gpu/image.h"
#include "platform/meshfile/mesh_file.h"

namespace glimmora::testing {
namespace {

struct Face {
  maths::vector3 normal, u, v;  // u x v = normal: corners counter-clockwise seen from outside
};

constexpr Face kFaces[6] = {
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
};

void Push(std::vector<float>& into, const maths::vector3& v) {
  into.insert(into.end(), {v.x, v.y, v.z});
}

}  // namespace

meshfile::Mesh BoxMesh(bool skinned) {
  const maths::vector3 half(0.5f, 1.0f, 0.5f);
  std::vector<float> positions, normals, uvs;
  meshfile::Mesh mesh;
  const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const Face& f : kFaces) {
    const auto first = static_cast<std::uint32_t>(positions.size() / 3);
    for (const auto& c : corners) {
      // Starts at the face's centre, steps along both edges and scales to the box. For the +z
      // face, corner (-1, -1) gives (-1, -1, 1), scaled to (-0.5, -1, 0.5).
      const maths::vector3 p = (f.normal + c[0] * f.u + c[1] * f.v) * half;
      Push(positions, p);
      Push(normals, f.normal);
      // Maps -1..1 to 0..1 with v flipped: corner (-1, -1) gets (0, 1) and corner (1, 1) gets (1,
      // 0).
      uvs.insert(uvs.end(), {(c[0] + 1) / 2, (1 - c[1]) / 2});
      if (skinned) {
        // Every corner has y of -1 or 1, so none falls on the boundary. The numbers index the
        // joints list set below: 0 is "root", 1 is "tip".
        const std::uint16_t joint = p.y > 0.0f ? 1 : 0;
        mesh.skin.indices.insert(mesh.skin.indices.end(), {joint, 0, 0, 0});
        mesh.skin.weights.insert(mesh.skin.weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
      }
    }
    // Two triangles share the diagonal from corner 0 to corner 2. The second face starts at vertex
    // 4 and adds 4, 5, 6, 4, 6, 7.
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  mesh.streams = {
      {meshfile::kPosition, 3, positions}, {meshfile::kNormal, 3, normals}, {meshfile::kTexcoord0, 2, uvs}};
  mesh.subMeshes = {{"box", 0, static_cast<std::uint32_t>(mesh.indices.size())}};
  mesh.bindBox = {-half, half};
  if (skinned) mesh.skin.joints = {"root", "tip"};
  return mesh;
}

meshfile::Skeleton TwoJointSkeleton() {
  meshfile::Skeleton s;
  meshfile::Joint root;
  root.name = "root";
  root.translation = {0, -1, 0};
  // Undoes the root's bind position: the joint stands at y = -1, so its inverse moves points up by
  // 1.
  root.inverseBind = glm::translate(maths::Matrix44(1.0f), {0, 1, 0});
  meshfile::Joint tip;
  tip.name = "tip";
  tip.parent = 0;
  // Relative to the root, so the tip stands at -1 + 1 = 0, the model's origin, and needs no
  // inverse offset.
  tip.translation = {0, 1, 0};
  s.joints = {root, tip};
  return s;
}

meshfile::KeyFrames BendKeyFrames(unsigned frames) {
  meshfile::KeyFrames k;
  k.name = "bend";
  k.frameCount = frames;
  meshfile::Track tip;
  tip.joint = "tip";
  for (unsigned f = 0; f < frames; ++f) {
    const float angle =
        glm::radians(90.0f) * static_cast<float>(f) / static_cast<float>(frames > 1 ? frames - 1 : 1);
    tip.rotations.push_back(glm::angleAxis(angle, maths::vector3(0, 0, 1)));
  }
  k.tracks = {tip};
  return k;
}

meshfile::Mesh MovedBox(const maths::vector3& offset) {
  meshfile::Mesh mesh = BoxMesh();
  // Stream 0 is the position stream in BoxMesh, stored as x, y, z in turn, so i % 3 picks the
  // axis. Normals and bindBox keep the unmoved box's values.
  for (std::size_t i = 0; i < mesh.streams[0].data.size(); ++i)
    mesh.streams[0].data[i] += offset[static_cast<int>(i % 3)];
  return mesh;
}

bool WriteModelFiles(const std::string& folder) {
  std::string error;
  auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return meshfile::WriteFileBytes(folder + "/" + name, bytes, error);
  };
  gpu::Image white;
  white.width = white.height = 2;
  // Four pixels of four bytes each, all 255: opaque white.
  white.pixels.assign(16, 255);
  // The chain stops at the first failed write, so files written before it remain in the folder.
  return write("box.mesh", meshfile::EncodeMesh(BoxMesh())) &&
         write("box_skinned.mesh", meshfile::EncodeMesh(BoxMesh(true))) &&
         write("box.skeleton", meshfile::EncodeSkeleton(TwoJointSkeleton())) &&
         write("bend.animation", meshfile::EncodeKeyFrames(BendKeyFrames())) &&
         gpu::WritePng(folder + "/white.png", white);
}

}  // namespace glimmora::testing
