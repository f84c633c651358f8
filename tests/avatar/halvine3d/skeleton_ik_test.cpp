// SkeletonNode's inverse kinematics: the component made once on the root joint, the Jacobian and
// FABRIK rows turned into joints and constraints, the links, roots and targets as the component
// receives them, and the IK step: its defaults, its one binding of the targets, its root pose, and a
// skinning skeleton chasing a pose skeleton's hand.
#include <gtest/gtest.h>

#include <cmath>

#include "avatar/halvine3d/model/skeleton_node.h"
#include "maths/row_products.h"
#include "platform/corelib/log.h"
#include "rig_fixture.h"

namespace glimmora::avatar::halvine3d {
namespace {

using tamrixcore::InverseKinematicsComponent;
using tamrixcore::KinematicsJointConstraint;
using Kind = KinematicsJointConstraint::Kind;

using SkeletonIkTest = RigTest;

// The component keys its joints by the static id of their transform, not by bone name. The joint
// must exist, as the lookup result is used without a check.
std::string IdOf(SkeletonNode& node, const std::string& joint) {
  return node.GetJoint(joint)->trans->GetStaticID();
}

// An empty list gives an empty table, not a null pointer; the empty-row test tries both.
value::TablePtr Row(std::initializer_list<value::Value> entries) {
  value::TablePtr row = value::Table::Make();
  for (const value::Value& entry : entries) row->push(entry);
  return row;
}

value::Value N(double x) {
  return value::Value::number(x);
}

// Makes the nested number list that a "Polyg" row carries as one single entry.
value::Value List(std::initializer_list<double> numbers) {
  value::TablePtr list = value::Table::Make();
  for (double x : numbers) list->push(N(x));
  return value::Value(list);
}

// A later call changes neither the component nor its solver, even when it asks for another solver
// and another root. To get the FABRIK solver the test has to begin with a new skeleton.
TEST_F(SkeletonIkTest, TheFirstComponentStaysWhateverLaterCallsAsk) {
  auto node = MakeSkeleton();
  node->CreateIKComponent(true, "Hips");
  ASSERT_TRUE(node->ik);
  const auto first = node->ik;
  EXPECT_EQ(node->ik->SolverType, InverseKinematicsComponent::SolverJacobian);
  EXPECT_EQ(node->ik->GetHostNode(), node->GetJoint("Hips")->node);
  node->CreateIKComponent(false, "Spine1");
  EXPECT_EQ(node->ik, first);
  EXPECT_EQ(node->ik->SolverType, InverseKinematicsComponent::SolverJacobian);

  auto fabrik = MakeSkeleton();
  fabrik->CreateIKComponent(false, "Hips");
  EXPECT_EQ(fabrik->ik->SolverType, InverseKinematicsComponent::SolverFabrik);
}

// Each refusal leaves the node usable: after the early CreateJoint and the unknown root, creating
// the component on "Hips" still works, and the unknown bone then adds no joint to it.
TEST_F(SkeletonIkTest, JointsWithoutAComponentOrAJointAreRefused) {
  auto node = MakeSkeleton();
  corelib::LogCapture log;
  node->CreateJoint("RForeArm", -30, 30, 0, 90, -10, 10);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no kinematics component"));
  node->CreateIKComponent(true, "NoSuchRoot");
  // The pointer stays null after an unknown root, which is what lets the next call create the
  // component.
  EXPECT_FALSE(node->ik);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "unkown joint with name 'NoSuchRoot'"));
  node->CreateIKComponent(true, "Hips");
  node->CreateJoint("NoSuchBone", -30, 30, 0, 90, -10, 10);
  EXPECT_EQ(node->ik->JointCount(), 0u);
}

TEST_F(SkeletonIkTest, AJacobianRowsLimitsAreConvertedToRadians) {
  auto node = MakeSkeleton();
  node->CreateIKComponent(true, "Hips");
  // The six numbers are a lower and an upper limit for x, then y, then z. For x, -30 and 30
  // degrees become -0.5236 and 0.5236 radians.
  node->CreateJoint("RForeArm", -30, 30, 0, 90, -10, 10);
  const tamrixcore::KinematicsJoint* joint = node->ik->GetJoint(IdOf(*node, "RForeArm"));
  ASSERT_NE(joint, nullptr);
  const maths::vector3 low = joint->Constraint.LowerLimit, up = joint->Constraint.UpperLimit;
  EXPECT_NEAR(low.x, -0.5236f, 1e-4f);
  EXPECT_NEAR(low.y, 0.0f, 1e-6f);
  EXPECT_NEAR(low.z, -0.1745f, 1e-4f);
  EXPECT_NEAR(up.x, 0.5236f, 1e-4f);
  EXPECT_NEAR(up.y, 1.5708f, 1e-4f);
  EXPECT_NEAR(up.z, 0.1745f, 1e-4f);
}

