/*
 * Tests the basic life of a graph node: creation and numbering of its pins, compiling, running,
 * resetting, duplicating and the checks on its class declaration. Data is pulled, so updating a
 * consumer first asks its producer, which either runs again or hands over its last outputs
 * depending on its kind and its exec links. Control is pushed instead, with Update returning the
 * branch to follow. Probe nodes count their runs and take their behaviour from an operation set by
 * the test, which makes it visible who ran and when.
 */
#include <gtest/gtest.h>

#include "blueprint/core/type_queries.h"
#include "blueprint/graph/graph_fixture.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using testing::GraphTest;
using testing::ProbeNode;
using value::Value;

class NodeTest : public GraphTest {
 protected:
  NodeTest() {
    // Three shapes of node are declared: data pins alone, data pins in an exec chain, and an event
    // that has an exec output but no exec input. They differ in what happens when a consumer pulls
    // them.
    Declare("pure", [this](BlueNodeClass& k) {
      k.RegisterInput(1, Value(c.FloatType), "a");
      k.RegisterOutput(1, Value(c.FloatType), "out");
    });
    Declare("chain", [this](BlueNodeClass& k) {
      k.RegisterInput(1, Value(c.FloatType), "a", "", value::Num(0.5));
      k.RegisterInput(2, Value(c.FloatType), "b");
      k.RegisterOutput(1, Value(c.FloatType), "out");
      k.RegisterExecInput(1, "in");
      k.RegisterExecOutput(1, "next");
    });
    Declare("event", [this](BlueNodeClass& k) {
      k.nodeType = blueprint_defined::EVENT_FUNCTION_NODE;
      k.RegisterOutput(1, Value(c.FloatType), "out");
      k.RegisterExecOutput(1, "next");
    });
  }
  // A consumer whose input 1 is compiled to the producer's output 1; it returns what it pulled.
  std::shared_ptr<ProbeNode> ConsumerOf(const BlueNodePtr& producer) {
    auto consumer = Add("pure");
    // The dependency is set directly, as compiling a link would leave it, so the tests need
    // neither a link nor a compile of the consumer.
    consumer->SetDependencyInputsNode(1, producer, 1);
    consumer->operation = [](const value::Values& args) { return value::Values{InputAt(args, 1)}; };
    return consumer;
  }
};

TEST_F(NodeTest, EditorCreateNumbersTheNodeThenItsPinsByKind) {
  // The graph is fresh, so ids start at 1 for the node. Two inputs take 2 and 3, the output 4, the
  // exec input 5 and the exec output 6. Other tests here rely on these numbers.
  auto node = Add("chain", 3, 4);
  EXPECT_EQ(node->uid, 1);
  EXPECT_EQ(PinUid(node->inputs, 1), 2);
  EXPECT_EQ(PinUid(node->inputs, 2), 3);
  EXPECT_EQ(PinUid(node->outputs, 1), 4);
  EXPECT_EQ(PinUid(node->execInputs, 1), 5);
  EXPECT_EQ(PinUid(node->execOutputs, 1), 6);
  for (const char* line :
       {"inputPin uid = 2", "inputPin uid = 3", "outputPin uid = 4", "execPin uid = 5", "execPin uid = 6"})
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, line)) << line;
  value::TablePtr input = Pin(node->inputs, 1);
  EXPECT_EQ(input->rawget("literal"), value::Num(0.5));
  // A pin with a default starts out using its literal. Outputs get no literal at all.
  EXPECT_EQ(input->rawget("useLiteral"), value::Bool(true));
  EXPECT_EQ(input->rawget("nodeUid"), value::Int(1));
  EXPECT_FALSE(Pin(node->outputs, 1)->has("literal"));
  EXPECT_EQ(node->pos, maths::vector2(3.0f, 4.0f));
  // The graph finds the same pin table by uid, not a copy, so a change through either is seen by
  // both.
  EXPECT_EQ(bp->_Get(4).asTable(), Pin(node->outputs, 1));
}

