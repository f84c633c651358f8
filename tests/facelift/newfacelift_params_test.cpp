// The five-coefficient face lift's parameter file: the shipped file sets both modules up, a lone lip
// number becomes its list, and a file that cannot be read leaves the modules off with a log line.
#include "facelift/newfacelift_params.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/json/orvel_json.h"
#include "facelift/defined_dovra.h"
#include "facelift/mouth_scale.h"
#include "facelift/nose_shin.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::facelift {
namespace {

// WriteFile names its file after the running test, so different tests do not overwrite each
// other's, but a second call within one test would replace the first file. The path is remembered
// for TearDown to remove.
class NewFaceLiftParamsTest : public ::testing::Test {
 protected:
  std::string WriteFile(const std::string& text) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    path_ = std::filesystem::temp_directory_path() / ("glimmora_params_" + name + ".json");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // loader opens the file.
    std::ofstream(path_) << text;
    return path_.string();
  }
  void TearDown() override {
    // The path is empty when the test wrote no file, as with the shipped one.
    if (!path_.empty()) std::filesystem::remove(path_);
  }
  runtime::Runtime& rt = runtime::Current();
  core::OrvelJson& json = rt.Get<core::OrvelJson>();

 private:
  std::filesystem::path path_;
};

TEST_F(NewFaceLiftParamsTest, TheShippedFileSetsUpBothModules) {
  // Capturing starts before the load, so errors from reading the file count as well as those from
  // the modules' set-up.
  corelib::LogCapture log;
  const value::Value config = LoadNewFaceLiftParams(json);
  ASSERT_TRUE(config.isTable());
  NoseShin nose(rt);
  MouthScale mouth(rt);
  ShaderParams record;
  // The casts give the list a single element type. Both modules read the same configuration and
  // write into one record.
  for (WarpModule* module : {static_cast<WarpModule*>(&nose), static_cast<WarpModule*>(&mouth)}) {
    module->_InitParams(defined_dovra());
    module->SetParams(config, record);
  }
  EXPECT_EQ(nose.lens.size(), 4u);
  EXPECT_EQ(mouth.lens.size(), 1u);
  for (const auto& line : log.Lines()) EXPECT_NE(line.level, corelib::LogLevel::Error) << line.text;
}

// The loader replaces the number in the table itself: 0.4 becomes 0, 0.4, 0.4, 1, 1. The absent
// sixth element fixes the length at five, and LipGrowth still yields 0.4.
TEST_F(NewFaceLiftParamsTest, ALoneLipNumberBecomesItsList) {
  const value::Value config = LoadNewFaceLiftParams(json, WriteFile(R"({"LipParam": 0.4})"));
  const value::Table* lip = config.tablePointer()->rawget("LipParam").tablePointer();
  ASSERT_TRUE(lip);
  const double expected[] = {0, 0.4, 0.4, 1, 1};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(*lip->rawget(i + 1).asNumber(), expected[i]) << i;
  EXPECT_TRUE(lip->rawget(6).isAbsent());
  EXPECT_DOUBLE_EQ(*LipGrowth(config), 0.4);
}

TEST_F(NewFaceLiftParamsTest, AnUnreadableFileIsLoggedAndGivesAnEmptyTable) {
  // Covers two kinds of failure: a file that does not exist and one whose JSON breaks off inside
  // an array.
  for (const std::string& path : {std::string("/nonexistent/params_dovra.json"), WriteFile("[1, 2")}) {
    // A new capture for each path keeps the first path's error from satisfying the check for the
    // second.
    corelib::LogCapture log;
    const value::Value config = LoadNewFaceLiftParams(json, path);
    // Callers get a table even on failure, so looking up a key finds it absent.
    ASSERT_TRUE(config.isTable()) << path;
    EXPECT_TRUE(config.tablePointer()->rawget("noseparam").isAbsent());
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "newfacelift")) << path;
  }
}

}  // namespace
}  // namespace glimmora::facelift
