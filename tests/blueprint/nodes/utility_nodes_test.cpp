// The utility nodes: the image selector's orders and draws, the null test, the editor's print nodes,
// the output size and ratio, and the comment box's stored members.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "blueprint_nodes/utility/comment_node.h"
#include "blueprint_nodes/utility/image_selector.h"
#include "controlflow_support.h"
#include "engine/scene/scene_manager_extension.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using testing::Data;
using testing::Exec;
using testing::GraphDescription;
using value::Value;

std::string Utility(const char* file) {
  return NodePath("utility", file);
}

// Builds a list with keys from 1, since the counter is raised before it is used: {"a", "b"}
// becomes 1 = a and 2 = b.
value::Value PathList(std::initializer_list<const char*> paths) {
  auto list = value::Table::Make();
  std::int64_t k = 0;
  for (const char* path : paths) list->rawset(++k, Value(path));
  return Value(list);
}

// A step of the selector: exec input 1 (a pulse) or 2 (a reset pulse).
enum Input : std::int64_t { Pulse = 1, ResetPulse = 2 };

// One ordered run of the selector, with one expected image number for each step. Image numbers
// start at 1, and 0 means there was nothing to choose.
struct OrderCase {
  const char* name;
  std::int64_t count;
  bool loop;
  // Values below 1 start at the first image. Values above the count wrap round: 5 of 3 gives (5 -
  // 1) % 3 + 1 = 2.
  std::int64_t startIndex;
  std::vector<Input> steps;
  std::vector<std::int64_t> chosen;
};

// The start index rotates the order, so a start of 3 among 3 images shows 3, 1, 2. After a full
// cycle a loop begins again, and without one the last image repeats until a reset, as in 1, 2, 3,
// 3, 3.
TEST(ImageSelectorSteps, InOrderTheStartWrapsAndTheLoopDecidesTheEnd) {
  const std::vector<OrderCase> cases = {
      {"loop, start 2", 3, true, 2, {Pulse, Pulse, Pulse, Pulse, Pulse, Pulse}, {2, 3, 1, 2, 3, 1}},
      {"once, start -1",
       3,
       false,
       -1,
       {Pulse, Pulse, Pulse, Pulse, Pulse, ResetPulse, Pulse},
       {1, 2, 3, 3, 3, 1, 2}},
      {"once, start 0", 3, false, 0, {Pulse, Pulse}, {1, 2}},
      {"start 5 of 3 wraps to 2", 3, true, 5, {Pulse, Pulse, Pulse, Pulse}, {2, 3, 1, 2}},
      {"once, start 3: the last repeats", 3, false, 3, {Pulse, Pulse, Pulse}, {3, 1, 2}},
      {"a reset in the middle of a loop", 4, true, 1, {Pulse, Pulse, ResetPulse, Pulse}, {1, 2, 1, 2}},
      {"one image", 1, true, -1, {Pulse, Pulse, ResetPulse}, {1, 1, 1}},
      {"no images", 0, true, 2, {Pulse, ResetPulse}, {0, 0}},
  };
  core::SharedRandom random;
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Position and sequence live in the selector between steps, so each case needs its own.
    ImageSelector selector;
    std::vector<std::int64_t> chosen;
    for (Input step : c.steps) {
      // A reset rewinds and then takes a normal step, so the reset itself already chooses the
      // first image. In the loop of 4, the steps pulse, pulse, reset, pulse give 1, 2, 1, 2.
      if (step == ResetPulse) selector.position = 0;
      // The settings are the count, random, loop and the start index. Random is off here, so the
      // generator has no effect on the result.
      chosen.push_back(selector.Step({c.count, false, c.loop, c.startIndex}, random));
    }
    EXPECT_EQ(chosen, c.chosen);
  }
}

