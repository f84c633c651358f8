// The nodes that ask the host for the user's photo, name and birthday or to unload the effect: what
// they send, which output an answer, a time-out or a stop leads to, and what their outputs hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "blueprint_events/sticker_release.h"
#include "blueprint_events/transaction_center.h"
#include "blueprint_nodes/user/request_nodes.h"
#include "controlflow_support.h"

namespace glimmora::blueprint {
namespace {

using testing::Exec;
using testing::GraphDescription;
using value::Value;
namespace rq = blueprint_defined::RequestType;

// The arguments of one request as the centre hands them to its hook, in the same order.
struct SentRequest {
  std::int64_t type, id;
  double timeout;
  std::string json;
};

// Holds ids so that the node finds them taken.
class IdHolder : public blueprint_events::TransactionWaiter {
 public:
  // Never timing out keeps the holder's transactions open, and with them its ids taken, however
  // often the centre is updated.
  bool _IsTimeOut(double) override { return false; }
  void _TimeOut() override {}
  bool _Ready(const std::string&) override { return false; }
};

class UserRequestNodes : public testing::FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // The hook records the request and does not answer it, so a request stays pending until a test
    // calls Answer, stops the blueprint or updates the centre.
    Centre().SetOnRequest(
        [this](std::int64_t type, std::int64_t id, double timeout, const std::string& json) {
          sent.push_back({type, id, timeout, json});
        });
    // The comma expression counts the call and then returns true, which reports the release as
    // done.
    rt->Get<blueprint_events::StickerRelease>().SetReleaser([this] { return ++releases, true; });
  }
  blueprint_events::TransactionCenter& Centre() { return rt->Get<blueprint_events::TransactionCenter>(); }

  // One node of `file` ("user." folder), entered by a start node, each exec output tracing its name.
  TransactionNode& Placed(const char* file, std::optional<double> timeout = std::nullopt) {
    GraphDescription d;
    std::map<std::int64_t, Value> literals;
    // Input 1 is the time-out. Left out, the node has no literal for it and falls back to its own
    // default.
    if (timeout) literals[1] = value::Num(*timeout);
    d.nodes.push_back({"node", NodePath("user", file), literals});
    const char* outputs[] = {"ready", "timeout", "reject"};
    for (std::int64_t k = 1; k <= 3; ++k) {
      // Exec outputs count from 1 and the array from 0: k = 2 links the node's second output to
      // the trace named "timeout".
      d.nodes.push_back({outputs[k - 1], testing::kTracePath, {{1, Value(outputs[k - 1])}}});
      d.links.push_back(Exec("node", k, outputs[k - 1]));
    }
    testing::Entered(d, "node");
    // The fixture keeps the built nodes, and the reference returned below points into them. The
    // next Placed call replaces them, so a reference from an earlier call must not be used after
    // it.
    nodes = Running(d);
    return As<TransactionNode>(nodes, "node");
  }
  void Pulse() { testing::FlowTest::RunEntered(nodes, "node"); }
  // Answers the latest request, even one that has ended since. At least one request must have been
  // sent before.
  void Answer(const std::string& json) { Centre().Response(sent.back().type, sent.back().id, json); }
  // The exec outputs that ran since the last look, by name.
  std::vector<std::string> Fired() {
    std::vector<std::string> fired;
    // A trace line starts with 8 characters before the name, and the name ends at the next space.
    // For "ready" the space is at 13, and 13 - 8 = 5 characters are taken. Names with spaces would
    // be cut short.
    for (const std::string& line : Traces()) fired.push_back(line.substr(8, line.find(' ', 8) - 8));
    return fired;
  }
  // Output numbers start at 1, so a count of 4 reads outputs 1 to 4.
  static std::vector<Value> Outputs(const BlueNode& node, std::int64_t count) {
    std::vector<Value> outputs;
    for (std::int64_t k = 1; k <= count; ++k) outputs.push_back(node.GetOutputByIndex(k));
    return outputs;
  }

  testing::BuiltNodes nodes;
  std::vector<SentRequest> sent;
  int releases = 0;
};

// The pending id is what blocks a second request: neither another pulse nor a node update sends
// again while it is set. Of the four nodes, trigger_unload sends an empty text where the others
// send an empty object.
TEST_F(UserRequestNodes, EachNodeSendsItsRequestOnceWhilePending) {
  struct Case {
    const char* file;
    std::int64_t type;
    const char* json;
  };
  for (const Case& c :
       {Case{"get_photo", rq::PHOTO, "{}"}, Case{"get_user_name", rq::NICK_NAME, "{}"},
        Case{"get_birth_day", rq::BIRTH_DAY, "{}"}, Case{"trigger_unload", rq::UN_LOAD, ""}}) {
    SCOPED_TRACE(c.file);
    Fresh();
    // The list belongs to the fixture and would otherwise still hold the previous case's request.
    sent.clear();
    TransactionNode& node = Placed(c.file);
    Pulse();
    Pulse();
    ASSERT_EQ(sent.size(), 1u) << "a second pulse while pending sends nothing";
    EXPECT_EQ(sent[0].type, c.type);
    EXPECT_EQ(sent[0].json, c.json);
    EXPECT_EQ(sent[0].timeout, -1) << "an unset time-out is sent as -1";
    EXPECT_EQ(node.transitionId, sent[0].id);
    EXPECT_TRUE(Fired().empty()) << "the pulse fires no exec output";
    node.Update(1);
    EXPECT_EQ(sent.size(), 1u);
  }
}

