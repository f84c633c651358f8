// How values cross between scripts and the runtime.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
  // Two objects of `cls` that the scripts reach as rt.object and rt.other; the other holds its own
  // "bonus" of 5, which the tests' operations add to their answers.
  struct SharedObjects {
    value::TablePtr object, other;
  };
  SharedObjects ShareTwoObjectsOf(const value::ClassPtr& cls) {
    SharedObjects shared{value::Table::Make(), value::Table::Make()};
    shared.object->setClassLink(cls);
    shared.other->setClassLink(cls);
    shared.other->rawset("bonus", value::Int(5));
    runtime->rawset("object", value::Value(shared.object));
    runtime->rawset("other", value::Value(shared.other));
    return shared;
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

// A runtime object's operations read by a script: a function bound to the operation, the same one
// each time it is read, called with the receiver the script gives; and what the class, its bases
// and the object's own fields say at the time of each read, however often it was read before.
TEST_F(Bridge, OperationsReadFromAnObjectFollowTheClassChainAsItIsAtEachRead) {
  value::ClassPtr base = core::Extend(core::ObjectClass(), "BridgeBase");
  value::ClassPtr middle = core::Extend(base, "BridgeMiddle");
  value::ClassPtr leaf = core::Extend(middle, "BridgeLeaf");
  auto answering = [](const char* name, std::int64_t answer) {
    return value::Value(value::MakeDirectFunction(name, [answer](value::Args args, value::Results& out) {
      const std::int64_t extra = value::Arg(args, 1).asInteger().value_or(0);
      const value::TablePtr self = value::Arg(args, 0).asTable();
      out.push(value::Int(answer + extra + (self ? self->rawget("bonus").asInteger().value_or(0) : 0)));
    }));
  };
  base->rawset("Answer", answering("Answer", 100));
  const value::TablePtr object = ShareTwoObjectsOf(leaf).object;
  std::optional<value::Value> read = RunText(R"(
    local rt = require("runtime")
    return function(which, extra)
      local o = rt[which]
      return o:Answer(extra)
    end)");
  ASSERT_TRUE(read);
  auto answer = [&](const char* which) {
    std::optional<value::Values> results = host.Invoke(*read, {value::Value(which), value::Int(1)});
    return results && !results->empty() ? results->at(0) : value::Value("no answer");
  };
  struct Step {
    const char* change;
    std::function<void()> apply;
    const char* which;
    std::int64_t expected;
  };
  const std::vector<Step> steps = {
      {"the base's operation", [] {}, "object", 101},
      {"read again", [] {}, "object", 101},
      {"another object of the class", [] {}, "other", 106},
      {"the base replaces it", [&] { base->rawset("Answer", answering("Answer", 200)); }, "object", 201},
      {"the middle class overrides it", [&] { middle->rawset("Answer", answering("Answer", 300)); }, "object",
       301},
      {"the leaf overrides it", [&] { leaf->rawset("Answer", answering("Answer", 400)); }, "object", 401},
      {"the leaf's override goes", [&] { leaf->rawset("Answer", value::Value()); }, "object", 301},
      {"the object's own field shadows it", [&] { object->rawset("Answer", answering("Own", 500)); },
       "object", 501},
      {"the other object still has the class's", [] {}, "other", 306},
      {"the own field goes", [&] { object->rawset("Answer", value::Value()); }, "object", 301},
      {"the middle class takes another base",
       [&] {
         value::ClassPtr replacement = core::Extend(core::ObjectClass(), "BridgeReplacement");
         replacement->rawset("Answer", answering("Answer", 600));
         middle->rawset("Answer", value::Value());
         middle->setClassLink(replacement);
       },
       "object", 601},
      {"the middle class is emptied",
       [&] {
         middle->clear();
         middle->setClassLink(base);
       },
       "object", 201},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    EXPECT_EQ(answer(step.which), value::Int(step.expected));
  }

  // The bound function is a function, the same each time it is read, callable with any receiver,
  // and handed to the runtime it is the operation itself.
  base->rawset("Answer", answering("Answer", 100));
  std::optional<value::Values> all = host.Invoke(
      *RunText("local rt = require('runtime') local o = rt.object local f = o.Answer "
               "return function() return type(f), rawequal(f, o.Answer), f(rt.other, 2), rt.echo(f) == f, "
               "o:Answer() end"),
      {});
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 5u);
  EXPECT_EQ(all->at(0), value::Value("function"));
  EXPECT_EQ(all->at(1), value::Bool(true));
  EXPECT_EQ(all->at(2), value::Int(107));
  EXPECT_EQ(all->at(3), value::Bool(true));
  EXPECT_EQ(all->at(4), value::Int(100));
  EXPECT_EQ(
      host.Invoke(*RunText("local rt = require('runtime') return function() return rt.object.Answer end"), {})
          ->at(0)
          .asFunction(),
      base->rawget("Answer").asFunction());
}

