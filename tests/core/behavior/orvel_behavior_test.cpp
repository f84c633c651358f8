/*
 * Drives a behaviour through its lifecycle calls and checks which hooks run and in what order,
 * then checks a last-in-first-out stack. Hooks are supplied in two ways: Recorder overrides them
 * in C++, while other tests define them by name on a class extended at run time. The fixture
 * builds recorders from one class that it keeps for the length of a test. The state that matters
 * most is hasStarted: while it is absent, Update runs no start hook, and Awake or the base
 * initialiser makes the start possible.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/behavior/orvel_behavior.h"
#include "core/containers/stack.h"
#include "core/rtti_manager.h"
#include "core/value_names.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/text_form.h"

namespace glimmora::core {
namespace {

// Records which hooks ran, in order.
class Recorder : public OrvelBehavior {
 public:
  std::vector<std::string> calls;
  Value packaged;

 protected:
  void _OnAwake() override { calls.push_back("awake"); }
  void _OnStart() override { calls.push_back("start"); }
  void _OnUpdate(double) override { calls.push_back("update"); }
  void _OnAfterRender() override { calls.push_back("afterrender"); }
  Value _OnPackage() override { return packaged; }
};

class Behavior : public ::testing::Test {
 protected:
  std::shared_ptr<Recorder> Make() {
    // Calls within one test share this class, yet each call constructs a separate Recorder with
    // its own empty list.
    if (!cls) cls = DefineBehavior<Recorder>(glimmora::testing::Classes(), "Recorder");
    return ConstructAs<Recorder>(cls);
  }
  ClassPtr cls;  // the test's behaviour class, defined in its runtime on first use
};

TEST_F(Behavior, UpdatedBeforeAwakeNeverStarts) {
  auto b = Make();
  EXPECT_TRUE(b->hasStarted().isAbsent());  // its initialiser does not run the base's
  b->Update(0.03);
  b->Update(0.03);
  EXPECT_EQ(b->calls, (std::vector<std::string>{"update", "update"}));
  // Awake arms the start, so the next Update runs _OnStart before its own hook and the Update
  // after that adds just "update".
  b->Awake();
  b->Update(0.03);
  b->Update(0.03);
  EXPECT_EQ(b->calls, (std::vector<std::string>{"update", "update", "awake", "start", "update", "update"}));
  EXPECT_EQ(b->hasStarted(), Bool(true));
}

TEST_F(Behavior, StartRunsOncePerAwake) {
  auto b = Make();
  b->Awake();
  b->Start();
  b->Start();
  // The repeated Start above adds nothing, but a second Awake arms it again, so five calls leave
  // four entries.
  b->Awake();
  b->Start();
  EXPECT_EQ(b->calls, (std::vector<std::string>{"awake", "start", "awake", "start"}));
}

TEST_F(Behavior, BaseInitialiserMakesItStartable) {
  TablePtr obj = Construct(OrvelBehavior::Class(glimmora::testing::Classes()));
  EXPECT_EQ(obj->get("hasStarted"), Bool(false));
  ClassPtr dynamic = Extend(OrvelBehavior::Class(glimmora::testing::Classes()), "DynamicBehavior");
  int starts = 0;
  // The hook holds starts by reference, so the counter has to outlive the calls made on the
  // object.
  dynamic->def("_OnStart", [&starts](const Values&) -> Values {
    ++starts;
    return {};
  });
  auto b = ConstructAs<OrvelBehavior>(dynamic);  // inherits the base initialiser
  ASSERT_TRUE(b);
  // No Awake comes first here: hasStarted is already false from the initialiser, which is enough
  // for the first Update to start the object.
  b->Update(0.1);
  b->Update(0.1);
  EXPECT_EQ(starts, 1);
}

TEST_F(Behavior, LateUpdateWithoutHookPackageAndAfterRender) {
  auto b = Make();
  EXPECT_NO_THROW(b->LateUpdate(0.1));
  b->packaged = Value("exported");
  EXPECT_EQ(b->Package(), Value("exported"));
  b->AfterRender();
  EXPECT_EQ(b->calls.back(), "afterrender");
  b->SetUniqueKey(Value("content/path"), Value("MyBehavior"));
  EXPECT_EQ(b->get("_hostID"), Value("content/path"));
  EXPECT_EQ(b->get("_path"), Value("MyBehavior"));
}

TEST_F(Behavior, LifecycleReachableByName) {
  auto b = Make();
  CallMethod(Value(b), "Awake");
  // Start is not called by name, so the "start" entry shows that Update called by name still
  // triggers it.
  CallMethod(Value(b), "Update", {Num(0.5)});
  EXPECT_EQ(b->calls, (std::vector<std::string>{"awake", "start", "update"}));
  EXPECT_TRUE(IsType(*b, OrvelBehavior::Class(glimmora::testing::Classes())));
  EXPECT_TRUE(Is(*b, OrvelBehavior::Class(glimmora::testing::Classes())));
  // Is asks for an instance and refuses the class itself, whereas IsType accepts both.
  EXPECT_FALSE(Is(*OrvelBehavior::Class(glimmora::testing::Classes()),
                  OrvelBehavior::Class(glimmora::testing::Classes())));
  EXPECT_TRUE(IsType(*OrvelBehavior::Class(glimmora::testing::Classes()),
                     OrvelBehavior::Class(glimmora::testing::Classes())));
}

TEST_F(Behavior, EachLifecycleCallRunsItsOwnHookOfARunTimeClass) {
  ClassPtr dynamic = Extend(OrvelBehavior::Class(glimmora::testing::Classes()), "HookedBehavior");
  // The hooks share ownership of the list, so it lives as long as the class that holds them.
  auto calls = std::make_shared<std::vector<std::string>>();
  for (const char* hook : {"_OnAwake", "_OnStart", "_OnUpdate", "_OnLateUpdate", "_OnAfterRender",
                           "_OnPackage", "_OnDisable", "_OnDestroy"}) {
    dynamic->def(hook, [calls, hook](const Values& args) -> Values {
      // The receiver comes first; only Update and LateUpdate hand on the frame time.
      calls->push_back(std::string(hook) + (args.size() > 1 ? "(" + ToText(args[1]) + ")" : ""));
      return {Value(hook)};
    });
  }
  auto b = ConstructAs<OrvelBehavior>(dynamic);
  ASSERT_TRUE(b);
  // The cases share one object and depend on their order: with Start already run, Update logs
  // "_OnUpdate(0.5)" alone. Moving Update before Start would put "_OnStart" in its list as well.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { b->Awake(); }, "_OnAwake"},
      {[&] { b->Start(); }, "_OnStart"},
      {[&] { b->Update(0.5); }, "_OnUpdate(0.5)"},
      {[&] { b->LateUpdate(0.25); }, "_OnLateUpdate(0.25)"},
      {[&] { b->AfterRender(); }, "_OnAfterRender"},
      {[&] { EXPECT_EQ(b->Package(), Value("_OnPackage")); }, "_OnPackage"},
      {[&] { b->Disable(); }, "_OnDisable"},
      {[&] { b->Destroy(); }, "_OnDestroy"},
  };
  for (const auto& [call, hook] : cases) {
    calls->clear();
    call();
    EXPECT_EQ(*calls, std::vector<std::string>{hook});
  }
  EXPECT_TRUE(Make()->GetResourceDependencies().empty());
  auto quiet = Make();  // the base hooks of Disable and Destroy do nothing
  EXPECT_NO_THROW(quiet->Disable());
  EXPECT_NO_THROW(quiet->Destroy());
}

TEST(StackTest, LastInFirstOut) {
  auto s = ConstructAs<Stack>(Stack::Class(glimmora::testing::Classes()));
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->Pop().isAbsent());
  EXPECT_TRUE(s->Front().isAbsent());
  s->Push(Int(1));
  s->Push(Value());  // adds nothing
  s->Push(Int(2));
  EXPECT_EQ(s->Count(), 2);
  EXPECT_EQ(s->Pop(), Int(2));
  EXPECT_EQ(s->Count(), 1);
  EXPECT_EQ(s->Front(), Int(1));
  s->Clear();
  EXPECT_EQ(s->Count(), 0);
  // CallMethod returns a list of results, so the count is its first element.
  EXPECT_EQ(CallMethod(Value(runtime::Current().Get<RttiManager>().Newinstance(Value("Stack"))), "Count")[0],
            Int(0));
}

}  // namespace
}  // namespace glimmora::core
