/*
 * Exercises how a graph stores its nodes, pins and links: how uids are handed out, which links are
 * accepted, and what is updated when a link, pin or node goes away. Most tests place nodes of one
 * kind, "typed", whose pins cover a base type, a derived type, the any type and arrays, so that a
 * chosen pair of pins meets one particular link rule. Pins are addressed by uid, and results are
 * read from both ends of a link, from the graph's lists and from the log. Uids come from a counter
 * kept in the graph, so the order of additions decides the numbers.
 */
#include <gtest/gtest.h>

#include "blueprint/graph/graph_fixture.h"
#include "blueprint/graph/terminal_nodes.h"
#include "blueprint/utility/blue_utility.h"
#include "testing/runtime_per_test.h"
#include "value/error.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using testing::ProbeNode;
using value::Value;

class StoreTest : public GraphTest {
 protected:
  StoreTest() {
    // A "typed" node has ten pins: four data inputs, four data outputs and one exec pin each way.
    // With its own uid it uses up eleven numbers, which OneCounterNumbersNodesPinsAndLinks relies
    // on, so a pin added here shifts the uids expected there.
    Declare("typed", [this](BlueNodeClass& k) {
      // The default literal is what the unlinking and literal tests expect to find again on input
      // 1.
      k.RegisterInput(1, Value(c.PathType), "base in", "", Value("lit.png"));
      k.RegisterInput(2, Value(c.Tex2DPathType), "derived in");
      k.RegisterInput(3, Value(c.AnyType), "any in");
      k.RegisterInput(4, BlueUtility::GetArrayRtti(Value(c.FloatType)), "array in");
      k.RegisterOutput(1, Value(c.PathType), "base out");
      k.RegisterOutput(2, Value(c.Tex2DPathType), "derived out");
      k.RegisterOutput(3, Value(c.AnyType), "any out");
      k.RegisterOutput(4, Value(c.AnyArrayType), "any array out");
      k.RegisterExecInput(1, "in");
      k.RegisterExecOutput(1, "next");
    });
  }
  // The uid of pin `argId` of the kind: "i" data in, "o" data out, "ei" exec in, "eo" exec out.
  static std::int64_t P(const std::shared_ptr<ProbeNode>& node, const std::string& kind, std::int64_t argId) {
    if (kind == "i") return PinUid(node->inputs, argId);
    if (kind == "o") return PinUid(node->outputs, argId);
    if (kind == "ei") return PinUid(node->execInputs, argId);
    // Any other kind string ends up here, so a misspelt kind gives the uid of an exec output
    // instead of an error.
    return PinUid(node->execOutputs, argId);
  }
  static std::int64_t LinkCount(const value::TablePtr& pin) {
    return pin->rawget("links").asTable()->length();
  }
};

// The graph keeps the runtime that was current when the fixture made it, and its nodes follow the
// graph. A graph made after `other` became current belongs to `other`, where "tests.nodes.typed"
// was not registered, so adding that node gives null.
TEST_F(StoreTest, ABlueprintWorksWithTheRuntimeItWasSetUpIn) {
  glimmora::testing::TestRuntime other;  // current from here on, without the test's node classes
  EXPECT_EQ(&bp->OwnRuntime(), rt);
  std::shared_ptr<ProbeNode> node = Add("typed");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(&node->OwnRuntime(), rt);
  EXPECT_NE(node->_OnDuplicate(), nullptr);  // its class is found among its graph's runtime's
  auto stranger = BluePrint::Make();
  EXPECT_EQ(&stranger->OwnRuntime(), &*other);
  EXPECT_EQ(stranger->AddBluePrintNode(Value("tests.nodes.typed"), 0, 0), nullptr);
}

TEST_F(StoreTest, AGraphsSelfAndNoneNodesAreOfItsRuntimesClassesWhileAnotherIsCurrent) {
  const TerminalNodeClasses& own = rt->Get<TerminalNodeClasses>();
  glimmora::testing::TestRuntime other;  // current from here on
  const TerminalNodeClasses& foreign = other->Get<TerminalNodeClasses>();
  // The two runtimes hold distinct class objects, so comparing addresses tells which runtime a
  // node was built from. Without this difference the checks below would prove nothing.
  ASSERT_NE(own.self, foreign.self);
  EXPECT_EQ(&BlueSelfNode::Make(bp)->cls(), own.self.get());
  EXPECT_EQ(&BlueNoneNode::Make(bp)->cls(), own.none.get());
  EXPECT_EQ(&ConstantNode::Make(value::Int(1))->cls(),
            foreign.constant.get());  // of no graph: the current one's
}

