// The engine's particle system: emission by spawn type, ages and deaths by life type, motion by
// speed, gravity and the modifier's curves, colours by gradient, seeded randomness, and the
// clamping of broken values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::tamrixcore {
namespace {

using M = ParticleModifier;

// Builds emitters whose particles can be predicted by hand. Point leaves out shapes and
// randomness, so births, ages and positions follow from density, life and speed alone; a test then
// adds the one feature it looks at. It steps the emitter with Update and reads the particle arrays
// or the vertex streams of the renderer.
class ParticleSystem : public EngineTest {
 protected:
  // An emitter of the default scene: no shape, no randomness, the given density, life and speed.
  CPUEmitterPtr Point(double density, double life, double speed) {
    // Each call makes a new scene and points scene_ at it, so a test that calls Point in a loop
    // gives every case a scene of its own.
    scene_ = scenes.CreateScene("particles");
    auto emitter = std::static_pointer_cast<CPUEmitter>(scene_->CreateNode(CT_CPU_EMITTER));
    // Tests that set gravity, curves or a gradient reach the modifier through GetModifier, so it
    // is added here, before the emitter is initialized.
    emitter->AddModifier();
    Range(*emitter, EA_PARTICLE_DENSITY, density);
    Range(*emitter, EA_PARTICLE_LIFE, life);
    Range(*emitter, EA_PARTICLE_SPEED, speed);
    // An EXPECT and not an ASSERT, because a fatal gtest assertion returns without a value and
    // does not compile in a function that returns one.
    EXPECT_TRUE(emitter->Initialize());
    return emitter;
  }
  // Uses the same value for both ends of the range, which leaves nothing for the random draw to
  // choose.
  static AffectorPtr Range(CPUEmitter& e, int kind, double v) {
    AffectorPtr a = e.CreateAffector(kind);
    a->SetRange(DST_VECTOR1, maths::vector4(static_cast<float>(v)), maths::vector4(static_cast<float>(v)));
    return a;
  }
  ScenePtr scene_;
};

TEST_F(ParticleSystem, APointEmitterPutsItsParticlesWhereLifeAndSpeedSay) {
  CPUEmitterPtr e = Point(4, 1.0, 0.5);
  // For a one-shot emitter the density is the number in the burst, not a rate: density 4 gives 4
  // particles although the first step lasts only 0.25 s.
  e->SetSpwanType(IParticleEmitter::ONE_SHOT);
  e->Update(0.25);
  ASSERT_EQ(e->GetParticleCount(), 4u) << "a one-shot burst of the density";
  e->Update(0.25);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(e->Particles().position[i].y, 0.25f, 1e-5f) << "0.5 s at 0.5 units a second, along +y";
    EXPECT_NEAR(e->Particles().position[i].x, 0.0f, 1e-6f);
  }
  // The age becomes 0.5 + 0.6 = 1.1 s, past the life of 1 s.
  e->Update(0.6);
  EXPECT_EQ(e->GetParticleCount(), 0u) << "past their life of one second, normal particles die";
  e->Update(1.0);
  EXPECT_EQ(e->GetParticleCount(), 0u) << "one shot bursts once";
}

TEST_F(ParticleSystem, SpawnAndLifeTypesGovernBirthsAndDeaths) {
  struct Case {
    int spawn, life;
    double afterOneAndAHalfSeconds;
  } cases[] = {
      {IParticleEmitter::CONTINUS, IParticleEmitter::LT_NORMAL, 10},       // 10 a second, living 1 s
      {IParticleEmitter::ONE_SHOT, IParticleEmitter::LT_LOOP, 10},         // one burst, reborn in place
      {IParticleEmitter::ONE_SHOT, IParticleEmitter::LT_LIVE, 10},         // one burst that stays
      {IParticleEmitter::ONE_SHOT, IParticleEmitter::LT_NORMAL, 0},        // one burst, gone
      {IParticleEmitter::ONE_SHOT_LOOP, IParticleEmitter::LT_NORMAL, 10},  // bursts again once empty
  };
  for (const Case& c : cases) {
    CPUEmitterPtr e = Point(10, 1.0, 1.0);
    e->SetSpwanType(c.spawn);
    e->SetLifeType(c.life);
    // Thirty steps of 0.05 s make 1.5 s. The continuous emitter has then made 15 particles and
    // lost the 5 that are older than a second, which leaves 10.
    for (int frame = 0; frame < 30; ++frame) e->Update(0.05);
    // Within one: a particle that reaches its life in the same step it is looked at may be counted.
    EXPECT_NEAR(static_cast<double>(e->GetParticleCount()), c.afterOneAndAHalfSeconds, 1.0)
        << "spawn " << c.spawn << ", life " << c.life;
  }
}

