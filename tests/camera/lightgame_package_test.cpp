// A mini-game package through the camera entry as a phone host runs it: the package names a game
// script under `lightgame`; the script runs an effect-node tree with "lightgame.modelanimation",
// and the tree sees the host's faces, actions and sound level frame by frame, through detection,
// the head-pose estimator, the sound module and the head models of each person.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "detection/pose/head_model.h"
#include "detection/pose/trans_posture.h"
#include "detection_defined/defined.h"
#include "detection_sources/base_video_detect.h"
#include "entry_fixture.h"
#include "minigame/effect_resources.h"
#include "minigame/lightgame.h"
#include "minigame/manipulatepartical/slowdown.h"
#include "minigame/manipulatepartical/switch.h"
#include "minigame/model_animation.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "sound/soundplayer.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using entry_testing::EntryTest;
using entry_testing::First;
namespace trigger = detection_defined::triggerType;

// The same size HostFrame hands over with its texture. HostFace projects its landmarks into this
// frame, so the two have to change together or the estimated head lands elsewhere.
constexpr float kWidth = 720, kHeight = 1280;

// The host's numbers of a face whose head sits at `head` (camera space, no rotation): the eye
// corners and the nose where the head-pose estimator looks for them, every other landmark on the
// nose, then pitch, roll and yaw.
detection_sources::NumberList HostFace(maths::vector3 head) {
  // The longer side serves as focal length in pixels, here 1280.
  const double f = std::max(kWidth, kHeight);
  // A pinhole projection with the camera looking along negative z and pixel rows growing
  // downwards. For a head at (0, 0, -0.5) the nose has depth 0.5 - 0.0633 = 0.4367, so it lands at
  // x = 360 and y = 640 - 1280 * 0.017 / 0.4367, about 590. The head has to be far enough in front
  // that head.z + z stays below zero for each point.
  const auto pixel = [&](double x, double y, double z) {
    const double depth = -(head.z + z);
    return std::pair{kWidth / 2 + f * (head.x + x) / depth, kHeight / 2 - f * (head.y + y) / depth};
  };
  const auto nose = pixel(0.0, 0.017, 0.0633);
  detection_sources::NumberList face;
  // All 106 landmarks start on the nose, and the loop after this overwrites those of the head
  // model in place. Landmark k occupies the numbers 2k and 2k + 1, so the list has to be full
  // before that loop indexes into it. With the three angles a face has 215 numbers, and two faces
  // in one frame have 430.
  for (int k = 0; k < 106; ++k) face.insert(face.end(), {nose.first, nose.second});
  for (const detection::HeadModelPoint& m : detection::kHeadModelPoints) {
    const auto [u, v] = pixel(m.x, m.y, m.z);
    face[2 * m.landmark] = u;
    face[2 * m.landmark + 1] = v;
  }
  face.insert(face.end(), {0.0, 0.0, 0.0});
  return face;
}

// One person's actions in the host's motion result: the count, then code, centre and box of each.
detection_sources::NumberList Motion(const std::vector<std::int64_t>& codes) {
  // The count comes first because the lists of several persons are joined without separators. No
  // codes give the single number 0, which still holds the person's place; two codes give 1 + 2 * 7
  // = 15 numbers. Centre and box are the same for each action, as the tests vary only the codes.
  detection_sources::NumberList motion{static_cast<double>(codes.size())};
  for (std::int64_t code : codes)
    motion.insert(motion.end(), {static_cast<double>(code), 300, 500, 250, 450, 350, 550});
  return motion;
}

constexpr const char* kGameScript = R"(
local modelanimation = require "lightgame.modelanimation"
local game = {}
function game:Initialize(camera, config, rootdir, rootconfig)
  self.animation = modelanimation.new(camera, rootdir, "tree.json", rootconfig.lightgame)
end
function game:Update(def) self.animation:Update(def) end
function game:OnRecordStart() self.animation:OnRecordStart() end
function game:Exit() self.animation:Exit() end
return game
)";

