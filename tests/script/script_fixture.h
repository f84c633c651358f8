#pragma once
// A runtime, a log capture and a script host of the test's own, with helpers that compile and run
// script text.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "testing/runtime_per_test.h"
#include "value/value.h"

namespace glimmora::core {
// Test failures show values by kind and text (value_printer.cpp).
void PrintTo(const Value& value, std::ostream* out);
}  // namespace glimmora::core

namespace glimmora::script::testing {

class ScriptTest : public ::testing::Test {
 protected:
  explicit ScriptTest(ScriptLimits limits = {}) : host(limits) {}

  // Compiles and runs text; nothing when either fails (the failure is logged or reported).
  std::optional<value::Value> RunText(std::string_view text, ScriptScope* scope = nullptr,
                                      std::string_view name = "test:script.lua") {
    CompileResult compiled = host.CompileText(name, text);
    EXPECT_TRUE(compiled.ok()) << compiled.error;
    if (!compiled.ok()) return std::nullopt;
    return host.Run(compiled.chunk, scope);
  }
  value::Value Eval(std::string_view text, ScriptScope* scope = nullptr) {
    std::optional<value::Value> result = RunText(text, scope);
    EXPECT_TRUE(result.has_value()) << text;
    return result.value_or(value::Value());
  }

  glimmora::testing::TestRuntime rt;
  corelib::LogCapture log;
  ScriptHost host;
};

}  // namespace glimmora::script::testing
