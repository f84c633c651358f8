// The soft-body loader as the facade reaches it: a skirt proxy item (tests/data/avatar/pkg/top/
// skirt.json, tools/authoring/avatar_package.py) loaded with the default skeleton, then its physics
// file, with the runtime's node manager answering the proxy and the skeleton node (and once a
// script's table in its place). Variants of the baked file are written into a copy of the package in
// a temporary folder. Frames are the facade's Update: the node manager steps the default scene's
// world by (1/30, 20, 1/300), then runs every soft body's update.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "avatar/halvine3d/bullet_loader.h"
#include "avatar/halvine3d/bullet_node.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/model/item_node_value.h"
#include "avatar/halvine3d/model/mesh_node.h"
#include "avatar/halvine3d/model/skeleton_node_value.h"
#include "avatar/halvine3d/node_manager.h"
#include "avatar/halvine3d/receivers.h"
#include "core/json/orvel_json.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

namespace fs = std::filesystem;
using tamrixcore::SoftBodyComponent;

// Gives 3 * 8 = 24 vertices, numbered ring by ring: vertex v is in ring v / 8 at side v % 8.
// Vertices 0 to 7 are the anchored top ring and 16 to 23 the hem.
constexpr int kRingSides = 8, kRings = 3;
const std::string kSkirtData = std::string(GLIMMORA_TEST_DATA) + "/avatar/pkg/top";

// The baked file of the package, with one key replaced (or removed, for an empty value).
std::string Baked(const std::string& replaced = {}, const std::string& with = {}) {
  // Values are raw JSON text, where ZN and ADJ mark the places for the generated arrays. In "bind"
  // the key is a joint number and the value a vertex, so joints 14 and 15 go to hem vertices 17
  // and 21. In "anchor" each joint name holds a map from vertex to strength.
  std::map<std::string, std::string> keys{
      {"param", R"({"mass": 1.0, "Magin": 0.01, "Piterations": 2, "Stiffness": 0.1})"},
      {"inverse", R"({"znormal": ZN, "adjinfo": ADJ, "bind": {"14": 17, "15": 21}})"},
      {"anchor", R"({"m_avg_Pelvis": {"0": 1, "1": 1, "2": 1, "3": 1, "4": 1, "5": 1, "6": 1, "7": 1}})"},
  };
  // Assigning through the map also adds keys that the defaults lack, which is how a test supplies
  // "collision".
  if (!replaced.empty()) keys[replaced] = with;
  std::string znormals = "[", adjacent = "[";
  for (int v = 0; v < kRings * kRingSides; ++v) {
    znormals += std::string(v ? "," : "") + "[0, -1, 0]";
    // The neighbour is the next vertex of the same ring, wrapping at its end: 17 gives 16 + 18 % 8
    // = 18, and 23 gives 16 + 24 % 8 = 16.
    adjacent +=
        std::string(v ? "," : "") + std::to_string((v / kRingSides) * kRingSides + (v + 1) % kRingSides);
  }
  std::string text = "{";
  for (const auto& [key, value] : keys) {
    // Skipping the entry leaves the key out of the file altogether, so a test can load without a
    // block instead of with an empty one.
    if (value.empty()) continue;
    std::string entry = value;
    // The arrays were built without their closing bracket, so it is added here. An entry without a
    // marker passes through unchanged.
    if (const auto at = entry.find("ZN"); at != std::string::npos) entry.replace(at, 2, znormals + "]");
    if (const auto at = entry.find("ADJ"); at != std::string::npos) entry.replace(at, 3, adjacent + "]");
    // At the first written entry the text is just the opening brace, so its size is 1 and no comma
    // is put in. Counting text instead of keys keeps this right when the first key was skipped.
    text += std::string(text.size() > 1 ? "," : "") + "\"" + key + "\": " + entry;
  }
  return text + "}";
}

