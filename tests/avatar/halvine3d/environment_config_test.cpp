// The avatar's lights and shadow settings: what `new` tells the main camera's scene, the two lights
// and their shadow cameras, the stored shadow quality that only EnableShadow hands on, and the script
// module that makes the same object.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "avatar/halvine3d/environment_config.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

using maths::vector3;

// The constructor resets the engine held by the current runtime before it names the default scene
// and makes the camera. The destructor resets the engine again and puts the earlier name back, so
// neither the scene nor its name carries over into the next test.
class EnvironmentConfigTest : public ::testing::Test {
 protected:
  // The earlier name is saved in the initializer list, before the body replaces it; reading it
  // later would save "environmentScene" itself.
  EnvironmentConfigTest() : sceneName_(render::DefaultSceneName()) {
    engine_.Reset();
    render::SetDefaultSceneName("environmentScene");
    // Camera and scene are both made after the reset and under the new name, because the tests
    // expect a config built from this camera to report the very scene that GetDefaultScene
    // answers.
    camera_ = std::make_shared<render::CameraNode>();
    scene_ = render::GetDefaultScene();
  }
  // The body runs before the members are destroyed, so camera_ and scene_ still hold their objects
  // while the engine is reset.
  ~EnvironmentConfigTest() override {
    engine_.Reset();
    render::SetDefaultSceneName(sceneName_);
  }

  // Read from the scene and not from the config, so a check through it shows what the config
  // really handed on.
  tamrixcore::IPipelineSystem& Pipeline() { return scene_->GetPipelineSystem(); }
  bool Shadows() { return scene_->GetEnvironmentSystem().IsShadowEnabled(); }

  std::string sceneName_;
  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<render::CameraNode> camera_;
  tamrixcore::ScenePtr scene_;
};