// An object whose name "Answer" a typed class binds to a C++ field, which the runtime sets and
// clears without writing the table.
class BoundAnswer : public value::Table {
 public:
  bool GetBound(std::string_view name, value::Value& out) const override {
    if (name != "Answer") return false;
    out = answer;
    return true;
  }
  bool SetBound(std::string_view name, const value::Value& value) override {
    if (name != "Answer") return false;
    answer = value;
    return true;
  }
  value::Value answer;
};

// A kept operation read again and again is shadowed from the next read on by an own field of its
// name however it came (written by the runtime or the script, through a prepared slot, a bound C++
// field set behind the table's back, a weak entry written again after its value died), and comes
// back once that field goes; reads of another name on the same object and of another object keep
// their own answers.
TEST_F(Bridge, AnOwnFieldShadowsAKeptOperationFromTheNextReadOn) {
  value::ClassPtr cls = core::Extend(core::ObjectClass(), "BridgeShadowed");
  value::ClassPtr otherClass = core::Extend(core::ObjectClass(), "BridgeShadowedOther");
  auto answering = [](std::int64_t answer) {
    return value::Value(value::MakeDirectFunction("Answer", [answer](value::Args args, value::Results& out) {
      out.push(value::Int(answer + value::Arg(args, 1).asInteger().value_or(0)));
    }));
  };
  cls->rawset("Answer", answering(100));
  cls->rawset("Other", answering(900));
  otherClass->rawset("Answer", answering(300));
  value::TablePtr object = value::Table::Make();
  value::TablePtr weak = value::Table::Make(value::WeakMode::Values);
  auto bound = std::make_shared<BoundAnswer>();
  for (const value::TablePtr& t : {object, weak, value::TablePtr(bound)}) t->setClassLink(cls);
  runtime->rawset("object", value::Value(object));
  runtime->rawset("weak", value::Value(weak));
  runtime->rawset("bound", value::Value(bound));
  std::optional<value::Value> read = RunText(R"(
    local rt = require("runtime")
    return function(which, name)
      local o = rt[which]
      local first = o[name](o, 1)
      for _ = 1, 3 do if o[name](o, 1) ~= first then return "changed between reads" end end
      return first
    end)");
  ASSERT_TRUE(read);
  auto answer = [&](const char* which, const char* name) {
    std::optional<value::Values> results = host.Invoke(*read, {value::Value(which), value::Value(name)});
    return results && !results->empty() ? results->at(0) : value::Value("no answer");
  };
  auto script = [&](const char* text) { Eval(text); };
  value::Table::FieldSlot slot(value::Value("Answer"));
  value::Value held = answering(400);
  struct Step {
    const char* change;
    std::function<void()> apply;
    const char* which;
    const char* name;
    std::int64_t expected;
  };
  const std::vector<Step> steps = {
      {"the class's", [] {}, "object", "Answer", 101},
      {"read again", [] {}, "object", "Answer", 101},
      {"an own field from the runtime", [&] { object->rawset("Answer", answering(500)); }, "object", "Answer",
       501},
      {"the own field goes", [&] { object->rawset("Answer", value::Value()); }, "object", "Answer", 101},
      {"another own field", [&] { object->rawset("unrelated", value::Int(1)); }, "object", "Answer", 101},
      {"another name of the class", [] {}, "object", "Other", 901},
      {"an own field from the script",
       [&] { script("require('runtime').object.Answer = function(self, extra) return 700 + extra end"); },
       "object", "Answer", 701},
      {"the other name stays the class's", [] {}, "object", "Other", 901},
      {"written over in place", [&] { object->rawset("Answer", answering(800)); }, "object", "Answer", 801},
      {"the script takes it away", [&] { script("require('runtime').object.Answer = nil"); }, "object",
       "Answer", 101},
      {"an own field through a prepared slot", [&] { object->rawset(slot, answering(600)); }, "object",
       "Answer", 601},
      {"the slot takes it away", [&] { object->rawset(slot, value::Value()); }, "object", "Answer", 101},
      {"an own field once more", [&] { object->rawset("Answer", answering(500)); }, "object", "Answer", 501},
      {"the object is cleared", [&] { object->clear(); }, "object", "Answer", 101},
      {"the object takes another class", [&] { object->setClassLink(otherClass); }, "object", "Answer", 301},
      {"and its own class back", [&] { object->setClassLink(cls); }, "object", "Answer", 101},
      {"a bound field, empty", [] {}, "bound", "Answer", 101},
      {"the bound field set", [&] { bound->answer = answering(550); }, "bound", "Answer", 551},
      {"the bound field emptied", [&] { bound->answer = value::Value(); }, "bound", "Answer", 101},
      {"a weak own field", [&] { weak->rawset("Answer", held); }, "weak", "Answer", 401},
      {"its value dies",
       [&] {
         held = value::Value();
         host.Collect();
       },
       "weak", "Answer", 101},
      {"the dead entry written again", [&] { weak->rawset("Answer", held = answering(450)); }, "weak",
       "Answer", 451},
      {"the first object was left alone", [] {}, "object", "Answer", 101},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    EXPECT_EQ(answer(step.which, step.name), value::Int(step.expected));
  }
}

