// The model converter on real model files: an OBJ cube written here and the example face, an ASCII
// FBX with three blend shapes; the meshes are read back through the engine's mesh reader and the
// shapes' offsets compared with the authored ones.
#include "platform/fbxtool/fbx_tool.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/meshfile/mesh_file.h"
#include "testing/temp_dir.h"

namespace glimmora::fbxtool {
namespace {

using Triple = std::array<float, 3>;

const std::string kFaceFbx = std::string(GLIMMORA_TEST_DATA) + "/../../examples/modeltool/test/face/face.fbx";

// Parsing without exceptions: a missing or broken file gives a discarded value, which contains no
// keys, so the checks on it fail instead of the test ending in a throw.
nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// Cuts the flat position stream into triples. A mesh without the stream gives an empty list, and
// an incomplete triple at the end is left out.
std::vector<Triple> Positions(const meshfile::Mesh& mesh) {
  std::vector<Triple> out;
  const meshfile::Stream* s = mesh.Find(meshfile::kPosition);
  if (!s) return out;
  for (std::size_t i = 0; i + 2 < s->data.size(); i += 3)
    out.push_back({s->data[i], s->data[i + 1], s->data[i + 2]});
  return out;
}

TEST(FbxTool, AnObjCubeBecomesAMeshOfItsCornersAndADescription) {
  testing::TempDir folder;
  // A box of 2 by 3 by 4, so that swapped or scaled axes change the set of corners. Face indices
  // in OBJ start at 1.
  const std::string obj =
      folder.Write("cube.obj",
                   "o cube\n"
                   "v 0 0 0\nv 2 0 0\nv 2 3 0\nv 0 3 0\nv 0 0 4\nv 2 0 4\nv 2 3 4\nv 0 3 4\n"
                   "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n");
  const ConvertResult result =
      FbxTool{}.Convert({.input = obj, .output = folder / "out", .texPath = folder / "tex"});
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_EQ(result.meshes.size(), 1u);
  // The converter chooses the mesh's name; the test takes it from the result and uses it for the
  // file and for the description's entry.
  const std::string name = result.meshes[0];

  std::string error;
  const std::optional<meshfile::Mesh> mesh =
      meshfile::ReadMeshFile(folder / ("out/data/" + name + ".mesh"), error);
  ASSERT_TRUE(mesh) << error;
  const std::vector<Triple> positions = Positions(*mesh);
  const std::set<Triple> corners{{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0},
                                 {0, 0, 4}, {2, 0, 4}, {2, 3, 4}, {0, 3, 4}};
  // Compared as sets, because a corner may be stored once for each face that meets there, and in
  // any order. Exact equality holds since small whole numbers are exact in a float.
  EXPECT_EQ(std::set<Triple>(positions.begin(), positions.end()), corners);
  EXPECT_EQ(mesh->indices.size(), 36u);  // six quads, two triangles each
  // Each index must point at a stored vertex, or a reader would run past the stream.
  for (std::uint32_t index : mesh->indices) EXPECT_LT(index, positions.size());

  const nlohmann::json description = ReadJson(folder / "out/config.json");
  ASSERT_TRUE(description.contains("meshes"));
  ASSERT_EQ(description["meshes"].size(), 1u);
  // The path in the description is relative to the folder of config.json, not to the working
  // directory.
  EXPECT_EQ(description["meshes"][0]["name"], "./data/" + name + ".mesh");
  EXPECT_TRUE(description["meshes"][0].contains("material"));  // forceMat
  EXPECT_FALSE(description.contains("morpher"));               // no blend shapes
}

TEST(FbxTool, TheFaceShapesComeOutAsChannelsOfTheirAuthoredOffsets) {
  testing::TempDir folder;
  const ConvertResult result =
      FbxTool{}.Convert({.input = kFaceFbx, .output = folder / "out", .texPath = folder.path()});
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_EQ(result.meshes.size(), 1u);
  const std::string meshPath = "data/" + result.meshes[0] + ".mesh";

  // The authored grid (vertex r * 3 + c at (c - 1, 1 - r, 0)) and the shapes' offsets by vertex.
  const std::vector<std::pair<std::string, std::map<int, Triple>>> shapes{
      {"head_eyeblink_l", {{0, {0, -0.25f, 0}}, {1, {0, -0.125f, 0}}}},
      {"jawopenmouthclose", {{6, {0, -0.5f, 0}}, {7, {0, -0.5f, 0.25f}}, {8, {0, -0.5f, 0}}}},
      {"eyeBlink_L", {{2, {0.1f, 0.2f, -0.3f}}}},
  };
  std::string error;
  const std::optional<meshfile::Mesh> mesh = meshfile::ReadMeshFile(folder / ("out/" + meshPath), error);
  ASSERT_TRUE(mesh) << error;
  const std::vector<Triple> positions = Positions(*mesh);
  // The nine grid vertices must come out neither split nor merged; the order is left open, and the
  // loop below finds each one by position.
  ASSERT_EQ(positions.size(), 9u);

  const nlohmann::json description = ReadJson(folder / "out/config.json");
  const nlohmann::json& model = description["morpher"][0]["modellist"][0];
  EXPECT_EQ(model["path"], "./" + meshPath);
  ASSERT_EQ(model["group"][0]["channels"].size(), shapes.size());
  // The offsets' file name is derived from the mesh's path by the same function the last test pins
  // down.
  const nlohmann::json offsets = ReadJson(folder / ("out/" + BlendshapeFileOf(meshPath)));
  ASSERT_EQ(offsets["channels"].size(), shapes.size());
  // The channels must keep the authored order and the exact spelling, as head_eyeblink_l and
  // eyeBlink_L show by their differing case.
  for (std::size_t s = 0; s < shapes.size(); ++s) {
    SCOPED_TRACE(shapes[s].first);
    EXPECT_EQ(model["group"][0]["channels"][s]["name"], shapes[s].first);
    EXPECT_EQ(offsets["channels"][s]["name"], shapes[s].first);
    const std::vector<float> values = offsets["channels"][s]["offsets"].get<std::vector<float>>();
    // Offsets are stored for each vertex, moved or not: 27 floats per shape here, though a shape
    // moves three vertices at most.
    ASSERT_EQ(values.size(), 3 * positions.size());
    for (std::size_t v = 0; v < positions.size(); ++v) {
      // The grid vertex this mesh vertex is, found by its position.
      const int grid = static_cast<int>((1 - positions[v][1]) * 3 + (positions[v][0] + 1) + 0.5f);
      // The position leads back to the authored number: (0, -1) gives 2 * 3 + 1 = 7, and the added
      // 0.5 rounds instead of cutting off. A vertex the shape does not list must have an offset of
      // 0.
      const auto moved = shapes[s].second.find(grid);
      const Triple expected = moved == shapes[s].second.end() ? Triple{0, 0, 0} : moved->second;
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(values[3 * v + k], expected[k], 1e-6) << "vertex " << v;
    }
  }
}

TEST(FbxTool, AnUnreadableModelIsRefusedNamingItAndWritesNothing) {
  testing::TempDir folder;
  // Two ways to fail: a file that exists but is no model, and a path with no file. Both write to
  // the same folder, so a description left by either would be noticed.
  for (const std::string& model :
       {folder.Write("broken.fbx", "not a model at all\n"), folder / "missing.obj"}) {
    SCOPED_TRACE(model);
    const ConvertResult result =
        FbxTool{}.Convert({.input = model, .output = folder / "out", .texPath = folder.path()});
    EXPECT_FALSE(result.ok);
    // The message must carry the path as it was given, so that a user converting several models
    // can tell which one failed.
    EXPECT_NE(result.error.find(model), std::string::npos) << result.error;
    EXPECT_FALSE(std::filesystem::exists(folder / "out/config.json"));
  }
}

TEST(FbxTool, TheOffsetsFileLiesBesideItsMesh) {
  // Only the final .mesh is replaced: x.y.mesh keeps its inner dot, a leading ./ stays, and a name
  // without the ending simply has the suffix added.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"data/a.mesh", "data/a.blendshapes.json"},
      {"./data/x.y.mesh", "./data/x.y.blendshapes.json"},
      {"plain", "plain.blendshapes.json"}};
  for (const auto& [mesh, offsets] : cases) EXPECT_EQ(BlendshapeFileOf(mesh), offsets) << mesh;
}

}  // namespace
}  // namespace glimmora::fbxtool