class LightGamePackageTest : public EntryTest {
 protected:
  // Starts a phone host and loads a package whose game runs the tree.
  CameraEntry& LoadTree(const std::string& tree) {
    CameraEntry& main = StartPhone();
    folder.Write("main.lua", kGameScript);
    folder.Write("tree.json", tree);
    const std::string config =
        folder.Write("config.json", R"({"version": 1, "lightgame": {"mainscript": "main.lua"}})");
    // A frame without faces goes before the load, so a camera texture has been handed over by the
    // time the game's Initialize runs.
    HostFrame(main, {}, {});
    // An EXPECT, because GoogleTest's ASSERT macros return without a value and cannot stand in a
    // function that returns one. A failed load therefore does not stop the test here, and most
    // callers assert Animation() or Person() next.
    EXPECT_TRUE(main.GlimmoraLoadResource(config));
    return main;
  }
  // The place in each list decides the person: the first face and the first motion belong to
  // person 1. Both results are replaced as a whole before the update, so an empty list removes
  // what the frame before had reported.
  void HostFrame(CameraEntry& main, const std::vector<detection_sources::NumberList>& faces,
                 const std::vector<detection_sources::NumberList>& motions) {
    detection_sources::NumberList raw, motion;
    for (const auto& face : faces) raw.insert(raw.end(), face.begin(), face.end());
    for (const auto& person : motions) motion.insert(motion.end(), person.begin(), person.end());
    bridge->ai.rawarray = raw;
    bridge->ai.motionResult = motion;
    main.SetVideoTexture(720, 1280, 7, 0);
    main.SyncUpdate();
  }
  // Follows the path the game script lays: the game's "animation" field is a script table, and its
  // "native" field holds the C++ object. Null when there is no game or no such field. A test that
  // keeps the pointer can still question the animation after the unload.
  std::shared_ptr<minigame::modelanimation> Animation() const {
    value::TablePtr game = runtime::Current().Get<minigame::lightgame>().Game().asTable();
    value::TablePtr object = game ? game->rawget("animation").asTable() : nullptr;
    return object ? object->rawget("native").asHandleOf<minigame::modelanimation>() : nullptr;
  }
  // The index starts at 1, as in the tree's person properties. Null when the animation is missing,
  // the person was not selected or the target is of another type.
  std::shared_ptr<minigame::headmodels> Person(int index) const {
    auto animation = Animation();
    return animation ? std::dynamic_pointer_cast<minigame::headmodels>(animation->GetTarget(index)) : nullptr;
  }
  // A person without a stage and a person who does not exist both read as "-", so a test that has
  // to tell them apart asks Person first.
  std::string StageOf(int index) const {
    auto person = Person(index);
    const std::string* stage = person ? person->GetStage().asString() : nullptr;
    return stage ? *stage : "-";
  }

  glimmora::testing::TempDir folder;
};

// Persons 1 and 2 each set their stage when the tree sees their face and their open mouth.
constexpr const char* kMouthTree = R"({"root": "scope", "nodes": {
  "scope": {"name": "TargetScope", "properties": {"pepole_1": "true", "pepole_2": "true"}, "child": "seq"},
  "seq": {"name": "Sequence", "children": ["face", "mouth", "stage"]},
  "face": {"name": "TargetFace"},
  "mouth": {"name": "TargetAction", "properties": {"id": "OpenMouth"}},
  "stage": {"name": "TargetSetStage", "properties": {"stage": "open"}}}})";

TEST_F(LightGamePackageTest, TwoFacesAndAnOpenMouthReachTheTreesConditionsPerPerson) {
  CameraEntry& main = LoadTree(kMouthTree);
  ASSERT_NE(Animation(), nullptr);
  // Bound by reference to the bridge's list of requests; the last entry is the most recent one.
  const auto& asked = bridge->ai.activeActions;
  ASSERT_FALSE(asked.empty());
  // The condition's code and the face expressions every game asks for reached the host's detectors
  // with the load.
  EXPECT_THAT(asked.back(),
              ::testing::IsSupersetOf({trigger::OpenMouth, detection_defined::faceDynamicExpressType}));

  struct Step {
    std::vector<std::int64_t> first, second;
    std::string stages;  // of persons 1 and 2 after the frame
  };
  // The middle step puts the open mouth second in person 2's list, so it is found only if the
  // actions after the first are read too. In the last step person 2 has no action but stays
  // "open", because a failed condition merely keeps the tree from reaching the stage node and
  // nothing takes the old stage back.
  const std::vector<Step> steps = {
      {{}, {trigger::Blink}, "--"},
      {{}, {trigger::Blink, trigger::OpenMouth}, "-o"},
      {{trigger::OpenMouth}, {}, "oo"},
  };
  for (const Step& step : steps) {
    HostFrame(main, {HostFace({-0.1f, 0.0f, -0.5f}), HostFace({0.1f, 0.0f, -0.5f})},
              {Motion(step.first), Motion(step.second)});
    std::string stages;
    // The first letter is enough here: "open" gives "o" and an unset stage stays "-", so the two
    // persons make strings such as "-o".
    for (int person = 1; person <= 2; ++person) stages += StageOf(person).substr(0, 1);
    EXPECT_EQ(stages, step.stages);
  }
}

