// The services system: calls through a proxy run in order on a service thread with state of their
// own, results come back to whoever asks, services run side by side, a failing job answers absent,
// and every wait ends (answer, failure or time-out).
#include <gtest/gtest.h>

#include <thread>

#include "platform/corelib/log.h"
#include "platform/corelib/services/services_system.h"
#include "runtime/runtime.h"
#include "test_modules.h"
#include "testing/runtime_per_test.h"

namespace glimmora::corelib {
namespace {
using testing::Int;

// Members are built in declaration order, so rt has to stay above services, a reference taken out
// of it. The registered blocker factory holds the gate too, so the gate lives on when the fixture
// lets go of its own pointer.
class ServicesTest : public ::testing::Test {
 protected:
  glimmora::testing::TestRuntime rt;
  IServicesSystem& services = rt->Get<IServicesSystem>();
  std::shared_ptr<testing::Gate> gate = std::make_shared<testing::Gate>();
  void SetUp() override { testing::RegisterTestModules(services, gate); }
};

TEST_F(ServicesTest, CallsThroughOneProxyRunInOrderAndAnswerTheirResults) {
  auto counter = services.Create("test.counter");
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->ModuleName(), "test.counter");
  std::vector<ServiceReply> replies;
  for (int i = 1; i <= 50; ++i) replies.push_back(counter->Call("Add", {Int(i)}));
  // The last reply settles after every earlier call ran, so all of them are there once it is.
  EXPECT_EQ(replies.back().GetFirst(), Int(50 * 51 / 2));
  for (int i = 1; i <= 50; ++i) {
    ASSERT_TRUE(replies[i - 1].Ready());
    // Each answer is the running total at that call, so call 3 must give 1 + 2 + 3 = 6. An Add
    // that ran out of turn would show up in one of these sums, even though the last total, 1275,
    // would stay the same.
    EXPECT_EQ(replies[i - 1].GetFirst(), Int(i * (i + 1) / 2)) << "call " << i;
  }
  ServiceValues expected;
  for (int i = 1; i <= 50; ++i) expected.push_back(Int(i));
  EXPECT_EQ(counter->Call("Seen").GetFirst(), ServiceValue::list(expected));
}

TEST_F(ServicesTest, EveryCreateMakesAServiceWithStateOfItsOwn) {
  auto a = services.Create("test.counter");
  auto b = services.Create("test.counter");
  a->Call("Add", {Int(5)});
  // A total shared by the two services could make this 6. The last call on a gives 5 + 1 = 6
  // without waiting for its first Add, because calls through one proxy keep their order.
  EXPECT_EQ(b->Call("Add", {Int(1)}).GetFirst(), Int(1));
  EXPECT_EQ(a->Call("Add", {Int(1)}).GetFirst(), Int(6));
}

TEST_F(ServicesTest, ServicesRunOnServiceThreadsSideBySide) {
  // This has to come before the first Create, since the count is refused once the threads run.
  ASSERT_TRUE(services.SetThreadCount(2));
  auto blocker = services.Create("test.blocker");
  auto counter = services.Create("test.counter");
  ServiceReply blocked = blocker->Call("Block");
  // The counter lives on the other thread, so it answers while the blocker's thread waits.
  const ServiceValue thread = counter->Call("Thread").GetFirst();
  // The gate is still shut here. On a shared thread the counter's call would have sat behind Block
  // until the gate's own ten-second wait gave up, and blocked would be settled by now.
  EXPECT_FALSE(blocked.Ready());
  // Counter's Thread answers the same hash with the same cast, so the values can be compared; a
  // difference shows that the job did not run on the test's thread.
  EXPECT_NE(thread, Int(static_cast<std::int64_t>(std::hash<std::thread::id>()(std::this_thread::get_id()))));
  gate->Open();
  EXPECT_EQ(blocked.GetFirst(), ServiceValue::boolean(true));
  EXPECT_EQ(services.GetThreadCount(), 2);
}

TEST_F(ServicesTest, TheThreadCountIsFixedOnceTheThreadsRun) {
  EXPECT_GE(services.GetThreadCount(), 1);
  LogCapture log;
  EXPECT_FALSE(services.SetThreadCount(0));
  ASSERT_TRUE(services.SetThreadCount(3));
  // The proxy is dropped at once; the call is here because creating a service starts the threads,
  // which freezes the count at 3.
  services.Create("test.counter");
  EXPECT_FALSE(services.SetThreadCount(2));
  EXPECT_EQ(services.GetThreadCount(), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot change once the service threads run"));
}

TEST_F(ServicesTest, AJobThatThrowsIsLoggedAndItsWaiterGetsAnAbsentAnswer) {
  LogCapture log;
  auto counter = services.Create("test.counter");
  // Neither failure is thrown at the caller: Get returns an empty list and Failed tells it apart
  // from a call that simply answers nothing. The log capture is set up before the calls because
  // the errors are logged while the jobs run.
  ServiceReply broken = counter->Call("Throw");
  ServiceReply unknown = counter->Call("NoSuchOperation");
  EXPECT_TRUE(broken.Get().empty());
  EXPECT_TRUE(broken.Failed());
  EXPECT_TRUE(unknown.Get().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "test.counter.Throw failed: the job broke"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "test.counter.NoSuchOperation failed: no operation named"));
  // The service goes on with its next calls.
  EXPECT_EQ(counter->Call("Add", {Int(2)}).GetFirst(), Int(2));
}

TEST_F(ServicesTest, AnUnknownModuleMakesNoService) {
  LogCapture log;
  EXPECT_EQ(services.Create("test.nothing"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no service module is named test.nothing"));
  // SetUp has already registered this name, so the second registration returns false.
  EXPECT_FALSE(services.RegisterModule("test.counter", [] { return std::make_unique<testing::Counter>(); }))
      << "the first registration of a name stays";
}

TEST_F(ServicesTest, AReplyNobodySettlesTimesOutWithALoggedError) {
  // The 30 ms is far shorter than the ten seconds Block waits at its gate, so the reply's wait is
  // the one that ends first. Giving up ends only the wait and not the call, which is why the same
  // reply can still settle after the gate opens.
  services.SetWaitTimeout(std::chrono::milliseconds(30));
  auto blocker = services.Create("test.blocker");
  LogCapture log;
  ServiceReply blocked = blocker->Call("Block");
  EXPECT_TRUE(blocked.Get().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "test.blocker.Block: no answer within 30 ms"));
  gate->Open();
  EXPECT_TRUE(blocked.WaitFor(std::chrono::seconds(10))) << "the late outcome still arrives";
}

TEST_F(ServicesTest, ASuspendedCallLetsTheNextCallsRunAndIsResumedByOne) {
  auto mailbox = services.Create("test.mailbox");
  // Both pops run before the push and find no item, so each leaves a waiter and pauses, which
  // frees the service for the next call. Push "a" stores 7, resumes the waiter for "a" and puts
  // the one for "b" back in the list.
  ServiceReply popped = mailbox->Call("Pop", {testing::Text("a")});
  ServiceReply other = mailbox->Call("Pop", {testing::Text("b")});
  ServiceReply pushed = mailbox->Call("Push", {testing::Text("a"), Int(7)});
  EXPECT_EQ(pushed.GetFirst(), ServiceValue::boolean(true)) << "the push ran while both pops waited";
  EXPECT_EQ(popped.GetFirst(), Int(7));
  EXPECT_FALSE(other.Ready()) << "a waiter for another key stays suspended";
  mailbox->Call("Push", {testing::Text("b"), Int(8)});
  EXPECT_EQ(other.GetFirst(), Int(8));
}

TEST_F(ServicesTest, ASuspendedCallNobodyResumesEndsAtTheTimeOut) {
  services.SetWaitTimeout(std::chrono::milliseconds(30));
  auto mailbox = services.Create("test.mailbox");
  LogCapture log;
  ServiceReply popped = mailbox->Call("Pop", {testing::Text("never")});
  // The explicit ten seconds matter: a plain Get would give up after the same 30 ms and could do
  // so before the suspended call does. Once the pause returns false, Pop answers an empty list,
  // which settles the reply.
  ASSERT_TRUE(popped.WaitFor(std::chrono::seconds(10)));
  EXPECT_TRUE(popped.Get().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "test.mailbox.Pop was not resumed within 30 ms"));
}

// The count of calls in flight: queued and running calls count, a call suspended on someone else
// does not, and a waiter for "an answer or nothing in flight" wakes when the last call ends.
TEST_F(ServicesTest, CallsInFlightAreCountedUntilTheyEndOrWaitOnSomeoneElse) {
  EXPECT_TRUE(services.Idle());
  auto blocker = services.Create("test.blocker");
  ServiceReply blocked = blocker->Call("Block");
  // Both calls wait at the same gate, which stays open once opened, so the second passes without a
  // further Open.
  ServiceReply queued = blocker->Call("Block");
  EXPECT_EQ(services.JobsInFlight(), 2u) << "one running, one queued behind it";
  EXPECT_FALSE(services.Idle());
  // The delay gives the main thread time to be waiting already when the calls end. The five-second
  // bound below then tells a real wake-up from the ten-second deadline running out.
  std::thread opener([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    gate->Open();
  });
  const auto before = std::chrono::steady_clock::now();
  services.WaitForAnswerOrIdle(before + std::chrono::seconds(10));
  opener.join();
  EXPECT_EQ(services.JobsInFlight(), 0u);
  EXPECT_TRUE(services.Idle());
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5)) << "woken, not timed out";
  EXPECT_TRUE(blocked.Ready() && queued.Ready());

  auto mailbox = services.Create("test.mailbox");
  ServiceReply popped = mailbox->Call("Pop", {testing::Text("k")});
  // The push uses another key, so it leaves the pop suspended. Its settled reply shows that the
  // pop, which was queued earlier, has already run as far as its pause; without this step the
  // count could still include it.
  ASSERT_TRUE(mailbox->Call("Push", {testing::Text("other"), Int(1)}).WaitFor(std::chrono::seconds(10)));
  services.WaitForAnswerOrIdle(std::chrono::steady_clock::now() + std::chrono::seconds(10));
  EXPECT_FALSE(popped.Ready());
  EXPECT_EQ(services.JobsInFlight(), 0u) << "the pop waits for a push: it is not in flight";
  mailbox->Call("Push", {testing::Text("k"), Int(3)});
  EXPECT_EQ(popped.GetFirst(), Int(3));
  services.WaitForAnswerOrIdle(std::chrono::steady_clock::now() + std::chrono::seconds(10));
  EXPECT_EQ(services.JobsInFlight(), 0u);
}

