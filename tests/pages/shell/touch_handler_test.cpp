// A page's touch operation: the handler gets the record it was called with; a call without one is
// one error naming the page, and no handler runs.
#include <gtest/gtest.h>

#include <memory>

#include "pages/shell/touch_handler.h"
#include "platform/corelib/log.h"
#include "testing/runtime_per_test.h"

namespace glimmora::pages::shell {
namespace {

TEST(TouchHandler, ARecordReachesTheHandlerAndNoRecordIsOneErrorNamingThePage) {
  auto record = std::make_shared<tamrixcore::TouchInfo>();
  record->AddPoint(tamrixcore::TouchInfo::TT_PRESS, 1, {2.0f, 3.0f});
  const struct {
    std::shared_ptr<tamrixcore::TouchInfo> touch;
    int handled;
    std::size_t errors;
  } cases[] = {{record, 1, 0}, {nullptr, 0, 1}};
  for (const auto& c : cases) {
    corelib::LogCapture log;
    int handled = 0;
    const tamrixcore::TouchInfo* seen = nullptr;  // stays null when no handler runs
    const auto handler = TouchHandler("spine: ", [&](const tamrixcore::TouchInfo& touch) {
      ++handled;
      seen = &touch;
    });
    handler(c.touch);
    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(seen, c.touch.get());
    EXPECT_EQ(log.Count("spine: OnTouch needs a touch record"), c.errors);
  }
}

}  // namespace
}  // namespace glimmora::pages::shell