// The sound scope refreshes the sound module's cached level; the cached-volume condition reads it.
constexpr const char* kVolumeTree = R"({"root": "scope", "nodes": {
  "scope": {"name": "TargetScope", "properties": {"pepole_1": "true"}, "child": "choice"},
  "choice": {"name": "Priority", "children": ["sound", "quiet"]},
  "sound": {"name": "SoundScope", "properties": {"soundfile": "beep.mp3"}, "child": "seq"},
  "seq": {"name": "Sequence", "children": ["cached", "now", "loud"]},
  "cached": {"name": "VolumeActionCached", "properties": {"volume": 0.4}},
  "now": {"name": "VolumeAction", "properties": {"volume": 0.4}},
  "loud": {"name": "TargetSetStage", "properties": {"stage": "loud"}},
  "quiet": {"name": "TargetSetStage", "properties": {"stage": "quiet"}}}})";

TEST_F(LightGamePackageTest, TheHostsSoundLevelReachesTheVolumeConditionsThroughTheSoundModule) {
  // Written before LoadTree, since the package has to contain the clip when the tree that names it
  // is loaded.
  folder.Write("beep.mp3", "clip");
  CameraEntry& main = LoadTree(kVolumeTree);
  ASSERT_NE(Animation(), nullptr);
  // Both conditions use 0.4, and the level 0.4 itself counts as loud, so the limit is inclusive.
  // Below it the sequence fails and the Priority node goes on to its second child, which sets
  // "quiet". No faces are handed over, so the person's tree also runs without one.
  for (const auto& [level, stage] : std::vector<std::pair<double, std::string>>{
           {0.5, "loud"}, {0.3, "quiet"}, {0.4, "loud"}, {0.0, "quiet"}}) {
    // Set before the frame, because the sound scope refreshes the cached level while the tree
    // runs. The cache has to equal the new level right after that frame, in the quiet cases too.
    bridge->sound.volume = level;
    HostFrame(main, {}, {});
    EXPECT_EQ(StageOf(1), stage) << "level " << level;
    EXPECT_DOUBLE_EQ(sound::soundplayer::GetCachedVolume(), level);
  }
}

// Person 1's sound plays endlessly from the first tick; the player of the package's clip is made at load.
constexpr const char* kSoundTree = R"({"root": "scope", "nodes": {
  "scope": {"name": "TargetScope", "properties": {"pepole_1": "true"}, "child": "sound"},
  "sound": {"name": "SoundScope", "properties": {"soundfile": "beep.mp3"}, "child": "seq"},
  "seq": {"name": "Sequence", "children": ["play", "wait"]},
  "play": {"name": "SoundPlay", "properties": {"loop": "true"}},
  "wait": {"name": "SoundUpdate"}}})";

TEST_F(LightGamePackageTest, ThePersonsSoundPlayerPlaysThePackagesClipAtTheHost) {
  folder.Write("beep.mp3", "clip");
  CameraEntry& main = LoadTree(kSoundTree);
  ASSERT_EQ(bridge->sound.players.size(), 1u);
  const auto& clip = *bridge->sound.players.front();
  // After the load the player has received its clip and nothing else, so loading alone does not
  // start the sound.
  EXPECT_EQ(clip.calls, (std::vector<std::string>{"LoadSound " + (folder / "beep.mp3")}));
  HostFrame(main, {}, {});
  HostFrame(main, {}, {});
  // Two frames give a single PlaySound. The sequence stays at its waiting child and does not start
  // over, and the count of isPlaying queries below shows that the player is asked about its state
  // instead.
  EXPECT_EQ(clip.calls, (std::vector<std::string>{"LoadSound " + (folder / "beep.mp3"), "PlaySound 0"}));
  EXPECT_GE(clip.isPlayingCalls, 2);
}

