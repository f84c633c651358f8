// The behaviours of touch-magic items: the item node's (always active, advanced in video time with a
// fixed first step) and the particle node's (moves to touches on the plane of its depth, records its
// path as in-memory key frames over the recorded span of video time, carries size, colour, visibility
// and preview of its particles).
#include <gtest/gtest.h>

#include "core/behavior/behavior_loader.h"
#include "editor_fixture.h"
#include "engine/nodes/node_lifecycle.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "scenefx/touch_cache_behavior.h"
#include "scenefx/touch_node_behavior.h"

namespace glimmora::scenefx {
namespace {

// Drives the two touch behaviours directly, without the manager that normally owns them. Spark
// makes a particle node with its TouchCacheBehavior, and the tests then send touches, start and
// stop a recording and advance time, either through engine::Update or through the item node's
// TouchNodeBehavior. Results are read from the node's position, the key frames and the log.
// OrthoCamera has to run before Spark, which hands the current camera to Initialize; otherwise
// that camera is null.
class TouchBehaviors : public testing::EditorSceneTest {
 protected:
  // A node at the depth with a transform and a particle component, and its cache behaviour.
  std::shared_ptr<TouchCacheBehavior> Spark(float depth, std::int64_t index = 1) {
    spark = Node("spark");
    spark->CreateComponent(tamrixcore::CT_TRANSFORM);
    spark->GetTransform()->SetLocalPosition(maths::vector3(0.0f, 0.0f, depth));
    particle = std::static_pointer_cast<tamrixcore::ParticleComponent>(
        spark->CreateComponent(tamrixcore::CT_PARTICLE));
    // The behaviour is inserted into the node's script component before Initialize, which looks
    // for the particles on that node, so the particle component has to exist by then too.
    auto cache = std::dynamic_pointer_cast<TouchCacheBehavior>(core::LoadBehavior(kTouchCacheBehaviorPath));
    std::static_pointer_cast<tamrixcore::ScriptComponent>(spark->CreateComponent(tamrixcore::CT_SCRIPT))
        ->InsertInstance(value::Value(cache), kTouchCacheBehaviorPath);
    cache->Initialize(camera, index);
    return cache;
  }
  // An orthographic camera 4 wide and 2 high at the origin, looking down -z.
  void OrthoCamera() {
    // With this projection a touch from -1 to 1 maps to x = 2 * touch.x and y = touch.y, whatever
    // the depth.
    camera = Camera("picker", 0);
    camera->CreateOrthographiProjection(4.0f, 2.0f, 0.1f, 100.0f);
  }
  maths::vector3 Position() const { return spark->GetTransform()->GetWorldPosition(); }

