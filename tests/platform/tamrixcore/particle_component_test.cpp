// The particle component on its CPU emitter: emission at the rate over time and by the distance its
// node travels, the size factor and tint, the end of emission, resets, visibility and the resource
// type its billboards are drawn under.
#include <gtest/gtest.h>

#include <limits>

#include "engine_fixture.h"
#include "platform/tamrixcore/particle_component.h"
#include "platform/tamrixcore/particles/cpu_emitter.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {
namespace {

// Steps the particle component by chosen spans of time and reads back the pool of the CPU emitter
// behind it. The fixture hangs a host node under a parent, both with transforms, and puts the
// component on the host with constant emission settings that a test may replace. A test plays the
// component, moves the host or changes a setting, and then updates. The emitter exists only after
// a playing component has taken an accepted step, so reads of its pool or its billboards must come
// after one.
class ParticleComponentTest : public EngineTest {
 protected:
  ParticleComponentTest() {
    scene = scenes.CreateScene("particle component");
    parent = scene->CreateNode(CT_NODE);
    parent->CreateComponent(CT_TRANSFORM);
    host = scene->CreateNode(CT_NODE);
    host->CreateComponent(CT_TRANSFORM);
    parent->AttachNode(host);
    particles = std::dynamic_pointer_cast<ParticleComponent>(host->CreateComponent(CT_PARTICLE));
    Describe(/*rate=*/20, /*life=*/10, /*speed=*/0);
  }
  ~ParticleComponentTest() override { scenes.DeleteScene(scene); }

  void Describe(double rate, double life, double speed) {
    ParticleEmitter& emitter = *particles->GetEmitter();
    emitter.EmissionRateOverTime->ConstMinValue = rate;
    emitter.StartLifetime->ConstMinValue = life;
    emitter.StartSpeed->ConstMinValue = speed;
  }
  // Answers zero while there is no emitter, so a count of zero alone does not tell an empty pool
  // from a component that never started.
  std::size_t Count() const {
    return particles->CpuEmitter() ? particles->CpuEmitter()->GetParticleCount() : 0;
  }
  // Dereferences the emitter without a check, so it may be called only after an update that made
  // one.
  const ParticlePool& Pool() const { return particles->CpuEmitter()->Particles(); }
  void MoveTo(float x, float y) { host->GetTransform()->SetLocalPosition({x, y, 0.0f}); }

