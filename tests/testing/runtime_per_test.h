#pragma once
// Every test runs in a runtime of its own. The test main (test_main.cpp) installs this listener: it
// makes a fresh runtime::Runtime current on the test's thread when a test starts and tears it down
// when the test ends, after the fixture is gone. So a fixture or a test body finds
// runtime::Current() ready, installs the layers it needs into it, and leaves nothing behind for the
// next test, whatever order the tests run in (--gtest_shuffle). A test that needs a second runtime
// makes its own (runtime::Runtime and runtime::RuntimeScope).
#include <gtest/gtest.h>

#include <memory>

#include "runtime/runtime.h"

namespace glimmora::testing {

class RuntimePerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    runtime_ = std::make_unique<runtime::OwnedRuntime>();
  }
  void OnTestEnd(const ::testing::TestInfo&) override { runtime_.reset(); }

 private:
  std::unique_ptr<runtime::OwnedRuntime> runtime_;
};

}  // namespace glimmora::testing
