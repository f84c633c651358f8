/*
 * Compiles a one-line chunk and runs it on a host built without the shared fixture. The runtime is
 * declared before the host, so the host is destroyed first when the test ends.
 */
#include "script/script_host.h"

#include <gtest/gtest.h>

#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "value/table.h"

namespace glimmora::script {
namespace {

TEST(ScriptHost, RunsTextAndAnswersItsValue) {
  glimmora::testing::TestRuntime rt;
  ScriptHost host;
  CompileResult compiled = host.CompileText("test:answer.lua", "return 40 + 2");
  ASSERT_TRUE(compiled.ok()) << compiled.error;
  std::optional<value::Value> result = host.Run(compiled.chunk);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, value::Int(42));
  EXPECT_TRUE(result->isInteger());
}

}  // namespace
}  // namespace glimmora::script