  ScenePtr scene;
  NodePtr parent, host;
  std::shared_ptr<ParticleComponent> particles;
};

TEST_F(ParticleComponentTest, AStoppedComponentMakesNoEmitter) {
  particles->Update(0.5);
  EXPECT_EQ(particles->CpuEmitter(), nullptr);
  particles->Play();
  particles->Update(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(particles->CpuEmitter(), nullptr) << "a step that is no number is refused";
  // Unlike a step that is not a number, a negative step is accepted: it makes the emitter but
  // gives it no time, so nothing is born.
  particles->Update(-0.5);
  ASSERT_NE(particles->CpuEmitter(), nullptr);
  EXPECT_EQ(Count(), 0u) << "a video that went back runs no particles";
  particles->Update(0.5);
  EXPECT_EQ(Count(), 10u);
  EXPECT_EQ(particles->CpuEmitter()->GetParent(), parent) << "the emitter stays put beside its node";
}

TEST_F(ParticleComponentTest, ItEmitsAtTheRateOverTimeUntilEmissionStops) {
  particles->Play();
  particles->Update(0.5);
  EXPECT_EQ(Count(), 10u) << "20 a second for half a second";
  particles->Update(0.25);
  EXPECT_EQ(Count(), 15u);
  // The 15 particles already alive stay, and 40 a second for 0.25 s adds 10.
  particles->GetEmitter()->EmissionRateOverTime->ConstMinValue = 40;
  particles->Update(0.25);
  EXPECT_EQ(Count(), 25u) << "a new rate counts from the next update";
  particles->StopEmitting();
  particles->Update(1.0);
  EXPECT_EQ(Count(), 25u) << "no new particle after StopEmitting";
  particles->Update(10.0);
  EXPECT_EQ(Count(), 0u) << "those alive die at the end of their life";
}

TEST_F(ParticleComponentTest, ParticlesMoveFromWhereTheNodeIs) {
  Describe(4, 10, 2);
  MoveTo(0.5f, -0.25f);
  particles->Play();
  // 4 a second for 0.5 s gives two particles, and both have moved for the full step, including the
  // one in which they were born.
  particles->Update(0.5);
  ASSERT_EQ(Count(), 2u);
  for (std::size_t i = 0; i < Count(); ++i) {
    EXPECT_NEAR(Pool().position[i].x, 0.5f, 1e-5f);
    EXPECT_NEAR(Pool().position[i].y, -0.25f + 1.0f, 1e-5f) << "half a second at 2 along +y";
  }
  MoveTo(-0.5f, 0.0f);
  particles->Update(0.5);
  EXPECT_NEAR(Pool().position[0].x, 0.5f, 1e-5f) << "what was emitted stays behind";
  // New particles are appended, so indices 0 and 1 are from the first step and index 2 is the
  // first of the second.
  EXPECT_NEAR(Pool().position[2].x, -0.5f, 1e-5f) << "new ones start where the node is now";
}

TEST_F(ParticleComponentTest, ABrushEmitsAlongTheWayItsNodeTravels) {
  Describe(0, 10, 0);
  particles->GetEmitter()->EmissionRateOverDistance->ConstMinValue = 10;
  particles->Play();
  particles->Update(0.1);
  EXPECT_EQ(Count(), 0u) << "standing still, a brush emits nothing";
  MoveTo(1.0f, 0.0f);
  particles->Update(0.1);
  ASSERT_EQ(Count(), 10u) << "10 a unit over one unit";
  // The ten points divide the unit evenly and leave out its start, so they lie at 0.1, 0.2 and so
  // on up to 1.0.
  for (std::size_t i = 0; i < Count(); ++i) {
    EXPECT_NEAR(Pool().position[i].x, 0.1f * static_cast<float>(i + 1), 1e-5f) << i;
    EXPECT_NEAR(Pool().position[i].y, 0.0f, 1e-5f);
  }
  MoveTo(1.0f, 0.25f);
  particles->Update(0.1);
  EXPECT_EQ(Count(), 12u) << "a quarter unit: two and a half, the half kept for later";
  // A tenth of a unit asks for one particle, and with the half kept from before that makes 1.5:
  // one is born.
  MoveTo(1.0f, 0.35f);
  particles->Update(0.1);
  EXPECT_EQ(Count(), 13u);
  particles->Reset();
  EXPECT_EQ(Count(), 0u);
  // Measured from the old place this would be a path of about 1.06 units, enough for ten
  // particles, so a count of zero shows that the reset forgot the old place.
  MoveTo(0.0f, 0.0f);
  particles->Update(0.1);
  EXPECT_EQ(Count(), 0u) << "after a reset the jump to a new place draws no line";
}

TEST_F(ParticleComponentTest, SizeAndColourFollowTheFactorAndTheTint) {
  particles->GetEmitter()->StartSize->ConstMinValue = 0.2;
  particles->GetEmitter()->StartColor->ConstMinValue = {1.0f, 0.5f, 0.25f, 1.0f};
  // The factor multiplies the start size: 0.2 * 2.5 = 0.5.
  particles->SetAdjustSize(2.5);
  // The tint holds red, green and blue from the high byte down and multiplies the start colour:
  // red 1 * 128/255, green 0.5 * 1, blue 0.25 * 0. Alpha is left as it was.
  particles->SetAdjustColor(0x80FF00);
  particles->Play();
  particles->Update(0.1);
  ASSERT_EQ(Count(), 2u);
  EXPECT_NEAR(Pool().startSize[0], 0.5f, 1e-6f);
  EXPECT_NEAR(Pool().startColor[0].r, 128.0f / 255.0f, 1e-5f);
  EXPECT_NEAR(Pool().startColor[0].g, 0.5f, 1e-5f);
  EXPECT_NEAR(Pool().startColor[0].b, 0.0f, 1e-6f);
  EXPECT_NEAR(Pool().startColor[0].a, 1.0f, 1e-6f);
}

TEST_F(ParticleComponentTest, TheBillboardsTakeTheVisibilityAndTheResourceType) {
  particles->SetResourceType(4001);
  particles->SetParticleVisibility(false);
  particles->Play();
  particles->Update(0.5);
  RenderPtr billboard = particles->CpuEmitter()->GetParticleRenderer()->GetBillboardRender();
  ASSERT_NE(billboard, nullptr);
  EXPECT_EQ(billboard->GetResourceType(), 4001);
  EXPECT_FALSE(billboard->IsRenderProperty(RP_SHOW)) << "hidden before the emitter was made";
  particles->SetParticleVisibility(true);
  EXPECT_TRUE(billboard->IsRenderProperty(RP_SHOW));
  EXPECT_FALSE(billboard->MaterialEntities().empty()) << "drawn with a material of its own";
}

TEST_F(ParticleComponentTest, AStopLetsTheParticlesWaitAndAPlayGoesOn) {
  particles->Play();
  particles->Update(0.5);
  particles->Stop();
  // The span is ten times the life of a particle, so if any of it were counted, now or after the
  // next Play, the first ten would be gone.
  particles->Update(100.0);
  EXPECT_EQ(Count(), 10u) << "a stopped component does not advance its particles";
  particles->Play();
  particles->Update(0.5);
  EXPECT_EQ(Count(), 20u);
}

}  // namespace
}  // namespace glimmora::tamrixcore
