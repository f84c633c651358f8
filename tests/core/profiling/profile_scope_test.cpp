#include "core/profiling/profile_scope.h"

#include <gtest/gtest.h>

#include "core/global_flags.h"
#include "core/value_names.h"
#include "platform/corelib/profiler.h"
#include "runtime/runtime.h"

namespace glimmora::core {
namespace {

struct FlagGuard {
  explicit FlagGuard(bool on) { SetFlag(kProfilerFlag, on ? Value::boolean(true) : Value()); }
  ~FlagGuard() { SetFlag(kProfilerFlag, Value()); }
};

Value TwoResults() {
  return Value(MakeFunction("pair", [](const Values& args) {
    return Values{Arg(args, 0), Value("second")};
  }));
}

TEST(ProfileScope, WithTheFlagOffTheOperationItselfIsAnswered) {
  FlagGuard off(false);
  const Value f = TwoResults();
  EXPECT_EQ(ProfileScope(f, "test:Off").asFunction(), f.asFunction());
}

TEST(ProfileScope, WithTheFlagOnEveryResultPassesAndEachCallIsOneScope) {
  FlagGuard on(true);
  auto& profiler = runtime::Current().Get<corelib::OrvelProfiler>();
  profiler.Start();
  const Value wrapped = ProfileScope(TwoResults(), "test:Wrapped");
  ASSERT_TRUE(wrapped.asFunction());
  const Values results = Call(wrapped, {Value::integer(7)});
  Call(wrapped, {});
  profiler.Stop();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].kind(), Kind::Integer);
  EXPECT_EQ(results[1].kind(), Kind::String);
  EXPECT_NE(profiler.Report().find("test:Wrapped calls=2 "), std::string::npos) << profiler.Report();
}

TEST(ProfileScope, ClearingTheFlagLaterKeepsWrappedOperationsWrapped) {
  Value wrapped;
  const Value f = TwoResults();
  {
    FlagGuard on(true);
    wrapped = ProfileScope(f, "test:Kept");
  }
  EXPECT_NE(wrapped.asFunction(), f.asFunction());
  EXPECT_EQ(Call(wrapped, {}).size(), 2u);
}

}  // namespace
}  // namespace glimmora::core
