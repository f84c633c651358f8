// Two runtimes made one after the other in one process: each installs the engine layer once, and
// neither sees the other's classes, scenes, render queue or event-bus entries.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blueprint_events/event_dispatcher.h"
#include "engine/layer/tamrixengine.h"
#include "platform/corelib/log.h"
#include "platform/corelib/services/services_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "render/materials/preloadservice.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/particle_node.h"
#include "render/particles/async_particle_node.h"
#include "render/particles/particle_update_service.h"
#include "render/queue/render_queue.h"
#include "render/textures/texture_reader.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "value/class_table.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::render {
namespace {

using value::Value;

// What a runtime showed of itself, and of the things the other one made.
struct Seen {
  // These values are all read before the runtime makes things of its own, so whatever shows up
  // under an "others" name must have leaked in from elsewhere.
  std::vector<std::string> steps;
  int installs = 0;
  // The growth of the install count during a second load, which is 0 when loading again is a
  // no-op.
  int installsOfASecondLoad = 0;
  bool engineClass = false;
  bool othersClass = false;
  bool othersScene = false;
  bool queueStarted = false;
  bool othersListener = false;
};

// Both runtimes use the same target and event, so an entry left over from the first would be found
// by the second under the same key.
const Value kTarget("two-runtimes-target");
const Value kEvent("two-runtimes-event");

// In a runtime of its own, current for the call: loads the engine layer (twice), looks for what a
// previous runtime made, then makes its own class, scene, queue start and bus entry. The bus holds
// owners and listeners weakly: `keep` holds them past the runtime, so only the runtime can forget them.
Seen InAFreshRuntime(const std::string& ownClass, std::vector<std::shared_ptr<const void>>& keep) {
  // Declared before the scope, so the scope ends first and the runtime is still there when the
  // previous one becomes current again.
  runtime::Runtime rt;
  runtime::RuntimeScope scope(rt);
  glimmora::testing::InstallTestRuntime(rt);
  Seen seen;
  auto& classes = rt.Get<value::ClassTable>();
  engine::EngineModule& module = engine::tamrixengine(runtime::Current());
  EXPECT_TRUE(module.isInstalled());
  seen.steps = module.installedSteps();
  // Taken between the two loads: the difference after the second load is what that load added.
  seen.installs = classes.InstallCount();
  engine::tamrixengine(runtime::Current());
  seen.installsOfASecondLoad = classes.InstallCount() - seen.installs;

  auto& scenes = rt.Get<tamrixcore::Engine>().GetSceneManager();
  auto& queue = rt.Get<RenderQueue>();
  auto& bus = rt.Get<blueprint_events::EventDispatcher>();
  seen.engineClass = classes.haveClass("Node");
  // Both names can be checked in either runtime, because its own class is installed further down.
  // Moving the install above this line would make the check fail on the runtime's own class.
  seen.othersClass = classes.haveClass("TwoRuntimesFirst") || classes.haveClass("TwoRuntimesSecond");
  for (const auto& scene : scenes.GetAllScenes()) seen.othersScene |= scene->GetName() == "made before";
  seen.queueStarted = queue.Initialized();
  seen.othersListener = bus.HasEventListener(kTarget, kEvent);

  // Static, so the type objects outlive the first runtime. The second can then miss the first
  // one's class only because its class table is its own, not because the type is gone.
  static const value::NativeTypePtr first = value::MakeNativeType("TwoRuntimesFirst", nullptr);
  static const value::NativeTypePtr second = value::MakeNativeType("TwoRuntimesSecond", nullptr);
  classes.Install(ownClass == "TwoRuntimesFirst" ? *first : *second);
  scenes.CreateScene("made before");
  auto camera = std::make_shared<CameraNode>();
  camera->CreateRealCameraProjection(0.01f, 20.0f);
  // The start comes after queueStarted was read; the other way round, the flag would report this
  // runtime's own start.
  queue.Initialize(camera);
  auto owner = value::Table::Make();
  const value::FunctionPtr listener =
      value::MakeFunction("listener", [](const value::Values&) { return value::Values{}; });
  bus.RegisterCallback(kTarget, kEvent, listener, Value(owner));
  // Without these two references the weakly held entry would lapse at the end of this function,
  // and the second runtime would find nothing even on a shared bus.
  keep.push_back(owner);
  keep.push_back(listener);
  // Shows that the marks were really made. If they were not, the second runtime's clean result
  // would prove nothing.
  EXPECT_TRUE(queue.Initialized());
  EXPECT_TRUE(bus.HasEventListener(kTarget, kEvent));
  // Shut down while the runtime is still current, since the scope ends only when the function
  // returns.
  rt.Shutdown();
  return seen;
}

TEST(TwoRuntimes, EachInstallsTheEngineLayerOnceAndSeesNothingOfTheOther) {
  // Lives across both calls, so the first runtime's owner and listener are still alive while the
  // second one looks for them.
  std::vector<std::shared_ptr<const void>> keep;
  const Seen first = InAFreshRuntime("TwoRuntimesFirst", keep);
  const Seen second = InAFreshRuntime("TwoRuntimesSecond", keep);
  for (const Seen* seen : {&first, &second}) {
    SCOPED_TRACE(seen == &first ? "first runtime" : "second runtime");
    // Stops the test on an empty list, because back() on an empty vector is undefined.
    ASSERT_FALSE(seen->steps.empty());
    EXPECT_EQ(seen->steps.back(), "module members") << "the whole layer is installed";
    EXPECT_GT(seen->installs, 0);
    EXPECT_EQ(seen->installsOfASecondLoad, 0) << "a second load installs nothing";
    EXPECT_TRUE(seen->engineClass);
    EXPECT_FALSE(seen->othersClass);
    EXPECT_FALSE(seen->othersScene);
    EXPECT_FALSE(seen->queueStarted);
    EXPECT_FALSE(seen->othersListener);
  }
  // A flag kept for the whole process would let the second runtime skip steps or classes. Equal
  // lists and equal counts rule that out.
  EXPECT_EQ(first.steps, second.steps);
  EXPECT_EQ(first.installs, second.installs) << "the second runtime installs as much as the first";
}

// A second runtime, installed as the test's own is, and its log's capture.
struct OtherRuntime {
  // The scope covers the constructor alone, so once the object is made the runtime that was
  // current before is current again. Tests then open a scope on rt where they want it to be
  // current.
  OtherRuntime() {
    runtime::RuntimeScope scope(rt);
    glimmora::testing::InstallTestRuntime(rt);
    // The capture takes no runtime and attaches to the current one's log, so it has to be made
    // inside the scope.
    log = std::make_unique<corelib::LogCapture>();
  }
  ~OtherRuntime() {
    runtime::RuntimeScope scope(rt);
    // The capture is dropped before the shutdown and under the same scope it was made in, while
    // the log it listens to still exists.
    log.reset();
    rt.Shutdown();
  }
  runtime::Runtime rt;
  std::unique_ptr<corelib::LogCapture> log;
};

TEST(TwoRuntimes, AQueueSizesItsBlittersByItsOwnEngineWhileAnotherRuntimeIsCurrent) {
  // Taken before the scope below changes what Current() answers; from there on the test's own
  // runtime is reached through this reference.
  runtime::Runtime& own = runtime::Current();
  OtherRuntime other;
  // The two resolutions differ in width and in height, so a blitter of 64 by 32 can only have been
  // sized by its own engine.
  ASSERT_TRUE(own.Get<tamrixcore::Engine>().GetFramework().SetResolution({64.0f, 32.0f}));
  ASSERT_TRUE(other.rt.Get<tamrixcore::Engine>().GetFramework().SetResolution({128.0f, 256.0f}));
  RenderQueue& queue = own.Get<RenderQueue>();
  auto camera = std::make_shared<CameraNode>();
  camera->CreateRealCameraProjection(0.01f, 20.0f);

  // Declared after the other runtime, so it ends before that runtime is shut down.
  runtime::RuntimeScope scope(other.rt);
  queue.Initialize(camera);
  ASSERT_TRUE(queue.Initialized());
  const tamrixcore::RenderTargetPtr& target = queue.GetBlitter(1).renderTarget;
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->GetSize().x, 64.0f);
  EXPECT_EQ(target->GetSize().y, 32.0f);
  EXPECT_FALSE(other.rt.Get<RenderQueue>().Initialized());
}

