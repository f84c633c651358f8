#include "script/script_host.h"

#include <gtest/gtest.h>

#include "core/value/table.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora::script {
namespace {

TEST(ScriptHost, RunsTextAndAnswersItsValue) {
  runtime::OwnedRuntime rt;
  ScriptHost host;
  CompileResult compiled = host.CompileText("test:answer.lua", "return 40 + 2");
  ASSERT_TRUE(compiled.ok()) << compiled.error;
  std::optional<core::Value> result = host.Run(compiled.chunk);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, core::Int(42));
  EXPECT_TRUE(result->isInteger());
}

}  // namespace
}  // namespace glimmora::script