TEST_F(EnvironmentConfigTest, NewTellsThePipelineTheMainCameraAndTheDistanceAndSwitchesShadowsOn) {
  const struct {
    // Without a distance the config takes 1.0; a given one is passed on as it is, even below that
    // default, as 0.25 shows.
    std::optional<float> given;
    float distance;
  } cases[] = {{std::nullopt, 1.0f}, {10.0f, 10.0f}, {0.25f, 0.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    // Shadows go off and the distance to 99, a value no case expects, so each pass proves that its
    // own config wrote both and that nothing is left from the case before.
    scene_->EnableShadow(false);
    Pipeline().SetMaxShadowDistance(99.0f);
    EnvironmentConfig config(camera_, c.given);
    EXPECT_EQ(config.Scene(), scene_);
    EXPECT_FLOAT_EQ(config.MaxShadowDistance(), c.distance);
    EXPECT_FLOAT_EQ(Pipeline().GetMaxShadowDistance(), c.distance);
    EXPECT_EQ(Pipeline().GetMainCamera(), camera_->node);
    EXPECT_TRUE(Shadows());
    EXPECT_EQ(config.StoredShadowQuality(), tamrixcore::SQ_HIGH);
  }
}

TEST_F(EnvironmentConfigTest, TheLightsAreAnAmbientAndAShadowCastingDirectionalLight) {
  EnvironmentConfig config(camera_, 10.0f);
  config.AmbientLight(vector3(0.08f));
  // The vector has length sqrt(2.64), about 1.625, so the unit direction is roughly (0.615,
  // -0.492, -0.615). The checks below compare by distance because rounding may move the last
  // digits.
  const vector3 direction = glm::normalize(vector3(1.0f, -0.8f, -1.0f));
  config.DirectionLight(direction, vector3(1.0f));
  // Stops the test here if a light was not made, since the lines below dereference both.
  ASSERT_TRUE(config.Ambient() && config.Directional());
  EXPECT_EQ(config.Ambient()->light->GetLightType(), tamrixcore::LT_AMBIENT);
  EXPECT_EQ(config.Ambient()->light->GetColor(), vector3(0.08f));
  // Taken once and read again after the shadow caster calls at the end, so those calls have to
  // change this same light and not put another in its place.
  const auto& light = *config.Directional()->light;
  EXPECT_EQ(light.GetLightType(), tamrixcore::LT_DIRECTIONAL);
  EXPECT_EQ(light.GetColor(), vector3(1.0f));
  EXPECT_LT(glm::distance(light.GetLocalDirection(), direction), 1e-6f);
  EXPECT_EQ(light.GetShadowType(), tamrixcore::OPAQUE_SHADOW);
  EXPECT_EQ(config.Directional()->node->GetHostScene(), scene_);
  // The shadow cameras kept are the light's own, the same ones a later ask answers.
  ASSERT_TRUE(config.ShadowCamera() && config.TransparentShadowCamera());
  EXPECT_EQ(config.ShadowCamera()->camera, config.Directional()->light->GetShadowCamera());
  EXPECT_EQ(config.TransparentShadowCamera()->camera,
            config.Directional()->light->GetTransparentShadowCamera());
  EXPECT_NE(config.ShadowCamera()->camera, config.TransparentShadowCamera()->camera);
  EXPECT_LT(glm::distance(config.InitialDirection(), direction), 1e-6f);

  // Half a radian about y gives w = cos(0.25), about 0.969, and y = sin(0.25), about 0.247. The
  // four components are compared one by one, so the negated quaternion, though the same rotation,
  // would not pass.
  const maths::Quaternion turn = glm::angleAxis(0.5f, vector3(0, 1, 0));
  config.RotateDirectionLight(turn);
  EXPECT_LT(glm::length(maths::vector4(config.Directional()->GetLocalRotation().x - turn.x,
                                       config.Directional()->GetLocalRotation().y - turn.y,
                                       config.Directional()->GetLocalRotation().z - turn.z,
                                       config.Directional()->GetLocalRotation().w - turn.w)),
            1e-6f);
  EXPECT_EQ(config.InitialRotation(), maths::Quaternion(1, 0, 0, 0)) << "the rotation at creation stays";

  // These two calls work through the light's own shadow type: disabling sets it to none, and
  // enabling takes the type it is given and does not return to the earlier opaque one.
  config.DisableDirectionShadowCaster();
  EXPECT_EQ(light.GetShadowType(), tamrixcore::ST_SHADOW_NONE);
  config.EnableDirectionShadowCaster(tamrixcore::TRANSPARENT_SHADOW);
  EXPECT_EQ(light.GetShadowType(), tamrixcore::TRANSPARENT_SHADOW);
}

TEST_F(EnvironmentConfigTest, TheStoredQualityReachesThePipelineOnlyOnEnableShadow) {
  EnvironmentConfig config(camera_, std::nullopt);
  // Pipeline and config get different qualities, medium and low, so each later read tells which of
  // the two values is in force.
  Pipeline().SetShadowQuality(tamrixcore::SQ_MEDIUM);
  config.SetShadowQuality(tamrixcore::SQ_LOW);
  EXPECT_EQ(Pipeline().GetShadowQuality(), tamrixcore::SQ_MEDIUM) << "stored only";
  EXPECT_TRUE(Shadows());
  config.DisableShadow();
  EXPECT_FALSE(Shadows());
  EXPECT_EQ(Pipeline().GetShadowQuality(), tamrixcore::SQ_MEDIUM);
  config.EnableShadow();
  EXPECT_TRUE(Shadows());
  EXPECT_EQ(Pipeline().GetShadowQuality(), tamrixcore::SQ_LOW);
  // A second round without a new SetShadowQuality shows that enabling does not use up the stored
  // value.
  config.DisableShadow();
  config.EnableShadow();
  EXPECT_TRUE(Shadows());
  EXPECT_EQ(Pipeline().GetShadowQuality(), tamrixcore::SQ_LOW) << "restored with the stored quality";
}

TEST_F(EnvironmentConfigTest, WithoutAMainCameraTheDefaultScenesPipelineIsSet) {
  EnvironmentConfig config(tamrixcore::NodePtr(), 3.0f);
  EXPECT_EQ(config.Scene(), scene_);
  // The null node still reaches the pipeline as its main camera, while distance and shadow switch
  // are set as they are with a camera.
  EXPECT_EQ(Pipeline().GetMainCamera(), nullptr);
  EXPECT_FLOAT_EQ(Pipeline().GetMaxShadowDistance(), 3.0f);
  EXPECT_TRUE(Shadows());
  config.RotateDirectionLight(maths::Quaternion(1, 0, 0, 0));  // no light yet: nothing happens
  config.EnableDirectionShadowCaster(tamrixcore::OPAQUE_SHADOW);
  // Neither call above makes a light as a side effect; without DirectionLight there is none.
  EXPECT_FALSE(config.Directional());
}

TEST_F(EnvironmentConfigTest, TheScriptModuleMakesTheSameObject) {
  const value::TablePtr module =
      runtime::Current().Get<script::ScriptHost>().Module("halvine3d.environmentconfig").asTable();
  ASSERT_TRUE(module);
  // A dot call: the camera comes first and the distance second, with no module table in front.
  const value::Value made =
      value::CallFirst(module->rawget("new"), {value::Value(camera_->camera), value::Num(10)});
  const value::TablePtr config = made.asTable();
  ASSERT_TRUE(config);
  EXPECT_FLOAT_EQ(Pipeline().GetMaxShadowDistance(), 10.0f);
  EXPECT_EQ(Pipeline().GetMainCamera(), camera_->node);
  // The object itself goes first, as in a colon call. The pipeline stays at high until
  // EnableShadow hands the low quality on.
  value::Call(config->rawget("SetShadowQuality"), {made, value::Int(tamrixcore::SQ_LOW)});
  EXPECT_EQ(Pipeline().GetShadowQuality(), tamrixcore::SQ_HIGH);
  value::Call(config->rawget("DisableShadow"), {made});
  EXPECT_FALSE(Shadows());
  // Called without the object, yet it acts on the same config: the low quality stored above
  // arrives in the pipeline.
  value::Call(config->rawget("EnableShadow"), {});
  EXPECT_TRUE(Shadows());
  EXPECT_EQ(Pipeline().GetShadowQuality(), tamrixcore::SQ_LOW);

  // The module in front is skipped as the self of a colon call. The distance was 10 before, so
  // reading 1 shows that the default was written anew.
  value::CallFirst(module->rawget("new"), {module, value::Value(camera_->camera)});
  EXPECT_FLOAT_EQ(Pipeline().GetMaxShadowDistance(), 1.0f) << "a colon call, without a distance";

  // The capture must exist before the refused call to hear its error. The text "grey" counts as
  // argument 1 because the object before it is not counted.
  corelib::LogCapture log;
  value::Call(config->rawget("AmbientLight"), {made, value::Value(std::string("grey"))});
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "EnvironmentConfig.AmbientLight: argument 1 is refused"));
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