TEST(TwoRuntimes, ATextureReaderLogsToItsOwnRuntimeWhileAnotherIsCurrent) {
  runtime::Runtime& own = runtime::Current();
  // Made while the test's own runtime is current, and so bound to its log before the scope
  // switches.
  corelib::LogCapture ownLog;
  OtherRuntime other;
  TextureReader reader(own);

  runtime::RuntimeScope scope(other.rt);
  // The rate of 0.0 is refused, which gives one log line whose destination can be checked on both
  // sides.
  EXPECT_FALSE(reader.GetTexture("frames", "f%03d.png", 0.1, 0.0, true));
  EXPECT_EQ(ownLog.Count("TextureReader: a sequence needs a frame rate above 0"), 1u);
  EXPECT_EQ(other.log->Count("TextureReader: a sequence needs a frame rate above 0"), 0u);
}

TEST(TwoRuntimes, AnAsyncParticleNodeSchedulesOnItsOwnRuntimesServiceWhileAnotherIsCurrent) {
  runtime::Runtime& own = runtime::Current();
  ParticleUpdateService& service = own.Get<ParticleUpdateService>();
  service.SetThreadCount(0);  // the service updates what is scheduled itself
  AsyncParticleNode node(own);
  node.CreateEmitter("CPU");
  node.SetUp();
  OtherRuntime other;
  ParticleUpdateService& others = other.rt.Get<ParticleUpdateService>();

  {
    // The scope covers just the scheduling call. The checks and the service's update run with the
    // test's own runtime current again.
    runtime::RuntimeScope scope(other.rt);
    node.AsyncUpdate(0.25);
  }
  // AsyncUpdate on the node only files the work. The emitter's time reaches 0.25 once the service
  // runs its own update below.
  EXPECT_TRUE(service.needupdate());
  EXPECT_FALSE(others.needupdate());
  service.AsyncUpdate();
  EXPECT_NEAR(node.CpuEmitter()->GetTime(), 0.25, 1e-9);
}