// Operations are known to the bridge by the script's strings of their names: many names, names
// built afresh at each read, long names (which Lua keeps once per string, not once per text) and
// names collected between reads each find their own operation.
TEST_F(Bridge, EachNameAScriptReadsFindsItsOwnOperation) {
  value::ClassPtr cls = core::Extend(core::ObjectClass(), "BridgeManyNames");
  const std::string longPrefix = "an_operation_whose_name_is_longer_than_short_texts_";
  constexpr int kNames = 150;
  for (int i = 1; i <= kNames; ++i) {
    const std::string name = (i % 3 == 0 ? longPrefix : std::string("Op")) + std::to_string(i);
    cls->rawset(name, value::Value(value::MakeDirectFunction(
                          name, [i](value::Args, value::Results& out) { out.push(value::Int(i)); })));
  }
  value::TablePtr object = value::Table::Make();
  object->setClassLink(cls);
  runtime->rawset("object", value::Value(object));
  std::optional<value::Value> reads = RunText(R"(
    local rt = require("runtime")
    return function(rounds, names, longPrefix)
      local o, wrong = rt.object, 0
      for round = 1, rounds do
        for i = 1, names do
          local name = (i % 3 == 0 and longPrefix or "Op") .. i
          if o[name](o) ~= i then wrong = wrong + 1 end
          if o[name](o) ~= i then wrong = wrong + 1 end
        end
        collectgarbage()
      end
      return wrong
    end)");
  ASSERT_TRUE(reads);
  std::optional<value::Values> wrong =
      host.Invoke(*reads, {value::Int(4), value::Int(kNames), value::Value(longPrefix)});
  ASSERT_TRUE(wrong && !wrong->empty());
  EXPECT_EQ(wrong->at(0), value::Int(0));
}

