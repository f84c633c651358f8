// Toon meshes drawn for real: the box of the model files as toon meshes under a directional light,
// read back and compared with the toon formula (docs/formats.md) over the cartoon images, read here
// from their files: lit, the diffuse colour times "Main_Color"; shadowed, times the shadow tone
// "TEXTURE_SKIN" and "Shadow_Color"; plus the rim light and, for hair and cloth, the highlight.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "avatar/toon/charamodeltoonnode.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/light_node.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/image_compare.h"
#include "toon_fixture.h"

namespace glimmora::avatar::toon {
namespace {

constexpr int kSize = 32;
constexpr int kSequence = 40;
constexpr float kFace = -2.75f;  // the box's front face: three units away, the half-unit box halved

// The colour of an uncompressed 32-bit TGA of one colour, as 0..1 floats.
maths::vector3 FlatTga(const char* file) {
  std::ifstream in(std::string(GLIMMORA_RESOURCE_DIR) + "/documents/tex/cartoon/" + file, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  EXPECT_GE(bytes.size(), 22u) << file;
  EXPECT_EQ(bytes.size() > 2 ? bytes[2] : 0, 2) << file << " is uncompressed true colour";
  if (bytes.size() < 22) return {};
  return maths::vector3(bytes[20] / 255.0f, bytes[19] / 255.0f, bytes[18] / 255.0f);  // BGRA
}

struct Images {
  maths::vector3 diffuse, tone, specular;
};

struct GpuInstalled {
  explicit GpuInstalled(gpu::IDevice& device) : gpu(gpu_engine::GpuRenderDevice::Install(device)) {}
  ~GpuInstalled() { gpu_engine::GpuRenderDevice::Uninstall(); }
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
};

class ToonDrawing : public ToonTest {
 protected:
  void SetUp() override {
    ToonTest::SetUp();
    device = testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "toon pixels");
    installed = std::make_unique<GpuInstalled>(*device);
    ASSERT_TRUE(engine().GetFramework().SetResolution({kSize, kSize}));
    target = testing::EngineTarget(kSize, kSize);
    camera = std::make_unique<render::CameraNode>(maths::vector2(kSize, kSize));
    camera->CreateOrthographiProjection(0.1f, 10.0f);
    camera->AttachRenderTarget(target);
    camera->SetSequence(kSequence);
    camera->SetClearColor({1, 0, 1, 1});
    camera->Activate();
  }
  void TearDown() override {
    if (camera) camera->Destroy();
    installed.reset();
    ToonTest::TearDown();
  }
  static tamrixcore::Engine& engine() { return runtime::Current().Get<tamrixcore::Engine>(); }
  gpu::Image Frame() {
    engine().GetFramework().Draw();
    EXPECT_TRUE(installed->gpu->LastFrameDrawn());
    return device->ReadPixels(installed->gpu->TargetOf(*target)).value_or(gpu::Image{});
  }
  // A model of the named meshes, three units in front of the camera and halved, each mesh moved by
  // its x offset in model units.
  void Load(charaModelToonNode& model, const std::vector<std::pair<std::string, float>>& meshes) {
    std::vector<std::string> names;
    for (const auto& [name, offset] : meshes) names.push_back(name);
    ASSERT_TRUE(model.CreateResource(Character("drawn", names)));
    for (const auto& [name, offset] : meshes) model.GetMeshNode(name)->SetLocalPosition(offset, 0, 0);
    model.SetSequence(kSequence);
    model.SetLocalPosition(0, 0, -3);
    model.SetLocalScale(0.5f, 0.5f, 0.5f);
  }
  // The toon colour of the front face's point under pixel (x, y): n = +z, v towards the camera at
  // the origin, l towards the light.
  static maths::vector3 Predicted(const Images& images, int x, int y, const maths::vector3& l, bool hairLit,
                                  const maths::vector4& main, float falloff) {
    const maths::vector3 world((x + 0.5f) / (kSize / 2) - 1, (y + 0.5f) / (kSize / 2) - 1, kFace);
    const maths::vector3 n(0, 0, 1), v = glm::normalize(-world);
    const bool shadowed = glm::dot(n, l) < 0;
    const maths::vector3 tone = shadowed ? images.tone : maths::vector3(1);
    maths::vector3 colour = images.diffuse * tone * maths::vector3(main);
    colour +=
        maths::vector3(1) * std::pow(1 - std::max(glm::dot(n, v), 0.0f), 1 / falloff);  // FO_RIM1 is white
    if (hairLit)
      colour += images.specular * std::pow(std::max(glm::dot(n, glm::normalize(l + v)), 0.0f), 20.0f);
    return glm::min(colour, maths::vector3(1));
  }
  static void ExpectNear(const gpu::Image& image, int x, int y, const maths::vector3& wanted) {
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(image.at(x, y)[c], wanted[c] * 255, 3)
          << x << "," << y << " channel " << c << ": " << testing::PixelText(image, x, y);
  }

  gpu::GlesDevice* device = nullptr;
  std::unique_ptr<GpuInstalled> installed;
  tamrixcore::RenderTargetPtr target;
  std::unique_ptr<render::CameraNode> camera;
};

TEST_F(ToonDrawing, HairShowsItsDiffuseColourThroughTheRamp) {
  const Images hair{FlatTga("hair_01.tga"), FlatTga("FO_CLOTH1.tga"), FlatTga("hair_01_SPEC.tga")};
  struct Case {
    const char* name;
    maths::vector3 shines;  // the light's direction of travel
  } cases[] = {{"lit from the front right", {-1, 0, -0.2f}},
               {"lit from behind: the shadow tone", {-1, 0, 0.2f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    charaModelToonNode model(runtime::Current());
    Load(model, {{"./data/hair_front.mesh", 0.0f}});
    render::LightNode light(tamrixcore::LT_DIRECTIONAL);
    light.SetColor({1, 1, 1});
    light.SetLocalDirection(c.shines);
    const gpu::Image image = Frame();
    ASSERT_EQ(image.width, kSize);
    const maths::vector3 l = -glm::normalize(c.shines);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const bool inside = x >= 12 && x < 20 && y >= 8 && y < 24;
        if (inside) {
          ExpectNear(image, x, y, Predicted(hair, x, y, l, true, maths::vector4(1), 0.3f));
        } else {
          const std::uint8_t* p = image.at(x, y);
          EXPECT_TRUE(p[0] == 255 && p[1] == 0 && p[2] == 255)
              << x << "," << y << " " << testing::PixelText(image, x, y);
        }
      }
    }
    light.Destroy();
    model.Destroy();
    std::filesystem::remove_all(folder / "drawn");
  }
}

TEST_F(ToonDrawing, MainColourSetOnTheModelTurnsEveryMeshRed) {
  charaModelToonNode model(runtime::Current());
  // The hair left of the middle, the face right of it (model units: the box is one wide).
  Load(model, {{"./data/hair_front.mesh", -1.2f}, {"./data/eye_def.mesh", 1.2f}});
  render::LightNode light(tamrixcore::LT_DIRECTIONAL);
  light.SetLocalDirection({-1, 0, -0.2f});
  const maths::vector3 l = glm::normalize(maths::vector3(1, 0, 0.2f));
  const maths::vector4 red(1, 0, 0, 1);
  model.SetParameter(Slot("Main_Color"), value::Value(red));
  const gpu::Image image = Frame();
  ASSERT_EQ(image.width, kSize);
  const Images hair{FlatTga("hair_01.tga"), FlatTga("FO_CLOTH1.tga"), FlatTga("hair_01_SPEC.tga")};
  const Images face{FlatTga("face_00.tga"), FlatTga("FO_SKIN1.tga"), {}};
  // Pixel columns well inside each box: the hair's box spans 2.4 .. 10.4, the face's 21.6 .. 29.6.
  for (int y = 10; y < 22; ++y) {
    for (int x = 4; x < 9; ++x) ExpectNear(image, x, y, Predicted(hair, x, y, l, true, red, 0.3f));
    for (int x = 23; x < 28; ++x) ExpectNear(image, x, y, Predicted(face, x, y, l, false, red, 1.0f));
  }
  light.Destroy();
  model.Destroy();
}

}  // namespace
}  // namespace glimmora::avatar::toon