// One selector runs through eight cycles of five. Sorting a cycle and comparing it with 1 to 5
// proves that no image was repeated or left out.
TEST(ImageSelectorSteps, ShuffledCyclesShowEveryImageOnceAndTheOrderChanges) {
  core::SharedRandom random;
  // A fixed seed gives the same orders on every run, so the check for differing orders can't fail
  // by chance.
  random.Seed(7);
  ImageSelector selector;
  std::set<std::vector<std::int64_t>> orders;
  for (int cycle = 0; cycle < 8; ++cycle) {
    std::vector<std::int64_t> shown;
    for (int pulse = 0; pulse < 5; ++pulse) shown.push_back(selector.Step({5, true, true, -1}, random));
    std::vector<std::int64_t> sorted = shown;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::int64_t>{1, 2, 3, 4, 5})) << "cycle " << cycle;
    // When a looping cycle is over the position goes back to 0, and it is from there that the next
    // step makes a new order.
    EXPECT_EQ(selector.position, 0) << "the cycle ended";
    orders.insert(shown);
  }
  EXPECT_GT(orders.size(), 1u) << "each cycle shuffles the order anew";
}

// Random without loop keeps no cycle: each step draws from 1 to 3 anew, so repeats are allowed,
// unlike in the shuffled loop.
TEST(ImageSelectorSteps, RandomDrawsWithoutLoopAreIndependent) {
  core::SharedRandom random;
  random.Seed(11);
  ImageSelector selector;
  std::set<std::int64_t> seen;
  bool repeated = false;
  // 0 is no image number, so the first draw can't count as a repeat.
  std::int64_t last = 0;
  for (int pulse = 0; pulse < 200; ++pulse) {
    const std::int64_t drawn = selector.Step({3, true, false, -1}, random);
    ASSERT_GE(drawn, 1);
    ASSERT_LE(drawn, 3);
    EXPECT_EQ(selector.current, drawn);
    repeated = repeated || drawn == last;
    last = drawn;
    seen.insert(drawn);
  }
  // The draws were held to 1 to 3 above, so three different values mean that every image came up.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_TRUE(repeated) << "the same image may come twice in a row";
}

// The stored order fits one list length. When the count changes it must be rebuilt, or it would
// name images the list lacks or leave out new ones.
TEST(ImageSelectorSteps, AListOfAnotherLengthBuildsTheOrderAgain) {
  core::SharedRandom random;
  ImageSelector selector;
  EXPECT_EQ(selector.Step({0, false, true, 2}, random), 0);
  EXPECT_TRUE(selector.sequence.empty()) << "built again at the next step";
  EXPECT_EQ(selector.Step({3, false, true, 2}, random), 2);
  EXPECT_EQ(selector.sequence, (std::vector<std::int64_t>{2, 3, 1}));
  // Carrying on with the old cycle would have given its second image, 3. The 2 shows that the
  // selector went back to the start index.
  EXPECT_EQ(selector.Step({4, false, true, 2}, random), 2) << "a new order, a new cycle";
  EXPECT_EQ(selector.sequence, (std::vector<std::int64_t>{2, 3, 4, 1}));
  EXPECT_EQ(selector.Step({4, false, true, 2}, random), 3);
}

class UtilityNodes : public testing::FlowTest {
 protected:
  // The tests switch editor mode on and may end in that state, so it is switched off for whatever
  // runs next.
  void TearDown() override { SetEditor(false); }
  tamrixcore::Engine& Engine() { return rt->Get<tamrixcore::Engine>(); }
};