TEST_F(StoreTest, OneCounterNumbersNodesPinsAndLinks) {
  auto a = Add("typed"), b = Add("typed");
  // Node a takes uid 1 and its ten pins 2 to 11; b takes 12 and its pins 13 to 22; the link gets
  // 23. The counter stores the last uid given out, not the next free one.
  EXPECT_EQ(a->uid, 1);
  EXPECT_EQ(b->uid, 12);
  value::TablePtr link = bp->LinkPinToPin(P(a, "o", 1), P(b, "i", 1));
  ASSERT_TRUE(link);
  EXPECT_EQ(link->rawget(blueprint_defined::LINK_UID), value::Int(23));
  EXPECT_EQ(bp->rawget("_UID"), value::Int(23));
  auto reloaded = BluePrint::Make();
  // Carrying over the stored counter is enough for a reloaded graph to continue at 24 without
  // reusing a uid.
  reloaded->rawset("_UID", bp->rawget("_UID"));
  EXPECT_EQ(reloaded->_NextID(), 24);
}

TEST_F(StoreTest, LinkRulesInOrder) {
  auto a = Add("typed"), b = Add("typed");
  struct Case {
    std::int64_t from, to;
    bool accepted;
    const char* message;
  };
  // Some pairs touch two rules, and the message shows which is tested first. Any output 3 into
  // array input 4 reports an array mismatch, so the array check comes before the any type match.
  // Input 3 of b given first and output 2 of a second is accepted, so the ends may come in either
  // order. A null message leaves the log unchecked for that pair.
  const Case cases[] = {
      {P(a, "i", 1), P(b, "i", 1), false, "[TryPinToPin] pin direction is equal "},
      {P(a, "o", 1), P(b, "ei", 1), false, "[TryPinToPin] pin Flow does not match "},
      {P(a, "eo", 1), P(b, "ei", 1), true, nullptr},
      {P(a, "o", 3), P(b, "i", 4), false, "[TryPinToPin] array and variable mismatch "},
      {P(a, "o", 4), P(b, "i", 1), false, "[TryPinToPin] array and variable mismatch "},
      {P(a, "o", 4), P(b, "i", 4), true, "[TryPinToPin] AnyArrayType match "},
      {P(a, "o", 3), P(b, "i", 1), true, "[TryPinToPin] AnyType match "},
      {P(b, "i", 3), P(a, "o", 2), true, "[TryPinToPin] AnyType match "},
      {P(a, "o", 2), P(b, "i", 1), true, "[TryPinToPin] isTypeOrDriverType match "},
      {P(a, "o", 1), P(b, "i", 2), false, nullptr},
      {P(a, "o", 1), 999, false, "[TryPinToPin] nil ? "},
  };
  for (const Case& k : cases) {
    // Cleared for each pair, because several cases expect the same message and an earlier one
    // would satisfy a later check.
    log.Clear();
    EXPECT_EQ(bp->TryPinToPin(k.from, k.to), k.accepted) << k.from << "->" << k.to;
    if (k.message) {
      EXPECT_TRUE(log.Contains(k.message)) << k.message;
    }
  }
}

// A derived value fits a base input but not the reverse. The refusal must leave one error line and
// no link, so the type check itself adds nothing to the log in this case.
TEST_F(StoreTest, ABaseOutputIntoADerivedInputGivesOnlyTheLinkMessage) {
  auto a = Add("typed"), b = Add("typed");
  log.Clear();
  EXPECT_FALSE(bp->LinkPinToPin(P(a, "o", 1), P(b, "i", 2)));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[LinkPinToPin] not match"));
  EXPECT_TRUE(bp->GetLinkList()->empty());
}

TEST_F(StoreTest, LinkingADataInputAgainReplacesItsLink) {
  auto a = Add("typed"), b = Add("typed"), c2 = Add("typed");
  value::TablePtr first = bp->LinkPinToPin(P(a, "o", 2), P(c2, "i", 1));
  // The input is passed first this time, so the replacement also has to work when the ends are
  // swapped.
  value::TablePtr second = bp->LinkPinToPin(P(c2, "i", 1), P(b, "o", 2));
  ASSERT_TRUE(first && second);
  EXPECT_GT(second->rawget(blueprint_defined::LINK_UID).asInteger(),
            first->rawget(blueprint_defined::LINK_UID).asInteger());
  EXPECT_FALSE(bp->GetLinkList()->has(first->rawget(blueprint_defined::LINK_UID)));
  // The replaced link must vanish from its far end too; an entry left on a's output would point to
  // a link the graph no longer lists.
  EXPECT_EQ(LinkCount(Pin(a->outputs, 2)), 0);
  value::TablePtr input = Pin(c2->inputs, 1);
  EXPECT_EQ(LinkCount(input), 1);
  EXPECT_EQ(input->rawget("links").asTable()->rawget(1).asTable()->rawget("pinUid"),
            value::Int(P(b, "o", 2)));
  EXPECT_EQ(input->rawget("useLiteral"), value::Bool(false));
}