// Each selected person ("pepole_1" ...) shows a model "hat" at `position` under the person's head.
std::string ModelTree(const std::vector<std::string>& persons, const std::string& position) {
  // Joins the persons into JSON members, with a comma before each but the first: {"pepole_1",
  // "pepole_3"} becomes "pepole_1": "true", "pepole_3": "true". An empty list leaves the
  // properties empty, which selects nobody.
  std::string selected;
  for (const std::string& person : persons)
    selected += (selected.empty() ? "\"" : ", \"") + person + "\": \"true\"";
  return R"({"root": "scope", "nodes": {
    "scope": {"name": "TargetScope", "properties": {)" +
         selected + R"(}, "child": "model"},
    "model": {"name": "ModelScope", "id": "hat", "properties": {"modelfile": "hat", "position": ")" +
         position +
         R"("}, "child": "show"},
    "show": {"name": "ModelSetShow"}}})";
}

// The head follows the person's face, or waits at the default.
const std::string kModelTree = ModelTree({"pepole_1", "pepole_2"}, "0,0.1,0");

TEST_F(LightGamePackageTest, TheHeadPoseOfEachFacePlacesThePersonsModel) {
  CameraEntry& main = LoadTree(kModelTree);
  ASSERT_NE(Person(1), nullptr);
  ASSERT_NE(Person(2), nullptr);
  // One face for two selected persons: person 1 gets a head pose, and person 2 has none and shows
  // the default placement.
  HostFrame(main, {HostFace({0.05f, -0.02f, -0.6f})}, {});
  const auto& postures = runtime::Current().Get<detection::transposture>().GetPostures();
  ASSERT_EQ(postures.size(), 1u);
  ASSERT_TRUE(postures[0].has_value());
  // The model is compared with the estimator's answer and not with the position given to HostFace.
  // The estimate is only near that input, within 0.01 and 0.03 here, while the placement has to
  // follow the estimate to 0.0001.
  const maths::vector3 head = postures[0]->position;
  EXPECT_NEAR(head.x, 0.05f, 0.01f);
  EXPECT_NEAR(head.z, -0.6f, 0.03f);
  for (int person = 1; person <= 2; ++person) {
    auto target = Person(person);
    auto model = target->GetModel(value::Value(std::string("hat"))).asHandleOf<minigame::ModelResource>();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->Node()->isShow);
    // Without a face the head waits one unit in front of the camera, at (0, 0, -1).
    const maths::vector3 expected = person == 1 ? head : maths::vector3(0.0f, 0.0f, -1.0f);
    const maths::vector3 placed = target->HeadNode()->GetLocalPosition();
    const maths::vector3 world = model->Node()->GetWorldPosition();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(placed[axis], expected[axis], 1e-4f) << "person " << person;
      // The tree's "0,0.1,0" moves the model up from the head, so only the y axis gets an offset.
      // Person 2's hat is expected at (0, 0.1, -1), and person 1's at the estimated head plus 0.1
      // in y.
      EXPECT_NEAR(world[axis], expected[axis] + (axis == 1 ? 0.1f : 0.0f), 1e-3f) << "person " << person;
    }
  }
}

TEST_F(LightGamePackageTest, RecordingStartClearsTheStageOfEveryPerson) {
  CameraEntry& main = LoadTree(kMouthTree);
  HostFrame(main, {HostFace({-0.1f, 0.0f, -0.5f}), HostFace({0.1f, 0.0f, -0.5f})},
            {Motion({trigger::OpenMouth}), Motion({trigger::OpenMouth})});
  // Both stages have to be set first, or the "--" after the call would prove nothing.
  ASSERT_EQ(StageOf(1) + StageOf(2), "openopen");
  main.CallEntry("OnRecordStart", {});
  // No frame runs between the call and this check, so it is the record start that clears the
  // stages, passed on by the game script to the animation. A further frame with open mouths would
  // set them again.
  EXPECT_EQ(StageOf(1) + StageOf(2), "--");
}

TEST_F(LightGamePackageTest, AGameWhoseTreeFileIsMissingLoadsAndItsAnimationDoesNothing) {
  CameraEntry& main = LoadTree("");
  // LoadTree has already loaded the package once with an empty tree file. The file is removed and
  // the package unloaded before the second load, so that this load meets a missing file.
  std::filesystem::remove(folder / "tree.json");
  main.CallEntry("GlimmoraUnloadResource", {});
  EXPECT_TRUE(main.GlimmoraLoadResource(folder / "config.json"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "not exist"));
  // The animation object exists although it has no tree: the missing file is logged and Loaded()
  // tells of it, but the game's own load succeeds. The frame after this has a face and an open
  // mouth, so the update runs with real input and still creates no person.
  ASSERT_NE(Animation(), nullptr);
  EXPECT_FALSE(Animation()->Loaded());
  HostFrame(main, {HostFace({0.0f, 0.0f, -0.5f})}, {Motion({trigger::OpenMouth})});
  EXPECT_EQ(Animation()->GetTarget(1), nullptr);
}

