// MeshNode and BlendshapeNode: the animation interval, the outline pass and its defaults, where held
// textures go, blend-shape targets and their name map, and what a failed render resource leaves.
#include <gtest/gtest.h>

#include <filesystem>

#include "model_fixture.h"
#include "platform/meshfile/mesh_file.h"
#include "render/nodes/blendshape_node.h"
#include "render/nodes/mesh_node.h"

namespace glimmora::render {
namespace {

// Exercises MeshNode and BlendshapeNode on small files in the fixture's folder, from
// CreateResource to the state left in the render, skeleton, animation and blend-shape components.
// Textures are pushed before CreateResource, which hands them to the material it makes; animation
// and blend-shape calls come after it. The failure tests check that a refused mesh returns false,
// logs its reason and still leaves components that can be queried.
constexpr const char* kMaterial = "comm:documents/material/nl_simple.material";

TEST_F(ModelTest, AnimationIntervalIsClampedToTheFramesOfTheAnimation) {
  MeshNode mesh;
  ASSERT_TRUE(mesh.CreateResource(File("box_skinned.mesh"), kMaterial, File("box.skeleton"),
                                  File("bend.animation"), 60, 1));
  EXPECT_EQ(mesh.GetFrameCount(), 60);
  // The 60 frames are numbered 0 to 59, so this is the interval before anyone sets one.
  EXPECT_EQ(mesh.aniCom->GetAnimationInterval(), std::make_pair(0.0, 59.0));
  // The cases clamp both ends, then the upper end alone (60 is one past the last frame), then
  // neither: 29.5 shows that fractional frames pass through unrounded.
  struct Case {
    double from, to, wantFrom, wantTo;
  } cases[] = {{-5, 1000, 0, 59}, {30, 60, 30, 59}, {10, 29.5, 10, 29.5}};
  for (const Case& c : cases) {
    mesh.SetAnimationInterval(c.from, c.to);
    EXPECT_EQ(mesh.aniCom->GetAnimationInterval(), std::make_pair(c.wantFrom, c.wantTo))
        << c.from << ".." << c.to;
  }
  EXPECT_EQ(mesh.skeleton->GetJointNames(), (std::vector<std::string>{"root", "tip"}));
  EXPECT_EQ(mesh.skeleton->SkinningKind, 1);
  // The last case left the interval at 10 to 29.5, so the whole clip is restored before playing.
  mesh.SetAnimationInterval(0, 59);
  mesh.Reset();
  mesh.Play();
  EXPECT_EQ(mesh.UpdateAnimation(1.0), tamrixcore::AS_PLAYING);
  // The steps add up: 1.0 second is still inside the clip, 2.5 seconds in total are past its end.
  EXPECT_EQ(mesh.UpdateAnimation(1.5), tamrixcore::AS_DONE);
}

TEST_F(ModelTest, OutlineTakesItsDefaultsAndHeldTexturesGoToTheMainMaterialOnly) {
  MeshNode mesh;
  const int diffuse = Slot("TEXTURE_DIFFUSE");
  // Held by the node until CreateResource builds the materials, so it has to be pushed first.
  mesh.PushTextureMetadata(diffuse, File("white.png"));
  auto record = value::Table::Make();
  record->rawset("material", value::Value("comm:documents/material/nl_outline.material"));
  record->rawset("color",
                 value::Value(value::Table::List({value::Value::number(0.1), value::Value::number(0.2),
                                                  value::Value::number(0.3), value::Value::number(1)})));
  record->rawset("width", value::Value::number(0.02));
  auto outline = OutlineDescription::FromValue(value::Value(record));
  ASSERT_TRUE(outline);
  ASSERT_TRUE(mesh.CreateResource(File("box.mesh"), kMaterial, "", "", 0, 0, tamrixcore::MU_STATIC, outline));
  ASSERT_EQ(mesh.render->MaterialEntities().size(), 2u);
  // GetMaterial counts from 1: the mesh's own material comes first, the outline's second.
  const tamrixcore::MaterialPtr main = mesh.render->GetMaterial(1), second = mesh.render->GetMaterial(2);
  EXPECT_NE(main->GetTexture(diffuse), nullptr);
  EXPECT_EQ(second->GetTexture(diffuse), nullptr);
  // The record gives material, color and width. This value and the next two are filled in without
  // it, while EDGE_WIDTH is the record's 0.02.
  EXPECT_EQ(second->GetParameter(Slot("MIN_WIDTH")).asNumber(), 0.01);
  EXPECT_EQ(second->GetParameter(Slot("RANGE_DISTANCE")).asNumber(), 2.0);
  EXPECT_EQ(second->GetParameter(Slot("OFFSET_SCALE")).asNumber(), 1.0);
  EXPECT_EQ(second->GetParameter(Slot("EDGE_WIDTH")).asNumber(), 0.02);
  // Kept in a variable because the pointer below is obtained from it; a temporary would be gone by
  // the next line.
  const value::Value colorValue = second->GetParameter(Slot("Main_Color"));
  const auto* color = colorValue.as<maths::vector4>();
  ASSERT_NE(color, nullptr);
  EXPECT_FLOAT_EQ(color->y, 0.2f);
  EXPECT_EQ(mesh.node->GetName(), File("box.mesh"));

  corelib::LogCapture log;
  // Overwriting width with an empty value makes the record incomplete, so no description comes
  // back.
  record->rawset("width", value::Value());
  EXPECT_FALSE(OutlineDescription::FromValue(value::Value(record)));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "width are required"));
}