class SoftBodyTest : public ::testing::Test {
 protected:
  SoftBodyTest()
      : runtime_(runtime::Current()),
        files_(runtime_.Get<corelib::IFileSystem>()),
        facade_(runtime_.Get<halvine3D>()),
        observer_(runtime_.Get<EventObserver>()) {
    files_.SetRoot("test:", std::string(GLIMMORA_TEST_DATA) + "/avatar");
    fs::copy_file(kSkirtData + "/skirt.mesh", package_ / "skirt.mesh");
    fs::copy_file(kSkirtData + "/skirt.json", package_ / "skirt.json");
    // This event is how the tests learn what was built, as the facade's own result does not tell.
    // Its first argument is the new soft body, and keeping it in built_ also keeps it alive for
    // the test.
    observer_.Register("OnCreatePhysicsFinished", [this](const value::Values& p) {
      built_.push_back(value::Arg(p, 0).asHandleOf<Bulletnode>());
    });
  }

  // The skirt item, then the default skeleton.
  void LoadAvatar(bool skeleton = true) {
    // A failed ASSERT returns from this helper only: the skeleton is then not loaded, but the
    // calling test carries on.
    ASSERT_TRUE(facade_.LoadResource(package_ / "skirt.json"));
    if (skeleton) facade_.LoadSkeleton(false);
  }
  // A physics file of the copied package naming a baked file, and the soft body it built (or null).
  std::shared_ptr<Bulletnode> LoadPhysics(const std::string& baked,
                                          const std::string& physicsPath = "ress:skirt.softbody",
                                          const std::string& mesh = "Skirt", int index = 1) {
    // A proxy becomes one soft body: each load takes a fresh skirt item.
    EXPECT_TRUE(facade_.LoadResource(package_ / "skirt.json"));
    // The baked file has to be in place before the facade reads the physics file that names it.
    // Each call overwrites both files, so nothing carries over from the previous variant.
    package_.Write("skirt.softbody", baked);
    const std::string file = package_.Write(
        "physics.json", R"({"Halvine3D": {"Version": "1.0", "physics": ")" + physicsPath + R"(", "mesh": ")" +
                            mesh + R"(", "meshidx": )" + std::to_string(index) + "}}");
    // Emptied so that a load that builds nothing gives null and not the body of an earlier load.
    // The facade returns true in both cases, so callers must judge by the pointer.
    built_.clear();
    EXPECT_TRUE(facade_.LoadPhysics(file));
    return built_.empty() ? nullptr : built_.back();
  }
  std::shared_ptr<SkeletonNode> Skeleton() const { return manager_.skeletonNode; }
  // Looks the mesh up anew at each call. A test that needs the same proxy later must hold on to
  // the pointer, because LoadPhysics loads another skirt item. The cast gives null if the node is
  // not a MeshNode.
  MeshNodePtr Proxy() const { return std::dynamic_pointer_cast<MeshNode>(manager_.GetMeshNode("Skirt", 1)); }
  // Goes through the scene of the soft body's node, so the node must still belong to one when this
  // is called.
  std::shared_ptr<tamrixcore::PhysicsWorld> World(const Bulletnode& soft) const {
    return soft.NativeNode()->GetHostScene()->GetPhysicWorld();
  }
  // The node manager's frame (the world's step, then every soft body's update), through the facade.
  void Frames(int frames) {
    // One frame is 1/30 of a second, so Frames(30) simulates one second.
    for (int i = 0; i < frames; ++i) facade_.Update(value::Num(1.0 / 30.0));
  }
  // Returns a copy, so a snapshot taken before some frames is unaffected by them and can be
  // compared with a later one.
  std::vector<maths::vector3> Vertices(const Bulletnode& soft) const {
    return *soft.VertexStream()->GetVertexData();
  }

  runtime::Runtime& runtime_;
  corelib::IFileSystem& files_;
  halvine3D& facade_;
  EventObserver& observer_;
  glimmora::testing::TempDir package_;
  // Initialised through facade_, which must therefore stay declared above it. It goes on naming
  // the runtime's own manager even after a test puts a script's table in its place.
  NodeManager& manager_ = *NodeManagerOf(facade_.GetNodeMgr());
  std::vector<std::shared_ptr<Bulletnode>> built_;
};

