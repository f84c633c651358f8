// The posing rig end to end (tests/data/avatar/rig, written by tools/authoring/avatar_package.py rig):
// its glTF imported by the mesh importer, its skeleton folder's names given to a SkeletonNode as the
// skeleton loader gives them, the figure's item bound to it, and the body pose file replayed frame by
// frame with UpdateSkeleton and UpdateTwist. The raised arm's skinned vertices rise as the recorded
// points predict, frame by frame, and the rest of the figure stays where it is.
#include <gtest/gtest.h>

#include <cmath>

#include "avatar/halvine3d/model/body_pose_file.h"
#include "avatar/halvine3d/model/skeleton_node.h"
#include "avatar/halvine3d/model/skined_render_node.h"
#include "core/json/orvel_json.h"
#include "meshimport/gltf_import.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/mesh_node.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"
#include "testing/model_assets.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

using maths::vector3;

const std::string kRig = std::string(GLIMMORA_TEST_DATA) + "/avatar/rig";

// Tables count from 1, and reading stops at the first entry that is not a text: "a", 5, "b" gives
// only "a". A value that is no table gives an empty list.
std::vector<std::string> Texts(const value::Value& list) {
  std::vector<std::string> texts;
  const value::TablePtr table = list.asTable();
  for (std::int64_t i = 1; table && table->rawget(i).asString(); ++i)
    texts.push_back(*table->rawget(i).asString());
  return texts;
}

class RigPosingTest : public ::testing::Test {
 protected:
  // The import writes the rig's mesh and skeleton files into the temporary folder, and the config
  // supplies the names that go with them. Skeleton() needs both, so each step ends the set-up when
  // it fails.
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    meshimport::ImportReport report;
    std::string error;
    ASSERT_TRUE(meshimport::ImportGltf(kRig + "/skeleton/rig.gltf", folder.path().string(), report, error))
        << error;
    const value::Value config = core::LoadJsonFile(kRig + "/skeleton/config.json");
    ASSERT_TRUE(config.asTable()) << "no config.json";
    record = config.asTable()->rawget("Halvine3D").asTable()->rawget("Skeleton");
    ASSERT_TRUE(record.asTable());
  }
  // Valid only once SetUp has filled the record.
  value::Value Field(const char* name) const { return record.asTable()->rawget(name); }

  // As the skeleton loader builds a node: names, twist names, the resource, the bind pose.
  std::shared_ptr<SkeletonNode> Skeleton(const vector3& at = vector3(0.0f)) {
    auto node = std::make_shared<SkeletonNode>();
    node->SetLocalPosition(at);
    node->SetPoseEstimateBoneNames(*Field("rootbone").asString(), Texts(Field("spinebone")),
                                   Texts(Field("bonenames")));
    node->SetBoneTwist(Texts(Field("twistnames")));
    // The file's name comes from the config but its folder is the one the import wrote to, so the
    // two have to agree on the name.
    node->CreateResource(folder / *Field("name").asString(), 1, "", {});
    node->BindPose();
    return node;
  }

  testing::TempDir folder;
  value::Value record;
};

