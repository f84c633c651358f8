// The model animation of a game: the lights and the sky box its block configures and what Exit takes
// back, the head models of the persons a tree selects, recording start, and the physics restart when
// the number of faces changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "behaviortree/effect/resources.h"
#include "core/json/orvel_json.h"
#include "minigame/effect_resources.h"
#include "minigame/model_animation.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "support/game_fixture.h"

namespace glimmora::minigame {
namespace {

using testing::GameTest;

// A tree that selects persons 1 and 3 and loads one emitter for each.
constexpr const char* kTwoPersons = R"({"root": "person", "nodes": {
  "person": {"name": "TargetScope", "properties": {"pepole_1": "true", "pepole_3": "true"}, "child": "fx"},
  "fx": {"name": "ParticleScope", "id": "fx", "properties": {"a": "fx/a.json"}, "child": "run"},
  "run": {"name": "ParticleUpdate"}}})";

// The constructor writes just the tree file. A test calls Load("") before Make, because the
// animation is built in the current runtime from files below the package's game folder.
class ModelAnimationTest : public GameTest {
 protected:
  ModelAnimationTest() { package.Write("game/tree.json", kTwoPersons); }
  std::string Root() const { return package.path().string() + "/game/"; }
  // The animation over the block written as JSON (after a game has loaded: the package is the game's).
  std::shared_ptr<modelanimation> Make(const std::string& block) {
    // Write hands back the path that the JSON loader reads. Each call replaces game/block.json, so
    // a block counts for the animation made right after it and not for earlier ones.
    const value::Value config = core::LoadJsonFile(package.Write("game/block.json", block));
    return modelanimation::Make(runtime::Current(), value::Value(), Root(), "tree.json", config);
  }
  static tamrixcore::IMaterialSystem& Materials() {
    return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  }
  // The slot is looked up by name on each call, and the result is null while no value is set for
  // it. That lets a test tell "erased" from "set to something".
  static const value::Value* SkyBoxParameter() {
    return Materials().GetGlobalParameter(Materials().NewParameterSlot(tamrixcore::UNIFORM, "SKY_BOX"));
  }
  // Builds a JSON array of paths, numbered from 1. Faces(2) gives sky1.png and sky2.png below the
  // root, while Faces(6, x) keeps the first five and puts x in sixth place.
  std::string Faces(int count, const std::string& last = "") {
    std::string list = "[";
    for (int i = 1; i <= count; ++i) {
      const std::string face =
          (i == count && !last.empty()) ? last : Root() + "sky" + std::to_string(i) + ".png";
      list += (i > 1 ? ", \"" : "\"") + face + "\"";
    }
    return list + "]";
  }
};

