// The filters the runtime ships, as packages' filter scripts reach them: the anti-aliasing main
// script ("filter/mlaamain" of a package's filter key) puts one more effect on the loader's camera,
// enabled at 310, its blend-weight material holding the area map; sets a uniform by material path
// (prefixed or resolved); idles in its updates; takes the effect off at exit. A package's own script
// attaches the library filters and the comic filter by path.
#include <variant>

#include "filter/api/script_objects.h"
#include "filter/builtin_scripts.h"
#include "filter/filter_loader.h"
#include "filter/library/mlaa_main.h"
#include "loader_fixture.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "testing/gpu_device.h"

namespace glimmora::filter {
namespace {

constexpr const char* kBlendWeight = "comm:/documents/material/blendweight.material";

class ShippedFilterScripts : public LoaderTest {
 protected:
  void SetUp() override {
    Runtime().Get<tamrixcore::Engine>().Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(glimmora::testing::SharedDevice());
    // The queue as the camera entry starts it: its layer Output has the loader's camera.
    main_ = std::make_shared<render::CameraNode>();
    main_->CreateRealCameraProjection(0.01f, 20.0f);
    Runtime().Get<render::RenderQueue>().Initialize(main_);
    ASSERT_TRUE(Runtime().Get<render::RenderQueue>().Activate("Output"));
    ASSERT_TRUE(Runtime().Get<render::RenderQueue>().GetCamera(render::LayerId("Output")));
    loader_ = std::make_unique<FilterLoader>(Runtime());
    loader_->Initialize(Layer("Output"));
  }
  void TearDown() override {
    loader_.reset();
    main_.reset();
    Runtime().Get<tamrixcore::Engine>().Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
    gpu_.reset();
    LoaderTest::TearDown();
  }
  const std::vector<tamrixcore::PostEffectPtr>& Effects() {
    return Runtime().Get<render::RenderQueue>().GetCamera(render::LayerId("Output"))->camera->PostEffects();
  }
  tamrixcore::MaterialPtr BlendWeight(const tamrixcore::PostEffectPtr& effect) {
    return effect->GetMaterial(kBlendWeight);
  }
  int Slot(std::string_view name) {
    return Runtime().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM,
                                                                                    name);
  }

  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  std::shared_ptr<render::CameraNode> main_;
  std::unique_ptr<FilterLoader> loader_;
};

TEST_F(ShippedFilterScripts, APackageNamingItGetsTheEffectWithItsAreaMapUntilExit) {
  const std::size_t before = Effects().size();
  ASSERT_TRUE(loader_->LoadConfig(Config(R"({"filter": {"mainscript": "filter/mlaamain.lua"}})")));
  ASSERT_EQ(Effects().size(), before + 1);
  const tamrixcore::PostEffectPtr effect = Effects().back();
  EXPECT_TRUE(effect->isEnabled());
  EXPECT_EQ(effect->Queue(), 310);
  ASSERT_EQ(effect->GetMaterials().size(), 3u);
  const tamrixcore::MaterialPtr weights = BlendWeight(effect);
  ASSERT_TRUE(weights);
  const value::Value map = weights->GetParameter(Slot("TEXTURE_AREAMAP"));
  const auto texture = map.asHandleOf<tamrixcore::TextureEntity>();
  ASSERT_TRUE(texture) << "the area map is set on the blend-weight material";
  // Updates and a recording start change nothing.
  loader_->Update(0.03);
  loader_->OnRecordStart();
  EXPECT_EQ(Effects().size(), before + 1);
  EXPECT_TRUE(effect->isEnabled());
  EXPECT_TRUE(loader_->ReleaseResource());
  EXPECT_EQ(Effects().size(), before);
}

TEST_F(ShippedFilterScripts, SetParameterValueFindsTheMaterialByEitherPathAndIgnoresOthers) {
  ASSERT_TRUE(loader_->LoadConfig(Config(R"({"filter": {"mainscript": "filter/mlaamain"}})")));
  const tamrixcore::PostEffectPtr effect = Effects().back();
  const int pixel = Slot("PIXEL_SIZE");
  const std::string resolved = *Files().PathAssembly(kBlendWeight);
  struct Case {
    std::string path;
    maths::vector2 value;
    bool lands;
  };
  const Case cases[] = {
      {kBlendWeight, {0.5f, 0.25f}, true},
      {resolved, {0.125f, 0.75f}, true},
      {"comm:/documents/material/nosuch.material", {9.0f, 9.0f}, false},
  };
  // The object the loader drives, reached as a package's script would be.
  value::Value object = Runtime().Get<BuiltinScripts>().Make("comm:script/filter/mlaamain");
  ASSERT_FALSE(object.isNil());
  // A second object on the same camera drives an effect of its own; the calls go to it.
  auto& host = Host();
  const value::Value camera = Runtime().Get<ScriptObjects>().CameraObject(
      Runtime().Get<render::RenderQueue>().GetCamera(render::LayerId("Output")));
  ASSERT_TRUE(host.Call(object, "Initialize", {camera, value::Value()}));
  const tamrixcore::PostEffectPtr own = Effects().back();
  ASSERT_NE(own, effect);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const value::Value before = BlendWeight(own)->GetParameter(pixel);
    ASSERT_TRUE(
        host.Call(object, "SetParameterValue",
                  {value::Value(std::string("PIXEL_SIZE")), value::Value(c.path), value::Value(c.value)}));
    const value::Value after = BlendWeight(own)->GetParameter(pixel);
    if (c.lands) {
      ASSERT_TRUE(after.as<maths::vector2>());
      EXPECT_EQ(*after.as<maths::vector2>(), c.value);
    } else {
      EXPECT_EQ(after.as<maths::vector2>() ? *after.as<maths::vector2>() : maths::vector2(-1),
                before.as<maths::vector2>() ? *before.as<maths::vector2>() : maths::vector2(-1));
    }
  }
  // The loader's own effect was not touched.
  EXPECT_TRUE(BlendWeight(effect)->GetParameter(pixel).isNil());
  ASSERT_TRUE(host.Call(object, "Exit"));
  EXPECT_TRUE(loader_->ReleaseResource());
}

// A package's own main script reaches the library filters and the comic filter by their paths.
TEST_F(ShippedFilterScripts, APackageScriptAttachesTheShippedFiltersByPath) {
  Write("filter/main.lua", R"(local main = {}
function main:Initialize(camera, config)
  self.camera = camera
  self.effects = {}
  for _, path in ipairs({"comm:script/filter/sobel", "comm:script/filter/toning", "docs:filter/comic/comic"}) do
    local effect = camera:CreatePostEffect()
    if not effect:CreateResource(path) then ERROR("did not start: " .. path) end
    self.effects[#self.effects + 1] = effect
  end
end
function main:Update(dt) end
function main:Exit()
  for _, effect in ipairs(self.effects) do self.camera:DeletePostEffect(effect) end
end
return main
)");
  const std::size_t before = Effects().size();
  ASSERT_TRUE(loader_->LoadConfig(Config(R"({"filter": {"mainscript": "filter/main.lua"}})")));
  EXPECT_FALSE(log.Contains("did not start"));
  ASSERT_EQ(Effects().size(), before + 3);
  const auto& effects = Effects();
  EXPECT_EQ(effects[before]->Queue(), 117);
  EXPECT_EQ(effects[before + 1]->Queue(), 122);
  EXPECT_EQ(effects[before + 2]->Queue(), 320);
  EXPECT_TRUE(loader_->ReleaseResource());
  EXPECT_EQ(Effects().size(), before);
}

}  // namespace
}  // namespace glimmora::filter
