// The transaction centre: requests recorded before they are forwarded, answers matched by id,
// time-outs per update, weakly held waiters, and every operation re-entered from inside the calls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "blueprint_events/transaction_center.h"
#include "platform/corelib/log.h"

namespace glimmora::blueprint_events {
namespace {

// A waiter that records its calls and answers what the test sets; hooks run inside the calls.
struct Waiter : TransactionWaiter {
  // Sums the milliseconds of the updates and compares them with the waiter's own limit. With a
  // limit of 100, two updates of 50 give false and then true; a limit of 0 means that it does not
  // time out.
  bool _IsTimeOut(double elapsedMs) override {
    elapsed += elapsedMs;
    // Runs before the result is computed, so a test can change the centre while its update pass is
    // waiting for this answer.
    if (onTimeOutCheck) onTimeOutCheck();
    return timeoutAfterMs > 0 && elapsed >= timeoutAfterMs;
  }
  void _TimeOut() override { ++timeouts; }
  bool _Ready(const std::string& json) override {
    // The answer is stored before the hook runs, and keep is read after it, so a hook can still
    // decide whether the transaction persists. Returning true leaves it pending for further
    // answers.
    answers.push_back(json);
    if (onReady) onReady();
    return keep;
  }
  double elapsed = 0, timeoutAfterMs = 0;
  bool keep = false;
  int timeouts = 0;
  std::vector<std::string> answers;
  std::function<void()> onReady, onTimeOutCheck;
};

// One call of the sink. The members are filled by position, so their order must stay that of the
// braces in InstallSink.
struct Forwarded {
  std::int64_t type, id;
  double timeoutMs;
  std::string json;
};

class TransactionCenterTest : public ::testing::Test {
 protected:
  // Not part of a common set-up, because one test needs a centre without a sink. The flag is read
  // on each request, so it may be set before or after this call.
  void InstallSink() {
    centre.SetOnRequest([this](std::int64_t type, std::int64_t id, double ms, const std::string& json) {
      sent.push_back({type, id, ms, json});
      // Answers while Request is still running, as a synchronous host would; the entry is added to
      // sent first, so it is there even then.
      if (answerAtOnce) centre.Response(type, id, "{\"at\":\"once\"}");
    });
  }
  TransactionCenter centre;
  std::vector<Forwarded> sent;
  bool answerAtOnce = false;
  corelib::LogCapture log;
};

TEST_F(TransactionCenterTest, ARequestIsRecordedForwardedAndAnsweredById) {
  InstallSink();
  auto waiter = std::make_shared<Waiter>();
  EXPECT_TRUE(centre.IsValid(7, waiter));
  // Mind the argument order: Request takes the id before the type, while Response and the sink
  // take the type before the id. Here 7 is the id and 2 the type.
  centre.Request(waiter, 7, 2, 3000, "{\"q\":1}");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, 2);
  EXPECT_EQ(sent[0].id, 7);
  EXPECT_EQ(sent[0].timeoutMs, 3000);
  EXPECT_EQ(sent[0].json, "{\"q\":1}");
  EXPECT_TRUE(centre.HasTransaction(7));
  EXPECT_TRUE(centre.HasPendingWork(waiter));
  // The same query was true before the request: an id is valid for a new request as long as
  // nothing is pending under it.
  EXPECT_FALSE(centre.IsValid(7, waiter));
  centre.Response(2, 7, "{\"a\":2}");
  EXPECT_EQ(waiter->answers, std::vector<std::string>{"{\"a\":2}"});
  EXPECT_FALSE(centre.HasTransaction(7));
  EXPECT_FALSE(centre.HasPendingWork(waiter));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "TransactionCenter Clear ... 7"));
}