TEST_F(ModelAnimationTest, TheBlockMakesLightsAndASkyBoxOnlyAsConfigured) {
  ASSERT_TRUE(Load(""));
  // Seven files exist so that the seven-face case is refused for its count and not for a missing
  // file. Their content is no image, so the sky box handle must come about without decoding it.
  for (int i = 1; i <= 7; ++i) package.Write("game/sky" + std::to_string(i) + ".png", "not read here");
  struct Case {
    std::string block;
    bool directional, ambient, skybox;
    const char* what;
  };
  // The cases move one condition at a time: a colour needs a direction beside it, a direction
  // needs no colour, and a sky box needs exactly six faces that all lie inside the package.
  const std::vector<Case> cases = {
      {"{}", false, false, false, "nothing configured"},
      {R"({"lightcolor": "1,0,0"})", false, false, false, "a colour without a direction"},
      {R"({"lightdirection": "0,0,-1"})", true, false, false, "a direction alone"},
      {R"({"lightdirection": "0,0,-1", "lightcolor": "1,0,0", "ambientcolor": "0.2,0.2,0.2"})", true, true,
       false, "both lights"},
      {R"({"skybox": )" + Faces(6) + "}", false, false, true, "six faces"},
      {R"({"skybox": )" + Faces(5) + "}", false, false, false, "five faces"},
      {R"({"skybox": )" + Faces(7) + "}", false, false, false, "seven faces"},
      {R"({"skybox": )" + Faces(6, Outside("fx.json")) + "}", false, false, false,
       "a face outside the package"},
  };
  for (const Case& c : cases) {
    corelib::LogCapture log;
    // The parameter belongs to the material system and not to an animation. Without this erase, a
    // value left from an earlier step could make a case that expects no sky box find one.
    Materials().EraseGlobalParameter(Materials().NewParameterSlot(tamrixcore::UNIFORM, "SKY_BOX"));
    auto animation = Make(c.block);
    EXPECT_EQ(bool(animation->DirectionalLight()), c.directional) << c.what;
    EXPECT_EQ(bool(animation->AmbientLight()), c.ambient) << c.what;
    EXPECT_EQ(bool(animation->SkyBox()), c.skybox) << c.what;
    EXPECT_EQ(SkyBoxParameter() != nullptr, c.skybox) << c.what;
    // A null parameter must not be dereferenced, so the handle is compared just where a sky box is
    // expected. Both sides have to be the same texture, not two equal ones.
    if (c.skybox) {
      EXPECT_EQ(SkyBoxParameter()->asHandleOf<tamrixcore::TextureEntity>(), animation->SkyBox());
    }
    if (std::string(c.what) == "a face outside the package") {
      EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, Outside("fx.json") + " lies outside"));
    }
    // Exit empties the accessors, so the lights are held here first. Otherwise there would be
    // nothing left on which to check that the nodes were released.
    auto directional = animation->DirectionalLight(), ambient = animation->AmbientLight();
    animation->Exit();
    EXPECT_FALSE(animation->DirectionalLight() || animation->AmbientLight() || animation->SkyBox()) << c.what;
    for (const auto& light : {directional, ambient}) {
      if (light) {
        EXPECT_TRUE(light->node->isReleased()) << c.what;
      }
    }
  }
}

TEST_F(ModelAnimationTest, ExitErasesTheSkyBoxParameterEvenWhenItSetNone) {
  ASSERT_TRUE(Load(""));
  const int slot = Materials().NewParameterSlot(tamrixcore::UNIFORM, "SKY_BOX");
  // The 7 stands for a value that this animation did not set: its block is empty and configures no
  // sky box. If Exit erased the parameter just for its own sky box, the 7 would still be there
  // afterwards.
  Materials().SetGlobalParameter(slot, value::Int(7));
  auto animation = Make("{}");
  ASSERT_TRUE(animation->Loaded());
  // These references keep the head models alive past Exit, so their nodes can still be asked
  // whether they were released.
  std::vector<std::shared_ptr<headmodels>> heads;
  for (const auto& [index, head] : animation->HeadTargets()) heads.push_back(head);
  ASSERT_EQ(heads.size(), 2u);
  animation->Exit();
  EXPECT_EQ(Materials().GetGlobalParameter(slot), nullptr);
  for (const auto& head : heads) EXPECT_TRUE(head->HeadNode()->node->isReleased());
}