TEST_F(NodeTest, ANodeOfNoGraphHasNoUids) {
  // Without a graph there is nobody to hand out ids: the node keeps -1 and its pins have no uid
  // field, but the pins themselves are still built.
  BlueNodePtr node = rt->Get<BlueNodeClasses>().Find("tests.nodes.chain")->New(nullptr);
  node->EditorCreate();
  EXPECT_EQ(node->uid, -1);
  EXPECT_FALSE(Pin(node->inputs, 1)->has("uid"));
  EXPECT_EQ(node->inputs->length(), 2);
}

TEST_F(NodeTest, APureProducerRunsOnEveryPull) {
  auto producer = Add("pure");
  producer->operation = [](const value::Values&) { return value::Values{value::Num(7.0)}; };
  // Two consumers pulling once each make two runs, so a pure node's result is not cached between
  // pulls.
  auto first = ConsumerOf(producer), second = ConsumerOf(producer);
  first->Update(1);
  second->Update(1);
  EXPECT_EQ(producer->runs, 2);
  EXPECT_EQ(second->GetOutputByIndex(1), value::Num(7.0));
}

TEST_F(NodeTest, AChainNodeIsNotRunWhenPulled) {
  auto before = Add("chain"), node = Add("chain");
  // The exec link must exist before Compile, which looks at it to clear isNeedUpdate. From then on
  // the node runs when the chain reaches it and not when its output is read.
  ASSERT_TRUE(bp->LinkPinToPin(PinUid(before->execOutputs, 1), PinUid(node->execInputs, 1)));
  ASSERT_TRUE(node->Compile());
  EXPECT_FALSE(node->isNeedUpdate);
  node->operation = [](const value::Values&) { return value::Values{value::Num(5.0)}; };
  auto consumer = ConsumerOf(node);
  consumer->Update(1);
  EXPECT_EQ(consumer->GetOutputByIndex(1), Value());  // before the chain ran it
  // This stands for the chain reaching the node. The consumer then reads the stored 5.0, and the
  // run count stays at 1.
  node->Update(1);
  consumer->Update(1);
  EXPECT_EQ(node->runs, 1);
  EXPECT_EQ(consumer->GetOutputByIndex(1), value::Num(5.0));
}

TEST_F(NodeTest, ANodeWithUnlinkedExecPinsRunsWhenPulled) {
  auto node = Add("chain");
  // The same class as in the test above, but with nothing linked to its exec pins, so compiling
  // leaves it to run on each of the two pulls.
  ASSERT_TRUE(node->Compile());
  auto consumer = ConsumerOf(node);
  consumer->Update(1);
  consumer->Update(1);
  EXPECT_EQ(node->runs, 2);
}

TEST_F(NodeTest, AnEventNodePulledGivesItsLastOutputs) {
  auto event = Add("event");
  int fired = 0;
  // The result counts the firings, so a pull that ran the event again would deliver 2 or 3 instead
  // of 1.
  event->operation = [&fired](const value::Values&) { return value::Values{value::Int(++fired)}; };
  event->Update(1);
  auto consumer = ConsumerOf(event);
  consumer->Update(1);
  consumer->Update(1);
  EXPECT_EQ(event->runs, 1);
  EXPECT_EQ(consumer->GetOutputByIndex(1), value::Int(1));
}

TEST_F(NodeTest, OutputsKeepTheirGaps) {
  auto node = Add("pure");
  node->operation = [](const value::Values&) {
    // The absent value in the middle holds its place. If gaps were closed, the Bool would move to
    // index 2. Indexes count from 1, so 0 gives an absent value.
    return value::Values{value::Int(1), Value(), value::Bool(true)};
  };
  node->Update(1);
  EXPECT_EQ(node->GetOutputByIndex(1), value::Int(1));
  EXPECT_EQ(node->GetOutputByIndex(2), Value());
  EXPECT_EQ(node->GetOutputByIndex(3), value::Bool(true));
  EXPECT_EQ(node->GetOutputByIndex(0), Value());
}

TEST_F(NodeTest, TheBranchNamesTheExecOutput) {
  auto node = Add("chain");
  // The branch comes back unchanged, including 0, a negative number and no branch at all, so
  // Update does not replace unusual values with a default.
  for (BlueNode::Branch branch :
       {BlueNode::Branch(2), BlueNode::Branch(0), BlueNode::Branch(-1), BlueNode::Branch()}) {
    node->branch = branch;
    EXPECT_EQ(node->Update(1), branch);
  }
}

