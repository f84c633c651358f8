// Head targets and the shared container: the order their parses build managers in, what a failing
// manager does to the answer, shows on change only, poses, hair colour on head target 1 only, agents
// of version "3.0" sounds, releases and the makeup operations.
#include "sticker/headtarget/headtarget.h"
#include "runtime/runtime.h"
#include "sticker/soundeffect/sound_element.h"
#include "sticker/soundeffect/soundeffect3_new.h"

#include <gtest/gtest.h>

#include "core/json/orvel_json.h"
#include "platform/corelib/log.h"
#include "render/defaults/defined.h"
#include "sticker/agent/effect_agent.h"
#include "sticker/headtarget/immortal.h"
#include "sticker/headtarget/stand_in_manager.h"
#include "sticker/support/recording_manager.h"

namespace glimmora::sticker {
namespace {
using testing::ManagerJournal;

// The text must be a JSON object, since the result is taken as a table.
value::TablePtr Config(std::string_view json) {
  return core::LoadJsonString(value::Value(json)).asTable();
}

// Yields nine managers: one each for faceMorph, parts, deformations, models and hair colour, and
// two each for sounds and particles. The empty deformations and modelList still build theirs,
// because the key's presence is what counts.
constexpr std::string_view kEveryKind = R"({
  "version": 1, "faceMorph": {}, "parts": {"p": {}}, "soundParts": {"s1": {}, "s2": {}},
  "deformations": [], "parts3d": {"modelList": [], "particleList": [{"name": "fire"}, {"name": "smoke"}]},
  "change_hair_color": {}})";

// The journal puts recording managers in place of the real ones, so these tests see what a
// container builds, passes on and calls, without any element doing its work. Managers whose kind
// is listed in journal.failing fail their parse. Tests that need the real managers assign a fresh
// ElementManagers over the recording ones.
class HeadTargetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    journal.Install();
  }
  // Both numbers are set before any parse because the managers receive them while being built.
  // Head 1 has group 0, head 2 group 1.
  std::unique_ptr<headtarget> Head(std::int64_t index) {
    auto head = std::make_unique<headtarget>(runtime::Current(), nullptr);
    head->headIndex = index;
    head->groupID = index - 1;
    return head;
  }
  // Lists the classes in the order they were built, which is what the order test compares.
  std::vector<std::string> BuiltClasses() const {
    std::vector<std::string> out;
    for (const auto& manager : journal.built) out.emplace_back(manager->ClassName());
    return out;
  }

  ManagerJournal journal;
  ParseParameters parameters;
  corelib::LogCapture log;
};

TEST_F(HeadTargetTest, ParseBuildsTheKindsInTheirOrderOnTheHead) {
  auto head = Head(1);
  ASSERT_TRUE(head->ParseConfig(Config(kEveryKind), parameters));
  EXPECT_EQ(BuiltClasses(),
            (std::vector<std::string>{"facechange", "facesticker2d", "soundeffect", "soundeffect",
                                      "deformation", "threesticker", "particle", "particle", "haircolor"}));
  ASSERT_EQ(head->assets.size(), 9u);
  // Sounds and elements needing FixUpdate are kept in lists of their own besides assets: here two
  // sounds, and hair colour as the single entry of fixupdates.
  EXPECT_EQ(head->sounds.size(), 2u);
  EXPECT_EQ(head->fixupdates.size(), 1u);
  for (const auto& manager : journal.built) {
    EXPECT_EQ(manager->root, &head->RootNode());
    EXPECT_EQ(manager->headIndex, 1);
    EXPECT_EQ(manager->groupID, 0);
  }
  // Whole-config managers get the config, per-entry elements their entry.
  EXPECT_TRUE(journal.built[0]->input.asTable()->has("faceMorph"));
  // Index 6 is the first particle, after facechange, facesticker2d, two sounds, deformation and
  // threesticker.
  EXPECT_EQ(journal.built[6]->input.asTable()->rawget("name"), value::Value("fire"));
  EXPECT_EQ(head->version, value::Value::integer(1));
  EXPECT_FALSE(head->isshow);
}