TEST_F(ParticleSystem, GravityAndForceCurvesBendTheMotion) {
  CPUEmitterPtr e = Point(1, 10.0, 0.0);
  e->SetSpwanType(IParticleEmitter::ONE_SHOT);
  e->GetModifier()->SetGravity({0, -2, 0});
  e->GetModifier()->AddCurveParameter(M::PARAM_EXTERNAL_FORCE_X);
  // Two points of the same value make the force a constant 4, so the motion has a closed formula.
  // With a life of 10 s, the one second simulated covers only the first tenth of the curve.
  e->GetModifier()->AddCurvePoint(M::PARAM_EXTERNAL_FORCE_X, {0, 4}, 0, 0, TANGENT_LINEAR, TANGENT_LINEAR);
  e->GetModifier()->AddCurvePoint(M::PARAM_EXTERNAL_FORCE_X, {1, 4}, 0, 0, TANGENT_LINEAR, TANGENT_LINEAR);
  // Many short steps keep the result near that of continuous motion: y ends at -1.01 and x at
  // 2.02, where exact motion gives -1 and 2. A single step of one second would give twice the
  // distance.
  for (int i = 0; i < 100; ++i) e->Update(0.01);
  const maths::vector3 p = e->Particles().position[0];
  // Semi-implicit steps of a constant acceleration a over 1 s: a * (1 + 0.01) / 2.
  EXPECT_NEAR(p.y, -2.0f * 1.01f / 2.0f, 1e-3f);
  EXPECT_NEAR(p.x, 4.0f * 1.01f / 2.0f, 1e-3f);
}

TEST_F(ParticleSystem, TheColourGradientAndTheAlphaCurveColourTheParticlesByAge) {
  CPUEmitterPtr e = Point(1, 1.0, 0.0);
  e->SetSpwanType(IParticleEmitter::ONE_SHOT);
  ModifierPtr m = e->GetModifier();
  m->AddColorGradient();
  m->AddColorPoint(0.0, {1, 0, 0});
  m->AddColorPoint(1.0, {0, 0, 1});
  m->AddCurveParameter(M::PARAM_ALPHA);
  m->AddCurvePoint(M::PARAM_ALPHA, {0, 1}, 0, 0, TANGENT_LINEAR, TANGENT_LINEAR);
  m->AddCurvePoint(M::PARAM_ALPHA, {1, 0}, 0, 0, TANGENT_LINEAR, TANGENT_LINEAR);
  // With a life of 1 s the particle is at a quarter of its age after this step. Red falls from 1
  // to 0.75, blue rises to 0.25 and alpha falls to 0.75, so colours are worked out after the age
  // has advanced.
  e->Update(0.25);
  const maths::vector4 c = e->Particles().color[0];
  EXPECT_NEAR(c.r, 0.75f, 1e-4f);
  EXPECT_NEAR(c.b, 0.25f, 1e-4f);
  EXPECT_NEAR(c.a, 0.75f, 1e-4f);
  // The billboard render carries the colour on its four vertices.
  const VertexStream::Attribute* colours =
      e->GetParticleRenderer()->GetBillboardRender()->GetVertexStream()->Find(ATTRIBUTE_COLOR0);
  // Stops the test before the data is indexed. One particle makes one quad, hence four vertices.
  ASSERT_EQ(colours->vertexCount(), 4u);
  EXPECT_NEAR(colours->data[0], 0.75f, 1e-4f);
}