TEST_F(ModelTest, BlendShapeNamesMapToTheirLaterPositionAndWeightsMoveTheVertices) {
  std::string error;
  ASSERT_TRUE(
      meshfile::WriteFileBytes(File("A.mesh"), meshfile::EncodeMesh(testing::MovedBox({0, 1, 0})), error));
  ASSERT_TRUE(
      meshfile::WriteFileBytes(File("B.mesh"), meshfile::EncodeMesh(testing::MovedBox({2, 0, 0})), error));
  BlendshapeNode shapes;
  ASSERT_TRUE(shapes.CreateResource(File("box.mesh"), kMaterial));
  // Folder and name are joined as they stand, hence the trailing slash; the .mesh ending is added
  // by the node.
  ASSERT_TRUE(shapes.AttachBlendshape(folder.path().string() + "/", {"A", "B", "A"}));
  // Positions count from 1. A stands at 1 and 3 and the later one wins, yet all three targets are
  // kept.
  EXPECT_EQ(shapes.GetNameIndexMap(), (std::map<std::string, int>{{"A", 3}, {"B", 2}}));
  EXPECT_EQ(shapes.blendshape->GetTargets().size(), 3u);

  // The first vertex's y, copied as a number before the weights change the stream.
  const float y0 = shapes.render->GetVertexStream()->Find(tamrixcore::ATTRIBUTE_POSITION)->data[1];
  // Weights go by position, not through the name map. A moves y by 0.5 * 1 = 0.5, and B moves x by
  // 0.25 * 2 = 0.5, from -0.5 to 0. The third target gets no weight and adds nothing.
  shapes.UpdateBlendshape({0.5, 0.25});
  const auto& moved = shapes.render->GetVertexStream()->Find(tamrixcore::ATTRIBUTE_POSITION)->data;
  EXPECT_FLOAT_EQ(moved[1], y0 + 0.5f);
  EXPECT_FLOAT_EQ(moved[0], -0.5f + 0.5f);

  BlendshapeNode two;
  ASSERT_TRUE(two.CreateResource(File("box.mesh"), kMaterial));
  EXPECT_TRUE(two.AttachBlendshape(folder.path().string() + "/", {"A", "B"}));
  EXPECT_EQ(two.GetNameIndexMap(), (std::map<std::string, int>{{"A", 1}, {"B", 2}}));
  corelib::LogCapture log;
  BlendshapeNode missing;
  ASSERT_TRUE(missing.CreateResource(File("box.mesh"), kMaterial));
  EXPECT_FALSE(missing.AttachBlendshape(folder.path().string() + "/", {"C"}));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "C.mesh"));
}

TEST_F(ModelTest, FailedRenderResourceSkipsSkeletonAndAnimationButSetsTheInterval) {
  MeshNode mesh;
  EXPECT_FALSE(
      mesh.CreateResource(File("none.mesh"), kMaterial, File("box.skeleton"), File("bend.animation"), 60, 0));
  // Both components exist even though the mesh failed, so the calls below and those of other users
  // find an empty object instead of null.
  ASSERT_TRUE(mesh.skeleton && mesh.aniCom);
  EXPECT_FALSE(mesh.skeleton->isReady());
  EXPECT_TRUE(mesh.skeleton->GetJointNames().empty());
  EXPECT_TRUE(mesh.aniCom->GetAnimationNames().empty());
  // The count comes from the 60 passed in, not from the animation, which was not loaded.
  EXPECT_EQ(mesh.GetFrameCount(), 60);
  // A node that never had CreateResource called answers as well: stopped, with no frames.
  MeshNode still;
  EXPECT_EQ(still.UpdateAnimation(1), tamrixcore::AS_STOP);
  EXPECT_EQ(still.GetFrameCount(), 0);
}

TEST_F(ModelTest, TruncatedForeignAndOversizedMeshFilesAreRefused) {
  std::string error;
  const auto good = meshfile::EncodeMesh(testing::BoxMesh());
  // The first 40 bytes of a valid mesh: enough to be recognised as one, too few to be complete.
  ASSERT_TRUE(meshfile::WriteFileBytes(File("cut.mesh"),
                                       std::vector<std::uint8_t>(good.begin(), good.begin() + 40), error));
  // A well-formed file of another kind, so it is refused for its type and not for damage.
  ASSERT_TRUE(meshfile::WriteFileBytes(File("foreign.mesh"),
                                       meshfile::EncodeKeyFrames(testing::BendKeyFrames()), error));
  folder.Write("huge.mesh", "x");
  // Stretches a one-byte file to one byte over the limit. Its content is no mesh either, so the
  // expected "too large" shows that the size is checked before the content.
  std::filesystem::resize_file(File("huge.mesh"), meshfile::kMaxFileBytes + 1);
  struct Case {
    const char* file;
    const char* reason;
  } cases[] = {
      {"cut.mesh", "damaged mesh file"}, {"foreign.mesh", "not a mesh file"}, {"huge.mesh", "too large"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    corelib::LogCapture log;
    MeshNode mesh;
    EXPECT_FALSE(mesh.CreateResource(File(c.file), kMaterial));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.reason));
    // The render component is there after a refusal, but without vertices.
    EXPECT_EQ(mesh.render->GetVertexStream(), nullptr);
  }
}

}  // namespace
}  // namespace glimmora::render
