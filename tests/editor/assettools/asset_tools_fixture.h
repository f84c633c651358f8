#pragma once
// An editor-mode runtime of its own with the asset tools, over a project folder (proj:) of the test's
// own. The editor's tool modules mattool, mat and fileutility are wrapped so that every call is
// recorded (module.operation and its arguments) before the editor's own operation runs; errors of the
// log are kept.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/behavior/behavior_loader.h"
#include "core/global_flags.h"
#include "core/install.h"
#include "editor/assettools/install.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "testing/temp_dir.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::editor::assettools {

struct ToolCall {
  std::string operation;  // "mattool.CreateMat"
  value::Values args;
};

class AssetTools : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime_->Install(core::kLibrary);
    core::HostFlags flags;
    flags.editor = true;
    core::SetFlags(flags);
    runtime_->Install(kLibrary);
    runtime_->Get<corelib::IFileSystem>().SetRoot("proj:", dir_.path().string());
    runtime_->Get<corelib::ILogSystem>().SetSink([this](corelib::LogLevel level, std::string_view text) {
      if (level == corelib::LogLevel::Error) errors.emplace_back(text);
    });
    for (const char* module : {"mattool", "mat", "fileutility"}) Record(module);
  }

  // The calls of one operation, in order.
  std::vector<ToolCall> Calls(const std::string& operation) const {
    std::vector<ToolCall> found;
    for (const ToolCall& call : calls)
      if (call.operation == operation) found.push_back(call);
    return found;
  }
  int ErrorsHolding(const std::string& text) const {
    int n = 0;
    for (const std::string& e : errors) n += e.find(text) != std::string::npos;
    return n;
  }

  std::string Write(const std::string& relative, const std::string& text) {
    return dir_.Write(relative, text);
  }
  std::string Full(const std::string& relative) const { return (dir_.path() / relative).string(); }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  script::ScriptHost& host() { return runtime_->Get<script::ScriptHost>(); }

  std::vector<ToolCall> calls;
  std::vector<std::string> errors;
  runtime::OwnedRuntime runtime_;
  glimmora::testing::TempDir dir_;

 private:
  void Record(const char* module) {
    const value::Value original = host().Module(module);
    const value::Table* table = original.tablePointer();
    ASSERT_TRUE(table) << module;
    value::TablePtr wrapper = value::Table::Make();
    for (const auto& [key, function] : *table) {
      const std::string name = std::string(module) + "." + *key.asString();
      wrapper->rawset(
          key, value::Value(value::MakeFunction(name, [this, name, function](const value::Values& args) {
            calls.push_back({name, args});
            return value::Call(function, args);
          })));
    }
    host().RegisterModule(module, value::Value(wrapper));
  }
};

}  // namespace glimmora::editor::assettools
