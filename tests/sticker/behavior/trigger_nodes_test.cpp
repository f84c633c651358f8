// The edge filter, the nodes on their own, and the trigger tree's loading when its file is missing,
// broken or names nodes nobody knows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "behaviortree/behavior_tree.h"
#include "behaviortree/blackboard.h"
#include "behaviortree/tick.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "sticker/behavior/actions/delay.h"
#include "sticker/behavior/actions/trig.h"
#include "sticker/behavior/behavior.h"
#include "sticker/behavior/cutebehavior.h"
#include "sticker/behavior/decorators/loop.h"
#include "sticker/behavior/decorators/loopframe.h"
#include "sticker/behavior/triggerfilter.h"
#include "sticker/support/trigger_element_double.h"
#include "testing/runtime_per_test.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker {
namespace {

using behaviortree::Status;
using testing::Actions;
using testing::SequenceElement;
using Codes = std::vector<std::int64_t>;
namespace state = behdefined::stateType;

Codes CodesOf(const ActionList& actions) {
  Codes codes;
  for (const auto& action : actions) codes.push_back(triggerfilter::GetActionID(action));
  return codes;
}

// An absent last means that the filter has no memory; an empty one would mean that it saw a tick
// without actions.
struct FilterCase {
  const char* name;
  std::optional<Codes> last;  // the filter's memory before the tick (absent after a restart)
  Codes now;
  Codes appeared, disappeared;
};

// ProcessAction rewrites the element in place: action goes in as the full list and comes out with
// only the newcomers, disAction gets what has gone, and lastAction keeps the full list for the
// next tick. With {4, 2} before and {2, 32} now, 32 has appeared, 4 has gone and 2 is in neither.
TEST(TriggerFilter, AppearedAndDisappearedActionsComeFromTheChangeOfTheList) {
  const FilterCase cases[] = {
      {"first tick after a restart", std::nullopt, {4, 2}, {4, 2}, {}},
      {"nothing changed", Codes{4}, {4}, {}, {}},
      {"one appears", Codes{4}, {4, 2}, {2}, {}},
      {"one goes, one comes", Codes{4, 2}, {2, 32}, {32}, {4}},
      {"all gone", Codes{4, 2}, {}, {}, {4, 2}},
  };
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    SequenceElement element;
    if (c.last) {
      element.lastAction = ActionList{};
      for (std::int64_t code : *c.last) element.lastAction->push_back(Actions({code})[0]);
    }
    for (std::int64_t code : c.now) element.action.push_back(Actions({code})[0]);
    triggerfilter::ProcessAction(element);
    EXPECT_EQ(CodesOf(element.action), c.appeared);
    EXPECT_EQ(CodesOf(element.disAction), c.disappeared);
    EXPECT_EQ(CodesOf(*element.lastAction), c.now);
  }
}

TEST(TriggerFilter, AbsentListsAndRecordsReadAsEmptyAndCodeZero) {
  EXPECT_TRUE(triggerfilter::ActionListOf(nullptr).empty());
  EXPECT_EQ(triggerfilter::GetActionID(nullptr), 0);
  // A null in the list must be passed over and not end the search.
  const ActionList withHole = {nullptr, Actions({4})[0]};
  EXPECT_TRUE(triggerfilter::IsActionIn(4, withHole));
  EXPECT_FALSE(triggerfilter::IsActionIn(8, Actions({2, 4})));
}

// Code 4 is in the last list but not in this one, and with triggerStop set that ends the playing
// state. The history becomes an empty list, not an absent one.
TEST(TriggerFilter, AStopOnDisappearanceEmptiesTheHistory) {
  SequenceElement element;
  element.triggerType = 4;
  element.triggerStop = true;
  element.stateType = state::Playing;
  element.stateChange = false;
  element.lastAction = Actions({4, 2});
  element.action = Actions({2});
  EXPECT_TRUE(triggerfilter::onTrigger(element));
  EXPECT_EQ(element.stateType, state::NULL_STATE);
  EXPECT_TRUE(element.stateChange);
  EXPECT_TRUE(element.action.empty());
  EXPECT_TRUE(element.disAction.empty());
  ASSERT_TRUE(element.lastAction);
  EXPECT_TRUE(element.lastAction->empty());  // the blink still present appears on the next tick
}

// The tick refers to the tree, the element and the board, so it is declared after them. The tests
// tick single nodes with it directly.
class NodeTest : public ::testing::Test {
 protected:
  std::shared_ptr<SequenceElement> element = std::make_shared<SequenceElement>(3);
  behaviortree::BehaviorTree tree;
  behaviortree::Blackboard board;
  behaviortree::Tick tick{tree, value::Value(std::static_pointer_cast<value::Table>(element)), &board};
};

