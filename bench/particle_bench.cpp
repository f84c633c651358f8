// Particles: 10,000 CPU particles simulated (gravity, a force curve, damping, an alpha and a scale
// curve, a colour gradient) side by side with a plain array-of-structs loop doing the same
// arithmetic; the whole emitter update with its billboards; and a 1280x720 frame that updates and
// draws them on the GPU device and reads the picture back.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_device.h"
#include "bench_runtime.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {
namespace {

constexpr int kParticles = 10000;
constexpr float kStep = 1.0f / 60.0f;
using M = ParticleModifier;

// An emitter holding kParticles living particles that are born again in place (life type loop).
CPUEmitterPtr LoadedEmitter(const ScenePtr& scene) {
  auto e = std::static_pointer_cast<CPUEmitter>(scene->CreateNode(CT_CPU_EMITTER));
  ModifierPtr m = e->AddModifier();
  auto range = [&](int kind, float lo, float hi) {
    e->CreateAffector(kind)->SetRange(DST_VECTOR1, maths::vector4(lo), maths::vector4(hi));
  };
  range(EA_PARTICLE_DENSITY, kParticles, kParticles);
  range(EA_PARTICLE_MAX_SIZE, kParticles, kParticles);
  range(EA_PARTICLE_LIFE, 1.0f, 3.0f);
  range(EA_PARTICLE_SPEED, 0.2f, 0.6f);
  range(EA_PARTICLE_SIZE, 0.01f, 0.03f);
  AffectorPtr cone = e->CreateAffector(EA_PARTICLE_CONE);
  cone->SetAngle(30);
  cone->SetRadius(0.05);
  e->SetSpwanType(IParticleEmitter::ONE_SHOT);
  e->SetLifeType(IParticleEmitter::LT_LOOP);
  m->SetGravity({0, -0.5f, 0});
  m->SetParameter(M::PARAM_DAMPING, 0.2);
  for (int p : {M::PARAM_ALPHA, M::PARAM_SCALE, M::PARAM_EXTERNAL_FORCE_X}) {
    m->AddCurveParameter(p);
    m->AddCurvePoint(p, {0, 1}, 0, 0, TANGENT_FREE, TANGENT_FREE);
    m->AddCurvePoint(p, {1, 0.2f}, 0, 0, TANGENT_FREE, TANGENT_FREE);
  }
  m->AddColorGradient();
  m->AddColorPoint(0, {1, 0.8f, 0.2f});
  m->AddColorPoint(1, {0.8f, 0.1f, 0.1f});
  e->Initialize();
  e->Update(kStep);
  return e;
}

// Each benchmark owns its runtime (current while it runs) and the engine's scene of its emitter.
struct Fixture {
  Fixture() : engine(bench::Composed(rt).Get<Engine>()) {
    scene = engine.GetSceneManager().CreateScene("bench");
    emitter = LoadedEmitter(scene);
  }
  ~Fixture() { engine.Reset(); }
  runtime::OwnedRuntime rt;
  Engine& engine;
  ScenePtr scene;
  CPUEmitterPtr emitter;
};

void BM_ParticleSimulation(benchmark::State& state) {
  Fixture f;
  ParticlePool pool = f.emitter->Particles();
  const EmitterSettings settings = EmitterSettings::Gather(f.emitter->GetAffectors());
  ParticleRandom random;
  for (auto _ : state) {
    StepParticles(pool, settings, f.emitter->GetModifier().get(), kStep, IParticleEmitter::LT_LOOP, random);
    benchmark::DoNotOptimize(pool.position.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(pool.Count()));
}
BENCHMARK(BM_ParticleSimulation)->Unit(benchmark::kMicrosecond);

// The same arithmetic over plain structs: the curves and the gradient evaluated directly.
struct PlainParticle {
  maths::vector3 position, velocity, direction;
  float age, life, startSize, size;
  maths::vector4 color;
};

void BM_ParticleSimulationPlainStructs(benchmark::State& state) {
  Fixture f;
  const ParticlePool& source = f.emitter->Particles();
  std::vector<PlainParticle> particles(source.Count());
  for (std::size_t i = 0; i < particles.size(); ++i)
    particles[i] = {source.position[i], source.velocity[i],  source.direction[i], source.age[i],
                    source.life[i],     source.startSize[i], source.size[i],      source.color[i]};
  const M& m = *f.emitter->GetModifier();
  const ModifierCurve &alpha = *m.GetCurve(M::PARAM_ALPHA), &scale = *m.GetCurve(M::PARAM_SCALE),
                      &force = *m.GetCurve(M::PARAM_EXTERNAL_FORCE_X);
  const maths::vector3 gravity = m.GetGravity();
  for (auto _ : state) {
    for (PlainParticle& p : particles) {
      p.age += kStep;
      if (p.age >= p.life) p.age -= p.life, p.position = maths::vector3(0.0f);
      const float t = std::min(1.0f, p.age / p.life);
      p.velocity += (gravity + maths::vector3(force.Interpolate(t), 0, 0)) * kStep;
      p.velocity *= std::max(0.0f, 1.0f - 0.2f * kStep);
      p.position += p.velocity * kStep;
      p.size = p.startSize * scale.Interpolate(t);
      p.color = maths::vector4(m.InterpolateColor(t), alpha.Interpolate(t));
    }
    benchmark::DoNotOptimize(particles.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(particles.size()));
}
BENCHMARK(BM_ParticleSimulationPlainStructs)->Unit(benchmark::kMicrosecond);

// The emitter's whole update: simulation and billboard streams.
void BM_ParticleUpdateWithBillboards(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) f.emitter->Update(kStep);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(f.emitter->GetParticleCount()));
}
BENCHMARK(BM_ParticleUpdateWithBillboards)->Unit(benchmark::kMicrosecond);

// A 1280x720 frame: the update, the draw of 10,000 billboards, the read-back.
void BM_ParticleFrame720p(benchmark::State& state) {
  Fixture f;  // first: the device logs through the current runtime
  gpu::GlesDevice* device = bench::SharedDevice();
  if (!device) return state.SkipWithError("no headless device");
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  f.engine.GetFramework().SetResolution({1280, 720});
  auto target = std::make_shared<RenderTargetEntity>();
  target->PushMetadata(std::make_shared<RenderTargetMetadata>(
      RT_RENDER_TARGET_2D, ST_SWAP_UNIQUE, maths::vector4(0, 0, 1280, 720), maths::vector2(1280, 720)));
  target->CreateResource();
  NodePtr eye = f.scene->CreateNode(CT_NODE);
  eye->CreateComponent(CT_TRANSFORM);
  auto camera = std::static_pointer_cast<CameraComponent>(eye->CreateComponent(CT_CAMERA));
  camera->SetPosition({0, 0, 1});
  camera->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
  camera->AttachRenderTarget(target);
  camera->Activate();
  RenderPtr billboards = f.emitter->GetParticleRenderer()->GetBillboardRender();
  billboards->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/particle_default.mat"));
  f.emitter->CreateResource();
  for (auto _ : state) {
    f.emitter->Update(kStep);
    f.engine.GetFramework().Draw();
    auto image = device->ReadPixels(gpu->TargetOf(*target));
    benchmark::DoNotOptimize(image);
  }
  gpu_engine::GpuRenderDevice::Uninstall();
}
BENCHMARK(BM_ParticleFrame720p)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::tamrixcore
