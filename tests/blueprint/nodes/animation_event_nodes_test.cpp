// The animation and frame-animation event nodes over the records the animation wrappers push: edge
// and every-update runs, one animation's end, frame triggers, and the edges a content reset renews.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint/members/reference_nodes.h"
#include "blueprint_nodes/event/animationcomponent/animation_event_node.h"
#include "blueprint_nodes/load/content_reset_nodes.h"
#include "engine/components/animation_wrappers.h"
#include "engine_node_fixture.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using tamrixcore::AnimationState;
using testing::Data;
using testing::Exec;
using testing::GraphDescription;
using value::Value;

std::string Path(const std::string& file) {
  return "bluecore.bluenodes.event.animationcomponent." + file;
}
std::string FramePath(const std::string& file) {
  return "bluecore.bluenodes.event.frameanimationcomponent." + file;
}

// RunsAfter is given the node's edge setting and a record. With edge true the record has to be a
// table whose isEdge is true: a false flag, an absent flag and an absent record each keep the node
// from running. With edge false or absent the record does not matter, so even an absent one lets
// the node run.
TEST(AnimationEventEdge, OnlyAnEdgeRecordRunsAnEdgeNodeAndAnEmptyEdgeRunsOnEveryRecord) {
  auto record = [](Value isEdge) {
    auto table = value::Table::Make();
    table->rawset("isEdge", std::move(isEdge));
    return Value(table);
  };
  struct Case {
    Value edge, record;
    bool runs;
  };
  const Case cases[] = {{value::Bool(true), record(value::Bool(true)), true},
                        {value::Bool(true), record(value::Bool(false)), false},
                        {value::Bool(true), record(Value()), false},
                        {value::Bool(true), Value(), false},
                        {value::Bool(false), record(value::Bool(false)), true},
                        {Value(), record(value::Bool(false)), true},
                        {Value(), Value(), true}};
  for (const Case& c : cases)
    EXPECT_EQ(RunsAfter(c.edge, c.record), c.runs) << value::ToText(c.edge) << " " << value::ToText(c.record);
}

// The tests share one rhythm: Listen builds and starts the graph, Update or a direct wrapper call
// pushes records, and Runs tells which event chains they set off. The component carries two
// animations so that a test can end one while a node waits for the other.
class AnimationEventNodes : public testing::EngineNodeFixture {
 protected:
  void SetUp() override {
    EngineNodeFixture::SetUp();
    animation = Add<tamrixcore::AnimationComponent>(host, tamrixcore::CT_ANIMATION);
    animation->AddAnimation("idle", 30, 10.0);
    animation->AddAnimation("walk", 30, 10.0);
  }
  // Event nodes by key, each followed by a trace of its key.
  testing::BuiltNodes Listen(std::vector<testing::NodeSpec> events, testing::BuiltNodes present = {},
                             std::vector<testing::LinkSpec> links = {}) {
    // Each event gets a trace node named "<key> ran" on its exec output 1, which writes the key to
    // the log for Runs to count. The key is still needed for both the trace node and the link, so
    // moving the spec into the graph has to stay the last step of the loop.
    GraphDescription d{.nodes = {}, .links = std::move(links)};
    for (testing::NodeSpec& e : events) {
      d.nodes.push_back({e.key + " ran", testing::kTracePath, {{1, Value(e.key)}}});
      d.links.push_back(Exec(e.key, 1, e.key + " ran"));
      d.nodes.push_back(std::move(e));
    }
    return Start(d, {}, std::move(present));
  }
  // Puts the animation in a state and lets the wrapper check it once.
  void Update(AnimationState state, const std::string& name = "idle") {
    // The name is switched first, so the status checks below and the calls they lead to act on the
    // named animation.
    if (animation->GetCurrentAnimationName() != name) animation->SetCurrentAnimation(name);
    if (state == tamrixcore::AS_PLAYING && animation->GetAnimationStatus() != tamrixcore::AS_PLAYING)
      animation->Play();
    if (state == tamrixcore::AS_STOP) animation->Stop();
    // An animation that is already done is left alone; from another state it is played and its
    // clock advanced by 10.0, which brings it to the end. Asking for the same state twice
    // therefore shows the wrapper an unchanged status, which the once-per-arrival counts depend
    // on.
    if (state == tamrixcore::AS_DONE && animation->GetAnimationStatus() != tamrixcore::AS_DONE) {
      animation->Play();
      animation->Clock().Advance(10.0);
    }
    // On a mismatch ASSERT_EQ returns from this helper only: the wrapper's check is skipped, but
    // the calling test goes on to its next step.
    ASSERT_EQ(animation->GetAnimationStatus(), state);
    engine::components::AnimationUpdate(runtime::Current(), *animation);
  }
  // How many times each key's chain ran since the last call (the log is cleared).
  std::map<std::string, int> Runs() {
    std::map<std::string, int> runs;
    // Cuts the key out of a trace line by skipping 8 leading characters and dropping the last
    // space with what follows it. For the key "play always" the last space is at 19, so 19 - 8 =
    // 11 characters are kept; searching from the end keeps the space inside the key. A key that
    // never ran has no entry in the map.
    for (const std::string& line : testing::TakeTraceLines(log)) ++runs[line.substr(8, line.rfind(' ') - 8)];
    return runs;
  }

