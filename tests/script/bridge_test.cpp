// How values cross between scripts and the runtime.
#include <gtest/gtest.h>

#include "core/object_model.h"
#include "script/script_table.h"
#include "script_fixture.h"
#include "value/error.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::script {
namespace {

using testing::ScriptTest;

class Bridge : public ScriptTest {
 protected:
  // A runtime function the scripts reach as `echo` in a registered module: answers its arguments.
  void SetUp() override {
    runtime = value::Table::Make();
    runtime->rawset(
        "echo", value::Value(value::MakeFunction("echo", [](const value::Values& args) { return args; })));
    host.RegisterModule("runtime", value::Value(runtime));
  }
  value::TablePtr runtime;
};

TEST_F(Bridge, ScalarsKeepTheirKindBothWays) {
  struct Case {
    const char* script;
    value::Value expected;
  } cases[] = {
      {"return 3", value::Int(3)},
      {"return 3.0", value::Num(3.0)},
      {"return 2^53", value::Num(9007199254740992.0)},
      {"return math.maxinteger", value::Int(INT64_MAX)},
      {"return 7 // 2", value::Int(3)},
      {"return 7 / 2", value::Num(3.5)},
      {"return false", value::Bool(false)},
      {"return '0'", value::Value("0")},
      {"return 'a\\0b'", value::Value(std::string_view("a\0b", 3))},
      {"return nil", value::Value()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    value::Value v = Eval(c.script);
    EXPECT_EQ(v.kind(), c.expected.kind());
    EXPECT_EQ(v, c.expected);
  }
  // And back: the script sees what kind the runtime handed it.
  auto kinds = RunText(
      "return function(...) local r = {} for i = 1, select('#', ...) do "
      "local v = select(i, ...) r[i] = math.type(v) or type(v) end return table.concat(r, ',') end");
  ASSERT_TRUE(kinds);
  auto answer = host.Invoke(*kinds, {value::Int(1), value::Num(1.0), value::Bool(true), value::Value("1")});
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->at(0), value::Value("integer,float,boolean,string"));
}

TEST_F(Bridge, MathsValuesCrossAsCopiesWithComponentsAndOperators) {
  auto script = RunText(R"(
    return function(v, c, q)
      local moved = v + v * 2            -- vector3 arithmetic
      v.x = 100                          -- changes the script's copy only
      return moved, c.r + c.a, q.w, tostring(moved), v.x
    end)");
  ASSERT_TRUE(script);
  const maths::vector3 v(1, 2, 3);
  auto out = host.Invoke(*script, {value::Value(v), value::Value(maths::Color{0.25f, 0, 0, 0.5f}),
                                   value::Value(maths::Quaternion(1, 0, 0, 0))});
  ASSERT_TRUE(out);
  ASSERT_EQ(out->size(), 5u);
  EXPECT_EQ(out->at(0), value::Value(maths::vector3(3, 6, 9)));
  EXPECT_EQ(out->at(1), value::Num(0.75));
  EXPECT_EQ(out->at(2), value::Num(1.0));
  EXPECT_EQ(out->at(3), value::Value("vector3(3.0, 6.0, 9.0)"));
  EXPECT_EQ(out->at(4), value::Num(100.0));

  auto bad = host.Invoke(*script, {value::Value(maths::vector2(1, 2)), value::Int(1), value::Int(2)});
  EXPECT_FALSE(bad.has_value()) << "a vector2 plus a number is an error, not a crash";
  auto matrix = RunText("return function(m, v) return m * v, m[13], m[1] end");
  ASSERT_TRUE(matrix);
  maths::Matrix44 translate(1.0f);
  translate[3] = maths::vector4(5, 6, 7, 1);
  auto moved = host.Invoke(*matrix, {value::Value(translate), value::Value(maths::vector4(1, 1, 1, 1))});
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->at(0), value::Value(maths::vector4(6, 7, 8, 1)));
  EXPECT_EQ(moved->at(1), value::Num(5.0));
  EXPECT_EQ(moved->at(2), value::Num(1.0));
}