TEST_F(NodeTest, ResetSeesTheInputsAndStopDoesNot) {
  auto producer = Add("pure");
  auto node = ConsumerOf(producer);
  node->Update(1);
  // Reset calls the node's own hook before clearing the inputs, so the probe still counts one
  // argument there and the list is empty afterwards.
  node->Reset();
  EXPECT_EQ(node->inputsAtReset, 1u);
  EXPECT_TRUE(node->inputArgs.empty());
  node->Update(1);
  node->errorWarning = "late";
  // Stop clears first and calls the hook afterwards, so the probe sees 0 inputs. Outputs and a
  // leftover warning are dropped as well.
  node->Stop();
  EXPECT_EQ(node->inputsAtStop, 0u);
  EXPECT_TRUE(node->outputResults.empty());
  EXPECT_FALSE(node->errorWarning);
}

TEST_F(NodeTest, AFailingOwnCheckIsReported) {
  struct Refusing : ProbeNode {
    bool _OnCompile() override {
      compileResult = "no target";
      return false;
    }
  };
  BlueNodeClassPtr cls = BlueNodeClass::Define<Refusing>();
  BlueNodePtr node = cls->New(bp);
  EXPECT_FALSE(node->Compile());
  // The node's own text is logged next to the check result, which prints as nil because no check
  // has written one yet.
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "Compile Error\nCompile Result:no target\nCheck Result:nil"));
  // Messages add up, joined by a line break, and the log shows the whole text so far rather than
  // the newest part.
  node->AppendCompileResult("first");
  node->AppendCompileResult("second");
  EXPECT_EQ(node->checkResult, "first\nsecond");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[Compile] Node[1 Default]:first\nsecond"));
}

TEST_F(NodeTest, DuplicatingAPlainNodeCopiesLiteralsButNotResources) {
  const Value texture = NativeTypeValue(tamrixcore::TextureEntity::Type());
  Declare("mixed", [&](BlueNodeClass& k) {
    k.RegisterInput(1, Value(c.FloatType), "n", "", value::Num(1.0));
    k.RegisterInput(2, Value(c.StringType), "t", "", Value("a"));
    k.RegisterInput(3, Value(c.Tex2DPathType), "p", "", Value("x.png"));
    k.RegisterInput(4, Value(c.DirectoryFileFilterType), "d");
    k.RegisterInput(5, texture, "tex");
  });
  auto node = Add("mixed");
  // The values differ from the declared defaults, so a literal that was copied can be told from
  // one that was not.
  const value::Values set = {value::Num(9.0), Value("b"), Value("y.png"), Value("dir"), Value("t.png")};
  for (std::int64_t i = 1; i <= 5; ++i) Pin(node->inputs, i)->rawset("literal", set[i - 1]);
  // An untouched node of the same class shows what the literals look like when nothing is copied.
  auto fresh = Add("mixed");
  BlueNodePtr copy = bp->CopyBluePrintNode(node->uid, maths::vector2(5.0f, 6.0f));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->pos, maths::vector2(5.0f, 6.0f));
  EXPECT_EQ(bp->NodeOf(copy->uid), copy);
  EXPECT_EQ(Pin(copy->inputs, 1)->rawget("literal"), value::Num(9.0));
  EXPECT_EQ(Pin(copy->inputs, 2)->rawget("literal"), Value("b"));
  // The number and the text are copied, but the texture path goes back to the declared \"x.png\"
  // instead of \"y.png\".
  EXPECT_EQ(Pin(copy->inputs, 3)->rawget("literal"), Value("x.png"));
  for (std::int64_t i = 3; i <= 5; ++i) {
    const Value literal = Pin(copy->inputs, i)->rawget("literal");
    EXPECT_NE(literal, set[i - 1]) << i;
    EXPECT_EQ(literal.kind(), Pin(fresh->inputs, i)->rawget("literal").kind()) << i;
  }
}

