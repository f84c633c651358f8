// The scene-node nodes: switching nodes and subtrees on and off, branching on and reading the active
// state, reading components, the distance of two nodes and replaying the animations of a subtree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blueprint_nodes/tamrixengine/node/scene_node_nodes.h"
#include "blueprint_nodes/tamrixengine/stored_component_types.h"
#include "engine_node_fixture.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using tamrixcore::AnimationComponent;
using tamrixcore::NodePtr;
using testing::Data;
using testing::Exec;
using testing::GraphDescription;
using testing::TraceLine;
using value::Value;

std::string Path(const std::string& file) {
  return "bluecore.bluenodes.tamrixengine.node." + file;
}

class SceneNodeNodes : public testing::EngineNodeFixture {
 protected:
  // A fresh blueprint on the host (the last one stopped).
  void Renew() {
    // A running blueprint is stopped before it is let go, and the new one has to be given the host
    // again, as it starts without a "Node".
    if (bp->isrunning) bp->Stop();
    bp = BluePrint::Make();
    bp->rawset("Node", Value(host));
  }
  // The animation is left on frame 5 without playing, so a replay shows twice: the status changes
  // and the frame goes back to 0.
  std::shared_ptr<AnimationComponent> StoppedAnimation(const NodePtr& node) {
    auto animation = Add<AnimationComponent>(node, tamrixcore::CT_ANIMATION);
    animation->AddAnimation("clip", 20, 10.0);
    animation->Reset(5.0);
    return animation;
  }
};