TEST_F(UtilityNodes, TheSelectorGivesPathTotalAndNumberAndResetsOnItsSecondInput) {
  GraphDescription d;
  // Input 1 is the list, 2 random and 3 loop. With both off, the fourth pulse repeats the third
  // image.
  d.nodes.push_back(
      {"pick",
       Utility("image_selector"),
       {{1, PathList({"a.png", "b.png", "c.png"})}, {2, value::Bool(false)}, {3, value::Bool(false)}}});
  d.nodes.push_back({"seen", testing::kTracePath, {{1, Value("idx")}}});
  // Output 3, the image number, feeds the trace's second input, so each pulse leaves the number it
  // chose in the trace.
  d.links = {Exec("pick", 1, "seen"), Data("pick", 3, "seen", 2)};
  testing::Entered(d, "pick", 1);
  // The third argument is the exec input to enter. Input 2 needs its own entry so that the reset
  // can be pulsed apart from the normal step.
  testing::Entered(d, "pick", 2);
  testing::BuiltNodes nodes = Running(d);
  auto& pick = As<ImageSelector>(nodes, "pick");
  for (int pulse = 0; pulse < 4; ++pulse) RunEntered(nodes, "pick", 1);
  RunEntered(nodes, "pick", 2);
  EXPECT_EQ(Traces(),
            (std::vector<std::string>{testing::TraceLine("idx", "1"), testing::TraceLine("idx", "2"),
                                      testing::TraceLine("idx", "3"), testing::TraceLine("idx", "3"),
                                      testing::TraceLine("idx", "1")}))
      << "the reset pulse fires \"exec\" with the first image";
  EXPECT_EQ(pick.GetOutputByIndex(1), Value("a.png"));
  EXPECT_EQ(pick.GetOutputByIndex(2), value::Int(3));
  // The position runs one ahead of the image shown: the reset chose image 1 and moved to 2, and
  // this pulse chooses image 2 and moves to 3, the value that has to survive the stop.
  RunEntered(nodes, "pick", 1);
  bp->Stop();
  EXPECT_EQ(pick.GetOutputByIndex(1), Value()) << "a stop clears the outputs";
  EXPECT_EQ(pick.position, 3) << "and keeps the position";
  pick.Reset();
  EXPECT_EQ(pick.position, 0);
}

// With its exec output linked, the selector waits for a pulse, and a pull just reads what the last
// step left. Otherwise a pull would move it on unseen between two pulses.
TEST_F(UtilityNodes, APullRunsAStepOnlyWhenNothingFollowsTheSelector) {
  for (const bool chained : {false, true}) {
    SCOPED_TRACE(chained);
    Fresh();
    GraphDescription d;
    d.nodes.push_back(
        {"pick", Utility("image_selector"), {{1, PathList({"a", "b"})}, {2, value::Bool(false)}}});
    d.nodes.push_back({"read", testing::kTracePath, {{1, Value("path")}}});
    d.links = {Data("pick", 1, "read", 2)};
    // The entry leads to the reader, so the selector gets no pulse in either case. Chained, it has
    // not run at all, and both reads give nil.
    testing::Entered(d, "read");
    if (chained) {
      d.nodes.push_back({"after", testing::kTracePath, {{1, Value("after")}}});
      d.links.push_back(Exec("pick", 1, "after"));
    }
    testing::BuiltNodes nodes = Running(d);
    RunEntered(nodes, "read");
    RunEntered(nodes, "read");
    const std::vector<std::string> expected =
        chained
            ? std::vector<std::string>{testing::TraceLine("path", "nil"), testing::TraceLine("path", "nil")}
            : std::vector<std::string>{testing::TraceLine("path", "a"), testing::TraceLine("path", "b")};
    EXPECT_EQ(Traces(), expected);
  }
}

// A value that isn't a list is treated as an empty one. The selector's step answers 0 for no
// image, but the node gives that out as an absent number, while the total is a real 0.
TEST_F(UtilityNodes, AnEmptyListGivesNoPathATotalOf0AndNoNumber) {
  for (const Value& images : {Value(value::Table::Make()), Value("not a list")}) {
    Fresh();
    GraphDescription d;
    d.nodes.push_back({"pick", Utility("image_selector"), {{1, images}}});
    testing::Entered(d, "pick");
    testing::BuiltNodes nodes = Running(d);
    RunEntered(nodes, "pick");
    EXPECT_EQ(nodes.at("pick")->GetOutputByIndex(1), Value());
    EXPECT_EQ(nodes.at("pick")->GetOutputByIndex(2), value::Int(0));
    EXPECT_EQ(nodes.at("pick")->GetOutputByIndex(3), Value());
  }
}