// Each id the node would try is occupied beforehand. It then has to give up with an error, send
// nothing and stay without a pending id.
TEST_F(UserRequestNodes, ElevenTakenIdsSendNothing) {
  TransactionNode& node = Placed("get_user_name");
  // The candidate ids depend on the clock, so the node's time is fixed to the same second that the
  // loop below uses.
  node.calendarSeconds = [] { return std::int64_t{1'800'000'000}; };
  auto holder = std::make_shared<IdHolder>();
  core::SharedRandom random;
  // Attempts 0 to 10 make eleven ids. They block the node just because they are the same
  // candidates it works out for itself from the time, the attempt and its random source.
  for (int attempt = 0; attempt < 11; ++attempt)
    Centre().Request(holder, TransactionNode::IdCandidate(random, 1'800'000'000, attempt), 0, -1, "");
  // The holder's own requests went to the same centre, so they are cleared to leave the node's
  // alone to be counted.
  sent.clear();
  Pulse();
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(node.transitionId);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "fail to generate transitionId"));
}

TEST_F(UserRequestNodes, ATimeOutAbove0FiresTimeoutOnceTheWaitExceedsIt) {
  TransactionNode& node = Placed("get_user_name", 500);
  Pulse();
  EXPECT_EQ(sent.back().timeout, 500);
  // Update takes seconds while the time-out is in milliseconds: 31 * 0.016 s = 496 ms, and one
  // more frame makes 512 ms.
  for (int frame = 1; frame <= 31; ++frame) Centre().Update(0.016);
  EXPECT_TRUE(Fired().empty()) << "496 ms do not exceed 500";
  Centre().Update(0.016);
  EXPECT_EQ(Fired(), std::vector<std::string>{"timeout"}) << "512 ms do";
  EXPECT_EQ(Outputs(node, 1), std::vector<Value>{Value()});
  Answer("{\"name\":\"late\"}");
  EXPECT_TRUE(Fired().empty()) << "a late answer is dropped";
  EXPECT_EQ(node.GetOutputByIndex(1), Value());
}

// Here 1000 frames add up to 16 seconds, and the request is still pending afterwards: 0 means no
// limit, just as -1 does, and not an immediate time-out.
TEST_F(UserRequestNodes, ATimeOutOfMinus1Or0NeverFires) {
  for (const double timeout : {-1.0, 0.0}) {
    SCOPED_TRACE(timeout);
    Fresh();
    TransactionNode& node = Placed("get_photo", timeout);
    Pulse();
    for (int frame = 0; frame < 1000; ++frame) Centre().Update(0.016);
    EXPECT_TRUE(Fired().empty());
    EXPECT_TRUE(node.transitionId);
  }
}

// Stopping has to clear both sides, the node's id and the centre's entry. If the entry stayed, the
// late answer would still reach the node, fill its output and fire a branch.
TEST_F(UserRequestNodes, StopClearsThePendingRequestAndDropsItsAnswer) {
  TransactionNode& node = Placed("get_user_name");
  Pulse();
  const std::int64_t id = sent.back().id;
  bp->Stop();
  EXPECT_FALSE(node.transitionId);
  EXPECT_FALSE(Centre().HasTransaction(id));
  Answer("{\"name\":\"Ada\"}");
  EXPECT_TRUE(Fired().empty());
  EXPECT_EQ(node.GetOutputByIndex(1), Value());
}

TEST_F(UserRequestNodes, AnAnswerThatIsNoJsonObjectRejectsWithAWarning) {
  // The last answer, 7, is valid JSON but not an object, and is rejected like the broken ones.
  for (const char* answer : {"", "not json {", "7"}) {
    SCOPED_TRACE(answer);
    Fresh();
    Placed("get_user_name");
    Pulse();
    Answer(answer);
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "[GetUserName] the answer is not a JSON object"));
    EXPECT_EQ(Fired(), std::vector<std::string>{"reject"});
  }
}

