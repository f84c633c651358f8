// The physics world of a scene: bodies falling, resting on others and reporting their contacts, kinds
// and switches, the nodes the bodies move and hold, springs and limits of joints, the kinematic
// pass, the global scale, and the refusals. Expected poses come from the laws of motion of the
// simulated set-up (Bullet integrates velocity first, then position, once per sub-step).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {
namespace {

// Steps the physics world of a scene by fixed spans and compares the poses of nodes and bodies
// with values worked out by hand. The fixture's helpers make nodes, give them transforms and
// bodies, and join them; Run then advances the world one sub-step a frame, so a frame count is
// also a step count. Tests set up nodes, bodies and joints first, run the world, and read the
// result through the node's transform or the body. Tests that vary a setting for the whole world
// make a scene of their own for each case.
constexpr double kStep = 1.0 / 60.0;
// The size of the gravity a world has before a test sets another; it points along -y.
constexpr float kGravity = 9.8f;

class PhysicsWorldTest : public EngineTest {
 protected:
  ScenePtr scene = scenes.CreateScene("physics");
  // Members are initialized in the order they are declared, so scene has to stand above world.
  std::shared_ptr<PhysicsWorld> world = scene->GetPhysicWorld();

  // Attaches the node before placing it, so position is relative to the parent when there is one.
  NodePtr Node(const maths::vector3& position, const NodePtr& parent = nullptr) {
    NodePtr node = scene->CreateNode(CT_NODE);
    if (parent) parent->AttachNode(node);
    Transform(node)->SetLocalPosition(position);
    return node;
  }
  static TransformComponent* Transform(const NodePtr& node) {
    node->CreateComponent(CT_TRANSFORM);
    return node->GetTransform();
  }
  // Finds the node's body or makes one, and sets the mass in both cases. A later call must
  // therefore repeat the mass: Body(floor) without the 0.0 would turn a static floor into a
  // dynamic body of mass 1.
  static std::shared_ptr<RigidBodyComponent> Body(const NodePtr& node, double mass = 1.0) {
    auto body = node->GetComponentAs<RigidBodyComponent>(CT_RIGID_BODY);
    if (!body) body = std::static_pointer_cast<RigidBodyComponent>(node->CreateComponent(CT_RIGID_BODY));
    body->Mass = mass;
    return body;
  }
  // Puts the joint on a and connects it to the body of b, which is made if missing and gets mass 1
  // either way. Callers give a its own body beforehand.
  template <class Joint>
  std::shared_ptr<Joint> JointOf(const NodePtr& a, const NodePtr& b, ComponentType type) {
    auto joint = std::static_pointer_cast<Joint>(a->CreateComponent(type));
    EXPECT_TRUE(joint->ConnectBody(Body(b)));
    return joint;
  }
  // `frames` frames of one sub-step each.
  void Run(int frames, double step = kStep) {
    // The frame is as long as the sub-step and at most one sub-step is allowed, so nothing is
    // carried from one call to the next.
    for (int i = 0; i < frames; ++i) world->Update(step, 1, step);
  }
};

// y after n sub-steps of dt from rest: v_k = -g k dt, y_n = -g dt^2 n (n + 1) / 2.
double FallenAfter(int n, double dt, double g = kGravity) {
  // For 60 steps of 1/60 s this is -9.8 * 60 * 61 / 7200, about -4.98. The continuous formula
  // gives -4.9, a difference far above the tolerances used below.
  return -g * dt * dt * n * (n + 1) / 2.0;
}

TEST_F(PhysicsWorldTest, ABodyFallsUnderGravityAndMovesItsNode) {
  NodePtr node = Node({0, 10, 0});
  auto body = Body(node);
  Run(60);
  EXPECT_EQ(world->StepCount(), 60u);
  EXPECT_NEAR(node->GetTransform()->GetWorldPosition().y, 10 + FallenAfter(60, kStep), 1e-3);
  EXPECT_NEAR(body->GetWorldPosition().y, 10 + FallenAfter(60, kStep), 1e-3);
  // After 60 steps of 1/60 s one second of gravity has added up: -9.8.
  EXPECT_NEAR(body->GetLinearVelocity().y, -kGravity * 60 * kStep, 1e-3);
  EXPECT_FALSE(node->GetTransform()->GetInherit()) << "a dynamic body's node stops following its parent";
}

TEST_F(PhysicsWorldTest, AFrameIsCutIntoFixedSubStepsAndTheRestIsCarriedOver) {
  Body(Node({0, 0, 0}));
  struct Case {
    double frame;
    int maxSteps;
    int steps;
  };
  // 1/60 s steps: 0.05 s is three; 0.02 s one (the rest carried), then 0.02 + 0.0033 s one more;
  // 0.2 s is clamped to 4.
  for (const Case& c : {Case{0.05, 10, 3}, Case{0.02, 10, 1}, Case{0.02, 10, 1}, Case{0.2, 4, 4}}) {
    // The order of the cases matters, because all of them run on one world and each starts with
    // the rest of the one before. Before the last about 0.0067 s is left, and the 12 steps then
    // due are cut to 4. In all 3 + 1 + 1 + 4 = 9.
    EXPECT_EQ(world->Update(c.frame, c.maxSteps, kStep), c.steps) << c.frame;
  }
  EXPECT_EQ(world->StepCount(), 9u);
}

TEST_F(PhysicsWorldTest, TheGlobalScaleTurnsSceneUnitsIntoPhysicsUnits) {
  // A scene in centimetres at scale 0.01 falls as a scene in metres at scale 1.
  struct Case {
    double scale;
    float start;
    float unitsPerMetre;
  };
  for (const Case& c : {Case{1.0, 10.0f, 1.0f}, Case{0.01, 1000.0f, 100.0f}}) {
    SCOPED_TRACE(c.scale);
    ScenePtr own = scenes.CreateScene("scaled");
    auto ownWorld = own->GetPhysicWorld();
    // Set before the node and its body exist, so the body enters the world at the right scale.
    ASSERT_TRUE(ownWorld->SetGlobalScale(c.scale));
    NodePtr node = own->CreateNode(CT_NODE);
    Transform(node)->SetLocalPosition({0, c.start, 0});
    Body(node);
    for (int i = 0; i < 30; ++i) ownWorld->Update(kStep, 1, kStep);
    // After 30 steps the fall is about 1.266 m. At scale 0.01 that is 126.6 scene units, so the
    // node ends near 873.4, and the tolerance grows by the same factor of 100.
    EXPECT_NEAR(node->GetTransform()->GetWorldPosition().y,
                c.start + c.unitsPerMetre * FallenAfter(30, kStep), 1e-3 * c.unitsPerMetre);
  }
  corelib::LogCapture log;
  EXPECT_FALSE(world->SetGlobalScale(0.0));
  // A refused scale leaves the one in force unchanged.
  EXPECT_DOUBLE_EQ(world->GetGlobalScale(), 1.0);
  EXPECT_TRUE(log.Contains("global scale"));
}

TEST_F(PhysicsWorldTest, GravityIsTheWorldsAndABodyMayIgnoreIt) {
  world->SetGravity({0, 0, -2});
  EXPECT_EQ(world->GetGravity(), maths::vector3(0, 0, -2));
  NodePtr falls = Node({0, 0, 0}), floats = Node({5, 0, 0});
  Body(falls);
  Body(floats)->UseGravity = false;
  Run(30);
  EXPECT_NEAR(falls->GetTransform()->GetWorldPosition().z, FallenAfter(30, kStep, 2.0), 1e-4);
  // Compared exactly: with no force on it the body gets no velocity, so its position is never
  // changed.
  EXPECT_EQ(floats->GetTransform()->GetWorldPosition(), maths::vector3(5, 0, 0));
}

TEST_F(PhysicsWorldTest, KinematicBodiesFollowTheirNodesStaticOnesStayWhereTheyJoined) {
  NodePtr moved = Node({0, 0, 0}), fixed = Node({3, 0, 0});
  auto kinematic = Body(moved);
  kinematic->SetKinematic(true);
  Body(fixed, 0.0);
  // The first step takes both bodies into the world at their starting places. Only after it does
  // moving the nodes tell a body that follows from one that stays.
  Run(1);
  moved->GetTransform()->SetLocalPosition({1, 2, 3});
  fixed->GetTransform()->SetLocalPosition({4, 0, 0});
  Run(1);
  EXPECT_EQ(kinematic->GetWorldPosition(), maths::vector3(1, 2, 3));
  // The node moved one unit along x within one step of 1/60 s, which makes a velocity of 60.
  EXPECT_NEAR(kinematic->GetLinearVelocity().x, 1.0 / kStep, 1e-2) << "its motion is the node's";
  EXPECT_EQ(Body(fixed, 0.0)->GetWorldPosition(), maths::vector3(3, 0, 0));
  EXPECT_EQ(fixed->GetTransform()->GetWorldPosition(), maths::vector3(4, 0, 0))
      << "nor does it move its node";
  EXPECT_TRUE(moved->GetTransform()->GetInherit());
}

// A dynamic body dropped onto a static unit box (half extent 0.5 at the origin) comes to rest with
// its lowest point on the box's top.
TEST_F(PhysicsWorldTest, ShapesRestOnAStaticBoxAtTheirOwnSizes) {
  // The rest height is the floor's top at 0.5 plus the distance from the shape's centre to its
  // lowest point. For the capsule that is 0.6 / 2 + 0.2 = 0.5, so it rests at 1.0; the default box
  // has a half extent of 0.5 and rests there too.
  struct Case {
    const char* name;
    CollisionShapeType type;
    float size, height;
    float rest;  // of the centre
  };
  const std::vector<Case> cases = {
      {"box", CST_BOX, 0.25f, 0, 0.75f},
      {"sphere", CST_SPHERE, 0.3f, 0, 0.8f},
      {"capsule", CST_CAPSULE, 0.2f, 0.6f, 1.0f},  // upright: half its height and its radius
      {"default box", CST_NONE, 0, 0, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScenePtr own = scenes.CreateScene(c.name);
    auto ownWorld = own->GetPhysicWorld();
    NodePtr floor = own->CreateNode(CT_NODE), dropped = own->CreateNode(CT_NODE);
    Transform(floor);
    Transform(dropped)->SetLocalPosition({0, 1.5f, 0});
    Body(floor, 0.0);
    auto body = Body(dropped);
    if (c.type != CST_NONE) body->SetCollisionShape(c.type);
    if (c.type == CST_BOX) body->SetBoxHalfExtent(maths::vector3(c.size));
    // The radius setter serves the sphere as well as the capsule.
    if (c.type == CST_SPHERE || c.type == CST_CAPSULE) body->SetCapsuleRadius(c.size);
    if (c.type == CST_CAPSULE) body->SetCapsuleHeight(c.height);
    // Three seconds: the longest drop takes about 0.4 s, and the remaining time lets the body
    // settle.
    for (int i = 0; i < 180; ++i) ownWorld->Update(kStep, 1, kStep);
    EXPECT_NEAR(dropped->GetTransform()->GetWorldPosition().y, c.rest, 0.02f);
    ASSERT_EQ(body->GetCollisionInfo().size(), 1u) << "it touches the floor";
    EXPECT_EQ(body->GetCollisionInfo()[0]->GetCollisionObject(), Body(floor, 0.0));
    const value::TablePtr points = body->GetCollisionInfo()[0]->GetCollisionPoints2().asTable();
    ASSERT_TRUE(points && points->length() > 0);
    // The table counts from 1. The value is kept in a variable because the pointer taken from it
    // on the next line may point into it.
    const value::Value first = points->rawget(value::Int(1));
    const maths::vector3* point = first.as<maths::vector3>();
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->y, 0.5f, 0.05f) << "the contact lies on the floor's top";
    // The contact is reported on both sides, so the floor must name the dropped body just as the
    // body names the floor.
    ASSERT_EQ(Body(floor, 0.0)->GetCollisionInfo().size(), 1u);
    EXPECT_EQ(Body(floor, 0.0)->GetCollisionInfo()[0]->GetCollisionObject(), body);
  }
}

TEST_F(PhysicsWorldTest, ABodyWithoutCollisionFallsThroughAndReportsNothing) {
  NodePtr floor = Node({0, 0, 0}), dropped = Node({0, 1.5f, 0});
  Body(floor, 0.0);
  auto body = Body(dropped);
  body->DisableCollision();
  Run(60);
  // Without a contact the body falls about 4.98 from 1.5 and ends near -3.5, well below the box.
  EXPECT_LT(dropped->GetTransform()->GetWorldPosition().y, -1.0f);
  EXPECT_TRUE(body->GetCollisionInfo().empty());
  body->EnableCollision();
  EXPECT_TRUE(body->IsCollisionEnabled());
}

// A pair collides when each one's mask holds a group of the other; unset, a body is in the default
// group and collides with every group. A filter changed on a body in the world counts from the next step.
TEST_F(PhysicsWorldTest, CollisionGroupsAndMasksChooseWhatCollides) {
  struct Case {
    const char* what;
    // An empty optional means that nothing was set, which is not the same as a group or mask of 0.
    std::optional<int> floorGroup, floorMask, group, mask;
    bool lands;
  };
  // Groups and masks are sets of bits, and both directions must match. With the floor at group 1
  // and mask 3 and the body at group 2 and mask 2, the floor accepts the body (3 & 2 is 2) but the
  // body does not accept the floor (2 & 1 is 0), so it falls through.
  const Case cases[] = {
      {"both unset", {}, {}, {}, {}, true},
      {"the same group in both masks", 1, 1, 1, 1, true},
      {"the floor's mask without the body's group", 1, 1, 2, 1, false},
      {"the body's mask without the floor's group", 1, 3, 2, 2, false},
      {"groups in each other's masks", 1, 2, 2, 1, true},
      {"an unset floor against a body of group 2 colliding with 1", {}, {}, 2, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NodePtr floor = Node({0, 0, 0}), dropped = Node({0, 1.5f, 0});
    auto ground = Body(floor, 0.0);
    ground->CollisionGroup = c.floorGroup;
    ground->CollisionMask = c.floorMask;
    auto body = Body(dropped);
    body->CollisionGroup = c.group;
    body->CollisionMask = c.mask;
    Run(60);
    // A body that lands rests at about 1.0 and one that falls through is near -3.5 by now, so the
    // two limits below leave a wide margin on each side.
    const float y = dropped->GetTransform()->GetWorldPosition().y;
    if (c.lands)
      EXPECT_GT(y, 0.5f);
    else
      EXPECT_LT(y, -1.0f);
    // Every case uses the same places in the same world, so the bodies must be gone before the
    // next pair is made.
    scene->DeleteNode(floor);
    scene->DeleteNode(dropped);
  }
  NodePtr floor = Node({0, 0, 0}), dropped = Node({0, 1.5f, 0});
  Body(floor, 0.0);
  auto body = Body(dropped);
  body->CollisionGroup = 2;
  body->CollisionMask = 2;
  // In ten steps the body falls only about 0.15, to 1.35. It would touch the floor at 1.0, so the
  // filter is changed while the two are still apart.
  Run(10);
  body->CollisionMask.reset();
  body->CollisionGroup.reset();
  Run(50);
  EXPECT_GT(dropped->GetTransform()->GetWorldPosition().y, 0.5f) << "the filter changed in the world";
}

TEST_F(PhysicsWorldTest, AStoppedBodyHoldsItsNodeUntilTheNodeInheritsAgain) {
  NodePtr parent = Node({0, 0, 0}), child = Node({1, 0, 0}, parent);
  auto body = Body(child);
  body->UseGravity = false;
  // One step is needed for the dynamic body to take over its node, which is what switches the
  // inheriting off.
  Run(1);
  ASSERT_FALSE(child->GetTransform()->GetInherit());
  body->DisableSimulation();
  parent->GetTransform()->SetLocalPosition({0, 5, 0});
  Run(1);
  EXPECT_EQ(world->SimulatedBodyCount(), 0);
  EXPECT_NEAR(child->GetTransform()->GetWorldPosition().y, 0.0f, 1e-5) << "held where the body stopped";
  // Inheriting again keeps the node where it is in the world: at y = 0 under a parent at 5 its
  // offset is -5. When the parent then goes to 7 the child comes to 2; with its old local offset
  // it would come to 7.
  child->GetTransform()->SetInherit(true);
  parent->GetTransform()->SetLocalPosition({0, 7, 0});
  Run(1);
  EXPECT_NEAR(child->GetTransform()->GetWorldPosition().y, 2.0f, 1e-5) << "it follows its parent again";
}

TEST_F(PhysicsWorldTest, CleanMotionStopsTheBodyWhereItsNodeIs) {
  NodePtr node = Node({0, 0, 0});
  auto body = Body(node);
  Run(30);
  ASSERT_LT(body->GetLinearVelocity().y, -1.0f);
  node->GetTransform()->SetLocalPosition({2, 3, 4});
  // Takes the body to the node's new place and clears its velocity. Otherwise the next step would
  // write the falling body's pose over the position just set.
  body->CleanMotion();
  // Keeps the step that follows from adding velocity, so that both results can be compared
  // exactly.
  body->UseGravity = false;
  Run(1);
  EXPECT_EQ(body->GetLinearVelocity(), maths::vector3(0.0f));
  EXPECT_EQ(node->GetTransform()->GetWorldPosition(), maths::vector3(2, 3, 4));
}

TEST_F(PhysicsWorldTest, ASpringJoinedBodySagsToItsEquilibriumAndSwingsBackTowardsRest) {
  // A kinematic anchor holds a body of mass 1 on a spring of stiffness k along y: it settles at
  // m g / k below its rest; pushed up, it swings back past its rest and settles there again.
  constexpr float kStiffness = 100.0f;
  NodePtr anchor = Node({0, 0, 0}), bob = Node({0, -1, 0});
  Body(anchor)->SetKinematic(true);
  auto body = Body(bob);
  auto spring = JointOf<SpringJointComponent>(anchor, bob, CT_SPRING_JOINT);
  spring->SetStiffness({kStiffness, kStiffness, kStiffness}, {0, 0, 0});
  spring->SetDamping({2, 2, 2}, {0, 0, 0});
  // Takes the present pose as the rest of the spring, so it has to be called before the body has
  // moved from y = -1.
  spring->SetEquilibriumPoint();
  // Ten seconds, long enough for the damping to end the swing. The sag is 9.8 / 100 = 0.098, which
  // puts the body at about -1.098.
  Run(600);
  const float sag = kGravity / kStiffness;
  EXPECT_NEAR(bob->GetTransform()->GetWorldPosition().y, -1 - sag, 0.01f);
  body->SetLinearVelocity({0, 2, 0});
  // Both start beyond any height the body can reach, so the first real height replaces them. If
  // the body never rises above -0.9, lowestAfter stays at 10 and the check on it fails too.
  float highest = -10, lowestAfter = 10;
  // The period for mass 1 and stiffness 100 is about 0.63 s, so one second covers a whole swing up
  // and back.
  for (int i = 0; i < 60; ++i) {
    Run(1);
    const float y = bob->GetTransform()->GetWorldPosition().y;
    highest = std::max(highest, y);
    if (highest > -0.9f) lowestAfter = std::min(lowestAfter, y);
  }
  EXPECT_GT(highest, -0.9f) << "it went up past its rest";
  EXPECT_LT(lowestAfter, -1.0f) << "and came back below it";
  Run(600);
  EXPECT_NEAR(bob->GetTransform()->GetWorldPosition().y, -1 - sag, 0.01f);
}

TEST_F(PhysicsWorldTest, JointLimitsHoldTheConnectedBody) {
  struct Case {
    const char* name;
    ComponentType type;
    maths::vector3 low, high;
    float rest;  // of the body hanging under gravity, from its start at y = -1
  };
  // Low and high are offsets from the pose at which the two were joined. Equal limits lock an
  // axis, and a low above its high, as in the last case, leaves it free.
  const std::vector<Case> cases = {
      {"locked", CT_CONFIGURABLE_JOINT, maths::vector3(0), maths::vector3(0), -1.0f},
      {"free along y down to -0.1", CT_CONFIGURABLE_JOINT, {0, -0.1f, 0}, {0, 0.1f, 0}, -1.1f},
      {"free", CT_CONFIGURABLE_JOINT, maths::vector3(1), maths::vector3(-1), -20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScenePtr own = scenes.CreateScene(c.name);
    auto ownWorld = own->GetPhysicWorld();
    NodePtr anchor = own->CreateNode(CT_NODE), bob = own->CreateNode(CT_NODE);
    Transform(anchor);
    Transform(bob)->SetLocalPosition({0, -1, 0});
    Body(anchor)->SetKinematic(true);
    auto joint = JointOf<ConfigurableJointComponent>(anchor, bob, c.type);
    joint->SetLinearLimit(c.low, c.high);
    // The rotation is locked in every case, so the results differ only by the linear limits.
    joint->SetAngularLimit(maths::vector3(0), maths::vector3(0));
    for (int i = 0; i < 120; ++i) ownWorld->Update(kStep, 1, kStep);
    const float y = bob->GetTransform()->GetWorldPosition().y;
    // A rest below -10 only marks the free case, where the body goes on falling and has passed -20
    // after two seconds. It is checked for having fallen far, not for a place.
    if (c.rest < -10)
      EXPECT_LT(y, -5.0f);
    else
      EXPECT_NEAR(y, c.rest, 0.01f);
  }
}

TEST_F(PhysicsWorldTest, ALockedJointCarriesItsBodyWithTheKinematicAnchor) {
  NodePtr anchor = Node({0, 0, 0}), bob = Node({1, 0, 0});
  Body(anchor)->SetKinematic(true);
  Body(bob)->UseGravity = false;
  auto joint = JointOf<ConfigurableJointComponent>(anchor, bob, CT_CONFIGURABLE_JOINT);
  joint->SetLinearLimit(maths::vector3(0), maths::vector3(0));
  joint->SetAngularLimit(maths::vector3(0), maths::vector3(0));
  // Lets the joint enter the world with the two nodes one unit apart, before the anchor starts to
  // move.
  Run(1);
  for (int i = 1; i <= 60; ++i) {
    // The anchor rises in small moves, 60 * 0.02 = 1.2 in all, so that the joint can draw the body
    // along step by step; the body must end at the same height, still one unit to the side.
    anchor->GetTransform()->SetLocalPosition({0, 0.02f * i, 0});
    Run(1);
  }
  EXPECT_NEAR(bob->GetTransform()->GetWorldPosition().x, 1.0f, 0.01f);
  EXPECT_NEAR(bob->GetTransform()->GetWorldPosition().y, 1.2f, 0.02f);
}

TEST_F(PhysicsWorldTest, TheKinematicPassBringsJointsBackWithinTheirLimitsWithoutTime) {
  NodePtr anchor = Node({0, 0, 0}), bob = Node({1, 0, 0});
  Body(anchor)->SetKinematic(true);
  Body(bob)->UseGravity = false;
  auto joint = JointOf<ConfigurableJointComponent>(anchor, bob, CT_CONFIGURABLE_JOINT);
  joint->SetLinearLimit(maths::vector3(-0.1f), maths::vector3(0.1f));
  Run(1);
  anchor->GetTransform()->SetLocalPosition({5, 0, 0});
  const std::uint64_t steps = world->StepCount();
  // The body is about 4.9 outside its limit, less than the threshold of 100, so no pass is made.
  EXPECT_EQ(world->UpdateKinematics(100.0, 5), 0) << "within a large threshold nothing moves";
  EXPECT_EQ(world->UpdateKinematics(0.01, 5), 1);
  EXPECT_EQ(world->StepCount(), steps);
  // The anchor is at 5 and the joined offset is 1, so the body belongs at 6. It comes from the
  // left and stops at the lower limit, 6 - 0.1 = 5.9.
  EXPECT_NEAR(bob->GetTransform()->GetWorldPosition().x, 5.9f, 1e-3) << "onto the nearest limit";
  // The first call left the joint within its limits, so there is nothing more to correct.
  EXPECT_EQ(world->UpdateKinematics(0.01, 5), 0);
}

TEST_F(PhysicsWorldTest, BodiesAndJointsLeaveWithTheirNodesAndTheirScene) {
  NodePtr anchor = Node({0, 0, 0}), bob = Node({1, 0, 0});
  Body(anchor)->SetKinematic(true);
  auto joint = JointOf<SpringJointComponent>(anchor, bob, CT_SPRING_JOINT);
  Run(2);
  EXPECT_EQ(world->SimulatedBodyCount(), 2);
  scene->DeleteNode(bob);
  Run(2);
  EXPECT_EQ(world->SimulatedBodyCount(), 1);
  // The joint outlives the body it was connected to and must not keep hold of it. Connecting it to
  // a new body below shows that it can still be used.
  EXPECT_EQ(joint->GetConnectedBody(), nullptr);
  NodePtr other = Node({0, 3, 0});
  Body(other);
  bob = Node({2, 0, 0});
  joint->ConnectBody(Body(bob));
  Run(2);
  anchor->SetActive(false);
  Run(2);
  // The anchor, other and the new bob make three bodies, and the inactive anchor leaves two.
  EXPECT_EQ(world->SimulatedBodyCount(), 2) << "a body on an inactive node leaves the simulation";
  // The scene goes with bodies and a joint still in its world.
  scenes.DeleteScene(scene);
  // Drops the fixture's own handles inside the test, the world before the scene. The node and
  // joint handles are still held here and are released after it, when the test returns.
  world.reset();
  scene.reset();
}

TEST_F(PhysicsWorldTest, BadStepsAndKinematicPassesAreRefused) {
  Body(Node({0, 0, 0}));
  corelib::LogCapture log;
  // Each row breaks one rule: a fixed step of zero or below, a negative frame, a negative number
  // of steps, or a frame that is not a number. The last needs a check of its own kind, since every
  // ordering comparison with NaN is false.
  for (const auto& [def, steps, fixed] : std::vector<std::tuple<double, int, double>>{
           {kStep, 1, 0.0}, {kStep, 1, -1.0}, {-1.0, 1, kStep}, {kStep, -1, kStep}, {NAN, 1, kStep}}) {
    EXPECT_EQ(world->Update(def, steps, fixed), 0);
  }
  EXPECT_EQ(world->UpdateKinematics(-1.0, 5), 0);
  // None of the refused calls may have advanced the world, not even by one step.
  EXPECT_EQ(world->StepCount(), 0u);
  EXPECT_TRUE(log.Contains("PhysicsWorld:Update refuses"));
  EXPECT_TRUE(log.Contains("PhysicsWorld:UpdateKinematics refuses"));
}

// Every point of a box's outline is one of its eight corners, each corner is reached, and the
// outline is the box's twelve edges.
void ExpectBoxOutline(const std::vector<maths::vector3>& lines, const maths::vector3& centre,
                      const maths::Quaternion& rotation, const maths::vector3& half) {
  // A corner is the half extent with a choice of signs, turned by the rotation and then moved to
  // the centre.
  std::vector<maths::vector3> corners;
  for (float x : {-1.0f, 1.0f})
    for (float y : {-1.0f, 1.0f})
      for (float z : {-1.0f, 1.0f}) corners.push_back(centre + rotation * (half * maths::vector3(x, y, z)));
  // Twelve edges with two ends each. A failure here returns from this helper only, and the calling
  // test goes on.
  ASSERT_EQ(lines.size(), 24u);
  std::vector<int> reached(corners.size(), 0);
  for (const maths::vector3& point : lines) {
    const auto nearest = std::min_element(corners.begin(), corners.end(), [&](const auto& a, const auto& b) {
      return glm::length(a - point) < glm::length(b - point);
    });
    EXPECT_LT(glm::length(*nearest - point), 1e-4f) << point.x << " " << point.y << " " << point.z;
    // Counts the ends that meet at each corner: 24 ends over 8 corners make 3. A missing edge or
    // one drawn twice would upset the counts even if every point lay on a corner.
    ++reached[static_cast<std::size_t>(nearest - corners.begin())];
  }
  for (int count : reached) EXPECT_EQ(count, 3) << "three edges meet at every corner";
}

// The debug view draws each body's outline where the body is now, at its current shape and in
// scene units: a kinematic box turned and moved by its node, the box resized, then made a sphere.
TEST_F(PhysicsWorldTest, TheDebugViewFollowsTheBodysPoseAndShape) {
  // The expected outline is the same at both scales, so the lines must be turned back from physics
  // units into scene units.
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    ScenePtr own = scenes.CreateScene("debug view");
    auto ownWorld = own->GetPhysicWorld();
    ASSERT_TRUE(ownWorld->SetGlobalScale(scale));
    NodePtr node = own->CreateNode(CT_NODE);
    Transform(node)->SetLocalPosition({1, 2, 3});
    // The axis is normalized because angleAxis expects one of unit length.
    const maths::Quaternion turned = glm::angleAxis(0.7f, glm::normalize(maths::vector3(1, 2, 0.5f)));
    node->GetTransform()->SetLocalRotation(turned);
    auto body = Body(node);
    body->SetKinematic(true);
    ASSERT_TRUE(body->SetBoxHalfExtent({0.5f, 1, 1.5f}));
    body->EnableDebug();
    // A kinematic body takes its node's pose during a step, so the outline is read only after an
    // update.
    ownWorld->Update(kStep, 1, kStep);
    ExpectBoxOutline(ownWorld->DebugLines(), {1, 2, 3}, turned, {0.5f, 1, 1.5f});

    const maths::Quaternion again = glm::angleAxis(-1.9f, glm::normalize(maths::vector3(0, 1, 1)));
    node->GetTransform()->SetLocalPosition({-4, 0.5f, 2});
    node->GetTransform()->SetLocalRotation(again);
    ownWorld->Update(kStep, 1, kStep);
    // Filled with points that belong to no outline, so the check for 24 points shows that the call
    // replaces what the vector held and does not append to it.
    std::vector<maths::vector3> lines(100, maths::vector3(9.0f));
    ownWorld->DebugLines(lines);
    ExpectBoxOutline(lines, {-4, 0.5f, 2}, again, {0.5f, 1, 1.5f});

    // Resizes the body while it is in the world, and the next outline must have the new size at
    // the unchanged pose.
    ASSERT_TRUE(body->SetBoxHalfExtent({2, 0.25f, 1}));
    ownWorld->Update(kStep, 1, kStep);
    ExpectBoxOutline(ownWorld->DebugLines(), {-4, 0.5f, 2}, again, {2, 0.25f, 1});

    body->SetCollisionShape(CST_SPHERE);
    ownWorld->Update(kStep, 1, kStep);
    // The radius is read from the body, because this test never sets one for the sphere.
    const float radius = body->GetCollisionShape().radius;
    lines = ownWorld->DebugLines();
    // More points than a box has, so the old box outline cannot pass for the sphere.
    ASSERT_GT(lines.size(), 24u);
    for (const maths::vector3& point : lines)
      EXPECT_NEAR(glm::length(point - maths::vector3(-4, 0.5f, 2)), radius, 1e-4f);

    body->DisableDebug();
    // Switching the view off counts at once, without another update.
    EXPECT_TRUE(ownWorld->DebugLines().empty());
  }
}

TEST_F(PhysicsWorldTest, ShapeSizesAndMassesOutOfRangeAreRefused) {
  auto body = Body(Node({0, 0, 0}));
  corelib::LogCapture log;
  EXPECT_FALSE(body->SetBoxHalfExtent({-1, 1, 1}));
  EXPECT_FALSE(body->SetCapsuleRadius(-0.1f));
  EXPECT_FALSE(body->Initialize(DefaultCollisionShape(CST_SPHERE), -1.0));
  // Still the default of 0.5, so none of the refused calls left part of its values behind.
  EXPECT_EQ(body->GetCollisionShape().halfExtent, maths::vector3(0.5f));
  body->SetCollisionShape(CST_CAPSULE);
  EXPECT_EQ(body->Shape, CST_CAPSULE);
  // The height was never set, so this is the default that a capsule gets.
  EXPECT_FLOAT_EQ(body->GetCollisionShape().height, 1.0f);
}

}  // namespace
}  // namespace glimmora::tamrixcore
