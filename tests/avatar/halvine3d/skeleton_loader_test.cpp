// The skeleton loader as the facade reaches it: a skeleton folder's config.json (written for each
// case over the humanoid rig, its tracked bones under their tracked names) builds one skeleton node,
// or with inverse kinematics the skeleton node with its IK component and a pose node with the
// colliders, and announces them with the has-scale flag.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "avatar/halvine3d/event_payload.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/model/skeleton_node_value.h"
#include "avatar/halvine3d/receivers.h"
#include "avatar/halvine3d/skeleton_loader.h"
#include "core/json/orvel_json.h"
#include "maths/rotations.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/meshfile/mesh_file.h"
#include "recording_receiver.h"
#include "rig_fixture.h"
#include "runtime/runtime.h"
#include "value/function.h"

namespace glimmora::avatar::halvine3d {
namespace {

using tamrixcore::InverseKinematicsComponent;
// Kept in double so that the division in the limits below is done before the result is rounded to
// float.
constexpr double kPi = 3.14159265358979323846;

// What one OnCreateSkeletonFinished carried.
struct Finished {
  bool hasScale = false;
  // Read from places 1 and 2 of the announced list, where place 0 is the scale flag.
  std::shared_ptr<SkeletonNode> skeleton, pose;
  // Kept apart from the null `pose`, because a null pointer alone would not tell an empty place
  // from one that holds something other than a skeleton node.
  bool poseAbsent = false;
};

// Drives the loader from outside: a case writes config.json, calls the facade, and judges the
// nodes that the recording receiver heard announced.
class SkeletonLoaderTest : public RigTest {
 protected:
  // `files_` is taken from `runtime_`, so `runtime_` must stay declared first: members are
  // initialised in declaration order, not in the order of this list.
  SkeletonLoaderTest() : runtime_(runtime::Current()), files_(runtime_.Get<corelib::IFileSystem>()) {}

  void SetUp() override {
    RigTest::SetUp();
    meshfile::Skeleton skeleton = HumanoidSkeleton();
    // The joints take their tracked names before encoding, so that the bones listed in config.json
    // are found in the skeleton file.
    for (auto& joint : skeleton.joints) joint.name = TrackedBoneName(joint.name);
    std::string error;
    ASSERT_TRUE(meshfile::WriteFileBytes(folder / "bip.skeleton", meshfile::EncodeSkeleton(skeleton), error))
        << error;
    // The receiver fills `heard_`, which Load() then searches for announcements.
    runtime_.Get<Receivers>().Add(std::make_unique<testing::RecordingReceiver>(files_, heard_));
  }

  // The folder's config.json: the rig's Skeleton record with more keys (JSON members), or the text
  // given whole.
  void Config(const std::string& more, const std::string& scale = R"("scale": {"hasscale": false},)") {
    // `scale` lands between two members, so it must end with a comma unless it is empty. `more`
    // follows the last list, so it must begin with one. The stream is a temporary: it closes at
    // the end of this statement, and the file is complete before a load reads it.
    std::ofstream(folder / "config.json")
        << R"({"Halvine3D": {"Version": "1", "Skeleton": {"name": "bip.skeleton", )" << scale
        << R"("rootbone": "Hips", "spinebone": )" << TrackedBoneList(SpineNames()) << R"(, "bonenames": )"
        << TrackedBoneList(PoseBoneNames()) << R"(, "twistnames": )" << TrackedBoneList(TwistNames()) << more
        << "}}}";
  }

  std::vector<Finished> Load(bool needIK) {
    // Cleared so that the result holds the announcements of this load and none from an earlier
    // one.
    heard_.clear();
    runtime_.Get<halvine3D>().LoadSkeleton(needIK, folder.path().string());
    std::vector<Finished> finished;
    for (const testing::Heard& h : heard_) {
      // Other events may be heard during a load. They are skipped, so the size of the result
      // counts finished skeletons.
      if (h.event != "OnCreateSkeletonFinished") continue;
      const EventPayload list = EventPayload::List(value::Arg(h.payload, 0));
      finished.push_back(
          {list.Flag(0), SkeletonNodeOf(list.At(0 + 1)), SkeletonNodeOf(list.At(2)), list.At(2).isAbsent()});
    }
    return finished;
  }

  runtime::Runtime& runtime_;
  corelib::IFileSystem& files_;
  std::vector<testing::Heard> heard_;
};

// A joint entry is a name and three lower and upper pairs for x, y and z, in degrees: -90, 90, 0,
// 0, -45, 45 allows a quarter turn either way about x, none about y and 45 degrees either way
// about z. A link entry names the parent first and then the child.
const std::string kJacobian = R"("Jacobian": {"ikroots": ["Hips", "Bip001 Spine1"],
    "ikjoints": [["Bip001 R Forearm", -90, 90, 0, 0, -45, 45], ["RUpperArm", -10, 10, -20, 20, -30, 30]],
    "iklink": [["RUpperArm", "Bip001 R Forearm"]]})";
