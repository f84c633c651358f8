// ModelNode and the model folder: layout selection by version, the material rules, skinning by an
// own or a shared skeleton, playback routing, and what broken folders give.
#include <gtest/gtest.h>

#include <chrono>
#include <glm/gtc/quaternion.hpp>

#include "model_fixture.h"
#include "platform/meshfile/mesh_file.h"
#include "render/model/model_node.h"
#include "testing/bounded_run.h"

namespace glimmora::render {
namespace {

// Spliced into each entry by Entry. Its max corner (0.5, 1, 0.5) comes back below as the model's
// bind-box maximum and, since min is its negation, as the half extent of the physics box.
constexpr const char* kBox = R"("boundingbox": {"min": [-0.5, -1, -0.5], "max": [0.5, 1, 0.5]})";

// Builds the JSON text of one mesh entry by plain concatenation, so name is not escaped, material
// must be a complete JSON value, and extra must be bare members without a leading comma.
// Entry("box.mesh") gives a name, an empty material object and the bounding box.
std::string Entry(const std::string& name, const std::string& extra = "",
                  const std::string& material = "{}") {
  // The separator is written only together with extra; otherwise an entry without extras would end
  // in a comma, which JSON does not allow.
  return R"({"name": ")" + name + R"(", "material": )" + material + ", " + kBox +
         (extra.empty() ? "" : ", " + extra) + "}";
}

// An unrecognised version does not fail the load: it leaves version empty and the one mesh still
// gets its node.
TEST_F(ModelTest, VersionSelectsTheLayoutAndFourIsRecordedAsThree) {
  struct Case {
    const char* version;
    // The version text is pasted raw into the config, so the last row is the JSON string "3"
    // rather than the number, and it counts as unrecognised.
    std::optional<int> recorded;
  } cases[] = {
      {"2", 2}, {"3", 3}, {"4", 3}, {"1", std::nullopt}, {"5", std::nullopt}, {"\"3\"", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string meshes = "[" + Entry("box.mesh") + "]";
    ModelNode model;
    ASSERT_TRUE(model.CreateResource(
        Config(std::string(R"({"version": )") + c.version + R"(, "meshes": )" + meshes + "}")));
    EXPECT_EQ(model.version, c.recorded);
    EXPECT_EQ(model.nodes.size(), 1u);
    model.Destroy();
  }
}

// Works through the name ChooseMaterial puts together. A default replaces nl_simple,
// metallic-roughness replaces the default with pbr, skinning then adds the bone count and "matrix"
// or "dual", and alpha mode 1 adds "_t". A reflection replaces the whole result.
TEST_F(ModelTest, MaterialRulesOverrideOneAnotherInOrder) {
  ModelFolder v1, v2;
  v2.version = 2;
  v2.hasSkeletonMember = true;
  // Positional shorthand for the table: metallic-roughness, bone count, alpha mode, reflection,
  // animation, scale. An empty brace leaves an optional unset, which is what the rules test for.
  auto entry = [](std::optional<std::string> mr, std::optional<double> bones, int alpha,
                  std::optional<std::string> reflection, std::optional<std::string> animation, bool scale) {
    ModelMeshEntry e;
    e.metallicroughness = std::move(mr);
    e.maxbonecnt = bones;
    e.alphamode = alpha;
    e.reflection = std::move(reflection);
    e.animation = std::move(animation);
    e.hasscale = scale;
    return e;
  };
  const std::string dir = "comm:documents/material/";
  struct Case {
    const char* name;
    // Held by reference, so v1 and v2 must outlive the table and keep their values while the rows
    // run.
    const ModelFolder& folder;
    ModelMeshEntry e;
    std::optional<std::string> def;
    std::string want;
  } cases[] = {
      {"plain", v1, entry({}, {}, 0, {}, {}, false), {}, dir + "nl_simple.material"},
      {"plain with a default", v1, entry({}, {}, 0, {}, {}, false), "occluder.material", "occluder.material"},
      {"metallic-roughness", v1, entry("mr.png", {}, 0, {}, {}, false), "occluder.material",
       dir + "pbr.material"},
      {"v1 animated with scale",
       v1,
       entry({}, 60, 0, {}, "a.animation", true),
       {},
       dir + "nl_skeleton60bmatrix.material"},
      {"v1 bones without animation", v1, entry({}, 60, 0, {}, {}, false), {}, dir + "nl_simple.material"},
      {"v2 transparent, no scale",
       v2,
       entry({}, 60, 1, {}, {}, false),
       {},
       dir + "nl_skeleton60bdual_t.material"},
      {"v2 pbr skinned", v2, entry("mr.png", 30, 0, {}, {}, false), {}, dir + "pbr_skeleton30bdual.material"},
      {"reflection over pbr and skin",
       v2,
       entry("mr.png", 30, 0, "r.png", {}, false),
       {},
       dir + "nl_reflection.material"},
  };
  // EXPECT with the row's name lets the remaining rows run after a mismatch.
  for (const Case& c : cases) EXPECT_EQ(ChooseMaterial(c.folder, c.e, c.def), c.want) << c.name;
  // The entry passed below has hasscale false, yet the result is a matrix material: in the second
  // layout the scale flag is taken from the folder. The work is done on a copy because the table
  // still refers to v2.
  ModelFolder scaled = v2;
  scaled.hasScale = true;
  EXPECT_EQ(ChooseMaterial(scaled, entry("mr.png", 90, 1, {}, {}, false), {}),
            dir + "pbr_skeleton90bmatrix_t.material");
}

// Without a version the skeleton belongs to the mesh entry. One of the two entries is animated, so
// there is one skin component, bound to that mesh's own skeleton, and the joint queries on the
// model have nothing to answer from.
TEST_F(ModelTest, FirstLayoutSkinsAnimatedEntriesWithTheirOwnSkeleton) {
  const std::string meshes =
      "[" + Entry("box_skinned.mesh", R"("animation": "bend.animation", "skeleton": "box.skeleton",
                                   "framecount": 60, "maxbonecnt": 60, "hasscale": false)") +
      ", " + Entry("box.mesh") + "]";
  ModelNode model;
  ASSERT_TRUE(model.CreateResource(Config(R"({"meshes": )" + meshes + "}")));
  EXPECT_FALSE(model.version);
  ASSERT_EQ(model.nodes.size(), 2u);
  EXPECT_TRUE(model.isSkined);
  ASSERT_EQ(model.skincoms.size(), 1u);
  auto skinned = model.GetMeshNode("box_skinned.mesh");
  ASSERT_TRUE(skinned && skinned->skeleton);
  EXPECT_EQ(model.skincoms[0]->GetSkeleton(), skinned->skeleton);
  EXPECT_EQ(skinned->render->GetMaterial(1)->GetPath(),
            "comm:documents/material/nl_skeleton60bdual.material");
  EXPECT_EQ(model.GetFrameCount(), 60);
  model.Play();
  // The static mesh already answers AS_STOP here, so one playing mesh is enough to make the model
  // answer AS_PLAYING.
  EXPECT_EQ(model.UpdateAnimation(0.5), tamrixcore::AS_PLAYING);
  // The static mesh answers AS_STOP, so once the clip has ended the model answers AS_STOP.
  EXPECT_EQ(model.UpdateAnimation(5.0), tamrixcore::AS_STOP);
  // Asked directly, with a step of zero, the skinned mesh is done. The AS_STOP above therefore
  // came from the static mesh, which outranks AS_DONE when the answers are combined.
  EXPECT_EQ(skinned->UpdateAnimation(0), tamrixcore::AS_DONE);
  EXPECT_FALSE(model.GetJoint("tip"));  // no shared skeleton: nothing
  EXPECT_FALSE(model.GetJointNames());
  EXPECT_EQ(model.GetBindBox().max, maths::vector3(0.5f, 1, 0.5f));
}

// One skeleton node under the model serves the meshes. The entry with maxbonecnt gets a skin
// component bound to it, the other stays static, and frame count, interval and joint calls go to
// the shared node.
TEST_F(ModelTest, SharedSkeletonOfTheSecondLayoutDrivesEveryMeshWithMaxBones) {
  const std::string config = R"({"version": 2, "skeleton": {"name": "box.skeleton",
      "animation": {"name": "bend.animation", "hasscale": true, "framecount": 60}}, "meshes": [)" +
                             Entry("box_skinned.mesh", R"("maxbonecnt": 60)") + ", " + Entry("./box.mesh") +
                             "]}";
  ModelNode model;
  ASSERT_TRUE(model.CreateResource(Config(config)));
  EXPECT_EQ(model.version, 2);
  ASSERT_TRUE(model.skeletonNode);
  EXPECT_EQ(model.skeletonNode->node->GetParent(), model.node);
  ASSERT_EQ(model.skincoms.size(), 1u);
  EXPECT_EQ(model.skincoms[0]->GetSkeleton(), model.skeletonNode->skeleton);
  // The skeleton animation's hasscale reaches both the skin component and the material choice,
  // hence "matrix" in the name below. The two have to agree.
  EXPECT_TRUE(model.skincoms[0]->HasScale);
  EXPECT_EQ(model.GetMeshNode("box_skinned.mesh")->render->GetMaterial(1)->GetPath(),
            "comm:documents/material/nl_skeleton60bmatrix.material");
  EXPECT_NE(model.GetMeshNode("./box.mesh"), nullptr);
  EXPECT_EQ(model.GetMeshNode(File("box.mesh")), nullptr);  // by the name as written only
  EXPECT_EQ(model.GetFrameCount(), 60);
  // With a framecount of 60 the last frame is 59, so -5 to 1000 is clamped to 0 to 59.
  model.SetAnimationInterval(-5, 1000);
  EXPECT_EQ(model.skeletonNode->animation->GetAnimationInterval(), std::make_pair(0.0, 59.0));
  EXPECT_EQ(model.GetJointNames(), (std::vector<std::string>{"root", "tip"}));
  EXPECT_TRUE(model.GetJoint("tip"));
  EXPECT_EQ(model.CreateJoint("tip", 0, 90), true);
}

// The skeleton member alone selects the skinned material and sets isSkined, although no skeleton
// node or skin component is made. Code that sees isSkined must not assume that skincoms has an
// element.
TEST_F(ModelTest, EmptySkeletonNameInTheSecondLayoutGivesDualMaterialNoSkinAndMeshWisePlayback) {
  const std::string config = R"({"version": 2, "skeleton": {"name": ""}, "meshes": [)" +
                             Entry("box_skinned.mesh", R"("maxbonecnt": 60)") + "]}";
  ModelNode model;
  ASSERT_TRUE(model.CreateResource(Config(config)));
  EXPECT_FALSE(model.skeletonNode);
  EXPECT_TRUE(model.skincoms.empty());
  EXPECT_TRUE(model.isSkined);
  EXPECT_EQ(model.GetMeshNode("box_skinned.mesh")->render->GetMaterial(1)->GetPath(),
            "comm:documents/material/nl_skeleton60bdual.material");
  // With no shared skeleton the call goes to the meshes, and a mesh without an animation answers
  // AS_STOP and counts no frames.
  EXPECT_EQ(model.UpdateAnimation(1), tamrixcore::AS_STOP);
  EXPECT_EQ(model.GetFrameCount(), 0);
}

// Here the animations form a list and the scale flag sits in its own "scale" member. The same
// config runs as versions 3 and 4, and both must be recorded and logged as 3.
TEST_F(ModelTest, ThirdLayoutLogsEveryMeshAndReadsItsAnimationList) {
  for (const char* version : {"3", "4"}) {
    SCOPED_TRACE(version);
    const std::string config = std::string(R"({"version": )") + version +
                               R"(, "outline": {"material": "comm:documents/material/nl_outline.material",
        "color": [0, 0, 0, 1], "width": 0.02},
        "skeleton": {"name": "box.skeleton", "animation": [{"name": "bend.animation", "framecount": 60}],
                     "originalani": {"original": "x"}, "scale": {"hasscale": false}}, "meshes": [)" +
                               Entry("box_skinned.mesh", R"("maxbonecnt": 60)") + ", " + Entry("box.mesh") +
                               "]}";
    // Made anew in each round, so the counts of two below are one line for each of the two meshes
    // of that round.
    corelib::LogCapture log;
    ModelNode model;
    ASSERT_TRUE(model.CreateResource(Config(config)));
    EXPECT_EQ(model.version, 3);
    EXPECT_EQ(log.Count("CREATE RESOURCE 3"), 2u);
    EXPECT_EQ(log.Count("nl_outline.material"), 2u);
    ASSERT_TRUE(model.skeletonNode && model.skeletonNode->animation);
    EXPECT_FALSE(model.skincoms[0]->HasScale);
    // Every mesh takes the top-level outline as its second material.
    EXPECT_EQ(model.GetMeshNode("box.mesh")->render->MaterialEntities().size(), 2u);
    model.Destroy();
  }
}

// A failed CreateResource does not always leave an empty model: a missing config adds no node, but
// a mesh that fails to load leaves the nodes of the whole list in place.
TEST_F(ModelTest, MissingConfigFailsWithNoMeshAndABrokenMeshStopsTheLaterCreations) {
  corelib::LogCapture log;
  ModelNode missing;
  EXPECT_FALSE(missing.CreateResource(File("nothing")));
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "json file:" + File("nothing") + "/config.json not exist"));
  EXPECT_TRUE(missing.nodes.empty());

  std::string error;
  // Sixteen bytes of value 7 serve as a file that exists but cannot be read as a mesh.
  ASSERT_TRUE(meshfile::WriteFileBytes(File("cut.mesh"), std::vector<std::uint8_t>(16, 7), error));
  ModelNode broken;
  EXPECT_FALSE(
      broken.CreateResource(Config(R"({"meshes": [)" + Entry("cut.mesh") + ", " + Entry("box.mesh") + "]}")));
  // Both nodes are present because they are made and attached before the meshes are created one
  // after another. The failure of cut.mesh ends that second step before box.mesh is reached.
  ASSERT_EQ(broken.nodes.size(), 2u);
  EXPECT_FALSE(broken.GetMeshNode("box.mesh")->render->isReady());  // made and attached, not created
  EXPECT_EQ(broken.GetMeshNode("box.mesh")->node->GetParent(), broken.node);
}

