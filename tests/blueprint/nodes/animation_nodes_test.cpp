// The animation component nodes: the call each makes on its component, and the animation choice of
// the three choosing nodes (compile hints, the editor's offered names and the cleared name).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "blueprint/graph/node_classes.h"
#include "blueprint/members/reference_nodes.h"
#include "blueprint_nodes/tamrixengine/animation/animation_choice.h"
#include "core/types/script_types.h"
#include "engine_node_fixture.h"
#include "platform/tamrixcore/animation_component.h"

namespace glimmora::blueprint {
namespace {

using tamrixcore::AnimationComponent;
using testing::Data;
using testing::GraphDescription;
using value::Value;
using Calls = std::vector<std::string>;
namespace hint = blueprint_defined::EHINT;

std::string Path(const std::string& file) {
  return "bluecore.bluenodes.tamrixengine.componet.animation." + file;
}

// The pin has to exist under argId: neither the pin table nor its uid is checked before it is
// dereferenced.
std::int64_t PinUid(const value::TablePtr& pins, std::int64_t argId) {
  return static_cast<std::int64_t>(*pins->rawget(argId).asTable()->rawget("uid").asNumber());
}

class AnimationNodes : public testing::EngineNodeFixture {
 protected:
  // Also called by hand for each row of the call test, so it has to leave a complete starting
  // state. Frame 5 is what makes a reset to frame 0 visible there.
  void SetUp() override {
    EngineNodeFixture::SetUp();
    animation = Add<AnimationComponent>(host, tamrixcore::CT_ANIMATION);
    animation->AddAnimation("idle", 20, 10.0);
    animation->AddAnimation("walk", 30, 10.0);
    animation->Reset(5.0);
  }
  // A component reference node holding `held` (none: a reference that holds nothing); it is made
  // for the host's animation, as the editor makes it for a live component.
  BlueNodePtr Reference(const Value& held) {
    BlueNodePtr reference =
        bp->AddBluePrintNode(Value("bluecore.reference.blue_comp_ref"), 0, 0, {Value(animation)});
    std::dynamic_pointer_cast<BlueCompRef>(reference)->comp = held;
    return reference;
  }
  // Only builds the graph and does not compile it. A null reference leaves input 1 without a link,
  // which is the unlinked case of the choice tests.
  testing::BuiltNodes Chooser(const std::string& file, const BlueNodePtr& reference, Value name) {
    GraphDescription d{.nodes = {{"choose", Path(file), {{2, std::move(name)}}}}, .links = {}};
    testing::BuiltNodes present;
    if (reference) {
      present["ref"] = reference;
      d.links.push_back(Data("ref", 1, "choose", 1));
    }
    return testing::BuildGraph(*bp, d, present);
  }

