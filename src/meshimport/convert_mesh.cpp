/*
 * Merges the primitives of a glTF mesh into one vertex list with one index list, and builds a full
 * copy of the mesh for each morph target. ConvertMesh runs over the primitives once, appending to
 * parallel float streams through AppendStream and to the skin weights through AppendSkin. Each
 * stream grows by the same number of vertices a primitive, whether or not the primitive has the
 * attribute, and this keeps indices, weights and target offsets aligned. Streams that no primitive
 * supplied are left out at the end.
 */
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>

#include "meshimport/accessors.h"
#include "meshimport/convert.h"
#include "meshimport/model_items.h"

namespace glimmora::meshimport {
namespace {

int ModeOf(int gltfMode) {
  switch (gltfMode) {
    case TINYGLTF_MODE_TRIANGLES:
      return meshfile::kTriangles;
    case TINYGLTF_MODE_TRIANGLE_STRIP:
      return meshfile::kTriangleStrip;
    case TINYGLTF_MODE_LINE:
      return meshfile::kLines;
    case TINYGLTF_MODE_POINTS:
      return meshfile::kPoints;
    default:
      throw ImportError("primitive mode " + std::to_string(gltfMode) + " (loops and fans) is not supported");
  }
}

// The accessor of an attribute (-1: the primitive has none); a negative number written in the asset
// names no accessor.
int Attribute(const tinygltf::Primitive& p, const char* name) {
  auto it = p.attributes.find(name);
  if (it == p.attributes.end()) return -1;
  if (it->second < 0) throw ImportError("accessor " + std::to_string(it->second) + " does not exist");
  return it->second;
}

// Appends one attribute of a primitive with `vertices` vertices (a default value when it lacks it).
void AppendStream(const tinygltf::Model& model, const tinygltf::Primitive& p, const char* name,
                  int components, std::size_t vertices, const std::vector<float>& fallback,
                  std::vector<float>& into) {
  // Filling in the fallback keeps this stream as long as the others. If one primitive has colours
  // and the next has none, the second one's vertices become white instead of shifting the colours
  // of those that follow.
  const int accessor = Attribute(p, name);
  if (accessor < 0) {
    for (std::size_t v = 0; v < vertices; ++v) into.insert(into.end(), fallback.begin(), fallback.end());
    return;
  }
  // COLOR_0 may hold three or four components. Three are read as they are and each vertex then
  // gets an alpha of 1, so `into` still grows by `components` floats a vertex.
  int have = components;
  if (std::string(name) == "COLOR_0" &&
      ItemAt(model.accessors, accessor, "accessor").type == TINYGLTF_TYPE_VEC3)
    have = 3;
  std::vector<float> data = ReadFloats(model, accessor, have);
  if (data.size() != vertices * static_cast<std::size_t>(have))
    throw ImportError(std::string("attribute ") + name + " has another vertex count than POSITION");
  for (std::size_t v = 0; v < vertices; ++v) {
    into.insert(into.end(), data.begin() + static_cast<std::ptrdiff_t>(v * have),
                data.begin() + static_cast<std::ptrdiff_t>((v + 1) * have));
    if (have < components) into.push_back(1.0f);
  }
}

struct StreamSpec {
  const char* name;
  int attribute;
  int components;
  std::vector<float> fallback;
};

// ConvertMesh keeps its streams in this order and takes streams[0] for the positions when it
// counts vertices, so POSITION has to stay first.
const std::vector<StreamSpec>& Specs() {
  static const std::vector<StreamSpec> specs = {
      {"POSITION", meshfile::kPosition, 3, {0, 0, 0}}, {"NORMAL", meshfile::kNormal, 3, {0, 0, 1}},
      {"COLOR_0", meshfile::kColor0, 4, {1, 1, 1, 1}}, {"TEXCOORD_0", meshfile::kTexcoord0, 2, {0, 0}},
      {"TEXCOORD_1", meshfile::kTexcoord1, 2, {0, 0}},
  };
  return specs;
}

void AppendSkin(const tinygltf::Model& model, const tinygltf::Primitive& p, std::size_t vertices,
                std::size_t jointCount, meshfile::SkinWeights& skin) {
  const int joints = Attribute(p, "JOINTS_0"), weights = Attribute(p, "WEIGHTS_0");
  if (joints < 0 || weights < 0) throw ImportError("a skinned primitive has no JOINTS_0 and WEIGHTS_0");
  std::vector<std::uint32_t> j = ReadIntegers(model, joints, 4);
  std::vector<float> w = ReadFloats(model, weights, 4);
  if (j.size() != vertices * 4 || w.size() != vertices * 4)
    throw ImportError("the skin weights have another vertex count than POSITION");
  for (std::size_t v = 0; v < vertices; ++v) {
    // Weights are scaled to add up to 1: 2, 1, 1, 0 becomes 0.5, 0.25, 0.25, 0. A vertex whose
    // weights add up to nothing is bound wholly to its first joint.
    float total = 0;
    for (int k = 0; k < 4; ++k) total += w[v * 4 + static_cast<std::size_t>(k)];
    for (int k = 0; k < 4; ++k) {
      const std::size_t at = v * 4 + static_cast<std::size_t>(k);
      // Joint numbers are checked even where the weight is 0. The cast to 16 bits below loses
      // nothing, as ConvertMesh refuses a skin of more than 65,535 joints first.
      if (j[at] >= jointCount)
        throw ImportError("a vertex names joint " + std::to_string(j[at]) + " of the skin's " +
                          std::to_string(jointCount));
      skin.indices.push_back(static_cast<std::uint16_t>(j[at]));
      skin.weights.push_back(total > 0 ? w[at] / total : (k == 0 ? 1.0f : 0.0f));
    }
  }
}

std::vector<std::string> TargetNames(const tinygltf::Mesh& mesh, std::size_t count) {
  std::vector<std::string> names;
  // Lives as long as the reference below, which binds to it when the mesh has no targetNames.
  const tinygltf::Value none;
  const tinygltf::Value& list =
      mesh.extras.IsObject() && mesh.extras.Has("targetNames") ? mesh.extras.Get("targetNames") : none;
  for (std::size_t t = 0; t < count; ++t) {
    // The list comes from free-form extras, so it may be missing, too short or hold something
    // other than strings. In those cases the name is empty and FileSafe falls back to target0,
    // target1 and so on.
    std::string name = list.IsArray() && t < list.ArrayLen() && list.Get(static_cast<int>(t)).IsString()
                           ? list.Get(static_cast<int>(t)).Get<std::string>()
                           : "";
    names.push_back(FileSafe(name, "target" + std::to_string(t)));
  }
  return names;
}

}  // namespace

ConvertedMesh ConvertMesh(const tinygltf::Model& model, int index, int skin,
                          const std::vector<std::string>& names) {
  const tinygltf::Mesh& source = model.meshes.at(static_cast<std::size_t>(index));
  if (source.primitives.empty()) throw ImportError("mesh " + std::to_string(index) + " has no primitives");
  ConvertedMesh out;
  meshfile::Mesh& mesh = out.mesh;
  mesh.mode = ModeOf(source.primitives.front().mode);
  const std::size_t jointCount = skin >= 0 ? ItemAt(model.skins, skin, "skin").joints.size() : 0;
  if (jointCount > 0xFFFF) throw ImportError("a skin of more than 65,535 joints is not supported");
  // Joint names go in the skin's own order, because the vertex joint numbers index this list.
  // ConvertSkin may order the skeleton differently; the names, taken from the same `names`, tie
  // the two together.
  if (skin >= 0)
    for (int node : model.skins[static_cast<std::size_t>(skin)].joints)
      mesh.skin.joints.push_back(ItemAt(names, node, "joint node"));
  std::vector<std::vector<float>> streams(Specs().size());
  // The first primitive sets the number of targets, and the others must match it. Otherwise the
  // offsets of a target would not cover every vertex of the merged mesh.
  const std::size_t targetCount = source.primitives.front().targets.size();
  std::vector<std::vector<float>> targetPositions(targetCount), targetNormals(targetCount);
  for (std::size_t pi = 0; pi < source.primitives.size(); ++pi) {
    const tinygltf::Primitive& p = source.primitives[pi];
    if (ModeOf(p.mode) != mesh.mode) throw ImportError("the primitives of a mesh mix render modes");
    const int position = Attribute(p, "POSITION");
    if (position < 0) throw ImportError("a primitive of mesh " + std::to_string(index) + " has no POSITION");
    const std::size_t vertices = ElementCount(model, position);
    // The vertices already merged, taken before this primitive's streams are appended. If the
    // first primitive has 4 vertices, index 2 of the second becomes 6.
    const auto base = static_cast<std::uint32_t>(streams[0].size() / 3);
    for (std::size_t s = 0; s < Specs().size(); ++s)
      AppendStream(model, p, Specs()[s].name, Specs()[s].components, vertices, Specs()[s].fallback,
                   streams[s]);
    std::vector<std::uint32_t> indices;
    // A primitive without indices draws its vertices in order, so it gets 0, 1, 2 and so on, and
    // the merged mesh is indexed throughout.
    if (p.indices >= 0)
      indices = ReadIntegers(model, p.indices, 1);
    else
      for (std::uint32_t v = 0; v < vertices; ++v) indices.push_back(v);
    const auto first = static_cast<std::uint32_t>(mesh.indices.size());
    for (std::uint32_t i : indices) {
      // Tested before base is added; afterwards a bad index could land on a vertex of another
      // primitive.
      if (i >= vertices)
        throw ImportError("an index of mesh " + std::to_string(index) + " lies outside its vertices");
      mesh.indices.push_back(base + i);
    }
    mesh.subMeshes.push_back(
        {"primitive" + std::to_string(pi), first, static_cast<std::uint32_t>(indices.size())});
    if (skin >= 0) AppendSkin(model, p, vertices, jointCount, mesh.skin);
    if (p.targets.size() != targetCount)
      throw ImportError("the primitives of a mesh have different morph targets");
    for (std::size_t t = 0; t < targetCount; ++t) {
      // Wrapping the target's attribute map in a primitive lets AppendStream read it with the same
      // vertex count check. A target without positions or normals gets zero offsets, which leave
      // the mesh unchanged there.
      tinygltf::Primitive delta;
      delta.attributes = p.targets[t];
      AppendStream(model, delta, "POSITION", 3, vertices, {0, 0, 0}, targetPositions[t]);
      AppendStream(model, delta, "NORMAL", 3, vertices, {0, 0, 0}, targetNormals[t]);
    }
  }
  for (std::size_t s = 0; s < Specs().size(); ++s) {
    // Positions are required of each primitive above. Any other stream is written if at least one
    // primitive has it, with the fallbacks filling the rest.
    const bool present =
        Specs()[s].attribute == meshfile::kPosition ||
        std::any_of(source.primitives.begin(), source.primitives.end(),
                    [&](const tinygltf::Primitive& p) { return Attribute(p, Specs()[s].name) >= 0; });
    if (present) mesh.streams.push_back({Specs()[s].attribute, Specs()[s].components, std::move(streams[s])});
  }
  mesh.bindBox = mesh.PositionBox();
  const std::vector<std::string> targetNames = TargetNames(source, targetCount);
  for (std::size_t t = 0; t < targetCount; ++t) {
    // Copies the mesh once its streams, indices and sub-meshes are complete. The offsets were
    // gathered in the same vertex order, so float i of a target belongs to float i of the stream.
    meshfile::Mesh target = mesh;
    target.skin = {};
    for (std::size_t i = 0; i < target.Find(meshfile::kPosition)->data.size(); ++i)
      target.Find(meshfile::kPosition)->data[i] += targetPositions[t][i];
    if (meshfile::Stream* n = target.Find(meshfile::kNormal))
      for (std::size_t i = 0; i < n->data.size(); ++i) n->data[i] += targetNormals[t][i];
    // The copied box is that of the unmorphed mesh, so it is computed again after the positions
    // have moved.
    target.bindBox = target.PositionBox();
    out.targets.emplace_back(targetNames[t], std::move(target));
  }
  return out;
}

}  // namespace glimmora::meshimport