TEST_F(ParticleSystem, CurvesInterpolateByTheirTangentModes) {
  ModifierCurve curve;
  curve.AddPoint({0.0f, 0.0f, 0, 0, TANGENT_LINEAR, TANGENT_LINEAR});
  curve.AddPoint({1.0f, 2.0f, 0, 0, TANGENT_LINEAR, TANGENT_LINEAR});
  EXPECT_FLOAT_EQ(curve.Interpolate(0.25f), 0.5f);
  // Free tangents of 0 at both ends ease in and out: the middle is the middle, the quarter less.
  ModifierCurve eased;
  eased.AddPoint({0.0f, 0.0f, 0, 0, TANGENT_FREE, TANGENT_FREE});
  eased.AddPoint({1.0f, 2.0f, 0, 0, TANGENT_FREE, TANGENT_FREE});
  EXPECT_FLOAT_EQ(eased.Interpolate(0.5f), 1.0f);
  // A straight line would give 0.5 at this offset, so a smaller value shows that the flat tangent
  // at the start is used.
  EXPECT_LT(eased.Interpolate(0.25f), 0.5f);
  EXPECT_FLOAT_EQ(eased.Interpolate(-1.0f), 0.0f) << "held before the first point";
  EXPECT_FLOAT_EQ(eased.Interpolate(2.0f), 2.0f) << "held after the last point";
  // The limit is set after the points and still holds, because it applies to the result: the last
  // point has the value 2 and the curve answers 1.5.
  eased.SetMaxValue(1.5);
  EXPECT_FLOAT_EQ(eased.Interpolate(1.0f), 1.5f) << "clamped to the curve's range";
  // Points keep ascending offsets whatever the order they come in.
  ModifierCurve order;
  order.AddPoint({0.8f, 1.0f});
  // AddPoint returns the index at which the point was put. The later point has the smaller offset,
  // so it takes index 0 and moves the first one to index 1.
  EXPECT_EQ(order.AddPoint({0.2f, 3.0f}), 0u);
  EXPECT_FLOAT_EQ(order.Point(1)->offset, 0.8f);
}

TEST_F(ParticleSystem, ModifierParametersMixBaseRandomnessRangeAndMultiplier) {
  M m;
  EXPECT_FLOAT_EQ(m.Evaluate(M::PARAM_SCALE, 0.5f, 0.3f), 1.0f) << "factors start from 1";
  EXPECT_FLOAT_EQ(m.Evaluate(M::PARAM_DAMPING, 0.5f, 0.3f), 0.0f) << "the others from 0";
  m.SetParameter(M::PARAM_DAMPING, 2.0);
  // The random part takes away up to this share of the value. With a draw of 0.5 the factor is 1 -
  // 0.5 * 0.5 = 0.75, so the result below is 2 * 0.75 * 3 = 4.5.
  m.SetParameterRandomess(M::PARAM_DAMPING, 0.5);
  m.SetParamMultiplier(M::PARAM_DAMPING, 3.0);
  EXPECT_FLOAT_EQ(m.Evaluate(M::PARAM_DAMPING, 0.0f, 0.5f), 2.0f * 0.75f * 3.0f);
  // Puts the multiplier back to 1, while the base of 2 and the randomness of 0.5 stay in force for
  // the next check.
  m.ResetParamMultiplier();
  // A draw of 0.5 between 1 and 3 gives 2, which is added to the base before the randomness scales
  // the sum: (2 + 2) * 0.75 = 3.
  m.SetRandomBetween(M::PARAM_DAMPING, 1.0, 3.0);
  EXPECT_FLOAT_EQ(m.Evaluate(M::PARAM_DAMPING, 0.0f, 0.5f), (2.0f + 2.0f) * 0.75f);
  // PARAM_MAX is one past the usable parameters, so setting it is refused. Reading an index below
  // zero answers -1.
  EXPECT_FALSE(m.SetParameter(M::PARAM_MAX, 1.0));
  EXPECT_DOUBLE_EQ(m.GetParam(-1), -1.0);
}