// One configuration row and the constraint expected from it. The row is a function, so its table
// is built inside the running test and each test gets its own.
struct FabrikRow {
  const char* name;
  value::TablePtr (*row)();
  Kind kind;
  maths::vector3 axis;
  double swing, twist;
  maths::vector2 range;
  std::vector<maths::vector3> points;
};

// A constraint nobody has touched; the cases use its fields to say that a row leaves a value at
// its default.
const KinematicsJointConstraint kFresh;

class SkeletonFabrikRowTest : public SkeletonIkTest, public ::testing::WithParamInterface<FabrikRow> {};

// Each row names "RForeArm", so the joint is looked up under that id and all constraint fields are
// compared, including those the row's kind should not set.
TEST_P(SkeletonFabrikRowTest, TheRowMakesItsJointAndConstraint) {
  const FabrikRow& c = GetParam();
  auto node = MakeSkeleton();
  node->CreateIKComponent(false, "Hips");
  node->CreateJointFabrik(c.row());
  ASSERT_EQ(node->ik->JointCount(), 1u);
  const tamrixcore::KinematicsJoint* joint = node->ik->GetJoint(IdOf(*node, "RForeArm"));
  ASSERT_NE(joint, nullptr);
  const KinematicsJointConstraint& k = joint->Constraint;
  EXPECT_EQ(k.Type, c.kind);
  EXPECT_EQ(k.Axis, c.axis);
  EXPECT_DOUBLE_EQ(k.Swing, c.swing);
  EXPECT_DOUBLE_EQ(k.Twist, c.twist);
  EXPECT_EQ(k.Range, c.range);
  EXPECT_EQ(k.ControlPoints, c.points);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SkeletonFabrikRowTest,
    ::testing::Values(
        FabrikRow{"NameAlone",
                  [] { return Row({"RForeArm"}); },
                  KinematicsJointConstraint::IKCST_NONE,
                  kFresh.Axis,
                  kFresh.Swing,
                  kFresh.Twist,
                  kFresh.Range,
                  {}},
        FabrikRow{"UnknownKind",
                  [] {
                    // An unknown kind still makes the joint, but without a constraint, and its
                    // numbers are ignored: the expected fields are the defaults.
                    return Row({"RForeArm", "Cone", N(0), N(1), N(0), N(30), N(10)});
                  },
                  KinematicsJointConstraint::IKCST_NONE,
                  kFresh.Axis,
                  kFresh.Swing,
                  kFresh.Twist,
                  kFresh.Range,
                  {}},
        FabrikRow{"Angle",
                  [] {
                    // After the axis come swing and twist, and both are expected as written, 45
                    // and 20. Unlike the Jacobian limits, they are not converted to radians on the
                    // way to the constraint.
                    return Row({"RForeArm", "Angle", N(0), N(1), N(0), N(45), N(20)});
                  },
                  KinematicsJointConstraint::IKCST_ANGLE,
                  {0, 1, 0},
                  45,
                  20,
                  kFresh.Range,
                  {}},
        FabrikRow{"Hinge",
                  [] {
                    // A hinge puts its last two numbers into Range as lower and upper bound, here
                    // -5 and 120, and leaves swing and twist at their defaults.
                    return Row({"RForeArm", "Hinge", N(0), N(0), N(1), N(-5), N(120)});
                  },
                  KinematicsJointConstraint::IKCST_HINGE,
                  {0, 0, 1},
                  kFresh.Swing,
                  kFresh.Twist,
                  {-5, 120},
                  {}},
        FabrikRow{"PolygonOfSevenNumbers",
                  [] {
                    // The list is read in threes: 1 to 6 make two control points and the seventh
                    // number, which completes no point, is dropped. The entry after the list is
                    // the twist.
                    return Row({"RForeArm", "Polyg", N(1), N(0), N(0), List({1, 2, 3, 4, 5, 6, 7}), N(15)});
                  },
                  KinematicsJointConstraint::IKCST_POLYG,
                  {1, 0, 0},
                  kFresh.Swing,
                  15,
                  kFresh.Range,
                  {{1, 2, 3}, {4, 5, 6}}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty table and a null pointer are both accepted without making a joint. A row with an
// unknown bone is refused with an error, even though its constraint is well formed.
TEST_F(SkeletonIkTest, AnEmptyRowOrAMissingBoneMakesNoJoint) {
  auto node = MakeSkeleton();
  node->CreateIKComponent(false, "Hips");
  node->CreateJointFabrik(Row({}));
  node->CreateJointFabrik(nullptr);
  {
    corelib::LogCapture log;
    node->CreateJointFabrik(Row({"NoSuchBone", "Angle", N(0), N(1), N(0), N(45), N(20)}));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "unkown joint with name 'NoSuchBone'"));
  }
  EXPECT_EQ(node->ik->JointCount(), 0u);
}

TEST_F(SkeletonIkTest, LinksRootsAndTargetsReachTheComponentByTransformIds) {
  auto node = MakeSkeleton();
  node->CreateIKComponent(true, "Hips");
  // The joints are made first, since LinkJoints connects joints by the ids they were registered
  // under.
  for (const char* joint : {"RUpperArm", "RForeArm", "RHand"})
    node->CreateJoint(joint, -90, 90, -90, 90, -90, 90);
  node->LinkJoints("RUpperArm", "RForeArm");
  node->LinkJoints("RForeArm", "RHand");
  EXPECT_EQ(node->ik->GetJoint(IdOf(*node, "RForeArm"))->parent, IdOf(*node, "RUpperArm"));
  EXPECT_EQ(node->ik->GetJoint(IdOf(*node, "RHand"))->parent, IdOf(*node, "RForeArm"));
  // The top of the chain keeps an empty parent id, which is how a joint without a link is told
  // apart.
  EXPECT_EQ(node->ik->GetJoint(IdOf(*node, "RUpperArm"))->parent, "");
  {
    corelib::LogCapture log;
    node->SetRootJoint("NoSuchRoot");
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "unkown joint with name 'NoSuchRoot'"));
  }
  node->SetRootJoint("RUpperArm");
  // Choosing a root, with a good name or a bad one, adds no joint to the component.
  EXPECT_EQ(node->ik->JointCount(), 3u);
  // The component holds its target weakly and the test has to lock it, so this local pointer keeps
  // the transform alive until the comparison.
  auto target = MakeSkeleton()->GetJoint("RHand")->trans;
  node->SetTarget(IdOf(*node, "RHand"), target);
  EXPECT_EQ(node->ik->GetJoint(IdOf(*node, "RHand"))->target.lock(), target);
}