// Fails one kind per round. Face morph, parts, sounds and models turn the container's answer
// false; deformations, particles and hair colour are logged but leave it true. In neither case
// does the parse stop early, so all nine elements are kept.
TEST_F(HeadTargetTest, AFailingKindIsLoggedAndCountsWhenItShould) {
  struct Case {
    ElementKind kind;
    const char* line;
    bool counts;
  };
  for (const Case& c : {Case{ElementKind::FaceMorph, "Parsing Facemorph Failed!", true},
                        Case{ElementKind::Parts, "Parsing Parts Failed!", true},
                        Case{ElementKind::Sound, "Parsing Soundparts Failed!", true},
                        Case{ElementKind::Deformations, "Parsing Deformations Failed!", false},
                        Case{ElementKind::Models, "Parsing 3dModel Failed!", true},
                        Case{ElementKind::Particle, "Parsing 3dParticle Failed!", false},
                        Case{ElementKind::HairColor, "Parsing HairColor Failed!", false}}) {
    SCOPED_TRACE(c.line);
    journal.built.clear();
    // Replaces the whole set, so the kind that failed in the last round works again.
    journal.failing = {c.kind};
    log.Clear();
    auto head = Head(1);
    EXPECT_EQ(head->ParseConfig(Config(kEveryKind), parameters), !c.counts);
    EXPECT_TRUE(log.Contains(c.line));
    EXPECT_EQ(head->assets.size(), 9u);  // every kind is still built and kept
  }
}

TEST_F(HeadTargetTest, ShowActsOnChangesOnlyAndTheSharedContainerForwardsEveryCall) {
  auto head = Head(2);
  immortal shared(runtime::Current(), nullptr);
  const auto config = Config(R"({"parts": {"p": {}}})");
  ASSERT_TRUE(head->ParseConfig(config, parameters));
  ASSERT_TRUE(shared.ParseConfig(config, parameters));
  // The second round repeats the same value: the head target drops it, having seen no change,
  // while the shared container passes it on, giving one recorded show against two.
  for (int i = 0; i < 2; ++i) {
    head->SetShow(true);
    shared.SetShow(true);
  }
  EXPECT_EQ(journal.built[0]->shows, (std::vector<bool>{true}));
  EXPECT_EQ(journal.built[1]->shows, (std::vector<bool>{true, true}));
  // The shared container belongs to no head, so its managers get no index.
  EXPECT_FALSE(journal.built[1]->headIndex.has_value());
  // The head target's parse must not leave its group number in the caller's parameters, or the
  // shared container's parse that follows would pick it up.
  EXPECT_FALSE(parameters.groupID.has_value());
  EXPECT_EQ(shared.head, nullptr);
}

// showHead affects the occluder model and not the container's own shown state. Release puts it
// back to true, so a head target used again with another package does not inherit the setting.
TEST_F(HeadTargetTest, ShowHeadFalseHidesTheOccluderHeadUntilRelease) {
  auto head = Head(1);
  ASSERT_TRUE(head->ParseConfig(Config(R"({"showHead": false})"), parameters));
  head->SetShow(true);
  EXPECT_FALSE(head->head->isShow);
  head->SetShow(false);
  head->ReleaseResource();
  EXPECT_TRUE(head->showHead);
  head->SetShow(true);
  EXPECT_TRUE(head->head->isShow);
}

TEST_F(HeadTargetTest, UpdateMovesTheOccluderHeadThenEveryElementInOrder) {
  auto head = Head(1);
  ASSERT_TRUE(head->ParseConfig(Config(R"({"faceMorph": {}, "parts": {}})"), parameters));
  // Discards the calls recorded during the parse, so the comparison below sees those of Update
  // alone.
  journal.calls.clear();
  const maths::vector3 position(0.1f, -0.2f, -0.5f);
  head->Update(0.05, HeadState{nullptr, position, maths::Quaternion(1, 0, 0, 0), nullptr});
  EXPECT_EQ(head->head->GetLocalPosition(), position);
  EXPECT_EQ(journal.calls, (std::vector<std::string>{"facechange.Update", "facesticker2d.Update"}));
  // Without a pose the head stays where it is.
  head->Update(0.05, HeadState{});
  EXPECT_EQ(head->head->GetLocalPosition(), position);
}

