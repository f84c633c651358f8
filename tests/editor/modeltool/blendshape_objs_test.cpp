// The blendshape OBJs of a face model: through the converter from the example face FBX (each written
// position the base plus the authored offset), and from hand-written converted folders (two channels
// of one shape, a morph model whose mesh is missing, offsets that do not fit the base).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "model_tool_fixture.h"

namespace glimmora::editor::modeltool::testing {
namespace {

using nlohmann::json;
using Triple = std::array<float, 3>;

const std::string kFaceFbx = std::string(GLIMMORA_TEST_DATA) + "/../../examples/modeltool/test/face/face.fbx";

// The example face: vertex r * 3 + c of its grid at (c - 1, 1 - r, 0), and its shapes' offsets.
int GridVertex(const Triple& p) {
  // Turns a position back into its grid index: (0, 1, 0) gives 0 * 3 + 1 = 1 and (-1, -1, 0) gives
  // 2 * 3 + 0 = 6. Rounding keeps a float slightly below a whole number from dropping to the index
  // before.
  return static_cast<int>(std::lround((1 - p[1]) * 3 + (p[0] + 1)));
}
struct Shape {
  const char* channel;
  const char* file;  // below tolmiran/1/
  // Keyed by grid index; a vertex that is not listed must stay at its base position.
  std::map<int, Triple> offsets;
};
// "head_eyeblink_l" is written as an expression under the name eyeBlink_L, while the channel
// already spelled "eyeBlink_L" goes to other, so two files of one name must live side by side.
const Shape kShapes[] = {
    {"head_eyeblink_l", "expression/eyeBlink_L.obj", {{0, {0, -0.25f, 0}}, {1, {0, -0.125f, 0}}}},
    {"jawopenmouthclose",
     "expression/jawOpenMouthClose.obj",
     {{6, {0, -0.5f, 0}}, {7, {0, -0.5f, 0.25f}}, {8, {0, -0.5f, 0}}}},
    {"eyeBlink_L", "other/eyeBlink_L.obj", {{2, {0.1f, 0.2f, -0.3f}}}},
};

TEST_F(ModelToolTest, TheFaceShapesAreWrittenAsAbsolutePositionsSortedByKind) {
  std::filesystem::create_directories(Path("face"));
  std::filesystem::copy_file(kFaceFbx, Path("face/face.fbx"));
  WriteJson("face/config.json", {{"default", {{"render", "r"}}}});
  tool->ExportFaceBs("face");

  const Positions base = ObjPositions(Path("face/tolmiran/1/base.obj"));
  // The grid is 3 by 3, so no vertex may be split or merged on the way.
  ASSERT_EQ(base.size(), 9u);
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.channel);
    const Positions written = ObjPositions(Path(std::string("face/tolmiran/1/") + shape.file));
    ASSERT_EQ(written.size(), base.size());
    for (std::size_t v = 0; v < base.size(); ++v) {
      // The offset is looked up by where the base vertex lies, not by its place in the file, so
      // the test does not depend on the order in which vertices are written.
      const auto moved = shape.offsets.find(GridVertex(base[v]));
      const Triple offset = moved == shape.offsets.end() ? Triple{0, 0, 0} : moved->second;
      // Grid vertex 7 lies at (0, -1, 0), so with its offset (0, -0.5, 0.25) jawOpenMouthClose.obj
      // must hold (0, -1.5, 0.25).
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(written[v][k], base[v][k] + offset[k], 1e-6) << "vertex " << v;
    }
  }
  // None of the three shapes is of the identity kind, so nothing may be written there.
  EXPECT_EQ(Tree(Path("face/tolmiran/1/identity")), std::vector<std::string>{});
  // The faces of every OBJ are the base's.
  const std::string baseText = ReadText(Path("face/tolmiran/1/base.obj"));
  // Takes everything from the first face line to the end of the text; the + 1 skips the line break
  // that was matched before it.
  const std::string faces = baseText.substr(baseText.find("\nf ") + 1);
  EXPECT_NE(ReadText(Path("face/tolmiran/1/other/eyeBlink_L.obj")).find(faces), std::string::npos);

  // The face's mesh entries, per mesh, beside the shapes.
  const json list = ReadJson(Path("face/tolmiran/mesh_list.json"));
  ASSERT_EQ(list.size(), 1u);
  // The mesh's name is read from the list, and the paths below are built from it.
  const std::string m = list[0];
  EXPECT_EQ(ReadJson(Path("face/tolmiran/" + m + "/" + m + ".json"))["models"][0]["mesh"],
            "data/" + m + ".mesh");
  EXPECT_TRUE(Exists(Path("face/tolmiran/" + m + "/data/" + m + ".mesh")));
  EXPECT_TRUE(Exists(Path("face/tolmiran/" + m + ".obj")));
}