TEST_F(RigPosingTest, TheRaisedArmsSkinnedVerticesRiseAsTheRecordedPointsPredict) {
  std::string error;
  const auto poses = ReadBodyPoseFile(kRig + "/body-points.txt", error);
  ASSERT_TRUE(poses) << error;
  // The test depends on the recording and the rig it was written for, so a change to either stops
  // it here and not in a puzzling comparison further down.
  ASSERT_EQ(poses->size(), 20u);
  auto skeleton = Skeleton();
  ASSERT_EQ(skeleton->GetJointNames().size(), 19u);

  // The figure's item, bound as the node manager binds it.
  const auto mesh = meshfile::ReadMeshFile(folder / "figure.mesh", error);
  ASSERT_TRUE(mesh) << error;
  SkinedRenderNode item;
  // A bare render node without a mesh resource is enough here. The test needs the binding to the
  // skeleton and works out the vertices itself from the mesh file, so it runs without a GPU.
  auto figure = std::make_shared<render::RenderNode>();
  item.AttachNode(figure);
  item.SetSkeleton(SkeletonNodeInfo{false, skeleton, nullptr});
  ASSERT_EQ(item.skinComponents.size(), 1u);
  ASSERT_EQ(item.skinComponents[0]->GetSkeleton(), skeleton->skeleton);

  // A vertex's skinned position: its joint's skinning matrix applied to its bind position.
  const auto& positions = mesh->streams[0].data;
  // Positions take three floats for each vertex and joint indices four: vertex 5 starts at float
  // 15 and at index 20. Only the first of the four joints is used and no weight is applied, so the
  // result holds for vertices that follow a single joint.
  auto skinned = [&](std::size_t v) {
    const std::string& joint = mesh->skin.joints[mesh->skin.indices[4 * v]];
    const vector3 bind(positions[3 * v], positions[3 * v + 1], positions[3 * v + 2]);
    return vector3(*skeleton->skeleton->SkinningMatrix(joint) * maths::vector4(bind, 1.0f));
  };
  // Vertices are returned in file order. The wrist below relies on that when it takes entries 2
  // and 3 of the forearm as its far end.
  auto vertexOn = [&](const std::string& joint) {
    std::vector<std::size_t> found;
    for (std::size_t v = 0; v < positions.size() / 3; ++v)
      if (mesh->skin.joints[mesh->skin.indices[4 * v]] == joint) found.push_back(v);
    return found;
  };
  const std::vector<std::size_t> forearm = vertexOn("R_ForeArm"), torso = vertexOn("Hips"),
                                 leftArm = vertexOn("L_UpperArm");
  // Entries 2 and 3 are read in every frame, so a quad of another size has to end the test here.
  ASSERT_EQ(forearm.size(), 4u);
  std::vector<vector3> torsoAtRest;
  // Taken before the first UpdateSkeleton, while the skeleton still stands in its bind pose.
  for (std::size_t v : torso) torsoAtRest.push_back(skinned(v));

  // Far below any height in the rig, so the first frame's comparison passes and the later ones
  // compare with the frame before.
  float previous = -1e9f;
  for (const BodyPoseRecord& pose : *poses) {
    const std::vector<vector3> points = AvatarPoints(pose);
    // The pose is applied first and the twist second, so the twist bone takes up the rotation its
    // upper arm has in this frame.
    skeleton->UpdateSkeleton(points, std::nullopt);
    skeleton->UpdateTwist();
    // The forearm quad runs from the elbow to the wrist: its far end lies where point 3 says, seen
    // from the shoulder (point 1), whose place the skeleton keeps.
    const vector3 shoulder = skeleton->GetJoint("R_UpperArm")->GetWorldPosition();
    // The points count from 0 in code, so points[0] is point 1 and points[2] is point 3. Only
    // their difference is used: where the recorded figure stood cancels out, and the skeleton's
    // own shoulder supplies the place.
    const vector3 predictedWrist = shoulder + (points[2] - points[0]);
    // The two far corners of the quad lie on either side of the wrist, so their mean gives the
    // point between them.
    const vector3 wrist = (skinned(forearm[2]) + skinned(forearm[3])) / 2.0f;
    EXPECT_LT(glm::length(wrist - predictedWrist), 0.05f) << "frame " << pose.frame;
    EXPECT_GT(wrist.y, previous) << "frame " << pose.frame << ": the arm rises";
    previous = wrist.y;
    for (std::size_t k = 0; k < torso.size(); ++k)
      EXPECT_LT(glm::length(skinned(torso[k]) - torsoAtRest[k]), 1e-4f) << "frame " << pose.frame;
    EXPECT_TRUE(skeleton->GetJoint("R_UpperArmTwist"));
  }
  // After the loop, previous holds the wrist height of the last frame, which has to be more than
  // 1.8.
  EXPECT_GT(previous, 1.4f + 0.4f) << "raised 80 degrees, the wrist stands well above the shoulder";
  // The twist bone turned with its upper arm; the left arm never moved.
  EXPECT_NEAR(std::abs(glm::dot(skeleton->GetJoint("R_UpperArmTwist")->GetWorldRotation(),
                                skeleton->GetJoint("R_UpperArm")->GetWorldRotation())),
              1.0f, 1e-5f);
  // These vertices are compared with the positions in the mesh file itself. That works because
  // Skeleton() put the node at the origin, where a joint still in its bind pose leaves its
  // vertices where the file has them.
  for (std::size_t v : leftArm)
    EXPECT_LT(glm::length(skinned(v) - vector3(positions[3 * v], positions[3 * v + 1], positions[3 * v + 2])),
              1e-4f);
}

