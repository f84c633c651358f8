// The 3D stickers' own materials on the GPU device: each compiles and draws a textured box.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defiend.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/mesh_node.h"
#include "runtime/runtime.h"
#include "sticker/model3d/defiend.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/model_assets.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker::model3d {
namespace {

constexpr int kSize = 16;
constexpr int kSequence = 40;

int Slot(const char* name) {
  return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(
      tamrixcore::UNIFORM, name);
}

TEST(ModelMaterialsPixels, EachMaterialDrawsATexturedBox) {
  render::SetDefaultSceneName("glimmoraScene");
  gpu::GlesDevice* device = ::glimmora::testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the model materials' pixels are");
  auto gpu = gpu_engine::GpuRenderDevice::Install(*device);
  auto& engine = runtime::Current().Get<tamrixcore::Engine>();
  ASSERT_TRUE(engine.GetFramework().SetResolution({kSize, kSize}));
  ::glimmora::testing::TempDir folder;
  ASSERT_TRUE(::glimmora::testing::WriteModelFiles(folder.path().string()));
  for (const std::string_view material :
       {defiend::model_simple_material_path, defiend::model3_default_material_path,
        defiend::model_pbr_material_path, defiend::model_reflection_path,
        defiend::diff_specular_bump_env_opaque_lighting,
        std::string_view("docs:glimmora/commaterial/nl_skeleton30bdual_t.material"),
        std::string_view("docs:glimmora/commaterial/nl_skeleton60bmatrix.material")}) {
    SCOPED_TRACE(material);
    auto target = ::glimmora::testing::EngineTarget(kSize, kSize);
    render::CameraNode camera(maths::vector2(kSize, kSize));
    camera.CreateOrthographiProjection(0.1f, 10.0f);
    camera.AttachRenderTarget(target);
    camera.SetSequence(kSequence);
    camera.SetClearColor({1, 0, 1, 1});
    camera.Activate();
    render::MeshNode box;
    for (const char* slot : {"TEXTURE_DIFFUSE", "TEXTURE_ALDEBO", "TEXTURE_AMR", "TEXTURE_REFLECTION",
                             "TEXTURE_EMSSION", "TEXTURE_NORMAL"})
      box.PushTextureMetadata(Slot(slot), folder / "white.png");
    ASSERT_TRUE(box.CreateResource(folder / "box.mesh", std::string(material)));
    box.SetParameter(Slot("UNIFORM_REFFACTOR"), core::Value::number(0.5));
    box.SetSequence(kSequence);
    box.SetLocalPosition(0, 0, -3);
    engine.GetFramework().Draw();
    const gpu::Image image = device->ReadPixels(gpu->TargetOf(*target)).value_or(gpu::Image{});
    ASSERT_EQ(image.width, kSize);
    const std::uint8_t* centre = image.at(kSize / 2, kSize / 2);
    EXPECT_FALSE(centre[0] == 255 && centre[1] == 0 && centre[2] == 255);  // the box, not the clear colour
    EXPECT_GT(centre[0] + centre[1] + centre[2], 60);                      // lit, not black
    box.Destroy();
    camera.Destroy();
  }
  gpu_engine::GpuRenderDevice::Uninstall();
}

}  // namespace
}  // namespace glimmora::sticker::model3d