// Operations with list bodies and with direct bodies, side by side in one class, many more than the
// bridge keeps at once, so that the places it keeps them in are taken by one kind and then the other:
// each read finds its own operation, called with the receiver given or another, the same function at
// each read of a round, and handed back to the runtime it is the operation itself.
TEST_F(Bridge, ListAndDirectOperationsReadInTurnEachFindTheirOwn) {
  value::ClassPtr cls = core::Extend(core::ObjectClass(), "BridgeBothBodies");
  constexpr int kNames = 130;
  std::vector<value::FunctionPtr> operations;
  for (int i = 1; i <= kNames; ++i) {
    const std::string name = "Op" + std::to_string(i);
    auto answer = [i](const value::Value& self, const value::Value& extra) {
      const value::TablePtr table = self.asTable();
      return value::Int(i * 10 + extra.asInteger().value_or(0) +
                        (table ? table->rawget("bonus").asInteger().value_or(0) : 0));
    };
    operations.push_back(
        i % 2 == 0 ? value::MakeFunction(name,
                                         [answer](const value::Values& args) -> value::Values {
                                           return {answer(value::Arg(args, 0), value::Arg(args, 1))};
                                         })
                   : value::MakeDirectFunction(name, [answer](value::Args args, value::Results& out) {
                       out.push(answer(value::Arg(args, 0), value::Arg(args, 1)));
                     }));
    cls->rawset(name, value::Value(operations.back()));
  }
  ShareTwoObjectsOf(cls);
  std::optional<value::Value> reads = RunText(R"(
    local rt = require("runtime")
    return function(rounds, names)
      local o, p, wrong = rt.object, rt.other, 0
      for round = 1, rounds do
        for i = 1, names do
          local name = "Op" .. i
          local f = o[name]
          if o[name](o, 1) ~= i * 10 + 1 then wrong = wrong + 1 end
          if f(p, 2) ~= i * 10 + 7 then wrong = wrong + 1 end
          if not rawequal(f, o[name]) or rt.echo(f) ~= f then wrong = wrong + 1 end
        end
        collectgarbage()
      end
      return wrong
    end)");
  ASSERT_TRUE(reads);
  std::optional<value::Values> wrong = host.Invoke(*reads, {value::Int(3), value::Int(kNames)});
  ASSERT_TRUE(wrong && !wrong->empty());
  EXPECT_EQ(wrong->at(0), value::Int(0));
  std::optional<value::Value> read =
      RunText("local rt = require('runtime') return function(name) return rt.object[name] end");
  ASSERT_TRUE(read);
  for (int i : {1, 2, 64, 65, kNames}) {
    SCOPED_TRACE(i);
    std::optional<value::Values> found = host.Invoke(*read, {value::Value("Op" + std::to_string(i))});
    ASSERT_TRUE(found && !found->empty());
    EXPECT_EQ(found->at(0).asFunction(), operations[static_cast<size_t>(i - 1)]);
  }
}

