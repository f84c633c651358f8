// The engine's bound operations as a script reaches them (by name, through the script host), with
// arguments of the wrong kind or out of range, and the frame's resolved slots against operations
// replaced after they were resolved.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixengine.h"
#include "engine/scene/scene_extension.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/class_table.h"
#include "value/function.h"

namespace glimmora::engine {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;
using value::Value;
using value::Values;

// Gives each test a new scene and one node with a transform component. The scene and the component
// are also the two values that script bodies receive as s and c.
class BoundOperations : public ::testing::Test {
 protected:
  void SetUp() override {
    // Throws std::logic_error when the layer is not installed in the runtime, so no test here runs
    // against the bare engine classes.
    tamrixengine(runtime::Current());
    scene = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("bound");
    // Not 0, so that a bad argument taken as 0 would show: 2^40 cut down to 32 bits, for one, is
    // 0.
    scene->SetSequence(5);
    node = scene->CreateNode(tamrixcore::CT_NODE);
    transform = std::dynamic_pointer_cast<tamrixcore::TransformComponent>(
        node->CreateComponent(tamrixcore::CT_TRANSFORM));
    // A script reaches an engine object's operations through the class table.
    host().SetHandleOperations([](const value::NativePtr& object, std::string_view name) -> Value {
      // Asks the class table by the object's own class and keeps no result here, so a replaced
      // operation is found as soon as the name is looked up again. A name without an operation
      // gives an empty Value instead of one wrapped around a null function.
      value::FunctionPtr op = runtime::Current().Get<value::ClassTable>().FindOperation(*object, name);
      return op ? Value(op) : Value();
    });
  }
  static script::ScriptHost& host() { return runtime::Current().Get<script::ScriptHost>(); }