// An exec output has one successor, so linking it again drops the former link, while an exec input
// may be reached from several places. In the end c2 is entered from both a and b, and b's own exec
// input is free again.
TEST_F(StoreTest, AnExecOutputKeepsOneLinkAndAnExecInputMany) {
  auto a = Add("typed"), b = Add("typed"), c2 = Add("typed");
  value::TablePtr first = bp->LinkPinToPin(P(a, "eo", 1), P(b, "ei", 1));
  value::TablePtr second = bp->LinkPinToPin(P(a, "eo", 1), P(c2, "ei", 1));
  ASSERT_TRUE(bp->LinkPinToPin(P(b, "eo", 1), P(c2, "ei", 1)));
  EXPECT_GT(second->rawget(blueprint_defined::LINK_UID).asInteger(),
            first->rawget(blueprint_defined::LINK_UID).asInteger());
  EXPECT_EQ(LinkCount(Pin(a->execOutputs, 1)), 1);
  EXPECT_EQ(LinkCount(Pin(b->execInputs, 1)), 0);
  EXPECT_EQ(LinkCount(Pin(c2->execInputs, 1)), 2);
}

TEST_F(StoreTest, UnlinkingRestoresTheLiteral) {
  auto a = Add("typed"), b = Add("typed");
  value::TablePtr link = bp->LinkPinToPin(P(a, "o", 2), P(b, "i", 1));
  // Falling back to 0 for an absent uid avoids dereferencing an empty optional.
  bp->DeleteBlueLink(link->rawget(blueprint_defined::LINK_UID).asInteger().value_or(0));
  value::TablePtr input = Pin(b->inputs, 1);
  // Linking had switched useLiteral off but kept the literal, so removing the last link brings
  // back "lit.png". The node is told once through its unlink hook, which the probe records.
  EXPECT_EQ(input->rawget("useLiteral"), value::Bool(true));
  EXPECT_EQ(input->rawget("literal"), Value("lit.png"));
  EXPECT_EQ(LinkCount(input), 0);
  EXPECT_EQ(b->unlinked.size(), 1u);
  bp->DeleteBlueLink(12345);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[DeleteLink] link_uid not valid 12345"));
}

TEST_F(StoreTest, DeletingAPinTwice) {
  auto a = Add("typed"), b = Add("typed");
  bp->LinkPinToPin(P(a, "o", 2), P(b, "i", 1));
  // The uid is read before the deletion, since afterwards the node's inputs are no longer a place
  // to look it up.
  const std::int64_t pin = P(b, "i", 1);
  EXPECT_TRUE(bp->DeleteNodePin(pin));
  EXPECT_TRUE(bp->GetLinkList()->empty());
  EXPECT_FALSE(bp->DeleteNodePin(pin));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[DeleteNodePin] pin not exist"));
  EXPECT_FALSE(bp->DeleteNodePin(a->uid));  // a node is no pin
}

// Node b sits between a data link from a and an exec link to c2, so its deletion has to clear both
// kinds of link and notify a neighbour on either side.
TEST_F(StoreTest, DeletingANodeRemovesItsLinksAndTellsTheNeighbours) {
  auto a = Add("typed"), b = Add("typed"), c2 = Add("typed");
  bp->LinkPinToPin(P(a, "o", 2), P(b, "i", 1));
  bp->LinkPinToPin(P(b, "eo", 1), P(c2, "ei", 1));
  const std::int64_t pin = P(b, "o", 1);
  bp->DeleteBlueNode(b->uid);
  EXPECT_TRUE(bp->GetLinkList()->empty());
  EXPECT_EQ(a->unlinked.size(), 1u);
  EXPECT_EQ(c2->unlinked.size(), 1u);
  // The shared pointer keeps the b object alive, so its uid can still be read. The graph itself
  // must answer an absent value for the node and for its pins.
  EXPECT_EQ(bp->_Get(b->uid), Value());
  EXPECT_EQ(bp->_Get(pin), Value());
  EXPECT_FALSE(bp->GetBlueNodeList()->has(value::Int(b->uid)));
  bp->DeleteBlueNode(b->uid);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error,
                           "[DeleteBlueNode] node_uid not valid " + std::to_string(b->uid)));
}