// Every skeleton package names its pose bones in pose-bone order: each bone with a child in the
// table is the parent joint of that child in the skeleton file, so the pose aims the right bones.
TEST_F(RigPosingTest, SkeletonPackagesNameTheirPoseBonesInPoseBoneOrder) {
  struct Case {
    const char* name;
    std::string config, skeleton;
  };
  const Case cases[] = {
      {"the posing rig", kRig + "/skeleton/config.json", folder / "rig.skeleton"},
      {"the default skeleton",
       std::string(GLIMMORA_RESOURCE_DIR) + "/testcase/documents/3dhalvine2/skeleton/config.json",
       std::string(GLIMMORA_RESOURCE_DIR) + "/testcase/documents/3dhalvine2/skeleton/rig.skeleton"},
      {"the test package's skeleton",
       std::string(GLIMMORA_TEST_DATA) + "/avatar/pkg/top/skeleton/config.json",
       std::string(GLIMMORA_RESOURCE_DIR) + "/testcase/documents/3dhalvine2/skeleton/rig.skeleton"},
  };
  for (const Case& c : cases) {
    // The messages below name only bones, and the packages share bone names, so the trace tells
    // which package failed.
    SCOPED_TRACE(c.name);
    const value::Value config = core::LoadJsonFile(c.config);
    ASSERT_TRUE(config.asTable());
    const std::vector<std::string> names = Texts(
        config.asTable()->rawget("Halvine3D").asTable()->rawget("Skeleton").asTable()->rawget("bonenames"));
    // The loop reads one name for each pose bone, so the list must be complete before it is
    // indexed.
    ASSERT_EQ(names.size(), 14u);
    std::string error;
    const auto skeleton = meshfile::ReadSkeletonFile(c.skeleton, error);
    ASSERT_TRUE(skeleton) << error;
    for (int i = 0; i < kPoseBones; ++i) {
      // Find answers a negative number for a name the skeleton lacks. That is ruled out before a
      // result is used as an index into the joints.
      ASSERT_GE(skeleton->Find(names[i]), 0) << names[i];
      // The children table counts bones from 1 and uses 0 for a bone without a child. An entry of
      // 3 therefore means names[2], and the skeleton file must give that joint names[i] as its
      // parent. Two names swapped in a config break this even though every name exists.
      const int child = SkeletonNode::children[i];
      if (child == 0) continue;
      const int at = skeleton->Find(names[child - 1]);
      ASSERT_GE(at, 0) << names[child - 1];
      EXPECT_EQ(skeleton->joints[at].parent, skeleton->Find(names[i]))
          << names[i] << " -> " << names[child - 1];
    }
  }
}

// Drawn through an orthographic camera whose view spans [-1, 1] on both axes: the figure, moved down
// by 1 and three units in front of the camera, has its world point (x, y) at pixel column
// (x + 1) / 2 * size and row (1 - (y - 1)) / 2 * size.
class RigDrawingTest : public RigPosingTest {
 protected:
  static constexpr int kSize = 128;
  static constexpr int kSequence = 40;
  // Ties the installed GPU device to an object's lifetime: resetting the pointer that holds it
  // uninstalls the device.
  struct GpuInstalled {
    explicit GpuInstalled(gpu::IDevice& device) : gpu(gpu_engine::GpuRenderDevice::Install(device)) {}
    ~GpuInstalled() { gpu_engine::GpuRenderDevice::Uninstall(); }
    std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  };
  void SetUp() override {
    RigPosingTest::SetUp();
    device = testing::SharedDeviceIfAny();
    // Without a GPU the set-up ends here and the test is skipped, with the camera and the
    // installed device still null.
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the posed figure's pixels");
    installed = std::make_unique<GpuInstalled>(*device);
    ASSERT_TRUE(engine().GetFramework().SetResolution({kSize, kSize}));
    ASSERT_TRUE(testing::WriteModelFiles(folder.path().string()));  // white.png
    target = testing::EngineTarget(kSize, kSize);
    camera = std::make_unique<render::CameraNode>(maths::vector2(kSize, kSize));
    camera->CreateOrthographiProjection(0.1f, 10.0f);
    camera->AttachRenderTarget(target);
    camera->SetSequence(kSequence);
    // The background is pure magenta, and the figure is textured from white.png. Drawn depends on
    // that contrast: exactly this colour counts as background and any other as the figure.
    camera->SetClearColor({1, 0, 1, 1});
    camera->Activate();
  }
  void TearDown() override {
    // GoogleTest runs TearDown after a skipped SetUp too, when there is no camera. Where there is
    // one, it is destroyed while the GPU device is still installed.
    if (camera) camera->Destroy();
    installed.reset();
  }
  static tamrixcore::Engine& engine() { return runtime::Current().Get<tamrixcore::Engine>(); }
  gpu::Image Frame() {
    engine().GetFramework().Draw();
    EXPECT_TRUE(installed->gpu->LastFrameDrawn());
    // A failed read becomes an empty image, so callers check the width before they look at pixels.
    return device->ReadPixels(installed->gpu->TargetOf(*target)).value_or(gpu::Image{});
  }
  static bool Drawn(const gpu::Image& image, const vector3& world) {
    // Takes a point in the rig's own frame, before the figure is moved down by 1; the subtraction
    // in the row makes up for that move. Rows count downwards, hence the flip. The torso point (0,
    // 1.15) gives column 64 and row 0.85 / 2 * 128 = 54.4, so 54.
    const int x = static_cast<int>(std::floor((world.x + 1.0f) / 2.0f * kSize));
    const int y = static_cast<int>(std::floor((1.0f - (world.y - 1.0f)) / 2.0f * kSize));
    // A point outside the image counts as not drawn, and the check has to come before the pixel is
    // read.
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return false;
    const std::uint8_t* p = image.at(x, y);
    return !(p[0] == 255 && p[1] == 0 && p[2] == 255);
  }

