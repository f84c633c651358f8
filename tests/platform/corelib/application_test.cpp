// The core library's application control: Abort ends the application once, and the host hears of it.
#include <gtest/gtest.h>

#include "platform/corelib/application.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"

namespace glimmora::corelib {
namespace {

TEST(Application, AbortEndsTheApplicationOnceAndTheHostHearsOfIt) {
  IApplication& application = runtime::Current().Get<IApplication>();
  int heard = 0;
  // The handler holds a reference to the local counter, so it may only run while this test does.
  application.SetAbortHandler([&heard] { ++heard; });
  EXPECT_FALSE(application.Aborted());
  LogCapture log;
  application.Abort();
  // The repeated request must neither call the handler nor log again, which the two counts of one
  // confirm.
  application.Abort();
  EXPECT_EQ(heard, 1) << "ended once";
  EXPECT_TRUE(application.Aborted());
  EXPECT_EQ(log.Count("the application is asked to end"), 1u);
}

// Without a handler the request still takes effect: the aborted state is set, and the log line is
// the only notice given.
TEST(Application, WithoutAHostTheRequestIsLogged) {
  IApplication& application = runtime::Current().Get<IApplication>();
  LogCapture log;
  application.Abort();
  EXPECT_TRUE(application.Aborted());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "the application is asked to end; no host listens"));
}

}  // namespace
}  // namespace glimmora::corelib