TEST_F(TransactionCenterTest, ASecondRequestUnderAPendingIdIsRefused) {
  InstallSink();
  auto first = std::make_shared<Waiter>(), second = std::make_shared<Waiter>();
  centre.Request(first, 7, 2, 100, "a");
  // The type differs, yet the id alone decides. The refusal comes before forwarding, so the sink
  // has seen one request and the second waiter is not recorded.
  centre.Request(second, 7, 3, 100, "b");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "it's not allowed to request twice until response"));
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_FALSE(centre.HasPendingWork(second));
  centre.Response(2, 7, "x");
  EXPECT_EQ(first->answers.size(), 1u);
  EXPECT_TRUE(second->answers.empty());
}

TEST_F(TransactionCenterTest, WithoutASinkTheRequestIsLostButStaysPending) {
  auto waiter = std::make_shared<Waiter>();
  centre.Request(waiter, 1, 2, 100, "a");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "lost request"));
  EXPECT_TRUE(centre.HasTransaction(1));
  centre.Response(2, 1, "late");  // an answer that still comes finds it
  EXPECT_EQ(waiter->answers, std::vector<std::string>{"late"});
}

TEST_F(TransactionCenterTest, AHostAnsweringFromInsideTheSinkFindsTheTransaction) {
  answerAtOnce = true;
  InstallSink();
  auto waiter = std::make_shared<Waiter>();
  centre.Request(waiter, 4, 6, 100, "{}");
  EXPECT_EQ(waiter->answers, std::vector<std::string>{"{\"at\":\"once\"}"});
  EXPECT_FALSE(centre.HasTransaction(4));
  // The centre must record the transaction before it calls the sink; in the reverse order the
  // immediate answer would find no waiter and be dropped.
  EXPECT_FALSE(log.Contains("drop transaction"));
}

TEST_F(TransactionCenterTest, APersistingWaiterReceivesEveryAnswerUnderItsId) {
  InstallSink();
  auto waiter = std::make_shared<Waiter>();
  waiter->keep = true;
  centre.Request(waiter, 9, 8, 100, "{}");
  centre.Response(8, 9, "one");
  centre.Response(8, 9, "two");
  EXPECT_EQ(waiter->answers, (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(log.Count("persist transaction 8,9"), 2u);
  // The waiter decides anew with each answer: two were kept and logged, and the third ends the
  // transaction.
  waiter->keep = false;
  centre.Response(8, 9, "last");
  EXPECT_FALSE(centre.HasTransaction(9));
}

TEST_F(TransactionCenterTest, AnAnswerNobodyWaitsForIsDroppedWithAWarning) {
  InstallSink();
  centre.Response(2, 42, "{\"x\":1}");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "drop transaction 2,42,{\"x\":1}"));
}

TEST_F(TransactionCenterTest, UpdateTimesOutInMillisecondsAndALateAnswerIsDropped) {
  InstallSink();
  auto waiter = std::make_shared<Waiter>();
  waiter->timeoutAfterMs = 100;
  centre.Request(waiter, 3, 2, 100, "{}");
  // Update takes seconds and hands milliseconds to the waiter, so 0.05 arrives as 50. The second
  // call reaches the limit of 100 exactly, which already counts as a time-out.
  centre.Update(0.05);
  EXPECT_DOUBLE_EQ(waiter->elapsed, 50);
  EXPECT_EQ(waiter->timeouts, 0);
  centre.Update(0.05);
  EXPECT_EQ(waiter->timeouts, 1);
  EXPECT_FALSE(centre.HasTransaction(3));
  centre.Response(2, 3, "late");
  EXPECT_TRUE(waiter->answers.empty());
  EXPECT_TRUE(log.Contains("drop transaction 2,3,late"));
}