// A converted folder "conv/" of one base mesh with its offsets file and a description.
class ConvertedShapes : public ModelToolTest {
 protected:
  // Writes one triangle and, beside it under the same mesh name, the stored offsets: a flat list
  // of x, y, z for each vertex, so nine numbers fit this base.
  void WriteModel(const std::string& mesh,
                  const std::vector<std::pair<std::string, std::vector<float>>>& channels) {
    WriteMesh(Path("conv/data/" + mesh + ".mesh"), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    json stored = json::array();
    for (const auto& [name, offsets] : channels) stored.push_back({{"name", name}, {"offsets", offsets}});
    WriteJson("conv/data/" + mesh + ".blendshapes.json", {{"channels", stored}});
  }
  // The names are what the description asks for and need not match the stored channels; no mesh is
  // written, so an entry can also point to nothing.
  json Entry(const std::string& mesh, const std::vector<std::string>& names) {
    json channels = json::array();
    for (const std::string& name : names) channels.push_back({{"name", name}});
    // The extra braces make "group" an array with one object in it; with one pair fewer it would
    // be the object itself.
    return {{"path", "./data/" + mesh + ".mesh"}, {"group", {{{"channels", channels}}}}};
  }
};

TEST_F(ConvertedShapes, TwoChannelsOfOneShapeLeaveTheLatersFile) {
  WriteModel("m",
             {{"eyeblink_l", {1, 0, 0, 0, 0, 0, 0, 0, 0}}, {"left_eyeblink_l", {2, 0, 0, 0, 0, 0, 0, 0, 0}}});
  WriteJson("conv/config.json",
            {{"meshes", {{{"name", "./data/m.mesh"}}}},
             {"morpher", {{{"modellist", {Entry("m", {"eyeblink_l", "left_eyeblink_l"})}}}}}});
  tool->ExportBlendshapeObjs(Path("conv/"), Path("out/"), Path("constraint.json"));
  // Both channels lead to eyeBlink_L.obj and move the first vertex, by 1 and by 2 in x. The result
  // is 2, not 3: the later one replaces the earlier and is not added to it.
  EXPECT_EQ(ObjPositions(Path("out/1/expression/eyeBlink_L.obj")),
            (Positions{{2, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(Tree(Path("out/1/expression")), std::vector<std::string>{"eyeBlink_L.obj"});
}

TEST_F(ConvertedShapes, AMorphModelThatDoesNotLoadIsSkippedAndTheNextIsNumberedOnwards) {
  WriteModel("b", {{"jawopen", {0, -1, 0, 0, 0, 0, 0, 0, 0}}});
  WriteJson("conv/config.json",
            {{"meshes", json::array()},
             {"morpher", {{{"modellist", {Entry("missing", {"jawopen"}), Entry("b", {"jawopen"})}}}}}});
  tool->ExportBlendshapeObjs(Path("conv/"), Path("out/"), {});
  EXPECT_TRUE(log.Contains("Faile to load mesh: " + Path("conv/data/missing.mesh")));
  // The model that failed still uses up number 1, so a folder's number keeps matching the model's
  // place in the list.
  EXPECT_FALSE(Exists(Path("out/1")));
  EXPECT_EQ(ObjPositions(Path("out/2/expression/jawOpen.obj")),
            (Positions{{0, -1, 0}, {1, 0, 0}, {0, 1, 0}}));
  // OBJ counts vertices from 1, so the triangle 0, 1, 2 is written as 1 2 3.
  EXPECT_EQ(ReadText(Path("out/2/base.obj")), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
}

TEST_F(ConvertedShapes, DescriptionsWithoutMorphModelsOrFittingOffsetsWriteNoShapes) {
  const std::pair<const char*, json> cases[] = {
      {"no morpher", {{"meshes", json::array()}}},
      {"an empty morpher", {{"morpher", json::array()}}},
      {"a clip without a model list", {{"morpher", {{{"name", "clip"}}}}}},
      {"offsets of another vertex count", {{"morpher", {{{"modellist", {Entry("short", {"jawopen"})}}}}}}},
      {"a channel the offsets do not hold",
       {{"morpher", {{{"modellist", {Entry("short", {"mouthleft"})}}}}}}},
  };
  // Three numbers move one vertex, but the base has three vertices and would need nine.
  WriteModel("short", {{"jawopen", {0, 1, 0}}});
  for (const auto& [what, description] : cases) {
    SCOPED_TRACE(what);
    // Output left by an earlier case would otherwise be blamed on the next one.
    std::filesystem::remove_all(Path("out"));
    WriteJson("conv/config.json", description);
    tool->ExportBlendshapeObjs(Path("conv/"), Path("out/"), {});
    EXPECT_FALSE(Exists(Path("out/1")));
  }
}

}  // namespace
}  // namespace glimmora::editor::modeltool::testing
