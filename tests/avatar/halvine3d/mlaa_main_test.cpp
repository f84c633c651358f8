// The avatar's anti-aliasing: the morphological anti-aliasing effect on a camera, its area map bound
// on the effect's blend-weight material (paths given as "comm:/documents/..." reach the shipped
// files), parameters set by slot and material, Exit disabling the effect, and the script module.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "avatar/halvine3d/mlaa_main.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "testing/gpu_device.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

namespace fs = std::filesystem;

// Gives each test a freshly reset engine, an installed render device and a camera in a scene of
// its own. The engine and the default scene name outlive a test, so TearDown has to put them back.
class MlaaMainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "the anti-aliasing effect is");
    engine_.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(*device_);
    // The default scene name is global, so the earlier one is kept here and restored in TearDown
    // for the tests that run afterwards.
    sceneName_ = render::DefaultSceneName();
    render::SetDefaultSceneName("mlaaScene");
    camera_ = std::make_shared<render::CameraNode>();
  }
  void TearDown() override {
    // gtest calls TearDown even when SetUp skipped the test. Without a device nothing was
    // installed and sceneName_ is still empty, so carrying on would overwrite the default scene
    // name with an empty one.
    if (!device_) return;
    // The camera goes first, then the engine's contents, and the device last, so that what was
    // built on the device is released while it is still installed.
    camera_.reset();
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
    render::SetDefaultSceneName(sceneName_);
  }
  // Yields null when there is no effect or no post-effect entity, so a test can ask at any stage
  // and assert on the result instead of dereferencing a missing effect.
  tamrixcore::MaterialPtr BlendWeight(const MlaaMain& mlaa) const {
    return mlaa.Effect() && mlaa.Effect()->post ? mlaa.Effect()->post->GetMaterial(mlaa.BlendWeightPath())
                                                : nullptr;
  }
  int Slot(const char* name) { return engine_.GetMaterialSystem().FindParameterSlot(name); }

  gpu::GlesDevice* device_ = nullptr;
  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  std::string sceneName_;
  std::shared_ptr<render::CameraNode> camera_;
};

TEST_F(MlaaMainTest, TheEffectSitsOnTheCameraWithTheAreaMapOnItsBlendWeightMaterial) {
  MlaaMain mlaa(engine_.GetMaterialSystem());
  mlaa.Initialize(camera_, value::Value(value::Table::Make()));
  // The node is passed in, but what Camera() returns is the camera entity inside it, the same
  // object whose PostEffects list is read below.
  EXPECT_EQ(mlaa.Camera(), camera_->camera);
  ASSERT_TRUE(mlaa.Effect() && mlaa.Effect()->post);
  ASSERT_EQ(camera_->camera->PostEffects().size(), 1u);
  EXPECT_EQ(camera_->camera->PostEffects()[0], mlaa.Effect()->post);
  EXPECT_TRUE(mlaa.Effect()->post->isReady());
  EXPECT_TRUE(mlaa.Effect()->post->isEnabled());
  EXPECT_EQ(mlaa.BlendWeightPath(), "comm:/documents/material/blendweight.material");

  const std::shared_ptr<tamrixcore::TextureEntity> map = mlaa.AreaMap();
  ASSERT_TRUE(map);
  EXPECT_EQ(map->GetWrap(), std::make_pair(tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE));
  // Nearest filtering, clamped edges and no mipmaps keep the entries of the area map from being
  // blended with their neighbours or with the opposite border when the map is read as a table.
  EXPECT_EQ(map->GetFilter(), std::make_pair(tamrixcore::TF_NEAREST, tamrixcore::TF_NEAREST));
  EXPECT_FALSE(map->GetMipmap());
  // "comm:/documents" reads as "comm:documents": the shipped area map.
  const std::optional<std::string> shipped = runtime::Current().Get<corelib::IFileSystem>().PathAssembly(
      "comm:documents/material/tex/mlaa/AreaMap32.png");
  ASSERT_TRUE(shipped && fs::exists(*shipped));
  const std::optional<std::string> given =
      runtime::Current().Get<corelib::IFileSystem>().PathAssembly(map->GetPath());
  ASSERT_TRUE(given);
  // The files are compared, not the path strings, because the spellings with and without the slash
  // may assemble to different text. Both paths are checked beforehand, as they are dereferenced
  // here.
  EXPECT_TRUE(fs::equivalent(*given, *shipped));

  const tamrixcore::MaterialPtr weights = BlendWeight(mlaa);
  ASSERT_TRUE(weights) << "the blend-weight material found by its path with the slash";
  EXPECT_EQ(weights->GetParameter(Slot("TEXTURE_AREAMAP")).asHandleOf<tamrixcore::TextureEntity>(), map);
  EXPECT_TRUE(mlaa.Effect()->HasSetter("TEXTURE_AREAMAP"));

  mlaa.Update(0.03);
  mlaa.OnRecordStart();
  EXPECT_TRUE(mlaa.Effect()->post->isEnabled());
  // Exit switches the effect off but leaves it in the camera's list, so the count stays at one.
  // The calls to Update and OnRecordStart before it must not change the enabled state.
  mlaa.Exit();
  EXPECT_FALSE(mlaa.Effect()->post->isEnabled());
  EXPECT_EQ(camera_->camera->PostEffects().size(), 1u) << "disabled, not deleted";
}

