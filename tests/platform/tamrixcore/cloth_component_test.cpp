// The cloth component's step on hand-made vertices: the maximum distance to the skinned positions, the
// pose-match stiffness, the damping of each axis, the capsules a vertex is pushed out of and the
// self-collision distance; refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/cloth_component.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {
namespace {

// Builds nodes, cloths and capsule colliders in a scene of its own for each test. The tests call
// Step by hand on flat x, y, z arrays: the array goes in holding the skinned positions and comes
// back holding the simulated ones, so it has to be refilled before each step.
class ClothTest : public EngineTest {
 protected:
  ScenePtr scene = scenes.CreateScene("cloth");
  NodePtr Node(const maths::vector3& position) {
    NodePtr node = scene->CreateNode(CT_NODE);
    node->CreateComponent(CT_TRANSFORM);
    node->GetTransform()->SetLocalPosition(position);
    return node;
  }
  // A cloth on a node with a render, stepped by hand, without gravity unless a test gives one.
  std::shared_ptr<ClothComponent> Cloth(const NodePtr& node) {
    // Initialize refuses a cloth on a node without a render, so this comes first.
    node->CreateComponent(CT_RENDER);
    auto cloth = std::static_pointer_cast<ClothComponent>(node->CreateComponent(CT_CLOTH));
    EXPECT_TRUE(cloth->Initialize());
    cloth->SetGravity(maths::vector3(0.0f));
    return cloth;
  }
  // The height is the distance between the centres of the two caps, without the caps themselves:
  // at y = 1 with height 0.4 they lie at 0.8 and 1.2.
  NodePtr Capsule(const maths::vector3& at, float radius, float height, int axis) {
    NodePtr node = Node(at);
    auto body = std::static_pointer_cast<RigidBodyComponent>(node->CreateComponent(CT_RIGID_BODY));
    body->SetKinematic(true);
    body->SetCollisionShape(CST_CAPSULE);
    body->SetCapsuleRadius(radius);
    body->SetCapsuleHeight(height);
    body->SetShapeField("CapsuleAxis", value::Value::integer(axis));
    return node;
  }
};

// The skinned positions move 0.5 along x each step; the cloth follows by its stiffness and never
// lies further than the maximum distance from them.
TEST_F(ClothTest, EveryVertexStaysWithinTheMaximumDistanceAndFollowsByItsStiffness) {
  struct Case {
    float stiffness, maxDistance;
  };
  // In turn: full stiffness, which leaves no lag; none, so that only the distance holds the
  // vertex; a mix of both; and a distance of zero, which pins the vertex to its skinned position.
  for (const Case& c : {Case{1.0f, 0.2f}, Case{0.0f, 0.2f}, Case{0.3f, 0.1f}, Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(testing::Message() << "stiffness " << c.stiffness << ", max " << c.maxDistance);
    NodePtr node = Node({1, 2, 3});
    auto cloth = Cloth(node);
    cloth->SetPoseMatchStiffness(c.stiffness);
    ASSERT_TRUE(cloth->SetMaxDistance(c.maxDistance));
    // Two vertices. The node stands at (1, 2, 3), yet the expected positions contain no such
    // offset.
    std::vector<float> rest = {0, 0, 0, 0.1f, 0, 0};
    std::vector<float> positions = rest;
    cloth->Step(positions);
    for (std::size_t i = 0; i < rest.size(); ++i)
      EXPECT_NEAR(positions[i], rest[i], 1e-6f) << "the first step starts on the skinned positions";
    for (int step = 1; step <= 4; ++step) {
      // Each step jumps 0.5, more than the largest distance of 0.2, so a vertex that does not
      // follow has to be pulled in by the limit.
      std::vector<float> skinned = {0.5f * step, 0, 0, 0.1f + 0.5f * step, 0, 0};
      positions = skinned;
      cloth->Step(positions);
      for (std::size_t i = 0; i < positions.size(); i += 3) {
        const float off = std::hypot(positions[i] - skinned[i], positions[i + 1] - skinned[i + 1],
                                     positions[i + 2] - skinned[i + 2]);
        EXPECT_LE(off, c.maxDistance + 1e-5f) << step;
        if (c.stiffness == 1.0f) {
          EXPECT_NEAR(off, 0.0f, 1e-5f) << "on its skinned position";
        }
        if (c.stiffness == 0.0f && c.maxDistance > 0) {
          // Left behind by 0.5 and pulled only as far as the limit, the vertex ends exactly at
          // that distance.
          EXPECT_NEAR(off, c.maxDistance, 1e-4f) << "held by the distance alone";
        }
      }
    }
  }
}

// Gravity along one axis: the first step, from rest, moves a vertex by g dt^2 (1 - d) on that axis.
TEST_F(ClothTest, DampingSlowsEachAxisByItsOwnFactor) {
  struct Case {
    int axis;
    maths::vector3 damping;
  };
  const double dt = ClothComponent::kStep;
  // The three damping factors differ, so a mix-up of axes shows: x keeps 0.2 of the movement, y
  // 0.5 and z 0.8. The later cases are no damping, full damping, and a factor of 2, which counts
  // as 1.
  for (const Case& c : {Case{0, {0.8f, 0.5f, 0.2f}}, Case{1, {0.8f, 0.5f, 0.2f}}, Case{2, {0.8f, 0.5f, 0.2f}},
                        Case{1, {0, 0, 0}}, Case{1, {0, 1, 0}}, Case{0, {2, 0, 0}}}) {
    SCOPED_TRACE(testing::Message() << "axis " << c.axis << ", damping " << c.damping.x << " " << c.damping.y
                                    << " " << c.damping.z);
    NodePtr node = Node({0, 0, 0});
    auto cloth = Cloth(node);
    // No stiffness and a wide distance, so that neither of them hides the small movement caused by
    // gravity.
    cloth->SetPoseMatchStiffness(0);
    cloth->SetMaxDistance(10);
    cloth->SetDamping(c.damping);
    maths::vector3 g(0.0f);
    g[c.axis] = -10.0f;
    cloth->SetGravity(g);
    std::vector<float> positions = {0, 0, 0};
    // Unlike a change of the skinned positions, gravity already acts in the first step.
    cloth->Step(positions);  // from rest on the skinned position
    // The factor is limited to 0..1 before use; with 2 the vertex stands still instead of moving
    // against gravity.
    const float keep = 1.0f - std::clamp(c.damping[c.axis], 0.0f, 1.0f);
    EXPECT_NEAR(positions[c.axis], -10.0 * dt * dt * keep, 1e-6);
    for (int other = 0; other < 3; ++other)
      if (other != c.axis) {
        EXPECT_NEAR(positions[other], 0.0f, 1e-7f);
      }
  }
}

// A vertex placed inside a capsule (along y, radius 0.1, 0.4 long, at (0, 1, 0)) is on its surface after
// the step; one outside stays.
TEST_F(ClothTest, AVertexInsideAnAddedCapsuleIsPushedOntoItsSurface) {
  NodePtr node = Node({0, 0, 0});
  auto cloth = Cloth(node);
  // Full stiffness pulls each vertex back to its skinned position inside the capsule, so the
  // result also shows that the capsule has the last word.
  cloth->SetPoseMatchStiffness(1);
  cloth->SetMaxDistance(1);
  ASSERT_TRUE(cloth->AddCapsule(Capsule({0, 1, 0}, 0.1f, 0.4f, 2)));
  // The first vertex is 0.03 from the axis beside the straight part. The second is above the cap
  // centre at y = 1.2, about 0.054 from it. The third is 0.5 away. With a radius of 0.1 only the
  // first two are inside.
  std::vector<float> positions = {0.03f, 1.1f, 0, 0, 1.25f, 0.02f, 0.5f, 1, 0};
  cloth->Step(positions);  // the first step starts on them
  positions = {0.03f, 1.1f, 0, 0, 1.25f, 0.02f, 0.5f, 1, 0};
  cloth->Step(positions);
  EXPECT_NEAR(std::hypot(positions[0], positions[2]), 0.1f, 1e-5f) << "out sideways";
  // Beside the straight part the push is at right angles to the axis, so the height does not
  // change.
  EXPECT_NEAR(positions[1], 1.1f, 1e-5f);
  EXPECT_NEAR(std::hypot(positions[3], positions[4] - 1.2f, positions[5]), 0.1f, 1e-5f) << "out of the cap";
  EXPECT_NEAR(positions[6], 0.5f, 1e-6f) << "outside, unmoved";
}

TEST_F(ClothTest, WithSelfCollisionNoTwoVerticesEndCloserThanItsDistance) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    NodePtr node = Node({0, 0, 0});
    auto cloth = Cloth(node);
    cloth->SetPoseMatchStiffness(1);
    cloth->SetMaxDistance(1);
    cloth->SetSelfCollision(on);
    // Set in both rounds: the distance alone does nothing while self-collision is off.
    ASSERT_TRUE(cloth->SetSelfCollisionDistance(0.05f));
    // The first three vertices are about 0.01 apart, well under 0.05, and the fourth is far away.
    // With self-collision off the full stiffness keeps them there, hence the bound of 0.02 below.
    const std::vector<float> skinned = {0, 0, 0, 0.01f, 0, 0, 0.02f, 0.005f, 0, 0.5f, 0, 0};
    std::vector<float> positions = skinned;
    cloth->Step(positions);
    positions = skinned;
    cloth->Step(positions);
    float closest = 1e9f;
    for (std::size_t i = 0; i < positions.size(); i += 3)
      for (std::size_t j = i + 3; j < positions.size(); j += 3)
        closest =
            std::min(closest, std::hypot(positions[i] - positions[j], positions[i + 1] - positions[j + 1],
                                         positions[i + 2] - positions[j + 2]));
    // The tolerance lets a pair end at 0.048 instead of the full 0.05.
    if (on)
      EXPECT_GE(closest, 0.05f - 2e-3f);
    else
      EXPECT_LT(closest, 0.02f);
  }
}