TEST_F(ModelTest, RenderOperationsReachEveryMeshAndPhysicsShapesFollowTheBindBox) {
  ModelNode model;
  ASSERT_TRUE(model.CreateResource(
      Config(R"({"meshes": [)" + Entry("box.mesh") + ", " + Entry("box_skinned.mesh") + "]}")));
  model.SetShadowCaster(true);  // the first call is always forwarded
  for (const auto& [name, mesh] : model.nodes)
    EXPECT_TRUE(mesh->IsRenderProperty(tamrixcore::RP_SHADOW_CASTER));
  // Clears the flag on one mesh behind the model's back. The model compares the next call with the
  // value it remembers, not with the meshes, so the flag stays cleared.
  model.GetMeshNode("box.mesh")->render->EraseRenderProperty(tamrixcore::RP_SHADOW_CASTER);
  model.SetShadowCaster(true);  // the same value again: not forwarded
  EXPECT_FALSE(model.GetMeshNode("box.mesh")->IsRenderProperty(tamrixcore::RP_SHADOW_CASTER));
  model.SetSequence(7);
  for (const auto& [name, mesh] : model.nodes) EXPECT_EQ(mesh->GetSequence(), 7);

  corelib::LogCapture log;
  // A mesh shape needs a model of exactly one mesh node. With two it is refused, and rigid stays
  // unset, so the box request that follows can still succeed.
  model.RigidBodyComponent(tamrixcore::CST_MESH, 1);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Physic component only support one mesh node model!"));
  EXPECT_FALSE(model.rigid);
  model.RigidBodyComponent(tamrixcore::CST_BOX, 1);
  ASSERT_TRUE(model.rigid);
  EXPECT_EQ(model.rigid->GetCollisionShape().halfExtent, maths::vector3(0.5f, 1, 0.5f));
  auto first = model.rigid;
  // An existing rigid body is kept, so asking for a sphere does not change the box shape.
  model.RigidBodyComponent(tamrixcore::CST_SPHERE, 1);
  EXPECT_EQ(model.rigid, first);
}