// The outputs are filled before the readiness test, so a rejected answer can still be read from
// them: {"path":3} leaves the integer 3 in output 1 and fires "reject".
TEST_F(UserRequestNodes, TheAnswerFillsTheOutputsAndTheReadinessTestPicksTheBranch) {
  const std::string photo =
      (std::filesystem::temp_directory_path() /
       ("user_request_photo_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".png"))
          .string();
  // The temporary stream closes at the end of this statement, so the file exists before a node
  // looks for it. The photo node is ready just when its path names an existing file.
  std::ofstream(photo) << "png";
  const std::string missing = photo + ".missing";
  struct Case {
    const char* file;
    std::string answer;
    const char* fired;
    std::vector<Value> outputs;
    std::string warning;  // empty: none expected
  };
  // For birthdays, year, month and day are found inside longer text: "born 1999-012-31 at noon"
  // gives 1999, 12 and 31, with "012" kept in the log. "12-3" lacks a third number, so all three
  // parts stay absent, while output 4 still holds the text.
  const std::vector<Case> cases = {
      {"get_photo", "{\"path\":\"" + photo + "\"}", "ready", {Value(photo)}, ""},
      {"get_photo",
       "{\"path\":\"" + missing + "\"}",
       "reject",
       {Value(missing)},
       "[GetPhoto] _OnCheckReady not ready {" + missing + "}"},
      {"get_photo", "{\"path\":3}", "reject", {value::Int(3)}, "[GetPhoto] _OnCheckReady not ready "},
      {"get_user_name", "{\"name\":\"Ada\"}", "ready", {Value("Ada")}, ""},
      {"get_user_name",
       "{\"name\":12}",
       "reject",
       {value::Int(12)},
       "[GetUserName] _OnCheckReady not ready {12}"},
      {"get_user_name", "{}", "reject", {Value()}, "[GetUserName] _OnCheckReady not ready {nil}"},
      {"get_birth_day",
       "{\"birthday\":\"2000-1-2\"}",
       "ready",
       {value::Int(2000), value::Int(1), value::Int(2), Value("2000-1-2")},
       "yyyy:2000,mm:1,dd:2"},
      {"get_birth_day",
       "{\"birthday\":\"born 1999-012-31 at noon\"}",
       "ready",
       {value::Int(1999), value::Int(12), value::Int(31), Value("born 1999-012-31 at noon")},
       "yyyy:1999,mm:012,dd:31"},
      {"get_birth_day",
       "{\"birthday\":\"some day\"}",
       "reject",
       {Value(), Value(), Value(), Value("some day")},
       "[GetBirthDay] _OnCheckReady not ready {nil, nil, nil, some day}"},
      {"get_birth_day", "{\"birthday\":\"12-3\"}", "reject", {Value(), Value(), Value(), Value("12-3")}, ""},
      {"get_birth_day", "{}", "reject", {Value(), Value(), Value(), Value()}, "[GetBirthDay] _OnCheckReady"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.answer);
    Fresh();
    TransactionNode& node = Placed(c.file);
    Pulse();
    Answer(c.answer);
    if (!c.warning.empty()) {
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, c.warning));
    }
    EXPECT_EQ(Fired(), std::vector<std::string>{c.fired});
    // The case's list also sets how many outputs are read: one for photo and name, four for the
    // birthday.
    EXPECT_EQ(Outputs(node, static_cast<std::int64_t>(c.outputs.size())), c.outputs);
    EXPECT_FALSE(node.transitionId) << "the transaction is over";
    EXPECT_FALSE(Centre().HasTransaction(sent.back().id));
  }
  // The expectations above don't leave the test when they fail, so the file is removed after a
  // failed case too.
  std::filesystem::remove(photo);
}

// The time-out of 100000 ms is far longer than the single 16 ms frame, which shows that the
// release does not wait for it. The second update finds no transaction left and releases nothing
// more.
TEST_F(UserRequestNodes, TriggerUnloadReleasesTheStickerAtTheNextCentreUpdate) {
  TransactionNode& node = Placed("trigger_unload", 100000);
  Pulse();
  EXPECT_EQ(releases, 0) << "nothing is released on the pulse";
  Centre().Update(0.016);
  EXPECT_EQ(releases, 1) << "whatever the time-out, the next update ends the request";
  EXPECT_TRUE(Fired().empty()) << "and fires nothing";
  EXPECT_FALSE(node.transitionId);
  Centre().Update(0.016);
  EXPECT_EQ(releases, 1);
}

// An answer that comes before the centre's next update ends the transaction, so that update has
// nothing to release. An empty answer counts as ready here, though get_user_name rejects it.
TEST_F(UserRequestNodes, TriggerUnloadAnsweredFirstFiresReadyAndReleasesNothing) {
  for (const char* answer : {"{}", ""}) {
    SCOPED_TRACE(answer);
    Fresh();
    // The counter outlives the loop's cases, so it is set back for each.
    releases = 0;
    Placed("trigger_unload");
    Pulse();
    Answer(answer);
    EXPECT_EQ(Fired(), std::vector<std::string>{"ready"});
    Centre().Update(0.016);
    EXPECT_EQ(releases, 0);
  }
}

}  // namespace
}  // namespace glimmora::blueprint
