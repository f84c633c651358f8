// The frame-animation, light and rigid-body nodes on the components of their graph's host.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine_node_graph.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::blueprint {
namespace {

using testing::EnginePath;
using testing::Exec;
using testing::GraphDescription;
using value::Value;

class EngineComponentNodes : public testing::EngineNodeGraph {
 protected:
  // Every entity starts out looping, so a test that expects otherwise has to see the flag change.
  // The component stays on the host while graphs are replaced.
  std::shared_ptr<tamrixcore::FrameAnimationComponent> Frames(int entities) {
    auto frames = Component<tamrixcore::FrameAnimationComponent>(host, tamrixcore::CT_FRAME_PLAYER);
    for (int i = 0; i < entities; ++i) frames->AddAnimationEntity(10, 10.0)->isloop = true;
    return frames;
  }
};

TEST_F(EngineComponentNodes, FrameAniLoopSetsTheLoopOfEveryEntity) {
  auto frames = Frames(3);
  // Playing first, so that the clocks can be checked as well as the stored flags.
  frames->Play(1);
  struct Case {
    Value literal;
    bool loop;
  };
  // False comes first because the entities start with true; each case then has a real change to
  // make.
  for (const Case& c : {Case{value::Bool(false), false}, Case{value::Bool(true), true}}) {
    NewGraph();
    GraphDescription d;
    d.nodes = {{"loop", EnginePath("frameanimation.loop"), {{2, c.literal}}},
               {"after", testing::kTracePath, {{1, Value("after")}}}};
    d.links = {Exec("loop", 1, "after")};
    RunOnce(d, "loop");
    for (const auto& entity : frames->Entities()) {
      EXPECT_EQ(entity->isloop, c.loop);
      EXPECT_EQ(entity->Clock().Loop, c.loop) << "a playing entity follows at once";
    }
    EXPECT_TRUE(log.Contains(testing::TraceLine("after", "nil")));
  }
}

// The three nodes run in separate graphs, one after another, on the same component, so each step
// starts from the state the last one left.
TEST_F(EngineComponentNodes, PlayStopAndResetDriveEveryEntity) {
  auto frames = Frames(2);
  // Made different from entity 0, to show that playing does not give all entities one shared loop
  // state.
  frames->Entities()[1]->isloop = false;
  auto run = [&](const char* file) {
    NewGraph();
    GraphDescription d;
    d.nodes = {{"n", EnginePath(std::string("frameanimation.") + file)}};
    RunOnce(d, "n");
  };
  run("play");
  for (const auto& entity : frames->Entities())
    EXPECT_EQ(entity->GetAnimationStatus(), tamrixcore::AS_PLAYING);
  EXPECT_TRUE(frames->Entities()[0]->Clock().Loop);
  EXPECT_FALSE(frames->Entities()[1]->Clock().Loop) << "each entity plays with its own loop state";
  // The clocks are moved by hand: 0.35 s at 10 frames a second is 3.5 frames, which is frame 3.
  for (const auto& entity : frames->Entities()) entity->Clock().Advance(0.35);
  EXPECT_EQ(frames->Entities()[0]->GetCurrentFrameID(), 3);
  run("stop");
  for (const auto& entity : frames->Entities()) EXPECT_EQ(entity->GetAnimationStatus(), tamrixcore::AS_STOP);
  EXPECT_EQ(frames->Entities()[0]->GetCurrentFrameID(), 3) << "stopped where it stood";
  // Stop keeps frame 3, so the return to frame 0 can only come from the reset.
  run("reset");
  for (const auto& entity : frames->Entities()) EXPECT_EQ(entity->GetCurrentFrameID(), 0);
}

TEST_F(EngineComponentNodes, SetColorColoursTheLightAndAnswersWhetherItDid) {
  auto light = Component<tamrixcore::LightComponent>(host, tamrixcore::CT_LIGHT);
  // Black beforehand, so the colour found later must have been set by the node.
  light->SetColor(maths::vector3(0.0f));
  GraphDescription d;
  d.nodes = {{"color", EnginePath("light.set_color"), {{2, Value(maths::vector3(0.25f, 0.5f, 1.0f))}}},
             {"seen", testing::kTracePath, {{1, Value("result")}}}};
  // The trace hangs on both the exec and the data output, so one line proves that the chain went
  // on and what "result" held.
  d.links = {Exec("color", 1, "seen"), testing::Data("color", 1, "seen", 2)};
  RunOnce(d, "color");
  EXPECT_EQ(light->GetColor(), maths::vector3(0.25f, 0.5f, 1.0f));
  EXPECT_TRUE(log.Contains(testing::TraceLine("result", "true")));

  // Decided: without a light nothing is set and "result" is false; the chain goes on.
  host->DeleteComponent(tamrixcore::CT_LIGHT);
  NewGraph();
  // Without this, lines of the first run could be counted for the second.
  log.Clear();
  // The built nodes are kept because the logged message names the node by its uid.
  testing::BuiltNodes nodes = RunOnce(d, "color");
  EXPECT_TRUE(log.Contains(testing::TraceLine("result", "false")));
  EXPECT_EQ(log.Count("[SetColor] " + std::to_string(nodes.at("color")->uid) +
                      " pin \"target\" holds no LightComponent"),
            1u);
}

// The body first falls for 30 steps of 1/60 s, half a second, to gain a speed worth clearing.
TEST_F(EngineComponentNodes, CleanMotionStopsTheBody) {
  host->CreateComponent(tamrixcore::CT_TRANSFORM);
  auto body = Component<tamrixcore::RigidBodyComponent>(host, tamrixcore::CT_RIGID_BODY);
  auto world = scene->GetPhysicWorld();
  const double step = 1.0 / 60.0;
  for (int i = 0; i < 30; ++i) world->Update(step, 1, step);
  // Fatal, since a body that never moved would pass the last check without the node doing
  // anything.
  ASSERT_LT(body->GetLinearVelocity().y, -1.0f) << "falling";
  GraphDescription d;
  d.nodes = {{"clean", EnginePath("physic.rigidbody.clean_motion")}};
  RunOnce(d, "clean");
  // Gravity goes off before the next step, which would otherwise add new speed. The step then
  // shows that the body stays at rest in the simulation too, with no motion left over.
  body->UseGravity = false;
  world->Update(step, 1, step);
  EXPECT_EQ(body->GetLinearVelocity(), maths::vector3(0.0f));
}

}  // namespace
}  // namespace glimmora::blueprint
