/*
 * Drives a profiler through registering, entering and closing scopes, marking frames, stopping and
 * restarting, and judges the outcome through the text of its report. Scope counts are parsed back
 * out of that text, so the tests rest on its line format as well as on the counting. The second
 * test writes the report to a file and compares it with the one in memory.
 */
#include "platform/corelib/profiler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "testing/temp_dir.h"

namespace glimmora::corelib {
namespace {

// The 7 is the length of " calls=": for "Update calls=3" parsing starts at offset 13, and stoul
// stops at the first non-digit. A scope without a line gives 0, the same as a count of zero.
size_t Calls(const std::string& report, const std::string& scope) {
  std::istringstream lines(report);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind(scope + " calls=", 0) == 0) return std::stoul(line.substr(scope.size() + 7));
  return 0;
}

TEST(OrvelProfiler, CountsScopesAndFramesOnlyWhileRunning) {
  OrvelProfiler profiler;
  const auto update = profiler.RegisterScopeName("Update");
  EXPECT_EQ(profiler.RegisterScopeName("Update"), update);  // one handle per name
  const auto render = profiler.RegisterScopeName("Render");
  EXPECT_NE(render, update);

  profiler.EnterScope(update).ExitScope();  // not running: nothing counted
  profiler.Start();
  for (int i = 0; i < 3; ++i) {
    auto scope = profiler.EnterScope(update);
    scope.ExitScope();
    scope.ExitScope();  // a second close changes nothing
    profiler.MarkFrame();
  }
  { auto scope = profiler.EnterScope(render); }  // closed when it goes
  profiler.Stop();
  profiler.EnterScope(render).ExitScope();

  const std::string report = profiler.Report();
  // The space after the 3 keeps a count such as 30 from matching.
  EXPECT_EQ(report.rfind("frames=3 ", 0), 0u) << report;
  EXPECT_EQ(Calls(report, "Update"), 3u) << report;
  EXPECT_EQ(Calls(report, "Render"), 1u) << report;

  profiler.Start();  // a new run starts from nothing
  EXPECT_EQ(Calls(profiler.Report(), "Update"), 0u);
  EXPECT_TRUE(profiler.Running());
}

TEST(OrvelProfiler, WritesItsReport) {
  testing::TempDir dir;
  OrvelProfiler profiler;
  profiler.Start();
  profiler.MarkFrame();
  profiler.Stop();
  ASSERT_TRUE(profiler.WriteReport(dir / "profiler.txt"));
  std::ifstream in(dir / "profiler.txt");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), profiler.Report());
  EXPECT_FALSE(profiler.WriteReport(dir / "missing/folder/profiler.txt"));
}

}  // namespace
}  // namespace glimmora::corelib