TEST_F(LightGamePackageTest, UnloadingThePackageExitsTheGameAndClearsTheHeadModelsOfTheSelectedPersons) {
  CameraEntry& main = LoadTree(ModelTree({"pepole_1", "pepole_3"}, "0,0,0"));  // person 2 is not selected
  // The animation, and the models collected below, are held past the unload on purpose. The
  // persons have to be gone from an animation that is still alive, and the models' nodes have to
  // be gone although their resources still have an owner here.
  std::shared_ptr<minigame::modelanimation> animation = Animation();
  ASSERT_NE(animation, nullptr);
  std::vector<std::shared_ptr<minigame::ModelResource>> models;
  for (int person : {1, 3}) {
    ASSERT_NE(Person(person), nullptr) << person;
    models.push_back(
        Person(person)->GetModel(value::Value(std::string("hat"))).asHandleOf<minigame::ModelResource>());
    ASSERT_NE(models.back(), nullptr) << person;
  }
  EXPECT_EQ(animation->GetTarget(2), nullptr);
  EXPECT_TRUE(First(main.CallEntry("GlimmoraUnloadResource", {})).truthy());
  EXPECT_FALSE(runtime::Current().Get<minigame::lightgame>().HasGame());
  for (int person : {1, 2, 3}) EXPECT_EQ(animation->GetTarget(person), nullptr) << person;
  for (const auto& model : models) EXPECT_TRUE(render::IsGone(model->Node()->node));
}

TEST_F(LightGamePackageTest, TheGameBlockConfiguresTheAnimationsLightsAndExitDestroysThem) {
  struct Case {
    std::string keys;                                    // of the lightgame block, after mainscript
    std::optional<maths::vector3> directional, ambient;  // the lights' colours
  };
  // A directional light needs a direction: a colour alone makes none, and a direction alone gives
  // a white one. The ambient light depends on its colour alone, which has to have three
  // components, so "0.2,0.2" makes no light and does not fail the load.
  const std::vector<Case> cases = {
      {"", std::nullopt, std::nullopt},
      {R"(, "lightcolor": "1,0,0")", std::nullopt, std::nullopt},
      {R"(, "lightdirection": "0,-1,0")", maths::vector3(1.0f), std::nullopt},
      {R"(, "lightdirection": "0,-1,0", "lightcolor": "1,0.5,0")", maths::vector3(1.0f, 0.5f, 0.0f),
       std::nullopt},
      {R"(, "ambientcolor": "0.2,0.2,0.3")", std::nullopt, maths::vector3(0.2f, 0.2f, 0.3f)},
      {R"(, "ambientcolor": "0.2,0.2")", std::nullopt, std::nullopt},
  };
  CameraEntry& main = StartPhone();
  folder.Write("main.lua", kGameScript);
  folder.Write("tree.json", kMouthTree);
  for (const Case& c : cases) {
    // The case's index comes from its address, which works because the loop takes the cases by
    // reference; a copy would not lie in the vector. Each case thus gets a config path of its own.
    const std::string config =
        folder.Write("config" + std::to_string(&c - cases.data()) + ".json",
                     R"({"version": 1, "lightgame": {"mainscript": "main.lua")" + c.keys + "}}");
    ASSERT_TRUE(main.GlimmoraLoadResource(config)) << c.keys;
    std::shared_ptr<minigame::modelanimation> animation = Animation();
    ASSERT_NE(animation, nullptr);
    for (const auto& [light, colour] : {std::pair{animation->DirectionalLight(), c.directional},
                                        std::pair{animation->AmbientLight(), c.ambient}}) {
      // Light and expected colour have to be present or absent together. As an ASSERT it also
      // guards the dereference of the colour below.
      ASSERT_EQ(light != nullptr, colour.has_value()) << c.keys;
      if (light) {
        EXPECT_EQ(light->light->GetColor(), *colour) << c.keys;
      }
    }
    if (c.directional) {
      EXPECT_EQ(animation->DirectionalLight()->light->GetLocalDirection(), maths::vector3(0.0f, -1.0f, 0.0f));
    }
    main.CallEntry("GlimmoraUnloadResource", {});
    // The test still holds the animation, so the null lights show that the game's Exit let go of
    // them, not that the animation was destroyed.
    EXPECT_EQ(animation->DirectionalLight(), nullptr);
    EXPECT_EQ(animation->AmbientLight(), nullptr);
  }
}

