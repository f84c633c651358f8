/*
 * Builds the built-in quad and checks meshes for consistency. ValidateMesh returns views of string
 * literals, so its answer stays valid after the mesh is gone.
 */
#include "platform/gpu/mesh_data.h"

namespace glimmora::gpu {

MeshData QuadMesh(bool flip, bool flat) {
  MeshData mesh;
  const float top = flip ? 1.0f : 0.0f;
  const float bottom = flip ? 0.0f : 1.0f;
  auto corner = [flat](float x, float y) {
    // Flat turns the quad about the x axis: the top left corner (-1, 1, 0) becomes (-1, 0, -1),
    // and the side that faced +z faces +y.
    return flat ? maths::vector3(x, 0.0f, -y) : maths::vector3(x, y, 0.0f);
  };
  mesh.positions = {corner(-1, 1), corner(-1, -1), corner(1, 1), corner(1, -1)};
  mesh.uvs = {{0.0f, top}, {0.0f, bottom}, {1.0f, top}, {1.0f, bottom}};
  // Both triangles run counter-clockwise seen from +z, or from +y when flat.
  mesh.indices = {0, 1, 2, 2, 1, 3};
  return mesh;
}

std::string_view ValidateMesh(const MeshData& mesh) {
  if (mesh.positions.empty()) return "the mesh has no positions";
  if (!mesh.uvs.empty() && mesh.uvs.size() != mesh.positions.size())
    return "uv count differs from position count";
  if (!mesh.uvs1.empty() && mesh.uvs1.size() != mesh.positions.size())
    return "coordinate-pair count differs from position count";
  if (!mesh.uvs2.empty() && mesh.uvs2.size() != mesh.positions.size())
    return "second uv count differs from position count";
  if (!mesh.colors.empty() && mesh.colors.size() != mesh.positions.size())
    return "colour count differs from position count";
  if (!mesh.normals.empty() && mesh.normals.size() != mesh.positions.size())
    return "normal count differs from position count";
  // With four positions the highest index allowed is 3. A mesh without indices passes.
  for (uint32_t index : mesh.indices)
    if (index >= mesh.positions.size()) return "an index lies beyond the vertices";
  return "";
}

}  // namespace glimmora::gpu
