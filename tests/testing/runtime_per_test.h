#pragma once
// Every test runs in a runtime of its own. The test main (test_main.cpp) installs this listener: it
// makes a fresh runtime::Runtime current on the test's thread when a test starts, installs into it
// the libraries the test executable names (InstallTestRuntime, written for each executable from its
// glimmora_test line in tests/CMakeLists.txt) and tears it down when the test ends, after the
// fixture is gone. So a fixture or a test body finds runtime::Current() ready with its libraries
// installed, and leaves nothing behind for the next test, whatever order the tests run in
// (--gtest_shuffle). A test that needs a second
// runtime makes its own (runtime::Runtime and runtime::RuntimeScope) and installs into it what it
// needs (InstallTestRuntime, or runtime.Install of the library it wants, with what that builds on).
#include <gtest/gtest.h>

#include <memory>

#include "runtime/runtime.h"

namespace glimmora::testing {

// The libraries every test of this executable finds installed, in build order.
void InstallTestRuntime(runtime::Runtime& runtime);

// A runtime of a test's own (beside the one the test main made), current while it lives, with this
// executable's libraries installed.
class TestRuntime : public runtime::OwnedRuntime {
 public:
  TestRuntime() { InstallTestRuntime(**this); }
};

class RuntimePerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    runtime_ = std::make_unique<runtime::OwnedRuntime>();
    InstallTestRuntime(**runtime_);
  }
  void OnTestEnd(const ::testing::TestInfo&) override { runtime_.reset(); }

 private:
  std::unique_ptr<runtime::OwnedRuntime> runtime_;
};

}  // namespace glimmora::testing