TEST_F(TransactionCenterTest, UpdateStaysSoundWhenTheMapsChangeUnderIt) {
  InstallSink();
  auto a = std::make_shared<Waiter>(), b = std::make_shared<Waiter>(), c = std::make_shared<Waiter>();
  a->timeoutAfterMs = 1;
  // a's check clears b, starts a request for c and answers nothing; b is never asked again.
  a->onTimeOutCheck = [&] {
    centre.Clear(2);
    centre.Request(c, 3, 2, 10, "{}");
  };
  centre.Request(a, 1, 2, 10, "{}");
  centre.Request(b, 2, 2, 10, "{}");
  // The pass of 16 ms exceeds a's limit of 1. The hook of a runs first, then a times out, while
  // the centre's records have lost one entry and gained another in the meantime.
  centre.Update(0.016);
  EXPECT_EQ(a->timeouts, 1);
  EXPECT_DOUBLE_EQ(b->elapsed, 0);
  EXPECT_TRUE(centre.HasTransaction(3));
  EXPECT_DOUBLE_EQ(c->elapsed, 0);  // started during the pass: examined from the next one
  centre.Update(0.016);
  EXPECT_DOUBLE_EQ(c->elapsed, 16);
}

TEST_F(TransactionCenterTest, ClearLogsEachIdAndAnswersTheWaiter) {
  InstallSink();
  auto waiter = std::make_shared<Waiter>();
  centre.Request(waiter, 5, 2, 10, "{}");
  EXPECT_EQ(centre.Clear(5), waiter);
  EXPECT_EQ(centre.Clear(5), nullptr);
  EXPECT_EQ(centre.Clear(std::nullopt), nullptr);
  // Clear logs whether or not it finds something, so the two calls for id 5 count twice although
  // the second returned null.
  EXPECT_EQ(log.Count("TransactionCenter Clear ... 5"), 2u);
  EXPECT_TRUE(log.Contains("TransactionCenter Clear ... nil"));
  // Clearing hands the waiter back to the caller and informs it neither of an answer nor of a
  // time-out.
  EXPECT_TRUE(waiter->answers.empty());
  EXPECT_EQ(waiter->timeouts, 0);
}

TEST_F(TransactionCenterTest, AWaiterThatIsGoneVanishesWithoutCalls) {
  InstallSink();
  auto waiter = std::make_shared<Waiter>();
  centre.Request(waiter, 6, 2, 10, "{}");
  // Drops the last strong reference. The centre does not own its waiters, so the transaction ends
  // here without a Clear.
  waiter.reset();
  EXPECT_FALSE(centre.HasTransaction(6));
  centre.Update(1);
  centre.Response(2, 6, "late");
  EXPECT_TRUE(log.Contains("drop transaction 2,6,late"));
  auto next = std::make_shared<Waiter>();
  centre.Request(next, 6, 2, 10, "{}");  // the id is free again
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(TransactionCenterTest, AReadyThatStartsANewTransactionUnderItsIdKeepsTheNewOne) {
  InstallSink();
  auto first = std::make_shared<Waiter>(), second = std::make_shared<Waiter>();
  first->onReady = [&] {
    // Frees the id while its answer is being delivered; a request under a pending id would be
    // refused.
    centre.Clear(1);
    centre.Request(second, 1, 2, 10, "again");
  };
  centre.Request(first, 1, 2, 10, "{}");
  centre.Response(2, 1, "answer");
  // The first waiter returned false, which normally ends transaction 1. By then the id belongs to
  // the second waiter, so the centre must not remove the entry by id alone.
  EXPECT_TRUE(centre.HasTransaction(1));
  EXPECT_TRUE(centre.HasPendingWork(second));
  centre.Response(2, 1, "second answer");
  EXPECT_EQ(second->answers, std::vector<std::string>{"second answer"});
}

TEST_F(TransactionCenterTest, TheReverseMapNamesAWaitersLatestRequest) {
  InstallSink();
  auto waiter = std::make_shared<Waiter>();
  centre.Request(waiter, 1, 2, 10, "{}");
  centre.Request(waiter, 2, 2, 10, "{}");
  // The waiter's reverse entry points to request 2 by now. Clearing 1 must leave it in place, or
  // the waiter would look idle with an answer still due.
  centre.Clear(1);  // an older request of the same waiter
  EXPECT_TRUE(centre.HasPendingWork(waiter));
  centre.Clear(2);
  EXPECT_FALSE(centre.HasPendingWork(waiter));
}

}  // namespace
}  // namespace glimmora::blueprint_events