// Three containers parse the same config and one manager results, from head target 1.
TEST_F(HeadTargetTest, HairColourIsBuiltOnHeadTargetOneOnly) {
  const auto config = Config(R"({"change_hair_color": {}})");
  auto first = Head(1), second = Head(2);
  immortal shared(runtime::Current(), nullptr);
  ASSERT_TRUE(first->ParseConfig(config, parameters));
  ASSERT_TRUE(second->ParseConfig(config, parameters));
  ASSERT_TRUE(shared.ParseConfig(config, parameters));
  ASSERT_EQ(journal.built.size(), 1u);
  // Hair colour needs the head model's bounding box to build its own, so the request has to carry
  // it.
  EXPECT_TRUE(journal.built[0]->request().headBox.has_value());
  first->FixUpdate();
  EXPECT_EQ(journal.Count("haircolor.FixUpdate"), 1u);
  // Hair colour does not answer by name, unlike the sounds and particles of a version "3.0"
  // package.
  EXPECT_EQ(first->getAsset("hair"), nullptr);
}

// Sounds are named by their key in soundParts, particles by their name member. A version 1 package
// builds its sounds too, but they cannot be looked up.
TEST_F(HeadTargetTest, VersionThreeSoundsAnswerAsAgentsByTheirKeys) {
  auto head = Head(1);
  ASSERT_TRUE(head->ParseConfig(Config(R"({"version": "3.0", "soundParts": {"ding": {}, "dong": {}},
      "parts3d": {"particleList": [{"name": "fire"}]}})"),
                                parameters));
  for (const char* name : {"ding", "dong", "fire"}) {
    EffectAgent* agent = head->getAsset(name);
    ASSERT_NE(agent, nullptr) << name;
    EXPECT_EQ(agent->name(), name);
  }
  EXPECT_EQ(head->getAsset("nothing"), nullptr);
  EXPECT_EQ(journal.built[0]->ClassName(), "soundeffect3New");

  auto old = Head(2);
  ASSERT_TRUE(old->ParseConfig(Config(R"({"version": 1, "soundParts": {"ding": {}}})"), parameters));
  EXPECT_EQ(old->getAsset("ding"), nullptr);
}

TEST_F(HeadTargetTest, ReleaseStopsSoundsThenReleasesInOrderAndForgetsEverything) {
  auto head = Head(1);
  ASSERT_TRUE(head->ParseConfig(Config(R"({"parts": {}, "soundParts": {"s": {}}, "change_hair_color": {}})"),
                                parameters));
  // Shown first, so that isshow being false after the release proves a reset and not merely the
  // initial value.
  head->SetShow(true);
  journal.calls.clear();
  head->ReleaseResource();
  // Sounds are stopped before anything is released; the releases then follow the order of
  // building, with the sound itself released in its turn.
  EXPECT_EQ(journal.calls,
            (std::vector<std::string>{"soundeffect.StopSound", "facesticker2d.ReleaseResource",
                                      "soundeffect.ReleaseResource", "haircolor.ReleaseResource"}));
  EXPECT_TRUE(head->assets.empty() && head->sounds.empty() && head->fixupdates.empty());
  EXPECT_FALSE(head->isshow);
  ASSERT_NE(head->head, nullptr);  // the occluder head stays
}

// Type 1 is added twice, with type 2 between, so its release has to remove two entries that are
// not neighbours. Of built[0] to built[3] the second and fourth remain, in that order. The
// strength of 0.8 reaches type 3 alone, and type 2 keeps the 0.5 it was parsed with.
TEST_F(HeadTargetTest, ReleasingAMakeupTypeKeepsTheOthersInOrder) {
  auto head = Head(4);
  const auto config = Config(R"({"faceMorph": {}})");
  for (std::int64_t type : {1, 2, 1, 3})
    ASSERT_TRUE(head->ParseMakeupConfig(config, parameters, type, false, 0.5));
  head->SetMakeupStrength(0.8, 3);
  head->ReleaseMakeup(1);
  ASSERT_EQ(head->assets.size(), 2u);
  EXPECT_EQ(head->assets[0]->GetMakeuptype(), 2);
  EXPECT_EQ(head->assets[1]->GetMakeuptype(), 3);
  EXPECT_EQ(head->GetMakeupObj(3), head->assets[1].get());
  EXPECT_EQ(journal.built[3]->strength(), 0.8);
  EXPECT_EQ(journal.built[1]->strength(), 0.5);
  EXPECT_EQ(journal.Count("facechangemakeup.ReleaseResource"), 2u);
  EXPECT_EQ(head->GetMakeupObj(1), nullptr);
}

