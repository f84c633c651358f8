// A head model's physics step beside Bullet on its own: the scene's physics world with the bodies
// and joints a head model with two springy ears gets (a kinematic head that sways, two ears on
// spring joints with limits), stepped as the mini-game host steps it, beside a plain Bullet world of
// the same bodies, constraints and settings, its kinematic head moved and stepped with
// stepSimulation the same way. The ratio of the two is the figure.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bench_runtime.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::bench {
namespace {

// The set-up of the example's physics file.
constexpr double kFrame = 1.0 / 30.0, kFixedStep = 1.0 / 60.0;
constexpr int kMaxSubSteps = 3;
constexpr float kHeadHalf = 0.08f, kEarHalf = 0.02f, kEarX = 0.07f, kEarY = 0.12f;
constexpr float kStiffness = 60.0f, kDamping = 1.0f, kLinearLimit = 0.04f, kAngularLimitDegrees = 30.0f;

// Where the head sways to on frame n.
float SwayX(std::int64_t n) {
  return 0.1f * static_cast<float>(std::sin(static_cast<double>(n) * 0.2));
}

void WorldStep(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  runtime::Runtime& rt = EngineStandIn(owned);
  using namespace tamrixcore;
  ScenePtr scene = rt.Get<Engine>().GetSceneManager().CreateScene("physics");
  std::shared_ptr<PhysicsWorld> world = scene->GetPhysicWorld();
  const auto node = [&](const maths::vector3& at) {
    NodePtr n = scene->CreateNode(CT_NODE);
    n->CreateComponent(CT_TRANSFORM);
    n->GetTransform()->SetLocalPosition(at);
    return n;
  };
  const auto body = [](const NodePtr& n, float half, bool kinematic) {
    auto b = std::static_pointer_cast<RigidBodyComponent>(n->CreateComponent(CT_RIGID_BODY));
    b->SetBoxHalfExtent(maths::vector3(half));
    b->SetKinematic(kinematic);
    return b;
  };
  NodePtr head = node({0, 0, -0.5f});
  body(head, kHeadHalf, true);
  std::vector<NodePtr> ears;
  for (float side : {-1.0f, 1.0f}) {
    NodePtr ear = node({side * kEarX, kEarY, -0.5f});
    auto earBody = body(ear, kEarHalf, false);
    // A node carries one joint: each ear's lies on a node of its own below the head.
    NodePtr holder = scene->CreateNode(CT_NODE);
    head->AttachNode(holder);
    holder->CreateComponent(CT_TRANSFORM);
    auto spring = std::static_pointer_cast<SpringJointComponent>(holder->CreateComponent(CT_SPRING_JOINT));
    spring->ConnectBody(earBody);
    spring->SetStiffness(maths::vector3(kStiffness), maths::vector3(kStiffness));
    spring->SetDamping(maths::vector3(kDamping), maths::vector3(kDamping));
    spring->SetLinearLimit(maths::vector3(-kLinearLimit), maths::vector3(kLinearLimit));
    spring->SetAngularLimit(maths::vector3(-kAngularLimitDegrees), maths::vector3(kAngularLimitDegrees));
    spring->SetEquilibriumPoint();
    ears.push_back(ear);
  }
  std::int64_t frame = 0;
  world->Update(kFrame, kMaxSubSteps, kFixedStep);  // the bodies join
  for (auto _ : state) {
    head->GetTransform()->SetLocalPosition({SwayX(++frame), 0, -0.5f});
    world->Update(kFrame, kMaxSubSteps, kFixedStep);
    benchmark::DoNotOptimize(ears[0]->GetTransform()->GetWorldPosition());
  }
  // What shows the set-up simulates: every body, the ears held up by their springs.
  state.counters["bodies"] = world->SimulatedBodyCount();
  state.counters["ear y"] = ears[0]->GetTransform()->GetWorldPosition().y;
}

// Bullet alone: the same three boxes and two six-axis spring constraints.
struct RawWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btDefaultMotionState>> states;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> constraints;

  btRigidBody& Add(const btVector3& at, float half, bool kinematic) {
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(half, half, half)));
    states.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
    const btScalar mass = kinematic ? 0 : 1;
    btVector3 inertia(0, 0, 0);
    if (!kinematic) shapes.back()->calculateLocalInertia(mass, inertia);
    bodies.push_back(std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, states.back().get(), shapes.back().get(), inertia)));
    btRigidBody& body = *bodies.back();
    if (kinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setActivationState(DISABLE_DEACTIVATION);
    }
    world.addRigidBody(&body);
    return body;
  }
  ~RawWorld() {
    for (auto& c : constraints) world.removeConstraint(c.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

void RawBulletStep(benchmark::State& state) {
  RawWorld raw;
  raw.world.setGravity(btVector3(0, -9.8f, 0));
  btRigidBody& head = raw.Add(btVector3(0, 0, -0.5f), kHeadHalf, true);
  std::vector<btRigidBody*> ears;
  const btScalar angular = kAngularLimitDegrees * static_cast<btScalar>(M_PI / 180.0);
  for (float side : {-1.0f, 1.0f}) {
    const btVector3 offset(side * kEarX, kEarY, 0);
    btRigidBody& ear = raw.Add(btVector3(0, 0, -0.5f) + offset, kEarHalf, false);
    auto constraint = std::make_unique<btGeneric6DofSpring2Constraint>(
        head, ear, btTransform(btQuaternion::getIdentity(), offset), btTransform::getIdentity(), RO_XYZ);
    constraint->setLinearLowerLimit(btVector3(-kLinearLimit, -kLinearLimit, -kLinearLimit));
    constraint->setLinearUpperLimit(btVector3(kLinearLimit, kLinearLimit, kLinearLimit));
    constraint->setAngularLowerLimit(btVector3(-angular, -angular, -angular));
    constraint->setAngularUpperLimit(btVector3(angular, angular, angular));
    for (int index = 0; index < 6; ++index) {
      constraint->enableSpring(index, true);
      constraint->setStiffness(index, kStiffness);
      constraint->setDamping(index, kDamping);
      constraint->setEquilibriumPoint(index, 0);
    }
    raw.world.addConstraint(constraint.get(), true);
    raw.constraints.push_back(std::move(constraint));
    ears.push_back(&ear);
  }
  std::int64_t frame = 0;
  raw.world.stepSimulation(kFrame, kMaxSubSteps, kFixedStep);
  for (auto _ : state) {
    btTransform pose(btQuaternion::getIdentity(), btVector3(SwayX(++frame), 0, -0.5f));
    head.getMotionState()->setWorldTransform(pose);
    raw.world.stepSimulation(kFrame, kMaxSubSteps, kFixedStep);
    btTransform earPose;
    ears[0]->getMotionState()->getWorldTransform(earPose);
    benchmark::DoNotOptimize(earPose);
  }
  btTransform earPose;
  ears[0]->getMotionState()->getWorldTransform(earPose);
  state.counters["bodies"] = raw.world.getNumCollisionObjects();
  state.counters["ear y"] = earPose.getOrigin().y();
}

BENCHMARK(WorldStep);
BENCHMARK(RawBulletStep);

}  // namespace
}  // namespace glimmora::bench
