// AnimationSwitch over a node's animation component: the machine it builds from the clips, switching
// by index and by name, its queries, and its answers on a node without an animation component.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "behaviors/animation/animation_switch.h"
#include "core/behavior/behavior_loader.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "testing/test_class.h"

namespace glimmora::behaviors::animation {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;
using tamrixcore::AnimationComponent;
using tamrixcore::NodePtr;

// Each test gets its own scene, temporary folder and info file, while the engine is the shared one
// of the running runtime. Two orders of the same clips meet here: the info file lists walk, wave,
// jump, and indices count along that list from 1; the component sorts by name, and states follow
// that order. Index 2 is therefore "wave", which is state 3 (States[2]). Started() builds node and
// switch, and tests then read results from the component through Machine().
class Switch : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = Engine().GetSceneManager().CreateScene("animation-switch");
    info = dir.Write("info.json", R"({"name": ["walk", "wave", "jump"], "other": 1})");
  }
  // The engine outlives the test, so the scene is deleted here and does not pile up for later
  // tests.
  void TearDown() override { Engine().GetSceneManager().DeleteScene(scene); }
  static tamrixcore::Engine& Engine() { return runtime::Current().Get<tamrixcore::Engine>(); }

  NodePtr Node(bool withAnimation) {
    NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    scene->GetRootNode()->AttachNode(node);
    // The member is set only on this branch. Without it `animation` keeps its former value, which
    // is null in a test that has built no other node, and then Machine(), Settle() and
    // RaisedNames() must not be called.
    if (withAnimation) {
      animation =
          std::static_pointer_cast<AnimationComponent>(node->CreateComponent(tamrixcore::CT_ANIMATION));
      // Clips of 1 s at 10 fps; the component lists them by name: jump, walk, wave.
      for (const char* clip : {"walk", "wave", "jump"}) animation->AddAnimation(clip, 10, 10.0);
    }
    return node;
  }
  // A started switch on a node; its info file given before awake.
  std::shared_ptr<AnimationSwitch> Started(bool withAnimation = true, const std::string& path = {}) {
    auto s = AnimationSwitch::Make(glimmora::testing::Classes());
    // Node and info path are both in place before Awake. A second Started() in one test points
    // `animation` at the newer node's component, so Machine() no longer describes the first
    // switch.
    s->rawset("Node", value::Value(Node(withAnimation)));
    s->SetAnimationInfoPath(path.empty() ? info : path);
    s->Awake();
    s->Start();
    return s;
  }
  // Dereferences `animation` unchecked and throws through at(0) if the component has no state
  // machine, so it needs a switch started with an animation component.
  const tamrixcore::AnimationStateMachine& Machine() const { return *animation->StateMachines().at(0); }
  bool Raised(const std::string& name) const {
    for (const auto& p : Machine().Parameters)
      if (p->Name == name) return p->BoolValue;
    // An unknown name fails the test without stopping it; the false returned is only a
    // placeholder.
    ADD_FAILURE() << "no parameter " << name;
    return false;
  }
  std::vector<std::string> RaisedNames() const {
    std::vector<std::string> out;
    for (const auto& p : Machine().Parameters)
      if (p->BoolValue) out.push_back(p->Name);
    return out;
  }
  // Moves the machine on until its transition is over.
  void Settle() {
    // Five steps of 0.05 s make 0.25 s, well past the 0.1 s transition but short of the 1 s clips.
    for (int i = 0; i < 5; ++i) animation->Update(0.05);
  }

  glimmora::testing::TempDir dir;
  std::string info;
  tamrixcore::ScenePtr scene;
  std::shared_ptr<AnimationComponent> animation;
};

TEST_F(Switch, ThreeClipsGiveThreeStatesSixTransitionsAndTheirParameters) {
  auto s = Started();
  ASSERT_TRUE(s->IsInited());
  const auto& m = Machine();
  ASSERT_EQ(m.States.size(), 3u);
  // Names and motions keep the machine's order so that it can be compared, while ids go into a
  // set, where a duplicate would lower the count.
  std::vector<std::string> names, motions;
  std::set<std::string> ids;
  for (const auto& state : m.States) {
    names.push_back(state->Name());
    motions.push_back(state->MotionName());
    ids.insert(state->GetStaticID());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"jump", "walk", "wave"}));
  EXPECT_EQ(motions, names);
  // One transition per ordered pair of different states: 3 x 2 = 6.
  ASSERT_EQ(m.Transitions.size(), 6u);
  for (const auto& t : m.Transitions) {
    EXPECT_DOUBLE_EQ(t->Duration, 0.1);
    ids.insert(t->GetStaticID());
  }
  std::vector<std::string> parameters;
  for (const auto& p : m.Parameters) {
    EXPECT_EQ(p->ParamType, 3);
    EXPECT_FALSE(p->BoolValue);
    parameters.push_back(p->Name);
    ids.insert(p->GetStaticID());
  }
  // In pAB_1 the change goes from state A to state B, in pAB_2 from B to A, with A below B. As the
  // states are jump, walk, wave, p23_1 is walk to wave.
  EXPECT_EQ(parameters, (std::vector<std::string>{"p12_1", "p12_2", "p13_1", "p13_2", "p23_1", "p23_2"}));
  // 3 states, 6 transitions and 6 parameters give 15 ids if none is shared.
  EXPECT_EQ(ids.size(), 15u) << "every static id is fresh";
  EXPECT_FALSE(ids.count(""));

  // Each transition's first condition names the parameter of its direction: p13_2 is wave to jump.
  const auto& t = *m.Transitions[3];
  EXPECT_EQ(t.SrcId(), m.States[2]->GetStaticID());
  EXPECT_EQ(t.DstId(), m.States[0]->GetStaticID());
  // ParamIndex counts from zero into the machine's parameter list, so the name is looked up by
  // position.
  EXPECT_EQ(m.Parameters.at(static_cast<std::size_t>(t.Conditions.at(0)->ParamIndex))->Name, "p13_2");
}

