#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "behaviortree/node_fixture.h"

namespace glimmora::behaviortree::testing {
namespace {

using value::Int;
using Titles = std::vector<std::string>;

class Composites : public NodeFixture {
 protected:
  // A composite of the class over probes a, b, c answering as given (an empty list: no children).
  void LoadOver(const std::string& composite, const std::vector<std::string>& answers) {
    std::string nodes, children;
    for (size_t i = 0; i < answers.size(); ++i) {
      const std::string key(1, static_cast<char>('a' + i));
      nodes += ", \"" + key + "\": {\"name\": \"Probe\", \"title\": \"" + key +
               "\", \"properties\": {\"answers\": [" + answers[i] + "]}}";
      children += std::string(i ? ", " : "") + "\"" + key + "\"";
    }
    Load("{\"root\": \"top\", \"nodes\": {\"top\": {\"name\": \"" + composite + "\", \"children\": [" +
         children + "]}" + nodes + "}}");
  }
};

TEST_F(Composites, PrioritySequenceAndSelector) {
  struct Case {
    const char* composite;
    std::vector<std::string> answers;
    Status status;
    Titles ticked;
  };
  const Case cases[] = {
      {"Sequence", {}, Status::SUCCESS, {}},
      {"Priority", {}, Status::FAILURE, {}},
      {"Selector", {}, Status::None, {}},
      {"Sequence", {"\"SUCCESS\"", "\"SUCCESS\""}, Status::SUCCESS, {"a", "b"}},
      {"Sequence", {"\"SUCCESS\"", "\"FAILURE\"", "\"SUCCESS\""}, Status::FAILURE, {"a", "b"}},
      {"Sequence", {"\"RUNNING\"", "\"SUCCESS\""}, Status::RUNNING, {"a"}},
      {"Sequence", {"\"NONE\"", "\"SUCCESS\""}, Status::None, {"a"}},
      {"Priority", {"\"FAILURE\"", "\"FAILURE\""}, Status::FAILURE, {"a", "b"}},
      {"Priority", {"\"FAILURE\"", "\"RUNNING\"", "\"SUCCESS\""}, Status::RUNNING, {"a", "b"}},
      {"Priority", {"\"ERROR\"", "\"SUCCESS\""}, Status::ERROR, {"a"}},
      {"Selector", {"\"FAILURE\"", "\"RUNNING\"", "\"ERROR\""}, Status::None, {"a", "b", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.composite) + " over " + std::to_string(c.answers.size()));
    log.ticks.clear();
    LoadOver(c.composite, c.answers);
    EXPECT_EQ(TickRoot(), c.status);
    EXPECT_EQ(log.ticks, c.ticked);
  }
}

TEST_F(Composites, MemSequenceResumesAtItsRunningChildUntilReset) {
  LoadOver("MemSequence", {"\"SUCCESS\"", "\"RUNNING\"", "\"SUCCESS\""});
  EXPECT_EQ(TickRoot(), Status::RUNNING);
  EXPECT_EQ(StageRecord("runningChild", Root()), Int(2));
  EXPECT_EQ(TickRoot(), Status::RUNNING);
  EXPECT_EQ(log.ticks, (Titles{"a", "b", "b"})) << "the second tick starts at the second child";
  Reset();
  EXPECT_EQ(StageRecord("runningChild", Root()), Int(0));
  EXPECT_EQ(TickRoot(), Status::RUNNING);
  EXPECT_EQ(log.ticks, (Titles{"a", "b", "b", "a", "b"})) << "after a reset it starts at the first";
}

TEST_F(Composites, MemSequenceForgetsItsChildOnceItEnds) {
  LoadOver("MemSequence", {"\"SUCCESS\"", "\"RUNNING\", \"FAILURE\", \"SUCCESS\"", "\"SUCCESS\""});
  EXPECT_EQ(TickRoot(), Status::RUNNING);
  EXPECT_EQ(TickRoot(), Status::FAILURE);
  EXPECT_EQ(StageRecord("runningChild", Root()), Int(0));
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  EXPECT_EQ(log.ticks, (Titles{"a", "b", "b", "a", "b", "c"}));
}

TEST_F(Composites, MemPriorityResumesAtItsThirdChild) {
  LoadOver("MemPriority", {"\"FAILURE\"", "\"FAILURE\"", "\"RUNNING\", \"RUNNING\", \"SUCCESS\""});
  EXPECT_EQ(TickRoot(), Status::RUNNING);
  EXPECT_EQ(StageRecord("runningChild", Root()), Int(3));
  EXPECT_EQ(TickRoot(), Status::RUNNING);
  EXPECT_EQ(TickRoot(), Status::SUCCESS);
  EXPECT_EQ(StageRecord("runningChild", Root()), Int(0));
  EXPECT_EQ(log.ticks, (Titles{"a", "b", "c", "c", "c"}));
}

TEST_F(Composites, InitAndResetReachEveryNodeInOrder) {
  Load(R"json({"root": "top", "nodes": {
      "top": {"name": "MemSequence", "children": ["a", "inv", "sel"]},
      "a": {"name": "Probe", "title": "a", "properties": {"answers": ["RUNNING"]}},
      "inv": {"name": "Inverter", "child": "b"}, "b": {"name": "Probe", "title": "b"},
      "sel": {"name": "Selector", "children": ["c", "d"]},
      "c": {"name": "Probe", "title": "c"}, "d": {"name": "Probe", "title": "d"}}})json");
  TickRoot();
  Init();
  EXPECT_EQ(log.inits, (Titles{"a", "b", "c", "d"}));
  EXPECT_EQ(StageRecord("runningChild", Root()), Int(0));
  Reset();
  EXPECT_EQ(log.resets, (Titles{"a", "b", "c", "d"}));
}

TEST_F(Composites, MemoryIsKeptPerStageBoard) {
  // The same MemSequence, ticked on the tree's stage board and then once per person.
  Load(R"json({"root": "top", "nodes": {
      "top": {"name": "Selector", "children": ["mem", "persons"]},
      "persons": {"name": "PerPerson", "child": "mem"},
      "mem": {"name": "MemSequence", "children": ["a", "b"]},
      "a": {"name": "Probe", "title": "a"},
      "b": {"name": "Probe", "title": "b", "properties": {"answers": ["RUNNING", "RUNNING", "RUNNING",
                                                                         "SUCCESS"]}}}})json");
  BaseNode& mem = *tree.nodes()[2];
  tree.tick({}, &board);
  EXPECT_EQ(log.ticks, (Titles{"a", "b", "a", "b", "a", "b"}));
  EXPECT_EQ(StageRecord("runningChild", mem), Int(2));
  EXPECT_EQ(personA.get("runningChild", tree.id(), mem.id()), Int(2));
  EXPECT_EQ(personB.get("runningChild", tree.id(), mem.id()), Int(2));

  log.ticks.clear();
  tree.tick({}, &board);
  EXPECT_EQ(log.ticks, (Titles{"b", "b", "b"})) << "each board resumes at its own running child";
  EXPECT_EQ(StageRecord("runningChild", mem), Int(0));
  EXPECT_EQ(personA.get("runningChild", tree.id(), mem.id()), Int(0));
  EXPECT_EQ(personB.get("runningChild", tree.id(), mem.id()), Int(0));
}

}  // namespace
}  // namespace glimmora::behaviortree::testing