  std::shared_ptr<tamrixcore::AnimationComponent> animation;
};

TEST_F(AnimationEventNodes, EdgeNodesRunOncePerArrivalAndTheOthersOnEveryUpdate) {
  // Input 2 is the edge setting. The nodes that leave it out behave as edge nodes, and false makes
  // their "always" twins run on each update spent in the state.
  Listen({{"play", Path("onaniplay")},
          {"play always", Path("onaniplay"), {{2, value::Bool(false)}}},
          {"stop", Path("onanistop")},
          {"end", Path("onaniend")},
          {"end always", Path("onaniend"), {{2, value::Bool(false)}}}});
  using tamrixcore::AS_DONE, tamrixcore::AS_PLAYING, tamrixcore::AS_STOP;
  for (AnimationState s : {AS_STOP, AS_STOP, AS_PLAYING, AS_PLAYING, AS_PLAYING, AS_PLAYING, AS_PLAYING,
                           AS_DONE, AS_DONE, AS_PLAYING, AS_DONE})
    Update(s);
  // The eleven updates hold two arrivals at playing (5 + 1 updates), one at stop and two at done
  // (2 + 1 updates). Edge nodes count the arrivals, 2, 1 and 2; the "always" nodes count the
  // updates, 6 and 3. The very first update counts as an arrival at stop.
  EXPECT_EQ(Runs(), (std::map<std::string, int>{
                        {"play", 2}, {"play always", 6}, {"stop", 1}, {"end", 2}, {"end always", 3}}));
}

TEST_F(AnimationEventNodes, TheEndOfOneAnimationRunsOnlyForItsOwnName) {
  BlueNodePtr reference =
      bp->AddBluePrintNode(Value("bluecore.reference.blue_comp_ref"), 0, 0, {Value(animation)});
  // Input 1 takes the component from the reference node and input 2 names the awaited animation.
  // The reference is built beforehand and handed over as present, so that the link can find it
  // under "ref".
  Listen({{"walk ended", Path("onaniend_with_type"), {{2, Value("walk")}}}}, {{"ref", reference}},
         {Data("ref", 1, "walk ended", 1)});
  using tamrixcore::AS_DONE, tamrixcore::AS_PLAYING;
  Update(AS_DONE, "idle");
  EXPECT_TRUE(Runs().empty());
  EXPECT_FALSE(log.Contains("OnAniEnd--"));
  Update(AS_PLAYING, "walk");
  Update(AS_DONE, "walk");
  Update(AS_DONE, "walk");
  // The log has to be read before the Runs call below, which clears it. Two updates see "walk"
  // done, but only the first is an arrival, hence one line and one run.
  EXPECT_EQ(log.Count("OnAniEnd--self.aniName: walk"), 1u);
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "OnAniEnd--self.aniName: walk"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "OnAniEnd--self.output.aniName: walk"));
  EXPECT_EQ(Runs(), (std::map<std::string, int>{{"walk ended", 1}}));
}