// The skinning skeleton of a Jacobian right arm, as the loader sets it up.
std::shared_ptr<SkeletonNode> JacobianArm(const std::shared_ptr<SkeletonNode>& node) {
  // The component has to exist before any joint is made, as CreateJoint refuses without it, and
  // both ends of a link are made before they are joined. The result is a three-joint chain from
  // shoulder to hand, with limits wide enough not to hinder the test poses.
  node->CreateIKComponent(true, "Hips");
  for (const char* joint : {"RUpperArm", "RForeArm", "RHand"})
    node->CreateJoint(joint, -120, 120, -120, 120, -120, 120);
  node->SetRootJoint("Hips");
  node->LinkJoints("RUpperArm", "RForeArm");
  node->LinkJoints("RForeArm", "RHand");
  return node;
}

// Two steps with different target sets: the first binds the pose skeleton's transforms, the second
// must keep them although it is handed another skeleton's. The threshold and the step count, by
// contrast, are taken anew from each call.
TEST_F(SkeletonIkTest, AnIkStepSolvesWithTheDefaultsAndBindsTheTargetsOnce) {
  auto pose = MakeSkeleton();
  auto other = MakeSkeleton();
  auto node = JacobianArm(MakeSkeleton());
  // No threshold or step count is passed, so the values checked next are the defaults. The camera
  // position is in millimetres: 1000 puts the root at a height of 1 m.
  node->UpdateTargetsAndKinematics(pose->GetTargets().first, pose->RootRot, maths::vector3(0, 1000, 0));
  ASSERT_TRUE(node->ik->LastStep());
  EXPECT_DOUBLE_EQ(node->ik->LastStep()->threshold, 0.2);
  EXPECT_EQ(node->ik->LastStep()->maxstep, 5);
  EXPECT_TRUE(node->hasTargetSet);
  const auto bound = pose->GetJoint("RHand")->trans;
  // The target is the pose skeleton's own transform and not a copy of its position, so later
  // movement of the pose is seen without binding again.
  EXPECT_EQ(node->ik->GetJoint(IdOf(*node, "RHand"))->target.lock(), bound);
  // Pose bones without an IK joint get none.
  EXPECT_EQ(node->ik->GetJoint(IdOf(*node, "LHand")), nullptr);

  node->UpdateTargetsAndKinematics(other->GetTargets().first, other->RootRot, maths::vector3(0, 1000, 0),
                                   std::nullopt, {}, 0.01, 7);
  EXPECT_DOUBLE_EQ(node->ik->LastStep()->threshold, 0.01);
  EXPECT_EQ(node->ik->LastStep()->maxstep, 7);
  // Still the first skeleton's hand, which shows that the targets of the second call were not
  // bound.
  EXPECT_EQ(node->ik->GetJoint(IdOf(*node, "RHand"))->target.lock(), bound);
}