// Here the limits of the hinge are the last two numbers, -120 and 0. An entry with a name alone is
// a joint without a constraint. The two links make one chain from upper arm to forearm to hand.
const std::string kFabrik = R"("Fabrik": {"ikroots": ["Hips"],
    "ikjoints": [["Bip001 R Forearm", "Hinge", 0, 0, 1, -120, 0], ["RUpperArm"], ["RHand"]],
    "iklink": [["RUpperArm", "Bip001 R Forearm"], ["Bip001 R Forearm", "RHand"]]})";
// Begins with its own comma, so it can be passed to Config() alone or after other members. Seven
// elements are the name, radius, height, axis and the three parts of the centre; ten add three
// rotation angles.
const std::string kColliders = R"(, "colliderconfig": [
    ["RUpperArm", 0.04, 0.3, 2, 0.1, 0.02, -0.03],
    ["LUpperArm", 0.06, 0.25, 3, 0, 0.1, 0, 0.3, -0.2, 0.5]])";

// A pose node needs both the request and a solver the loader knows. With both solvers configured,
// FABRIK is the one the component ends up with.
TEST_F(SkeletonLoaderTest, InverseKinematicsMakesAPoseNodeOnlyWhenAskedForAndConfigured) {
  const struct {
    const char* name;
    std::string more;
    bool needIK;
    bool pose;
    int solver;  // of the skeleton node's IK component; -1 for none
  } cases[] = {
      {"asked, none configured", "", true, false, -1},
      {"configured, not asked", ", \"ikconfig\": {" + kJacobian + "}", false, false, -1},
      {"Jacobian", ", \"ikconfig\": {" + kJacobian + "}", true, true,
       InverseKinematicsComponent::SolverJacobian},
      {"FABRIK", ", \"ikconfig\": {" + kFabrik + "}", true, true, InverseKinematicsComponent::SolverFabrik},
      {"both solvers", ", \"ikconfig\": {" + kJacobian + ", " + kFabrik + "}", true, true,
       InverseKinematicsComponent::SolverFabrik},
      {"neither solver", R"(, "ikconfig": {"Other": {}})", true, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The colliders are configured in every case, so that the checks below can show which of the
    // two nodes receives them.
    Config(c.more + kColliders);
    const std::vector<Finished> finished = Load(c.needIK);
    ASSERT_EQ(finished.size(), 1u);
    const Finished& f = finished.front();
    ASSERT_TRUE(f.skeleton);
    EXPECT_EQ(f.pose != nullptr, c.pose);
    EXPECT_EQ(f.poseAbsent, !c.pose) << "the third place is empty without a pose node";
    EXPECT_EQ(f.skeleton->ik != nullptr, c.solver >= 0);
    if (f.skeleton->ik) {
      EXPECT_EQ(f.skeleton->ik->SolverType, c.solver);
      // The Jacobian configuration lists two roots, and the component must still be hosted by
      // "Hips", the one named first.
      EXPECT_EQ(f.skeleton->ik->GetHostNode(), f.skeleton->GetJoint("Hips")->node) << "on the first root";
    }
    // The colliders sit on the node that follows the pose: the pose node when there is one.
    SkeletonNode& follower = f.pose ? *f.pose : *f.skeleton;
    // Two, one for each entry of kColliders, whichever node carries them.
    EXPECT_EQ(follower.rigid.size(), 2u);
    if (f.pose) {
      EXPECT_TRUE(f.skeleton->rigid.empty());
      EXPECT_FALSE(f.pose->ik) << "the pose node has no IK component";
      EXPECT_NE(f.pose->skeleton, f.skeleton->skeleton) << "a skeleton of its own";
      EXPECT_EQ(f.pose->bonenamemap, f.skeleton->bonenamemap);
      EXPECT_EQ(f.pose->Tpos, f.skeleton->Tpos) << "the same file, bound alike";
    }
  }
}

// The two solvers keep different units: the Jacobian limits arrive in radians, while the FABRIK
// hinge range stays in degrees as written.
TEST_F(SkeletonLoaderTest, TheJointsRootsAndLinksReachTheIkComponentInTheirUnits) {
  Config(", \"ikconfig\": {" + kJacobian + "}");
  std::vector<Finished> finished = Load(true);
  ASSERT_EQ(finished.size(), 1u);
  SkeletonNode& node = *finished[0].skeleton;
  ASSERT_TRUE(node.ik);
  // The IK component finds its joints by the static id of their transform, not by bone name. For a
  // missing bone the lambda returns a readable text, so the lookup fails with that name instead of
  // dereferencing null.
  const auto id = [&](const std::string& joint) {
    const auto view = node.GetJoint(joint);
    return view ? view->trans->GetStaticID() : std::string("no joint ") + joint;
  };
  tamrixcore::KinematicsJoint* forearm = node.ik->GetJoint(id("Bip001 R Forearm"));
  ASSERT_TRUE(forearm);
  // The configured 45 and 90 degrees in radians: z runs from -45 to 45, so from -pi/4 to pi/4, and
  // x from -pi/2 to pi/2.
  const float quarter = static_cast<float>(kPi / 4.0), half = static_cast<float>(kPi / 2.0);
  EXPECT_NEAR(forearm->Constraint.LowerLimit.x, -half, 1e-6f);
  EXPECT_NEAR(forearm->Constraint.LowerLimit.y, 0.0f, 1e-6f);
  EXPECT_NEAR(forearm->Constraint.LowerLimit.z, -quarter, 1e-6f);
  EXPECT_NEAR(forearm->Constraint.UpperLimit.x, half, 1e-6f);
  EXPECT_NEAR(forearm->Constraint.UpperLimit.y, 0.0f, 1e-6f);
  EXPECT_NEAR(forearm->Constraint.UpperLimit.z, quarter, 1e-6f);
  // The parent comes from the link entry and is stored as an id too.
  EXPECT_EQ(forearm->parent, id("RUpperArm"));
  tamrixcore::KinematicsJoint* upper = node.ik->GetJoint(id("RUpperArm"));
  ASSERT_TRUE(upper);
  const float degree = static_cast<float>(kPi / 180.0);
  EXPECT_NEAR(upper->Constraint.LowerLimit.y, -20.0f * degree, 1e-6f);
  EXPECT_NEAR(upper->Constraint.UpperLimit.z, 30.0f * degree, 1e-6f);

  Config(", \"ikconfig\": {" + kFabrik + "}");
  // This assignment gives up the first result, which may destroy the node behind `node`. Neither
  // `node` nor the `id` lambda that refers to it may be used from here on.
  finished = Load(true);
  ASSERT_EQ(finished.size(), 1u);
  SkeletonNode& fabrik = *finished[0].skeleton;
  ASSERT_TRUE(fabrik.ik);
  const auto fabrikId = [&](const std::string& joint) {
    const auto view = fabrik.GetJoint(joint);
    return view ? view->trans->GetStaticID() : std::string("no joint ") + joint;
  };
  tamrixcore::KinematicsJoint* hinge = fabrik.ik->GetJoint(fabrikId("Bip001 R Forearm"));
  ASSERT_TRUE(hinge);
  EXPECT_EQ(hinge->Constraint.Type, tamrixcore::KinematicsJointConstraint::IKCST_HINGE);
  // Lower and upper limit share one vector, x = -120 and y = 0, with no conversion to radians.
  EXPECT_EQ(hinge->Constraint.Range, maths::vector2(-120.0f, 0.0f));
  ASSERT_TRUE(fabrik.ik->GetJoint(fabrikId("RUpperArm")));
  // The entry holds just a name, and the joint must exist all the same so that the links can refer
  // to it.
  EXPECT_EQ(fabrik.ik->GetJoint(fabrikId("RUpperArm"))->Constraint.Type,
            tamrixcore::KinematicsJointConstraint::IKCST_NONE);
  ASSERT_TRUE(fabrik.ik->GetJoint(fabrikId("RHand")));
  EXPECT_EQ(fabrik.ik->GetJoint(fabrikId("RHand"))->parent, fabrikId("Bip001 R Forearm"));
  EXPECT_EQ(fabrik.ik->GetJoint(fabrikId("Bip001 R Forearm"))->parent, fabrikId("RUpperArm"));
}

// A collider from the configuration gets a shape node below its joint, which can carry a rotation.
// The default capsules get none.
TEST_F(SkeletonLoaderTest, SevenElementCollidersStayUnturnedAndTenElementOnesTurn) {
  Config(kColliders);
  const std::vector<Finished> finished = Load(false);
  ASSERT_EQ(finished.size(), 1u);
  SkeletonNode& node = *finished[0].skeleton;
  ASSERT_EQ(node.shapeNodes.size(), 2u);
  const auto seven = node.shapeNodes.at("RUpperArm");
  EXPECT_EQ(seven->node->GetParent(), node.GetJoint("RUpperArm")->node)
      << "a node of its own below the joint";
  // A quaternion and its negative are the same rotation, so w may be 1 or -1 for the identity.
  EXPECT_NEAR(std::abs(seven->trans->GetLocalRotation().w), 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(node.rigid.at("RUpperArm")->CapsuleRadius, 0.04f);
  EXPECT_FLOAT_EQ(node.rigid.at("RUpperArm")->CapsuleHeight, 0.3f);
  EXPECT_EQ(node.rigid.at("RUpperArm")->CapsuleAxis, 2);
  EXPECT_EQ(node.rigid.at("RUpperArm")->LocalCenter, maths::vector3(0.1f, 0.02f, -0.03f));
  const auto ten = node.shapeNodes.at("LUpperArm");
  // The dot product of two unit quaternions is 1 or -1 exactly when they describe the same
  // rotation, hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(ten->trans->GetLocalRotation(), maths::RotateXYZ({0.3f, -0.2f, 0.5f}))), 1.0f,
              1e-5f);

  Config("");
  const std::vector<Finished> defaults = Load(false);
  ASSERT_EQ(defaults.size(), 1u);
  EXPECT_EQ(defaults[0].skeleton->rigid.size(), 6u) << "without colliderconfig, the six default capsules";
  EXPECT_TRUE(defaults[0].skeleton->shapeNodes.empty());
}

// Any form of the scale record other than an explicit true must count as false, including a record
// that is missing altogether.
TEST_F(SkeletonLoaderTest, TheScaleFlagGivesTheSkeletonTypeAndTheAnnouncedFlag) {
  const struct {
    const char* name;
    std::string scale;
    bool hasScale;
  } cases[] = {
      {"hasscale true", R"("scale": {"hasscale": true},)", true},
      {"hasscale false", R"("scale": {"hasscale": false},)", false},
      {"scale without hasscale", R"("scale": {},)", false},
      {"no scale", "", false},
  };
  for (const auto& c : cases) {
    Config("", c.scale);
    const std::vector<Finished> finished = Load(false);
    ASSERT_EQ(finished.size(), 1u) << c.name;
    EXPECT_EQ(finished[0].hasScale, c.hasScale) << c.name;
    ASSERT_TRUE(finished[0].skeleton) << c.name;
    EXPECT_FALSE(finished[0].skeleton->GetJointNames().empty())
        << c.name << ": the file loads as either type";
  }
}

TEST_F(SkeletonLoaderTest, ASecondLoadBuildsNewNodesAndAnAbsentSkeletonNothing) {
  Config(", \"ikconfig\": {" + kJacobian + "}");
  // Both loads read the same unchanged file, so a node shared between the results could come only
  // from reuse.
  const std::vector<Finished> first = Load(true), second = Load(true);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first[0].skeleton, second[0].skeleton);
  EXPECT_NE(first[0].pose, second[0].pose);
  EXPECT_NE(first[0].skeleton->skeleton, second[0].skeleton->skeleton);

  // A valid file without a Skeleton record: the load must end without announcing anything.
  std::ofstream(folder / "config.json") << R"({"Halvine3D": {"Version": "1"}})";
  EXPECT_TRUE(Load(true).empty());
  auto* loader = runtime_.Get<Receivers>().Find<SkeletonLoader>();
  ASSERT_TRUE(loader);
  // Called directly, past the facade, with an empty value and then a string, since neither holds a
  // record to build from.
  loader->ParseSkeleton(value::Value(), true);
  loader->ParseSkeleton(value::Value("not an object"), false);
  // Load() has cleared `heard_`, so an announcement from these two calls would be its last entry.
  EXPECT_TRUE(heard_.empty() || heard_.back().event != "OnCreateSkeletonFinished");
}

TEST_F(SkeletonLoaderTest, TheFileIsFoundBelowTheRootPathAndForgottenOnRelease) {
  Config("");
  Load(false);
  auto* loader = runtime_.Get<Receivers>().Find<SkeletonLoader>();
  ASSERT_TRUE(loader);
  EXPECT_EQ(loader->RootPath(), folder.path().string());
  // Captures from before the release until the end of the case, so the load further down is
  // covered.
  corelib::LogCapture log;
  runtime_.Get<halvine3D>().ReleaseResource();
  EXPECT_EQ(loader->RootPath(), "");
  // A name the folder lacks: the skeleton node reports the missing file and its bones.
  runtime_.Get<halvine3D>().Initialize(value::Value());
  // This gives the record a second "name" after "bip.skeleton". The case relies on the later of
  // the two being used.
  Config(R"(, "name": "missing.skeleton")");
  const std::vector<Finished> finished = Load(false);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "missing.skeleton"));
  // A missing file does not stop the announcement: the node still arrives, but without joints.
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_TRUE(finished[0].skeleton->GetJointNames().empty());
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
