#pragma once
// The engine side of the benchmarks that time post effects beside a raw GLES program: on the shared
// device, a scene whose one orthographic camera draws a picture quad into a target of its own and
// runs the effects added to it, in the order added. The runtime the caller made and composed must be
// current and outlive the frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench_device.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"

namespace glimmora::bench {

inline constexpr const char* kPostEffectScripts = "comm:script/tamrixengine/posteffect/";

// A test picture of the given size: RGBA bytes of a fixed pattern that no effect leaves flat.
inline std::vector<std::uint8_t> PatternPicture(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 31 + i / 4093);
  return pixels;
}

class PostEffectFrame {
 public:
  // Skips the benchmark where there is no device (ready() is then false).
  PostEffectFrame(benchmark::State& state, int width, int height)
      : state_(state), size_(static_cast<float>(width), static_cast<float>(height)) {
    device_ = DeviceOrSkip(state);
    if (!device_) return;
    engine_ = &runtime::Current().Get<tamrixcore::Engine>();
    engine_->Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(*device_);
    engine_->GetFramework().SetResolution({width, height});
    scene_ = engine_->GetSceneManager().CreateScene("bench");
    auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
    target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
        tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size_.x, size_.y),
        size_));
    target->CreateResource();
    tamrixcore::NodePtr eye = scene_->CreateNode(tamrixcore::CT_NODE);
    eye->CreateComponent(tamrixcore::CT_TRANSFORM);
    camera_ =
        std::static_pointer_cast<tamrixcore::CameraComponent>(eye->CreateComponent(tamrixcore::CT_CAMERA));
    camera_->SetPosition({0, 0, 1});
    camera_->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
    camera_->AttachRenderTarget(target);
    camera_->Activate();
  }
  ~PostEffectFrame() {
    if (!engine_) return;
    engine_->Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  PostEffectFrame(const PostEffectFrame&) = delete;
  PostEffectFrame& operator=(const PostEffectFrame&) = delete;

  bool ready() const { return engine_ != nullptr && !failed_; }

  // Adds the library effect `name` to the camera; null, with the benchmark skipped, when it does not
  // start.
  tamrixcore::PostEffectPtr AddEffect(const std::string& name) {
    return AddEffectAt(kPostEffectScripts + name);
  }
  // Adds the effect of a script path (a library path, or a script file's).
  tamrixcore::PostEffectPtr AddEffectAt(const std::string& name) {
    if (!ready()) return nullptr;
    auto effect = camera_->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(name));
    if (effect->CreateResource()) return effect;
    failed_ = true;
    state_.SkipWithError(("the effect " + name + " did not start").c_str());
    return nullptr;
  }

  // Puts the picture the camera draws: a quad of the material `blit` showing `pixels` (the frame's size).
  void ShowPicture(const std::string& blit, std::vector<std::uint8_t> pixels) {
    if (!ready()) return;
    tamrixcore::NodePtr node = scene_->CreateNode(tamrixcore::CT_NODE);
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    auto render =
        std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
    render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(blit));
    render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
    render->CreateResource();
    render->EraseRenderProperty(tamrixcore::RP_CULL);
    const int slot = engine_->GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    render->PushMetadata(slot, std::make_shared<tamrixcore::TextureBufferMetadata>(size_, std::move(pixels)));
  }

  // Times whole frames, each drawn and finished; the first (uploads, compiles) is drawn untimed.
  void Run() {
    RunEach([] {});
  }
  // As Run, with `before` run ahead of each frame (a script's update), timed with it.
  template <class Before>
  void RunEach(Before&& before) {
    if (!ready()) return;
    before();
    engine_->GetFramework().Draw();
    device_->Finish();
    for (auto _ : state_) {
      before();
      engine_->GetFramework().Draw();
      device_->Finish();
    }
    if (!gpu_->LastFrameDrawn()) state_.SkipWithError("the frame did not draw");
  }

  tamrixcore::Engine& engine() { return *engine_; }

 private:
  benchmark::State& state_;
  maths::vector2 size_;
  gpu::GlesDevice* device_ = nullptr;
  tamrixcore::Engine* engine_ = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  tamrixcore::ScenePtr scene_;
  std::shared_ptr<tamrixcore::CameraComponent> camera_;
  bool failed_ = false;
};

}  // namespace glimmora::bench