TEST_F(Bridge, ARuntimeObjectShowsAsOneProxyThatUnwrapsToItself) {
  auto object = value::Table::Make();
  object->rawset("count", value::Int(1));
  runtime->rawset("object", value::Value(object));
  auto probe = RunText(R"(return function()
      local rt = require("runtime")
      local a, b = rt.object, rt.echo(rt.object)
      a.count = a.count + 1          -- writes the runtime's own field
      a[1] = "first"
      local keys = {}
      for k in pairs(a) do keys[#keys + 1] = tostring(k) end
      table.sort(keys)
      return rawequal(a, b), a, #a, table.concat(keys, ",")
    end)");
  ASSERT_TRUE(probe);
  auto results = host.Invoke(*probe);
  ASSERT_TRUE(results);
  EXPECT_EQ(results->at(0), value::Bool(true));
  EXPECT_EQ(results->at(1).asTable(), object) << "a proxy handed back is the runtime's own table";
  EXPECT_EQ(results->at(2), value::Int(1));
  EXPECT_EQ(object->rawget("count"), value::Int(2));
  EXPECT_EQ(object->rawget(1), value::Value("first"));
  EXPECT_EQ(results->at(3), value::Value("1,count"));
}

TEST_F(Bridge, ProxyMetatablesAreLocked) {
  runtime->rawset("object", value::Value(value::Table::Make()));
  value::Value locked = Eval(R"(
    local rt = require("runtime")
    local ok = pcall(setmetatable, rt.object, {})
    return tostring(getmetatable(rt.object)) .. "," .. tostring(getmetatable(rt.echo)) .. "," ..
           tostring(getmetatable("")) .. "," .. tostring(ok))");
  EXPECT_EQ(locked, value::Value("locked,locked,locked,false"));
}

TEST_F(Bridge, AScriptTableIsALiveTableForTheRuntime) {
  auto made = RunText(R"(
    local Base = {}
    Base.__index = Base
    function Base:Greet(who) return "hello " .. who .. " from " .. self.name end
    local t = setmetatable({name = "t", 10, 20, 30}, Base)
    function t:Peek() return self.later end
    return t)");
  ASSERT_TRUE(made);
  value::TablePtr t = made->asTable();
  ASSERT_TRUE(t);
  EXPECT_NE(dynamic_cast<ScriptTable*>(t.get()), nullptr);
  EXPECT_EQ(t->get("name"), value::Value("t"));
  EXPECT_EQ(t->length(), 3);
  EXPECT_EQ(t->at(2), value::Int(20));
  t->set("later", value::Value("written by the runtime"));
  EXPECT_EQ(host.Call(*made, "Peek")->at(0), value::Value("written by the runtime"));
  // Operations inherited through the script's own metatable are found by name.
  EXPECT_TRUE(host.Has(*made, "Greet"));
  EXPECT_EQ(host.Call(*made, "Greet", {value::Value("rt")})->at(0), value::Value("hello rt from t"));
  EXPECT_EQ(core::CallMethod(*made, "Greet", {value::Value("core")}).at(0),
            value::Value("hello core from t"));
  size_t entries = 0;
  for (const auto& entry : *t) {
    static_cast<void>(entry);
    ++entries;
  }
  EXPECT_EQ(entries, 6u) << "three list entries, name, Peek and later";
  // Handed back, it is the script's own table; crossing it again gives the same view.
  auto identity =
      RunText("local rt = require('runtime') return function(x) return rawequal(x, rt.echo(x)), x end");
  auto back = host.Invoke(*identity, {*made});
  ASSERT_TRUE(back);
  EXPECT_EQ(back->at(0), value::Bool(true));
  EXPECT_EQ(back->at(1).asTable(), t);
}

TEST_F(Bridge, RuntimeErrorsReachTheScriptAsErrors) {
  runtime->rawset("fail", value::Value(value::MakeFunction("fail", [](const value::Values&) -> value::Values {
                    throw value::Error("the runtime refused");
                  })));
  value::Value caught = Eval(R"(
    local rt = require("runtime")
    local ok, message = pcall(function() rt.fail() end)
    return tostring(ok) .. ":" .. message)");
  EXPECT_EQ(caught, value::Value("false:test:script.lua:3: the runtime refused"));
  auto uncaught = RunText("require('runtime').fail()", nullptr, "ress:uncaught.lua");
  EXPECT_FALSE(uncaught.has_value());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "ress:uncaught.lua:1: the runtime refused"));
  EXPECT_TRUE(log.Contains("stack traceback"));
}

TEST_F(Bridge, TheRuntimeCallsScriptFunctionsAndTheyCallBack) {
  int seen = 0;
  runtime->rawset(
      "count", value::Value(value::MakeFunction("count", [&seen](const value::Values& args) -> value::Values {
        seen += static_cast<int>(*args.at(0).asInteger());
        return {value::Int(seen)};
      })));
  auto script = RunText(R"(
    local rt = require("runtime")
    return function(n) local last for i = 1, n do last = rt.count(i) end return last, "done" end)");
  ASSERT_TRUE(script && script->isFunction());
  auto out = host.Invoke(*script, {value::Int(4)});
  ASSERT_TRUE(out);
  EXPECT_EQ(seen, 10);
  EXPECT_EQ(*out, (value::Values{value::Int(10), value::Value("done")}));
}

}  // namespace
}  // namespace glimmora::script
