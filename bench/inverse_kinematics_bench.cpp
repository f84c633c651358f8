// One Jacobian solve of the inverse kinematics component (14 targeted joints, 5 iterations) beside
// the same damped-least-squares iterations written directly on Eigen over plain arrays: a chain of
// 14 unit bones, each joint chasing a point of a bent copy of the chain, from the same start every
// time. The ratio of the two is the figure.
#include <benchmark/benchmark.h>

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <vector>

#include "bench_runtime.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/inverse_kinematics_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::bench {
namespace {

constexpr int kJoints = 14, kIterations = 5;
// Radians. Only the Eigen solve reads these two; the component is handed just the iteration count
// and the joint limit.
constexpr double kDamping = 0.05, kLargestTurn = 0.35;
constexpr float kLimit = 1.5f;

// Where joint i is asked to be: joint i of the chain bent by 0.15 radians a joint.
std::vector<maths::vector3> Goals() {
  std::vector<maths::vector3> goals;
  maths::Quaternion q(1, 0, 0, 0);
  maths::vector3 at(0.0f);
  for (int i = 0; i < kJoints; ++i) {
    // Stored before the turn, so goal 0 is the origin, where the root already sits, and goal i has
    // i turns behind it: goal 13 follows 13 turns, 1.95 radians in all. Neighbouring goals stay
    // one unit apart, the length of a bone.
    goals.push_back(at);
    q = q * glm::angleAxis(0.15f, glm::normalize(maths::vector3(0, 0.4f, 1)));
    at += q * maths::vector3(1, 0, 0);
  }
  return goals;
}

void ComponentSolve(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  runtime::Runtime& rt = EngineStandIn(owned);
  using namespace tamrixcore;
  ScenePtr scene = rt.Get<Engine>().GetSceneManager().CreateScene("ik");
  auto ik = std::static_pointer_cast<InverseKinematicsComponent>(
      scene->CreateNode(CT_NODE)->CreateComponent(CT_INVERSE_KINEMATICS));
  std::vector<std::shared_ptr<TransformComponent>> chain;
  const std::vector<maths::vector3> goals = Goals();
  for (int i = 0; i < kJoints; ++i) {
    NodePtr node = scene->CreateNode(CT_NODE);
    // Each joint's node hangs from the one before, so the local position (1, 0, 0) set below is a
    // unit bone along the parent's x axis.
    if (i > 0) chain.back()->GetHostNode()->AttachNode(node);
    node->CreateComponent(CT_TRANSFORM);
    chain.push_back(node->GetComponentAs<TransformComponent>(CT_TRANSFORM));
    chain.back()->SetLocalPosition(i == 0 ? maths::vector3(0.0f) : maths::vector3(1, 0, 0));
    KinematicsJoint* joint = ik->CreateJoint(chain.back());
    joint->Constraint.LowerLimit = maths::vector3(-kLimit);
    joint->Constraint.UpperLimit = maths::vector3(kLimit);
    if (i > 0) ik->SetParent(chain.back()->GetStaticID(), chain[static_cast<std::size_t>(i - 1)]);
    // Targets get nodes of their own that are not attached to the chain, so they stay put while
    // the joints turn.
    NodePtr target = scene->CreateNode(CT_NODE);
    target->CreateComponent(CT_TRANSFORM);
    target->GetTransform()->SetLocalPosition(goals[static_cast<std::size_t>(i)]);
    ik->SetTarget(chain.back()->GetStaticID(), target->GetComponentAs<TransformComponent>(CT_TRANSFORM));
  }
  // Runs once, untimed, after every joint, limit, parent and target has been set.
  ik->BuildKinematics();
  for (auto _ : state) {
    state.PauseTiming();
    for (const auto& t : chain) {
      // The rotation on the transform and the angles held by the joint are separate state; both go
      // back to zero so that each solve starts from the straight chain.
      t->SetLocalRotation(maths::Quaternion(1, 0, 0, 0));
      ik->GetJoint(t->GetStaticID())->angles = maths::vector3(0.0f);
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(ik->UpdateKinematics(0.0, kIterations));
  }
  state.counters["error"] = ik->LargestError();
}

// The same iterations on plain arrays: angles per joint, forward kinematics along the chain.
void EigenSolve(benchmark::State& state) {
  const std::vector<maths::vector3> goals = Goals();
  std::array<maths::vector3, kJoints> angles{};
  std::array<maths::vector3, kJoints> position{};
  std::array<maths::Quaternion, kJoints> parentWorld{};
  const maths::vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  const auto local = [&](int i) {
    return glm::angleAxis(angles[i].x, x) * glm::angleAxis(angles[i].y, y) * glm::angleAxis(angles[i].z, z);
  };
  // Walks from the root outwards. parentWorld[i] is taken before joint i's own rotation, and that
  // rotation moves only the joints after i.
  const auto forward = [&] {
    maths::Quaternion world(1, 0, 0, 0);
    maths::vector3 at(0.0f);
    for (int i = 0; i < kJoints; ++i) {
      if (i > 0) at += world * x;
      parentWorld[i] = world;
      position[i] = at;
      world = world * local(i);
    }
  };
  double error = 0.0;
  for (auto _ : state) {
    angles.fill(maths::vector3(0.0f));
    for (int iteration = 0; iteration < kIterations; ++iteration) {
      forward();
      // 42 x 42: rows 3k to 3k+2 are joint k's position, column 3j+a is angle a of joint j. Blocks
      // with k <= j stay zero, since a joint cannot move itself or those before it.
      Eigen::MatrixXd J = Eigen::MatrixXd::Zero(3 * kJoints, 3 * kJoints);
      Eigen::VectorXd e(3 * kJoints);
      for (int k = 0; k < kJoints; ++k) {
        const maths::vector3 d = goals[static_cast<std::size_t>(k)] - position[k];
        e.segment<3>(3 * k) << d.x, d.y, d.z;
      }
      for (int j = 0; j < kJoints; ++j) {
        const maths::Quaternion rx = glm::angleAxis(angles[j].x, x), ry = glm::angleAxis(angles[j].y, y);
        // World axes of the three angles, matching the x, y, z order in local: the y axis is
        // carried by the x turn, the z axis by both.
        const std::array<maths::vector3, 3> axes{parentWorld[j] * x, parentWorld[j] * rx * y,
                                                 parentWorld[j] * rx * ry * z};
        for (int k = j + 1; k < kJoints; ++k)
          for (int a = 0; a < 3; ++a) {
            // Velocity of joint k per radian about this axis: the axis crossed with the arm from
            // joint j to joint k.
            const maths::vector3 c = glm::cross(axes[a], position[k] - position[j]);
            J.block<3, 1>(3 * k, 3 * j + a) << c.x, c.y, c.z;
          }
      }
      // Joint 0 never moves, so its rows of J are zero and J * J^T alone is singular. Adding 0.05
      // squared, 0.0025, to the diagonal makes the matrix positive definite and the solve well
      // defined.
      const Eigen::MatrixXd damped =
          J * J.transpose() + kDamping * kDamping * Eigen::MatrixXd::Identity(3 * kJoints, 3 * kJoints);
      Eigen::VectorXd change = J.transpose() * damped.ldlt().solve(e);
      const double largest = change.cwiseAbs().maxCoeff();
      // Scales the whole step, keeping its direction: with a largest change of 0.7 every angle's
      // change is halved.
      if (largest > kLargestTurn) change *= kLargestTurn / largest;
      for (int j = 0; j < kJoints; ++j)
        for (int a = 0; a < 3; ++a)
          angles[j][a] = std::clamp(angles[j][a] + static_cast<float>(change[3 * j + a]), -kLimit, kLimit);
    }
    // The angles changed after the last forward pass, so positions are refreshed before the error
    // is measured.
    forward();
    error = 0.0;
    for (int k = 0; k < kJoints; ++k)
      error = std::max(error,
                       static_cast<double>(glm::distance(position[k], goals[static_cast<std::size_t>(k)])));
    benchmark::DoNotOptimize(error);
  }
  // The largest joint-to-goal distance after the last solve, under the same counter name as the
  // component's so the two can be compared.
  state.counters["error"] = error;
}

BENCHMARK(ComponentSolve)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(EigenSolve)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace glimmora::bench