TEST_F(NodeTest, DuplicatingANamedNodeClassKeepsTheDefaults) {
  // The sole difference in kind from the class above is the name given to Define. It makes
  // Duplicate keep the declared 1.0 and ignore the edited 4.0.
  BlueNodeClassPtr cls = BlueNodeClass::Define<ProbeNode>("NamedNode");
  cls->RegisterInput(1, Value(c.FloatType), "n", "", value::Num(1.0));
  rt->Get<BlueNodeClasses>().Register("tests.named.node", cls);
  BlueNodePtr node = bp->AddBluePrintNode(Value("tests.named.node"), 0, 0);
  Pin(node->inputs, 1)->rawset("literal", value::Num(4.0));
  BlueNodePtr copy = node->Duplicate(maths::vector2(0.0f));
  EXPECT_EQ(Pin(copy->inputs, 1)->rawget("literal"), value::Num(1.0));
}

TEST_F(NodeTest, DeclarationsAreCheckedInTheEditor) {
  // The declaration checks are examined in editor mode, so it is switched on before the class is
  // defined.
  SetEditor(true);
  BlueNodeClassPtr cls = BlueNodeClass::Define<ProbeNode>();
  cls->RegisterInput(1, Value(c.FloatType), "first");
  // The inner catch checks the message and throws again, so that EXPECT_THROW can check the type
  // of the same error.
  EXPECT_THROW(
      {
        try {
          cls->RegisterInput(1, Value(c.FloatType), "again");
        } catch (const value::Error& e) {
          EXPECT_STREQ(e.what(), "pin ArgId has been occupied");
          throw;
        }
      },
      value::Error);
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "pin 1, type 1 has been occupied, last:first current:again"));
  // Output 2 is refused because output 1 was never declared: argument ids must follow on without a
  // gap.
  EXPECT_THROW(cls->RegisterOutput(2, Value(c.FloatType), "o"), value::Error);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "pin 2, type 2 skip 1"));
  // A refused declaration leaves nothing behind: pin 1 keeps its first record and the outputs stay
  // empty.
  EXPECT_EQ(cls->Pins(blueprint_defined::PIN_DATA_INPUT).at(1)->name, "first");
  EXPECT_TRUE(cls->Pins(blueprint_defined::PIN_DATA_OUTPUT).empty());
}

TEST_F(NodeTest, PinLookupsRefuseForeignPins) {
  auto node = Add("chain");
  // By the numbering shown above, id 5 is the exec input and id 3 the second data input, \"b\".
  EXPECT_EQ(node->GetPinByPinId(5), Pin(node->execInputs, 1));
  EXPECT_EQ(node->GetPinInfoByPinId(3).name, "b");
  EXPECT_THROW(node->GetPinByPinId(99), value::Error);
  // The pin is well formed but names input 7 of a node that has two. The lookup throws instead of
  // returning an empty record.
  value::TablePtr foreign = value::Table::Make();
  foreign->rawset("pinType", value::Int(blueprint_defined::PIN_DATA_INPUT));
  foreign->rawset("argId", value::Int(7));
  EXPECT_THROW(node->GetPinInfoByPin(*foreign), value::Error);
  PinInfo info;
  info.pinType = 9;
  EXPECT_THROW(node->GetPinByInfo(info), value::Error);
}

TEST_F(NodeTest, ClassesAreFoundByPathPerFolder) {
  // The last part of the path is the same as that of the \"pure\" class in tests.nodes, so a
  // lookup by that part alone would mix the two up.
  BlueNodeClassPtr other = BlueNodeClass::Define<ProbeNode>();
  EXPECT_TRUE(rt->Get<BlueNodeClasses>().Register("tests.other.pure", other));
  EXPECT_EQ(rt->Get<BlueNodeClasses>().Find("tests.other.pure"), other);
  EXPECT_NE(rt->Get<BlueNodeClasses>().Find("tests.nodes.pure"), other);
  // A path that is taken is refused with false, even for the same class.
  EXPECT_FALSE(rt->Get<BlueNodeClasses>().Register("tests.other.pure", other));
  EXPECT_EQ(rt->Get<BlueNodeClasses>().Find("tests.missing.pure"), nullptr);
  // An unknown path gives a null node rather than an error, so callers have to test the result.
  EXPECT_EQ(bp->AddBluePrintNode(Value("tests.missing.pure"), 0, 0), nullptr);
}

}  // namespace
}  // namespace glimmora::blueprint