TEST_F(LightGamePackageTest, APackageLoadsOnlyWithAGameThatCompilesInsideItsFolder) {
  struct Case {
    std::string block;  // the config's lightgame entry, or none
    bool loads, game;
  };
  // No lightgame entry is a plain package that loads without a game, while an entry without a
  // mainscript fails. The other failures are a script that is missing, one outside the package and
  // one that does not compile; none of them may leave a game behind.
  const std::vector<Case> cases = {
      {"", true, false},
      {R"(, "lightgame": {"mainscript": "main.lua"})", true, true},
      {R"(, "lightgame": {"mainscript": "missing.lua"})", false, false},
      {R"(, "lightgame": {"mainscript": "../main.lua"})", false, false},
      {R"(, "lightgame": {"mainscript": "broken.lua"})", false, false},
      {R"(, "lightgame": {})", false, false},
  };
  CameraEntry& main = StartPhone();
  folder.Write("pkg/main.lua",
               "return {Initialize = function() end, Update = function() end, Exit = function() end}");
  folder.Write("pkg/broken.lua", "return {");
  // This script exists and compiles, so the case "../main.lua" can fail only because the path
  // leaves the package folder.
  folder.Write("main.lua", "return {}");
  for (const Case& c : cases) {
    // A file per case: the JSON loader caches by path.
    const std::string config = folder.Write("pkg/config" + std::to_string(&c - cases.data()) + ".json",
                                            R"({"version": 1)" + c.block + "}");
    EXPECT_EQ(main.GlimmoraLoadResource(config), c.loads) << c.block;
    EXPECT_EQ(runtime::Current().Get<minigame::lightgame>().HasGame(), c.game) << c.block;
    // Called after failed loads as well, so each case starts with no game and HasGame speaks for
    // that case alone.
    main.CallEntry("GlimmoraUnloadResource", {});
  }
}

// A game script calls the operations of the engine objects it is handed, as the runtime's class
// table binds them, with no set-up of the host's own: the camera texture's identity and its
// property paths (operations of every engine content).
TEST_F(LightGamePackageTest, TheGameScriptCallsTheOperationsOfTheCameraTexture) {
  CameraEntry& main = StartPhone();
  folder.Write("main.lua", R"(
local detect = require "tamrixutility.videodecet"
local game = {}
function game:Initialize(camera, config, rootdir, rootconfig)
  local texture = detect.GetVideoTexture()
  LOG("camera texture " .. texture:GetObjectID())
  LOG("its paths are " .. (texture:GetProperties() and "listed" or "missing"))
end
function game:Update(def) end
function game:Exit() end
return game
)");
  const std::string config =
      folder.Write("config.json", R"({"version": 1, "lightgame": {"mainscript": "main.lua"}})");
  // Initialize asks for the camera texture, so a frame has to hand one over before the load.
  HostFrame(main, {}, {});
  EXPECT_TRUE(main.GlimmoraLoadResource(config));
  EXPECT_TRUE(log.Contains("camera texture userdata: 0x"));
  // The script logs this line after the one with the identity, so finding both shows that the
  // first operation returned and the script went on to the second.
  EXPECT_TRUE(log.Contains("its paths are listed"));
  EXPECT_FALSE(log.Contains("has no operation"));
}

// The manipulators example as a phone host runs it: the open mouth slows the snow and turns the calm
// emitter into the burst, the game's two sounds follow the mouth, and the model animation's light
// and sky box stand until the package is unloaded.
class ManipulatorsExampleTest : public LightGamePackageTest {
 protected:
  static tamrixcore::IMaterialSystem& Materials() {
    return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  }
  // Null when the material system has no value for the name. The slot is asked for by kind and
  // name at each call, and it has to be the one the animation sets, so both must match what the
  // animation uses.
  static const value::Value* SkyBox() {
    return Materials().GetGlobalParameter(Materials().NewParameterSlot(tamrixcore::UNIFORM, "SKY_BOX"));
  }
  // The manipulators are themselves the tables stored in the game's fields, so the table pointer
  // is cast directly, unlike the animation, whose table holds a handle. A missing field or another
  // type gives null.
  template <class T>
  static std::shared_ptr<T> Made(const char* name) {
    value::TablePtr game = runtime::Current().Get<minigame::lightgame>().Game().asTable();
    return game ? std::dynamic_pointer_cast<T>(game->get(name).asTable()) : nullptr;
  }
};

