// Suspendable contexts: pausing hands control back to the resumer, resuming goes on where the body
// stopped, contexts nest, errors come out of Resume, and an unfinished context unwinds its stack.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/corelib/log.h"
#include "platform/corelib/suspendable_context.h"

namespace glimmora::corelib {
namespace {

// Resume returns true when the body paused and false when it ended, so two pauses take three
// calls: "a", then "b", then "c" with false. A fourth call returns false and adds nothing to the
// trace.
TEST(SuspendableContext, PauseGoesBackToTheResumerAndResumeGoesOn) {
  std::vector<std::string> trace;
  SuspendableContext context([&] {
    trace.push_back("a");
    EXPECT_TRUE(SuspendableContext::Pause());
    trace.push_back("b");
    EXPECT_TRUE(SuspendableContext::Pause());
    trace.push_back("c");
  });
  EXPECT_EQ(SuspendableContext::Current(), nullptr);
  EXPECT_TRUE(context.Resume());
  trace.push_back("frame 1");
  EXPECT_TRUE(context.Resume());
  trace.push_back("frame 2");
  EXPECT_FALSE(context.Resume()) << "the body ended";
  EXPECT_TRUE(context.Finished());
  EXPECT_FALSE(context.Resume()) << "an ended context stays ended";
  EXPECT_EQ(context.PauseCount(), 2u);
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "frame 1", "b", "frame 2", "c"}));
}

TEST(SuspendableContext, PauseOutsideAnyContextDoesNothing) {
  EXPECT_FALSE(SuspendableContext::Pause());
}

// The inner context is resumed from within the outer one, so its pause returns to the outer body
// and not to the test. Current must then name the outer context again, or the outer's own Pause
// would act on the wrong one.
TEST(SuspendableContext, NestedContextsPauseIntoTheirOwnResumer) {
  std::vector<std::string> trace;
  SuspendableContext* outerSeen = nullptr;
  SuspendableContext inner([&] {
    trace.push_back("inner 1");
    SuspendableContext::Pause();
    trace.push_back("inner 2");
  });
  SuspendableContext outer([&] {
    outerSeen = SuspendableContext::Current();
    EXPECT_TRUE(inner.Resume());
    trace.push_back("outer after inner pause");
    EXPECT_EQ(SuspendableContext::Current(), outerSeen);
    SuspendableContext::Pause();
    EXPECT_FALSE(inner.Resume());
    trace.push_back("outer end");
  });
  EXPECT_TRUE(outer.Resume());
  EXPECT_EQ(outerSeen, &outer);
  EXPECT_FALSE(outer.Resume());
  EXPECT_EQ(trace, (std::vector<std::string>{"inner 1", "outer after inner pause", "inner 2", "outer end"}));
}

TEST(SuspendableContext, ResumingARunningContextIsRefused) {
  SuspendableContext* self = nullptr;
  bool answer = true;
  LogCapture log;
  SuspendableContext context([&] {
    self = SuspendableContext::Current();
    answer = self->Resume();
  });
  // False here means that the body ran to its end: the refused inner Resume returns false to the
  // body and does not disturb it.
  EXPECT_FALSE(context.Resume());
  EXPECT_FALSE(answer);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be resumed again"));
}

// The throw comes after a pause, so the error has to pass from the context's own stack to whoever
// made the second Resume. The context then counts as finished and is no longer current.
TEST(SuspendableContext, AnErrorOfTheBodyComesOutOfResume) {
  SuspendableContext context([] {
    SuspendableContext::Pause();
    throw std::runtime_error("broken");
  });
  EXPECT_TRUE(context.Resume());
  EXPECT_THROW(context.Resume(), std::runtime_error);
  EXPECT_TRUE(context.Finished());
  EXPECT_EQ(SuspendableContext::Current(), nullptr);
}

TEST(SuspendableContext, DestroyingAPausedContextUnwindsItsStack) {
  struct Mark {
    bool& flag;
    ~Mark() { flag = true; }
  };
  // Both flags live outside the inner block, so they can be read after the context is destroyed.
  // Mark sits on the paused stack, and its destructor can set unwound only if that stack is really
  // unwound.
  bool unwound = false, ranOn = false;
  {
    SuspendableContext context([&] {
      Mark mark{unwound};
      SuspendableContext::Pause();
      ranOn = true;
    });
    EXPECT_TRUE(context.Resume());
    EXPECT_FALSE(unwound);
  }
  EXPECT_TRUE(unwound) << "the frames of the paused body are destroyed";
  EXPECT_FALSE(ranOn) << "the rest of the body does not run";
}

TEST(SuspendableContext, DeepWorkFitsTheDefaultStack) {
  // About the depth of a deeply nested bundle (hundreds of nested records) with room to spare.
  std::function<int(int)> down = [&](int n) {
    volatile char frame[512];
    frame[0] = static_cast<char>(n);
    return n == 0 ? frame[0] : down(n - 1) + 1;
  };
  int result = -1;
  SuspendableContext context([&] { result = down(1000); });
  EXPECT_FALSE(context.Resume());
  EXPECT_EQ(result, 1000);
}

}  // namespace
}  // namespace glimmora::corelib