// The root is placed in world space, apart from the joint solving. The first call gives it both
// rotation and position; the second leaves out the position and must keep the old one.
TEST_F(SkeletonIkTest, TheRootTakesTheBodyRotationAndTheCameraPosition) {
  auto pose = MakeSkeleton();
  auto node = JacobianArm(MakeSkeleton());
  const maths::Quaternion turn = glm::angleAxis(0.4f, glm::normalize(maths::vector3(0, 1, 0.2f)));
  node->UpdateTargetsAndKinematics(pose->GetTargets().first, turn, maths::vector3(100, 900, -200));
  const auto root = node->GetJoint("Hips")->trans;
  // Then applies its left operand first: the rotation stored for the hips, and after it the body's
  // turn. Swapped, the result would differ for this tilted axis unless the stored rotation
  // happened to commute with it.
  const maths::Quaternion expected = maths::Then(node->TBodyRot.at("Hips"), turn);
  EXPECT_NEAR(std::abs(glm::dot(root->GetWorldRotation(), expected)), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(root->GetWorldPosition(), maths::vector3(0.1f, 0.9f, -0.2f)), 0.0f, 1e-5f);
  corelib::LogCapture log;
  node->UpdateTargetsAndKinematics(pose->GetTargets().first, turn, std::nullopt);
  // A missing camera position is an error in the log, not a move to the origin: the root stays at
  // (0.1, 0.9, -0.2) from the call before.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "without cameraT"));
  EXPECT_NEAR(glm::distance(root->GetWorldPosition(), maths::vector3(0.1f, 0.9f, -0.2f)), 0.0f, 1e-5f);
}

// With both roots in the same place and rotation, the only difference between the skeletons is the
// turned shoulder, so the skinning hand can reach the pose hand by moving the arm alone.
TEST_F(SkeletonIkTest, TheSkinningHandChasesThePoseHand) {
  auto pose = MakeSkeleton();
  auto node = JacobianArm(MakeSkeleton());
  const auto hips = pose->GetJoint("Hips")->trans;
  // Both roots at the same place; the pose skeleton's shoulder turned 40 degrees forward.
  auto upper = pose->GetJoint("RUpperArm")->trans;
  // Multiplying on the right applies the 40 degrees first, that is, about the upper arm's own y
  // axis in its local frame.
  upper->SetLocalRotation(upper->GetLocalRotation() *
                          glm::angleAxis(glm::radians(40.0f), maths::vector3(0, 1, 0)));
  const maths::vector3 hand = pose->GetJoint("RHand")->trans->GetWorldPosition();
  const maths::vector3 before = node->GetJoint("RHand")->trans->GetWorldPosition();
  // The hands must start more than 5 cm apart; otherwise the final check could pass without any
  // solving.
  ASSERT_GT(glm::distance(before, hand), 0.05f);
  // The step takes millimetres, so the hips' position in metres is scaled up to land both roots on
  // the same point.
  const maths::vector3 camera = hips->GetWorldPosition() * 1000.0f;
  // The step puts the root at the stored hips rotation followed by rootrot. Taking the inverse of
  // the stored rotation first cancels it, so the root ends at exactly the pose hips' world
  // rotation.
  const maths::Quaternion rootrot =
      maths::Then(glm::conjugate(node->TBodyRot.at("Hips")), hips->GetWorldRotation());
  // The bound is 1 mm and up to 60 iterations are allowed, because the default bound of 0.2 m
  // would accept a far looser result. The returned true is checked together with the distance
  // below.
  EXPECT_TRUE(node->UpdateTargetsAndKinematics(pose->GetTargets().first, rootrot, camera, std::nullopt, {},
                                               1e-3, 60));
  EXPECT_LT(glm::distance(node->GetJoint("RHand")->trans->GetWorldPosition(), hand), 1e-3f);
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
