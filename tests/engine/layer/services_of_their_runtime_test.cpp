// The engine layer's and the bundle loading's services keep the services of the runtime that made
// them: while another runtime is current, they still work on their own runtime's engine, scenes and
// reader slots, and the current one sees none of it.
#include <gtest/gtest.h>

#include "bundle_loading/blueprint_readers.h"
#include "core/bundle/bundle_system.h"
#include "core/bundle/record_view.h"
#include "engine/layer/tamrixengine.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene_manager.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "value/table.h"

namespace glimmora::engine {
namespace {

using value::Value;

TEST(ServicesOfTheirRuntime, WorkOnTheirOwnRuntimeWhileAnotherIsCurrent) {
  runtime::Runtime& first = runtime::Current();
  EngineModule& firstModule = tamrixengine();
  auto& firstScenes = first.Get<SceneManagerExtension>();
  Engine& firstEngine = first.Get<Engine>();
  auto& firstBundles = first.Get<core::bundle::BundleSystem>();
  first.Get<bundle_loading::BlueprintReaderSlots>().Install(
      "BluePrint", [](const core::bundle::RecordView&, const value::Values&) { return Value("first's"); });

  glimmora::testing::TestRuntime second;  // current from here on
  ASSERT_NE(&runtime::Current(), &first);
  tamrixengine();
  Engine& secondEngine = second->Get<Engine>();

  EXPECT_EQ(&firstModule.native(), &firstEngine);
  EXPECT_NE(&firstModule.native(), &secondEngine);

  ScenePtr made = firstScenes.CreateScene("first only");
  ASSERT_TRUE(made);
  EXPECT_EQ(firstEngine.GetSceneManager().GetSceneById(made->GetStaticID()), made);
  EXPECT_FALSE(secondEngine.GetSceneManager().GetSceneById(made->GetStaticID()));
  for (const auto& scene : secondEngine.GetSceneManager().GetAllScenes())
    EXPECT_NE(scene->GetName(), "first only");

  // The first runtime's blueprint reader goes to the first runtime's slots.
  const core::bundle::ReaderHooks* reader = firstBundles.FindReader("BluePrint");
  ASSERT_TRUE(reader && reader->onRecord);
  EXPECT_EQ(reader->onRecord(core::bundle::RecordView(value::Table::Make()), {}), Value("first's"));
}

}  // namespace
}  // namespace glimmora::engine
