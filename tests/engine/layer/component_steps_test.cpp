// Awake and Destroy of components under the one rule of extension: a replacement installed with
// InstallOperation on a component class is what the engine runs when it wakes or destroys a
// component of that class, as well as what a call by name runs.
#include <gtest/gtest.h>

#include "engine/components/enhance.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/component_steps.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/component_operations.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::engine {
namespace {

using value::Value;
using value::Values;

// Two sibling component classes of this test.
class Extended : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  using IComponent::IComponent;
};
class Plain : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  using IComponent::IComponent;
};
class Enhanced : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  using IComponent::IComponent;
};

constexpr auto kExtended = static_cast<ComponentType>(920);
constexpr auto kPlain = static_cast<ComponentType>(921);
constexpr auto kEnhanced = static_cast<ComponentType>(922);

const value::NativeTypeRecord& Extended::Type() {
  static const value::NativeTypePtr record = MakeEngineType("StepsExtendedComponent", &IComponent::Type());
  return *record;
}
const value::NativeTypeRecord& Plain::Type() {
  static const value::NativeTypePtr record = MakeEngineType("StepsPlainComponent", &IComponent::Type());
  return *record;
}
const value::NativeTypeRecord& Enhanced::Type() {
  static const value::NativeTypePtr record = MakeEngineType("StepsEnhancedComponent", &IComponent::Type());
  return *record;
}

using Journal = std::vector<std::string>;

// Registers the test's component types in the runtime and extends Awake and Destroy of Extended: each
// replacement writes to the journal, then calls the operation it keeps.
void RegisterAndExtend(Journal& journal) {
  RegisterComponentType(kExtended, Extended::Type(),
                        [](const auto& host) { return std::make_shared<Extended>(kExtended, host); });
  RegisterComponentType(kPlain, Plain::Type(),
                        [](const auto& host) { return std::make_shared<Plain>(kPlain, host); });
  RegisterComponentType(kEnhanced, Enhanced::Type(),
                        [](const auto& host) { return std::make_shared<Enhanced>(kEnhanced, host); });
  for (std::string_view step : {kAwakeOperation, kDestroyOperation}) {
    runtime::Current().Get<value::ClassTable>().InstallOperation(
        "steps test", Extended::Type(), std::string(step), [step, &journal](Operation kept) {
          return value::MakeFunction(std::string(step), [step, kept, &journal](const Values& args) -> Values {
            auto c = value::Arg(args, 0).asHandleOf<IComponent>();
            journal.push_back(std::string(step) + (c && c->isDestroyed() ? " (destroyed)" : ""));
            return kept->body(args);
          });
        });
  }
}

class ComponentSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Current().Get<Engine>();  // the engine's classes and operations come first
    RegisterAndExtend(journal);
    scene = Scene::Make("steps");
    node = scene->CreateNode(CT_NODE);
  }
  void TearDown() override { scene->Release(); }
  Journal journal;
  ScenePtr scene;
  NodePtr node;
};

TEST_F(ComponentSteps, TheEngineRunsTheClassesOperations) {
  const auto& classes = runtime::Current().Get<value::ClassTable>();
  EXPECT_EQ(classes.OwnerOf(IComponent::Type(), kAwakeOperation), std::optional<std::string>(""));
  EXPECT_EQ(classes.OwnerOf(IComponent::Type(), kDestroyOperation), std::optional<std::string>(""));
  auto extended = node->CreateComponent(kExtended);  // woken by the engine: the node is active
  auto plain = node->CreateComponent(kPlain);
  ASSERT_TRUE(extended && plain);
  EXPECT_EQ(journal, std::vector<std::string>{"Awake"});
  EXPECT_TRUE(extended->isAwake()) << "the kept operation is the engine's own";
  EXPECT_TRUE(plain->isAwake());

  // Deleting the node destroys its components through the same operations.
  scene->DeleteNode(node);
  EXPECT_EQ(journal, (std::vector<std::string>{"Awake", "Destroy"}));
  EXPECT_TRUE(extended->isDestroyed());
  EXPECT_TRUE(plain->isDestroyed());
}

TEST_F(ComponentSteps, WakingByActivationAndCallsByNameRunTheSameOperation) {
  node->SetActive(false);
  auto extended = node->CreateComponent(kExtended);
  EXPECT_TRUE(journal.empty()) << "not woken on an inactive node";
  node->SetActive(true);
  EXPECT_EQ(journal, std::vector<std::string>{"Awake"});
  CallOperation(Value(extended), "Destroy");
  EXPECT_TRUE(extended->isDestroyed());
  extended->Destroy();  // destroyed once: the engine does not run the step again
  EXPECT_EQ(journal, (std::vector<std::string>{"Awake", "Destroy"}));
}

TEST_F(ComponentSteps, AnExtensionOverEnhanceKeepsTheHooks) {
  // Enhance extends Awake of a class under its own name; a later extension keeps Enhance's Awake,
  // and enhancing the class again then changes its hooks without wrapping anything.
  auto& registry = runtime::Current().Get<components::HookRegistry>();
  auto& classes = runtime::Current().Get<value::ClassTable>();
  Journal& log = journal;
  registry.Enhance(Enhanced::Type(),
                   {{components::FT_UPDATE, [&log](const ComponentPtr&, double) { log.push_back("hook"); }}});
  classes.InstallOperation("steps test", Enhanced::Type(), std::string(kAwakeOperation),
                           [&log](Operation kept) {
                             return value::MakeFunction("Awake", [kept, &log](const Values& args) -> Values {
                               log.push_back("outer Awake");
                               return kept->body(args);
                             });
                           });
  const int before = classes.InstallCount();
  registry.Enhance(Enhanced::Type(), {{components::FT_LATEUPDATE,
                                       [&log](const ComponentPtr&, double) { log.push_back("late hook"); }}});
  const int installsOfTheSecondEnhance = classes.InstallCount() - before;
  EXPECT_EQ(installsOfTheSecondEnhance, 0);
  EXPECT_EQ(runtime::Current().Get<value::ClassTable>().OwnerOf(Enhanced::Type(), "Awake"),
            std::optional<std::string>("steps test"));
  auto enhanced = node->CreateComponent(kEnhanced);
  ASSERT_TRUE(enhanced && enhanced->isAwake());
  EXPECT_EQ(registry.Enrolled(scene, components::FT_UPDATE), 1u);
  EXPECT_EQ(registry.Enrolled(scene, components::FT_LATEUPDATE), 1u);
  registry.Update(scene, 0.1);
  registry.LateUpdate(scene, 0.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"outer Awake", "hook", "late hook"}));
}

}  // namespace
}  // namespace glimmora::engine