  std::shared_ptr<AnimationComponent> animation;
};

TEST_F(AnimationNodes, EachNodeMakesItsCallOnTheComponent) {
  // One row is one node: the literals are keyed by input pin, check looks at the component after
  // the run, and before prepares it. The default for before does nothing, so most rows can leave
  // it out.
  struct Case {
    std::string file;
    std::map<std::int64_t, Value> literals;
    std::function<void(const AnimationComponent&)> check;
    std::function<void(AnimationComponent&)> before = [](AnimationComponent&) {};
  };
  const std::vector<Case> cases = {
      {"loop", {{2, value::Bool(false)}}, [](auto& a) { EXPECT_FALSE(a.GetLoop()); }},
      {"play", {}, [](auto& a) { EXPECT_EQ(a.RecentCalls(), Calls{"Play"}); }},
      {"replay",
       {},
       [](auto& a) {
         // The order matters here: the component is reset first and played afterwards.
         EXPECT_EQ(a.RecentCalls(), (Calls{"Reset", "Play"}));
       }},
      {"reset", {}, [](auto& a) { EXPECT_EQ(a.RecentCalls(), Calls{"Reset"}); }},
      {"reset_all",
       {},
       [](auto& a) {
         // Without a literal on input 2 the node passes true, which takes the animation from frame
         // 5 back to 0. The next row passes false and the frame stays at 5.
         EXPECT_EQ(a.RecentCalls(), Calls{"ResetAll true"});
         EXPECT_EQ(a.GetCurrentFrameID(), 0);
       }},
      {"reset_all",
       {{2, value::Bool(false)}},
       [](auto& a) {
         EXPECT_EQ(a.RecentCalls(), Calls{"ResetAll false"});
         EXPECT_EQ(a.GetCurrentFrameID(), 5);
       }},
      {"stop", {}, [](auto& a) { EXPECT_EQ(a.RecentCalls(), Calls{"Stop"}); }},
      {"run_statemachine", {}, [](auto& a) { EXPECT_TRUE(a.StateMachinesRunning()); }},
      {"stop_statemachine",
       {},
       [](auto& a) { EXPECT_FALSE(a.StateMachinesRunning()); },
       [](auto& a) { a.RunStateMachines(); }},
      {"set_param_bool",
       {{2, Value("on")}, {3, value::Bool(true)}},
       [](auto& a) { EXPECT_EQ(a.StateMachineValue("on"), value::Bool(true)); }},
      {"set_param_float",
       {{2, Value("speed")}, {3, value::Num(1.5)}},
       [](auto& a) { EXPECT_EQ(a.StateMachineValue("speed"), value::Num(1.5)); }},
      {"set_param_int",
       {{2, Value("step")}, {3, value::Int(3)}},
       [](auto& a) { EXPECT_EQ(*a.StateMachineValue("step").asNumber(), 3.0); }},
      {"play_with_params",
       {{2, Value("walk")}, {3, value::Int(1)}},
       [](auto& a) {
         EXPECT_EQ(a.GetCurrentAnimationName(), "walk");
         // The 1 on input 3 selects backward play. "play_with_type" below is given no direction
         // and plays forward.
         EXPECT_EQ(a.Clock().Direction, tamrixcore::PT_BACKWARD);
         EXPECT_EQ(a.GetAnimationStatus(), tamrixcore::AS_PLAYING);
       }},
      {"play_with_type",
       {{2, Value("walk")}},
       [](auto& a) {
         EXPECT_EQ(a.GetCurrentAnimationName(), "walk");
         EXPECT_EQ(a.Clock().Direction, tamrixcore::PT_FORWARD);
       }},
      {"loop_with_type",
       {{2, Value("walk")}, {3, value::Bool(true)}},
       [](auto& a) {
         // The node sets the loop flag of "walk" without making it the current animation, and
         // GetLoop answers for the current one. The check therefore has to switch to "walk" to see
         // the flag.
         EXPECT_FALSE(a.GetLoop()) << "idle is still the current one";
         // The check receives a const reference, but the component itself was not created const,
         // so casting that away to switch the animation is well defined.
         AnimationComponent& played = const_cast<AnimationComponent&>(a);
         played.SetCurrentAnimation("walk");
         EXPECT_TRUE(played.GetLoop());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The running blueprint is stopped and the old animation removed before SetUp adds a new one,
    // so the calls and the frame left by one row do not reach the next.
    if (bp->isrunning) bp->Stop();
    host->DeleteComponent(tamrixcore::CT_ANIMATION);
    SetUp();
    // Has to follow SetUp, which points animation at the new component; anything prepared earlier
    // would be done to the old one.
    c.before(*animation);
    GraphDescription d{
        .nodes = {{"call", Path(c.file), c.literals}, {"after", testing::kTracePath, {{1, Value("after")}}}},
        .links = {testing::Exec("call", 1, "after")}};
    testing::BuiltNodes present;
    // Matches the three choosing nodes. The other nodes run with no component linked, and the
    // checks still find their effect on the host's animation.
    if (c.file.find("_with_") != std::string::npos) {
      present["ref"] = Reference(Value(animation));  // the choosing nodes compile only so
      d.links.push_back(Data("ref", 1, "call", 1));
    }
    RunOnce(d, "call", present);
    c.check(*animation);
    // Exactly one line shows that the node passed control on through exec output 1 and did so
    // once. The trace node's second input is not set, which it writes as nil.
    EXPECT_EQ(testing::TakeTraceLines(log), std::vector<std::string>{testing::TraceLine("after", "nil")});
  }
}

TEST_F(AnimationNodes, TheOldResetIsRegisteredButHiddenFromTheCatalogue) {
  const BlueNodeClassPtr reset = rt->Get<BlueNodeClasses>().Find(Path("reset"));
  const BlueNodeClassPtr resetAll = rt->Get<BlueNodeClasses>().Find(Path("reset_all"));
  ASSERT_TRUE(reset && resetAll);
  // Hiding does not unregister the class: Find still returns it, and a graph that names its path
  // still builds, as the "reset" row of the call test shows.
  EXPECT_TRUE(reset->isHide);
  EXPECT_FALSE(resetAll->isHide);
}

TEST_F(AnimationNodes, ChoosingNodesCheckTheirComponentAndTheStoredName) {
  auto released = std::make_shared<AnimationComponent>(host);
  released->Release();
  struct Case {
    std::string label;
    // A function and not a ready node, because Reference adds its node to the current blueprint
    // and the loop below makes a new one for each case.
    std::function<BlueNodePtr()> reference;
    Value name;
    std::optional<std::string_view> result;  // none: the compile passes
  };
  // The link is judged first, then what the reference holds, then the name. A component of another
  // class counts as lost, just like a released one, and an unchosen, an empty and an unknown name
  // share one hint.
  const std::vector<Case> cases = {
      {"unlinked", [] { return nullptr; }, Value("walk"), hint::PIN_1_EMPTY},
      {"empty reference", [&] { return Reference(Value()); }, Value("walk"), hint::NOT_LINK_TO_COMP},
      {"released", [&] { return Reference(Value(released)); }, Value("walk"), hint::COMP_LOST},
      {"another class", [&] { return Reference(Value(host->GetComponent(tamrixcore::CT_TRANSFORM))); },
       Value("walk"), hint::COMP_LOST},
      {"no choice", [&] { return Reference(Value(animation)); }, Value(blueprint_defined::EMPTY_STRING),
       hint::ANI_NOT_EXIST},
      {"empty name", [&] { return Reference(Value(animation)); }, Value(std::string()), hint::ANI_NOT_EXIST},
      {"unknown", [&] { return Reference(Value(animation)); }, Value("run"), hint::ANI_NOT_EXIST},
      {"known", [&] { return Reference(Value(animation)); }, Value("walk"), std::nullopt},
  };
  for (const std::string file : {"loop_with_type", "play_with_params", "play_with_type"})
    for (const Case& c : cases) {
      bp = BluePrint::Make();
      bp->rawset("Node", Value(host));
      testing::BuiltNodes nodes = Chooser(file, c.reference(), c.name);
      BlueNode& chooser = *nodes.at("choose");
      // The node's own compile step is called directly, so its answer and hint are seen apart from
      // the rest of the blueprint. It returns true for the "known" case alone, which also leaves
      // no hint.
      EXPECT_EQ(chooser._OnCompile(), !c.result) << file << " " << c.label;
      EXPECT_EQ(chooser.compileResult, c.result ? std::optional<std::string>(*c.result) : std::nullopt)
          << file << " " << c.label;
    }
  // A failing choice fails the blueprint's compile.
  bp = BluePrint::Make();
  bp->rawset("Node", Value(host));
  // The name exists on the host's animation, but input 1 has no link, and that alone is enough to
  // fail the whole compile.
  testing::BuildGraph(*bp, {.nodes = {{"start", "bluecore.bluenodes.event.start"},
                                      {"choose", Path("play_with_type"), {{2, Value("walk")}}}},
                            .links = {testing::Exec("start", 1, "choose")}});
  bp->Awake();
  EXPECT_FALSE(bp->CompileCode());
}

TEST_F(AnimationNodes, TheEditorOffersTheLinkedComponentsAnimationsAndUnlinkingClearsTheName) {
  SetEditor(true);
  BlueNodePtr reference = Reference(Value(animation));
  auto chooser = std::dynamic_pointer_cast<AnimationChoiceNode>(
      bp->AddBluePrintNodeEd(Value(Path("play_with_params")), 0, 0));
  ASSERT_TRUE(chooser);
  ASSERT_TRUE(chooser->myUnFixComboType);
  // Input 2 has the chooser's own combo type and not the general one, as the two comparisons below
  // confirm. With nothing linked yet it has no names to offer.
  const value::Value pinType = chooser->PinInfos(blueprint_defined::PIN_DATA_INPUT).at(2)->rtti;
  EXPECT_EQ(pinType, Value(chooser->myUnFixComboType));
  EXPECT_NE(pinType, Value(c.ComboType));
  EXPECT_TRUE(chooser->OfferedNames().empty());

  // The returned link table is kept because its uid is needed further down to delete the link.
  value::TablePtr link = bp->LinkPinToPin(PinUid(reference->outputs, 1), PinUid(chooser->inputs, 1));
  ASSERT_TRUE(link);
  EXPECT_EQ(chooser->OfferedNames(), (std::vector<std::string>{"idle", "walk"}));
  // The hint is read after UpdateByEditor each time. With a component linked and no name chosen it
  // asks for an animation; once "walk" is stored it is gone.
  chooser->UpdateByEditor();
  EXPECT_EQ(chooser->compileResult, std::string(hint::ANI_NOT_EXIST)) << "placed: no animation chosen";
  bp->SetInputPinLiteral(PinUid(chooser->inputs, 2), Value("walk"));
  chooser->UpdateByEditor();
  EXPECT_EQ(chooser->compileResult, std::nullopt);

  bp->DeleteBlueLink(static_cast<std::int64_t>(*link->rawget(blueprint_defined::LINK_UID).asNumber()));
  // Deleting the link empties the offer and clears the stored "walk" before UpdateByEditor is
  // called. Link and name are then both missing, and the hint for the link wins.
  EXPECT_TRUE(chooser->OfferedNames().empty());
  EXPECT_EQ(chooser->StoredName(), "");
  chooser->UpdateByEditor();
  EXPECT_EQ(chooser->compileResult, std::string(hint::PIN_1_EMPTY));
}

}  // namespace
}  // namespace glimmora::blueprint
