// The log's bounds within a frame: a message repeated past its bound is summarised when the frame
// ends, different messages and levels are counted apart, and a frame's text is bounded in bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora::corelib {
namespace {

struct Written {
  LogLevel level;
  std::string text;
};

// Replaces the sink of the runtime's shared log for the length of one test and records what gets
// through the bounds, with its level and total size.
class LogBounds : public ::testing::Test {
 protected:
  LogBounds() {
    previous_ = log.SetSink([this](LogLevel level, std::string_view text) {
      lines.push_back({level, std::string(text)});
      bytes += text.size();
    });
  }
  // The installed sink holds a pointer to this fixture, so it must be gone before the fixture is;
  // otherwise later log lines would write into a destroyed object.
  ~LogBounds() override { log.SetSink(std::move(previous_)); }
  std::size_t CountOf(std::string_view text) const {
    std::size_t n = 0;
    // Compares whole texts, so a summary that begins with the same message is not counted as one
    // more copy.
    for (const Written& line : lines) n += line.text == text;
    return n;
  }

  ILogSystem& log = runtime::Current().Get<ILogSystem>();
  std::vector<Written> lines;
  std::size_t bytes = 0;

 private:
  LogSink previous_;
};

TEST_F(LogBounds, AMessageRepeatedAMillionTimesInAFrameIsWrittenBoundedThenSummarised) {
  for (int i = 0; i < 1'000'000; ++i) LogError("the same refusal");
  EXPECT_EQ(CountOf("the same refusal"), static_cast<std::size_t>(ILogSystem::kRepeatsPerFrame));
  // Ending the frame is what writes the summary; until then only the bounded copies have arrived.
  log.NextFrame();
  const std::size_t repeats = 1'000'000 - ILogSystem::kRepeatsPerFrame;
  EXPECT_EQ(CountOf("the same refusal ... repeated " + std::to_string(repeats) + " times"), 1u);
  EXPECT_EQ(lines.back().level, LogLevel::Error);
  EXPECT_LT(lines.size(), 100u);

  // The next frame starts afresh, and a frame without repeats summarises nothing.
  lines.clear();
  LogError("the same refusal");
  log.NextFrame();
  // The second call ends a frame with nothing in it. Exactly one line may remain, so neither an
  // old count nor a single message yields a summary.
  log.NextFrame();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "the same refusal");
}

// "one" is logged 200 times at each of two levels, and "two 0" and "two 1" 100 times each. Every
// level and text pair has its own bound, hence twice the bound for "one".
TEST_F(LogBounds, MessagesAndLevelsAreBoundedApart) {
  for (int i = 0; i < 200; ++i) {
    LogError("one");
    LogWarning("one");
    LogError("two " + std::to_string(i % 2));
  }
  const auto bound = static_cast<std::size_t>(ILogSystem::kRepeatsPerFrame);
  EXPECT_EQ(CountOf("one"), 2 * bound);
  EXPECT_EQ(CountOf("two 0"), bound);
  EXPECT_EQ(CountOf("two 1"), bound);
  log.NextFrame();
  const std::string summary = "one ... repeated " + std::to_string(200 - bound) + " times";
  std::vector<LogLevel> summarised;
  for (const Written& line : lines)
    if (line.text == summary) summarised.push_back(line.level);
  // The error comes first in each round of the loop, so its summary must come first too.
  EXPECT_EQ(summarised, (std::vector<LogLevel>{LogLevel::Error, LogLevel::Warning})) << "in first order";
  EXPECT_EQ(CountOf("two 1 ... repeated " + std::to_string(100 - bound) + " times"), 1u);
}

TEST_F(LogBounds, AFrameOfDifferentLinesIsBoundedInBytes) {
  // The number at the end makes each line different, so the bound on repeats never applies and
  // only the bound on bytes can stop them.
  const std::string long_text(1000, 'x');
  for (int i = 0; i < 20'000; ++i) LogInfo(long_text + std::to_string(i));  // 20 MB of distinct lines
  EXPECT_LE(bytes, ILogSystem::kBytesPerFrame);
  // The lower check makes sure that the frame's allowance is really used, not that lines stop
  // early.
  EXPECT_GT(bytes, ILogSystem::kBytesPerFrame / 2);
  // Taken before the frame ends, because the closing summary is itself a line; the number it
  // reports is 20'000 less the lines written.
  const std::size_t written = lines.size();
  log.NextFrame();
  ASSERT_EQ(lines.size(), written + 1);
  EXPECT_NE(lines.back().text.find(std::to_string(20'000 - written) + " more lines were not written"),
            std::string::npos)
      << lines.back().text;
  lines.clear();
  LogInfo("a new frame writes again");
  EXPECT_EQ(lines.size(), 1u);
}

}  // namespace
}  // namespace glimmora::corelib
