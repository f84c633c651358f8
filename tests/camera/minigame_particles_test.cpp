// A mini-game's particle emitters are asynchronous: the tree's update schedules them and the frame
// loop's service update advances them on the worker services.
#include <gtest/gtest.h>

#include "behaviortree/effect/resources.h"
#include "entry_fixture.h"
#include "feature/entry_state.h"
#include "minigame/effect_resources.h"
#include "minigame/head_models.h"
#include "render/particles/async_particle_node.h"
#include "render/particles/particle_update_service.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::camera {
namespace {

using entry_testing::EntryTest;

TEST_F(EntryTest, AMiniGamesEmittersAdvanceWithTheFramesServiceUpdate) {
  CameraEntry& main = Make();
  main.Initialize();
  glimmora::testing::TempDir package;
  package.Write("fx/spark.json",
                R"({"Type": "CPU", "Data": {"Affector": [{"Affect": 0, "DataType": 0, "Constant": true,
                    "Value": [10]}]}})");
  minigame::headmodels head(runtime::Current(), package.path().string() + "/");
  const value::Value list = head.LoadParticles({"fx/spark.json"}, value::Value("tree-node"));
  // The list is a value table counted from 1, so this is the one emitter that was asked for.
  auto resource = list.asTable()->get(value::Int(1)).asHandleOf<minigame::EmitterResource>();
  ASSERT_TRUE(resource);
  ASSERT_TRUE(std::dynamic_pointer_cast<render::AsyncParticleNode>(resource->Node()))
      << "packages' particle nodes are the asynchronous ones";
  ASSERT_TRUE(resource->Node()->CpuEmitter());

  // The 0.25 is only booked with the service: the emitter's own time stays 0 and needupdate()
  // turns true until a frame takes the work up.
  resource->AsyncUpdate(0.25);  // what the tree's update action does
  EXPECT_DOUBLE_EQ(resource->Node()->CpuEmitter()->GetTime(), 0.0) << "scheduled, not run";
  EXPECT_TRUE(runtime::Current().Get<render::ParticleUpdateService>().needupdate());
  // Marks a package as loaded without going through a load, since the emitter was made directly by
  // `head`.
  main.State().isloaded = true;
  main.SyncUpdate();
  // SyncUpdate has finished the booked step by the time it returns, so the emitter can be read
  // straight away, and the service has nothing left to do.
  EXPECT_NEAR(resource->Node()->CpuEmitter()->GetTime(), 0.25, 1e-9) << "run by the frame's service update";
  EXPECT_FALSE(runtime::Current().Get<render::ParticleUpdateService>().needupdate());
  // Releases what `head` loaded while the package folder still exists.
  head.Clear();
}

}  // namespace
}  // namespace glimmora::camera