TEST_F(HeadTargetTest, EveryKindHasItsManagerAndParticlesWithoutASceneOnlyLog) {
  // Takes the place of the recording managers that SetUp installed, so the real ones are built
  // here.
  runtime::Current().Get<ElementManagers>() = ElementManagers(runtime::Current());
  auto head = Head(1);
  // An empty parts map parses true; particles without a scene description fail, which is only logged.
  EXPECT_TRUE(head->ParseConfig(Config(R"({
    "version": 1, "faceMorph": {}, "parts": {}, "deformations": [],
    "parts3d": {"modelList": [], "particleList": [{"name": "fire"}, {"name": "smoke"}]}})"),
                                parameters));
  // One each for faceMorph, parts, deformations and models, plus the two particles, which are kept
  // although their parses fail.
  EXPECT_EQ(head->assets.size(), 6u);
  EXPECT_EQ(log.Count("Parsing 3dParticle Failed!"), 2u);
  EXPECT_EQ(log.Count("particle:ParseConfig"), 2u);
  EXPECT_EQ(log.Count("is not built"), 0u) << "no kind is served by a stand-in any more";
}

TEST_F(HeadTargetTest, AStandInParsesNothingAndSaysItsKeyOnce) {
  core::UnbuiltFeatures& unbuilt = runtime::Current().Get<core::UnbuiltFeatures>();
  ManagerRequest request;
  request.kind = ElementKind::Particle;
  for (int i = 0; i < 2; ++i) {
    StandInManager stand(request, &unbuilt);
    // Answering true keeps a kind without an element from failing the container's whole parse.
    EXPECT_TRUE(stand.ParseConfig(value::Value(), parameters));
  }
  EXPECT_EQ(log.Count("particle is not built: parts3d.particleList ignored"), 1u);
}

// The version3 flag of the request picks the sound class, and only that class offers itself as an
// effect element. The last part goes through a head target: the real sound element rejects an
// entry holding nothing but triggerType 0, and a failing sound counts against the parse.
TEST_F(HeadTargetTest, SoundPartsAreTheSoundElementsOfTheirVersion) {
  runtime::Current().Get<ElementManagers>() = ElementManagers(runtime::Current());
  for (bool version3 : {false, true}) {
    SCOPED_TRACE(version3);
    ManagerRequest request;
    request.kind = ElementKind::Sound;
    request.version3 = version3;
    const auto made = runtime::Current().Get<ElementManagers>().Make(request);
    auto* sound = dynamic_cast<SoundElement*>(made.get());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(dynamic_cast<soundeffect3New*>(&sound->sound()) != nullptr, version3);
    EXPECT_EQ(made->AsEffectElement() != nullptr, version3);
  }
  auto head = Head(1);
  EXPECT_FALSE(
      head->ParseConfig(Config(R"({"version": 1, "soundParts": {"s": {"triggerType": 0}}})"), parameters));
  EXPECT_TRUE(log.Contains("Parsing Soundparts Failed!"));
}

}  // namespace
}  // namespace glimmora::sticker

namespace glimmora::sticker {
namespace {

// No config is parsed here: constructing the head target is enough to load the occluder model,
// which stays hidden until the target is shown.
TEST(OccluderHead, TheHeadModelLoadsHiddenWithItsBoxAroundTheFace) {
  render::SetDefaultSceneName("glimmoraScene");
  corelib::LogCapture log;
  headtarget head(runtime::Current(), nullptr);
  ASSERT_NE(head.head, nullptr);
  EXPECT_EQ(head.head->nodes.size(), 1u);
  EXPECT_FALSE(head.head->isShow);
  const tamrixcore::BoundingBox box = head.head->GetBindBox();
  // Wider than the eye corners (about 8.3 cm apart), behind the nose tip.
  EXPECT_LT(box.min.x, -0.05f);
  // With both bounds beyond 0.05 the box is more than 10 cm wide, enough to cover the eye corners
  // on both sides.
  EXPECT_GT(box.max.x, 0.05f);
  EXPECT_LT(box.max.z, 0.0633f);
  for (const auto& line : log.Lines()) EXPECT_NE(line.level, corelib::LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace glimmora::sticker
