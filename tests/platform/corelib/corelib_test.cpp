#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/corelib/static_id.h"

namespace glimmora::corelib {
namespace {

TEST(StaticId, NeverRepeats) {
  std::set<std::string> ids;
  for (int i = 0; i < 10000; ++i) ids.insert(GenerateStaticID());
  EXPECT_EQ(ids.size(), 10000u);
}

TEST(LogCapture, CapturesAndRestoresTheSink) {
  std::vector<std::string> outer;
  LogSink previous =
      ILogSystem::Instance().SetSink([&](LogLevel, std::string_view t) { outer.emplace_back(t); });
  {
    LogCapture capture;
    ILogSystem::Instance().Warning("inside");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "inside"));
    EXPECT_EQ(capture.Count("inside"), 1u);
  }
  ILogSystem::Instance().Log("outside");
  ILogSystem::Instance().SetSink(previous);
  EXPECT_EQ(outer, std::vector<std::string>{"outside"});
}

}  // namespace
}  // namespace glimmora::corelib
