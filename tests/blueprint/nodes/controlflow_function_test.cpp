// Flow control inside a member function: a function graph has no frame of its own (its frame time
// stays 0, nothing polls its delays or calls its frame callbacks), and a function that resets when
// called puts its nodes back to their reset state at every call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_function.h"
#include "controlflow_support.h"

namespace glimmora::blueprint {
namespace {

using testing::Exec;
using testing::GraphDescription;
using testing::kTracePath;
using testing::TraceLine;
using value::Value;

class FlowInFunction : public testing::FlowTest {
 protected:
  // A member function of the running blueprint whose entry reaches exec input 1 of the node `key` of
  // `d`; the blueprint and the function compiled and running.
  testing::BuiltNodes Function(GraphDescription d, const std::string& key, bool resetWhenCalled) {
    function = bp->CreateFunction();
    function->isNeedReset = resetWhenCalled;
    d.links.push_back(Exec("entry", 1, key));
    testing::BuiltNodes nodes =
        testing::BuildGraph(*function, d, {{"entry", function->NodeOf(function->startNodeUid)}});
    bp->Awake();
    EXPECT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
    EXPECT_TRUE(function->CompileCode()) << function->GetErrorMessage().value_or("");
    bp->Run();
    function->Run();
    bp->Start();
    log.Clear();
    return nodes;
  }
  // `frames` blueprint frames of 0.1 s, the function called once in each; the trace lines seen.
  std::vector<std::string> CallEachFrame(int frames) {
    std::vector<std::string> seen;
    for (int frame = 0; frame < frames; ++frame) {
      bp->Update(0.1);
      EXPECT_TRUE(function->_OnUpdate({}));
      for (std::string& line : Traces()) seen.push_back(std::move(line));
    }
    return seen;
  }
  static GraphDescription Traced(const char* file, std::map<std::int64_t, Value> literals,
                                 std::vector<std::pair<std::int64_t, std::string>> outputs) {
    GraphDescription d;
    d.nodes.push_back({"node", testing::Flow(file), std::move(literals)});
    for (const auto& [output, tag] : outputs) {
      d.nodes.push_back({tag, kTracePath, {{1, Value(tag)}}});
      d.links.push_back(Exec("node", output, tag));
    }
    return d;
  }

  std::shared_ptr<BlueFunction> function;
};

TEST_F(FlowInFunction, ADelayNeverCompletesWhateverItsDuration) {
  for (const double duration : {0.0, 0.2}) {
    for (const bool reset : {true, false}) {
      SCOPED_TRACE(std::to_string(duration) + (reset ? " reset" : " kept"));
      Fresh();
      Function(Traced("delay", {{1, value::Num(duration)}}, {{1, "done"}}), "node", reset);
      EXPECT_TRUE(CallEachFrame(6).empty());
      EXPECT_EQ(function->deltaTime, 0.0) << "a function has no frame time";
      EXPECT_GT(bp->deltaTime, 0.0);
    }
  }
}

TEST_F(FlowInFunction, GoIfAllTriggerNeverClosesItsWindow) {
  // A flip-flop reaches input 1, then input 2, so that the second call completes the window; the
  // owner's frames in between do not close it, so it never fires again.
  for (const bool edge : {true, false}) {
    SCOPED_TRACE(edge ? "edge" : "level");
    Fresh();
    GraphDescription d;
    d.nodes.push_back({"flip", testing::Flow("flip_flop")});
    d.nodes.push_back({"all", testing::Flow("go_if_all_trigger"), {{1, value::Bool(edge)}}});
    d.nodes.push_back({"fired", kTracePath, {{1, Value("fired")}}});
    d.links.push_back(Exec("flip", 1, "all", 1));
    d.links.push_back(Exec("flip", 2, "all", 2));
    d.links.push_back(Exec("all", 1, "fired"));
    Function(d, "flip", false);
    EXPECT_EQ(CallEachFrame(8), std::vector<std::string>{TraceLine("fired", "nil")});
  }
}

TEST_F(FlowInFunction, AFunctionThatResetsWhenCalledAppliesTheResetColumnAtEveryCall) {
  struct Case {
    const char* file;
    std::vector<std::pair<std::int64_t, std::string>> outputs;
    bool reset;
    std::vector<std::string> seen;
  };
  const std::string a = TraceLine("A", "nil"), b = TraceLine("B", "nil"), once = TraceLine("once", "nil");
  const Case cases[] = {
      {"flip_flop", {{1, "A"}, {2, "B"}}, true, {a, a, a, a}},
      {"flip_flop", {{1, "A"}, {2, "B"}}, false, {a, b, a, b}},
      {"do_once", {{1, "once"}}, true, {once, once, once, once}},
      {"do_once", {{1, "once"}}, false, {once}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.reset ? " reset" : " kept"));
    Fresh();
    Function(Traced(c.file, {}, c.outputs), "node", c.reset);
    EXPECT_EQ(CallEachFrame(4), c.seen);
  }
}

}  // namespace
}  // namespace glimmora::blueprint