// Numbers with no engine kind, such as 0, 100 and 104, answer an empty optional and not some
// default kind.
TEST(StoredComponentTypes, MapTheStoredNumbersOntoTheEngineKinds) {
  struct Case {
    std::int64_t stored;
    std::optional<tamrixcore::ComponentType> kind;
  };
  const Case cases[] = {{4, tamrixcore::CT_RENDER},
                        {7, tamrixcore::CT_TRANSFORM},
                        {9, tamrixcore::CT_RIGID_BODY},
                        {24, tamrixcore::CT_ANIMATION},
                        {25, tamrixcore::CT_FRAME_PLAYER},
                        {0, std::nullopt},
                        {100, std::nullopt},
                        {104, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(EngineComponentType(c.stored), c.kind) << c.stored;
}

TEST_F(SceneNodeNodes, ActivesSwitchesTheTargetAndItsDescendantsIndependently) {
  // b hangs below a, so the switch has to reach past the direct children; c is a second branch.
  NodePtr a = NewNode("a", host), b = NewNode("b", a), c = NewNode("c", host);
  struct Case {
    bool active, self, subs;
  };
  // With {false, true, false} every node starts active; the host goes off and a, b and c stay on.
  // Active() must therefore tell a node's own flag, not the state inherited from its parents.
  const Case cases[] = {{false, false, true}, {false, false, false}, {false, true, true},
                        {false, true, false}, {true, true, false},   {true, false, true}};
  for (const Case& k : cases) {
    // Every node starts in the opposite state, so a node that was switched differs from one that
    // was left alone.
    for (const NodePtr& n : {host, a, b, c}) n->SetActive(!k.active);
    Renew();
    // Pin 1, the target, gets no literal, and the node acts on the host.
    RunOnce({.nodes = {{"set",
                        Path("active"),
                        {{2, value::Bool(k.active)}, {3, value::Bool(k.self)}, {4, value::Bool(k.subs)}}}},
             .links = {}},
            "set");
    const std::string label = std::to_string(k.active) + std::to_string(k.self) + std::to_string(k.subs);
    EXPECT_EQ(host->Active(), k.self ? k.active : !k.active) << label;
    for (const NodePtr& n : {a, b, c})
      EXPECT_EQ(n->Active(), k.subs ? k.active : !k.active) << label << " " << n->GetName();
  }
}

TEST_F(SceneNodeNodes, ActiveThenReplayActivatesDescendantsOnlyWhenItReplaysThemRecursively) {
  NodePtr a = NewNode("a", host), b = NewNode("b", a);
  auto hostAnimation = StoppedAnimation(host), aAnimation = StoppedAnimation(a),
       bAnimation = StoppedAnimation(b);
  // The two inputs come first, then the expected outcome. Descendants are expected to change only
  // when both inputs are true, while the host is activated in every case and plays whenever
  // `animation` is set.
  struct Case {
    bool recursive, animation;
    bool childrenActive, childrenPlaying, hostPlaying;
  };
  const Case cases[] = {
      {true, false, false, false, false}, {false, true, false, false, true}, {true, true, true, true, true}};
  for (const Case& k : cases) {
    for (const NodePtr& n : {host, a, b}) n->SetActive(false);
    // The animations are shared by all cases, so one that an earlier case set playing is stopped
    // and put back on frame 5.
    for (auto& anim : {hostAnimation, aAnimation, bAnimation}) anim->Stop(), anim->Reset(5.0);
    Renew();
    RunOnce({.nodes = {{"go",
                        Path("active_replay"),
                        {{2, value::Bool(k.recursive)}, {3, value::Bool(k.animation)}}}},
             .links = {}},
            "go");
    const std::string label = std::to_string(k.recursive) + std::to_string(k.animation);
    EXPECT_TRUE(host->Active()) << label;
    EXPECT_EQ(a->Active(), k.childrenActive) << label;
    EXPECT_EQ(b->Active(), k.childrenActive) << label;
    EXPECT_EQ(hostAnimation->GetAnimationStatus() == tamrixcore::AS_PLAYING, k.hostPlaying) << label;
    // A replayed host is back on frame 0; one that was not replayed still stands on the 5 it was
    // given above.
    EXPECT_EQ(hostAnimation->GetCurrentFrameID(), k.hostPlaying ? 0 : 5) << label;
    for (auto& anim : {aAnimation, bAnimation})
      EXPECT_EQ(anim->GetAnimationStatus() == tamrixcore::AS_PLAYING, k.childrenPlaying) << label;
  }
}

TEST_F(SceneNodeNodes, AnActiveNodeUnderAnInactiveParentIsInactiveInTheHierarchy) {
  NodePtr parent = NewNode("parent");
  // The host keeps its own flag on while its parent is off, which is the one situation where
  // "get_active" and "is_active_hierarchy_" must differ.
  parent->AttachNode(host);
  parent->SetActive(false);
  GraphDescription d;
  d.nodes = {{"go", Path("go_if_active")},
             {"get", Path("get_active")},
             {"hierarchy", Path("is_active_hierarchy_")},
             {"on", testing::kTracePath, {{1, Value("active")}}},
             {"off", testing::kTracePath, {{1, Value("inactive")}}},
             {"flag", testing::kTracePath, {{1, Value("get")}}},
             {"tree", testing::kTracePath, {{1, Value("hierarchy")}}}};
  // Only the second branch leads on to the "get" and "hierarchy" traces. Had the node taken the
  // first, the log would hold the "active" line alone.
  d.links = {Exec("go", 1, "on"),     Exec("go", 2, "off"),      Exec("off", 1, "flag"),
             Exec("flag", 1, "tree"), Data("get", 1, "flag", 2), Data("hierarchy", 1, "tree", 2)};
  testing::BuiltNodes nodes = RunOnce(d, "go");
  // The branch follows the hierarchy, hence "inactive", although the host's own flag reads true in
  // the next line.
  EXPECT_EQ(testing::TakeTraceLines(log),
            (std::vector<std::string>{TraceLine("inactive", "nil"), TraceLine("get", "true"),
                                      TraceLine("hierarchy", "false")}));

  // Without a target: false, false and "inactive", even after an active run.
  parent->SetActive(true);
  auto& go = static_cast<GoIfActive&>(*nodes.at("go"));
  value::Values out;
  go._OnUpdateInto({}, out);
  EXPECT_EQ(go._OnNextBranch(), 2);
  go._OnUpdateInto({Value(host)}, out);
  EXPECT_EQ(go._OnNextBranch(), 1);
  // `out` still holds the true answer when the second call comes, so the call has to replace the
  // old result and not add to it.
  for (const char* key : {"get", "hierarchy"}) {
    nodes.at(key)->_OnUpdateInto({Value(host)}, out);
    EXPECT_EQ(out, (value::Values{value::Bool(true)})) << key;
    nodes.at(key)->_OnUpdateInto({}, out);
    EXPECT_EQ(out, (value::Values{value::Bool(false)})) << key;
  }
}

TEST_F(SceneNodeNodes, GetComponentAnswersTheComponentOfTheStoredType) {
  GraphDescription d;
  d.nodes = {{"get", Path("getcomponent")},
             {"transform", Path("gettransformcomponent")},
             {"distance", Path("two_mesh_distance")},
             {"t", testing::kTracePath, {{1, Value("t")}}},
             {"u", testing::kTracePath, {{1, Value("u")}}},
             {"v", testing::kTracePath, {{1, Value("v")}}}};
  // The three nodes under test have no exec links. Each is evaluated because a trace node in the
  // chain asks for its output.
  d.links = {Exec("t", 1, "u"), Exec("u", 1, "v"), Data("get", 1, "t", 2), Data("transform", 1, "u", 2),
             Data("distance", 1, "v", 2)};
  testing::BuiltNodes nodes = RunOnce(d, "t");
  const Value transform(host->GetComponent(tamrixcore::CT_TRANSFORM));
  // The defaults: content type 7, the host twice.
  EXPECT_EQ(nodes.at("get")->outputResults, (value::Values{transform}));
  EXPECT_EQ(nodes.at("transform")->outputResults, (value::Values{transform}));
  EXPECT_EQ(nodes.at("distance")->outputResults, (value::Values{value::Num(0.0)}));

  auto animation = Add<AnimationComponent>(host, tamrixcore::CT_ANIMATION);
  NodePtr bare = NewNode("bare");
  struct Case {
    NodePtr target;
    Value type;
    Value expected;
  };
  // The type may come as a float, so 7.0 finds the transform just as 7 does. A known kind the node
  // does not carry (24 on the bare node, 25 on the host) and an unknown number (104) both answer
  // nothing.
  const Case cases[] = {{host, value::Int(24), Value(animation)},
                        {bare, value::Int(24), Value()},
                        {host, value::Int(25), Value()},
                        {host, value::Num(7.0), transform},
                        {host, value::Int(104), Value()}};
  value::Values out;
  for (const Case& c : cases) {
    nodes.at("get")->_OnUpdateInto({Value(c.target), c.type}, out);
    EXPECT_EQ(InputAt(out, 1), c.expected) << value::ToText(c.type);
  }
  // Type 104 is asked for once in the table and leaves one line in the log.
  EXPECT_EQ(log.Count("no component type 104"), 1u);
}

TEST_F(SceneNodeNodes, TwoMeshDistanceIsTheDistanceOfTheWorldPositions) {
  NodePtr a = NewNode("a"), b = NewNode("b", a);
  // a is placed before b because b is its child, and moving the parent afterwards would carry b
  // along.
  a->GetTransform()->SetWorldPosition({1, 1, 1});
  b->GetTransform()->SetWorldPosition({4, 5, 1});
  testing::BuiltNodes nodes = Start({.nodes = {{"distance", Path("two_mesh_distance")}}, .links = {}});
  value::Values out;
  nodes.at("distance")->_OnUpdateInto({Value(a), Value(b)}, out);
  ASSERT_EQ(out.size(), 1u);
  // The offset is (3, 4, 0), so the distance is 5. Measuring between local positions would go
  // wrong here, as b's is relative to a.
  EXPECT_NEAR(*out[0].asNumber(), 5.0, 1e-5);
  // With one node missing there is no output at all, which a graph can tell apart from a distance
  // of 0.
  nodes.at("distance")->_OnUpdateInto({Value(a), Value()}, out);
  EXPECT_TRUE(out.empty());
}

TEST_F(SceneNodeNodes, ReplayAllReachesDescendantsOfARootWithoutTheComponent) {
  NodePtr a = NewNode("a", host), b = NewNode("b", a);
  // a is off before the replay and must still be off after it: replaying restarts the animations
  // of inactive nodes without activating them. The host itself has no animation, yet the walk goes
  // on below it.
  a->SetActive(false);
  auto aAnimation = StoppedAnimation(a), bAnimation = StoppedAnimation(b);
  RunOnce({.nodes = {{"replay", Path("replayallani")}}, .links = {}}, "replay");
  for (auto& anim : {aAnimation, bAnimation}) {
    EXPECT_EQ(anim->GetAnimationStatus(), tamrixcore::AS_PLAYING);
    EXPECT_EQ(anim->GetCurrentFrameID(), 0);
  }
  EXPECT_FALSE(a->Active());
}

TEST_F(SceneNodeNodes, ReplayAllFrameAniResetsAndPlaysEveryFrameAnimationBelow) {
  NodePtr a = NewNode("a", host);
  auto frames = Add<tamrixcore::FrameAnimationComponent>(a, tamrixcore::CT_FRAME_PLAYER);
  auto entity = frames->AddAnimationEntity(10, 10.0);
  // The clock is moved away from the start, so finding frame 0 afterwards shows that the node
  // reset it.
  entity->Clock().Reset(4.0);
  RunOnce({.nodes = {{"replay", Path("replayallframeani")}}, .links = {}}, "replay");
  EXPECT_EQ(entity->GetCurrentFrameID(), 0);
}

}  // namespace
}  // namespace glimmora::blueprint
