// The IK rig run end to end: a skeleton folder over the humanoid rig (its tracked bones under their
// tracked names) with an ikconfig for either solver and a colliderconfig of 7- and 10-entry rows,
// loaded through the facade's LoadSkeleton with inverse kinematics. The pose node follows the
// recorded body points frame by frame, the skinning skeleton solves towards the pose node's joints,
// the default scene's physics world steps and the pose node reacts to its records: the skinning
// hands end near the pose hands, and a forearm pushed into a box obstacle is put back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "avatar/halvine3d/event_payload.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/model/body_pose_file.h"
#include "avatar/halvine3d/model/skeleton_node_value.h"
#include "avatar/halvine3d/receivers.h"
#include "platform/corelib/file_system.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/scene.h"
#include "recording_receiver.h"
#include "render/nodes/default_scene.h"
#include "rig_fixture.h"
#include "runtime/runtime.h"
#include "value/function.h"

namespace glimmora::avatar::halvine3d {
namespace {

using maths::vector3;
using tamrixcore::InverseKinematicsComponent;

const std::string kBodyPoints = std::string(GLIMMORA_TEST_DATA) + "/avatar/rig/body-points.txt";

// Both arms for each solver. The Jacobian rows are limits in degrees; the FABRIK rows are one of each
// kind: a name alone, "Angle" (axis, swing, twist), "Hinge" (axis, range) and "Polyg" (axis, the
// control points of a wide square cone, twist).
const std::string kJacobian = R"("Jacobian": {"ikroots": ["Hips"],
    "ikjoints": [["RUpperArm", -120, 120, -120, 120, -120, 120],
                 ["Bip001 R Forearm", -120, 120, -120, 120, -120, 120],
                 ["RHand", -120, 120, -120, 120, -120, 120],
                 ["LUpperArm", -120, 120, -120, 120, -120, 120],
                 ["Bip001 L Forearm", -120, 120, -120, 120, -120, 120],
                 ["LHand", -120, 120, -120, 120, -120, 120]],
    "iklink": [["RUpperArm", "Bip001 R Forearm"], ["Bip001 R Forearm", "RHand"],
               ["LUpperArm", "Bip001 L Forearm"], ["Bip001 L Forearm", "LHand"]]})";
const std::string kFabrik = R"("Fabrik": {"ikroots": ["Hips"],
    "ikjoints": [["RUpperArm"],
                 ["Bip001 R Forearm", "Hinge", 1, 0, 0, -150, 150],
                 ["RHand"],
                 ["LUpperArm", "Angle", 0, 1, 0, 170, 180],
                 ["Bip001 L Forearm", "Polyg", 0, 1, 0, [2, 1, 2, -2, 1, 2, -2, 1, -2, 2, 1, -2], 180],
                 ["LHand"]],
    "iklink": [["RUpperArm", "Bip001 R Forearm"], ["Bip001 R Forearm", "RHand"],
               ["LUpperArm", "Bip001 L Forearm"], ["Bip001 L Forearm", "LHand"]]})";
// A forearm capsule along the bone on a node of its own, the other turned on its node.
const std::string kColliders = R"(, "colliderconfig": [
    ["Bip001 R Forearm", 0.04, 0.2, 2, 0, 0.1, 0],
    ["Bip001 L Forearm", 0.04, 0.2, 2, 0, 0.1, 0, 0.1, 0, 0.2]])";

class RigRunTest : public RigTest {
 protected:
  RigRunTest() : runtime_(runtime::Current()), files_(runtime_.Get<corelib::IFileSystem>()) {}

  void SetUp() override {
    RigTest::SetUp();
    meshfile::Skeleton skeleton = HumanoidSkeleton();
    for (auto& joint : skeleton.joints) joint.name = TrackedBoneName(joint.name);
    std::string error;
    ASSERT_TRUE(meshfile::WriteFileBytes(folder / "bip.skeleton", meshfile::EncodeSkeleton(skeleton), error))
        << error;
    runtime_.Get<Receivers>().Add(std::make_unique<testing::RecordingReceiver>(files_, heard_));
  }

  // Writes the folder's config.json with that ikconfig and loads it through the facade, with IK.
  void Load(const std::string& ikconfig) {
    std::ofstream(folder / "config.json")
        << R"({"Halvine3D": {"Version": "1", "Skeleton": {"name": "bip.skeleton", "scale": {"hasscale": false},)"
        << R"("rootbone": "Hips", "spinebone": )" << TrackedBoneList(SpineNames()) << R"(, "bonenames": )"
        << TrackedBoneList(PoseBoneNames()) << R"(, "twistnames": )" << TrackedBoneList(TwistNames())
        << ", \"ikconfig\": {" << ikconfig << "}" << kColliders << "}}}";
    heard_.clear();
    runtime_.Get<halvine3D>().LoadSkeleton(true, folder.path().string());
    for (const testing::Heard& h : heard_) {
      if (h.event != "OnCreateSkeletonFinished") continue;
      const EventPayload list = EventPayload::List(value::Arg(h.payload, 0));
      skinning = SkeletonNodeOf(list.At(1));
      pose = SkeletonNodeOf(list.At(2));
    }
  }

  runtime::Runtime& runtime_;
  corelib::IFileSystem& files_;
  std::vector<testing::Heard> heard_;
  std::shared_ptr<SkeletonNode> skinning, pose;
};

struct Solver {
  const char* name;
  const std::string* ikconfig;
  int solver;
  // How near each skinning hand ends to its pose hand, metres. The FABRIK arm's hinged forearm
  // settles a few centimetres off the replayed right hand.
  float reach;
  // The right forearm turns only about its bend axis (local x) away from its bind rotation.
  bool hinged;
};