// The update evaluates whole runs of particles at once; each value must be the one evaluated alone,
// to the bit, whatever the curve's shape (held ends, repeated offsets, both tangent modes, the range
// clamp, more segments than a run keeps) and whatever the parameter's random part.
TEST_F(ParticleSystem, RunsOfParticlesEvaluateAsEachParticleAlone) {
  std::vector<float> t;
  std::vector<std::uint32_t> seeds;
  // The offsets run from -0.1 to 1.1, so both held ends are sampled as well as the span between
  // them.
  for (int i = 0; i <= 400; ++i) {
    t.push_back(-0.1f + 1.2f * static_cast<float>(i) / 400.0f);
    // The unsigned product wraps around, which is well defined, and since the factor is odd no two
    // of these seeds are equal.
    seeds.push_back(0x9E3779B9u * static_cast<std::uint32_t>(i + 1));
  }
  t.push_back(0.3f);  // exactly on a repeated offset
  seeds.push_back(5);
  // An empty list of points stands for the generated curve in many. A max of 1e30 lies above every
  // value used here and so clamps nothing.
  struct Shape {
    const char* name;
    std::vector<CurvePoint> points;
    float max;
  };
  // The third shape has two points at offset 0.3, a segment of no length, and a point of value 2
  // above its limit of 1.5. It brings a jump, the clamp and mixed tangents together in one curve.
  const std::vector<Shape> shapes = {
      {"one point", {{0.5f, 2.0f}}, 1e30f},
      {"two points", {{0, 1}, {1, 0.2f}}, 1e30f},
      {"linear and free",
       {{0.1f, 0.5f, 1, -1, TANGENT_LINEAR, TANGENT_FREE},
        {0.3f, 2, 0.5f, 0.5f, TANGENT_FREE, TANGENT_LINEAR},
        {0.3f, 1},
        {0.8f, -1, 2, 3}},
       1.5f},
      {"eleven points", {}, 1e30f},
  };
  std::vector<CurvePoint> many;
  for (int i = 0; i <= 10; ++i)
    many.push_back({0.1f * static_cast<float>(i), static_cast<float>(i % 3), 0.5f, -0.5f});
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    // A new modifier for each shape keeps the random settings of the last one from carrying over.
    M m;
    CurvePtr curve = m.AddCurveParameter(M::PARAM_ALPHA);
    for (const CurvePoint& p : shape.points.empty() ? many : shape.points) curve->AddPoint(p);
    curve->SetMaxValue(shape.max);
    // The settings add up over the passes: the first has no random part, the second adds
    // randomness, and the third keeps it and adds a random range and a multiplier.
    for (int random = 0; random < 3; ++random) {
      SCOPED_TRACE(random);
      if (random == 1) m.SetParameterRandomess(M::PARAM_ALPHA, 0.4);
      if (random == 2)
        m.SetRandomBetween(M::PARAM_ALPHA, -0.2, 0.3), m.SetParamMultiplier(M::PARAM_ALPHA, 1.5);
      std::vector<float> each(t.size());
      m.EvaluateEach(M::PARAM_ALPHA, t.data(), seeds.data(), each.data(), t.size());
      for (std::size_t i = 0; i < t.size(); ++i) {
        const float alone = m.Evaluate(M::PARAM_ALPHA, t[i], seeds[i]);
        // Compares bytes because == would take 0.0 and -0.0 as equal and would call a NaN
        // different from itself.
        ASSERT_EQ(std::memcmp(&each[i], &alone, sizeof alone), 0)
            << "t " << t[i] << ": " << each[i] << " against " << alone;
      }
    }
  }
  M m;  // a parameter without a curve: its base, scaled
  m.SetParameter(M::PARAM_DAMPING, 0.3);
  m.SetParamMultiplier(M::PARAM_DAMPING, 2.0);
  std::vector<float> each(t.size());
  m.EvaluateEach(M::PARAM_DAMPING, t.data(), seeds.data(), each.data(), t.size());
  for (std::size_t i = 0; i < t.size(); ++i) ASSERT_EQ(each[i], m.Evaluate(M::PARAM_DAMPING, t[i], seeds[i]));
  m.AddColorGradient();
  // The gradient begins at 0.2 and ends at 0.9, inside the sampled offsets, so the colours held at
  // both ends are compared too.
  m.AddColorPoint(0.2, {1, 0.8f, 0.2f});
  m.AddColorPoint(0.5, {0.2f, 0.8f, 0.2f});
  m.AddColorPoint(0.9, {0.8f, 0.1f, 0.1f});
  std::vector<maths::vector3> colours(t.size());
  m.InterpolateColorEach(t.data(), colours.data(), t.size());
  for (std::size_t i = 0; i < t.size(); ++i) ASSERT_EQ(colours[i], m.InterpolateColor(t[i])) << t[i];
}