// The fourth argument of CreateResource names a second model folder whose skeleton and animation
// drive this one. Names in its config resolve against that folder, hence the "../" in front of the
// shared files.
TEST_F(ModelTest, RetargetFolderDrivesTheSharedSkeletonWithItsAnimation) {
  folder.Write("dancer/config.json", R"({"version": 2, "skeleton": {"name": "../box.skeleton",
      "animation": {"name": "../bend.animation", "hasscale": false, "framecount": 60}}, "meshes": []})");
  const std::string config = R"({"version": 2, "skeleton": {"name": "box.skeleton"}, "meshes": [)" +
                             Entry("box_skinned.mesh", R"("maxbonecnt": 60)") + "]}";
  ModelNode model;
  ASSERT_TRUE(model.CreateResource(Config(config), std::nullopt, tamrixcore::MU_STATIC, File("dancer")));
  ASSERT_TRUE(model.skeletonNode);
  // The model has no animation component of its own, so the 60 frames reported below are those of
  // the dancer folder.
  EXPECT_EQ(model.skeletonNode->animation, nullptr);
  EXPECT_EQ(model.GetFrameCount(), 60);
  auto tip = model.GetJoint("tip");
  ASSERT_TRUE(tip);
  model.skeletonNode->skeleton->Update(1.0);  // the retarget plays on the skeleton's own update
  // The bound of 0.5 radians, about 29 degrees, merely shows that the joint has clearly turned
  // after one second.
  EXPECT_GT(glm::angle(tip->trans->GetLocalRotation()), 0.5f);

  ModelNode follower;
  ASSERT_TRUE(follower.CreateResource(Config(config)));
  // The other route to the same link: an already loaded model is added as a source, which gives
  // the follower's skeleton one retarget.
  follower.AddRetarget(model);
  ASSERT_EQ(follower.skeletonNode->skeleton->GetRetargets().size(), 1u);
}