TEST_F(ClothTest, BadInputIsRefusedAndBuildsNothing) {
  // Has to exist before the refusals, since the last check looks for their message in it.
  corelib::LogCapture log;
  NodePtr bare = Node({0, 0, 0});
  auto cloth = std::static_pointer_cast<ClothComponent>(bare->CreateComponent(CT_CLOTH));
  EXPECT_FALSE(cloth->Initialize()) << "no render";
  std::vector<float> positions = {1, 2, 3};
  cloth->Step(positions);
  EXPECT_EQ(positions, (std::vector<float>{1, 2, 3})) << "unstarted, the skinned positions stand";
  auto started = Cloth(Node({0, 0, 0}));
  EXPECT_FALSE(started->AddCapsule(Node({0, 0, 0}))) << "no capsule collider";
  EXPECT_FALSE(started->AddCapsule(nullptr));
  NodePtr capsule = Capsule({0, 0, 0}, 0.1f, 0.2f, 1);
  EXPECT_TRUE(started->AddCapsule(capsule));
  EXPECT_FALSE(started->AddCapsule(capsule)) << "added already";
  // The three refused calls added nothing.
  EXPECT_EQ(started->CapsuleCount(), 1u);
  // Negative distances are refused; zero is a valid maximum and pins the cloth to its skinned
  // positions.
  EXPECT_FALSE(started->SetMaxDistance(-1));
  EXPECT_FALSE(started->SetSelfCollisionDistance(-0.1f));
  EXPECT_TRUE(log.Contains("ClothComponent: AddCapsule needs a node with a capsule collider"));
}

}  // namespace
}  // namespace glimmora::tamrixcore