  // Runs `function(s, c) <body> end` with the scene and the transform component.
  std::optional<Values> Script(const std::string& body) {
    // Running the chunk only yields the inner function; the body itself runs in Invoke below,
    // where s and c get their values. An empty optional from this helper therefore means that the
    // script failed, while a refused operation still gives a present result.
    script::CompileResult compiled =
        host().CompileText("test:bound.lua", "return function(s, c) " + body + " end");
    EXPECT_TRUE(compiled.ok()) << compiled.error;
    std::optional<Value> function = host().Run(compiled.chunk);
    if (!function) return std::nullopt;
    return host().Invoke(*function,
                         {Value(scene), Value(std::static_pointer_cast<tamrixcore::IComponent>(transform))});
  }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr node;
  std::shared_ptr<tamrixcore::TransformComponent> transform;
};

TEST_F(BoundOperations, AScriptCallWithAWrongArgumentIsRefusedOnceAndChangesNothing) {
  // The component's refusal is expected under the name of the base class, although c is a
  // TransformComponent.
  const std::string component = tamrixcore::IComponent::Type().name();
  // The argument numbers in the messages leave out the receiver: in s:SetSequence('12') the scene
  // is passed as self, and '12' is argument 1.
  const struct {
    const char* what;
    const char* body;
    std::string message;
  } cases[] = {
      {"a text for an integer", "return s:SetSequence('12')", "Scene.SetSequence: argument 1 is refused"},
      {"2^40 for an int32", "return s:SetSequence(1 << 40)", "Scene.SetSequence: argument 1 is refused"},
      {"a fraction for an integer", "return s:SetSequence(2.5)", "Scene.SetSequence: argument 1 is refused"},
      {"nil for an integer", "return s:SetSequence(nil)", "Scene.SetSequence: argument 1 is refused"},
      {"too few arguments", "return s:SetSequence()", "Scene.SetSequence: argument 1 is refused"},
      {"a text for a component type", "return s:CreateNode('transform')",
       "Scene.CreateNode: argument 1 is refused"},
      {"2^40 for a component type", "return s:CreateNode(1 << 40)",
       "Scene.CreateNode: argument 1 is refused"},
      {"a number for a static id", "return s:GetNode(42)", "Scene.GetNode: argument 1 is refused"},
      {"a node for a component", "return s:SetEditorCamera(s:GetRootNode())",
       "Scene.SetEditorCamera: argument 1 is refused"},
      {"a text for a time span", "return c:Update('soon')", component + ".Update: argument 1 is refused"},
      {"a table for a time span", "return s:GetUpdateTime({})", "Scene.GetUpdateTime: argument 1 is refused"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Counted again for each row, so that a CreateNode row that did add a node fails by itself and
    // does not upset the rows after it.
    const std::size_t children = scene->GetRootNode()->GetChildrens().size();
    LogCapture log;
    std::optional<Values> results = Script(c.body);
    ASSERT_TRUE(results.has_value()) << "the script call itself goes on";
    EXPECT_TRUE(results->empty() || (results->size() == 1 && (*results)[0].isAbsent())) << "answers nothing";
    EXPECT_EQ(log.Count(c.message), 1u);
    // Counts the error lines whatever they say: a second report in other words would slip past the
    // count of the expected message.
    std::size_t errors = 0;
    for (const auto& line : log.Lines()) errors += line.level == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1u);
    EXPECT_EQ(scene->GetSequence(), 5);
    EXPECT_EQ(scene->GetRootNode()->GetChildrens().size(), children);
  }
  // The same operations take what fits.
  ASSERT_TRUE(Script("s:SetSequence(9) return s:GetNode('')").has_value());
  // The 9 shows that a script does reach SetSequence by this name, so the refusals above come from
  // the arguments and not from a failed lookup.
  EXPECT_EQ(scene->GetSequence(), 9);
}

// A frame resolves the scene's operations once; replacing one afterwards (as a script extension
// does) takes effect on the next frame.
TEST_F(BoundOperations, AnOperationReplacedAfterTheSlotsWereResolvedRunsOnTheNextFrame) {
  Update(scene, 1.0 / 60.0);  // resolves the slots
  int seen = 0;
  // Each run adds 1 to the sequence, which makes the number of runs readable from the scene.
  script::CompileResult compiled = host().CompileText(
      "test:extension.lua", "return function(s, scripts, t) s:SetSequence(s.Sequence + 1) end");
  std::optional<Value> replacement = host().Run(compiled.chunk);
  ASSERT_TRUE(replacement && replacement->isFunction());
  auto& classes = runtime::Current().Get<value::ClassTable>();
  // The factory runs during the installation itself, with the operation in place so far as its
  // argument; what it returns takes over. That is why seen is already 1 before the next frame.
  ASSERT_TRUE(classes.InstallOperation("a script extension", tamrixcore::Scene::Type(), "OnUpdate",
                                       [&](value::FunctionPtr kept) {
                                         ++seen;
                                         EXPECT_TRUE(kept);
                                         // The kept operation is checked but not called, so the
                                         // script function stands in for it entirely.
                                         return replacement->asFunction();
                                       }));
  EXPECT_EQ(seen, 1);
  const int before = scene->GetSequence();
  Update(scene, 1.0 / 60.0);
  EXPECT_EQ(scene->GetSequence(), before + 1);
  Update(scene, 1.0 / 60.0);
  // The second frame adds 1 again, so the slot stays on the replacement and runs it once per
  // frame.
  EXPECT_EQ(scene->GetSequence(), before + 2);

  // The scene's own Update replaced in its turn: the frame's entry slot follows too.
  int updates = 0;
  // The owner name used for OnUpdate can be used again because this installation is for another
  // operation, Update.
  classes.InstallOperation("a script extension", tamrixcore::Scene::Type(), "Update",
                           [&](value::FunctionPtr) {
                             // Does not call the operation it replaces, so the frame ends here:
                             // OnUpdate, with its step of 1, is not reached and the sequence stays
                             // at before + 2.
                             return value::MakeFunction("Update", [&](const Values&) -> Values {
                               ++updates;
                               return {};
                             });
                           });
  Update(scene, 1.0 / 60.0);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(scene->GetSequence(), before + 2) << "the replaced Update no longer runs the passes";
}

// The framework resolves a callback's method once; an engine object's operation replaced later is
// called from the next dispatch on.
TEST_F(BoundOperations, AFrameworkCallbackFollowsAReplacedOperation) {
  tamrixcore::Framework& framework = runtime::Current().Get<tamrixcore::Engine>().GetFramework();
  auto& classes = runtime::Current().Get<value::ClassTable>();
  // Registers an object and a method name, not a function. This is what lets an operation
  // installed later take over without registering the callback again.
  ASSERT_TRUE(framework.AddSynchronizeUpdateCallback(Value(scene), "SetSequence"));
  framework.Dispatch(tamrixcore::Framework::CallbackKind::SyncUpdate, {value::Int(3)});
  EXPECT_EQ(scene->GetSequence(), 3);
  classes.InstallOperation("a script extension", tamrixcore::Scene::Type(), "SetSequence",
                           [](value::FunctionPtr kept) {
                             return value::MakeFunction("SetSequence", [kept](const Values& args) -> Values {
                               // The scene arrives as args[0] and the dispatched value as args[1],
                               // so 3 becomes 30 before the kept operation stores it. The kept
                               // pointer is captured by value because the factory's parameter is
                               // gone by the time this runs.
                               return kept->body({args[0], value::Int(*args[1].asInteger() * 10)});
                             });
                           });
  framework.Dispatch(tamrixcore::Framework::CallbackKind::SyncUpdate, {value::Int(3)});
  EXPECT_EQ(scene->GetSequence(), 30);
  // Found by the same object and name, though the function behind the name has changed. The next
  // test counts the callbacks of this kind, and one left here in the same framework would be
  // counted there.
  EXPECT_TRUE(framework.RemoveSynchronizeUpdateCallback(Value(scene), "SetSequence"));
}

// A callback that removes itself and adds another while a dispatch runs: the ones present at the
// start all run once, the new one from the next dispatch on.
TEST_F(BoundOperations, CallbacksChangedDuringADispatchTakeEffectAfterIt) {
  tamrixcore::Framework& framework = runtime::Current().Get<tamrixcore::Engine>().GetFramework();
  auto first = value::Table::Make(), second = value::Table::Make(), late = value::Table::Make();
  std::string order;
  // Runs inside Dispatch and changes the list being dispatched: it takes out its own entry and
  // that of second, whose turn is still to come, and adds late. The expected "12" means that
  // second runs all the same and late does not run yet.
  first->rawset("Tick", Value(value::MakeFunction("Tick", [&](const Values&) -> Values {
                  order += "1";
                  framework.RemoveSynchronizeUpdateCallback(Value(first), "Tick");
                  framework.RemoveSynchronizeUpdateCallback(Value(second), "Tick");
                  framework.AddSynchronizeUpdateCallback(Value(late), "Tick");
                  return {};
                })));
  second->rawset("Tick", Value(value::MakeFunction("Tick", [&](const Values&) -> Values {
                   order += "2";
                   return {};
                 })));
  late->rawset("Tick", Value(value::MakeFunction("Tick", [&](const Values&) -> Values {
                 order += "L";
                 return {};
               })));
  framework.AddSynchronizeUpdateCallback(Value(first), "Tick");
  framework.AddSynchronizeUpdateCallback(Value(second), "Tick");
  framework.Dispatch(tamrixcore::Framework::CallbackKind::SyncUpdate, {value::Num(0.0)});
  EXPECT_EQ(order, "12");
  // Two were registered, two removed and one added, which leaves late alone.
  EXPECT_EQ(framework.CallbackCount(tamrixcore::Framework::CallbackKind::SyncUpdate), 1u);
  framework.Dispatch(tamrixcore::Framework::CallbackKind::SyncUpdate, {value::Num(0.0)});
  EXPECT_EQ(order, "12L");
  // The function in late writes to the local string order, so its entry has to go before the test
  // ends.
  framework.RemoveSynchronizeUpdateCallback(Value(late), "Tick");
}

}  // namespace
}  // namespace glimmora::engine