// A field a script reads again and again from a runtime object is what the object holds at each read:
// its value and kind changed by the runtime, the field gone (the class's field of that name shows, or
// nothing), the same name read from another object, and many names built afresh and collected
// between rounds, each answering its own field.
TEST_F(Bridge, FieldsReadFromAnObjectAreWhatItHoldsAtEachRead) {
  value::ClassPtr cls = core::Extend(core::ObjectClass(), "BridgeFields");
  cls->rawset("value", value::Value("the class's"));
  value::TablePtr object = value::Table::Make();
  object->setClassLink(cls);
  value::TablePtr other = value::Table::Make();
  other->rawset("value", value::Int(-1));
  runtime->rawset("object", value::Value(object));
  runtime->rawset("other", value::Value(other));
  std::optional<value::Value> read = RunText(R"(
    local rt = require("runtime")
    return function(which)
      local o = rt[which]
      local first = o.value
      for _ = 1, 3 do if o.value ~= first then return "changed between reads" end end
      return first
    end)");
  ASSERT_TRUE(read);
  auto field = [&](const char* which) {
    std::optional<value::Values> results = host.Invoke(*read, {value::Value(which)});
    return results && !results->empty() ? results->at(0) : value::Value("no answer");
  };
  const value::TablePtr table = value::Table::Make();
  struct Step {
    const char* change;
    std::function<void()> apply;
    const char* which;
    value::Value expected;
  };
  const std::vector<Step> steps = {
      {"an integer", [&] { object->rawset("value", value::Int(1)); }, "object", value::Int(1)},
      {"read again", [] {}, "object", value::Int(1)},
      {"another integer", [&] { object->rawset("value", value::Int(2)); }, "object", value::Int(2)},
      {"a number", [&] { object->rawset("value", value::Num(2.5)); }, "object", value::Num(2.5)},
      {"a boolean", [&] { object->rawset("value", value::Bool(false)); }, "object", value::Bool(false)},
      {"a text", [&] { object->rawset("value", value::Value("own text")); }, "object",
       value::Value("own text")},
      {"a table", [&] { object->rawset("value", value::Value(table)); }, "object", value::Value(table)},
      {"the field goes", [&] { object->rawset("value", value::Value()); }, "object",
       value::Value("the class's")},
      {"the class's goes too", [&] { cls->rawset("value", value::Value()); }, "object", value::Value()},
      {"another object's", [] {}, "other", value::Int(-1)},
      {"back again", [&] { object->rawset("value", value::Int(3)); }, "object", value::Int(3)},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.apply();
    EXPECT_EQ(field(step.which), step.expected);
  }

  constexpr int kNames = 150;
  const std::string longPrefix = "a_field_whose_name_is_longer_than_short_texts_";
  for (int i = 1; i <= kNames; ++i)
    object->rawset((i % 3 == 0 ? longPrefix : std::string("f")) + std::to_string(i), value::Int(i));
  std::optional<value::Value> reads = RunText(R"(
    local rt = require("runtime")
    return function(rounds, names, longPrefix)
      local o, wrong = rt.object, 0
      for round = 1, rounds do
        for i = 1, names do
          local name = (i % 3 == 0 and longPrefix or "f") .. i
          if o[name] ~= i then wrong = wrong + 1 end
          if o[name] ~= i then wrong = wrong + 1 end
        end
        collectgarbage()
      end
      return wrong
    end)");
  ASSERT_TRUE(reads);
  std::optional<value::Values> wrong =
      host.Invoke(*reads, {value::Int(4), value::Int(kNames), value::Value(longPrefix)});
  ASSERT_TRUE(wrong && !wrong->empty());
  EXPECT_EQ(wrong->at(0), value::Int(0));
}

// An operation with a list body gets its receiver in the list without a reference of its own taken
// for the call: what the operation keeps of it stays alive, and the object lives on after the
// script and the runtime let it go for as long as that copy holds it.
TEST_F(Bridge, AnOperationKeepsWhatItIsGivenOfItsReceiver) {
  value::ClassPtr cls = core::Extend(core::ObjectClass(), "BridgeKeeper");
  std::vector<value::Values> kept;
  cls->rawset("Keep", value::Value(value::MakeFunction("Keep", [&kept](const value::Values& args) {
                kept.push_back(args);
                return value::Values{value::Int(static_cast<std::int64_t>(args.size()))};
              })));
  value::TablePtr object = value::Table::Make();
  object->setClassLink(cls);
  object->rawset("name", value::Value("kept"));
  std::weak_ptr<const value::Table> watch = object;
  runtime->rawset("object", value::Value(object));
  object.reset();
  EXPECT_EQ(Eval("local rt = require('runtime') local o = rt.object local n = 0 "
                 "for i = 1, 3 do n = n + o:Keep(i) end o:Keep() return n"),
            value::Int(6));
  runtime->rawset("object", value::Value());
  host.Collect();
  ASSERT_EQ(kept.size(), 4u);
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(kept[2].at(1), value::Int(3));
  EXPECT_EQ(kept[0].at(0).asTable()->rawget("name"), value::Value("kept"));
  kept.clear();
  EXPECT_TRUE(watch.expired());
}

