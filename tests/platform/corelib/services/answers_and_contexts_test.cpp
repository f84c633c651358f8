// Answers and waiting: a service's answers reach their receiver on the script thread, in the order
// they were sent, only when the script delivers them and never inside another delivery; a script
// context that waits for a service pauses (in a suspendable context, while frames go on) or delivers
// answers (on the thread's own stack) until it is resumed, and gives up at the time-out.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/corelib/log.h"
#include "platform/corelib/services/service_context.h"
#include "platform/corelib/services/service_reply.h"
#include "platform/corelib/services/services_system.h"
#include "platform/corelib/suspendable_context.h"
#include "runtime/runtime.h"
#include "test_modules.h"
#include "testing/runtime_per_test.h"

namespace glimmora::corelib {
namespace {
using testing::Int;

// How long a test waits for a service thread before it fails (a stuck test, not a slow machine).
constexpr std::chrono::seconds kPatience{10};

class AnswersTest : public ::testing::Test {
 protected:
  glimmora::testing::TestRuntime rt;
  IServicesSystem& services = rt->Get<IServicesSystem>();
  std::shared_ptr<testing::Gate> gate = std::make_shared<testing::Gate>();
  std::shared_ptr<testing::RecordingReceiver> receiver = std::make_shared<testing::RecordingReceiver>();
  AgentPtr agent = services.MakeAgent(receiver);
  void SetUp() override { testing::RegisterTestModules(services, gate); }
};

TEST_F(AnswersTest, AnswersReachTheReceiverOnTheScriptThreadInCallOrder) {
  auto counter = services.Create("test.counter");
  for (int i = 1; i <= 20; ++i) counter->Call("Answer", {ServiceValue::agent(agent), Int(i), Int(i * 10)});
  counter->Call("Seen").Get();  // every answer has been posted once this is back
  EXPECT_TRUE(receiver->answers.empty()) << "answers wait for the script's delivery";
  EXPECT_EQ(services.PendingAnswers(), 20u);
  EXPECT_EQ(services.DeliverAnswers(), 20u);
  ASSERT_EQ(receiver->answers.size(), 20u);
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(receiver->answers[i - 1].index, i);
    EXPECT_EQ(receiver->answers[i - 1].values, ServiceValues{Int(i * 10)});
    EXPECT_EQ(receiver->answers[i - 1].thread, std::this_thread::get_id());
  }
}

TEST_F(AnswersTest, AnAnswerNeverRunsInsideAnotherDelivery) {
  auto counter = services.Create("test.counter");
  std::vector<std::int64_t> order;
  receiver->onAnswer = [&](const testing::RecordingReceiver::Answer& answer) {
    order.push_back(answer.index);
    EXPECT_EQ(services.DeliverAnswers(), 0u) << "a delivery inside a delivery does nothing";
    order.push_back(-answer.index);
  };
  counter->Call("Answer", {ServiceValue::agent(agent), Int(1), Int(0)});
  counter->Call("Answer", {ServiceValue::agent(agent), Int(2), Int(0)});
  counter->Call("Seen").Get();
  services.DeliverAnswers();
  EXPECT_EQ(order, (std::vector<std::int64_t>{1, -1, 2, -2}));
}

TEST_F(AnswersTest, AnswersToAReceiverThatIsGoneAreDropped) {
  auto counter = services.Create("test.counter");
  counter->Call("Answer", {ServiceValue::agent(agent), Int(1), Int(0)});
  counter->Call("Seen").Get();
  receiver.reset();
  EXPECT_EQ(services.DeliverAnswers(), 1u);  // ran, and found nobody
}

TEST_F(AnswersTest, ASuspendableContextWaitingForAResultPausesWhileFramesGoOn) {
  auto blocker = services.Create("test.blocker");
  ServiceReply reply;
  ServiceValue result;
  SuspendableContext loading([&] {
    reply = blocker->Call("Block");
    result = reply.GetFirst();
  });
  int frames = 0;
  while (loading.Resume()) {
    ++frames;
    services.DeliverAnswers();
    if (frames < 3) continue;
    gate->Open();
    // The next frame finds the answer once the service has given it.
    ASSERT_TRUE(reply.WaitFor(kPatience)) << "the service never answered";
    ASSERT_LE(frames, 3) << "the context did not come back with its answer";
  }
  EXPECT_EQ(frames, 3) << "the frames went on while the context waited";
  EXPECT_EQ(result, ServiceValue::boolean(true));
}

TEST_F(AnswersTest, TheScriptContextResumedByAnAnswerGoesOn) {
  // The pattern of a script that kicks services and suspends until their answers resume it.
  auto counter = services.Create("test.counter");
  std::shared_ptr<Context> resumer;
  receiver->onAnswer = [&](const testing::RecordingReceiver::Answer&) {
    if (receiver->answers.size() == 2) resumer->Resume();
  };
  auto waitForTwoAnswers = [&] {
    counter->Call("Answer", {ServiceValue::agent(agent), Int(1), Int(0)});
    counter->Call("Answer", {ServiceValue::agent(agent), Int(2), Int(0)});
    resumer = Context::GetServiceContext();
    return resumer->Pasue();
  };
  SCOPED_TRACE("on the thread's own stack: the wait delivers the answers");
  EXPECT_TRUE(waitForTwoAnswers());
  EXPECT_EQ(receiver->answers.size(), 2u);

  receiver->answers.clear();
  bool resumed = false;
  SuspendableContext update([&] { resumed = waitForTwoAnswers(); });
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (update.Resume()) {
    // A frame for each answer the service sends: the context is resumed by the second.
    ASSERT_TRUE(services.Inbox()->WaitUntil(deadline)) << "the service's answers never came";
    services.DeliverAnswers();  // what the frame loop does
  }
  EXPECT_TRUE(resumed);
  EXPECT_EQ(receiver->answers.size(), 2u);
}

TEST_F(AnswersTest, AScriptContextNobodyResumesGivesUpAtTheTimeOut) {
  services.SetWaitTimeout(std::chrono::milliseconds(20));
  LogCapture log;
  EXPECT_FALSE(Context::GetServiceContext()->Pasue());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the script context was not resumed within 20 ms"));
  auto early = Context::GetServiceContext();
  early->Resume();
  EXPECT_TRUE(early->Pasue()) << "a Resume that came first is kept";
}

TEST_F(AnswersTest, AContextPausesOnlyWhereItWasTaken) {
  auto outside = Context::GetServiceContext();
  LogCapture log;
  SuspendableContext other([&] { EXPECT_FALSE(outside->Pasue()); });
  other.Resume();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Pasue outside the script context it was taken in"));
}

TEST(AnswersOffThread, NoContextOffTheScriptAndServiceThreads) {
  bool none = false;
  std::thread([&] { none = Context::GetServiceContext() == nullptr; }).join();
  EXPECT_TRUE(none);
}

}  // namespace
}  // namespace glimmora::corelib