TEST_F(SoftBodyTest, ThePackagedSkirtIsBuiltAnnouncedAndHidden) {
  ASSERT_TRUE(facade_.LoadResource("test:pkg/top/skirt.json"));
  facade_.LoadSkeleton(false);
  EXPECT_TRUE(facade_.LoadPhysics("test:pkg/top/skirt_physics.json"));
  // Has to be an ASSERT, since the next line indexes the list.
  ASSERT_EQ(built_.size(), 1u);
  const Bulletnode& soft = *built_[0];
  ASSERT_TRUE(soft.GetSoftBody() && soft.GetSoftBody()->IsReady());
  EXPECT_EQ(soft.GetSoftBody()->PointCount(), static_cast<std::size_t>(kRings * kRingSides));
  EXPECT_EQ(soft.InverseSkin()->PairCount(), 2u);
  EXPECT_EQ(soft.AnchorBodies().size(), 1u);
  EXPECT_EQ(soft.MeshShape()->GetCollisionShape().type, tamrixcore::CST_MESH);
  // The soft body sits on the proxy's own node; no second node is made for it.
  EXPECT_EQ(soft.NativeNode(), Proxy()->node);
  EXPECT_EQ(soft.Skeleton(), Skeleton());
  EXPECT_FALSE(Proxy()->IsRenderProperty(tamrixcore::RP_SHOW));

  // Scripts (and the node manager) reach its update and its soft body through its class.
  const value::ClassTable& classes = runtime_.Get<value::ClassTable>();
  const value::Value self(std::static_pointer_cast<value::NativeObject>(built_[0]));
  const value::FunctionPtr update = classes.FindOperation(*built_[0], "update");
  const value::FunctionPtr get = classes.FindOperation(*built_[0], "GetSoftBody");
  ASSERT_TRUE(update && get);
  // No frame runs between the two readings, so a higher revision can only come from the update
  // called by hand, not from a world step.
  const std::uint64_t revision = soft.VertexStream()->Revision();
  update->body({self});
  EXPECT_GT(soft.VertexStream()->Revision(), revision);
  EXPECT_EQ(get->body({self}), value::Values{value::Value(soft.GetSoftBody())});
}

TEST_F(SoftBodyTest, ParametersApplyInTheirOrderAndConstraintsAreAlwaysShuffled) {
  LoadAvatar();
  // The expected values are in the order margin, kDF, kKHR, stiffness, kMT, kVC, piterations,
  // clusters, volumeMatching, poseMatching. PoseMatch fills kMT and VolumeMatch kVC; in the second
  // case both 0.3 and 0.4 stay, but only volumeMatching is on. The key KCH lands in kKHR.
  const struct {
    const char* param;
    SoftBodyComponent::Settings expected;
  } cases[] = {
      // Bullet's defaults: margin 0.25, kDF 0.2, kKHR 0.1, stiffness 1, one position iteration.
      {R"({"mass": 2})", {0.25, 0.2, 0.1, 1.0, 0.0, 0.0, 1, 0, false, false}},
      // The later key wins the matching mode; both coefficients stay.
      {R"({"mass": 2, "PoseMatch": 0.3, "VolumeMatch": 0.4})",
       {0.25, 0.2, 0.1, 1.0, 0.3, 0.4, 1, 0, true, false}},
      {R"({"mass": 2, "PoseMatch": 0.6})", {0.25, 0.2, 0.1, 1.0, 0.6, 0.0, 1, 0, false, true}},
      {R"({"mass": 2, "Magin": 0.02, "kDF": 0.5, "KCH": 0.8, "Piterations": 6, "Stiffness": 0.4, "Clusters": 3})",
       {0.02, 0.5, 0.8, 0.4, 0.0, 0.0, 6, 3, false, false}},
  };
  for (const auto& c : cases) {
    // The case replaces the whole param block, so a key it leaves out falls back to Bullet's
    // default and not to the value in Baked, such as its Magin of 0.01.
    const auto soft = LoadPhysics(Baked("param", c.param));
    ASSERT_TRUE(soft) << c.param;
    const SoftBodyComponent::Settings s = soft->GetSoftBody()->GetSettings();
    EXPECT_NEAR(s.margin, c.expected.margin, 1e-6) << c.param;
    EXPECT_NEAR(s.kDF, c.expected.kDF, 1e-6) << c.param;
    EXPECT_NEAR(s.kKHR, c.expected.kKHR, 1e-6) << c.param;
    EXPECT_NEAR(s.stiffness, c.expected.stiffness, 1e-6) << c.param;
    EXPECT_NEAR(s.kMT, c.expected.kMT, 1e-6) << c.param;
    EXPECT_NEAR(s.kVC, c.expected.kVC, 1e-6) << c.param;
    EXPECT_EQ(s.piterations, c.expected.piterations) << c.param;
    EXPECT_EQ(s.clusters, c.expected.clusters) << c.param;
    EXPECT_EQ(s.volumeMatching, c.expected.volumeMatching) << c.param;
    EXPECT_EQ(s.poseMatching, c.expected.poseMatching) << c.param;
    EXPECT_EQ(soft->GetSoftBody()->RandomizeCount(), 1) << c.param;
    // Compares only whether there are clusters at all: the number in the file is a request, and
    // the count that results need not equal 3.
    EXPECT_EQ(soft->GetSoftBody()->ClusterCount() > 0, c.expected.clusters > 0) << c.param;
    EXPECT_FALSE(soft->GetSoftBody()->IsDebugEnabled()) << c.param;
  }
  // Debugging is switched on by the key being there: even false enables it, while the cases above,
  // which lack the key, leave it off.
  EXPECT_TRUE(LoadPhysics(Baked("param", R"({"mass": 1, "Debug": false})"))->GetSoftBody()->IsDebugEnabled());
}