// Many classes holding an operation of one name, their objects (whose proxies the script keeps) read
// in rounds with collections in between: each object answers with its own class's operation through every
// kept read, also after objects change class, gain an own field of the operation's name (which shadows it
// from the next read on) and lose it again, and after classes made afresh replace others, whose operations
// are then held by nothing once collected.
TEST_F(Bridge, ManyClassesOfOneOperationNameEachAnswerWithTheirOwn) {
  constexpr int kClasses = 100;
  auto makeClass = [](int answer) {
    // A record of its own, which nothing but its objects and this test holds.
    auto cls = std::make_shared<value::ClassRecord>();
    cls->rawset(
        "Answer",
        answer % 2 == 0
            ? value::Value(value::MakeDirectFunction(
                  "Answer", [answer](value::Args, value::Results& out) { out.push(value::Int(answer)); }))
            : value::Value(value::MakeFunction("Answer", [answer](const value::Values&) -> value::Values {
                return {value::Int(answer)};
              })));
    return cls;
  };
  std::vector<value::ClassPtr> classes;
  std::vector<value::TablePtr> objects;
  value::TablePtr listed = value::Table::Make();
  for (int i = 1; i <= kClasses; ++i) {
    classes.push_back(makeClass(i));
    objects.push_back(value::Table::Make());
    objects.back()->setClassLink(classes.back());
    listed->rawset(static_cast<std::int64_t>(i), value::Value(objects.back()));
  }
  runtime->rawset("objects", value::Value(listed));
  std::optional<value::Value> read = RunText(R"(
    local rt = require("runtime")
    local held = {}  -- the objects' proxies, kept from call to call
    for i, o in ipairs(rt.objects) do held[i] = o end
    return function(rounds, shadowed)
      local answers
      for round = 1, rounds do
        answers = {}
        for i, o in ipairs(held) do
          local a = o.Answer
          answers[i] = type(a) == "function" and tostring(o:Answer()) or "own " .. tostring(a)
          if i == shadowed then  -- an own field the script gives the object, read right after
            o.Answer = "mine"
            local mine = o.Answer
            o.Answer = nil
            answers[i] = answers[i] .. "/" .. tostring(mine) .. "/" .. tostring(o:Answer())
          end
        end
        if round == 1 then collectgarbage() end  -- the later rounds read what the first kept
      end
      return table.concat(answers, ",")
    end)");
  ASSERT_TRUE(read);
  // The answers expected: each object's class's, but those given.
  auto expected = [&](std::map<int, std::string> differing) {
    std::string text;
    for (int i = 1; i <= kClasses; ++i) {
      auto found = differing.find(i);
      text += (i > 1 ? "," : "") + (found != differing.end() ? found->second : std::to_string(i));
    }
    return value::Value(text);
  };
  auto answers = [&](int shadowed = 0) {
    std::optional<value::Values> results = host.Invoke(*read, {value::Int(3), value::Int(shadowed)});
    return results && !results->empty() ? results->at(0) : value::Value("no answer");
  };
  EXPECT_EQ(answers(), expected({}));
  EXPECT_EQ(answers(25), expected({{25, "25/mine/25"}}));

  objects[9]->setClassLink(classes[19]);
  objects[29]->setClassLink(classes[30]);
  objects[39]->rawset("Answer", value::Int(7));
  objects[49]->rawset("Other", value::Int(1));
  EXPECT_EQ(answers(), expected({{10, "20"}, {30, "31"}, {40, "own 7"}}));

  objects[39]->rawset("Answer", value::Value());
  objects[9]->setClassLink(classes[9]);
  std::vector<std::weak_ptr<const value::FunctionObject>> replaced;
  std::vector<std::weak_ptr<const value::ClassRecord>> replacedClasses;
  for (int i = 60; i < kClasses; ++i) {
    replaced.push_back(classes[static_cast<size_t>(i)]->rawget("Answer").asFunction());
    replacedClasses.push_back(classes[static_cast<size_t>(i)]);
    classes[static_cast<size_t>(i)] = makeClass(1000 + i + 1);
    objects[static_cast<size_t>(i)]->setClassLink(classes[static_cast<size_t>(i)]);
  }
  std::map<int, std::string> renewed{{30, "31"}};
  for (int i = 61; i <= kClasses; ++i) renewed[i] = std::to_string(1000 + i);
  EXPECT_EQ(answers(), expected(renewed));
  host.Collect();
  for (const auto& record : replacedClasses) EXPECT_TRUE(record.expired());
  for (const auto& operation : replaced) EXPECT_TRUE(operation.expired());
}

