// The demo entries beside plain references, in one run. The physics demo's frame (its clock's step
// handed to the physics system: the scene's bodies synchronised, the world stepped, the nodes moved
// and the debug view's outlines traced and handed to the render) against the same six bodies in a
// plain Bullet world stepped by the same 1/60 s; and the demo's frame without the debug view. Both start from
// the demo's scene and run the same frames, so both reach the same resting pile. The pose demo's forward pass
// (the input handed to the extractor, the output extracted) against the same two dense layers, ReLU and sum
// multiplied on Eigen directly over the same weights.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <Eigen/Core>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "feature/page_entry.h"
#include "pages/demos/install.h"
#include "pages/demos/pose3d_test.h"
#include "pages/demos/rigid_collision.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/timer_system.h"
#include "platform/nnmodule/net.h"
#include "platform/tamrixcore/physics_components.h"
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
      bodies.back()->setCollisionFlags(bodies.back()->getCollisionFlags() |
                                       btCollisionObject::CF_KINEMATIC_OBJECT);
    world.addRigidBody(bodies.back().get());
    shapes.push_back(std::move(shape));
  }
};

void BM_PhysicsPlainBulletFrame(benchmark::State& state) {
  PlainWorld plain;
  plain.world.stepSimulation(0, 10, static_cast<btScalar>(kFrame));
  for (auto _ : state)
    plain.world.stepSimulation(static_cast<btScalar>(kFrame), 10, static_cast<btScalar>(kFrame));
}
BENCHMARK(BM_PhysicsPlainBulletFrame)->Unit(benchmark::kMicrosecond);

std::vector<double> BodyPoints() {
  std::vector<double> points;
  for (int i = 0; i < 28; ++i) points.push_back(0.5 * i - 3);
  return points;
}

void BM_PoseNetworkForward(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  rt->Install(kLibrary);
  nnmodule::Net net(rt->Get<corelib::IFileSystem>());
  if (!net.LoadParam(Pose3dTest::kParam) || !net.LoadModel(Pose3dTest::kModel)) {
    state.SkipWithError("the pose network did not load");
    return;
  }
  nnmodule::Extractor extractor = net.CreateExtractor();
  nnmodule::Mat input, output;
  input.Fill(BodyPoints());
  for (auto _ : state) {
    extractor.Input(Pose3dTest::kInputBlob, input);
    extractor.Extract(Pose3dTest::kOutputBlob, output);
    benchmark::DoNotOptimize(output.Values().data());
  }
}
BENCHMARK(BM_PoseNetworkForward);

void BM_PosePlainEigen(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  rt->Install(kLibrary);
  const std::optional<std::vector<std::uint8_t>> bytes =
      rt->Get<corelib::IFileSystem>().ReadFileBytes(Pose3dTest::kModel);
  if (!bytes || bytes->size() != 2 * (48 * 28 + 48) * 4) {
    state.SkipWithError("the pose weights did not load");
    return;
  }
  std::vector<float> floats(bytes->size() / 4);
  std::memcpy(floats.data(), bytes->data(), bytes->size());
  using Weights = Eigen::Matrix<float, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
  const Weights plane = Eigen::Map<const Weights>(floats.data(), 48, 28);
  const Eigen::VectorXf planeBias = Eigen::Map<const Eigen::VectorXf>(floats.data() + 48 * 28, 48);
  const float* second = floats.data() + 48 * 28 + 48;
  const Weights height = Eigen::Map<const Weights>(second, 48, 28);
  const Eigen::VectorXf heightBias = Eigen::Map<const Eigen::VectorXf>(second + 48 * 28, 48);
  const std::vector<double> points = BodyPoints();
  std::vector<float> in(points.begin(), points.end());
  std::vector<float> out(48);
  for (auto _ : state) {
    const Eigen::Map<const Eigen::VectorXf> x(in.data(), 28);
    Eigen::Map<Eigen::VectorXf>(out.data(), 48) =
        (plane * x + planeBias) + (height * x + heightBias).cwiseMax(0.0f);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_PosePlainEigen);

}  // namespace
}  // namespace glimmora::pages::demos