TEST_F(ModelTest, MeshWisePlaybackAnswersErrorBeforePlayingAndDoneOnlyWhenEveryMeshIsDone) {
  const std::string animated = R"("animation": "bend.animation", "skeleton": "box.skeleton", "framecount": 60,
                                  "maxbonecnt": 60)";
  ModelNode done;
  // Both entries are animated, unlike in the first-layout test, so no static mesh turns the final
  // answer into AS_STOP.
  ASSERT_TRUE(done.CreateResource(Config(R"({"meshes": [)" + Entry("box_skinned.mesh", animated) + ", " +
                                         Entry("box.mesh", animated) + "]}")));
  done.Play();
  EXPECT_EQ(done.UpdateAnimation(0.5), tamrixcore::AS_PLAYING);
  EXPECT_EQ(done.UpdateAnimation(5.0), tamrixcore::AS_DONE);

  // A key-frame file that cannot be read leaves a clip of no frames, whose play is an error.
  corelib::LogCapture log;
  const std::string broken = R"("animation": "none.animation", "skeleton": "box.skeleton", "framecount": 60,
                                "maxbonecnt": 60)";
  ModelNode failing;
  // Creation fails, but the node remains usable enough for Play and UpdateAnimation to be called
  // and to report the error.
  EXPECT_FALSE(failing.CreateResource(Config(R"({"meshes": [)" + Entry("box_skinned.mesh", broken) + "]}")));
  failing.Play();
  EXPECT_EQ(failing.UpdateAnimation(0.5), tamrixcore::AS_ERROR);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "none.animation"));
}

