// The avatar's material files on the headless device: a quad dressed by the material manager from a
// package Material is drawn facing the camera, lit by the files' light (LIGHT_DIRECTION (0.3, 0.5, 1),
// LIGHT_AMBIENT 0.35, the viewer on +z), and its pixels compared with the shading formulas worked
// by hand for a flat surface whose normal is +z and whose texture's u runs along +x.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/material_manager.h"
#include "avatar/halvine3d/model/mesh_node.h"
#include "avatar/halvine3d/receivers.h"
#include "core/json/orvel_json.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"

namespace glimmora::avatar::halvine3d {
namespace {

constexpr int kSize = 32;
constexpr int kSequence = 40;
constexpr double kPi = 3.14159265358979323846;

std::string Fixture(const std::string& name) {
  return std::string(GLIMMORA_TEST_DATA) + "/avatar/pkg/top/" + name;
}

// The light, unit length, and the diffuse share of a surface facing +z.
const double kLight[3] = {0.3 / std::sqrt(1.34), 0.5 / std::sqrt(1.34), 1.0 / std::sqrt(1.34)};
const double kAmbient = 0.35;

struct Rgb {
  double r, g, b;
};

// The Kajiya diffuse of a red texel of 200 on a strand along +x: the light's sine to the strand is
// its x.
double HairDiffuse() {
  return 200.0 * (kAmbient + (1.0 - kAmbient) * std::sqrt(1.0 - kLight[0] * kLight[0]));
}

// The hair's lobes (Gaussian longitudinal terms about the half angle, shifted by alpha, widened by
// beta, in degrees; azimuthal cos(phi / 2) for R and TRT, the TT peak at phi = 180 degrees, the glint
// at G_ANGLE) with the creator's values, over the Kajiya diffuse of a red texel of 200.
Rgb HairPrediction() {
  const double sinI = kLight[0], sinR = 0.0;  // the strand runs along +x, the viewer on +z
  const double thetaH = (std::asin(sinI) + std::asin(sinR)) * 0.5 * 180.0 / kPi;
  const double phi = std::acos(kLight[2] / std::sqrt(kLight[1] * kLight[1] + kLight[2] * kLight[2]));
  const double phiDegrees = phi * 180.0 / kPi;
  const auto gaussian = [](double width, double x) {
    return std::exp(-x * x / (2.0 * width * width)) / (width * std::sqrt(2.0 * kPi));
  };
  const double mR = gaussian(5.0, thetaH + 10.0), mTT = gaussian(2.5, thetaH - 5.0),
               mTRT = gaussian(7.5, thetaH - 15.0);
  const double nR = std::cos(phi / 2.0);
  const double nTT = std::exp(-std::pow(180.0 - phiDegrees, 2.0) / (2.0 * 50.0 * 50.0));
  const double glint = std::exp(-std::pow(phiDegrees - 40.0, 2.0) / (2.0 * 3.0 * 3.0));
  const double nTRT = std::cos(phi / 2.0) + 4.0 * glint;
  const double r = 0.3 * mR * nR, tt = 0.3 * mTT * nTT, trt = 0.15 * mTRT * nTRT;
  const Rgb colourR{240 / 255.0, 240 / 255.0, 180 / 255.0}, colourTT{1.0, 30 / 255.0, 20 / 255.0},
      colourTRT{180 / 255.0, 180 / 255.0, 20 / 255.0};
  const double diffuse = HairDiffuse() / 255.0;
  const auto lobes = [&](double Rgb::*c) {
    return 10.0 * (r * colourR.*c + tt * colourTT.*c + trt * colourTRT.*c);
  };
  return {255.0 * (diffuse + lobes(&Rgb::r)), 255.0 * lobes(&Rgb::g), 255.0 * lobes(&Rgb::b)};
}

// Lambert over the ambient share of a red texel of 200; the cloth's highlight, without a roughness
// map as sharp as it gets, is nothing away from its peak, and its sheen nothing face on.
Rgb DefaultPrediction() {
  return {200.0 * (kAmbient + (1.0 - kAmbient) * kLight[2]), 0.0, 0.0};
}

// The wrapped diffuse ((n.l + 0.3) / 1.3) of a red texel of 200; the specular of the Beckmann
// texture at n.h, nearly 0.97, under a Fresnel term of 0.028 adds under one level.
Rgb SkinPrediction() {
  return {200.0 * (kAmbient + (1.0 - kAmbient) * (kLight[2] + 0.3) / 1.3), 0.0, 0.0};
}

class MaterialPixelsTest : public ::testing::Test {
 protected:
  struct GpuInstalled {
    explicit GpuInstalled(gpu::IDevice& device) : gpu(gpu_engine::GpuRenderDevice::Install(device)) {}
    ~GpuInstalled() { gpu_engine::GpuRenderDevice::Uninstall(); }
    std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  };

  MaterialPixelsTest() : runtime_(runtime::Current()) {}

  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    device = glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the avatar materials' pixels");
    installed = std::make_unique<GpuInstalled>(*device);
    ASSERT_TRUE(engine().GetFramework().SetResolution({kSize, kSize}));
    target = glimmora::testing::EngineTarget(kSize, kSize);
    camera = std::make_unique<render::CameraNode>(maths::vector2(kSize, kSize));
    camera->CreateOrthographiProjection(0.1f, 10.0f);
    camera->AttachRenderTarget(target);
    camera->SetSequence(kSequence);
    camera->SetClearColor({0, 0, 1, 1});
    camera->Activate();
    runtime_.Get<corelib::IFileSystem>().SetResourcePath(Fixture(""));
  }
  void TearDown() override {
    if (camera) camera->Destroy();
    installed.reset();
  }
  tamrixcore::Engine& engine() { return runtime_.Get<tamrixcore::Engine>(); }

