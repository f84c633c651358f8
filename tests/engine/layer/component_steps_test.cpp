// Awake and Destroy of components under the one rule of extension: a replacement installed with
// InstallOperation on a component class is what the engine runs when it wakes or destroys a
// component of that class, as well as what a call by name runs.
#include <gtest/gtest.h>

#include <algorithm>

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

// A class that replaces neither step itself, for replacements made on its base.
class Bare : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  using IComponent::IComponent;
};

constexpr auto kExtended = static_cast<ComponentType>(920);
constexpr auto kPlain = static_cast<ComponentType>(921);
constexpr auto kEnhanced = static_cast<ComponentType>(922);
constexpr auto kBare = static_cast<ComponentType>(923);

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

const value::NativeTypeRecord& Bare::Type() {
  static const value::NativeTypePtr record = MakeEngineType("StepsBareComponent", &IComponent::Type());
  return *record;
}

using Journal = std::vector<std::string>;

// Installs on `type` replacements of Awake and Destroy that write "<label> <step>" to the journal and
// call the operation they keep.
void Replace(const value::NativeTypeRecord& type, const std::string& label, Journal& journal) {
  for (std::string_view step : {kAwakeOperation, kDestroyOperation})
    runtime::Current().Get<value::ClassTable>().InstallOperation(
        label, type, std::string(step), [step, label, &journal](Operation kept) {
          return value::MakeFunction(std::string(step),
                                     [step, label, kept, &journal](const Values& args) -> Values {
                                       journal.push_back(label + " " + std::string(step));
                                       return kept->body(args);
                                     });
        });
}

// Registers the test's component types in the runtime and extends Awake and Destroy of Extended: each
// replacement writes to the journal, then calls the operation it keeps.
void RegisterAndExtend(Journal& journal) {
  RegisterComponentType(kExtended, Extended::Type(),
                        [](const auto& host) { return std::make_shared<Extended>(kExtended, host); });
  RegisterComponentType(kPlain, Plain::Type(),
                        [](const auto& host) { return std::make_shared<Plain>(kPlain, host); });
  RegisterComponentType(kEnhanced, Enhanced::Type(),
                        [](const auto& host) { return std::make_shared<Enhanced>(kEnhanced, host); });
  RegisterComponentType(kBare, Bare::Type(),
                        [](const auto& host) { return std::make_shared<Bare>(kBare, host); });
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

TEST_F(ComponentSteps, ReplacementsMadeAfterAFirstUseAreWhatTheEngineRuns) {
  // A first wake and destroy of each class through the engine's own steps.
  for (ComponentType type : {kPlain, kBare}) {
    ComponentPtr first = node->CreateComponent(type);
    ASSERT_TRUE(first && first->isAwake());
    first->Destroy();
    EXPECT_TRUE(first->isDestroyed());
  }
  ASSERT_TRUE(journal.empty());

  // Replaced on the derived class: its components run the replacements; a sibling class does not.
  Replace(Plain::Type(), "plain", journal);
  NodePtr second = scene->CreateNode(CT_NODE);
  ComponentPtr plain = second->CreateComponent(kPlain);
  ComponentPtr bare = second->CreateComponent(kBare);
  ASSERT_TRUE(plain && bare);
  EXPECT_TRUE(plain->isAwake()) << "the replacement keeps the engine's own step";
  scene->DeleteNode(second);
  EXPECT_TRUE(plain->isDestroyed() && bare->isDestroyed());
  EXPECT_EQ(journal, (Journal{"plain Awake", "plain Destroy"}));

  // Replaced on the base: a class without its own replacement runs the base's, both when the engine
  // wakes and destroys it and when it is woken by activation; the derived class keeps what it had.
  journal.clear();
  Replace(IComponent::Type(), "base", journal);
  NodePtr third = scene->CreateNode(CT_NODE);
  third->SetActive(false);
  bare = third->CreateComponent(kBare);
  plain = third->CreateComponent(kPlain);
  NodePtr child = scene->CreateNode(CT_NODE);
  ASSERT_TRUE(third->AttachNode(child));
  ComponentPtr other = child->CreateComponent(kBare);
  ASSERT_TRUE(bare && plain && other && other != bare);
  EXPECT_TRUE(journal.empty()) << "not woken on an inactive node";
  third->SetActive(true);
  EXPECT_TRUE(bare->isAwake() && plain->isAwake() && other->isAwake());
  const auto wakes = journal;
  EXPECT_EQ(std::count(wakes.begin(), wakes.end(), "base Awake"), 2);
  EXPECT_EQ(std::count(wakes.begin(), wakes.end(), "plain Awake"), 1);
  journal.clear();
  bare->Destroy();
  EXPECT_EQ(journal, Journal{"base Destroy"});
  scene->DeleteNode(third);
  EXPECT_TRUE(plain->isDestroyed() && other->isDestroyed());
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "base Destroy"), 2);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "plain Destroy"), 1);
}

}  // namespace
}  // namespace glimmora::engine
