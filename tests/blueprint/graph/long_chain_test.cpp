// Graphs made to exhaust the compiler: an exec chain of 20,000 nodes compiles and runs without
// deepening the stack and with a trace that stays short, a data chain past the depth bound is
// refused, and links that name nodes or pins that do not exist are refused naming the link.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "blueprint/graph/graph_fixture.h"
#include "testing/bounded_run.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using testing::ProbeNode;
using value::Value;

constexpr int kChain = 20'000;

// The probes here are given no operation, so a run counts itself and returns no outputs: the tests
// look at which nodes are reached, not at values.
class LongChain : public GraphTest {
 protected:
  LongChain() {
    Declare("_OnBeginPlay", [](BlueNodeClass& k) {
      k.nodeType = blueprint_defined::EVENT_FUNCTION_NODE;
      k.RegisterExecOutput(1, "then");
    });
    Declare("link", [this](BlueNodeClass& k) {
      // The literal default lets the exec chain leave each x unlinked and still compile.
      k.RegisterInput(1, Value(c.FloatType), "x", "", value::Num(1.0));
      k.RegisterOutput(1, Value(c.FloatType), "y");
      k.RegisterExecInput(1, "in");
      k.RegisterExecOutput(1, "then");
    });
    // Without exec pins such a node is reached only through the data link of a node that reads it.
    Declare("pure", [this](BlueNodeClass& k) {
      k.RegisterInput(1, Value(c.FloatType), "x", "", value::Num(1.0));
      k.RegisterOutput(1, Value(c.FloatType), "y");
    });
  }
  // ASSERT_TRUE needs a void function and leaves only this helper; the test that called it goes on
  // after a failed link.
  void Exec(const BlueNodePtr& from, const BlueNodePtr& to) {
    ASSERT_TRUE(bp->LinkPinToPin(PinUid(from->execOutputs, 1), PinUid(to->execInputs, 1)));
  }
  void Data(const BlueNodePtr& from, const BlueNodePtr& to) {
    ASSERT_TRUE(bp->LinkPinToPin(PinUid(from->outputs, 1), PinUid(to->inputs, 1)));
  }
  // The event and a chain of `count` nodes after it.
  std::vector<std::shared_ptr<ProbeNode>> ExecChain(int count) {
    // The event takes index 0, so nodes[i] is the i-th link: a count of 3 gives four entries, with
    // nodes[3] the end of the chain.
    std::vector<std::shared_ptr<ProbeNode>> nodes{Add("_OnBeginPlay")};
    for (int i = 0; i < count; ++i) {
      nodes.push_back(Add("link"));
      Exec(nodes[nodes.size() - 2], nodes.back());
    }
    return nodes;
  }
  std::size_t LongestLine() const {
    std::size_t longest = 0;
    for (const auto& line : log.Lines()) longest = std::max(longest, line.text.size());
    return longest;
  }
};

TEST_F(LongChain, AnExecChainOfTwentyThousandNodesCompilesAndRunsEveryNodeOnce) {
  for (bool editor : {false, true}) {
    SCOPED_TRACE(editor ? "in the editor" : "on a phone");
    SetEditor(editor);
    // Add puts nodes into bp, so each mode gets a blueprint of its own, made after the switch.
    bp = BluePrint::Make();
    const auto nodes = ExecChain(kChain);
    glimmora::testing::FinishWithin(std::chrono::seconds(300), [&] {
      ASSERT_TRUE(bp->CompileCode());
      bp->Run();
      bp->isFirstUpdate = false;
      ASSERT_TRUE(bp->CallEntry("_OnBeginPlay", Value()));
    });
    // The last node shows that the chain was not cut short, and the middle one that nodes on the
    // way are not run twice.
    EXPECT_EQ(nodes.back()->runs, 1);
    EXPECT_EQ(nodes[kChain / 2]->runs, 1);
    // The editor traces every node reached; the trace text does not grow with the chain.
    EXPECT_LT(LongestLine(), 256u);
    // Without this the second turn would also measure the lines of the first.
    log.Clear();
    bp->Stop();
  }
}

