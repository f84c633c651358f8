// The engine layer's and the bundle loading's services keep the services of the runtime that made
// them: while another runtime is current, they still work on their own runtime's engine, scenes and
// reader slots, and the current one sees none of it.
#include <gtest/gtest.h>

#include <string>

#include "bundle_loading/blueprint_readers.h"
#include "bundle_loading/bundle_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/bundle/record_view.h"
#include "engine/components/component_wrappers.h"
#include "engine/components/enhance.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "engine/resources/orvel_cache_module.h"
#include "engine/scene/scene_extension.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/orvel_cache.h"
#include "platform/tamrixcore/scene_manager.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::engine {
namespace {

using value::Value;

TEST(ServicesOfTheirRuntime, WorkOnTheirOwnRuntimeWhileAnotherIsCurrent) {
  runtime::Runtime& first = runtime::Current();
  EngineModule& firstModule = tamrixengine(runtime::Current());
  auto& firstScenes = first.Get<SceneManagerExtension>();
  Engine& firstEngine = first.Get<Engine>();
  auto& firstBundles = first.Get<core::bundle::BundleSystem>();
  first.Get<bundle_loading::BlueprintReaderSlots>().Install(
      "BluePrint", [](const core::bundle::RecordView&, const value::Values&) { return Value("first's"); });

  glimmora::testing::TestRuntime second;  // current from here on
  ASSERT_NE(&runtime::Current(), &first);
  tamrixengine(runtime::Current());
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

// What the engine layer installs into a runtime (the scene operations, the engine module's members)
// goes on using that runtime's factories, readers and cache while another runtime is current.
TEST(ServicesOfTheirRuntime, InstalledOperationsUseTheRuntimeTheyWereInstalledIn) {
  runtime::Runtime& first = runtime::Current();
  tamrixengine(runtime::Current());
  NodeClassFactories& firstFactories = SceneNodeClasses(first);
  firstFactories.spine = [](const ScenePtr&) { return Value("first's spine node"); };
  SceneBundleReader(first) = [](const std::string&, const ScenePtr&, const Value&) {
    auto read = value::Table::Make();
    read->rawset("read by", Value("first's reader"));
    return read;
  };
  ScenePtr scene = first.Get<SceneManagerExtension>().CreateScene("first's scene");
  ASSERT_TRUE(scene);
  const value::TablePtr cache = OrvelCacheModule(first);

  glimmora::testing::TestRuntime second;  // current from here on
  ASSERT_NE(&runtime::Current(), &first);
  tamrixengine(runtime::Current());
  SceneNodeClasses(runtime::Current()).spine = [](const ScenePtr&) { return Value("second's spine node"); };
  SceneBundleReader(runtime::Current()) = nullptr;

  const value::ClassTable& classes = first.Get<value::ClassTable>();
  const value::Values spine = CallOperation(classes, Value(scene), "CreateSpineNode");
  ASSERT_EQ(spine.size(), 1u);
  EXPECT_EQ(spine.front(), Value("first's spine node"));
  const value::Values read =
      CallOperation(classes, Value(scene), "Deserialize", {Value(std::string("bundle")), Value()});
  ASSERT_EQ(read.size(), 1u);
  ASSERT_TRUE(read.front().isTable());
  EXPECT_EQ(read.front().asTable()->rawget("read by"), Value("first's reader"));

  // The first runtime's cache module stores into the first runtime's cache.
  const value::FunctionPtr push = cache->rawget("PushStickerPositionCache").asFunction();
  ASSERT_TRUE(push);
  push->body({Value(cache), Value("/sticker"), Value(maths::vector3(1, 2, 3))});
  EXPECT_TRUE(first.Get<tamrixcore::OrvelCache>().GetStickerPositionCache("/sticker"));
  EXPECT_FALSE(second->Get<tamrixcore::OrvelCache>().GetStickerPositionCache("/sticker"));
  EXPECT_NE(OrvelCacheModule(runtime::Current()), cache) << "each runtime has its own module";
}

// The loader of a runtime reads a record with the readers of its own runtime's bundle system.
TEST(ServicesOfTheirRuntime, LoaderReadsWithItsOwnRuntimesReaders) {
  runtime::Runtime& first = runtime::Current();
  first.Get<core::bundle::BundleSystem>().RegisterDeserialization(
      "RuntimeMark", core::bundle::Reader([](const value::Values&) { return Value("first's reader"); }));
  bundle_loading::BundleLoader& loader = first.Get<bundle_loading::BundleLoader>();

  glimmora::testing::TestRuntime second;  // current from here on
  second->Get<core::bundle::BundleSystem>().RegisterDeserialization(
      "RuntimeMark", core::bundle::Reader([](const value::Values&) { return Value("second's reader"); }));

  auto stored = value::Table::Make();
  stored->rawset("__typename", Value("RuntimeMark"));
  const Value read = loader._DeSerializeClsWithAttributes(Value("mark"), core::bundle::RecordView(stored), {},
                                                          Value(value::Table::Make()), {}, false);
  EXPECT_EQ(read, Value("first's reader"));
}

// A component woken through its runtime's Awake enrols in that runtime's hook registry, not in the
// registry of the runtime current at the time.
TEST(ServicesOfTheirRuntime, AWokenComponentEnrolsInItsOwnRuntimesRegistry) {
  runtime::Runtime& first = runtime::Current();
  components::HookRegistry& firstRegistry = components::InstallComponentWrappers(first);
  ScenePtr scene = Scene::Make("first's");
  ComponentPtr animation = scene->CreateNode(CT_NODE)->CreateComponent(CT_ANIMATION);
  ASSERT_TRUE(animation);
  ASSERT_EQ(firstRegistry.Enrolled(scene, components::FT_UPDATE), 1u);

  glimmora::testing::TestRuntime second;  // current from here on
  components::HookRegistry& secondRegistry = components::InstallComponentWrappers(*second);
  CallOperation(first.Get<value::ClassTable>(), Value(animation), "Awake");
  EXPECT_EQ(firstRegistry.Enrolled(scene, components::FT_UPDATE), 1u);
  EXPECT_EQ(secondRegistry.Enrolled(scene, components::FT_UPDATE), 0u);
  scene->Release();
}

}  // namespace
}  // namespace glimmora::engine
