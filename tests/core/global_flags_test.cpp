// The host flags: read typed by the modules, by name by scripts, the two kept in step.
#include "core/global_flags.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "runtime/runtime.h"

namespace glimmora::core {
namespace {

TEST(HostFlags, AFreshRuntimeHasNoFlagAndNoPlatform) {
  EXPECT_FALSE(Flags().editor);
  EXPECT_FALSE(Flags().platform.has_value());
  EXPECT_FALSE(Flags().Desktop());
  EXPECT_FALSE(Flags().Phone());
  for (Platform each : kPlatforms) EXPECT_FALSE(IsFlagSet(PlatformFlag(each)));
}

TEST(HostFlags, TheTypedFlagsAreWhatTheTableShows) {
  SetFlags({.editor = true, .platform = Platform::Android, .product = true, .profiler = false});
  EXPECT_TRUE(IsFlagSet("_SELVOREDITOR"));
  EXPECT_TRUE(IsFlagSet("_PLATFORM_ANDROID"));
  EXPECT_TRUE(IsFlagSet("APP_QAM_ORVEL"));
  EXPECT_FALSE(IsFlagSet("_ENABLED_ORVEL_PROFILER"));
  for (std::string_view other : {"_PLATFORM_WINDOWS", "_PLATFORM_MACOS", "_PLATFORM_IOS"})
    EXPECT_FALSE(IsFlagSet(other)) << other;
  EXPECT_TRUE(Flags().Phone());
}

// A flag set by name (as a script or an older host sets it) reaches the typed flags.
TEST(HostFlags, AFlagSetByNameIsReadTyped) {
  struct Case {
    std::string_view name;
    bool (*typed)();
  };
  const Case cases[] = {
      {"_SELVOREDITOR", [] { return Flags().editor; }},
      {"APP_QAM_ORVEL", [] { return Flags().product; }},
      {"_ENABLED_ORVEL_PROFILER", [] { return Flags().profiler; }},
      {"_PLATFORM_WINDOWS", [] { return Flags().On(Platform::Windows); }},
      {"_PLATFORM_MACOS", [] { return Flags().On(Platform::MacOS); }},
      {"_PLATFORM_ANDROID", [] { return Flags().On(Platform::Android); }},
      {"_PLATFORM_IOS", [] { return Flags().On(Platform::IOS); }},
  };
  for (const Case& c : cases) {
    SetFlag(c.name, value::Bool(true));
    EXPECT_TRUE(c.typed()) << c.name;
    SetFlag(c.name, Value());
    EXPECT_FALSE(c.typed()) << c.name;
    EXPECT_FALSE(IsFlagSet(c.name)) << c.name;
  }
}

TEST(HostFlags, OnePlatformAtMostAndClearingAnotherLeavesItAlone) {
  SetFlag("_PLATFORM_WINDOWS", value::Bool(true));
  SetFlag("_PLATFORM_IOS", value::Bool(true));
  EXPECT_EQ(Flags().platform, std::optional<Platform>(Platform::IOS));
  EXPECT_FALSE(IsFlagSet("_PLATFORM_WINDOWS"));
  SetFlag("_PLATFORM_ANDROID", Value());  // not the platform: nothing changes
  EXPECT_EQ(Flags().platform, std::optional<Platform>(Platform::IOS));
  EXPECT_TRUE(IsFlagSet("_PLATFORM_IOS"));
}

TEST(HostFlags, ANameTheHostFlagsDoNotKnowLivesInTheTableAlone) {
  SetFlag("_X64", value::Bool(true));
  EXPECT_TRUE(IsFlagSet("_X64"));
  EXPECT_FALSE(Flags().editor);
  EXPECT_FALSE(Flags().platform.has_value());
}

TEST(HostFlags, TwoRuntimesHaveFlagsOfTheirOwn) {
  SetFlags({.editor = true, .platform = Platform::Windows});
  runtime::Runtime other;
  {
    runtime::RuntimeScope scope(other);
    EXPECT_FALSE(Flags().editor);
    SetFlags({.platform = Platform::Android});
  }
  EXPECT_TRUE(Flags().editor);
  EXPECT_TRUE(Flags().On(Platform::Windows));
}

}  // namespace
}  // namespace glimmora::core
