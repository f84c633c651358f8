#include "core/debug/orvel_debug.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "platform/corelib/profiler.h"
#include "testing/temp_dir.h"
#include "value/function.h"

namespace glimmora::core {
namespace {
namespace fs = std::filesystem;

constexpr DebugPlatform kWindows{true, false};
constexpr DebugPlatform kMacos{false, true};
constexpr DebugPlatform kAndroid{false, false};

class OrvelDebugTest : public ::testing::Test {
 protected:
  OrvelDebug Make(bool debug, bool profilerSwitch, DebugPlatform platform) {
    return OrvelDebug(DebugSwitches{debug, profilerSwitch}, platform, profiler, report);
  }
  // Calls every hook by its global name, as entry points do.
  static void CallEveryHook(OrvelDebug& module, int times) {
    for (const char* name :
         {"_COROUTINES_ON", "_COROUTINES_OFF", "_PROFILER_START", "_PROFILER_UPDATE", "_PROFILER_END"})
      for (int i = 0; i < times; ++i) Call(module.Global(name), {});
  }

  testing::TempDir dir;
  std::string report = dir / "profiler.txt";
  corelib::OrvelProfiler profiler;
};

TEST_F(OrvelDebugTest, AsShippedEveryHookDoesNothing) {
  OrvelDebug module(DebugSwitches{}, kWindows, profiler, report);
  EXPECT_EQ(module.Global("_DEBUG"), Bool(false));
  EXPECT_EQ(module.Global("_PROFILER"), Bool(false));
  EXPECT_TRUE(module.Global("_NOT_A_GLOBAL").isAbsent());
  CallEveryHook(module, 3);
  EXPECT_FALSE(module.Profiling());
  EXPECT_FALSE(profiler.Running());
  EXPECT_EQ(module.Frames(), 0);
  EXPECT_FALSE(fs::exists(report));
}

TEST_F(OrvelDebugTest, TheProfilerRunsOnWindowsOnlyAndNeverBesideTheDebugger) {
  struct Case {
    bool debug, profilerSwitch;
    DebugPlatform platform;
    bool profiles, warns;
  };
  const Case cases[] = {
      {false, true, kWindows, true, false},  {false, true, kMacos, false, false},
      {false, true, kAndroid, false, false}, {true, true, kWindows, false, true},
      {true, false, kMacos, false, true},    {true, true, kAndroid, false, false},
  };
  for (const auto& c : cases) {
    corelib::LogCapture log;
    OrvelDebug module = Make(c.debug, c.profilerSwitch, c.platform);
    EXPECT_EQ(module.Profiling(), c.profiles);
    EXPECT_FALSE(module.DebuggerAttached());
    EXPECT_EQ(log.Contains(corelib::LogLevel::Warning, "no remote script debugger"), c.warns);
    module.ProfilerStart();
    EXPECT_EQ(profiler.Running(), c.profiles);
    profiler.Stop();
  }
}

TEST_F(OrvelDebugTest, TheReportIsWrittenOnceByThe6000thFrame) {
  OrvelDebug module = Make(false, true, kWindows);
  module.ProfilerStart();
  for (int i = 1; i < OrvelDebug::kReportFrame; ++i) module.ProfilerUpdate();
  EXPECT_FALSE(fs::exists(report));
  EXPECT_TRUE(profiler.Running());
  Call(module.Global("_PROFILER_UPDATE"), {});
  ASSERT_TRUE(fs::exists(report));
  EXPECT_FALSE(profiler.Running());
  EXPECT_EQ(profiler.Report().rfind("frames=6000 ", 0), 0u);
  fs::remove(report);
  for (int i = 0; i < 10; ++i) module.ProfilerUpdate();  // later calls only count
  EXPECT_EQ(module.Frames(), OrvelDebug::kReportFrame + 10);
  EXPECT_FALSE(fs::exists(report));
  module.ProfilerEnd();  // the end hook writes whenever it is called
  EXPECT_TRUE(fs::exists(report));
}

TEST(OrvelDebugModule, TheFirstLoadFixesTheModule) {
  OrvelDebug& first = OrvelDebug::Load(kWindows);
  OrvelDebug& second = OrvelDebug::Load(kAndroid);
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(first.DebugSwitch(), GLIMMORA_SCRIPT_DEBUG != 0);
  EXPECT_EQ(first.ProfilerSwitch(), GLIMMORA_SCRIPT_PROFILER != 0);
}

}  // namespace
}  // namespace glimmora::core