// False, 0 and the empty text are all values, so a plain truth test in the node would fail here.
TEST_F(UtilityNodes, IsNullIsTrueOnlyWithoutAValue) {
  GraphDescription d;
  d.nodes.push_back({"test", Utility("is_null")});
  // The map that BuildGraph returns is gone after this statement, so the reference relies on the
  // blueprint to keep the node alive.
  BlueNode& node = *BuildGraph(*bp, d).at("test");
  const std::vector<std::pair<Value, bool>> cases = {
      {Value(), true}, {value::Bool(false), false}, {value::Int(0), false}, {Value(""), false}};
  for (const auto& [input, isNull] : cases) {
    SCOPED_TRACE(value::ToText(input));
    value::Values outputs;
    node._OnUpdateInto({input}, outputs);
    EXPECT_EQ(outputs, value::Values{value::Bool(isNull)});
  }
}

// The false arrives over a link, as the reverse of a literal true, which checks that pulling an
// input does not turn false into no value.
TEST_F(UtilityNodes, IsNullOfALinkedFalseIsFalse) {
  GraphDescription d;
  d.nodes.push_back({"not", NodePath("mathfunction.operation.bool", "reverse"), {{1, value::Bool(true)}}});
  d.nodes.push_back({"test", Utility("is_null")});
  d.nodes.push_back({"seen", testing::kTracePath, {{1, Value("null")}}});
  d.links = {Data("not", 1, "test", 1), Data("test", 1, "seen", 2)};
  testing::Entered(d, "seen");
  testing::BuiltNodes nodes = Running(d);
  RunEntered(nodes, "seen");
  EXPECT_EQ(Traces(), std::vector<std::string>{testing::TraceLine("null", "false")});
}

TEST_F(UtilityNodes, PrintNodesWriteOnlyInTheEditor) {
  // Print's content comes linked (an any-type input keeps no literal); Print Log's is a literal text.
  struct Case {
    const char* file;
    const char* producer;  // the cast linked to input 1, none: the literal
    Value content;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"print", "path_to_string", Value("hello"), "Print--hello--"},
      {"print", "int_to_float", value::Int(3), "Print--3--"},
      {"print", nullptr, Value(), "Print--nil--"},
      {"print_log", nullptr, Value("log"), "PrintLog--log--"},
      {"print_log", nullptr, Value("a line"), "PrintLog--a line--"},
  };
  for (const bool editor : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.file) + " " + value::ToText(c.content) +
                   (editor ? " in the editor" : " outside"));
      Fresh();
      SetEditor(editor);
      GraphDescription d;
      d.nodes.push_back({"print", Utility(c.file)});
      // With a producer, the content passes through a cast node linked to input 1. With neither
      // producer nor content, the input is left unset and prints as nil.
      if (c.producer) {
        d.nodes.push_back({"cast", NodePath("mathfunction.cast", c.producer), {{1, c.content}}});
        d.links.push_back(Data("cast", 1, "print", 1));
      } else if (!c.content.isAbsent()) {
        // The last node in the list is still the print node at this point. The trace node must
        // therefore be added after this line, or it would receive the literal.
        d.nodes.back().literals[1] = c.content;
      }
      d.nodes.push_back({"after", testing::kTracePath, {{1, Value("after")}}});
      d.links.push_back(Exec("print", 1, "after"));
      testing::Entered(d, "print");
      testing::BuiltNodes nodes = Running(d);
      RunEntered(nodes, "print");
      // One check serves both modes: the line must be there in the editor and missing outside it.
      EXPECT_EQ(log.Contains(corelib::LogLevel::Warning, c.line), editor);
      if (!editor) {
        EXPECT_FALSE(log.Contains(corelib::LogLevel::Warning, "Print"));
      }
      EXPECT_EQ(Traces(), std::vector<std::string>{testing::TraceLine("after", "nil")}) << "exec goes on";
    }
  }
}

