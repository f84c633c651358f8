// SkeletonNode's colliders: the default capsules on the joints, the configured ones on nodes below
// them, the maps each call rebuilds, and the correction that puts a touching tracked bone back where
// it was (previous · 1.01 - current · 0.01), also from the records of a real physics step.
#include <gtest/gtest.h>

#include <cmath>

#include "avatar/halvine3d/model/skeleton_node.h"
#include "maths/rotations.h"
#include "platform/corelib/log.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "render/nodes/default_scene.h"
#include "rig_fixture.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::halvine3d {
namespace {

using Record = tamrixcore::PhysicsWorld::CollisionRecord;

// The humanoid rig with the tracked bones under their tracked names.
const std::vector<std::pair<std::string, std::string>> kRenamed{
    {"Head", "Bip001 Head"},    {"RForeArm", "Bip001 R Forearm"}, {"LForeArm", "Bip001 L Forearm"},
    {"LCalf", "Bip001 L Calf"}, {"RCalf", "Bip001 R Calf"},       {"Spine1", "Bip001 Spine1"}};

// A name without an entry in kRenamed, such as "Hips" or "RUpperArm", comes back unchanged, so
// whole name lists can be passed through.
std::string Renamed(const std::string& name) {
  for (const auto& [from, to] : kRenamed)
    if (from == name) return to;
  return name;
}

class SkeletonCollidersTest : public RigTest {
 protected:
  // The joints are renamed before encoding, so the skeleton file itself carries the tracked names.
  // A failed write is fatal here, and the test body then does not run.
  void SetUp() override {
    RigTest::SetUp();
    meshfile::Skeleton skeleton = HumanoidSkeleton();
    for (auto& joint : skeleton.joints) joint.name = Renamed(joint.name);
    bipPath = folder / "bip.skeleton";
    std::string error;
    ASSERT_TRUE(meshfile::WriteFileBytes(bipPath, meshfile::EncodeSkeleton(skeleton), error)) << error;
  }
  // Loads the renamed file into a new node and puts it in its bind pose. The pose and spine lists
  // go through the same renaming as the file's joints; with the plain names they would ask for
  // bones the file does not have.
  std::shared_ptr<SkeletonNode> MakeBip() {
    auto node = std::make_shared<SkeletonNode>();
    std::vector<std::string> pose, spine;
    for (const auto& name : PoseBoneNames()) pose.push_back(Renamed(name));
    for (const auto& name : SpineNames()) spine.push_back(Renamed(name));
    node->SetPoseEstimateBoneNames("Hips", spine, pose);
    node->CreateResource(bipPath, 1, "", {});
    node->BindPose();
    return node;
  }
  std::string bipPath;
};

value::Value N(double x) {
  return value::Value::number(x);
}

// Builds the table of tables that AddColliders takes. Rows may differ in length, which lets a test
// mix the 7-entry and 10-entry forms with a malformed one.
value::TablePtr Rows(std::initializer_list<std::vector<value::Value>> rows) {
  value::TablePtr table = value::Table::Make();
  for (const auto& entries : rows) {
    value::TablePtr row = value::Table::Make();
    for (const value::Value& entry : entries) row->push(entry);
    table->push(value::Value(row));
  }
  return table;
}

// What one default capsule should look like; the centre is in the space of the joint's own node.
struct Default {
  std::string bone;
  float radius, height;
  maths::vector3 centre;
};

TEST_F(SkeletonCollidersTest, TheDefaultSetIsSixCapsulesOnTheJointsOwnNodes) {
  auto node = MakeBip();
  const std::vector<Default> expected{
      {"Bip001 Head", 0.1f, 0.1f, {0.08f, 0, 0}},       {"Bip001 R Forearm", 0.05f, 0.38f, {0.2f, 0, 0}},
      {"Bip001 L Forearm", 0.05f, 0.38f, {0.2f, 0, 0}}, {"Bip001 L Calf", 0.05f, 0.5f, {0.28f, 0, 0}},
      {"Bip001 R Calf", 0.05f, 0.5f, {0.28f, 0, 0}},    {"Bip001 Spine1", 0.14f, 0.35f, {-0.02f, 0, 0}}};
  // The second pass shows that AddRigidBodys starts its maps afresh: the counts stay at six, and
  // each id looked up belongs to the new collider.
  for (int pass = 0; pass < 2; ++pass) {
    node->AddRigidBodys();
    ASSERT_EQ(node->rigid.size(), 6u);
    ASSERT_EQ(node->shape.size(), 6u);
    ASSERT_EQ(node->rigidId2Name.size(), 6u);
    for (const Default& d : expected) {
      SCOPED_TRACE(d.bone);
      const auto collider = node->rigid.at(d.bone);
      // A default capsule sits directly on the joint's node, unlike a configured one, which gets a
      // node of its own below the joint.
      EXPECT_EQ(collider->GetHostNode(), node->GetJoint(d.bone)->node);
      EXPECT_EQ(collider->CapsuleAxis, 1);
      EXPECT_FLOAT_EQ(collider->CapsuleRadius, d.radius);
      EXPECT_FLOAT_EQ(collider->CapsuleHeight, d.height);
      EXPECT_EQ(collider->LocalCenter, d.centre);
      EXPECT_TRUE(collider->IsCollisionEnabled());
      EXPECT_EQ(node->shape.at(d.bone).type, tamrixcore::CST_CAPSULE);
      EXPECT_EQ(node->GetNameByID(collider->GetObjectId()), d.bone);
    }
  }
  EXPECT_EQ(node->GetNameByID(12345), std::nullopt);
  // A configured set replaces the maps; the default colliders stop colliding.
  const auto head = node->rigid.at("Bip001 Head");
  // The head collider was taken out of the map beforehand, because this call replaces the map's
  // contents and the old collider has to be inspected afterwards.
  node->AddColliders(Rows({{"RUpperArm", N(0.04), N(0.3), N(1), N(0.1), N(0), N(0)}}));
  EXPECT_EQ(node->rigid.size(), 1u);
  EXPECT_EQ(node->rigidId2Name.size(), 1u);
  EXPECT_FALSE(head->IsCollisionEnabled());
  // The id of a replaced collider no longer leads to a bone, so a late record that names it cannot
  // move one.
  EXPECT_EQ(node->GetNameByID(head->GetObjectId()), std::nullopt);
}

TEST_F(SkeletonCollidersTest, ConfiguredRowsHangOnNodesBelowTheirJoints) {
  auto node = MakeBip();
  corelib::LogCapture log;
  // Four cases in one call: seven entries, ten entries, five entries, and a well-formed row for a
  // bone the skeleton lacks. The two bad rows must not stop the good ones from being built.
  node->AddColliders(Rows({{"RUpperArm", N(0.04), N(0.3), N(2), N(0.1), N(0.02), N(-0.03)},
                           {"LUpperArm", N(0.06), N(0.25), N(3), N(0), N(0.1), N(0), N(0.3), N(-0.2), N(0.5)},
                           {"Bip001 Head", N(0.1), N(0.1), N(1), N(0.08)},
                           {"NoSuchBone", N(0.1), N(0.1), N(1), N(0), N(0), N(0)}}));
  // Rows are counted from one in the message: the third row, with five entries, is the one
  // reported.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "collider row 3"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "unkown joint with name 'NoSuchBone'"));
  // The name is listed before the joint is looked up or regardless of the result: "NoSuchBone"
  // appears although it gets no node, while the row of the wrong length leaves no name at all.
  EXPECT_EQ(node->collisionshapenames, (std::vector<std::string>{"RUpperArm", "LUpperArm", "NoSuchBone"}));
  ASSERT_EQ(node->shapeNodes.size(), 2u);
  ASSERT_EQ(node->rigid.size(), 2u);

  const auto seven = node->shapeNodes.at("RUpperArm");
  EXPECT_EQ(seven->node->GetParent(), node->GetJoint("RUpperArm")->node);
  // A unit quaternion whose w is 1 or -1 has no vector part, so this says the node of a 7-entry
  // row is not turned against its joint.
  EXPECT_NEAR(std::abs(seven->trans->GetLocalRotation().w), 1.0f, 1e-6f);
  const auto upper = node->rigid.at("RUpperArm");
  EXPECT_EQ(upper->GetHostNode(), seven->node);
  EXPECT_FLOAT_EQ(upper->CapsuleRadius, 0.04f);
  EXPECT_FLOAT_EQ(upper->CapsuleHeight, 0.3f);
  EXPECT_EQ(upper->CapsuleAxis, 2);
  EXPECT_EQ(upper->LocalCenter, maths::vector3(0.1f, 0.02f, -0.03f));

  const auto ten = node->shapeNodes.at("LUpperArm");
  EXPECT_EQ(ten->node->GetParent(), node->GetJoint("LUpperArm")->node);
  // The last three entries of a 10-entry row are angles in radians, and they turn the collider's
  // node, not the joint.
  const maths::Quaternion expected = maths::RotateXYZ({0.3f, -0.2f, 0.5f});
  EXPECT_NEAR(std::abs(glm::dot(ten->trans->GetLocalRotation(), expected)), 1.0f, 1e-5f);
  EXPECT_EQ(node->rigid.at("LUpperArm")->CapsuleAxis, 3);
}

// One run of the two-call sequence below, with or without a record for the forearm.
struct Correction {
  const char* name;
  bool collide;          // a record names the right forearm's collider
  float expectedX;       // its local x after the second call
  float storedPrevious;  // the previous x stored by the second call
};

class SkeletonCorrectionTest : public SkeletonCollidersTest,
                               public ::testing::WithParamInterface<Correction> {};

// HandleCollider compares two successive calls, so the test places the forearm, calls once to
// store that place, moves it and calls again. With a record, x goes from 1.2 to 1.0 · 1.01 - 1.2 ·
// 0.01 = 0.998; without one it stays at 1.2.
TEST_P(SkeletonCorrectionTest, ATouchingTrackedBoneGoesBack) {
  const Correction& c = GetParam();
  auto node = MakeBip();
  node->AddRigidBodys();
  const auto forearm = node->GetJoint("Bip001 R Forearm")->trans;
  const auto head = node->GetJoint("Bip001 Head")->trans;
  const maths::vector3 headAt = head->GetLocalPosition();
  forearm->SetLocalPosition({1.0f, 0, 0});
  node->HandleCollider({});
  // Positions are stored on a call without records too, one for each of the six tracked bones;
  // otherwise the first contact would have no earlier place to return to.
  EXPECT_EQ(node->rigidLpos.size(), 6u);
  forearm->SetLocalPosition({1.2f, 0, 0});
  std::vector<Record> records;
  // 999 stands for the other body; only the first id has to belong to one of this node's
  // colliders.
  if (c.collide) records.push_back({node->rigid.at("Bip001 R Forearm")->GetObjectId(), 999, {{0, 0, 0}}});
  node->HandleCollider(records);
  EXPECT_NEAR(forearm->GetLocalPosition().x, c.expectedX, 1e-5f);
  EXPECT_NEAR(node->rigidPreLpos.at("Bip001 R Forearm").x, c.storedPrevious, 1e-6f);
  // The stored current position is the corrected one, so the next call measures from where the
  // bone really is and not from where it was pushed.
  EXPECT_NEAR(node->rigidLpos.at("Bip001 R Forearm").x, c.expectedX, 1e-5f);
  // Compared exactly: a tracked bone that no record names is left alone, not rewritten with a
  // rounded value.
  EXPECT_EQ(head->GetLocalPosition(), headAt);
  EXPECT_EQ(node->rigidPreLpos.at("Bip001 Head"), headAt);
}

INSTANTIATE_TEST_SUITE_P(Records, SkeletonCorrectionTest,
                         ::testing::Values(Correction{"NoRecords", false, 1.2f, 1.0f},
                                           Correction{"Colliding", true, 0.998f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only rotations change here. The calf is tracked and has a record, so it turns back; the upper
// arm has a collider and a record too, but it is not a tracked bone and must keep its rotation.
TEST_F(SkeletonCollidersTest, TheRotationGoesBackBySlerpAndUntrackedBonesStay) {
  auto node = MakeBip();
  node->AddColliders(Rows({{"Bip001 L Calf", N(0.05), N(0.5), N(1), N(0.28), N(0), N(0)},
                           {"RUpperArm", N(0.04), N(0.3), N(1), N(0.1), N(0), N(0)}}));
  const auto calf = node->GetJoint("Bip001 L Calf")->trans;
  const auto upper = node->GetJoint("RUpperArm")->trans;
  const maths::Quaternion from = glm::angleAxis(0.2f, maths::vector3(0, 0, 1));
  const maths::Quaternion to = glm::angleAxis(0.5f, maths::vector3(0, 0, 1));
  calf->SetLocalRotation(from);
  // Stores the 0.2 radian rotation as the calf's earlier one before it is turned to 0.5.
  node->HandleCollider({});
  calf->SetLocalRotation(to);
  const maths::Quaternion upperAt = glm::angleAxis(0.7f, maths::vector3(1, 0, 0));
  upper->SetLocalRotation(upperAt);
  // The two bones stand on different sides of their records, the calf as the first object and the
  // upper arm as the second.
  const std::vector<Record> records{{node->rigid.at("Bip001 L Calf")->GetObjectId(), 7, {}},
                                    {3, node->rigid.at("RUpperArm")->GetObjectId(), {}}};
  // A slerp parameter of -0.01 runs past the starting rotation, so the calf ends slightly beyond
  // 0.2 on the side away from 0.5.
  node->HandleCollider(records);
  // slerp(0.2, 0.5, -0.01) about z: 0.2 - 0.01 * 0.3.
  EXPECT_NEAR(std::abs(glm::dot(calf->GetLocalRotation(), glm::angleAxis(0.197f, maths::vector3(0, 0, 1)))),
              1.0f, 1e-6f);
  EXPECT_NEAR(std::abs(glm::dot(upper->GetLocalRotation(), upperAt)), 1.0f, 1e-7f);
}

// A skeleton without the tracked names is no reason to stop: each lookup logs its error and
// nothing is stored for that bone.
TEST_F(SkeletonCollidersTest, ATrackedNameTheSkeletonLacksIsSkippedAfterItsError) {
  auto node = MakeSkeleton();  // the plain names: no tracked bone but none
  corelib::LogCapture log;
  node->HandleCollider({});
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "unkown joint with name 'Bip001 Head'"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "unkown joint with name 'Bip001 Spine1'"));
  EXPECT_TRUE(node->rigidLpos.empty());
}

// The same correction driven by real contacts: step and react once at rest, once with a box
// nearby, then once with the forearm moved into the box. Each reaction follows its step, since it
// works from that step's records.
TEST_F(SkeletonCollidersTest, AForearmPushedIntoABoxIsPutBack) {
  auto node = MakeBip();
  node->AddRigidBodys();
  tamrixcore::ScenePtr scene = render::GetOrCreateScene(runtime::Current(), "glimmoraScene");
  auto world = scene->GetPhysicWorld();
  const auto forearm = node->GetJoint("Bip001 R Forearm")->trans;
  const maths::vector3 rest = forearm->GetLocalPosition();
  world->Update(1.0 / 60, 1, 1.0 / 60);
  // This first reaction stores the rest position that the later correction starts from.
  node->HandleCollider(world->GetCollisionRecords());
  // A static box where the forearm's capsule is about to go.
  const maths::vector3 start = forearm->GetWorldPosition();
  tamrixcore::NodePtr boxNode = scene->CreateNode(tamrixcore::CT_NODE);
  boxNode->CreateComponent(tamrixcore::CT_TRANSFORM);
  // With a half extent of 0.3 in z, the box spans 0.3 to 0.9 in front of the forearm's start. The
  // later push of 0.35 therefore carries the joint 0.05 past its near face.
  boxNode->GetTransform()->SetLocalPosition(start + maths::vector3(0, 0, 0.6f));
  auto box = std::static_pointer_cast<tamrixcore::RigidBodyComponent>(
      boxNode->CreateComponent(tamrixcore::CT_RIGID_BODY));
  box->Mass = 0.0;
  box->SetBoxHalfExtent({1, 1, 0.3f});
  world->Update(1.0 / 60, 1, 1.0 / 60);
  node->HandleCollider(world->GetCollisionRecords());
  // Exact equality again: with the box near but not touching, the reaction must not shift the bone
  // at all.
  EXPECT_EQ(forearm->GetLocalPosition(), rest);
  // Pushed in: the step lists it, and the correction puts it back.
  forearm->SetWorldPosition(start + maths::vector3(0, 0, 0.35f));
  // The correction works on local positions while the push was made in world space, so the pushed
  // place is read back in local terms, before the reaction changes it.
  const maths::vector3 pushed = forearm->GetLocalPosition();
  world->Update(1.0 / 60, 1, 1.0 / 60);
  // Without a contact the correction would have nothing to act on, so the test stops here instead
  // of failing on the position.
  ASSERT_FALSE(world->GetCollisionRecords().empty());
  node->HandleCollider(world->GetCollisionRecords());
  const maths::vector3 back = rest * 1.01f - pushed * 0.01f;
  EXPECT_LT(glm::distance(forearm->GetLocalPosition(), back), 1e-5f);
  // The scene is fetched by name from the runtime and is not the test's own, so the box is
  // released explicitly.
  boxNode->Release();
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