TEST_F(AnimationEventNodes, TheWithTypeNodeFailsItsCompileWithTheHintsOfTheChoice) {
  namespace hint = blueprint_defined::EHINT;
  struct Case {
    bool linked;
    Value held;
    Value name;
    std::string_view result;
  };
  // Still owned by this pointer but already released, so a reference can hold a component that is
  // present and yet lost. That gives a different hint from a reference holding nothing.
  auto released = std::make_shared<tamrixcore::AnimationComponent>(host);
  released->Release();
  for (const Case& c : {Case{false, Value(animation), Value("walk"), hint::PIN_1_EMPTY},
                        Case{true, Value(), Value("walk"), hint::NOT_LINK_TO_COMP},
                        Case{true, Value(released), Value("walk"), hint::COMP_LOST},
                        Case{true, Value(animation), Value("run"), hint::ANI_NOT_EXIST}}) {
    // A new blueprint for each case keeps nodes and compile hints of the previous one out of the
    // result.
    bp = BluePrint::Make();
    bp->rawset("Node", Value(host));
    BlueNodePtr reference =
        bp->AddBluePrintNode(Value("bluecore.reference.blue_comp_ref"), 0, 0, {Value(animation)});
    // The reference is made for the live animation and its component is swapped afterwards, so the
    // cases differ only in what it holds. In the first case it stays in the graph but is not
    // linked.
    std::dynamic_pointer_cast<BlueCompRef>(reference)->comp = c.held;
    GraphDescription d{.nodes = {{"end", Path("onaniend_with_type"), {{2, c.name}}}}, .links = {}};
    if (c.linked) d.links.push_back(Data("ref", 1, "end", 1));
    testing::BuiltNodes nodes = testing::BuildGraph(*bp, d, {{"ref", reference}});
    bp->Awake();
    EXPECT_FALSE(bp->CompileCode()) << c.result;
    EXPECT_EQ(nodes.at("end")->compileResult, std::string(c.result));
  }
}

TEST_F(AnimationEventNodes, AFrameTriggerRunsOnArrivalOrOnEveryUpdateSpentOnItsFrame) {
  // Input 3 is the awaited frame. Over the frames 11, 12, 12, 13, 12 the edge node runs on the
  // first and the last 12, giving 2, while the node with edge false runs on all three updates at
  // 12.
  Listen({{"twelve", Path("onanitrigger"), {{3, value::Int(12)}}},
          {"twelve always", Path("onanitrigger"), {{2, value::Bool(false)}, {3, value::Int(12)}}}});
  animation->Play();
  for (double frame : {11.0, 12.0, 12.0, 13.0, 12.0}) {
    animation->Reset(frame);
    engine::components::AnimationUpdate(runtime::Current(), *animation);
  }
  EXPECT_EQ(Runs(), (std::map<std::string, int>{{"twelve", 2}, {"twelve always", 3}}));
}

TEST_F(AnimationEventNodes, AFrameAnimationEndRunsOncePerArrival) {
  auto frames = Add<tamrixcore::FrameAnimationComponent>(host, tamrixcore::CT_FRAME_PLAYER);
  auto entity = frames->AddAnimationEntity(5, 10.0);
  Listen({{"end", FramePath("onframeaniend")},
          {"play", FramePath("onframeaniplay")},
          {"stop always", FramePath("onframeanistop"), {{2, value::Bool(false)}}}});
  auto step = [&](AnimationState state) {
    if (state == tamrixcore::AS_STOP) entity->Clock().Stop();
    if (state != tamrixcore::AS_STOP) entity->Clock().Play();
    // The clock has to be playing before it is advanced to its end. A second done in a row plays
    // and finishes it again before the wrapper looks, so the wrapper sees done after done and no
    // new arrival.
    if (state == tamrixcore::AS_DONE) entity->Clock().Advance(10.0);
    ASSERT_EQ(entity->GetAnimationStatus(), state);
    engine::components::FrameAnimationUpdate(runtime::Current(), *frames);
  };
  using tamrixcore::AS_DONE, tamrixcore::AS_PLAYING, tamrixcore::AS_STOP;
  for (AnimationState s : {AS_STOP, AS_STOP, AS_PLAYING, AS_DONE, AS_DONE, AS_PLAYING, AS_DONE}) step(s);
  EXPECT_EQ(Runs(), (std::map<std::string, int>{{"end", 2}, {"play", 2}, {"stop always", 2}}));
}

TEST_F(AnimationEventNodes, TheNewContentResetMakesTheNextEventAnEdgeAndTheOldOneDoesNot) {
  Listen({{"stop", Path("onanistop")}});
  Update(tamrixcore::AS_STOP);
  Update(tamrixcore::AS_STOP);
  EXPECT_EQ(Runs()["stop"], 1);
  // The old reset leaves the edge state as it was, so another update in stop is no arrival. The
  // new one renews it: of the two updates that follow, the first runs the node and the second does
  // not. Indexing the map with a key that did not run gives 0.
  ResetContentOld(host);
  Update(tamrixcore::AS_STOP);
  EXPECT_EQ(Runs()["stop"], 0);
  ResetContentNew(runtime::Current(), host);
  Update(tamrixcore::AS_STOP);
  Update(tamrixcore::AS_STOP);
  EXPECT_EQ(Runs()["stop"], 1);
}

}  // namespace
}  // namespace glimmora::blueprint
