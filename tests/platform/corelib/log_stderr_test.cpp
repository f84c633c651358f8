// The default sink's writing to stderr: a frame's information lines are written together, in their
// order and with their text, when the frame ends; a warning or an error goes out at once, after the
// lines before it; nothing is lost when the sink is replaced or the log goes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/corelib/log.h"

namespace glimmora::corelib {
namespace {

// What stderr receives while `act` runs.
std::string StderrOf(const std::function<void()>& act) {
  ::testing::internal::CaptureStderr();
  act();
  return ::testing::internal::GetCapturedStderr();
}

TEST(LogStderr, InformationWaitsForTheFrameEndAndTroubleGoesOutAtOnceAfterIt) {
  ILogSystem log;
  EXPECT_EQ(StderrOf([&] {
              log.Log("first");
              log.Log("second");
            }),
            "");
  EXPECT_EQ(StderrOf([&] { log.Warning("a warning"); }),
            "[info] first\n[info] second\n[warning] a warning\n");
  EXPECT_EQ(StderrOf([&] { log.Error("an error"); }), "[error] an error\n");
  EXPECT_EQ(StderrOf([&] {
              log.Log("third");
              log.NextFrame();
            }),
            "[info] third\n");

  // A frame's repeats past their bound: the lines written, then the summary, as the frame ends.
  std::string expected;
  for (int i = 0; i < ILogSystem::kRepeatsPerFrame; ++i) expected += "[info] again\n";
  expected += "[info] again ... repeated 2 times\n";
  EXPECT_EQ(StderrOf([&] {
              for (int i = 0; i < ILogSystem::kRepeatsPerFrame + 2; ++i) log.Log("again");
              log.NextFrame();
            }),
            expected);

  // Text past a zero byte is not written, as the line-by-line form never wrote it.
  EXPECT_EQ(StderrOf([&] {
              log.Log(std::string_view("cut\0here", 8));
              log.Flush();
            }),
            "[info] cut\n");
}

TEST(LogStderr, ImmediateModeAndGatheredBytesWriteWithoutAFrameEnd) {
  ILogSystem log;
  EXPECT_EQ(StderrOf([&] {
              log.Log("held");
              log.ImmediateMode(true);
            }),
            "[info] held\n");
  EXPECT_EQ(StderrOf([&] { log.Log("at once"); }), "[info] at once\n");
  log.ImmediateMode(false);

  const std::string line(1000, 'x');
  const std::string written = StderrOf([&] {
    for (std::size_t bytes = 0; bytes < ILogSystem::kHeldBytes; bytes += line.size() + 8) log.Log(line);
  });
  EXPECT_GE(written.size(), ILogSystem::kHeldBytes);
  EXPECT_EQ(written.find("[info] " + line + "\n"), 0u);
}

TEST(LogStderr, HeldLinesAreWrittenBeforeAnotherSinkAndWhenTheLogGoes) {
  std::vector<std::string> captured;
  auto log = std::make_unique<ILogSystem>();
  EXPECT_EQ(StderrOf([&] {
              log->Log("before the change");
              LogSink previous =
                  log->SetSink([&](LogLevel, std::string_view text) { captured.emplace_back(text); });
              log->Log("to the other sink");
              log->SetSink(std::move(previous));
              log->Log("after it");
            }),
            "[info] before the change\n");
  EXPECT_EQ(captured, std::vector<std::string>{"to the other sink"});
  EXPECT_EQ(StderrOf([&] { log.reset(); }), "[info] after it\n");
}

}  // namespace
}  // namespace glimmora::corelib