// The framework and the scene's target have different sizes but the same shape: 1080 / 1920 and
// 720 / 1280 are both 0.5625. The ratio alone can't show which one was read, so the resolution
// node is checked beside it.
TEST_F(UtilityNodes, RatioAndResolutionReadTheEditorsTargetOrTheFramework) {
  struct Case {
    bool editor;
    bool widthOverHeight;
    double ratio;
  };
  Engine().GetFramework().SetResolution(maths::vector2(1080.0f, 1920.0f));
  tamrixcore::ScenePtr scene = rt->Get<engine::SceneManagerExtension>().GetOrCreateScene("glimmoraScene");
  ASSERT_TRUE(scene);
  ASSERT_TRUE(scene->CreateDefaultRenderTarget(maths::vector2(720.0f, 1280.0f)));
  for (const Case& c : {Case{true, true, 0.5625}, Case{true, false, 1280.0 / 720.0},
                        Case{false, true, 0.5625}, Case{false, false, 1920.0 / 1080.0}}) {
    SCOPED_TRACE(std::to_string(c.editor) + " " + std::to_string(c.widthOverHeight));
    Fresh();
    SetEditor(c.editor);
    GraphDescription d;
    d.nodes.push_back({"ratio", Utility("ratio"), {{1, value::Bool(c.widthOverHeight)}}});
    d.nodes.push_back({"size", Utility("resolution")});
    testing::BuiltNodes nodes = BuildGraph(*bp, d);
    value::Values ratio, size;
    // The node gets its input directly here, in the same order as its pins; true asks for width
    // over height, false for height over width.
    nodes.at("ratio")->_OnUpdateInto({value::Bool(c.widthOverHeight)}, ratio);
    nodes.at("size")->_OnUpdateInto({}, size);
    ASSERT_EQ(ratio.size(), 1u);
    // An absent ratio becomes 0, which is far from each expected value and so fails the check
    // without reading an empty optional.
    EXPECT_NEAR(ratio[0].asNumber().value_or(0), c.ratio, 1e-4);
    EXPECT_EQ(size, (value::Values{value::Num(c.editor ? 720 : 1080), value::Num(c.editor ? 1280 : 1920)}));
  }
}

// The scene exists but gets no render target, so there is no size to divide. The node gives an
// absent value and logs an error instead of dividing by zero.
TEST_F(UtilityNodes, RatioOfAnOutputWithoutSizeIsNoNumber) {
  SetEditor(true);
  tamrixcore::ScenePtr scene = rt->Get<engine::SceneManagerExtension>().GetOrCreateScene("glimmoraScene");
  ASSERT_TRUE(scene);
  GraphDescription d;
  d.nodes.push_back({"ratio", Utility("ratio")});
  value::Values ratio;
  BuildGraph(*bp, d).at("ratio")->_OnUpdateInto({value::Bool(true)}, ratio);
  EXPECT_EQ(ratio, value::Values{Value()});
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[Ratio] the output has no size"));
}

// The comment's members can be reached both as C++ fields and by name through rawget and rawset,
// and a write on one side has to show on the other.
TEST_F(UtilityNodes, TheCommentStoresItsTextAndSize) {
  GraphDescription d;
  d.nodes.push_back({"note", Utility("comment")});
  BlueNodePtr node = BuildGraph(*bp, d).at("note");
  // Casting to a reference throws if the path built another kind of node, so the test fails here
  // and not later on.
  auto& comment = dynamic_cast<Comment&>(*node);
  // The defaults of a new comment, read by name before anything is stored.
  EXPECT_EQ(node->rawget("commname"), Value("Comment"));
  EXPECT_EQ(node->rawget("groupsize"), Value(maths::vector2(200.0f, 200.0f)));
  // The blueprint finds the comment by the node's uid, so this also checks that the uid leads to
  // the node just built.
  bp->SetCommentNodeContent(node->uid, "the intro");
  EXPECT_EQ(comment.commname, "the intro");
  node->rawset("groupsize", Value(maths::vector2(320.0f, 90.0f)));
  EXPECT_EQ(comment.groupsize, maths::vector2(320.0f, 90.0f));
  // The field holds text, so an integer can't be stored in it. The write leaves the earlier text
  // in place and does not clear it.
  node->rawset("commname", value::Int(4));
  EXPECT_EQ(comment.commname, "the intro") << "a stored value of another kind is ignored";
}

}  // namespace
}  // namespace glimmora::blueprint