// `count` entries that all name box.mesh.
std::string SameMesh(std::int64_t count) {
  std::string list = "[";
  // The comma goes in front of each entry but the first, so a count of 0 gives a valid empty list.
  for (std::int64_t i = 0; i < count; ++i) list += (i ? ", " : "") + Entry("box.mesh");
  return list + "]";
}

// The bound counts the entries a config lists, not the distinct names, and it applies before any
// node is made.
TEST_F(ModelTest, AFolderNamingMoreMeshesThanTheBoundIsRefusedBeforeAnyLoads) {
  const std::string many = SameMesh(5000);
  // The second config has no "meshes" member and keeps its list under "parts", so the count must
  // cover that form too.
  const std::string layouts[] = {
      R"({"meshes": )" + many + "}", R"({"parts": )" + many + R"(, "more": [])" + "}",
      R"({"version": 2, "meshes": )" + many + "}", R"({"version": 3, "meshes": )" + many + "}"};
  for (const std::string& config : layouts) {
    // The config is about half a megabyte long; its first 24 characters are enough to tell the
    // layouts apart.
    SCOPED_TRACE(config.substr(0, 24));
    corelib::LogCapture log;
    // The model is local to the lambda, so the time limit covers its destruction as well as the
    // refusal.
    glimmora::testing::FinishWithin(std::chrono::seconds(120), [&] {
      ModelNode model;
      EXPECT_FALSE(model.CreateResource(Config(config)));
      EXPECT_TRUE(model.nodes.empty());
    });
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "names 5000 meshes, more than 256"));
  }
  // A list of exactly kMostModelMeshes entries still loads: the bound is inclusive.
  ModelNode bounded;
  EXPECT_TRUE(
      bounded.CreateResource(Config(R"({"version": 2, "meshes": )" + SameMesh(kMostModelMeshes) + "}")));
  EXPECT_EQ(bounded.nodes.size(), 1u);  // one node a name
}

}  // namespace
}  // namespace glimmora::render
