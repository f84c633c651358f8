/*
 * Converts a model file that Assimp can read into an output folder of engine meshes, blend shape
 * files, copied textures and a config.json tying them together. Convert imports the scene, then
 * for each mesh picks a unique file name, writes the encoded geometry, looks up a base-colour
 * texture and writes any shape offsets. The JSON entries gathered on the way are written last. The
 * helpers share no state; the first reported error ends the conversion with its text in the
 * result.
 */
#include "platform/fbxtool/fbx_tool.h"

#include <assimp/material.h>
#include <assimp/mesh.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <assimp/Importer.hpp>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/meshfile/mesh_data.h"
#include "platform/meshfile/mesh_file.h"

namespace glimmora::fbxtool {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Letters, digits, "_" and "-" kept, anything else "_"; the fallback when nothing is left.
std::string FileSafe(std::string_view name, const std::string& fallback) {
  // Names such as "Geometry::head" or "BlendShapeChannel::smile" keep their last part.
  if (const std::size_t colons = name.rfind("::"); colons != std::string_view::npos)
    name.remove_prefix(colons + 2);
  std::string out;
  // The cast matters because isalnum is undefined for negative char values, which bytes outside
  // ASCII can be. "Geometry::my head.01" ends up as "my_head_01".
  for (const char c : name)
    out += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '_';
  return out.empty() ? fallback : out;
}

// The shape's own name: the text after the last "::" or "." that a channel path carries.
std::string ShapeName(std::string_view name) {
  if (const std::size_t colons = name.rfind("::"); colons != std::string_view::npos)
    name.remove_prefix(colons + 2);
  // Characters are kept as they are, unlike in FileSafe, because this name goes into JSON and not
  // into a file name.
  return std::string(name);
}

// Copies Assimp's per-vertex arrays into flat float streams and its triangles into one index list.
// Positions are taken as present; normals and the first texture coordinate set are optional, and a
// missing one adds no stream at all. Vertex order is unchanged, which the offsets from Blendshapes
// rely on.
meshfile::Mesh EngineMesh(const aiMesh& in) {
  meshfile::Mesh mesh;
  std::vector<float> positions, normals, uvs;
  positions.reserve(std::size_t{in.mNumVertices} * 3);
  for (unsigned v = 0; v < in.mNumVertices; ++v) {
    positions.insert(positions.end(), {in.mVertices[v].x, in.mVertices[v].y, in.mVertices[v].z});
    if (in.mNormals) normals.insert(normals.end(), {in.mNormals[v].x, in.mNormals[v].y, in.mNormals[v].z});
    // Assimp stores three texture coordinates per vertex; only the first two are used.
    if (in.mTextureCoords[0]) uvs.insert(uvs.end(), {in.mTextureCoords[0][v].x, in.mTextureCoords[0][v].y});
  }
  mesh.streams.push_back({meshfile::kPosition, 3, std::move(positions)});
  if (in.mNormals) mesh.streams.push_back({meshfile::kNormal, 3, std::move(normals)});
  if (in.mTextureCoords[0]) mesh.streams.push_back({meshfile::kTexcoord0, 2, std::move(uvs)});
  for (unsigned f = 0; f < in.mNumFaces; ++f) {
    const aiFace& face = in.mFaces[f];
    if (face.mNumIndices != 3) continue;  // points and lines left by the triangulation
    mesh.indices.insert(mesh.indices.end(), {face.mIndices[0], face.mIndices[1], face.mIndices[2]});
  }
  // One sub-mesh covers the whole index list, so it can be built only after the loop above has
  // settled the count.
  mesh.subMeshes = {{FileSafe(in.mName.C_Str(), "mesh"), 0, static_cast<std::uint32_t>(mesh.indices.size())}};
  mesh.bindBox = mesh.PositionBox();
  return mesh;
}

// The shapes' offsets from the base, {"channels": [{"name", "offsets"}]}.
json Blendshapes(const aiMesh& in) {
  json channels = json::array();
  for (unsigned a = 0; a < in.mNumAnimMeshes; ++a) {
    const aiAnimMesh& shape = *in.mAnimMeshes[a];
    json offsets = json::array();
    for (unsigned v = 0; v < in.mNumVertices; ++v) {
      // Assimp holds a shape as full positions, so the base is subtracted: base (1, 2, 3) and
      // shape (1, 2.5, 3) give (0, 0.5, 0). Vertices the shape lacks get zeros, so each channel
      // has three numbers per base vertex.
      const aiVector3D d = shape.mVertices && v < shape.mNumVertices ? shape.mVertices[v] - in.mVertices[v]
                                                                     : aiVector3D(0, 0, 0);
      offsets.insert(offsets.end(), {d.x, d.y, d.z});
    }
    channels.push_back({{"name", ShapeName(shape.mName.C_Str())}, {"offsets", std::move(offsets)}});
  }
  return {{"channels", std::move(channels)}};
}

// The file name of the material's base-colour texture, or empty.
std::string BaseColourTexture(const aiScene& scene, const aiMesh& mesh) {
  if (mesh.mMaterialIndex >= scene.mNumMaterials) return {};
  const aiMaterial& material = *scene.mMaterials[mesh.mMaterialIndex];
  aiString path;
  // The base-colour slot wins over the older diffuse slot. Only the file name is returned, because
  // Convert looks for the texture in its own texture folder.
  for (const aiTextureType type : {aiTextureType_BASE_COLOR, aiTextureType_DIFFUSE})
    if (material.GetTextureCount(type) > 0 && material.GetTexture(type, 0, &path) == AI_SUCCESS)
      return fs::path(std::string(path.C_Str())).filename().string();
  return {};
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

// "data/head.mesh" gives "data/head.blendshapes.json"; a path with another ending keeps it and
// gets the suffix added.
std::string BlendshapeFileOf(const std::string& meshPath) {
  constexpr std::string_view kMesh = ".mesh";
  std::string stem = meshPath;
  if (stem.size() >= kMesh.size() && stem.compare(stem.size() - kMesh.size(), kMesh.size(), kMesh) == 0)
    stem.resize(stem.size() - kMesh.size());
  return stem + ".blendshapes.json";
}

ConvertResult FbxTool::Convert(const ConvertParameters& parameters) const {
  ConvertResult result;
  // The importer owns the scene, so it has to live as long as the scene pointer is used.
  Assimp::Importer importer;
  const aiScene* scene =
      importer.ReadFile(parameters.input, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices);
  if (!scene || !scene->mRootNode || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE)) {
    result.error = "cannot convert " + parameters.input + ": " + importer.GetErrorString();
    return result;
  }
  const fs::path output(parameters.output);
  const fs::path data = output / "data";
  std::error_code ec;
  // A folder that already exists is not an error, so converting again into the same output goes
  // on.
  fs::create_directories(data, ec);
  if (ec) {
    result.error = "cannot make " + data.string() + ": " + ec.message();
    return result;
  }

  json meshes = json::array(), modellist = json::array();
  std::set<std::string> taken;
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
    const aiMesh& in = *scene->mMeshes[m];
    std::string name = FileSafe(in.mName.C_Str(), "mesh" + std::to_string(m + 1));
    // Three meshes named "head" become "head", "head_2" and "head_3"; without this, later ones
    // would overwrite the files of the first. The test runs on the cleaned name, since different
    // source names can clean to the same one.
    for (int n = 2; taken.contains(name); ++n)
      name = FileSafe(in.mName.C_Str(), "mesh") + "_" + std::to_string(n);
    taken.insert(name);
    // Written relative to the output folder, where config.json lies, while the file itself is
    // written through the data path.
    const std::string meshPath = "./data/" + name + ".mesh";
    std::string error;
    if (!meshfile::WriteFileBytes((data / (name + ".mesh")).string(), meshfile::EncodeMesh(EngineMesh(in)),
                                  error)) {
      result.error = "cannot write the mesh " + name + " of " + parameters.input + ": " + error;
      return result;
    }
    json entry = {{"name", meshPath}};
    const std::string texture = BaseColourTexture(*scene, in);
    if (!texture.empty()) {
      fs::copy_file(fs::path(parameters.texPath) / texture, data / texture,
                    fs::copy_options::overwrite_existing, ec);
      entry["material"] = {{"pbrmetallicroughness", {{"basecolortexture", {{"path", "./data/" + texture}}}}}};
    } else if (parameters.forceMat) {
      // With forceMat set, a mesh without a texture still gets a material entry, with an empty
      // parameter block.
      entry["material"] = {{"pbrmetallicroughness", json::object()}};
    }
    meshes.push_back(std::move(entry));
    if (in.mNumAnimMeshes > 0) {
      const json shapes = Blendshapes(in);
      // The shape file gets the mesh's own stem and so lands beside it in the data folder.
      if (!WriteText(output / BlendshapeFileOf("data/" + name + ".mesh"), shapes.dump())) {
        result.error = "cannot write the blend shapes of " + name + " of " + parameters.input;
        return result;
      }
      json channels = json::array();
      // The description repeats only the channel names, in the order of the shape file; the
      // offsets stay in that file.
      for (const json& channel : shapes["channels"]) channels.push_back({{"name", channel["name"]}});
      modellist.push_back(
          {{"path", meshPath}, {"group", json::array({{{"channels", std::move(channels)}}})}});
    }
    result.meshes.push_back(name);
  }
  json description = {{"meshes", std::move(meshes)}};
  // The morpher key is left out when no mesh has shapes. The explicit array calls keep the
  // one-element lists as JSON arrays, since nested braces alone could be read as objects.
  if (!modellist.empty()) description["morpher"] = json::array({{{"modellist", std::move(modellist)}}});
  // Written after the loop, so a mesh or shape file that fails to write returns before this
  // description is touched; files written up to then stay on disk.
  if (!WriteText(output / "config.json", description.dump(2))) {
    result.error = "cannot write " + (output / "config.json").string();
    return result;
  }
  // Set only at the very end; on a failure the result may still list the meshes finished before
  // it.
  result.ok = true;
  return result;
}

}  // namespace glimmora::fbxtool