TEST_F(StoreTest, LiteralsAreSetOnDataInputsOnly) {
  auto a = Add("typed"), b = Add("typed");
  // A successful set returns the literal it replaced; a refused one returns false.
  EXPECT_EQ(bp->SetInputPinLiteral(P(a, "i", 1), Value("new.png")), Value("lit.png"));
  EXPECT_EQ(Pin(a->inputs, 1)->rawget("literal"), Value("new.png"));
  EXPECT_EQ(bp->SetInputPinLiteral(P(a, "o", 1), Value("x")), value::Bool(false));
  EXPECT_TRUE(log.Contains("[SetInputPinConstant] pin is not input "));
  EXPECT_EQ(bp->SetInputPinLiteral(P(a, "ei", 1), Value("x")), value::Bool(false));
  EXPECT_TRUE(log.Contains("[SetInputPinConstant] pin is not data "));
  EXPECT_EQ(bp->SetInputPinLiteral(999, Value("x")), value::Bool(false));
  EXPECT_TRUE(log.Contains("[SetInputPinConstant] pin is missing 999"));
  bp->LinkPinToPin(P(b, "o", 2), P(a, "i", 1));
  // In editor mode, setting the literal of a linked input throws, and the stored literal stays as
  // it was.
  SetEditor(true);
  EXPECT_THROW(bp->SetInputPinLiteral(P(a, "i", 1), Value("y")), value::Error);
  EXPECT_EQ(Pin(a->inputs, 1)->rawget("literal"), Value("new.png"));
}

TEST_F(StoreTest, AwakeRebuildsTheMaps) {
  Declare("delay", [](BlueNodeClass& k) {
    k.needDelay = true;
    k.RegisterOnTick([](BlueNode&, double) {});
  });
  auto event = Add("typed");
  auto reloaded = BluePrint::Make();
  Declare("ev", [](BlueNodeClass& k) { k.nodeType = blueprint_defined::EVENT_FUNCTION_NODE; });
  auto ev = Add("ev"), delay = Add("delay");
  // Written straight into the node list, which leaves the reloaded graph's lookup maps unfilled,
  // as after loading. _AwakeProcess has to derive the event, delay and tick maps and the uid
  // lookup from this list.
  for (const auto& node : {ev, delay}) reloaded->GetBlueNodeList()->rawset(node->uid, Value(node));
  reloaded->_AwakeProcess();
  for (const char* line : {"Found Event Node !", "Found Delay Type Node !", "Done"})
    EXPECT_TRUE(log.Contains(line)) << line;
  EXPECT_TRUE(reloaded->IsAwake());
  EXPECT_EQ(reloaded->bluePrintEventGraph.count(ev->uid), 1u);
  EXPECT_EQ(reloaded->DelayNodeList.count(delay->uid), 1u);
  EXPECT_EQ(reloaded->onTickCallbackList.count(delay->uid), 1u);
  EXPECT_FALSE(reloaded->_Get(ev->uid).isAbsent());
  // The "typed" node was added to bp and not copied over, so the reloaded graph must not know its
  // uid.
  EXPECT_EQ(reloaded->_Get(event->uid), Value());
}

TEST_F(StoreTest, ExtensiblePinsAreAddedAndDeletedThroughTheDeclaration) {
  Declare("more", [](BlueNodeClass& k) {
    ExtensiblePins more;
    // The callback builds the pin, takes its uid from the graph's counter, appends it to the
    // inputs and returns it. It does not enter the pin in the graph's uid lookup; AddNodePin has
    // to see to that, which the _Get check confirms.
    more.add.onAdd = [](BlueNode& node) {
      value::TablePtr pin = value::Table::Make();
      pin->rawset("uid", value::Int(node.GetGraph()->_NextID()));
      pin->rawset("nodeUid", value::Int(node.uid));
      pin->rawset("pinType", value::Int(blueprint_defined::PIN_DATA_INPUT));
      node.inputs->push(Value(pin));
      return pin;
    };
    // Drops the last input whichever pin is passed, which is enough here because the node has one
    // input at most.
    more.del.onDel = [](BlueNode& node, const value::TablePtr&) {
      node.inputs->rawset(node.inputs->length(), Value());
    };
    k.RegisterMore(blueprint_defined::MORE_INPUT, more);
  });
  auto node = Add("more");
  // The class declares extra inputs but no extra outputs, so this request gives null and a log
  // line instead of a pin.
  EXPECT_FALSE(bp->AddNodePin(node->uid, blueprint_defined::MORE_OUTPUT));
  EXPECT_TRUE(log.Contains("[TDD] fail make_array not support add "));
  value::TablePtr pin = bp->AddNodePin(node->uid, blueprint_defined::MORE_INPUT);
  ASSERT_TRUE(pin);
  EXPECT_TRUE(log.Contains("operator AddPin"));
  EXPECT_EQ(bp->_Get(pin->rawget("uid").asInteger().value_or(0)).asTable(), pin);
  EXPECT_TRUE(bp->DeleteNodePin(pin->rawget("uid").asInteger().value_or(0), blueprint_defined::MORE_INPUT));
  EXPECT_TRUE(log.Contains("operator DeletePin"));
  EXPECT_EQ(node->inputs->length(), 0);
}

}  // namespace
}  // namespace glimmora::blueprint