TEST_F(Switch, TheFirstSwitchSelectsTheDefaultStateAndLaterOnesRaiseTheirTransition) {
  auto s = Started();
  s->SwitchAnimationByIdx(2);  // "wave", state 3
  EXPECT_EQ(Machine().DefaultState(), Machine().States[2]);
  EXPECT_EQ(s->CurrentState(), Machine().States[2]);
  // With no state selected before, there is nothing to leave: the default state is set and no
  // parameter goes up.
  EXPECT_TRUE(RaisedNames().empty());

  s->Run();
  EXPECT_TRUE(s->IsRunning());
  EXPECT_EQ(animation->GetCurrentAnimationName(), "wave");
  s->SwitchAnimationByName("jump");  // state 3 to state 1
  EXPECT_EQ(RaisedNames(), (std::vector<std::string>{"p13_2"}));
  // One short step lets the machine see the raised parameter and enter the transition; 0.01 s is
  // less than its 0.1 s, so it is still under way for the next request.
  animation->Update(0.01);
  ASSERT_TRUE(Machine().IsInTransition());

  s->SwitchAnimationByIdx(1);  // dropped: the parameter stays raised, the current state stays
  EXPECT_EQ(RaisedNames(), (std::vector<std::string>{"p13_2"}));
  // The switch records the target as soon as the request is accepted, so it already says "jump"
  // while the machine is still blending.
  EXPECT_EQ(s->CurrentState(), Machine().States[0]);
  Settle();
  EXPECT_EQ(Machine().CurrentState(), Machine().States[0]);
  EXPECT_EQ(animation->GetCurrentAnimationName(), "jump");

  s->SwitchAnimationByIdx(1);  // repeated once the transition is over: state 1 to state 2
  // Raising p12_1 also lowered p13_2: at most one parameter is up after a switch.
  EXPECT_EQ(RaisedNames(), (std::vector<std::string>{"p12_1"}));
  Settle();
  EXPECT_EQ(animation->GetCurrentAnimationName(), "walk");

  s->SwitchAnimationByName("walk");  // the current clip: only the previous parameter is lowered
  EXPECT_TRUE(RaisedNames().empty());
  EXPECT_EQ(s->RaisedParameter(), nullptr);
  EXPECT_EQ(s->CurrentState(), Machine().States[1]);
  // With the parameter lowered, a further step must not start a transition again.
  animation->Update(0.05);
  EXPECT_FALSE(Machine().IsInTransition());
}

TEST_F(Switch, BadRequestsSwitchNothing) {
  auto s = Started();
  // The machine is not run in this test: the first request picks the default state and the second
  // raises walk to wave, state 2 to state 3, all without Run().
  s->SwitchAnimationByName("walk");
  s->SwitchAnimationByName("wave");
  ASSERT_TRUE(Raised("p23_1"));
  {
    // The capture has a scope of its own so that its emptiness concerns the unknown name alone.
    LogCapture log;
    s->SwitchAnimationByName("swim");  // no such motion: lowered all the same
    EXPECT_TRUE(RaisedNames().empty());
    EXPECT_EQ(s->CurrentState(), Machine().States[2]);
    EXPECT_TRUE(log.Lines().empty());
  }
  // Both sides of the range 1 to 3 are tried. Unlike an unknown name, an index outside it is
  // logged as an error, and the current state stays "wave".
  for (std::int64_t bad : {0, -1, 4, 1000}) {
    LogCapture log;
    s->SwitchAnimationByIdx(bad);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AnimationSwitch SwitchAnimationByIdx animIdx: " +
                                                  std::to_string(bad) + "  is invalid"))
        << bad;
    EXPECT_EQ(s->CurrentState(), Machine().States[2]);
    EXPECT_TRUE(RaisedNames().empty());
  }
}