  // Borrowed from the shared device and not owned, so it is never released here.
  gpu::GlesDevice* device = nullptr;
  std::unique_ptr<GpuInstalled> installed;
  tamrixcore::RenderTargetPtr target;
  std::unique_ptr<render::CameraNode> camera;
};

TEST_F(RigDrawingTest, TheRaisedArmsPixelsMoveUpToWhereThePointsPutThem) {
  std::string error;
  const auto poses = ReadBodyPoseFile(kRig + "/body-points.txt", error);
  ASSERT_TRUE(poses) << error;
  // The skeleton and the item get the same position. Drawn takes the y of -1 for granted, so a
  // change here has to be matched there.
  const vector3 placed(0, -1, -3);
  auto skeleton = Skeleton(placed);
  SkinedRenderNode item;
  item.SetLocalPosition(placed);
  // Unlike the test above, this one needs a real mesh node with a texture and a material, because
  // its result is read from pixels.
  auto figure = std::make_shared<render::MeshNode>();
  figure->PushTextureMetadata(
      engine().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE"),
      folder / "white.png");
  ASSERT_TRUE(figure->CreateResource(folder / "figure.mesh", "comm:documents/material/nl_simple.material"));
  figure->SetSequence(kSequence);
  item.AttachNode(figure);
  item.SetSkeleton(SkeletonNodeInfo{false, skeleton, nullptr});

  // The middle of the forearm (between points 2 and 3) and of the upper arm, in the rig's frame.
  auto middle = [](const std::vector<vector3>& p, int a, int b) { return (p[a] + p[b]) / 2.0f; };
  // The last frame's points stand for the raised arm, and the first frame's for the figure at
  // rest. Indices count from 0, so middle(rest, 1, 2) lies between points 2 and 3.
  const std::vector<vector3> rest = AvatarPoints(poses->front()), raised = AvatarPoints(poses->back());
  const vector3 torso(0, 1.15f, 0), leftForearm = middle(rest, 4, 5);

  std::vector<gpu::Image> frames;
  for (const BodyPoseRecord& pose : *poses) {
    skeleton->UpdateSkeleton(AvatarPoints(pose), std::nullopt);
    skeleton->UpdateTwist();
    // Every pose is applied, but only the first and the last are drawn. Frame numbers strictly
    // increase in a file that reads successfully, so no other record can match and exactly two
    // images result.
    if (pose.frame == poses->front().frame || pose.frame == poses->back().frame) frames.push_back(Frame());
  }
  ASSERT_EQ(frames.size(), 2u);
  ASSERT_EQ(frames[0].width, kSize);
  ASSERT_EQ(frames[1].width, kSize);
  const gpu::Image& first = frames[0];
  const gpu::Image& last = frames[1];
  // The next four checks belong together: each of the two forearm places must be covered in one
  // image and bare in the other. A figure that never moved, or one smeared over both places, would
  // fail at least one of them.
  EXPECT_TRUE(Drawn(first, middle(rest, 1, 2))) << "the level forearm at frame 0";
  EXPECT_FALSE(Drawn(last, middle(rest, 1, 2))) << "has left its place once raised";
  EXPECT_TRUE(Drawn(last, middle(raised, 1, 2))) << "and lies where the last frame's points put it";
  EXPECT_FALSE(Drawn(first, middle(raised, 1, 2))) << "where nothing was drawn at frame 0";
  EXPECT_TRUE(Drawn(last, middle(raised, 0, 1))) << "the raised upper arm";
  for (const gpu::Image* image : {&first, &last}) {
    EXPECT_TRUE(Drawn(*image, torso)) << "the torso stays";
    EXPECT_TRUE(Drawn(*image, leftForearm)) << "the left arm stays";
  }
  // Destroyed by hand while the GPU device is still installed, since TearDown uninstalls it right
  // after the test body.
  figure->Destroy();
  item.Destroy();
  skeleton->Destroy();
}

