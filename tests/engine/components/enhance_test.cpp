/*
 * Checks the hook registry: which components enrol, when their hooks run and when they are
 * dropped. Probe classes are registered under type numbers of the tests' own and given hooks
 * through Enhance or a class builder. Creating such a component wakes it, waking enrols it under
 * its scene, and a registry pass over that scene then calls the hooks of the matching phase. The
 * probe hooks forward to the globals onUpdate and onLate, which a test sets and which must be
 * cleared before what they capture goes away. The last test covers the load order of the real
 * wrappers and their single installation.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/components/component_wrappers.h"
#include "engine/components/enhance.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::engine::components {
namespace {

// Two component classes of the tests' own, enhanced once per process; their hooks call whatever the
// running test set.
class Probe : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  using IComponent::IComponent;
  // Counts runs of the engine's own wake step, which must still happen once under the replaced
  // Awake.
  int awakes = 0;

 protected:
  void OnAwake() override { ++awakes; }
};
// Gets no enhancement of its own, so an enrolment of this class shows that the replacement was
// inherited from Probe.
class Sibling : public Probe {
  GLIMMORA_ENGINE_TYPE()
 public:
  using Probe::Probe;
};

// A class with a late hook only, enhanced twice: the second Awake replacement chains the first.
class LateProbe : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  using IComponent::IComponent;
};

// A class whose update hook is bound by its class builder: it counts its ticks and their time spans.
class BuilderProbe : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  using IComponent::IComponent;
  void Tick(double span) {
    ++ticks;
    spent += span;
  }
  int ticks = 0;
  double spent = 0.0;
};

// These numbers are the keys under which the classes are registered and created, so each class
// needs one that nothing else uses.
constexpr auto kBuilderProbe = static_cast<ComponentType>(903);
constexpr auto kProbe = static_cast<ComponentType>(900);
constexpr auto kLate = static_cast<ComponentType>(902);
constexpr auto kSibling = static_cast<ComponentType>(901);

const value::NativeTypeRecord& Probe::Type() {
  // A function-local static is built on the first call and kept to the end of the program, so the
  // returned reference stays valid and each call gives the same record.
  static const value::NativeTypePtr record = MakeEngineType("TestProbeComponent", &IComponent::Type());
  return *record;
}
const value::NativeTypeRecord& Sibling::Type() {
  // Naming Probe's record as the parent is what lets the class table find Probe's replaced Awake
  // for this class.
  static const value::NativeTypePtr record = MakeEngineType("TestSiblingComponent", &Probe::Type());
  return *record;
}

const value::NativeTypeRecord& BuilderProbe::Type() {
  static const value::NativeTypePtr record = MakeEngineType("TestBuilderProbeComponent", &IComponent::Type());
  return *record;
}

const value::NativeTypeRecord& LateProbe::Type() {
  static const value::NativeTypePtr record = MakeEngineType("TestLateProbeComponent", &IComponent::Type());
  return *record;
}

// The hooks are installed once and outlive a single test, so they cannot capture a fixture. They
// look up these globals at the moment of the call instead.
std::function<void(const ComponentPtr&, double)> onUpdate;
std::function<void(const ComponentPtr&, double)> onLate;

void DefineProbeClasses() {
  // Only the address counts: it is the key by which Once recognises this block, and the value is
  // never read.
  static const char done = 0;
  if (runtime::Current().Once(&done))
    [] {
      RegisterComponentType(kProbe, Probe::Type(),
                            [](const auto& host) { return std::make_shared<Probe>(kProbe, host); });
      RegisterComponentType(kSibling, Sibling::Type(),
                            [](const auto& host) { return std::make_shared<Sibling>(kSibling, host); });
      runtime::Current().Get<HookRegistry>().Enhance(Probe::Type(),
                                                     {{FT_UPDATE, [](const ComponentPtr& c, double dt) {
                                                         // The global is empty between tests, and calling an
                                                         // empty std::function would throw.
                                                         if (onUpdate) onUpdate(c, dt);
                                                       }}});
      RegisterComponentType(kLate, LateProbe::Type(),
                            [](const auto& host) { return std::make_shared<LateProbe>(kLate, host); });
      // Each round adds its own number to the time span, so the value a test receives tells which
      // of the two hooks ran.
      for (int round = 0; round < 2; ++round)
        runtime::Current().Get<HookRegistry>().Enhance(
            LateProbe::Type(), {{FT_LATEUPDATE, [round](const ComponentPtr& c, double dt) {
                                   if (onLate) onLate(c, dt + round);
                                 }}});
    }();
}

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Current().Get<tamrixcore::Engine>();  // the engine's classes and operations come first
    DefineProbeClasses();
    calls.clear();
    onUpdate = [this](const ComponentPtr& c, double dt) {
      calls.push_back(c.get());
      lastDt = dt;
    };
    onLate = nullptr;
    scene = Scene::Make("registry");
    node = scene->CreateNode(CT_NODE);
  }
  void TearDown() override {
    // The function captures this fixture, so it has to go before the fixture does.
    onUpdate = nullptr;
    scene->Release();
  }
  HookRegistry& registry = runtime::Current().Get<HookRegistry>();
  ScenePtr scene;
  NodePtr node;
  std::vector<const IComponent*> calls;
  double lastDt = 0.0;
};

TEST_F(Registry, ASceneWithoutEnrolmentsDoesNothing) {
  registry.Update(scene, 0.1);
  registry.LateUpdate(scene, 0.1);
  // A null scene is accepted and does nothing.
  registry.Update(nullptr, 0.1);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(registry.Enrolled(scene, FT_UPDATE), 0u);
}

TEST_F(Registry, AwakeRunsTheEngineStepThenEnrolsOnce) {
  auto probe = std::dynamic_pointer_cast<Probe>(node->CreateComponent(kProbe));
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->awakes, 1);
  // Neither half of the replaced Awake repeats: the engine step stays at one run and the enrolment
  // at one entry.
  probe->Awake();  // wakes twice: one enrolment
  EXPECT_EQ(probe->awakes, 1);
  EXPECT_EQ(registry.Enrolled(scene, FT_UPDATE), 1u);
  EXPECT_EQ(registry.Enrolled(scene, FT_LATEUPDATE), 0u);
  registry.Update(scene, 0.25);
  EXPECT_EQ(calls, std::vector<const IComponent*>{probe.get()});
  EXPECT_EQ(lastDt, 0.25);
  registry.LateUpdate(scene, 0.25);  // enhanced with an update hook only
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(Registry, TheReplacementIsSeenByDerivedClassesButNotByOthers) {
  auto sibling = std::dynamic_pointer_cast<Sibling>(node->CreateComponent(kSibling));
  EXPECT_EQ(sibling->awakes, 1);
  EXPECT_EQ(registry.Enrolled(scene, FT_UPDATE), 1u);  // inherited from the enhanced class
  NodePtr other = scene->CreateNode(CT_NODE);
  other->CreateComponent(CT_LIGHT);  // a class nobody enhanced
  EXPECT_EQ(registry.Enrolled(scene, FT_UPDATE), 1u);
  // The base class keeps the engine's own Awake.
  EXPECT_EQ(runtime::Current().Get<value::ClassTable>().OwnerOf(IComponent::Type(), "Awake"),
            std::optional<std::string>(""));
  EXPECT_EQ(runtime::Current().Get<value::ClassTable>().OwnerOf(Probe::Type(), "Awake"),
            std::optional<std::string>(kEnhanceExtension));
  // OwnerOf answers for exactly the class it is given. Sibling runs the replacement but has none
  // installed on itself, so there is no owner to name.
  EXPECT_FALSE(runtime::Current().Get<value::ClassTable>().OwnerOf(Sibling::Type(), "Awake"))
      << "inherited, not installed";
}

TEST_F(Registry, AReleasedComponentIsWarnedOnceAndDropped) {
  auto kept = node->CreateComponent(kProbe);
  NodePtr doomed = scene->CreateNode(CT_NODE);
  auto gone = doomed->CreateComponent(kProbe);
  EXPECT_EQ(registry.Enrolled(scene, FT_UPDATE), 2u);
  // The local gone still holds the component, so its memory is alive after the node is deleted.
  // The registry has to notice the released state and cannot rely on an expired pointer.
  scene->DeleteNode(doomed);
  corelib::LogCapture log;
  registry.Update(scene, 0.1);
  registry.Update(scene, 0.1);
  // Two passes give one warning, because the first pass also drops the entry; the component that
  // stays is served in both.
  EXPECT_EQ(log.Count("found isNil "), 1u);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "found isNil userdata: 0x"));
  EXPECT_EQ(calls, (std::vector<const IComponent*>{kept.get(), kept.get()}));
  EXPECT_EQ(registry.Enrolled(scene, FT_UPDATE), 1u);
}

TEST_F(Registry, APassServesOnlyItsScene) {
  auto here = node->CreateComponent(kProbe);
  ScenePtr second = Scene::Make("second");
  auto there = second->CreateNode(CT_NODE)->CreateComponent(kProbe);
  registry.Update(scene, 0.1);
  EXPECT_EQ(calls, std::vector<const IComponent*>{here.get()});
  calls.clear();
  registry.Update(second, 0.1);
  EXPECT_EQ(calls, std::vector<const IComponent*>{there.get()});
  // TearDown releases the fixture's scene only, so this one is released here.
  second->Release();
}

TEST_F(Registry, TheRegistryKeepsNoSceneAlive) {
  std::weak_ptr<Scene> weak;
  // The count is compared with its value beforehand, so scenes already known to the registry do
  // not matter.
  const std::size_t before = registry.SceneCount();
  {
    ScenePtr loose = Scene::Make("loose");
    loose->CreateNode(CT_NODE)->CreateComponent(kProbe);
    weak = loose;
    EXPECT_EQ(registry.SceneCount(), before + 1);
    loose->Release();
  }
  // The last strong pointer in the test went with the block, so an expired weak pointer shows that
  // the registry holds none.
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(registry.SceneCount(), before);
}

TEST_F(Registry, AComponentWokenByAHookJoinsFromTheNextPass) {
  auto first = node->CreateComponent(kProbe);
  ComponentPtr made;
  onUpdate = [&](const ComponentPtr& c, double) {
    calls.push_back(c.get());
    // This enrols a component in the middle of a pass over the same scene. The check on made keeps
    // it to one, and the new component must wait: one call in this pass, two in the next.
    if (!made) made = scene->CreateNode(CT_NODE)->CreateComponent(kProbe);
  };
  registry.Update(scene, 0.1);
  EXPECT_EQ(calls.size(), 1u);
  calls.clear();
  registry.Update(scene, 0.1);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Registry, LateHooksRunOnlyInTheLatePassAndTheLastEnhancementWins) {
  auto late = node->CreateComponent(kLate);
  std::vector<double> seen;
  onLate = [&](const ComponentPtr&, double dt) { seen.push_back(dt); };
  registry.Update(scene, 0.5);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(registry.Enrolled(scene, FT_UPDATE), 0u);
  registry.LateUpdate(scene, 0.5);
  // The time span of 0.5 plus round 1 gives 1.5. Had the first hook also run, 0.5 would be in the
  // list as well.
  EXPECT_EQ(seen, std::vector<double>{1.5});  // one call, with the later hook
  // The function refers to the local list seen, so it is cleared before that list goes out of
  // scope.
  onLate = nullptr;
}

TEST_F(Registry, AClassBuildersUpdateHookEnrolsInTheRegistryOfItsClassTablesRuntime) {
  static const char done = 0;
  if (runtime::Current().Once(&done)) {
    RegisterComponentType(kBuilderProbe, BuilderProbe::Type(), [](const auto& host) {
      return std::make_shared<BuilderProbe>(kBuilderProbe, host);
    });
    // Binding the member function is enough: without a direct call to Enhance, waking the
    // component enrols it for the update phase.
    value::ClassBuilder<BuilderProbe>(runtime::Current().Get<value::ClassTable>())
        .OnUpdate(&BuilderProbe::Tick);
  }
  auto probe = std::dynamic_pointer_cast<BuilderProbe>(node->CreateComponent(kBuilderProbe));
  ASSERT_TRUE(probe);
  EXPECT_EQ(registry.Enrolled(scene, FT_UPDATE), 1u);
  registry.Update(scene, 0.25);
  registry.LateUpdate(scene, 0.25);  // an update hook only
  EXPECT_EQ(probe->ticks, 1);
  EXPECT_DOUBLE_EQ(probe->spent, 0.25);
}

TEST(ComponentWrappers, LoadOrderAndSingleInstallation) {
  const auto order = WrapperLoadOrder();
  // Fatal on purpose, because the loop below uses the size of order to index the array of names.
  ASSERT_EQ(order.size(), 14u);
  const char* classes[] = {"AnimationComponent",      "SegmentComponent",    "ClassifyComponent",
                           "StyleTransferComponent",  "ScriptComponent",     "FrameAnimationComponent",
                           "RecognitionComponent",    "RigidBodyComponent",  "FablonTransferComponent",
                           "AIFaceTransferComponent", "GPUSegmentComponent", "CatFaceComponent",
                           "ARPlaneComponent",        "AIMorphComponent"};
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i].className, classes[i]) << i;
  HookRegistry& first = InstallComponentWrappers(runtime::Current());
  EXPECT_EQ(runtime::Current().Get<value::ClassTable>().OwnerOf(AnimationComponent::Type(), "Awake"),
            std::optional<std::string>(kEnhanceExtension));
  // Taken after the first call, so any further installation by the second one would show as a
  // difference.
  const int installs = runtime::Current().Get<value::ClassTable>().InstallCount();
  HookRegistry& second = InstallComponentWrappers(runtime::Current());  // installs nothing more
  EXPECT_EQ(runtime::Current().Get<value::ClassTable>().InstallCount(), installs);
  EXPECT_EQ(&first, &second);
  EXPECT_TRUE(ComponentWrappersInstalled(runtime::Current()));
  // The replacement was not wrapped again: waking a component enrols it once.
  ScenePtr scene = Scene::Make("once");
  scene->CreateNode(CT_NODE)->CreateComponent(CT_ANIMATION);
  EXPECT_EQ(first.Enrolled(scene, FT_UPDATE), 1u);
  scene->Release();
}

}  // namespace
}  // namespace glimmora::engine::components