TEST_F(SoftBodyTest, AnAnchorGroupIsOneKinematicBoxOnItsJointHoldingItsVertices) {
  LoadAvatar();
  // Two vertices under one joint must share a single body. Vertex 17 is in the hem, so an anchor
  // is not limited to the top ring, and the unequal strengths show that each vertex keeps its own.
  const auto soft = LoadPhysics(Baked("anchor", R"({"m_avg_Head": {"0": 0.05, "17": 0.001}})"));
  ASSERT_TRUE(soft);
  ASSERT_EQ(soft->AnchorBodies().size(), 1u);
  const auto& body = soft->AnchorBodies()[0];
  EXPECT_EQ(soft->AnchorJoints()[0]->GetName(), "m_avg_Head");
  EXPECT_EQ(body->GetHostNode(), soft->AnchorJoints()[0]);
  // A kinematic body is moved by its node and not by the simulation, so the box follows the joint
  // and gravity does not pull it. With its collisions off it holds the cloth without pushing it
  // away.
  EXPECT_TRUE(body->IsKinematic);
  EXPECT_FALSE(body->IsCollisionEnabled());
  EXPECT_EQ(body->GetCollisionShape().type, tamrixcore::CST_BOX);
  // Half extents of 0.5 make a box one unit long on each side.
  EXPECT_EQ(body->GetCollisionShape().halfExtent, maths::vector3(0.5f));
  Frames(1);
  const auto& anchors = soft->GetSoftBody()->Anchors();
  ASSERT_EQ(anchors.size(), 2u);
  // Keyed by vertex, so the check does not depend on the order in which the anchors were made. The
  // size check above rules out a duplicate that the map would hide.
  std::map<int, double> strengths;
  for (const auto& anchor : anchors) {
    // The anchor refers to its body weakly; lock gives null once the body is gone, which would
    // fail the comparison.
    EXPECT_EQ(anchor.body.lock(), body);
    EXPECT_TRUE(anchor.holding && anchor.disableCollision);
    strengths[anchor.vertex] = anchor.strength;
  }
  EXPECT_EQ(strengths, (std::map<int, double>{{0, 0.05}, {17, 0.001}}));
}

TEST_F(SoftBodyTest, GravityEndsDownwardsAndTheProxyStaysHidden) {
  LoadAvatar();
  const auto first = LoadPhysics(Baked());
  ASSERT_TRUE(first);
  // Sets a value that the loader does not use, so the -10 found below must have been written by
  // the second load. The worlds are compared as well, since a new world would prove nothing about
  // this one.
  World(*first)->SetGravity({0.0f, -3.0f, 0.0f});
  Proxy()->SetShow(false);
  // Built without anchors, which shows that setting the gravity does not depend on an anchor
  // group.
  const auto second = LoadPhysics(Baked("anchor", ""));
  ASSERT_TRUE(second);
  EXPECT_EQ(World(*second)->GetGravity(), maths::vector3(0.0f, -10.0f, 0.0f));
  EXPECT_EQ(World(*second), World(*first));
  Frames(5);
  EXPECT_FALSE(Proxy()->IsRenderProperty(tamrixcore::RP_SHOW));
}

