#pragma once
// The stage of the video template's drawing tests: the engine drawn on the GPU device at a small
// view, the runtime's render queue started as the camera entry starts it (the main camera, Output
// active) into a host target of the test's own, and a detection source whose camera texture (the
// template video's frame) the test sets and which records every SetShow. Skips where no EGL device
// can be made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "detection_sources/base_video_detect.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/videodecet.h"
#include "platform/corelib/log.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/scene.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "template_host_fixture.h"
#include "testing/gpu_device.h"

namespace glimmora::templates::testing {

// The selected source of the stage: the template video's frame, and the camera video's visibility.
class VideoSource : public detection_sources::basevideodetect {
 public:
  bool Offers(detection_sources::SourceOperation operation) const override {
    return operation == detection_sources::SourceOperation::GetVideoTexture ||
           operation == detection_sources::SourceOperation::SetShow;
  }
  tamrixcore::TexturePtr GetVideoTexture() override { return video; }
  void SetShow(bool show) override { shows.push_back(show); }

  tamrixcore::TexturePtr video;
  std::vector<bool> shows;
};

// The template video's frame: a grid of 4 x 4 flat blocks (each cell of a 2 x 2 split holds 2 x 2 of
// them), block (bx, by) of the colour BlockColour(bx, by), as a texture read top row first.
inline constexpr int kVideoBlocks = 4;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

inline Rgb BlockColour(int bx, int by) {
  return {(30.0 + 60.0 * bx) / 255.0, (20.0 + 55.0 * by) / 255.0, ((bx + by) % 2 ? 200.0 : 60.0) / 255.0};
}

inline gpu::Image VideoFrame(int width, int height) {
  gpu::Image image{width, height, 4, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb c = BlockColour(x * kVideoBlocks / width, y * kVideoBlocks / height);
      std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
      p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
      p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
      p[3] = 255;
    }
  return image;
}

inline tamrixcore::TexturePtr ImageTexture(const gpu::Image& image) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maths::vector2(image.width, image.height), image.pixels));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// The colour a slice of cell (row, col) of a 2 x 2 split shows at the view's relative point (u, v),
// from the top left: the video at ((col + u) / 2, (row + v) / 2).
inline Rgb CellAt(int row, int col, double u, double v) {
  const double x = (col + u) / 2.0, y = (row + v) / 2.0;
  return BlockColour(static_cast<int>(x * kVideoBlocks), static_cast<int>(y * kVideoBlocks));
}

class TemplateStage : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64, kHeight = 96;

  void SetUp() override {
    device_ = glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device_, "the video template's drawing");
    render::SetDefaultSceneName("glimmoraScene");
    RunAs(Platform::Windows);  // the desktop source slot carries the stage's source
    rt_.Get<detection_sources::DesktopSources>().file = [source = source_] { return source; };
    rt_.Get<detection_sources::videodecet>().ChooseSource(rt_);
    ASSERT_EQ(&rt_.Get<detection_sources::videodecet>().Source(), source_.get());
    engine_.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(*device_);
    ASSERT_TRUE(engine_.GetFramework().SetResolution({kWidth, kHeight}));
    main_ = std::make_shared<render::CameraNode>();
    main_->SetName("MainCamera");
    main_->CreateRealCameraProjection(0.01f, 20.0f);
    main_->LookAt(maths::vector3(0.0f), maths::vector3(0.0f, 0.0f, -1.0f), maths::vector3(0.0f, 1.0f, 0.0f));
    queue().Initialize(main_);
    ASSERT_TRUE(queue().Activate("Output"));
    host_ = std::make_shared<tamrixcore::RenderTargetEntity>();
    host_->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
        tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, kWidth, kHeight),
        maths::vector2(kWidth, kHeight)));
    host_->PushMetadata(
        std::make_shared<tamrixcore::ColorRenderBufferMetadata>(maths::vector2(kWidth, kHeight)));
    ASSERT_TRUE(host_->CreateResource());
    queue().SetOutputRenderTarget(host_, host_->GetAttachment(tamrixcore::TA_COLOR_0));
    source_->video = ImageTexture(VideoFrame(kWidth, kHeight));
  }
  void TearDown() override {
    if (!gpu_) return;
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
    gpu_.reset();
  }

  render::RenderQueue& queue() { return rt_.Get<render::RenderQueue>(); }
  std::shared_ptr<render::CameraNode> Output() { return queue().GetCamera("Output"); }
  // The effects on the Output camera, by queue.
  std::vector<tamrixcore::PostEffectPtr> OutputEffects() { return Output()->camera->PostEffects(); }

  // Draws a frame and reads the host's target back (top row first).
  gpu::Image Frame() {
    engine_.GetFramework().Draw();
    EXPECT_TRUE(gpu_->LastFrameDrawn());
    std::optional<gpu::Image> image = device_->ReadPixels(gpu_->TargetOf(*host_));
    EXPECT_TRUE(image);
    return image.value_or(gpu::Image{});
  }

  // Nodes of every scene, and the active cameras among them.
  std::size_t Nodes() const {
    std::size_t n = 0;
    for (const tamrixcore::ScenePtr& scene : engine_.GetSceneManager().GetAllScenes())
      n += scene->AllNodes().size();
    return n;
  }

  runtime::Runtime& rt_ = runtime::Current();
  tamrixcore::Engine& engine_ = rt_.Get<tamrixcore::Engine>();
  std::shared_ptr<VideoSource> source_ = std::make_shared<VideoSource>();
  gpu::GlesDevice* device_ = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  std::shared_ptr<render::CameraNode> main_;
  tamrixcore::RenderTargetPtr host_;
  corelib::LogCapture log_;
};

// The pixel at the view's relative point (u, v) from the top left.
inline const std::uint8_t* PixelAt(const gpu::Image& image, double u, double v) {
  return image.at(static_cast<int>(u * image.width), static_cast<int>(v * image.height));
}

inline void ExpectRgb(const gpu::Image& image, double u, double v, const Rgb& expected, int tolerance,
                      const char* what) {
  const std::uint8_t* p = PixelAt(image, u, v);
  const double want[3] = {expected.r, expected.g, expected.b};
  for (int c = 0; c < 3; ++c)
    EXPECT_NEAR(p[c], std::clamp(want[c], 0.0, 1.0) * 255.0, tolerance)
        << what << " at (" << u << ", " << v << ") channel " << c;
}

}  // namespace glimmora::templates::testing
