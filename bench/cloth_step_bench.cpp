// One cloth step of the fixture skirt (tests/data/avatar/pkg/top's proxy: three rings of eight vertices
// round the hips, tools/authoring/avatar_package.py) with the two leg capsules of the dressed-avatar
// entry, beside a plain C++ loop doing the same step on arrays (integration with per-axis damping, pose
// match, four rounds of capsules and self-collision, the maximum distance). The skinned positions sway
// from step to step so that every constraint works. The ratio of the two is the figure.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "bench_runtime.h"
#include "platform/tamrixcore/cloth_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::bench {
namespace {

// Both benchmarks feed the same moving skirt to a cloth step, with these constants shared so that
// the two do like work. ComponentStep sets up a ClothComponent and two leg nodes once, then times
// Step. PlainStep keeps positions and velocities in two arrays from one iteration to the next and
// spells out the arithmetic. Each counts its steps from 0, so both see the same sequence of poses,
// and making the pose is timed on both sides.
constexpr float kDt = 1.0f / 30.0f, kStiffness = 0.03f, kMaxDistance = 0.5f, kSelfDistance = 0.005f;
constexpr float kRadius = 0.07f, kHeight = 0.23f;
const maths::vector3 kDamping{0.8f, 0.5f, 0.8f};
const std::array<maths::vector3, 2> kLegs{maths::vector3{-0.1f, 0.79f, 0.01f},
                                          maths::vector3{0.1f, 0.79f, 0.01f}};

// Gives 24 vertices as 72 floats, x, y, z in turn, ring after ring from the top. The whole skirt
// shifts along x by up to 0.05 and comes back after about 21 steps (2 pi / 0.3).
std::vector<float> Skirt(int step) {
  const std::array<std::pair<float, float>, 3> rings{{{1.0f, 0.2f}, {0.88f, 0.24f}, {0.76f, 0.28f}}};
  const float sway = 0.05f * std::sin(0.3f * static_cast<float>(step));
  std::vector<float> out;
  for (const auto& [y, r] : rings)
    for (int i = 0; i < 8; ++i) {
      const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 8.0f;
      out.insert(out.end(), {r * std::cos(a) + sway, y, r * std::sin(a)});
    }
  return out;
}

void ComponentStep(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  runtime::Runtime& rt = EngineStandIn(owned);
  using namespace tamrixcore;
  ScenePtr scene = rt.Get<Engine>().GetSceneManager().CreateScene("cloth");
  NodePtr node = scene->CreateNode(CT_NODE);
  node->CreateComponent(CT_TRANSFORM);
  node->CreateComponent(CT_RENDER);
  auto cloth = std::static_pointer_cast<ClothComponent>(node->CreateComponent(CT_CLOTH));
  cloth->Initialize();
  cloth->SetSelfCollision(true);
  cloth->SetSelfCollisionDistance(kSelfDistance);
  cloth->SetMaxDistance(kMaxDistance);
  cloth->SetPoseMatchStiffness(kStiffness);
  cloth->SetDamping(kDamping);
  // Each leg is a node of its own with a capsule body, of the same place, radius and height as the
  // segments PlainStep builds from kLegs.
  for (const maths::vector3& at : kLegs) {
    NodePtr leg = scene->CreateNode(CT_NODE);
    leg->CreateComponent(CT_TRANSFORM);
    leg->GetTransform()->SetLocalPosition(at);
    auto body = std::static_pointer_cast<RigidBodyComponent>(leg->CreateComponent(CT_RIGID_BODY));
    body->SetCollisionShape(CST_CAPSULE);
    body->SetCapsuleRadius(kRadius);
    body->SetCapsuleHeight(kHeight);
    body->SetShapeField("CapsuleAxis", value::Value::integer(2));
    cloth->AddCapsule(leg);
  }
  int step = 0;
  for (auto _ : state) {
    std::vector<float> positions = Skirt(step++);
    cloth->Step(positions);
    benchmark::DoNotOptimize(positions.data());
  }
}

// The same step on arrays.
void PlainStep(benchmark::State& state) {
  // Last step's positions and velocities, the only simulation state carried over; the other arrays
  // are made anew in each iteration.
  std::vector<maths::vector3> p, v;
  int step = 0;
  // The share of velocity kept per step on each axis: 0.2, 0.5, 0.2.
  const maths::vector3 g(0.0f, -9.8f, 0.0f), keep = maths::vector3(1.0f) - kDamping;
  for (auto _ : state) {
    const std::vector<float> skinned = Skirt(step++);
    const std::size_t n = skinned.size() / 3;
    std::vector<maths::vector3> t(n);
    for (std::size_t i = 0; i < n; ++i) t[i] = {skinned[3 * i], skinned[3 * i + 1], skinned[3 * i + 2]};
    // True on the first iteration, when p is empty: the cloth starts at rest in the skinned pose.
    if (p.size() != n) {
      p = t;
      v.assign(n, maths::vector3(0.0f));
    }
    std::vector<maths::vector3> x(n);
    for (std::size_t i = 0; i < n; ++i) {
      // From rest, y gets -9.8 / 30 = -0.327, damped to -0.163, which moves the vertex down by
      // about 0.0054. The pose match below then takes back 3% of its distance to the skinned
      // position.
      v[i] = (v[i] + g * kDt) * keep;
      x[i] = p[i] + v[i] * kDt;
      x[i] += (t[i] - x[i]) * kStiffness;
    }
    // Pushing a vertex out of one leg can bring it into the other or too near a neighbour, so the
    // corrections are repeated, each working on the positions the last one left.
    for (int round = 0; round < tamrixcore::ClothComponent::kIterations; ++round) {
      for (const maths::vector3& leg : kLegs) {
        const maths::vector3 a = leg - maths::vector3(0, kHeight / 2, 0),
                             b = leg + maths::vector3(0, kHeight / 2, 0);
        for (maths::vector3& q : x) {
          // The nearest point on the leg's axis, as a fraction from a to b. The axis runs from y =
          // 0.675 to 0.905, so a vertex at 0.76 gives 0.37; beyond the ends the clamp makes the
          // round caps.
          const float s = std::clamp(glm::dot(q - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
          const maths::vector3 c = a + (b - a) * s, d = q - c;
          const float l = glm::length(d);
          // Moves a vertex inside the capsule straight out to its surface. One lying on the axis
          // has no direction to go, so z stands in and nothing is divided by zero.
          if (l < kRadius) q = c + (l > 1e-9f ? d / l : maths::vector3(0, 0, 1)) * kRadius;
        }
      }
      for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
          const maths::vector3 d = x[j] - x[i];
          const float l = glm::length(d);
          if (l >= kSelfDistance) continue;
          // Each vertex takes half of the gap: at 0.003 apart both move 0.001, ending 0.005 apart.
          // Coinciding vertices part along x.
          const maths::vector3 push =
              (l > 1e-9f ? d / l : maths::vector3(1, 0, 0)) * (0.5f * (kSelfDistance - l));
          x[i] -= push;
          x[j] += push;
        }
    }
    std::vector<float> out(3 * n);
    for (std::size_t i = 0; i < n; ++i) {
      const maths::vector3 off = x[i] - t[i];
      const float l = glm::length(off);
      // Comes after the rounds, so the limit has the last word over the collisions. A vertex 0.8
      // away is scaled by 0.625, back to 0.5.
      if (l > kMaxDistance) x[i] = t[i] + off * (kMaxDistance / l);
      // Velocity comes from the distance really moved, so the corrections above carry into the
      // next step. It has to be taken before p is overwritten, or it would be zero.
      v[i] = (x[i] - p[i]) / kDt;
      p[i] = x[i];
      out[3 * i] = p[i].x;
      out[3 * i + 1] = p[i].y;
      out[3 * i + 2] = p[i].z;
    }
    benchmark::DoNotOptimize(out.data());
  }
}

BENCHMARK(ComponentStep);
BENCHMARK(PlainStep);

}  // namespace
}  // namespace glimmora::bench
