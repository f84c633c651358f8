/*
 * Runs a transaction node in a small graph against the runtime's TransactionCenter, with a
 * recording callback in place of the host. A start event fires the node, the node sends a request
 * under a new id, and a test then answers, lets time pass or stops the graph. Three counter nodes
 * show which exec output continued. The id links the two sides: the node keeps it in transitionId
 * while it waits, and a response has to name it. Compile comes before Fire, because it awakens,
 * compiles and starts the graph.
 */
#include "blueprint/templates/transaction_node.h"

#include <gtest/gtest.h>

#include <vector>

#include "blueprint/graph/graph_fixture.h"
#include "blueprint_events/transaction_center.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using testing::ProbeNode;
using value::Value;

// Asks for a nickname; ready when the answer holds a text under "name".
class AskName : public TransactionNode {
 public:
  std::optional<std::int64_t> _OnRequestType() override { return blueprint_defined::RequestType::NICK_NAME; }
  std::string _OnRequestJson() override { return "{\"who\":1}"; }
  // A record that is not a table yields one absent value, which _OnCheckReady then refuses because
  // it is not a text.
  value::Values _OnJsonToResult(const Value& record) override {
    const value::Table* table = record.tablePointer();
    return {table ? table->rawget("name") : Value()};
  }
  bool _OnCheckReady(const value::Values& outputs) override {
    return !outputs.empty() && outputs[0].isString();
  }
};

// Occupies ids in the centre without ever expiring or accepting an answer, so the node finds its
// candidates taken.
class Holder : public blueprint_events::TransactionWaiter {
 public:
  bool _IsTimeOut(double) override { return false; }
  void _TimeOut() override {}
  bool _Ready(const std::string&) override { return false; }
};

struct Sent {
  std::int64_t type, id;
  double timeout;
  std::string json;
};

class TransactionNodeTest : public GraphTest {
 protected:
  // The class has to be complete and registered before AddBluePrintNode asks for it by name. The
  // template's own pins are declared first, then the output that carries the nickname.
  TransactionNodeTest() {
    BlueNodeClassPtr cls = BlueNodeClass::Define<AskName>();
    TransactionNode::DeclareTemplate(*cls);
    cls->SetFunctionName("AskName");
    cls->RegisterOutput(1, Value(core::types::ScriptTypes().StringType), "name");
    rt->Get<BlueNodeClasses>().Register("tests.nodes.ask_name", cls);
    Declare("count", [](BlueNodeClass& k) { k.RegisterExecInput(1, "in"); });
    node = std::static_pointer_cast<AskName>(bp->AddBluePrintNode(Value("tests.nodes.ask_name"), 0, 0));
    BlueNodePtr start = bp->AddBluePrintNode(Value("bluecore.bluenodes.event.start"), 0, 0);
    EXPECT_TRUE(bp->LinkPinToPin(PinUid(start->execOutputs, 1), PinUid(node->execInputs, 1)));
    // Exec outputs 1, 2 and 3 get a counter each in this order, so Runs() of {0, 1, 0} means that
    // only the timeout output ran, once.
    for (std::int64_t output = 1; output <= 3; ++output) {
      auto counter = Add("count");
      EXPECT_TRUE(bp->LinkPinToPin(PinUid(node->execOutputs, output), PinUid(counter->execInputs, 1)));
      counters.push_back(counter);
    }
    // Recording without answering keeps a request pending until the test settles it.
    centre().SetOnRequest(
        [this](std::int64_t type, std::int64_t id, double timeout, const std::string& json) {
          sent.push_back({type, id, timeout, json});
        });
  }
  blueprint_events::TransactionCenter& centre() { return rt->Get<blueprint_events::TransactionCenter>(); }
  void Compile(double timeout) {
    // The literal is set before compiling so that the compiled graph carries this timeout. A
    // failed ASSERT leaves only this helper, not the calling test.
    bp->SetInputPinLiteral(PinUid(node->inputs, 1), value::Num(timeout));
    bp->Awake();
    ASSERT_TRUE(bp->CompileCode()) << bp->GetErrorMessage().value_or("");
    bp->Run();
  }
  // The begin-play chain fires the node once; later firings come straight through its exec input.
  void Fire() {
    if (!started_) {
      started_ = true;
      bp->Update(0.1);
    } else {
      node->Update(1);
    }
  }
  bool started_ = false;
  std::vector<int> Runs() const {
    std::vector<int> runs;
    for (const auto& counter : counters) runs.push_back(counter->runs);
    return runs;
  }

  std::shared_ptr<AskName> node;
  std::vector<std::shared_ptr<ProbeNode>> counters;  // ready, timeout, reject
  std::vector<Sent> sent;
};