TEST(BodyPoseFileTest, RecordsReadWithTheirOptionalLinesAndBrokenFilesAreRefused) {
  std::string joints = "joints";
  // Joint i is written as i, -1000 * i, 2000, so every joint differs and a mix-up of joints or
  // axes would show.
  for (int i = 0; i < 14; ++i) joints += " " + std::to_string(i) + " " + std::to_string(-1000 * i) + " 2000";
  std::string points2d = "points2d", scores = "scores";
  for (int i = 0; i < 14; ++i) {
    points2d += " 10 20";
    scores += " 0.5";
  }
  std::string error;
  // The first record has every optional line, a comment after its joints and an empty line behind
  // it; the second has joints only. Together they show that what is absent stays empty and is not
  // carried over from the record before.
  const auto read = ParseBodyPoses("# recorded\nframe 3\n" + joints + "  # trailing\nroot 1 2 3\n" +
                                       points2d + "\n" + scores + "\n\nframe 7\n" + joints + "\n",
                                   error);
  ASSERT_TRUE(read) << error;
  ASSERT_EQ(read->size(), 2u);
  EXPECT_EQ((*read)[0].frame, 3);
  EXPECT_EQ((*read)[0].root, vector3(1, 2, 3));
  EXPECT_TRUE((*read)[0].points2d);
  EXPECT_EQ((*(*read)[0].scores)[13], 0.5f);
  EXPECT_EQ((*read)[1].frame, 7);
  EXPECT_FALSE((*read)[1].root);
  EXPECT_FALSE((*read)[1].scores);
  // Joint 5 was written as 5 -5000 2000.
  const auto metres = AvatarPoints((*read)[1]);
  EXPECT_EQ(metres[5], vector3(0.005f, 5.0f, -2.0f));  // millimetres to metres, y and z negated

  struct Case {
    const char* name;
    std::string text;
  };
  // Cutting four characters off the joints line removes its last value, the 2000 of the final
  // joint. A case that puts another word there keeps the right count and is broken in that one
  // value alone.
  const Case broken[] = {
      {"no joints", "frame 0\nroot 1 2 3\n"},
      {"joints of the wrong count", "frame 0\njoints 1 2 3\n"},
      {"a value that is no number", "frame 0\n" + joints.substr(0, joints.size() - 4) + "abcd\n"},
      {"not finite", "frame 0\n" + joints.substr(0, joints.size() - 4) + "inf\n"},
      {"frames that do not increase", "frame 2\n" + joints + "\nframe 2\n" + joints + "\n"},
      {"a negative frame", "frame -1\n" + joints + "\n"},
      {"a key before any frame", joints + "\n"},
      {"a key given twice", "frame 0\n" + joints + "\n" + joints + "\n"},
      {"an unknown key", "frame 0\n" + joints + "\nspeed 3\n"},
      {"a frame left without joints", "frame 0\nframe 1\n" + joints + "\n"},
  };
  for (const Case& c : broken) {
    // Cleared for each case, so a message left by the case before cannot satisfy the check that
    // this one gave a reason.
    error.clear();
    EXPECT_FALSE(ParseBodyPoses(c.text, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  // A file that cannot be opened is reported through the same empty result as one that cannot be
  // parsed.
  EXPECT_FALSE(ReadBodyPoseFile("/nonexistent/body-points.txt", error));
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