TEST_F(ParticleSystem, ASeedGivesTheSameParticlesEveryTime) {
  // The lambda returns by value, so the positions are copied and remain after the emitter of the
  // run is released.
  auto run = [this](std::uint32_t seed) {
    CPUEmitterPtr e = Point(50, 2.0, 1.0);
    // The sphere and the speed range give the random draws something to act on. Without them every
    // seed would give the same positions and the last check would fail.
    e->CreateAffector(EA_PARTICLE_SPHERE)->SetRadius(0.5);
    e->CreateAffector(EA_PARTICLE_SPEED)->SetRange(DST_VECTOR1, maths::vector4(0.5f), maths::vector4(2.0f));
    // The seed is set before the first update, so that no particle is born from another sequence.
    e->SetSeed(seed);
    for (int i = 0; i < 10; ++i) e->Update(0.05);
    return e->Particles().position;
  };
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST_F(ParticleSystem, BrokenValuesAreLoggedAndClamped) {
  // Made before the calls it watches, so that their messages are caught.
  corelib::LogCapture log;
  CPUEmitterPtr e = Point(1e12, 1.0, 1.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  AffectorPtr speed = e->CreateAffector(EA_PARTICLE_SPEED);
  speed->SetRange(DST_VECTOR1, maths::vector4(static_cast<float>(nan)), maths::vector4(1.0f));
  EXPECT_EQ(speed->GetRange().min.x, 0.0f);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "not a finite number"));
  EXPECT_FALSE(e->CreateAffector(EA_PARTICLE_COUNT)) << "no such kind";
  EXPECT_FALSE(e->CreateAffector(-3));
  EXPECT_FALSE(speed->SetRange(7, maths::vector4(0.0f), maths::vector4(0.0f)));
  // Neither span may leave a trace: the ordinary step that follows must still emit.
  e->Update(nan);
  e->Update(-1.0);
  EXPECT_EQ(e->GetParticleCount(), 0u) << "refused spans emit nothing";
  // The density asks for 1e12 * 0.1 = 1e11 births in this step, so the count has to be limited
  // before any storage is sized by it.
  e->Update(0.1);
  EXPECT_EQ(e->GetParticleCount(), static_cast<std::size_t>(kDefaultMaxParticles))
      << "an absurd density fills the emitter up to its greatest number, no further";
  // A larger maximum may be asked for, but it is cut to kParticleCeiling.
  Range(*e, EA_PARTICLE_MAX_SIZE, 1e9);
  e->Update(0.1);
  EXPECT_EQ(e->GetParticleCount(), static_cast<std::size_t>(kParticleCeiling));
}

TEST_F(ParticleSystem, StopResetDisableAndShapes) {
  CPUEmitterPtr e = Point(10, 1.0, 1.0);
  e->Update(0.5);
  EXPECT_EQ(e->GetParticleCount(), 5u);
  e->Stop();
  // The oldest particles are at most 0.7 s old here, short of their life of 1 s, so an unchanged
  // count means that none were born.
  e->Update(0.2);
  EXPECT_EQ(e->GetParticleCount(), 5u) << "stopped: no births, the living live on";
  e->Disable();
  // Disabling empties the drawn vertices at once, with no update between, while the particles stay
  // in the pool.
  EXPECT_EQ(e->GetParticleRenderer()->GetBillboardRender()->GetVertexStream()->GetVertexCount(), 0u);
  e->Update(5.0);
  EXPECT_EQ(e->GetParticleCount(), 5u) << "disabled: no update";
  e->Enable();
  // Stop and Disable are separate switches, and each is undone by its own call.
  e->Start();
  e->Reset();
  EXPECT_EQ(e->GetParticleCount(), 0u);
  // Only the last enabled shape is in force: a box at (3, 0, 0) of no size.
  AffectorPtr box = e->CreateAffector(EA_PARTICLE_BOX);
  box->SetCenter({3, 0, 0});
  AffectorPtr sphere = e->CreateAffector(EA_PARTICLE_SPHERE);
  sphere->SetCenter({-3, 0, 0});
  sphere->Disable();
  // 10 a second for 0.1 s gives one particle. Its origin is checked, not its position, because the
  // speed of 1 has already moved it.
  e->Update(0.1);
  ASSERT_EQ(e->GetParticleCount(), 1u);
  EXPECT_NEAR(e->Particles().origin[0].x, 3.0f, 1e-6f);
}

