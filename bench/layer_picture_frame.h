#pragma once
// The engine side of the beauty benchmarks: on the shared device, a layer camera at a sequence that
// draws into a target of its own (the frame's size), and the camera picture as a texture, as the
// camera entry hands a beauty feature its input. The runtime the caller made and composed must be
// current and outlive the frame; the layer goes, the engine is reset and the device let go at its end.
#include <memory>
#include <vector>

#include "platform/gpu/gles_device.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime.h"

namespace glimmora::bench {

class LayerPictureFrame {
 public:
  LayerPictureFrame(gpu::GlesDevice& device, maths::vector2 size, int sequence,
                    std::vector<std::uint8_t> picture)
      : device_(device) {
    render::SetDefaultSceneName("glimmoraScene");
    gpu_ = gpu_engine::GpuRenderDevice::Install(device);
    engine_.GetFramework().SetResolution({static_cast<int>(size.x), static_cast<int>(size.y)});
    auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
    target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
        tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size.x, size.y),
        size));
    target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
    target->CreateResource();
    layer_ = std::make_shared<render::CameraNode>(size);
    layer_->SetSequence(sequence);
    layer_->AttachRenderTarget(target);
    layer_->Activate();
    input_ = std::make_shared<tamrixcore::TextureEntity>();
    input_->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(size, std::move(picture)));
    input_->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    input_->CreateResource();
  }
  ~LayerPictureFrame() {
    layer_->Destroy();
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  LayerPictureFrame(const LayerPictureFrame&) = delete;
  LayerPictureFrame& operator=(const LayerPictureFrame&) = delete;

  // The camera picture the feature takes as its input.
  const std::shared_ptr<tamrixcore::TextureEntity>& input() const { return input_; }
  // Draws one frame and waits for the GPU.
  void Draw() {
    engine_.GetFramework().Draw();
    device_.Finish();
  }
  bool drawn() const { return gpu_->LastFrameDrawn(); }

 private:
  gpu::GlesDevice& device_;
  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  std::shared_ptr<render::CameraNode> layer_;
  std::shared_ptr<tamrixcore::TextureEntity> input_;
};

}  // namespace glimmora::bench