// The state is looked at before the child: in NULL_STATE a Loop without a child answers FAILURE,
// and only in its own state does the lack become an error.
TEST_F(NodeTest, DecoratorsWithoutAChildAnswerError) {
  element->stateType = state::Playing;
  EXPECT_EQ(Loop().tick(tick), Status::ERROR);
  element->stateType = state::Paused;
  EXPECT_EQ(Loopframe().tick(tick), Status::ERROR);
  element->stateType = state::NULL_STATE;
  EXPECT_EQ(Loop().tick(tick), Status::FAILURE);  // outside its state first
}

// A plain table travels as a value just as an element does, so the nodes have to check what they
// were handed.
TEST_F(NodeTest, ATargetThatIsNoElementAnswersError) {
  behaviortree::Tick other{tree, value::Value(value::Table::Make()), &board};
  EXPECT_EQ(Trig().tick(other), Status::ERROR);
  EXPECT_EQ(Delay().tick(other), Status::ERROR);
}

// The count lives in the element's curTime and must pass triggerDelay: with a delay of 1 the first
// tick counts to 1 and fails, the second to 2 and succeeds. Both counted ticks raise Begin, while
// the tick without a delay touches neither count nor events.
TEST_F(NodeTest, DelayCountsOnlyWithADelay) {
  EXPECT_EQ(Delay().tick(tick), Status::SUCCESS);
  EXPECT_EQ(element->curTime, 0);
  element->triggerDelay = 1;
  Delay delay;
  EXPECT_EQ(delay.tick(tick), Status::FAILURE);
  EXPECT_EQ(delay.tick(tick), Status::SUCCESS);
  EXPECT_EQ(element->curTime, 2);
  EXPECT_EQ(element->events, (std::vector<int>{behdefined::eventType::Begin, behdefined::eventType::Begin}));
}

TEST(BehaviorNodes, TheMapNamesTheEightClasses) {
  const behaviortree::NodeRegistry nodes = BehaviorNodes();
  EXPECT_EQ(nodes.Names(), (std::vector<std::string>{"Delay", "Render", "StartRender", "Pause", "Trig",
                                                     "Invisible", "Loop", "Loopframe"}));
}

struct BrokenTreeCase {
  const char* name;
  const char* contents;  // null: no file
  const char* logged;
};

// A tree file of more JSON values than a tree may hold: refused before it is decoded.
std::string ValuesPastTheBound() {
  // The list holds 600001 zeros inside otherwise well-formed JSON, so its size is the reason for
  // the refusal.
  std::string list = "0";
  for (int i = 0; i < 600000; ++i) list += ",0";
  return R"({"root": "a", "nodes": {"a": {"name": "Succeeder", "properties": {"x": [)" + list + "]}}}}";
}

TEST(TriggerTreeLoading, AFileThatCannotBeLoadedLeavesAnEmptyTreeThatTicksNothing) {
  // Must outlive the table, which keeps only a pointer to its characters.
  const std::string huge = ValuesPastTheBound();
  const BrokenTreeCase cases[] = {
      {"missing", nullptr, "cannot be read"},
      {"no JSON", "{\"root\": ", "cannot be loaded"},
      {"unknown node", R"({"root": "a", "nodes": {"a": {"name": "Jump"}}})", "Invalid node name : Jump."},
      {"a loop", R"({"root": "a", "nodes": {"a": {"name": "Loop", "child": "a"}}})", "not a valid tree"},
      {"too many values", huge.c_str(), "is too large"},
  };
  for (const BrokenTreeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new runtime for every case, so that no tree or root from the previous one is left.
    glimmora::testing::TestRuntime rt;
    glimmora::testing::TempDir docs;
    if (c.contents) docs.Write("glimmora/behaviortree/behaviortree.json", c.contents);
    // The root has to point to the temporary directory before Initialize looks for the tree file.
    rt->Get<corelib::IFileSystem>().SetRoot("docs:", docs.path().string());
    corelib::LogCapture log;
    cutebehavior& trigger = rt->Get<cutebehavior>();
    EXPECT_FALSE(trigger.Initialize());
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged));
    auto element = std::make_shared<SequenceElement>(3);
    // After a failed load a tick must still be possible and leave the element as it was built.
    trigger.tick(*element);
    EXPECT_EQ(element->stateType, state::NULL_STATE);
    EXPECT_TRUE(element->visible);
    EXPECT_EQ(element->reader.shown, 0);
  }
}

TEST(TriggerTreeLoading, AnElementThatNoSharedPointerOwnsIsRefused) {
  cutebehavior& trigger = runtime::Current().Get<cutebehavior>();
  // A loaded tree is required, otherwise the tick could do nothing for another reason than the
  // ownership.
  ASSERT_TRUE(trigger.Initialize());
  corelib::LogCapture log;
  // Lives on the stack, so there is no shared pointer to it, and the tick needs one to hand the
  // element to the nodes as a value.
  SequenceElement element;
  trigger.tick(element);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no shared pointer"));
  EXPECT_EQ(element.reader.shown, 0);
}

}  // namespace
}  // namespace glimmora::sticker