TEST_F(ParticleSystem, MeshModeDrawsACopyOfTheTemplatePerParticle) {
  CPUEmitterPtr e = Point(3, 1.0, 0.0);
  e->SetSpwanType(IParticleEmitter::ONE_SHOT);
  auto vertices = std::make_shared<VertexStream>();
  // The positions serve only to be counted: three vertices and three indices are the template that
  // gets copied.
  vertices->SetVertexType(ATTRIBUTE_POSITION, DT_FLOAT, DT_FLOAT, 3);
  for (float x : {0.0f, 1.0f, 0.0f})
    vertices->PushVertexData(ATTRIBUTE_POSITION, std::vector<float>{x, x, 0});
  auto indices = std::make_shared<IndicesStream>(IT_UINT16);
  for (int i : {0, 1, 2}) indices->PushIndicesData(i);
  ParticleRendererPtr renderer = e->GetParticleRenderer();
  ASSERT_TRUE(renderer->SetMesh(vertices, indices));
  renderer->SetRenderType(ParticleRenderer::PRT_MESH);
  e->Update(0.1);
  ASSERT_TRUE(renderer->GetMeshTemplateNode());
  EXPECT_EQ(renderer->GetMeshTemplateNode()->GetParent(), e);
  // Three particles with three vertices each make 9. The indices of each copy are shifted by the
  // vertices before it, so the last copy uses 6, 7 and 8.
  EXPECT_EQ(renderer->GetMeshRender()->GetVertexStream()->GetVertexCount(), 9u);
  EXPECT_EQ(renderer->GetMeshRender()->GetIndexStream()->Indices().back(), 8u);
  // Only one of the two renders is filled, or each particle would be drawn twice.
  EXPECT_EQ(renderer->GetBillboardRender()->GetVertexStream()->GetVertexCount(), 0u);
}

TEST_F(ParticleSystem, AnEmissionOriginAndAWayToEmitAlongPlaceNewParticlesOnly) {
  CPUEmitterPtr e = Point(10, 10.0, 0.0);
  e->Update(0.1);
  ASSERT_EQ(e->GetParticleCount(), 1u);
  e->SetEmissionOrigin({2, 0, 0});
  e->Update(0.1);
  ASSERT_EQ(e->GetParticleCount(), 2u);
  EXPECT_NEAR(e->Particles().position[0].x, 0.0f, 1e-6f) << "born before: where it was";
  EXPECT_NEAR(e->Particles().position[1].x, 2.0f, 1e-6f);
  EXPECT_NEAR(e->Particles().origin[1].x, 2.0f, 1e-6f);
  // Emits at once, without an update. Four particles over four units land at y = 1, 2, 3 and 4, at
  // indices 2 to 5 after the two already alive.
  e->EmitAlong({0, 0, 0}, {0, 4, 0}, 4);
  ASSERT_EQ(e->GetParticleCount(), 6u);
  for (std::size_t i = 2; i < 6; ++i)
    EXPECT_NEAR(e->Particles().position[i].y, static_cast<float>(i - 1), 1e-6f)
        << "evenly, the start left out";
  Range(*e, EA_PARTICLE_MAX_SIZE, 8);
  // Six are alive and eight may be, so only two of the ten are made.
  e->EmitAlong({0, 0, 0}, {1, 0, 0}, 10);
  EXPECT_EQ(e->GetParticleCount(), 8u) << "no more than the emitter may hold";
  e->Disable();
  // Empties the pool first, so that the zero below can only mean that EmitAlong added nothing.
  e->Reset();
  e->EmitAlong({0, 0, 0}, {1, 0, 0}, 3);
  EXPECT_EQ(e->GetParticleCount(), 0u) << "a disabled emitter emits nothing";
}

}  // namespace
}  // namespace glimmora::tamrixcore