TEST_F(SoftBodyTest, BindingSkipsJointsTheSkeletonLacksAndMissingBlocksBuildNothing) {
  LoadAvatar();
  // Joint 99 is reported and left out, while joints 14 and 15 still give their two pairs: one bad
  // entry does not cost the rest of the block or the soft body.
  corelib::LogCapture log;
  auto soft = LoadPhysics(
      Baked("inverse", R"({"znormal": ZN, "adjinfo": ADJ, "bind": {"14": 17, "99": 3, "15": 21}})"));
  ASSERT_TRUE(soft);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "ERROR,DIDN'T FIND JOINT 99"));
  EXPECT_EQ(soft->InverseSkin()->PairCount(), 2u);

  // Without the block the inverse skin still exists and is just empty, so PairCount can be called
  // on it.
  soft = LoadPhysics(Baked("inverse", ""));
  ASSERT_TRUE(soft);
  EXPECT_EQ(soft->InverseSkin()->PairCount(), 0u);
  soft = LoadPhysics(Baked("anchor", ""));
  ASSERT_TRUE(soft);
  EXPECT_TRUE(soft->AnchorBodies().empty());
  EXPECT_TRUE(soft->GetSoftBody()->Anchors().empty());
  // A group on a joint the skeleton lacks is skipped; the other is built.
  soft = LoadPhysics(Baked("anchor", R"({"m_avg_Tail": {"0": 1}, "m_avg_Head": {"1": 1}})"));
  ASSERT_TRUE(soft);
  ASSERT_EQ(soft->AnchorJoints().size(), 1u);
  EXPECT_EQ(soft->AnchorJoints()[0]->GetName(), "m_avg_Head");
}

TEST_F(SoftBodyTest, LoadsThatNameNothingBuildNothing) {
  LoadAvatar(false);
  // Has to come first: the skeleton loaded on the next line stays for the rest of the test, and
  // after that this case could not be reached.
  EXPECT_FALSE(LoadPhysics(Baked())) << "before any skeleton";
  facade_.LoadSkeleton(false);
  EXPECT_FALSE(LoadPhysics(Baked(), "ress:skirt.softbody", "Hat", 1)) << "an item never loaded";
  // Mesh numbers count from one, so 2 is already past the end of an item with a single mesh.
  EXPECT_FALSE(LoadPhysics(Baked(), "ress:skirt.softbody", "Skirt", 2)) << "past the item's meshes";
  // Called directly to pass an empty value where the physics object belongs. Unlike the facade,
  // the loader itself returns false when it has nothing to build.
  Bulletloader& loader = *runtime_.Get<Receivers>().Find<Bulletloader>();
  EXPECT_FALSE(loader.LoadPhysics(value::Value(), facade_.GetNodeMgr())) << "no physics object";
  EXPECT_FALSE(LoadPhysics(Baked("param", R"({"Stiffness": 1})"))) << "no mass";
  // The refused load must leave the proxy usable, with its vertex stream still in place. The load
  // after it shows that the earlier failures do not block a valid one.
  EXPECT_TRUE(Proxy()->GetVertexStream());
  EXPECT_TRUE(LoadPhysics(Baked()));
}

TEST_F(SoftBodyTest, AProxyBecomesOneSoftBodyAndADeletedOneIsLeftAlone) {
  LoadAvatar();
  const auto soft = LoadPhysics(Baked());
  ASSERT_TRUE(soft);
  // Held so that the second attempt gets this very mesh. Going through LoadPhysics would load a
  // fresh item and never meet the refusal.
  const MeshNodePtr proxy = Proxy();
  {
    corelib::LogCapture log;
    Bulletnode again(runtime_.Get<core::OrvelJson>());
    EXPECT_FALSE(again.Initialize("ress:skirt.softbody", proxy, Skeleton()));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "a soft body already"));
    EXPECT_EQ(again.GetSoftBody(), nullptr);
  }
  // Taken before the deletion, because World finds it through the node's scene, which the node is
  // about to leave.
  const std::shared_ptr<tamrixcore::PhysicsWorld> world = World(*soft);
  const std::vector<maths::vector3> before = Vertices(*soft);
  proxy->node->GetHostScene()->DeleteNode(proxy->node);
  EXPECT_TRUE(world->SoftBodies().empty());
  // The soft body object is still held by soft and built_, so the frames run while it exists
  // without its node. Its update must then leave the vertices as they were.
  Frames(3);
  EXPECT_EQ(Vertices(*soft), before);
}