TEST_F(Switch, IndicesRunFromOneToTheCountOfNames) {
  auto s = Started();
  const struct {
    std::optional<std::int64_t> index;
    bool valid;
  } cases[] = {{std::nullopt, false}, {-1, false}, {0, false}, {1, true}, {3, true}, {4, false}};
  // -99 merely labels the case without an index in a failure message.
  for (const auto& c : cases) EXPECT_EQ(s->IsAniAndFrameValid(c.index), c.valid) << c.index.value_or(-99);
  // Through the object model, as scripts call it.
  EXPECT_TRUE(core::CallMethod(value::Value(s), "IsAniAndFrameValid", {value::Int(2)}).at(0).truthy());
  // A call without arguments must still return one value, since at(0) would throw on an empty
  // result; it counts as the absent index.
  EXPECT_FALSE(core::CallMethod(value::Value(s), "IsAniAndFrameValid", {}).at(0).truthy());
}

TEST_F(Switch, AMissingInfoFileKeepsThePreviousInfoAndNoInfoMakesEveryIndexInvalid) {
  auto s = Started();
  const std::string missing = dir / "missing.json";
  {
    LogCapture log;
    // Setting the property loads the file at once. The path is stored even though loading fails,
    // so afterwards the path and the clip names come from different files.
    EXPECT_TRUE(core::SetScriptValue(value::Value(s), "animationInfoPath", value::Value(missing)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "json file:" + missing + " not exist"));
  }
  EXPECT_EQ(s->GetAnimationInfoPath(), missing);
  EXPECT_EQ(s->ClipNames(), (std::vector<std::string>{"walk", "wave", "jump"}));
  EXPECT_TRUE(s->IsAniAndFrameValid(3));

  LogCapture log;
  // This switch has no earlier info to fall back on. Its component does hold three clips, yet the
  // count of names is 0 and so even index 1 is out of range.
  auto fresh = Started(true, missing);
  EXPECT_TRUE(fresh->ClipNames().empty());
  EXPECT_TRUE(fresh->AnimationInfo().isAbsent() || fresh->AnimationInfo().asTable()->empty());
  for (std::int64_t k : {0, 1, 2}) EXPECT_FALSE(fresh->IsAniAndFrameValid(k));
}

TEST_F(Switch, ClipOperationsByIndexReachTheComponent) {
  auto s = Started();
  // Index 2 must give "wave" by the info file's list; counting in the component's order would give
  // "walk".
  s->Play(2);
  EXPECT_EQ(animation->GetCurrentAnimationName(), "wave");
  EXPECT_EQ(animation->GetAnimationStatus(), tamrixcore::AS_PLAYING);
  s->Reset(3, 4);
  EXPECT_EQ(animation->GetCurrentAnimationName(), "jump");
  EXPECT_EQ(animation->GetCurrentFrameID(), 4);
  s->Pause(3, true);
  EXPECT_NE(animation->GetAnimationStatus(), tamrixcore::AS_PLAYING);
  // Had index 0 or 4 reached the component, the frame would have become 7; it must stay at the 4
  // set above.
  for (std::int64_t bad : {0, 4}) {  // no entry of the list: nothing
    s->Play(bad);
    s->Reset(bad, 7);
  }
  EXPECT_EQ(animation->GetCurrentAnimationName(), "jump");
  EXPECT_EQ(animation->GetCurrentFrameID(), 4);
  s->Stop();
  EXPECT_FALSE(s->IsRunning());
}

TEST_F(Switch, WithoutAnAnimationComponentEveryOperationDoesNothing) {
  LogCapture log;
  // `animation` stays null here, so only the switch itself can be asked.
  auto s = Started(/*withAnimation=*/false);
  EXPECT_FALSE(s->IsInited());
  EXPECT_FALSE(s->IsRunning());
  // With no state to wait for, the play counts as finished, so a caller waiting for the end is not
  // held up.
  EXPECT_TRUE(s->IsCurStatePlayFinish());
  // The info file was given as usual; index 1 is refused because the component is absent.
  EXPECT_FALSE(s->IsAniAndFrameValid(1));
  s->Run();
  s->Play(1);
  s->Pause(1, true);
  s->Reset(1, 2);
  s->SwitchAnimationByName("walk");
  EXPECT_EQ(s->CurrentState(), nullptr);
  EXPECT_FALSE(s->IsRunning());
}

TEST_F(Switch, TheBehaviourFileMakesTheClass) {
  // The loader gets only the script path, so the cast to the concrete class shows which class that
  // path stands for.
  auto made = core::LoadBehavior(kAnimationSwitchPath);
  ASSERT_TRUE(made);
  EXPECT_TRUE(std::dynamic_pointer_cast<AnimationSwitch>(made));
}

}  // namespace
}  // namespace glimmora::behaviors::animation