TEST(TwoRuntimes, PreloadingRegistersTheSlotsInItsOwnRuntimesMaterialSystem) {
  runtime::Runtime& own = runtime::Current();
  OtherRuntime other;
  corelib::ServiceProxyPtr service;
  {
    runtime::RuntimeScope scope(other.rt);
    // The runtime is passed in, so the service and the slots it registers belong to that one,
    // although another is current.
    service = preloadservice::PreloadingMaterial(own);
    ASSERT_TRUE(service);
    // The wait has a bound, so a service that does not answer fails the test instead of hanging
    // it.
    ASSERT_TRUE(service->Call("LoadOutLine").WaitFor(std::chrono::seconds(10)));
  }
  // The steps run on the script thread, where the answers are delivered.
  own.Get<corelib::IServicesSystem>().DeliverAnswers();
  // The slot is looked up in both material systems: found in the one, SLOT_ERROR in the other. The
  // first check alone would also pass if slots were shared.
  EXPECT_NE(own.Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot("RANGE_DISTANCE"),
            tamrixcore::IMaterialSystem::SLOT_ERROR);
  EXPECT_EQ(other.rt.Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot("RANGE_DISTANCE"),
            tamrixcore::IMaterialSystem::SLOT_ERROR);
  EXPECT_FALSE(other.rt.Get<corelib::IServicesSystem>().HasModule(preloadservice::kModuleName));
  service.reset();
}

TEST(TwoRuntimes, APreloadedMaterialIsMadeByItsMaterialSystemsOwnEngine) {
  runtime::Runtime& own = runtime::Current();
  tamrixcore::IMaterialSystem& materials = own.Get<tamrixcore::Engine>().GetMaterialSystem();
  OtherRuntime other;
  {
    runtime::RuntimeScope scope(other.rt);
    ASSERT_TRUE(materials.Preloading("comm:documents/material/flatcolor.material"));
  }
  const auto kept = materials.GetPreloaded("comm:documents/material/flatcolor.material");
  ASSERT_NE(kept, nullptr);
  // Compares addresses, since what matters is which engine object made the material and not
  // whether two engines look alike.
  EXPECT_EQ(&kept->GetEngine(), &own.Get<tamrixcore::Engine>());
  EXPECT_EQ(other.rt.Get<tamrixcore::Engine>().GetMaterialSystem().GetPreloaded(
                "comm:documents/material/flatcolor.material"),
            nullptr);
}

TEST(TwoRuntimes, AParticleNodeMakesItsEmitterInItsOwnRuntimesSceneWhileAnotherIsCurrent) {
  runtime::Runtime& own = runtime::Current();
  // The node gets its engine when it is made, and the emitter created later under another current
  // runtime has to follow that engine.
  ParticleNode node(own.Get<tamrixcore::Engine>());
  OtherRuntime other;
  {
    runtime::RuntimeScope scope(other.rt);
    node.CreateEmitter("CPU");
  }
  ASSERT_TRUE(node.HasEmitter());
  const tamrixcore::ScenePtr scene = node.emitter->GetHostScene();
  ASSERT_NE(scene, nullptr);
  // Scenes are compared by pointer, because names can be the same in two runtimes.
  const auto holds = [&scene](runtime::Runtime& rt) {
    for (const auto& each : rt.Get<tamrixcore::Engine>().GetSceneManager().GetAllScenes())
      if (each == scene) return true;
    return false;
  };
  EXPECT_TRUE(holds(own));
  EXPECT_FALSE(holds(other.rt));
}

}  // namespace
}  // namespace glimmora::render