TEST_F(MlaaMainTest, SetParameterValueWritesTheSlotOfTheNamedMaterialOnly) {
  MlaaMain mlaa(engine_.GetMaterialSystem());
  const auto texture = std::make_shared<tamrixcore::TextureEntity>();
  // No effect exists yet, so there is no material to write to and the call has to return without
  // touching one.
  mlaa.SetParameterValue("TEXTURE_AREAMAP", mlaa.BlendWeightPath(),
                         value::Value(texture));  // before: nothing
  mlaa.Initialize(camera_);
  const tamrixcore::MaterialPtr weights = BlendWeight(mlaa);
  ASSERT_TRUE(weights);
  const struct {
    const char* slot;
    const char* material;
    bool lands;
  } cases[] = {
      {"TEXTURE_AREAMAP", "comm:/documents/material/blendweight.material", true},
      {"TEXTURE_AREAMAP", "comm:documents/material/blendweight.material", true},
      {"TEXTURE_AREAMAP", "comm:documents/material/nosuch.material", false},
      {"NO_SUCH_SLOT_OF_MLAA", "comm:/documents/material/blendweight.material", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.slot) + " " + c.material);
    // Puts the area map back before each case. Otherwise the texture written by the second case
    // would still be in the slot during the third, and a write that rightly did not land would
    // look as if it had.
    weights->SetParameter(Slot("TEXTURE_AREAMAP"), value::Value(mlaa.AreaMap()));
    mlaa.SetParameterValue(c.slot, c.material, value::Value(texture));
    // The slot read back is TEXTURE_AREAMAP in all four cases, so the unknown slot name is checked
    // for not disturbing this one.
    EXPECT_EQ(weights->GetParameter(Slot("TEXTURE_AREAMAP")).asHandleOf<tamrixcore::TextureEntity>(),
              c.lands ? texture : mlaa.AreaMap());
  }
}

TEST_F(MlaaMainTest, WithoutACameraNothingIsMadeAndExitIsHarmless) {
  MlaaMain mlaa(engine_.GetMaterialSystem());
  corelib::LogCapture log;
  // Initialize also takes a camera entity directly, here a null one. It logs an error and makes no
  // effect, and Exit must then cope with having nothing to disable.
  mlaa.Initialize(tamrixcore::CameraPtr());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "mlaamain: Initialize takes a live camera"));
  EXPECT_FALSE(mlaa.Effect());
  mlaa.Exit();
}

TEST_F(MlaaMainTest, TheScriptModuleIsOneObjectDrivenWithAColonOrADot) {
  const value::TablePtr module =
      runtime::Current().Get<script::ScriptHost>().Module("halvine3d.mlaamain").asTable();
  ASSERT_TRUE(module);
  // This is what a colon call passes: the module itself comes first, then the camera entity and a
  // nil configuration.
  value::Call(module->rawget("Initialize"),
              {value::Value(module), value::Value(camera_->camera), value::Value()});
  ASSERT_EQ(camera_->camera->PostEffects().size(), 1u);
  const tamrixcore::PostEffectPtr effect = camera_->camera->PostEffects()[0];
  EXPECT_TRUE(effect->isEnabled());
  // These are dot calls, without the module in front. Exit still disables the effect made by the
  // colon call, which shows that both forms act on the same object.
  value::Call(module->rawget("Update"), {value::Num(0.03)});
  value::Call(module->rawget("Exit"), {});
  EXPECT_FALSE(effect->isEnabled());
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