// Another node manager (a script's table) answers through its members GetMeshNode and skeletonNode.
TEST_F(SoftBodyTest, AScriptsNodeManagerAnswersThroughItsMembers) {
  LoadAvatar();
  // Fetched while the runtime's manager still answers; the script's function then hands back this
  // same proxy whatever it is asked for.
  const MeshNodePtr proxy = Proxy();
  value::TablePtr script = value::Table::Make();
  script->rawset("skeletonNode", manager_.SkeletonValue(manager_.skeletonNode));
  std::vector<std::string> asked;
  // The item name and mesh number are read from places 1 and 2 of the arguments, not from 0.
  // std::to_string writes a floating-point number with six decimals, hence "1.000000" in the check
  // at the end.
  script->rawset(
      "GetMeshNode", value::Value(value::MakeFunction("GetMeshNode", [&](const value::Values& a) {
        asked.push_back(*value::Arg(a, 1).asString() + " " + std::to_string(*value::Arg(a, 2).asNumber()));
        return value::Values{value::Value(proxy)};
      })));
  // From here on the loader asks the table, so this must come before the load. The files are
  // written by hand because the LoadPhysics helper would load another skirt item, and this test
  // needs the proxy taken above.
  runtime_.Get<Receivers>().SetNodeManager(value::Value(script));
  package_.Write("skirt.softbody", Baked());
  built_.clear();
  EXPECT_TRUE(facade_.LoadPhysics(
      package_.Write("physics.json",
                     R"({"Halvine3D": {"physics": "ress:skirt.softbody", "mesh": "Skirt", "meshidx": 1}})")));
  ASSERT_EQ(built_.size(), 1u);
  EXPECT_EQ(built_[0]->NativeNode(), proxy->node);
  EXPECT_EQ(built_[0]->Skeleton(), manager_.skeletonNode);
  // One entry means that the manager was asked once, with the name and number from the physics
  // file.
  EXPECT_EQ(asked, (std::vector<std::string>{"Skirt 1.000000"}));
}

TEST_F(SoftBodyTest, ABakedFileOutsideThePackageIsRefused) {
  LoadAvatar();
  // One path climbs out of the package with "..", the other goes through a different root. In both
  // cases the error must name the file, so the refusal can be traced.
  for (const std::string path : {"ress:../skirt.softbody", "test:pkg/top/skirt.softbody"}) {
    corelib::LogCapture log;
    EXPECT_FALSE(LoadPhysics(Baked(), path)) << path;
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "skirt.softbody")) << path;
  }
}

TEST_F(SoftBodyTest, WithoutCollisionTheDefaultFilterIsKeptAndSaid) {
  LoadAvatar();
  {
    corelib::LogCapture log;
    const auto soft = LoadPhysics(Baked());
    ASSERT_TRUE(soft);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "default collision group and mask"));
    EXPECT_EQ(soft->GetSoftBody()->GetCollisionGroup(), SoftBodyComponent::kDefaultGroup);
    EXPECT_EQ(soft->GetSoftBody()->GetCollisionMask(), SoftBodyComponent::kDefaultMask);
  }
  // Group and mask differ from each other, so swapping them while reading the block would be
  // noticed.
  const auto soft = LoadPhysics(Baked("collision", R"({"group": 4, "mask": 3})"));
  ASSERT_TRUE(soft);
  EXPECT_EQ(soft->GetSoftBody()->GetCollisionGroup(), 4);
  EXPECT_EQ(soft->GetSoftBody()->GetCollisionMask(), 3);
}

