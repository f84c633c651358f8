#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/corelib/static_id.h"
#include "runtime/runtime.h"

namespace glimmora::corelib {
namespace {

TEST(StaticId, NeverRepeats) {
  std::set<std::string> ids;
  for (int i = 0; i < 10000; ++i) ids.insert(GenerateStaticID());
  EXPECT_EQ(ids.size(), 10000u);
}

// An id is the runtime's 64-bit prefix and a count, 16 lower-case hex digits each: ids of one
// runtime share the prefix and count up by one, past a carry into the next digit.
TEST(StaticId, IsThePrefixAndACountInHex) {
  StaticIds ids;
  const std::string first = ids.Next();
  ASSERT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos) << first;
  EXPECT_EQ(first.substr(16), "0000000000000001");
  std::string last;
  for (int i = 2; i <= 17; ++i) last = ids.Next();
  EXPECT_EQ(last.substr(0, 16), first.substr(0, 16));
  EXPECT_EQ(last.substr(16), "0000000000000011");
}

TEST(LogCapture, CapturesAndRestoresTheSink) {
  std::vector<std::string> outer;
  LogSink previous = runtime::Current().Get<ILogSystem>().SetSink(
      [&](LogLevel, std::string_view t) { outer.emplace_back(t); });
  {
    LogCapture capture;
    LogWarning("inside");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "inside"));
    EXPECT_EQ(capture.Count("inside"), 1u);
  }
  LogInfo("outside");
  runtime::Current().Get<ILogSystem>().SetSink(previous);
  EXPECT_EQ(outer, std::vector<std::string>{"outside"});
}

}  // namespace
}  // namespace glimmora::corelib
