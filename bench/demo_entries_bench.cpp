// The demo entries beside plain references, in one run. The physics demo's frame (its clock's step
// handed to the physics system: the scene's bodies synchronised, the world stepped, the nodes moved
// and the debug view's outlines traced and handed to the render) against the same six bodies in a
// plain Bullet world stepped by the same 1/60 s; and the demo's frame without the debug view. Both start from the demo's scene and run the same
// frames, so both reach the same resting pile.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "feature/page_entry.h"
#include "pages/demos/install.h"
#include "pages/demos/rigid_collision.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/corelib/timer_system.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"

namespace glimmora::pages::demos {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// state.range(0): whether the debug view traces the outlines (1, as the demo runs) or not (0: the
// step alone).
void BM_PhysicsDemoFrame(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  rt->Install(kLibrary);
  render::SetDefaultSceneName("glimmoraScene");
  double now = 1000;
  rt->Get<corelib::ITimerSystem>().SetClock([&now] { return now; });
  RigidCollision demo(*rt);
  demo.SetAgent(value::Value(demo.Object()));
  demo.Initialize();
  if (state.range(0) == 0)
    for (const auto& body : demo.bodies) body->DisableDebug();
  for (auto _ : state) {
    now += kFrame;
    demo.Update();
  }
}
BENCHMARK(BM_PhysicsDemoFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The six bodies of the demo as Bullet takes them: a capsule along y, the fixed box (kinematic),
// a sphere, a cylinder, a cone and a default box.
struct PlainWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  PlainWorld() {
    world.setGravity(btVector3(0, -10, 0));
    Add(std::make_unique<btCapsuleShape>(0.1f, 0.3f), {0, 4, 0}, 1);
    Add(std::make_unique<btBoxShape>(btVector3(2, 2, 2)), {0, -5, 0}, 0);
    Add(std::make_unique<btSphereShape>(0.3f), {0, 3, 0}, 1);
    Add(std::make_unique<btCylinderShape>(btVector3(0.2f, 0.2f, 0.2f)), {0.5f, 2, 0}, 1);
    Add(std::make_unique<btConeShape>(0.1f, 0.3f), {0, 1, 0}, 1);
    Add(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)), {0, 2, 0}, 1);
  }
  ~PlainWorld() {
    for (auto& body : bodies) world.removeRigidBody(body.get());
  }
  void Add(std::unique_ptr<btCollisionShape> shape, const btVector3& at, btScalar mass) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
    bodies.push_back(std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, motions.back().get(), shape.get(), inertia)));
    bodies.back()->setRollingFriction(0.1f);
    bodies.back()->setSpinningFriction(0.1f);
    bodies.back()->setActivationState(DISABLE_DEACTIVATION);
    if (mass == 0)
      bodies.back()->setCollisionFlags(bodies.back()->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    world.addRigidBody(bodies.back().get());
    shapes.push_back(std::move(shape));
  }
};

void BM_PhysicsPlainBulletFrame(benchmark::State& state) {
  PlainWorld plain;
  plain.world.stepSimulation(0, 10, static_cast<btScalar>(kFrame));
  for (auto _ : state) plain.world.stepSimulation(static_cast<btScalar>(kFrame), 10, static_cast<btScalar>(kFrame));
}
BENCHMARK(BM_PhysicsPlainBulletFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glimmora::pages::demos
