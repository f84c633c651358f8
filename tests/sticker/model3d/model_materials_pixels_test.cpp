// The 3D stickers' own materials on the GPU device: each compiles and draws a textured box.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/nodes/mesh_node.h"
#include "runtime/runtime.h"
#include "sticker/model3d/defined.h"
#include "sticker/support/offscreen_view.h"
#include "testing/gpu_device.h"
#include "testing/model_assets.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker::model3d {
namespace {

constexpr int kSize = 16;
// The view and the box must use the same sequence, or the box would not land in the frame that is
// read back.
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
  ::glimmora::testing::TempDir folder;
  ASSERT_TRUE(::glimmora::testing::WriteModelFiles(folder.path().string()));
  for (const std::string_view material :
       {defiend::model_simple_material_path, defiend::model3_default_material_path,
        defiend::model_pbr_material_path, defiend::model_reflection_path,
        defiend::diff_specular_bump_env_opaque_lighting,
        std::string_view("docs:glimmora/commaterial/nl_skeleton30bdual_t.material"),
        std::string_view("docs:glimmora/commaterial/nl_skeleton60bmatrix.material")}) {
    SCOPED_TRACE(material);
    const testing::OffscreenView view(kSize, kSequence);
    render::MeshNode box;
    // Each slot that any of the materials may sample gets the same white image, so one setup
    // serves the whole list. The slots are filled before CreateResource, which loads the mesh with
    // its material.
    for (const char* slot : {"TEXTURE_DIFFUSE", "TEXTURE_ALDEBO", "TEXTURE_AMR", "TEXTURE_REFLECTION",
                             "TEXTURE_EMSSION", "TEXTURE_NORMAL"})
      box.PushTextureMetadata(Slot(slot), folder / "white.png");
    ASSERT_TRUE(box.CreateResource(folder / "box.mesh", std::string(material)));
    box.SetParameter(Slot("UNIFORM_REFFACTOR"), value::Value::number(0.5));
    box.SetSequence(kSequence);
    box.SetLocalPosition(0, 0, -3);
    const gpu::Image image = view.Frame(*device, *gpu);
    ASSERT_EQ(image.width, kSize);
    // The box stands centred on the view axis, so the middle pixel, (8, 8) of 16 by 16, has to be
    // covered by it.
    EXPECT_FALSE(testing::OffscreenView::IsClearColour(image, kSize / 2, kSize / 2));  // the box
    const std::uint8_t* centre = image.at(kSize / 2, kSize / 2);
    // The bytes are promoted to int before they are added, so the sum can reach 765 without
    // wrapping. More than 60 means an average above 20 a channel, which a black result cannot
    // reach.
    EXPECT_GT(centre[0] + centre[1] + centre[2], 60);  // lit, not black
    // Releases the box while its view and the installed device still exist; the next material
    // starts with a fresh pair.
    box.Destroy();
  }
  gpu_engine::GpuRenderDevice::Uninstall();
}

}  // namespace
}  // namespace glimmora::sticker::model3d