  // The fixture quad dressed from the Material, blown up to fill the view in front of the camera.
  MeshNodePtr Quad(const std::string& material, const std::string& itemType) {
    auto node = std::make_shared<MeshNode>();
    node->SetMeshPath(Fixture("head.mesh"), tamrixcore::MU_DYNAMIC);
    runtime_.Get<Receivers>().Find<MaterialManager>()->AssignMaterial(
        PayloadList({value::Value(node),
                     runtime_.Get<core::OrvelJson>().LoadJsonString(std::string_view(material)), itemType}));
    EXPECT_TRUE(node->CreateResource());
    node->SetLocalScale(10.0f, 10.0f, 10.0f);
    node->SetLocalPosition(0.0f, -10.0f, -3.0f);
    node->SetSequence(kSequence);
    return node;
  }
  gpu::Image Frame() {
    engine().GetFramework().Draw();
    EXPECT_TRUE(installed->gpu->LastFrameDrawn());
    return device->ReadPixels(installed->gpu->TargetOf(*target)).value_or(gpu::Image{});
  }

  runtime::Runtime& runtime_;
  gpu::GlesDevice* device = nullptr;
  std::unique_ptr<GpuInstalled> installed;
  tamrixcore::RenderTargetPtr target;
  std::unique_ptr<render::CameraNode> camera;
};

TEST_F(MaterialPixelsTest, EachFamilyShadesAFlatQuadAsItsFormulaSays) {
  const struct {
    const char* name;
    std::string material;
    std::string itemType;
    Rgb expected;
  } cases[] = {
      {"default", R"({"Type": "Default", "Textures": [{"Slot": "TEXTURE_DIFFUSE", "Name": "skin.png"}]})",
       "Top", DefaultPrediction()},
      {"standard skirt",
       R"({"Type": "Standard", "Textures": [{"Slot": "TEXTURE_DIFFUSE", "Name": "skin.png"}]})", "skirt",
       DefaultPrediction()},
      {"cloth", R"({"Type": "Farbric", "Textures": [{"Slot": "TEXTURE_ALDEBO", "Name": "skin.png"}]})", "Top",
       DefaultPrediction()},
      {"hair", R"({"Type": "Hair", "Textures": [{"Slot": "TEXTURE_DIFFUSE", "Name": "skin.png"}]})", "Hair",
       HairPrediction()},
      {"skin", R"({"Type": "Skin", "Textures": [{"Slot": "TEXTURE_DIFFUSE", "Name": "skin.png"},
                                                {"Slot": "TEXTURE_BECKMANN", "Name": "beckmann.png"}]})",
       "Body", SkinPrediction()},
  };
  for (const auto& c : cases) {
    MeshNodePtr quad = Quad(c.material, c.itemType);
    const gpu::Image frame = Frame();
    ASSERT_EQ(frame.width, kSize) << c.name;
    for (const auto& [x, y] : {std::pair{16, 16}, std::pair{4, 27}, std::pair{27, 4}}) {
      const std::uint8_t* pixel = frame.at(x, y);
      EXPECT_NEAR(pixel[0], c.expected.r, 3.0) << c.name << " at " << x << ", " << y;
      EXPECT_NEAR(pixel[1], c.expected.g, 3.0) << c.name << " at " << x << ", " << y;
      EXPECT_NEAR(pixel[2], c.expected.b, 3.0) << c.name << " at " << x << ", " << y;
    }
    quad->SetShow(false);
  }
}

// Every family's file compiles, links and draws over the clear colour (blue) with the red texture.
TEST_F(MaterialPixelsTest, EveryFamilysFileDraws) {
  for (const char* type : {"Skin", "Farbric", "Hair", "Simple", "Default", "DollEye", "Standard",
                           "Standardibl", "StandardSkin", "DollHair", "Transparent"}) {
    corelib::LogCapture log;
    MeshNodePtr quad = Quad(std::string(R"({"Type": ")") + type +
                                R"(", "Textures": [{"Slot": "TEXTURE_DIFFUSE", "Name": "skin.png"},
                                                   {"Slot": "TEXTURE_ALDEBO", "Name": "skin.png"}]})",
                            "Top");
    const gpu::Image frame = Frame();
    ASSERT_EQ(frame.width, kSize) << type;
    EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "")) << type;
    EXPECT_GT(frame.at(16, 16)[0], 150) << type;
    EXPECT_LT(frame.at(16, 16)[2], 30) << type << ": the quad covers the clear colour";
    quad->SetShow(false);
  }
}

// The hair's lobes are what tells it from a plain lit texture: its green and blue, where the
// texture has none, come from them alone.
TEST_F(MaterialPixelsTest, TheHairsLobesAddColourWhereTheTextureHasNone) {
  const Rgb hair = HairPrediction();
  EXPECT_GT(hair.g, 5.0) << "the worked values are distinguishable from the plain texture";
  MeshNodePtr quad = Quad(R"({"Type": "Hair", "Textures": [{"Slot": "TEXTURE_DIFFUSE", "Name": "skin.png"}],
      "Uniforms": [{"Slot": "INTENSITY_TRT", "Value": [0]}, {"Slot": "INTENSITY_TT", "Value": [0]},
                   {"Slot": "INTENSITY_R", "Value": [0]}]})",
                          "Hair");
  const gpu::Image frame = Frame();
  ASSERT_EQ(frame.width, kSize);
  const std::uint8_t* pixel = frame.at(16, 16);
  EXPECT_NEAR(pixel[0], HairDiffuse(), 3.0);
  EXPECT_NEAR(pixel[1], 0.0, 1.0) << "no lobes, no green";
  EXPECT_NEAR(pixel[2], 0.0, 1.0);
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