TEST_F(ManipulatorsExampleTest, TheOpenMouthDrivesTheEmittersAndSoundsUnderTheAnimationsLightAndSkyBox) {
  CameraEntry& main = StartPhone();
  HostFrame(main, {}, {});
  const std::string package = std::string(GLIMMORA_EXAMPLES_DIR) + "/manipulators";
  ASSERT_TRUE(main.GlimmoraLoadResource(package + "/config.json"));
  // Held for the whole test, so that the checks after the unload can ask the manipulators
  // themselves whether they have let go of their emitters.
  auto snow = Made<minigame::manipulatepartical::slowdown>("snow");
  auto swap = Made<minigame::manipulatepartical::switch_>("swap");
  ASSERT_TRUE(snow && snow->Emitter());
  ASSERT_TRUE(swap && swap->EmitterA() && swap->EmitterB());
  value::TablePtr game = runtime::Current().Get<minigame::lightgame>().Game().asTable();
  auto animation = game->get("animation").asTable()->rawget("native").asHandleOf<minigame::modelanimation>();
  ASSERT_TRUE(animation);
  EXPECT_TRUE(animation->DirectionalLight());
  EXPECT_TRUE(animation->AmbientLight());
  ASSERT_TRUE(animation->SkyBox());
  ASSERT_TRUE(SkyBox());
  EXPECT_EQ(SkyBox()->asHandleOf<tamrixcore::TextureEntity>(), animation->SkyBox());
  EXPECT_THAT(bridge->ai.activeActions.back(), ::testing::Contains(trigger::OpenMouth));
  ASSERT_EQ(bridge->sound.players.size(), 2u) << "the manipulators' one shared controller";
  // The players are told apart by the order in which they were made; the checks of the loaded file
  // names below confirm that 0 is the open sound and 1 the closed one.
  const auto& open = *bridge->sound.players[0];
  const auto& closed = *bridge->sound.players[1];
  EXPECT_THAT(open.calls, ::testing::Contains(::testing::HasSubstr("open.wav")));
  EXPECT_THAT(closed.calls, ::testing::Contains(::testing::HasSubstr("closed.wav")));

  const auto face = HostFace({0.0f, 0.0f, -0.5f});
  // A face with no action counts as a closed mouth: the closed sound starts, but the two emitters
  // stay as they were, both shown, until the mouth first opens.
  HostFrame(main, {face}, {Motion({})});
  EXPECT_EQ(closed.calls.back(), "PlaySound 0");
  EXPECT_TRUE(swap->EmitterA()->isshow && swap->EmitterB()->isshow) << "before the first open mouth";
  // Ten frames with an open mouth leave the snow's multiplier strictly between 0 and 1: it has
  // been slowed but not halted. The emitters have changed over to B alone, and the closed sound
  // was stopped as the open one began.
  for (int frame = 0; frame < 10; ++frame) HostFrame(main, {face}, {Motion({trigger::OpenMouth})});
  EXPECT_LT(snow->multiplier, 1.0);
  EXPECT_GT(snow->multiplier, 0.0);
  EXPECT_FALSE(swap->EmitterA()->isshow);
  EXPECT_TRUE(swap->EmitterB()->isshow);
  EXPECT_EQ(open.calls.back(), "PlaySound 0");
  EXPECT_EQ(closed.calls.back(), "StopSound");
  // One frame with a closed mouth is enough to bring emitter A back and hide B. Both are no longer
  // shown together, as they were before the first open mouth.
  HostFrame(main, {face}, {Motion({})});
  EXPECT_TRUE(swap->EmitterA()->isshow);
  EXPECT_FALSE(swap->EmitterB()->isshow);

  main.GlimmoraUnloadResource();
  EXPECT_EQ(SkyBox(), nullptr) << "the game's Exit erased the sky box";
  EXPECT_FALSE(snow->Emitter());
  EXPECT_FALSE(swap->EmitterA() || swap->EmitterB());
}

}  // namespace
}  // namespace glimmora::camera
