#pragma once
// What the ML shell, detector and registry tests share: a runtime of their own with its service
// feed, a camera frame, masks, and the host flags set for a scope.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/corelib/log.h"
#include "platform/mlservice/service_feed.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "value/value.h"

namespace glimmora::detection::testing {

// Sets a host flag for the scope and puts the previous value back.
class FlagScope {
 public:
  explicit FlagScope(std::string_view name, bool set = true);
  ~FlagScope();
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  std::string name_;
  value::Value previous_;
};

// A 720 x 1280 RGBA camera frame.
tamrixcore::PixelStreamPtr CameraFrame(int width = 720, int height = 1280);
// A one-channel mask whose pixel i holds i % 251.
tamrixcore::PixelStreamPtr Ramp(int width, int height);

class MlTest : public ::testing::Test {
 protected:
  glimmora::testing::TestRuntime rt;
  corelib::LogCapture logs;
  mlservice::ServiceFeed& feed = rt->Get<mlservice::ServiceFeed>();
  tamrixcore::PixelStreamPtr frame = CameraFrame();
};

}  // namespace glimmora::detection::testing
