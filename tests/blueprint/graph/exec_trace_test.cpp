// The editor's exec trace answers exactly the links added since its last clear, in order, however
// its passes repeat, depart from each other, nest or go unmarked.
#include "blueprint/graph/exec_trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace glimmora::blueprint {
namespace {

// A script of the trace's calls: a number adds that link, '|' ends a pass, 'c' clears.
struct Case {
  const char* name;
  std::vector<std::string> script;
  std::size_t distinctPasses;  // what the trace keeps at the end
};

TEST(ExecTrace, AnswersEveryLinkInOrderWhateverThePasses) {
  const std::vector<Case> cases = {
      {"repeated passes", {"1", "2", "3", "|", "1", "2", "3", "|", "1", "2", "3", "|"}, 1},
      {"a pass departing from the last", {"1", "2", "|", "1", "5", "|", "1", "2", "|"}, 2},
      {"a pass that is a prefix of the last", {"1", "2", "3", "|", "1", "2", "|", "1", "2", "3", "|"}, 2},
      {"a pass longer than the last", {"1", "2", "|", "1", "2", "3", "|", "1", "2", "|"}, 2},
      {"alternating passes", {"1", "|", "2", "|", "1", "|", "2", "|", "1", "|"}, 2},
      {"an unfinished pass following the last", {"7", "8", "9", "|", "7", "8"}, 1},
      {"an unfinished pass departing", {"7", "8", "|", "7", "4"}, 1},
      {"empty passes", {"|", "|", "3", "|", "|", "3", "|", "|"}, 1},
      {"no pass marked", {"4", "4", "4", "5"}, 0},
      {"the same uid twice in a pass", {"6", "6", "|", "6", "6", "|", "6", "|"}, 2},
      {"cleared in the middle", {"1", "2", "|", "1", "c", "1", "2", "|", "1", "2"}, 1},
  };
  for (const Case& test : cases) {
    ExecTrace trace;
    std::vector<std::int64_t> plain;
    for (const std::string& step : test.script) {
      if (step == "|") {
        trace.EndPass();
      } else if (step == "c") {
        trace.clear();
        plain.clear();
      } else {
        trace.Add(std::stoll(step));
        plain.push_back(std::stoll(step));
      }
      ASSERT_EQ(trace.Links(), plain) << test.name;
      ASSERT_EQ(trace.size(), plain.size()) << test.name;
    }
    EXPECT_EQ(trace.DistinctPasses(), test.distinctPasses) << test.name;
    EXPECT_TRUE(trace == plain) << test.name;
  }
}

TEST(ExecTrace, AFrameLoopKeepsItsDistinctPassesOnly) {
  ExecTrace trace;
  for (int frame = 0; frame < 10'000; ++frame) {
    for (std::int64_t uid = 1; uid <= 80; ++uid) trace.Add(frame % 2 == 0 ? uid : 100 + uid);
    trace.EndPass();
  }
  EXPECT_EQ(trace.size(), 800'000u);
  EXPECT_EQ(trace.DistinctPasses(), 2u);
  const std::vector<std::int64_t> links = trace.Links();
  EXPECT_EQ(links[80 * 4 + 79], 80) << "frame 4, its last link";
  EXPECT_EQ(links[80 * 9 + 0], 101) << "frame 9, its first link";
  trace.clear();
  EXPECT_TRUE(trace.empty());
  EXPECT_TRUE(trace.Links().empty());
  EXPECT_EQ(trace.DistinctPasses(), 0u);
}

}  // namespace
}  // namespace glimmora::blueprint