class RigRunSolverTest : public RigRunTest, public ::testing::WithParamInterface<Solver> {};

TEST_P(RigRunSolverTest, TheSkinningHandsFollowThePoseAndAForearmPushedIntoABoxIsPutBack) {
  std::string error;
  const auto frames = ReadBodyPoseFile(kBodyPoints, error);
  ASSERT_TRUE(frames) << error;
  ASSERT_GE(frames->size(), 2u);
  const Solver& c = GetParam();
  Load(*c.ikconfig);
  ASSERT_TRUE(skinning);
  ASSERT_TRUE(pose);
  ASSERT_TRUE(skinning->ik);
  EXPECT_EQ(skinning->ik->SolverType, c.solver);
  ASSERT_EQ(pose->rigid.size(), 2u) << "the colliders sit on the pose node";

  tamrixcore::ScenePtr scene = render::GetOrCreateScene(runtime::Current(), "glimmoraScene");
  auto world = scene->GetPhysicWorld();
  ASSERT_TRUE(world);
  const auto forearm = pose->GetJoint("Bip001 R Forearm")->trans;
  // A static box in front of the raised arm's path, clear of it: nothing touches it while the
  // points are replayed.
  tamrixcore::NodePtr boxNode = scene->CreateNode(tamrixcore::CT_NODE);
  boxNode->CreateComponent(tamrixcore::CT_TRANSFORM);
  boxNode->GetTransform()->SetLocalPosition(forearm->GetWorldPosition() + vector3(0, 0, 0.8f));
  auto box = std::static_pointer_cast<tamrixcore::RigidBodyComponent>(
      boxNode->CreateComponent(tamrixcore::CT_RIGID_BODY));
  box->Mass = 0.0;
  box->SetBoxHalfExtent({1, 1, 0.3f});

  // One frame as the node manager runs it: the pose node follows the points, the skinning
  // skeleton solves towards the pose node's joints from the same root place (five iterations, as
  // by default, to a bound of 1 mm instead of the default 0.2 m), the world steps and the pose node
  // reacts to the records.
  const auto skinningForearm = skinning->GetJoint("Bip001 R Forearm")->trans;
  const maths::Quaternion bend = skinningForearm->GetLocalRotation();
  const vector3 cameraT = pose->GetJoint("Hips")->trans->GetWorldPosition() * 1000.0f;
  auto frame = [&](const BodyPoseRecord& record) {
    pose->UpdateSkeleton(AvatarPoints(record), std::nullopt);
    const auto [targets, rootrot] = pose->GetTargets();
    skinning->UpdateTargetsAndKinematics(targets, rootrot, cameraT, std::nullopt, {}, 1e-3, 5);
    world->Update(1.0 / 60, 1, 1.0 / 60);
    pose->HandleCollider(world->GetCollisionRecords());
  };
  for (const BodyPoseRecord& record : *frames) {
    SCOPED_TRACE("frame " + std::to_string(record.frame));
    frame(record);
    EXPECT_TRUE(world->GetCollisionRecords().empty()) << "the replayed arm never reaches the box";
    if (c.hinged) {
      const maths::Quaternion turned = glm::conjugate(bend) * skinningForearm->GetLocalRotation();
      EXPECT_LT(glm::length(vector3(turned.y, turned.z, 0.0f)), 1e-4f) << "off the hinge's axis";
    }
  }
  // The last pose held for a few frames: the solver, five iterations a frame, settles on it.
  for (int settle = 0; settle < 10; ++settle) frame(frames->back());
  for (const char* hand : {"RHand", "LHand"}) {
    EXPECT_LT(
        glm::distance(skinning->GetJoint(hand)->GetWorldPosition(), pose->GetJoint(hand)->GetWorldPosition()),
        c.reach)
        << hand;
  }
  EXPECT_GT(pose->GetJoint("RHand")->GetWorldPosition().y, pose->GetJoint("RUpperArm")->GetWorldPosition().y)
      << "the replayed right arm ends raised";
  EXPECT_GT(skinning->GetJoint("RHand")->GetWorldPosition().y,
            skinning->GetJoint("RUpperArm")->GetWorldPosition().y)
      << "and so does the skinning skeleton's";

  // The forearm pushed into the box: the step names its capsule and the box, and the reaction
  // puts it back where it was and 1% further away from where it went.
  const vector3 rest = forearm->GetLocalPosition();
  forearm->SetWorldPosition(forearm->GetWorldPosition() + vector3(0, 0, 0.55f));
  const vector3 pushed = forearm->GetLocalPosition();
  world->Update(1.0 / 60, 1, 1.0 / 60);
  const auto& records = world->GetCollisionRecords();
  ASSERT_FALSE(records.empty());
  const int capsule = pose->rigid.at("Bip001 R Forearm")->GetObjectId();
  bool named = false;
  for (const auto& r : records)
    named = named || (r.objAId == capsule && r.objBId == box->GetObjectId()) ||
            (r.objBId == capsule && r.objAId == box->GetObjectId());
  EXPECT_TRUE(named) << "a record of the forearm's capsule and the box";
  EXPECT_EQ(pose->GetNameByID(capsule), "Bip001 R Forearm");
  pose->HandleCollider(records);
  EXPECT_LT(glm::distance(forearm->GetLocalPosition(), rest * 1.01f - pushed * 0.01f), 1e-5f);
  boxNode->Release();
}

INSTANTIATE_TEST_SUITE_P(Solvers, RigRunSolverTest,
                         ::testing::Values(Solver{"Jacobian", &kJacobian,
                                                  InverseKinematicsComponent::SolverJacobian, 0.03f, false},
                                           Solver{"Fabrik", &kFabrik,
                                                  InverseKinematicsComponent::SolverFabrik, 0.05f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glimmora::avatar::halvine3d
