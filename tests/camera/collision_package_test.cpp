// A package whose scene holds two Bullet bodies: a ball named "ball2" falls onto the floor (the
// marker, a static box carrying a light). The floor's "Begin Overlay" with the pattern "^ball" runs,
// from the frame loop, "SetColor" on the floor's light and "CleanMotion" on the body that touched it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "blueprint/graph/blueprint.h"
#include "blueprint_package.h"
#include "entry_fixture.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/scene_manager.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/text_form.h"

namespace glimmora::camera {
namespace {

using blueprint::testing::Data;
using blueprint::testing::Exec;
using blueprint::testing::GraphDescription;
using entry_testing::EntryTest;
using scene_testing::FromDescription;
using scene_testing::WriteBlueprintPackage;
using value::Value;

// A scene bundle keeps a body's shape kind and mass, not its sizes: both bodies have the default
// sizes (a box of half extent 0.5, a sphere of radius 0.5).
constexpr float kFloorTop = 0.5f, kBallRadius = 0.5f, kBallStart = 3.0f;

class CollisionPackage : public EntryTest {
 protected:
  testing::TempDir dir;
  double now = 4.0;
};

// The floor (the marker, a static box) and the ball "ball2" (a sphere of mass 1) at kBallStart.
void AddFloorAndBall(const std::shared_ptr<blueprint::BluePrint>& graph) {
  auto floor = graph->rawget("Node").asHandleOf<tamrixcore::Node>();
  ASSERT_TRUE(floor);
  auto floorBody = std::static_pointer_cast<tamrixcore::RigidBodyComponent>(
      floor->CreateComponent(tamrixcore::CT_RIGID_BODY));
  floorBody->Shape = tamrixcore::CST_BOX;
  floorBody->Mass = 0.0;  // static
  tamrixcore::NodePtr ball = floor->GetHostScene()->CreateNode(tamrixcore::CT_NODE);
  ball->SetName("ball2");
  std::static_pointer_cast<tamrixcore::TransformComponent>(ball->CreateComponent(tamrixcore::CT_TRANSFORM))
      ->SetLocalPosition({0.0f, kBallStart, 0.0f});
  auto ballBody = std::static_pointer_cast<tamrixcore::RigidBodyComponent>(
      ball->CreateComponent(tamrixcore::CT_RIGID_BODY));
  ballBody->Shape = tamrixcore::CST_SPHERE;
  ballBody->Mass = 1.0;
}

// Through the frame loop alone: the ball falls by g t^2 / 2 (g = 9.8 in the world's default
// gravity), frame after frame, and the floor's "Begin Overlay" runs on the frame the world first
// finds the two touching, with the ball's bottom on the floor's top.
TEST_F(CollisionPackage, ABallFallsByHalfGTSquaredAndItsOverlapRunsOnTheFrameItTouches) {
  GraphDescription d;
  d.nodes = {
      {"begin", "bluecore.bluenodes.event.rigidbodycomponent.begin_overlay_regex", {{2, Value("^ball")}}},
      {"hit", blueprint::testing::kTracePath, {{1, Value("hit")}}}};
  d.links = {Exec("begin", 1, "hit"), Data("begin", 1, "hit", 2)};
  const std::string config =
      WriteBlueprintPackage(dir / "package", {[d](const std::shared_ptr<blueprint::BluePrint>& graph) {
                              FromDescription(d)(graph);
                              AddFloorAndBall(graph);
                            }});
  CameraEntry& main = Make();
  constexpr double kFrame = 1.0 / 30.0, kGravity = 9.8;
  main.SetClock([this] { return now; });
  ASSERT_TRUE(main.Initialize());
  ASSERT_TRUE(main.GlimmoraLoadResource(config));
  tamrixcore::NodePtr ball = scene_testing::LoadedNode("ball2");
  ASSERT_TRUE(ball);
  auto ballBody = ball->GetComponentAs<tamrixcore::RigidBodyComponent>(tamrixcore::CT_RIGID_BODY);
  ASSERT_TRUE(ballBody);
  // The first frame measures no time (the clock starts with it).
  main.SyncUpdate();
  int touchedAt = -1, hitAt = -1;
  for (int n = 1; n <= 40 && hitAt < 0; ++n) {
    now += kFrame;
    main.SyncUpdate();
    const double y = ball->GetTransform()->GetWorldPosition().y;
    if (touchedAt < 0 && !ballBody->GetCollisionInfo().empty()) touchedAt = n;
    if (log.Contains("[trace] hit")) hitAt = n;
    if (touchedAt < 0) {
      const double t = n * kFrame;
      EXPECT_NEAR(y, kBallStart - kGravity * t * t / 2, 0.02) << "frame " << n;
    }
  }
  ASSERT_GT(touchedAt, 0) << "the ball never touched the floor";
  EXPECT_EQ(hitAt, touchedAt) << "the overlap runs on the frame the bodies touch";
  // The ball's bottom falls 3 - 0.5 - 0.5 = 2: it reaches the floor at sqrt(2 x 2 / 9.8) = 0.64 s.
  EXPECT_NEAR(touchedAt * kFrame, std::sqrt(2.0 * (kBallStart - kFloorTop - kBallRadius) / kGravity), kFrame);
  EXPECT_NEAR(ball->GetTransform()->GetWorldPosition().y, kFloorTop + kBallRadius, 0.2)
      << "it is on the floor";
}

TEST_F(CollisionPackage, ABallLandingOnTheFloorColoursItsLightAndIsStopped) {
  GraphDescription d;
  d.nodes = {
      {"begin", "bluecore.bluenodes.event.rigidbodycomponent.begin_overlay_regex", {{2, Value("^ball")}}},
      {"color",
       "bluecore.bluenodes.tamrixengine.componet.light.set_color",
       {{2, Value(maths::vector3(0.0f, 1.0f, 0.0f))}}},
      {"clean", "bluecore.bluenodes.tamrixengine.componet.physic.rigidbody.clean_motion"},
      {"hit", blueprint::testing::kTracePath, {{1, Value("hit")}}}};
  d.links = {Exec("begin", 1, "color"), Exec("color", 1, "clean"), Data("begin", 2, "clean", 1),
             Exec("clean", 1, "hit"), Data("begin", 1, "hit", 2)};
  auto withBodies = [d](const std::shared_ptr<blueprint::BluePrint>& graph) {
    FromDescription(d)(graph);
    auto floor = graph->rawget("Node").asHandleOf<tamrixcore::Node>();
    ASSERT_TRUE(floor);
    auto floorBody = std::static_pointer_cast<tamrixcore::RigidBodyComponent>(
        floor->CreateComponent(tamrixcore::CT_RIGID_BODY));
    floorBody->Shape = tamrixcore::CST_BOX;
    floorBody->Mass = 0.0;  // static
    floor->CreateComponent(tamrixcore::CT_LIGHT);
    tamrixcore::NodePtr ball = floor->GetHostScene()->CreateNode(tamrixcore::CT_NODE);
    ball->SetName("ball2");
    std::static_pointer_cast<tamrixcore::TransformComponent>(ball->CreateComponent(tamrixcore::CT_TRANSFORM))
        ->SetLocalPosition({0.0f, kBallStart, 0.0f});
    auto ballBody = std::static_pointer_cast<tamrixcore::RigidBodyComponent>(
        ball->CreateComponent(tamrixcore::CT_RIGID_BODY));
    ballBody->Shape = tamrixcore::CST_SPHERE;
    ballBody->Mass = 1.0;
  };
  const std::string config = WriteBlueprintPackage(dir / "package", {withBodies});
  CameraEntry& main = Make();
  main.SetClock([this] { return now; });
  ASSERT_TRUE(main.Initialize());
  ASSERT_TRUE(main.GlimmoraLoadResource(config));
  EXPECT_FALSE(log.Contains("---blue compile fail---"));

  tamrixcore::NodePtr floor = scene_testing::LoadedNode("marker"), ball = scene_testing::LoadedNode("ball2");
  ASSERT_TRUE(floor && ball);
  auto light = floor->GetComponentAs<tamrixcore::LightComponent>(tamrixcore::CT_LIGHT);
  auto ballBody = ball->GetComponentAs<tamrixcore::RigidBodyComponent>(tamrixcore::CT_RIGID_BODY);
  ASSERT_TRUE(light && ballBody);
  ASSERT_EQ(light->GetColor(), maths::vector3(1.0f));

  // The package scene steps its physics world in the frame loop.
  auto frame = [&] {
    now += 1.0 / 30.0;
    main.SyncUpdate();
  };
  // The ball's bottom falls 3 - 0.5 - 0.5 = 2 to the floor: sqrt(2 x 2 / 9.8) = 0.64 s, 19 frames.
  int framesUntilHit = -1;
  for (int n = 0; n < 120 && framesUntilHit < 0; ++n) {
    frame();
    if (log.Contains("[trace] hit")) framesUntilHit = n;
  }
  ASSERT_GE(framesUntilHit, 0) << "the ball never touched the floor";
  EXPECT_NEAR(framesUntilHit, 19, 3) << "when it has fallen";
  EXPECT_EQ(light->GetColor(), maths::vector3(0.0f, 1.0f, 0.0f));
  EXPECT_FALSE(log.Contains("holds no")) << "the light was the host's, the body stopped the ball's";
  EXPECT_TRUE(log.Contains(blueprint::testing::TraceLine("hit", value::ToText(Value(ball)))));

  for (int n = 0; n < 30; ++n) frame();
  EXPECT_EQ(log.Count("[trace] hit"), 1u) << "resting on the floor is one contact: it begins once";
  EXPECT_GT(ball->GetTransform()->GetWorldPosition().y, kFloorTop + kBallRadius * 0.9f)
      << "it rests on the floor";
  EXPECT_LT(glm::length(ballBody->GetLinearVelocity()), 0.5f);
}

}  // namespace
}  // namespace glimmora::camera
