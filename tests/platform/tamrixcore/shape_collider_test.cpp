// Shape colliders: collision-only capsules that follow their nodes through the scene's physics world
// and show up in its collision records with both object ids. Whether two shapes touch is predicted
// from their sizes: a capsule reaches radius + height / 2 along its axis and radius across it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine_fixture.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {
namespace {

constexpr double kStep = 1.0 / 60.0;

class ShapeColliderTest : public EngineTest {
 protected:
  ScenePtr scene = scenes.CreateScene("colliders");
  std::shared_ptr<PhysicsWorld> world = scene->GetPhysicWorld();

  NodePtr Node(const maths::vector3& position) {
    NodePtr node = scene->CreateNode(CT_NODE);
    node->CreateComponent(CT_TRANSFORM);
    node->GetTransform()->SetLocalPosition(position);
    return node;
  }
  // A static box of half extent 0.5 centred at x = 0.8: its near face at x = 0.3.
  std::shared_ptr<RigidBodyComponent> Box() {
    auto body =
        std::static_pointer_cast<RigidBodyComponent>(Node({0.8f, 0, 0})->CreateComponent(CT_RIGID_BODY));
    body->Mass = 0.0;
    return body;
  }
  std::shared_ptr<ShapeColliderComponent> Capsule(const NodePtr& node, float height, float radius, int axis,
                                                  const maths::vector3& centre = maths::vector3(0.0f)) {
    auto collider = std::static_pointer_cast<ShapeColliderComponent>(node->CreateComponent(CT_SHAPECOLLIDER));
    collider->CapsuleHeight = height;
    collider->CapsuleRadius = radius;
    collider->CapsuleAxis = axis;
    collider->LocalCenter = centre;
    return collider;
  }
  bool Touching(int a, int b) const {
    const auto& records = world->GetCollisionRecords();
    return std::any_of(records.begin(), records.end(), [&](const PhysicsWorld::CollisionRecord& r) {
      return ((r.objAId == a && r.objBId == b) || (r.objAId == b && r.objBId == a)) &&
             !r.collisionPointList.empty();
    });
  }
};

TEST_F(ShapeColliderTest, AFreshColliderIsACollisionOnlyCapsuleAlongX) {
  auto collider = Capsule(Node({0, 0, 0}), 1.0f, 0.5f, 1);
  EXPECT_EQ(collider->GetComponentType(), CT_SHAPECOLLIDER);
  EXPECT_TRUE(collider->IsKinematic);
  EXPECT_FALSE(collider->UseGravity);
  EXPECT_TRUE(collider->IsCollisionEnabled());
  const CollisionShape shape = collider->GetCollisionShape();
  EXPECT_EQ(shape.type, CST_CAPSULE);
  EXPECT_EQ(shape.axis, 1);
  EXPECT_NE(collider->GetObjectId(), 0);
  EXPECT_NE(collider->GetObjectId(), Box()->GetObjectId());
}

TEST_F(ShapeColliderTest, ACapsuleMovedIntoABoxAppearsInThatStepsRecords) {
  auto box = Box();
  NodePtr bone = Node({-1, 0, 0});
  auto collider = Capsule(bone, 0.38f, 0.05f, 1);  // reaches 0.24 along x
  world->Update(kStep, 1, kStep);
  EXPECT_TRUE(world->GetCollisionRecords().empty());
  bone->GetTransform()->SetLocalPosition({0.1f, 0, 0});  // reaches x = 0.34, past the face at 0.3
  world->Update(kStep, 1, kStep);
  EXPECT_TRUE(Touching(collider->GetObjectId(), box->GetObjectId()));
  EXPECT_NEAR(collider->GetWorldPosition().x, 0.1f, 1e-5f);  // it follows its node, unpushed
  EXPECT_NEAR(bone->GetTransform()->GetWorldPosition().x, 0.1f, 1e-6f);
  bone->GetTransform()->SetLocalPosition({-1, 0, 0});
  world->Update(kStep, 1, kStep);
  EXPECT_TRUE(world->GetCollisionRecords().empty());
}

struct Reach {
  const char* name;
  int axis;
  maths::vector3 centre;
  bool touches;
};

class ShapeColliderReachTest : public ShapeColliderTest, public ::testing::WithParamInterface<Reach> {};

// A capsule of height 0.6 and radius 0.05 at the origin, the box's face at x = 0.3.
TEST_P(ShapeColliderReachTest, TheAxisCodeAndCentrePlaceTheCapsule) {
  const Reach& c = GetParam();
  auto box = Box();
  auto collider = Capsule(Node({0, 0, 0}), 0.6f, 0.05f, c.axis, c.centre);
  world->Update(kStep, 1, kStep);
  EXPECT_EQ(Touching(collider->GetObjectId(), box->GetObjectId()), c.touches);
}

INSTANTIATE_TEST_SUITE_P(Placements, ShapeColliderReachTest,
                         ::testing::Values(Reach{"AlongX", 1, {0, 0, 0}, true},
                                           Reach{"AlongY", 2, {0, 0, 0}, false},
                                           Reach{"AlongZ", 3, {0, 0, 0}, false},
                                           Reach{"AlongYShiftedIn", 2, {0.3f, 0, 0}, true},
                                           Reach{"AlongXShiftedOut", 1, {-0.2f, 0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShapeColliderTest, ACollidersCollisionSwitchAndOtherBodiesKeepItOutOfTheRecords) {
  auto box = Box();
  auto collider = Capsule(Node({0, 0, 0}), 0.6f, 0.05f, 1);
  collider->DisableCollision();
  world->Update(kStep, 1, kStep);
  EXPECT_TRUE(world->GetCollisionRecords().empty());
  collider->EnableCollision();
  world->Update(kStep, 1, kStep);
  EXPECT_TRUE(Touching(collider->GetObjectId(), box->GetObjectId()));
  // Two plain bodies touching make no record.
  collider->DisableCollision();
  auto resting =
      std::static_pointer_cast<RigidBodyComponent>(Node({0.8f, 0.9f, 0})->CreateComponent(CT_RIGID_BODY));
  world->Update(kStep, 1, kStep);
  ASSERT_FALSE(resting->GetCollisionInfo().empty());
  EXPECT_TRUE(world->GetCollisionRecords().empty());
}

}  // namespace
}  // namespace glimmora::tamrixcore
