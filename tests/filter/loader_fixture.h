#pragma once
// A package folder of a test's own (config.json and script files) and the loaders over the test's
// runtime, with the log captured.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "feature/feature_module.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "testing/temp_dir.h"

namespace glimmora::filter {

class LoaderTest : public ::testing::Test {
 protected:
  runtime::Runtime& Runtime() { return runtime::Current(); }
  corelib::IFileSystem& Files() { return Runtime().Get<corelib::IFileSystem>(); }
  script::ScriptHost& Host() { return Runtime().Get<script::ScriptHost>(); }

  // Writes a file of the package and answers its full path.
  std::string Write(const std::string& relative, const std::string& text) {
    return package.Write(relative, text);
  }
  std::string Config(const std::string& json) { return Write("config.json", json); }
  static feature::FeatureSetup Layer(const std::string& name) {
    feature::FeatureSetup setup;
    setup.layer = name;
    return setup;
  }

  // A failed test shows what was logged.
  void TearDown() override {
    if (!HasFailure()) return;
    for (const auto& line : log.Lines())
      std::fprintf(stderr, "log %s: %s\n", std::string(corelib::LogLevelName(line.level)).c_str(),
                   line.text.c_str());
  }

  testing::TempDir package;
  corelib::LogCapture log;
};

// A script yielding an object that logs every call it gets ("<tag> <operation> <first argument>").
inline std::string RecordingScript(const std::string& tag, const std::string& extra = "") {
  return "local o = {}\n"
         "local function say(op, v) LOG('" +
         tag +
         " ' .. op .. ' ' .. tostring(v)) end\n"
         "function o:Initialize(a, b) say('Initialize', a) self.config = b end\n"
         "function o:Update(dt) say('Update', dt) end\n"
         "function o:SetShow(show) say('SetShow', show) end\n"
         "function o:SetPostEffectStrength(s) say('SetPostEffectStrength', s) end\n"
         "function o:Exit() say('Exit', nil) end\n" +
         extra + "return o\n";
}

}  // namespace glimmora::filter