// The replies are declared outside the inner block so that they can be read after the runtime is
// gone. With a single thread, the pop suspends, Block then holds the thread, and the push has to
// queue behind it.
TEST(ServicesTeardown, EndingTheRuntimeStopsItsServicesAndFailsWhatWasLeft) {
  ServiceReply suspended, queued;
  auto gate = std::make_shared<testing::Gate>();
  {
    glimmora::testing::TestRuntime rt;
    auto& services = rt->Get<IServicesSystem>();
    testing::RegisterTestModules(services, gate);
    ASSERT_TRUE(services.SetThreadCount(1));
    auto mailbox = services.Create("test.mailbox");
    auto blocker = services.Create("test.blocker");
    suspended = mailbox->Call("Pop", {testing::Text("never")});
    blocker->Call("Block");
    queued = mailbox->Call("Push", {testing::Text("x"), Int(1)});
    gate->Open();  // the blocking call ends; the thread then stops at the runtime's end
  }
  ASSERT_TRUE(suspended.Ready());
  EXPECT_TRUE(suspended.Failed());
  // Only Ready is checked: once the gate opens, the push may still run before the thread stops, or
  // may be failed by the shutdown. The pop has no such choice, since no push brings its key.
  ASSERT_TRUE(queued.Ready());
}

// The proxy outlives the runtime that made it. A late call must neither block nor throw: it
// returns a reply that has already failed, and logs which call was refused. The first Add shows
// that the same proxy worked while its runtime was alive.
TEST(ServicesTeardown, AProxyKeptPastItsRuntimeRefusesCalls) {
  ServiceProxyPtr kept;
  {
    glimmora::testing::TestRuntime rt;
    auto& services = rt->Get<IServicesSystem>();
    testing::RegisterTestModules(services);
    kept = services.Create("test.counter");
    EXPECT_EQ(kept->Call("Add", {Int(1)}).GetFirst(), Int(1));
  }
  LogCapture log;
  ServiceReply late = kept->Call("Add", {Int(1)});
  EXPECT_TRUE(late.Failed());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the services have stopped; test.counter.Add is not run"));
}

}  // namespace
}  // namespace glimmora::corelib