TEST_F(ModelAnimationTest, ATreeSelectingPersonsOneAndThreeStoresTheirHeadModelsAndBothAreReached) {
  ASSERT_TRUE(Load(""));
  auto animation = Make("{}");
  ASSERT_TRUE(animation->Loaded());
  std::vector<int> persons;
  // The order of the map counts as well as its keys, since the list is compared with {1, 3}
  // element by element.
  for (const auto& [index, head] : animation->HeadTargets()) persons.push_back(index);
  EXPECT_EQ(persons, (std::vector<int>{1, 3}));
  EXPECT_FALSE(animation->GetTarget(2));
  std::vector<std::shared_ptr<render::ParticleNode>> emitters;
  for (const int person : {1, 3}) {
    auto head = std::dynamic_pointer_cast<headmodels>(animation->GetTarget(person));
    ASSERT_TRUE(head);
    // A stage is set on each person so that the later check for an absent stage proves a reset,
    // and not merely that no stage was ever given.
    head->SetStage(value::Int(person));
    // The particles are found under the id "fx" from the tree's ParticleScope node. The list
    // counts from 1, so its first entry is the one emitter that the node loads.
    value::TablePtr list = head->GetParticles(value::Value("fx")).asTable();
    ASSERT_TRUE(list);
    auto emitter = list->get(value::Int(1)).asHandleOf<EmitterResource>();
    ASSERT_TRUE(emitter && emitter->Node()->CpuEmitter());
    // Moves the emitter's clock off zero. Without this step the check after OnRecordStart would
    // pass even if recording start left the emitters alone.
    emitter->Node()->Update(0.2);
    emitters.push_back(emitter->Node());
  }
  animation->OnRecordStart();
  for (const int person : {1, 3}) EXPECT_TRUE(animation->GetTarget(person)->GetStage().isAbsent()) << person;
  for (const auto& emitter : emitters) EXPECT_NEAR(emitter->CpuEmitter()->GetTime(), 0.0, 1e-12);
  animation->Exit();
  EXPECT_TRUE(animation->HeadTargets().empty());
  for (const auto& emitter : emitters)
    EXPECT_FALSE(emitter->HasEmitter()) << "destroyed with the head models";
}

TEST_F(ModelAnimationTest, AChangedFaceCountRestartsEveryEnabledPhysicsSetOnce) {
  ASSERT_TRUE(Load(""));
  // The model and its physics file are copied into the package because the head models below load
  // them by names relative to Root().
  std::filesystem::copy(std::string(GLIMMORA_EXAMPLES_DIR) + "/physics/ears", package.path() / "game/ears");
  std::filesystem::copy_file(std::string(GLIMMORA_EXAMPLES_DIR) + "/physics/ears_physics.json",
                             package.path() / "game/ears_physics.json");
  std::vector<std::shared_ptr<headmodels>> heads;
  for (int person = 0; person < 2; ++person) {
    auto head = std::make_shared<headmodels>(runtime::Current(), Root());
    // Each head gets two physics sets and enables just "on". The set "off" is there to show that a
    // set that is not enabled stays out of the restart.
    for (const char* id : {"on", "off"}) {
      head->LoadModel("ears", value::Value(id));
      ASSERT_TRUE(head->LoadPhysx("ears_physics.json", value::Value(id))
                      .asHandleOf<behaviortree::effect::PhysicsSet>());
    }
    head->GetPhysics(value::Value("on")).asHandleOf<behaviortree::effect::PhysicsSet>()->EnablePhysics();
    heads.push_back(head);
  }
  struct Frame {
    int faces, restarts;
  };
  // One restart for each of the two heads gives 2. The first frame has no earlier count to differ
  // from and gives 0, 1 to 2 gives 2, a repeated 2 gives 0, and going back to 1 gives 2 again.
  for (const Frame& frame : {Frame{1, 0}, Frame{1, 0}, Frame{2, 2}, Frame{2, 0}, Frame{1, 2}}) {
    ::testing::internal::CaptureStdout();
    // Each head keeps the same index in every frame, so the face count is the sole argument that
    // changes and the sole possible cause of a restart.
    for (std::size_t i = 0; i < heads.size(); ++i) heads[i]->UpdateIndex(int(i) + 1, frame.faces);
    const std::string out = ::testing::internal::GetCapturedStdout();
    int restarts = 0;
    for (std::size_t at = out.find("reset motion!"); at != std::string::npos;
         at = out.find("reset motion!", at + 1))
      ++restarts;
    EXPECT_EQ(restarts, frame.restarts) << frame.faces << " faces";
  }
  // No animation owns these heads, so no Exit clears them and the test has to do it.
  for (const auto& head : heads) head->Clear();
}

}  // namespace
}  // namespace glimmora::minigame