// An operation of either body gets every argument as the script gave it and answers every result,
// whatever their count and kind: called on the object just read, on another object, with no receiver
// or with nothing at all; past the arguments taken in place and the results pushed unchecked; and,
// between calls given only integers, calls whose arguments hold references, which the lists kept for
// the next calls do not keep.
TEST_F(Bridge, OperationsTakeAndAnswerEveryCountAndKindOfValue) {
  value::ClassPtr cls = core::Extend(core::ObjectClass(), "BridgeEchoes");
  cls->rawset("ListEcho", value::Value(value::MakeFunction(
                              "ListEcho", [](const value::Values& args) -> value::Values { return args; })));
  cls->rawset("DirectEcho",
              value::Value(value::MakeDirectFunction("DirectEcho", [](value::Args args, value::Results& out) {
                for (const value::Value& arg : args) out.push(arg);
              })));
  ShareTwoObjectsOf(cls);
  value::TablePtr passed = value::Table::Make();
  std::weak_ptr<const value::Table> watch = passed;
  runtime->rawset("passed", value::Value(passed));
  passed.reset();
  std::optional<value::Value> check = RunText(R"(
    local rt = require("runtime")
    local o, p = rt.object, rt.other
    local kinds = { n = 11, 7, 2.0, "3", nil, {}, p, rt.passed, -1, 0.5, "x", 12 }
    local integers = { n = 11, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }
    local function same(a, b) return rawequal(a, b) and math.type(a) == math.type(b) end
    -- What is wrong with the answers `got` (packed) to the arguments `want` (packed).
    local function compare(got, want, what, wrong)
      if got.n ~= want.n then
        wrong[#wrong + 1] = what .. ": " .. got.n .. " results for " .. want.n
        return
      end
      for i = 1, want.n do
        if not same(got[i], want[i]) then wrong[#wrong + 1] = what .. ": result " .. i end
      end
    end
    return function(name)
      local wrong = {}
      for _, values in ipairs({ kinds, integers, kinds, integers }) do
        for count = 0, values.n do
          local args = table.pack(table.unpack(values, 1, count))
          local what = name .. " with " .. count .. (values == kinds and " of every kind" or " integers")
          compare(table.pack(o[name](o, table.unpack(args, 1, count))),
                  table.pack(o, table.unpack(args, 1, count)), what .. " on the object read", wrong)
          local f = o[name]
          compare(table.pack(f(p, table.unpack(args, 1, count))),
                  table.pack(p, table.unpack(args, 1, count)), what .. " on another object", wrong)
          compare(table.pack(f(table.unpack(args, 1, count))), args, what .. " alone", wrong)
        end
      end
      return table.concat(wrong, "; ")
    end)");
  ASSERT_TRUE(check);
  for (const char* name : {"ListEcho", "DirectEcho"}) {
    SCOPED_TRACE(name);
    std::optional<value::Values> wrong = host.Invoke(*check, {value::Value(name)});
    ASSERT_TRUE(wrong && !wrong->empty());
    EXPECT_EQ(wrong->at(0), value::Value(""));
  }
  EXPECT_EQ(Eval("local o = require('runtime').object return select('#', o:ListEcho()) + "
                 "select('#', o:DirectEcho()) + select('#', o.DirectEcho())"),
            value::Int(2))
      << "a call with no arguments answers its receiver alone, and nothing without one";
  check.reset();
  runtime->rawset("passed", value::Value());
  host.Collect();
  EXPECT_TRUE(watch.expired()) << "no argument list keeps a table given to an operation";
}

}  // namespace
}  // namespace glimmora::script