  tamrixcore::CameraPtr camera;
  tamrixcore::NodePtr spark;
  std::shared_ptr<tamrixcore::ParticleComponent> particle;
};

TEST_F(TouchBehaviors, TheItemNodeStepsInVideoTimeWithAFixedFirstStep) {
  const tamrixcore::NodePtr item = Node("item");
  item->SetActive(false);
  auto cache = Spark(-5.0f);
  item->AttachNode(spark);
  cache->StartCache();
  auto behavior = std::dynamic_pointer_cast<TouchNodeBehavior>(core::LoadBehavior(kTouchNodeBehaviorPath));
  ASSERT_NE(behavior, nullptr);
  behavior->initBehaviorData(item, Objects({spark}));
  // The updates below pass 0 as their first argument, outside 5 to 6, and the item still becomes
  // active and steps.
  behavior->SetFrameRange(5, 6);  // ignored
  struct Step {
    double pts, expected;
  };
  double before = 0.0;
  // Video time is in milliseconds and steps are in seconds. The first step is 0.033 because there
  // is no earlier time to subtract from 9000; the last is (9166 - 9066) / 1000 = 0.1.
  for (const Step& s : {Step{9000, 0.033}, Step{9033, 0.033}, Step{9066, 0.033}, Step{9166, 0.1}}) {
    behavior->updateFrameInfo(0, s.pts);
    EXPECT_TRUE(item->Active());
    EXPECT_NEAR(cache->currentTs() - before, s.expected, 1e-9) << "pts " << s.pts;
    before = cache->currentTs();
  }
  // Without the reset the next step would be (20000 - 9166) / 1000 = 10.834 seconds.
  behavior->ResetPtsInited();
  behavior->updateFrameInfo(0, 20000);
  EXPECT_NEAR(cache->currentTs() - before, 0.033, 1e-9) << "after a reset the gap is no step";
  EXPECT_EQ(behavior->lastpts(), 20000);
}

TEST_F(TouchBehaviors, ARecordingKeysBothCurvesOverTheVideoTime) {
  OrthoCamera();
  auto cache = Spark(-5.0f, 7);
  ASSERT_NE(cache->animationComp(), nullptr);
  ASSERT_NE(cache->renderBufferComp(), nullptr);
  EXPECT_TRUE(particle->isPlaying()) << "Initialize plays the particles";
  EXPECT_EQ(cache->cacheName(), "transform_cache_7");

  cache->SetTouchPosition({0.0f, 0.0f});
  cache->SetTouchPosition({0.5f, 0.5f});  // the second of two touches before the start applies
  EXPECT_NEAR(Position().x, 0.0f, 1e-6) << "no move outside a recording";
  // Given in milliseconds before the recording starts; it becomes the workStart of 5.0 seconds
  // checked below.
  cache->SetStartTs(5000);
  // Starting applies the touch kept from before, so the first key already holds x = 1 rather than
  // the node's old 0.
  cache->StartCache();
  EXPECT_TRUE(log.Contains("TouchCacheBehavior:StartCache _SetPosition"));
  // Ortho 4 x 2: (0.5, 0.5) lies at (1, 0.5) on every plane of constant depth.
  EXPECT_NEAR(Position().x, 1.0f, 1e-4);
  EXPECT_NEAR(Position().y, 0.5f, 1e-4);
  EXPECT_NEAR(Position().z, -5.0f, 1e-4) << "the node keeps its depth";
  EXPECT_TRUE(cache->renderBufferComp()->isBuffering());

  // Each update adds one key at the accumulated time. The touch after this one moves the node at
  // once but is keyed by the next update, giving x values 1, -2, -2.
  engine::Update(spark, 0.033);
  cache->SetTouchPosition({-1.0f, -1.0f});  // during the recording: at once
  EXPECT_NEAR(Position().x, -2.0f, 1e-4);
  engine::Update(spark, 0.033);
  engine::Update(spark, 0.033);
  cache->StopCache(6000);
  const tamrixcore::MemoryKeyFrames* keys = cache->animationComp()->MemoryKeyFrame("transform_cache_7");
  ASSERT_NE(keys, nullptr);
  // Depth gets no curve, in line with touches that move the node only within its plane.
  EXPECT_EQ(keys->properties, (std::vector<std::string>{"POSTION.X", "POSTION.Y"}));
  for (const std::string& property : keys->properties) {
    const auto& curve = keys->curves.at(property).keys;
    // Stops the test here on a wrong count, since the lines below index three keys.
    ASSERT_EQ(curve.size(), 3u) << property;
    EXPECT_NEAR(curve[0].first, 0.033, 1e-9);
    EXPECT_NEAR(curve[1].first, 0.066, 1e-9);
    EXPECT_NEAR(curve[2].first, 0.099, 1e-9);
  }
  EXPECT_NEAR(keys->curves.at("POSTION.X").keys[0].second, 1.0, 1e-4);
  EXPECT_NEAR(keys->curves.at("POSTION.X").keys[1].second, -2.0, 1e-4);
  // The span comes from the start and stop times, not from the keys, which end at 0.099 seconds.
  EXPECT_DOUBLE_EQ(keys->workStart, 5.0);
  EXPECT_DOUBLE_EQ(keys->workEnd, 6.0);
  EXPECT_FALSE(particle->isEmitting());
  EXPECT_FALSE(cache->renderBufferComp()->isBuffering());
  EXPECT_EQ(cache->renderBufferComp()->BufferedSpans(), 1);
  EXPECT_TRUE(log.Contains("TouchCacheBehavior:StopCache 6000"));

  // Replayed over its work time: half way through the first two keys at 5.0495 s of video time.
  spark->GetTransform()->SetLocalPosition(maths::vector3(9.0f, 9.0f, -5.0f));
  // Key times count from workStart: 0.0495 lies midway between 0.033 and 0.066, so x is (1 + -2) /
  // 2 = -0.5.
  EXPECT_EQ(cache->animationComp()->PoseAtVideoTime(5.0 + 0.0495), 1);
  EXPECT_NEAR(Position().x, -0.5f, 1e-3);
  EXPECT_EQ(cache->animationComp()->PoseAtVideoTime(7.0), 0) << "outside the span nothing is posed";
}

// Without SetStartTs the stop time serves as both ends, 4200 / 1000 = 4.2, so the span has no
// length instead of reaching back to zero.
TEST_F(TouchBehaviors, AStopWithoutAStartTimeSpansNothing) {
  auto cache = Spark(-1.0f);
  cache->StartCache();
  cache->StopCache(4200);
  const tamrixcore::MemoryKeyFrames* keys = cache->animationComp()->MemoryKeyFrame(cache->cacheName());
  ASSERT_NE(keys, nullptr);
  EXPECT_DOUBLE_EQ(keys->workStart, 4.2);
  EXPECT_DOUBLE_EQ(keys->workEnd, 4.2);
}

TEST_F(TouchBehaviors, SizeColourAndPreview) {
  auto cache = Spark(-1.0f);
  const tamrixcore::NodePtr child = Node("child", spark);
  auto childParticle = std::static_pointer_cast<tamrixcore::ParticleComponent>(
      child->CreateComponent(tamrixcore::CT_PARTICLE));
  // Initialize collects the particles anew instead of adding to the old list: two entries, not
  // three.
  cache->Initialize(camera, 2);  // again, now with a child's particles
  ASSERT_EQ(cache->particleCompList().size(), 2u);
  // Gives the parent a rate of its own. The preview leaves that 5 alone, while the child, whose
  // rate is never set here, reads 10.
  particle->GetEmitter()->EmissionRateOverTime->ConstMinValue = 5.0;

  cache->SetParticleScale(2.5);
  EXPECT_TRUE(log.Contains("SetParticleScale scale=2"));
  EXPECT_DOUBLE_EQ(particle->GetAdjustSize(), 2.5);
  EXPECT_DOUBLE_EQ(cache->GetParticleScale(), 2.5);
  cache->SetParticleColor(0xFF8000);
  // The log shows the colour in decimal: 255 * 65536 + 128 * 256 = 16744448.
  EXPECT_TRUE(log.Contains("SetParticleColor color=16744448"));
  EXPECT_EQ(cache->GetParticleColor(), 0xFF8000);

  // Hidden first, so that the child's visibility below is the work of the preview.
  cache->SetParticleVisibility(false);
  cache->StartPreviewTouchMagic();
  EXPECT_DOUBLE_EQ(particle->GetEmitter()->EmissionRateOverTime->ConstMinValue, 5.0);
  EXPECT_DOUBLE_EQ(childParticle->GetEmitter()->EmissionRateOverTime->ConstMinValue, 10.0);
  EXPECT_TRUE(childParticle->isParticleVisible());
  cache->StopPreviewTouchMagic();
  EXPECT_FALSE(childParticle->isParticleVisible());
  EXPECT_TRUE(childParticle->isPlaying()) << "played again after the reset";
  EXPECT_EQ(childParticle->Resets(), 1);
  EXPECT_DOUBLE_EQ(childParticle->GetEmitter()->EmissionRateOverTime->ConstMinValue, 10.0) << "kept";
}

// With neither particles nor camera the getters fall back to scale 1.0 and colour 0, and a whole
// start, touch, update and stop sequence must pass without effect.
TEST_F(TouchBehaviors, NodesWithoutTransformOrParticles) {
  const tamrixcore::NodePtr bare = Node("bare");
  auto cache = std::dynamic_pointer_cast<TouchCacheBehavior>(core::LoadBehavior(kTouchCacheBehaviorPath));
  std::static_pointer_cast<tamrixcore::ScriptComponent>(bare->CreateComponent(tamrixcore::CT_SCRIPT))
      ->InsertInstance(value::Value(cache), kTouchCacheBehaviorPath);
  cache->Initialize(nullptr, 1);
  EXPECT_TRUE(log.Contains("particleComponent not found"));
  EXPECT_EQ(cache->renderBufferComp(), nullptr);
  EXPECT_DOUBLE_EQ(cache->GetParticleScale(), 1.0);
  EXPECT_EQ(cache->GetParticleColor(), 0);
  cache->StartCache();
  cache->SetTouchPosition({0.2f, 0.2f});
  engine::Update(bare, 0.033);
  cache->StopCache(100);  // nothing to stop, nothing breaks
  EXPECT_FALSE(cache->cacheing());
}

}  // namespace
}  // namespace glimmora::scenefx