TEST_F(LongChain, ADataChainDeeperThanTheBoundIsRefusedByTheCompile) {
  for (bool editor : {false, true}) {
    SCOPED_TRACE(editor ? "in the editor" : "on a phone");
    SetEditor(editor);
    bp = BluePrint::Make();
    auto event = Add("_OnBeginPlay");
    auto consumer = Add("link");
    Exec(event, consumer);
    BlueNodePtr last = consumer;
    // The chain grows away from the consumer: the first pure node feeds the consumer, the next
    // feeds that pure node, and so on to twice the bound.
    for (std::size_t i = 0; i < 2 * BluePrint::kMaxDataDepth; ++i) {
      auto pure = Add("pure");
      Data(pure, last);
      last = pure;
    }
    glimmora::testing::FinishWithin(std::chrono::seconds(300), [&] { EXPECT_FALSE(bp->CompileCode()); });
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "ends a chain of data links deeper than 1000 nodes"));
    EXPECT_EQ(bp->EventEntries.count("_OnBeginPlay"), 0u) << "the chain that needs it does not run";
    log.Clear();
  }
}

TEST_F(LongChain, ADataChainAtTheBoundCompiles) {
  auto event = Add("_OnBeginPlay");
  auto consumer = Add("link");
  Exec(event, consumer);
  BlueNodePtr last = consumer;
  // This makes one pure node fewer than the bound, since the consumer counts as well: with a bound
  // of 1000, 999 pure nodes and the consumer are exactly 1000 deep.
  for (std::size_t i = 0; i + 1 < BluePrint::kMaxDataDepth; ++i) {
    auto pure = Add("pure");
    Data(pure, last);
    last = pure;
  }
  EXPECT_TRUE(bp->CompileCode());
  EXPECT_FALSE(log.Contains("deeper than"));
}

TEST_F(LongChain, LinksToNodesOrPinsThatDoNotExistAreRefusedNamingTheLink) {
  struct Case {
    const char* name;
    bool exec;  // an exec output's link, or a data input's
    // A nodeUid of 0 stands for the uid of the node under test, which is known only once the node
    // is added.
    std::int64_t nodeUid, pinUid;
    const char* message;
  };
  const Case cases[] = {
      {"an exec link to node 99999", true, 99999, 1, "exec out 1 links to node 99999, which does not exist"},
      {"an exec link to node -1", true, -1, 1, "exec out 1 links to node -1, which does not exist"},
      {"a data link to node 99999", false, 99999, 1, "input 1 links to node 99999, which does not exist"},
      {"a data link to a pin that is not there", false, 0, 424242, "input 1 links to pin 424242 of node"},
  };
  for (bool editor : {false, true}) {
    // Within this loop c is the case and hides the fixture's c, which supplies the pin types
    // elsewhere.
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (editor ? " in the editor" : " on a phone"));
      SetEditor(editor);
      bp = BluePrint::Make();
      auto event = Add("_OnBeginPlay");
      auto node = Add("link");
      Exec(event, node);
      const value::TablePtr pin = c.exec ? Pin(node->execOutputs, 1) : Pin(node->inputs, 1);
      // The link is written straight into the pin's table, as it names an end that LinkPinToPin
      // could not be given; it replaces whatever list the pin had.
      value::TablePtr end = value::Table::Make();
      end->rawset("nodeUid", value::Int(c.nodeUid == 0 ? node->uid : c.nodeUid));
      end->rawset("pinUid", value::Int(c.pinUid));
      end->rawset("linkUid", value::Int(7));
      value::TablePtr links = value::Table::Make();
      links->rawset(1, Value(end));
      pin->rawset("links", Value(links));
      // Input x was declared with a literal default; turning the literal off makes the input
      // depend on the bad link.
      if (!c.exec) pin->rawset("useLiteral", value::Bool(false));
      // The link is compiled as none: the chain runs up to it (the editor's strict check fails an input
      // without its producer).
      const bool compiled = bp->CompileCode();
      // The exec cases compile in both modes. The data cases compile on a phone, and in the editor
      // only when STRICT_MODE is off.
      EXPECT_EQ(compiled, c.exec || !(editor && blueprint_defined::STRICT_MODE));
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.message));
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "the link is refused"));
      if (compiled) {
        bp->Run();
        bp->isFirstUpdate = false;
        EXPECT_TRUE(bp->CallEntry("_OnBeginPlay", Value()));
        // The node still runs once, as the refused link lies after it or on one of its inputs,
        // never between it and the event.
        EXPECT_EQ(node->runs, 1);
        bp->Stop();
      }
      log.Clear();
    }
  }
}

}  // namespace
}  // namespace glimmora::blueprint