TEST_F(SoftBodyTest, ACapsuleStillReportsItsCollisionsBesideASoftBody) {
  LoadAvatar();
  const auto soft = LoadPhysics(Baked());
  ASSERT_TRUE(soft);
  tamrixcore::ScenePtr scene = soft->NativeNode()->GetHostScene();
  const auto node = [&](const maths::vector3& at) {
    tamrixcore::NodePtr n = scene->CreateNode(tamrixcore::CT_NODE);
    // The transform has to be created before the position can be set through it.
    n->CreateComponent(tamrixcore::CT_TRANSFORM);
    n->GetTransform()->SetLocalPosition(at);
    return n;
  };
  tamrixcore::NodePtr boxNode = node({5, 0, 0}), capsuleNode = node({5, 3, 0});
  auto box = std::static_pointer_cast<tamrixcore::RigidBodyComponent>(
      boxNode->CreateComponent(tamrixcore::CT_RIGID_BODY));
  // Bullet treats a body of zero mass as static, so gravity does not move the box and only the
  // capsule's position decides whether they touch.
  box->Mass = 0.0;
  auto capsule = std::static_pointer_cast<tamrixcore::ShapeColliderComponent>(
      capsuleNode->CreateComponent(tamrixcore::CT_SHAPECOLLIDER));
  const auto touched = [&] {
    bool found = false;
    // A record may list the capsule as either of its two objects, so both ids are compared.
    for (const auto& record : World(*soft)->GetCollisionRecords())
      found = found || record.objAId == capsule->GetObjectId() || record.objBId == capsule->GetObjectId();
    return found;
  };
  // With the centres 3 apart nothing touches, which shows that the later record comes from the
  // move. The move to a height of 0.2 needs a frame of its own, because the records are read from
  // the world after its step.
  Frames(1);
  EXPECT_FALSE(touched());
  capsuleNode->GetTransform()->SetLocalPosition({5, 0.2f, 0});
  Frames(1);
  EXPECT_TRUE(touched());
}

TEST_F(SoftBodyTest, TheSkirtSagsItsJointsFollowAndItsTopRingGoesWithThePelvis) {
  LoadAvatar();
  const auto soft = LoadPhysics(Baked());
  ASSERT_TRUE(soft);
  // Must be taken before the first frame, as it is the shape that the sag is measured against.
  const std::vector<maths::vector3> rest = Vertices(*soft);
  Frames(30);
  const std::vector<maths::vector3> sagged = Vertices(*soft);
  // The links stretch under the weight: every hem vertex hangs below where it rested.
  for (int v = (kRings - 1) * kRingSides; v < kRings * kRingSides; ++v)
    EXPECT_GT(rest[v].y - sagged[v].y, 1e-3f) << "hem vertex " << v;
  // Baked anchors these eight vertices to the pelvis with strength 1, so they may drift by no more
  // than 0.02 while the hem drops.
  for (int v = 0; v < kRingSides; ++v) EXPECT_NEAR(sagged[v].y, rest[v].y, 0.02f) << "anchored vertex " << v;

  // Each bound joint stands on its vertex (the proxy's node is the world frame of its stream).
  const maths::Matrix44 toWorld = soft->NativeNode()->GetTransform()->GetWorldTransform();
  for (const auto& [vertex, joint] : soft->InverseSkin()->GetPairs()) {
    // The stream holds positions local to the proxy's node, while the joints are read in world
    // space. A fourth component of 1 makes the matrix apply its translation too.
    const maths::vector3 at(toWorld * maths::vector4(sagged[static_cast<std::size_t>(vertex)], 1.0f));
    const maths::vector3 jointAt = joint->GetTransform()->GetWorldPosition();
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(jointAt[axis], at[axis], 1e-4) << "vertex " << vertex;
  }

  // The pelvis moves 0.2 to the side: the anchored ring follows.
  const tamrixcore::NodePtr pelvis = Skeleton()->skeleton->GetHostNode()->GetNodeByName("m_avg_Pelvis");
  ASSERT_TRUE(pelvis);
  const maths::vector3 from = pelvis->GetTransform()->GetWorldPosition();
  // Moving the joint moves its box, and the anchors pull the ring along. That happens inside the
  // world's steps, so the second of frames that follows gives the ring time to catch up.
  pelvis->GetTransform()->SetWorldPosition(from + maths::vector3(0.2f, 0.0f, 0.0f));
  Frames(30);
  const std::vector<maths::vector3> moved = Vertices(*soft);
  // Measured against the sagged shape and not the rest shape, so that only the pelvis's shift of
  // 0.2 counts.
  for (int v = 0; v < kRingSides; ++v)
    EXPECT_NEAR(moved[v].x - sagged[v].x, 0.2f, 0.02f) << "anchored vertex " << v;
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
