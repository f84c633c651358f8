// Constrained inverse kinematics over node transforms: joints found by their transforms' ids, chains
// from the links, both solvers reaching a target a chain can reach, and the limits and constraints
// holding whatever the target asks. Expected rotations come from the constraint's own definition
// (swing and twist about the axis, a polygon of directions), composed here with glm.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine_fixture.h"
#include "platform/tamrixcore/inverse_kinematics_component.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {
namespace {

using Constraint = KinematicsJointConstraint;

// Each test gets one solver component on a holder node of its own, apart from the bones, so bones
// join a chain through CreateJoint and SetParent and not through where the component sits.
class InverseKinematicsTest : public EngineTest {
 protected:
  // Members are initialised in the order declared: the holder needs the scene, and the component
  // needs the holder.
  ScenePtr scene = scenes.CreateScene("ik");
  NodePtr holder = scene->CreateNode(CT_NODE);
  std::shared_ptr<InverseKinematicsComponent> ik =
      std::static_pointer_cast<InverseKinematicsComponent>(holder->CreateComponent(CT_INVERSE_KINEMATICS));

  // The position is relative to the parent bone. Without a parent the node stays where the scene
  // creates it, which is why Target can pass a world position straight through.
  std::shared_ptr<TransformComponent> Bone(const maths::vector3& local,
                                           const std::shared_ptr<TransformComponent>& parent = nullptr) {
    NodePtr node = scene->CreateNode(CT_NODE);
    if (parent) parent->GetHostNode()->AttachNode(node);
    node->CreateComponent(CT_TRANSFORM);
    auto transform = node->GetComponentAs<TransformComponent>(CT_TRANSFORM);
    transform->SetLocalPosition(local);
    return transform;
  }
  // A chain of unit bones along x from the origin: joints[0] is the root, the last the end.
  std::vector<std::shared_ptr<TransformComponent>> Chain(int joints) {
    // Chain(3) puts joints at x = 0, 1 and 2: two bones, so a reach of 2. The number of bones is
    // one less than the number of joints.
    std::vector<std::shared_ptr<TransformComponent>> chain{Bone({0, 0, 0})};
    for (int i = 1; i < joints; ++i) chain.push_back(Bone({1, 0, 0}, chain.back()));
    // Joints are all created before any link, because SetParent refuses an id that has no joint
    // yet. The node hierarchy alone does not link them for the solver.
    for (const auto& joint : chain) ik->CreateJoint(joint);
    for (int i = 1; i < joints; ++i) ik->SetParent(chain[i]->GetStaticID(), chain[i - 1]);
    return chain;
  }
  std::shared_ptr<TransformComponent> Target(const maths::vector3& world) { return Bone(world); }
};

// The tolerance holds for each axis separately, not for the distance between the points.
void ExpectNear(const maths::vector3& a, const maths::vector3& b, float tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(InverseKinematicsTest, JointsAreFoundByTheirTransformsIdsAndLinksNeedAJoint) {
  auto a = Bone({0, 0, 0});
  auto b = Bone({1, 0, 0}, a);
  KinematicsJoint* joint = ik->CreateJoint(a);
  ASSERT_NE(joint, nullptr);
  // Creating a joint again for the same transform returns the existing one, so its constraint and
  // links are not lost.
  EXPECT_EQ(ik->CreateJoint(a), joint);
  EXPECT_EQ(ik->GetJoint(a->GetStaticID()), joint);
  EXPECT_EQ(ik->GetJoint(b->GetStaticID()), nullptr);
  EXPECT_EQ(ik->CreateJoint(nullptr), nullptr);
  // The id names the joint to be changed. Here b has no joint yet, so each setter answers false,
  // although the transform passed along is a valid one.
  EXPECT_FALSE(ik->SetParent(b->GetStaticID(), a));
  EXPECT_FALSE(ik->SetTarget(b->GetStaticID(), a));
  EXPECT_FALSE(ik->SetConstraintType(b->GetStaticID(), Constraint::IKCST_HINGE));
  EXPECT_TRUE(ik->SetConstraintType(a->GetStaticID(), Constraint::IKCST_HINGE));
  EXPECT_EQ(joint->Constraint.Type, Constraint::IKCST_HINGE);
  ik->CreateJoint(b);
  EXPECT_TRUE(ik->SetParent(b->GetStaticID(), a));
  // A joint stores its parent as an id rather than a pointer, so it is looked up through GetJoint.
  EXPECT_EQ(ik->GetJoint(b->GetStaticID())->parent, a->GetStaticID());
}

TEST_F(InverseKinematicsTest, ChainsEndAtBranchesAndLeaves) {
  auto root = Bone({0, 0, 0});
  auto spine = Bone({0, 1, 0}, root);
  auto left = Bone({1, 0, 0}, spine);
  auto leftHand = Bone({1, 0, 0}, left);
  auto right = Bone({-1, 0, 0}, spine);
  for (const auto& t : {root, spine, left, leftHand, right}) ik->CreateJoint(t);
  ik->SetParent(spine->GetStaticID(), root);
  ik->SetParent(left->GetStaticID(), spine);
  ik->SetParent(leftHand->GetStaticID(), left);
  ik->SetParent(right->GetStaticID(), spine);
  // The spine has two children, so it ends the chain from the root and begins one for each arm.
  // Five joints thus give three chains, with the spine in all of them.
  ASSERT_EQ(ik->BuildKinematics(), 3);
  std::vector<std::vector<std::string>> expected{
      {root->GetStaticID(), spine->GetStaticID()},
      {spine->GetStaticID(), left->GetStaticID(), leftHand->GetStaticID()},
      {spine->GetStaticID(), right->GetStaticID()}};
  // Both lists are sorted because the ids, and the order in which chains are built, are not part
  // of what is tested; the order of joints within a chain still is.
  auto chains = ik->Chains();
  std::sort(chains.begin(), chains.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(chains, expected);
}

// `joints` counts joints, not bones, so a target must lie within joints - 1 units of the origin to
// be reachable.
struct Reach {
  const char* name;
  int solver;
  int joints;
  maths::vector3 target;
};

class InverseKinematicsReachTest : public InverseKinematicsTest,
                                   public ::testing::WithParamInterface<Reach> {};

TEST_P(InverseKinematicsReachTest, AReachableTargetIsReachedWithinTheSteps) {
  const Reach& c = GetParam();
  auto chain = Chain(c.joints);
  auto target = Target(c.target);
  ik->SolverType = c.solver;
  ASSERT_TRUE(ik->SetTarget(chain.back()->GetStaticID(), target));
  // With zero steps the call only reports whether the end is already within tolerance. A
  // three-joint chain starts with its end at (2, 0, 0), away from every target in the table.
  EXPECT_FALSE(ik->UpdateKinematics(1e-3, 0));  // no step taken yet
  EXPECT_TRUE(ik->UpdateKinematics(1e-3, 100));
  // The allowance is twice the solver's own 1e-3, so a result just inside the solver's tolerance
  // does not fail here through rounding.
  ExpectNear(chain.back()->GetWorldPosition(), c.target, 2e-3f);
  // The bones keep their lengths.
  for (size_t i = 1; i < chain.size(); ++i)
    EXPECT_NEAR(glm::distance(chain[i]->GetWorldPosition(), chain[i - 1]->GetWorldPosition()), 1.0f, 1e-4f);
  // Already there: no step is needed.
  EXPECT_TRUE(ik->UpdateKinematics(1e-3, 0));
}

// Both solvers get the same targets. Their distances are about 1.41 and 1.30 for the two-bone
// chains, which reach 2, and 1.87 for the three-bone chain, which reaches 3. The names become part
// of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Solvers, InverseKinematicsReachTest,
    ::testing::Values(
        Reach{"JacobianTwoBones", InverseKinematicsComponent::SolverJacobian, 3, {1, 1, 0}},
        Reach{"JacobianOutOfPlane", InverseKinematicsComponent::SolverJacobian, 3, {0.5f, 0.8f, 0.9f}},
        Reach{"JacobianThreeBones", InverseKinematicsComponent::SolverJacobian, 4, {1, 1.5f, -0.5f}},
        Reach{"FabrikTwoBones", InverseKinematicsComponent::SolverFabrik, 3, {1, 1, 0}},
        Reach{"FabrikOutOfPlane", InverseKinematicsComponent::SolverFabrik, 3, {0.5f, 0.8f, 0.9f}},
        Reach{"FabrikThreeBones", InverseKinematicsComponent::SolverFabrik, 4, {1, 1.5f, -0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InverseKinematicsTest, AnUnreachableTargetAnswersFalseAndStretchesTowardsIt) {
  for (int solver : {InverseKinematicsComponent::SolverJacobian, InverseKinematicsComponent::SolverFabrik}) {
    SCOPED_TRACE(solver);
    // The fixture's component is replaced on each pass, so Chain and SetTarget work on a solver
    // that has no joints or targets from the pass before.
    ik = std::static_pointer_cast<InverseKinematicsComponent>(
        scene->CreateNode(CT_NODE)->CreateComponent(CT_INVERSE_KINEMATICS));
    ik->SolverType = solver;
    auto chain = Chain(3);
    // Two unit bones reach 2, and the target is 5 away, so the best pose is straight up with the
    // end at (0, 2, 0). The wide allowance accepts a chain that is still closing in when its 60
    // steps run out.
    ik->SetTarget(chain.back()->GetStaticID(), Target({0, 5, 0}));
    EXPECT_FALSE(ik->UpdateKinematics(1e-3, 60));
    ExpectNear(chain.back()->GetWorldPosition(), {0, 2, 0}, 0.15f);
  }
}

TEST_F(InverseKinematicsTest, JacobianAnglesNeverLeaveTheirLimits) {
  auto chain = Chain(3);
  // These limits are radians, one for each of the joint's x, y and z angles, unlike the hinge's
  // Range, which is in degrees.
  const maths::vector3 low(-0.2f, -0.1f, 0.0f), high(0.2f, 0.1f, 0.5f);
  for (const auto& t : chain) {
    KinematicsJoint* joint = ik->GetJoint(t->GetStaticID());
    joint->Constraint.LowerLimit = low;
    joint->Constraint.UpperLimit = high;
  }
  // Straight up, behind, and below: each asks for more than the limits give.
  for (const maths::vector3& goal :
       {maths::vector3(0, 2, 0), maths::vector3(-1, 0, 1), maths::vector3(0, -1.5f, 0)}) {
    // The pose is not reset between goals, so the limits must hold from whatever pose the goal
    // before left behind.
    ik->SetTarget(chain.back()->GetStaticID(), Target(goal));
    ik->UpdateKinematics(1e-4, 30);
    for (const auto& t : chain) {
      const KinematicsJoint* joint = ik->GetJoint(t->GetStaticID());
      for (int k = 0; k < 3; ++k) {
        EXPECT_GE(joint->angles[k], low[k] - 1e-6f);
        EXPECT_LE(joint->angles[k], high[k] + 1e-6f);
      }
      // The local rotation must be the three angles composed as x * y * z, so the z turn acts on
      // the bone first. The absolute value of the dot product is compared because q and -q are the
      // same rotation.
      const maths::Quaternion expected = glm::angleAxis(joint->angles.x, maths::vector3(1, 0, 0)) *
                                         glm::angleAxis(joint->angles.y, maths::vector3(0, 1, 0)) *
                                         glm::angleAxis(joint->angles.z, maths::vector3(0, 0, 1));
      EXPECT_NEAR(std::abs(glm::dot(t->GetLocalRotation(), expected)), 1.0f, 1e-5f);
    }
  }
  // The end can rise no higher than z turns of at most 0.5 on both joints allow.
  const float most = std::sin(0.5f) + std::sin(1.0f);
  // The second bone carries the turns of both joints, so the bound is sin 0.5 + sin 1.0, about
  // 0.479 + 0.841 = 1.32, well short of the goal at height 2.
  EXPECT_LE(chain.back()->GetWorldPosition().y, most + 1e-3f);
}

TEST_F(InverseKinematicsTest, AHingeJointTurnsAboutItsAxisAloneWithinItsRange) {
  ik->SolverType = InverseKinematicsComponent::SolverFabrik;
  auto chain = Chain(3);
  // The end joint is left free: its own rotation does not move its position, so only the two
  // joints before it shape the chain.
  for (const auto& t : {chain[0], chain[1]}) {
    KinematicsJoint* joint = ik->GetJoint(t->GetStaticID());
    ik->SetConstraintType(t->GetStaticID(), Constraint::IKCST_HINGE);
    joint->Constraint.Axis = {0, 0, 1};
    joint->Constraint.Range = {-10.0f, 60.0f};
  }
  for (const maths::vector3& goal :
       {maths::vector3(0.5f, 0.8f, 0.9f), maths::vector3(0, -1, 1), maths::vector3(-1, 1, 0)}) {
    ik->SetTarget(chain.back()->GetStaticID(), Target(goal));
    ik->UpdateKinematics(1e-4, 20);
    for (const auto& t : {chain[0], chain[1]}) {
      const maths::Quaternion q = t->GetLocalRotation();
      EXPECT_NEAR(q.x, 0.0f, 1e-5f);
      EXPECT_NEAR(q.y, 0.0f, 1e-5f);
      // A pure z turn by a has z = sin(a / 2) and w = cos(a / 2). For 60 degrees that is 0.5 and
      // 0.866, whose atan2 is 30 degrees, doubled to 60. The reading relies on w not being
      // negative: the negated quaternion would read as -300.
      const float angle = glm::degrees(2.0f * std::atan2(q.z, q.w));
      EXPECT_GE(angle, -10.0f - 1e-3f);
      EXPECT_LE(angle, 60.0f + 1e-3f);
    }
    // Bones laid along x and turned about z alone cannot leave the xy plane, even for goals with a
    // z part.
    EXPECT_NEAR(chain.back()->GetWorldPosition().z, 0.0f, 1e-5f);
  }
}

// Inside the convex spherical polygon (points in order round the axis), with a tolerance.
bool InsidePolygon(const std::vector<maths::vector3>& points, const maths::vector3& axis,
                   const maths::vector3& d) {
  // The sign of the first edge's normal against the axis tells which way round the points run, so
  // either winding works. At least two points are needed here. For the square below the raw
  // normal's x is 0.32, giving 1.
  const float orientation = glm::dot(glm::cross(points[0], points[1]), axis) < 0 ? -1.0f : 1.0f;
  // Each edge spans a plane through the origin, and the direction is inside when it lies on the
  // inner side of all of them. The modulo joins the last point back to the first.
  for (size_t i = 0; i < points.size(); ++i)
    if (orientation * glm::dot(glm::normalize(glm::cross(points[i], points[(i + 1) % points.size()])), d) <
        -1e-4f)
      return false;
  return true;
}

TEST_F(InverseKinematicsTest, APolygonSwingStaysInsideItsPolygon) {
  ik->SolverType = InverseKinematicsComponent::SolverFabrik;
  auto chain = Chain(3);
  const maths::vector3 axis(1, 0, 0);
  std::vector<maths::vector3> square;
  // Before scaling, each side of the square lies 0.4 off the axis at distance 1, so the swing may
  // go about 21.8 degrees towards a side and further towards a corner.
  for (const maths::vector3& p : {maths::vector3(1, 0.4f, 0.4f), maths::vector3(1, -0.4f, 0.4f),
                                  maths::vector3(1, -0.4f, -0.4f), maths::vector3(1, 0.4f, -0.4f)})
    square.push_back(glm::normalize(p));
  KinematicsJoint* root = ik->GetJoint(chain[0]->GetStaticID());
  ik->SetConstraintType(chain[0]->GetStaticID(), Constraint::IKCST_POLYG);
  root->Constraint.Axis = axis;
  root->Constraint.ControlPoints = square;
  root->Constraint.Twist = 5.0;
  for (const maths::vector3& goal :
       {maths::vector3(0, 2, 0), maths::vector3(0.3f, -1, 1.2f), maths::vector3(1.9f, 0.2f, 0.1f)}) {
    ik->SetTarget(chain.back()->GetStaticID(), Target(goal));
    ik->UpdateKinematics(1e-4, 20);
    // Turning the axis itself shows the swing alone, since a twist about the axis leaves it in
    // place.
    const maths::vector3 swung = chain[0]->GetLocalRotation() * axis;
    EXPECT_TRUE(InsidePolygon(square, axis, swung)) << swung.x << " " << swung.y << " " << swung.z;
  }
}

struct Held {
  const char* name;
  Constraint constraint;
  maths::Quaternion delta;
  maths::Quaternion expected;
};

// Swing, twist and range are degrees, and the axis is x throughout, so in the table a turn about x
// is twist and one about y or z is swing.
Constraint Make(Constraint::Kind kind, double swing, double twist, maths::vector2 range = {-180, 180}) {
  Constraint c;
  c.Type = kind;
  c.Axis = {1, 0, 0};
  c.Swing = swing;
  c.Twist = twist;
  c.Range = range;
  return c;
}

// Normalising lets the table give an axis of any length but zero, such as {1, 2, 3}.
maths::Quaternion Turn(float degrees, const maths::vector3& axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

class ConstrainRotationTest : public ::testing::TestWithParam<Held> {};

TEST_P(ConstrainRotationTest, TheRotationIsHeldToTheConstraint) {
  const Held& c = GetParam();
  // The product in a row reads swing * twist, with the twist applied first, and each part is held
  // on its own: in AngleBoth a 50 degree swing becomes 30 and a 40 degree twist becomes 20.
  const maths::Quaternion held = ConstrainRotation(c.constraint, c.delta);
  EXPECT_NEAR(std::abs(glm::dot(held, c.expected)), 1.0f, 1e-5f)
      << held.w << " " << held.x << " " << held.y << " " << held.z;
}

const maths::vector3 kXAxis(1, 0, 0), kYAxis(0, 1, 0), kZAxis(0, 0, 1);

// Hinge rows pass 0 for swing and twist, yet a 30 degree turn about the axis survives, so a hinge
// goes by Range alone. HingeLowerEnd gives its range as {60, -10} and still stops at -10, so the
// ends may come in either order.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ConstrainRotationTest,
    ::testing::Values(
        Held{"NoneKeepsAll", Make(Constraint::IKCST_NONE, 0, 0), Turn(70, {1, 2, 3}), Turn(70, {1, 2, 3})},
        Held{"AngleWithinLimits", Make(Constraint::IKCST_ANGLE, 30, 20), Turn(20, kYAxis), Turn(20, kYAxis)},
        Held{"AngleSwingClamped", Make(Constraint::IKCST_ANGLE, 30, 20), Turn(50, kZAxis), Turn(30, kZAxis)},
        Held{"AngleTwistClamped", Make(Constraint::IKCST_ANGLE, 30, 20), Turn(-45, kXAxis),
             Turn(-20, kXAxis)},
        Held{"AngleBoth", Make(Constraint::IKCST_ANGLE, 30, 20), Turn(50, kYAxis) * Turn(40, kXAxis),
             Turn(30, kYAxis) * Turn(20, kXAxis)},
        Held{"HingeDropsTheSwing", Make(Constraint::IKCST_HINGE, 0, 0, {-10, 60}),
             Turn(40, kYAxis) * Turn(30, kXAxis), Turn(30, kXAxis)},
        Held{"HingeUpperEnd", Make(Constraint::IKCST_HINGE, 0, 0, {-10, 60}), Turn(90, kXAxis),
             Turn(60, kXAxis)},
        Held{"HingeLowerEnd", Make(Constraint::IKCST_HINGE, 0, 0, {60, -10}), Turn(-30, kXAxis),
             Turn(-10, kXAxis)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glimmora::tamrixcore
