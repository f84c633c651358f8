// A mask sequence drawn on the GPU device: a mask frame red on its left half, a picture of four
// coloured quadrants and a keypoint frame over the whole view. The left half shows the quadrants
// where the bilinear grid puts them (the picture's top-left at the view's top-left), the right half
// what lies beneath; with the channel "G" nothing of the picture shows.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/scene/scene_manager_extension.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "template_host_fixture.h"
#include "templates/wemba/custom_texture.h"
#include "templates/wemba/host_textures.h"
#include "templates/wemba/mask_sequence.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"

namespace glimmora::templates::wemba {
namespace {

constexpr int kWidth = 64, kHeight = 96;
constexpr std::uint8_t kBeneath[3] = {40, 40, 40};
// The picture's quadrants, in its own rows (top first): top-left, top-right, bottom-left, bottom-right.
constexpr std::uint8_t kQuadrant[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};

std::vector<std::uint8_t> Quadrants(int size) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const std::uint8_t* c = kQuadrant[(y < size / 2 ? 0 : 2) + (x < size / 2 ? 0 : 1)];
      pixels.insert(pixels.end(), {c[0], c[1], c[2], 255});
    }
  return pixels;
}

// The host's mask frame: red on the left half, black on the right (red all over when `whole`).
tamrixcore::TexturePtr RedMask(bool whole = false) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      pixels.insert(pixels.end(), {static_cast<std::uint8_t>(whole || x < 8 ? 255 : 0), 0, 0, 255});
  return FlatTexture(16, 16, tamrixcore::PF_R8G8B8A8, std::move(pixels));
}

class MaskPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "the mask material");
    testing::RunAs(testing::Platform::Android);
    engine_.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(*device_);
    ASSERT_TRUE(engine_.GetFramework().SetResolution({kWidth, kHeight}));
    scene_ = rt_.Get<engine::SceneManagerExtension>().GetOrCreateScene(render::DefaultSceneName());
    target_ = glimmora::testing::EngineTarget(kWidth, kHeight);
    camera_ = glimmora::testing::OrthoCamera(scene_, "camera", kSequence, true, target_);
    camera_->SetClearColor({kBeneath[0] / 255.0f, kBeneath[1] / 255.0f, kBeneath[2] / 255.0f, 1});
    bridge_->ai.pictures[1] = host::MakePixelStream(32, 32, host::PixelLayout::RGBA, Quadrants(32));
    bridge_->ai.frameIndex = 0;
    rt_.Get<CustomTexture>().Initialize();
  }
  void TearDown() override {
    if (!gpu_) return;
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
    gpu_.reset();
  }
  // One sequence of the channel over the whole view, updated once and drawn.
  gpu::Image Draw(const char* channel, bool wholeMask = false, const char* material = "Simple") {
    auto sequence = MakeMaskSequence(rt_, {.channel = channel, .materialName = material});
    sequence->SetSequence(kSequence);
    sequence->reading.maskID = 1;
    auto frame = std::make_shared<keypoints::squareinfo>(keypoints::kVideoGrid, maths::vector2(720, 1280));
    frame->PushSquare(0, 0, 720, 0, 0, 1280, 720, 1280);
    sequence->reading.squareframes.push_back(frame);
    sequence->mask_texture = RedMask(wholeMask);
    sequence->Update(0.03);
    engine_.GetFramework().Draw();
    EXPECT_TRUE(gpu_->LastFrameDrawn());
    std::optional<gpu::Image> image = device_->ReadPixels(gpu_->TargetOf(*target_));
    EXPECT_TRUE(image);
    sequence->Clear();
    return image.value_or(gpu::Image{});
  }

  static constexpr int kSequence = 7;
  runtime::Runtime& rt_ = runtime::Current();
  tamrixcore::Engine& engine_ = rt_.Get<tamrixcore::Engine>();
  std::shared_ptr<host::RecordingDovrapp> bridge_ = testing::RegisterBridge(rt_);
  gpu::GlesDevice* device_ = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  tamrixcore::ScenePtr scene_;
  tamrixcore::RenderTargetPtr target_;
  tamrixcore::CameraPtr camera_;
};

void ExpectColour(const gpu::Image& image, int x, int y, const std::uint8_t (&colour)[3], const char* what) {
  const std::uint8_t* p = image.at(x, y);
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(p[c], colour[c], 3) << what << " at " << x << "," << y << " channel " << c;
}

TEST_F(MaskPixels, TheRedChannelShowsThePictureWhereTheMaskIsSet) {
  const gpu::Image image = Draw("R");
  ASSERT_EQ(image.width, kWidth);
  // The picture covers the view, its quadrants the view's: the left half shows its left quadrants.
  for (int x : {kWidth / 8, 3 * kWidth / 8}) {
    ExpectColour(image, x, kHeight / 4, kQuadrant[0], "the view's top left: the picture's top left");
    ExpectColour(image, x, 3 * kHeight / 4, kQuadrant[2],
                 "the view's bottom left: the picture's bottom left");
  }
  for (int y : {kHeight / 4, 3 * kHeight / 4})
    for (int x : {5 * kWidth / 8, 7 * kWidth / 8})
      ExpectColour(image, x, y, kBeneath, "the right half: beneath");
}

// A mask set all over shows the whole picture, each quadrant in its quarter of the view, with either
// fragment program (the version-2 one picks the channel by its index).
TEST_F(MaskPixels, AWholeMaskShowsEveryQuadrantInItsQuarter) {
  for (const char* material : {"Simple", "SimpleV2"}) {
    SCOPED_TRACE(material);
    const gpu::Image image = Draw("R", true, material);
    ExpectColour(image, kWidth / 4, kHeight / 4, kQuadrant[0], "top left");
    ExpectColour(image, 3 * kWidth / 4, kHeight / 4, kQuadrant[1], "top right");
    ExpectColour(image, kWidth / 4, 3 * kHeight / 4, kQuadrant[2], "bottom left");
    ExpectColour(image, 3 * kWidth / 4, 3 * kHeight / 4, kQuadrant[3], "bottom right");
  }
}

TEST_F(MaskPixels, AChannelTheMaskDoesNotSetShowsNothingOfThePicture) {
  const gpu::Image image = Draw("G");
  for (int y : {kHeight / 4, 3 * kHeight / 4})
    for (int x : {kWidth / 8, 3 * kWidth / 8, 5 * kWidth / 8, 7 * kWidth / 8})
      ExpectColour(image, x, y, kBeneath, "beneath");
}

}  // namespace
}  // namespace glimmora::templates::wemba
