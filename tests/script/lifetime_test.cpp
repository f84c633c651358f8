// How long values live across the bridge.
#include <gtest/gtest.h>

#include "script_fixture.h"
#include "testing/runtime_per_test.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::script {
namespace {

using testing::ScriptTest;

// Checks which side of the script bridge keeps a value alive: script functions held weakly,
// strongly or in a weak-valued table, runtime tables that scripts touch, and values that outlast
// their host. SetUp publishes a "holder" module whose functions store their argument in the
// fixture's own fields, so a script hands a value over and the test then looks at it from C++. The
// collection tests drop a reference, call host.Collect() and only then read the weak pointer or
// the live counts.
class Lifetime : public ScriptTest {
 protected:
  void SetUp() override {
    auto module = value::Table::Make();
    module->rawset("KeepWeakly",
                   value::Value(value::MakeFunction("KeepWeakly", [this](const value::Values& args) {
                     // Only a weak reference remains after this call, so the fixture adds nothing
                     // to the function's lifetime.
                     weak = args.at(0).asFunction();
                     return value::Values{};
                   })));
    module->rawset("KeepStrongly",
                   value::Value(value::MakeFunction("KeepStrongly", [this](const value::Values& args) {
                     strong = args.at(0).asFunction();
                     return value::Values{};
                   })));
    module->rawset("listeners", value::Value(listeners));
    module->rawset("object", value::Value(object));
    host.RegisterModule("holder", value::Value(module));
  }
  std::weak_ptr<const value::FunctionObject> weak;
  value::FunctionPtr strong;
  // Weak values mean that an entry does not keep its function alive, so the length can fall back
  // to 0 after a collection.
  value::TablePtr listeners = value::Table::Make(value::WeakMode::Values);
  value::TablePtr object = value::Table::Make();
};

TEST_F(Lifetime, AWeaklyHeldCallbackExpiresOnceTheScriptDropsIt) {
  ScriptScope scope = host.OpenScope("package");
  Eval(R"(
    local holder = require("holder")
    callback = function() return "still here" end
    holder.KeepWeakly(callback)
    holder.listeners[1] = callback)",
       &scope);
  // Collecting while the global still refers to the function shows that the weak pointer survives
  // a real collection, not just that none has run yet.
  host.Collect();
  ASSERT_FALSE(weak.expired()) << "the script still holds it";
  EXPECT_EQ(value::Call(value::Value(weak.lock()), {}).at(0), value::Value("still here"));
  EXPECT_EQ(listeners->length(), 1);

  // This must run in the same scope, because callback is a global of that scope.
  Eval("callback = nil", &scope);
  host.Collect();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(listeners->length(), 0) << "a weak runtime table lets go as well";
}

TEST_F(Lifetime, AStronglyHeldCallbackLivesUntilTheRuntimeLetsGo) {
  // The baseline is taken before the function crosses, so the final comparison counts that
  // crossing alone.
  const size_t crossings = host.LiveCrossings();
  Eval("require('holder').KeepStrongly(function(x) return x * 2 end)");
  host.Collect();
  ASSERT_TRUE(strong);
  EXPECT_EQ(value::Call(value::Value(strong), {value::Int(21)}).at(0), value::Int(42));
  strong.reset();
  host.Collect();
  EXPECT_EQ(host.LiveCrossings(), crossings);
}

TEST_F(Lifetime, LoadAndUnloadLoopsLeaveNoProxiesBehind) {
  const std::string package = R"(
    local holder = require("holder")
    local effect = { frames = 0, seen = {} }
    function effect:Update(dt)
      self.frames = self.frames + 1
      local o = holder.object
      o.touched = (o.touched or 0) + 1
      self.seen[#self.seen + 1] = o
      self.seen[#self.seen + 1] = { dt = dt, v = o.touched }
    end
    holder.listeners[#holder.listeners + 1] = function() return effect end
    onUnload = function() effect.seen = nil end
    return effect)";
  // Scope, chunk and effect are locals of the lambda, so each cycle lets go of them on return. A
  // failed ASSERT leaves only the lambda, not the test.
  auto cycle = [&] {
    ScriptScope scope = host.OpenScope("package");
    CompileResult compiled = host.CompileText("ress:effect.lua", package);
    ASSERT_TRUE(compiled.ok()) << compiled.error;
    std::optional<value::Value> effect = host.Run(compiled.chunk, &scope);
    ASSERT_TRUE(effect);
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(host.Call(*effect, "Update", {value::Num(0.016)}));
    EXPECT_EQ(effect->asTable()->get("frames"), value::Int(3));
  };
  // One cycle runs before the counts are taken, so whatever a first load leaves for good is in the
  // baseline and the 20 later cycles show only growth.
  cycle();
  host.Collect();
  const size_t proxies = host.LiveProxies();
  const size_t crossings = host.LiveCrossings();
  for (int i = 0; i < 20; ++i) cycle();
  host.Collect();
  EXPECT_EQ(host.LiveProxies(), proxies);
  EXPECT_EQ(host.LiveCrossings(), crossings);
  EXPECT_EQ(listeners->length(), 0);
  // The object is shared by all cycles: 1 + 20 cycles of 3 frames each make 63 touches.
  EXPECT_EQ(object->get("touched"), value::Int(63));
}

TEST_F(Lifetime, ScriptValuesOutlivingTheirHostAnswerAbsent) {
  value::TablePtr table;
  value::FunctionPtr function;
  {
    glimmora::testing::TestRuntime inner;
    ScriptHost gone;
    CompileResult compiled = gone.CompileText("test:gone.lua", "return { x = 1 }, function() return 1 end");
    ASSERT_TRUE(compiled.ok());
    auto made = gone.Run(compiled.chunk);
    ASSERT_TRUE(made);
    table = made->asTable();
    // Run hands back a single value, here the table, so the function needs a chunk of its own.
    auto f = gone.CompileText("test:f.lua", "return function() return 1 end");
    function = gone.Run(f.chunk)->asFunction();
    EXPECT_EQ(table->get("x"), value::Int(1));
  }
  EXPECT_EQ(table->get("x"), value::Value());
  table->set("x", value::Int(2));
  EXPECT_EQ(table->length(), 0);
  EXPECT_TRUE(value::Call(value::Value(function), {}).empty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "after its script host was closed"));
}

}  // namespace
}  // namespace glimmora::script