TEST_F(TransactionNodeTest, FiringSendsOneRequestAndTheAnswerContinuesOnReady) {
  Compile(-1);
  Fire();
  EXPECT_EQ(node->_OnNextBranch(), BlueNode::Branch(0)) << "the pass that fires goes no further";
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].type, blueprint_defined::RequestType::NICK_NAME);
  EXPECT_EQ(sent[0].timeout, -1);
  EXPECT_EQ(sent[0].json, "{\"who\":1}");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "transitionId good 0"));
  // transitionId is still set from the first firing, which is what makes this one send nothing.
  Fire();
  EXPECT_EQ(sent.size(), 1u) << "a waiting node sends nothing";
  centre().Response(blueprint_defined::RequestType::NICK_NAME, sent[0].id, "{\"name\":\"Ada\"}");
  EXPECT_EQ(Runs(), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(node->GetOutputByIndex(1), Value("Ada"));
  EXPECT_FALSE(node->transitionId);
  EXPECT_FALSE(centre().HasTransaction(sent[0].id));
}

TEST_F(TransactionNodeTest, EmptyInvalidOrRefusedAnswersGoToReject) {
  Compile(-1);
  // The answers fail in different ways: a name that is a number, text that is not JSON, and no
  // text at all. Each one settles its request, so the next Fire can send again, and sent.back()
  // holds the newest id.
  for (const char* answer : {"{\"name\":7}", "not json {", ""}) {
    Fire();
    centre().Response(blueprint_defined::RequestType::NICK_NAME, sent.back().id, answer);
  }
  EXPECT_EQ(Runs(), (std::vector<int>{0, 0, 3}));
  EXPECT_EQ(node->GetOutputByIndex(1), Value()) << "an empty answer leaves the outputs empty";
}

TEST_F(TransactionNodeTest, ATimeOutOf100With30MsFramesExpiresOnTheFourthUpdate) {
  Compile(100);
  Fire();
  // The centre takes seconds while the timeout is in milliseconds. Three frames add up to 90,
  // still below 100; the fourth reaches 120 and expires the request.
  for (int frame = 1; frame <= 3; ++frame) centre().Update(0.03);
  EXPECT_EQ(Runs(), (std::vector<int>{0, 0, 0}));
  centre().Update(0.03);
  EXPECT_EQ(Runs(), (std::vector<int>{0, 1, 0}));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "timeout now"));
  centre().Response(blueprint_defined::RequestType::NICK_NAME, sent[0].id, "{\"name\":\"late\"}");
  EXPECT_EQ(Runs(), (std::vector<int>{0, 1, 0})) << "a late answer is dropped";
}

TEST_F(TransactionNodeTest, ATimeOutOfZeroOrLessNeverExpires) {
  for (const double timeout : {-1.0, 0.0}) {
    node->timeout = timeout;
    // Time is reset for the second value, so both rounds add up 100 * 30 = 3000 from zero.
    node->accTime = 0;
    for (int frame = 0; frame < 100; ++frame) EXPECT_FALSE(node->_IsTimeOut(30)) << timeout;
  }
}

TEST_F(TransactionNodeTest, ElevenPendingCandidatesLeaveTheNodeIdle) {
  Compile(-1);
  // The clock is pinned because a candidate depends on the seconds and the attempt number; the
  // test can then compute the same ids as the node.
  node->calendarSeconds = [] { return std::int64_t{1'700'000'000}; };
  auto holder = std::make_shared<Holder>();
  core::SharedRandom random;
  // Attempts 0 to 10 are all taken, and the timeout of -1 keeps them pending.
  for (int attempt = 0; attempt < 11; ++attempt)
    centre().Request(holder, TransactionNode::IdCandidate(random, 1'700'000'000, attempt), 0, -1, "");
  // The holder's requests went through the same recorder, so its entries are dropped before the
  // node fires.
  sent.clear();
  log.Clear();
  Fire();
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(node->transitionId);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "fail to generate transitionId"));
  EXPECT_EQ(log.Count("transitionId "), 11);

  // Freeing only attempt 3 makes the node pass over 0, 1 and 2 and take the fourth candidate. It
  // can fire again because the failed firing left transitionId empty.
  const std::int64_t third = TransactionNode::IdCandidate(random, 1'700'000'000, 3);
  centre().Clear(third);
  Fire();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, third);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "transitionId good 3"));
}

TEST_F(TransactionNodeTest, StoppingClearsThePendingRequest) {
  Compile(-1);
  Fire();
  bp->Stop();
  EXPECT_FALSE(node->transitionId);
  EXPECT_FALSE(centre().HasTransaction(sent[0].id));
  centre().Response(blueprint_defined::RequestType::NICK_NAME, sent[0].id, "{\"name\":\"Ada\"}");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "drop transaction "));
  EXPECT_EQ(Runs(), (std::vector<int>{0, 0, 0}));
}

TEST_F(TransactionNodeTest, AHostThatAnswersAtOnceContinuesBeforeTheFiringReturns) {
  // This replaces the recorder, and the answer arrives inside the call that sends the request. The
  // centre must therefore know the waiter before it calls the host, and the node must not be left
  // holding the id once the send returns.
  centre().SetOnRequest([this](std::int64_t type, std::int64_t id, double, const std::string&) {
    centre().Response(type, id, "{\"name\":\"now\"}");
  });
  Compile(0);
  Fire();
  EXPECT_EQ(Runs(), (std::vector<int>{1, 0, 0}));
  EXPECT_FALSE(node->transitionId);
}

}  // namespace
}  // namespace glimmora::blueprint
