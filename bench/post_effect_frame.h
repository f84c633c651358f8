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
#include "bench_runtime.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "runtime/runtime.h"

namespace glimmora::bench {

inline constexpr const char* kPostEffectScripts = "comm:script/tamrixengine/posteffect/";
// The material that draws the picture quad the effects take.
inline constexpr const char* kPictureBlit = "comm:documents/material/imageblit_forward.material";

// A test picture of the given size: RGBA bytes of a fixed pattern that no effect leaves flat.
inline std::vector<std::uint8_t> PatternPicture(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 31 + i / 4093);
  return pixels;
}

// An engine scene whose one orthographic camera draws a picture quad into a target of its own (the
// frame's size) and runs the effects added to it, in the order added, on `device`; the engine of the
// current runtime is reset at both ends.
class PictureCameraScene {
 public:
  PictureCameraScene(gpu::GlesDevice& device, int width, int height)
      : device_(device), size_(static_cast<float>(width), static_cast<float>(height)) {
    engine_.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(device);
    engine_.GetFramework().SetResolution({width, height});
    scene_ = engine_.GetSceneManager().CreateScene("bench");
    target_ = std::make_shared<tamrixcore::RenderTargetEntity>();
    target_->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
        tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size_.x, size_.y),
        size_));
    target_->CreateResource();
    tamrixcore::NodePtr eye = scene_->CreateNode(tamrixcore::CT_NODE);
    eye->CreateComponent(tamrixcore::CT_TRANSFORM);
    camera_ =
        std::static_pointer_cast<tamrixcore::CameraComponent>(eye->CreateComponent(tamrixcore::CT_CAMERA));
    camera_->SetPosition({0, 0, 1});
    camera_->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
    camera_->AttachRenderTarget(target_);
    camera_->Activate();
  }
  ~PictureCameraScene() {
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  PictureCameraScene(const PictureCameraScene&) = delete;
  PictureCameraScene& operator=(const PictureCameraScene&) = delete;

  // The effect of a script path (a library path, or a script file's) on the camera; null when it
  // does not start.
  tamrixcore::PostEffectPtr AddEffectAt(const std::string& path) {
    auto effect = camera_->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(path));
    return effect->CreateResource() ? effect : nullptr;
  }
  // Puts the picture the camera draws: a quad of the material `blit` showing `pixels` (the frame's size).
  void ShowPicture(const std::string& blit, std::vector<std::uint8_t> pixels) {
    tamrixcore::NodePtr node = scene_->CreateNode(tamrixcore::CT_NODE);
    node->CreateComponent(tamrixcore::CT_TRANSFORM);
    auto render =
        std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
    render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(blit));
    render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
    render->CreateResource();
    render->EraseRenderProperty(tamrixcore::RP_CULL);
    const int slot = engine_.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    render->PushMetadata(slot, std::make_shared<tamrixcore::TextureBufferMetadata>(size_, std::move(pixels)));
  }
  // One frame, drawn and finished.
  void Draw() {
    engine_.GetFramework().Draw();
    device_.Finish();
  }
  bool drawn() const { return gpu_->LastFrameDrawn(); }
  // The camera's target, rows from the top.
  gpu::Image Output() const { return device_.ReadPixels(gpu_->TargetOf(*target_)).value_or(gpu::Image{}); }
  tamrixcore::Engine& engine() { return engine_; }
  const tamrixcore::ScenePtr& scene() const { return scene_; }
  const std::shared_ptr<tamrixcore::CameraComponent>& camera() const { return camera_; }

 private:
  gpu::GlesDevice& device_;
  tamrixcore::Engine& engine_ = runtime::Current().Get<tamrixcore::Engine>();
  maths::vector2 size_;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  tamrixcore::ScenePtr scene_;
  tamrixcore::RenderTargetPtr target_;
  std::shared_ptr<tamrixcore::CameraComponent> camera_;
};

class PostEffectFrame {
 public:
  // Skips the benchmark where there is no device (ready() is then false).
  PostEffectFrame(benchmark::State& state, int width, int height) : state_(state) {
    device_ = DeviceOrSkip(state);
    if (device_) scene_ = std::make_unique<PictureCameraScene>(*device_, width, height);
  }
  PostEffectFrame(const PostEffectFrame&) = delete;
  PostEffectFrame& operator=(const PostEffectFrame&) = delete;

  bool ready() const { return scene_ != nullptr && !failed_; }

  // Adds the library effect `name` to the camera; null, with the benchmark skipped, when it does not
  // start.
  tamrixcore::PostEffectPtr AddEffect(const std::string& name) {
    return AddEffectAt(kPostEffectScripts + name);
  }
  // Adds the effect of a script path (a library path, or a script file's).
  tamrixcore::PostEffectPtr AddEffectAt(const std::string& name) {
    if (!ready()) return nullptr;
    if (tamrixcore::PostEffectPtr effect = scene_->AddEffectAt(name)) return effect;
    failed_ = true;
    state_.SkipWithError(("the effect " + name + " did not start").c_str());
    return nullptr;
  }

  // Puts the picture the camera draws: a quad of the material `blit` showing `pixels` (the frame's size).
  void ShowPicture(const std::string& blit, std::vector<std::uint8_t> pixels) {
    if (ready()) scene_->ShowPicture(blit, std::move(pixels));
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
    scene_->Draw();
    for (auto _ : state_) {
      before();
      scene_->Draw();
    }
    if (!scene_->drawn()) state_.SkipWithError("the frame did not draw");
  }

  tamrixcore::Engine& engine() { return scene_->engine(); }

 private:
  benchmark::State& state_;
  gpu::GlesDevice* device_ = nullptr;
  std::unique_ptr<PictureCameraScene> scene_;
  bool failed_ = false;
};

// One library effect (its script name under kPostEffectScripts) in a composed runtime of its own, on
// a picture camera scene of Width x Height showing the pattern picture.
template <const char* Effect, int Width, int Height>
class EnginePostEffect {
 public:
  explicit EnginePostEffect(gpu::GlesDevice& device) {
    Composed(rt_);
    scene_ = std::make_unique<PictureCameraScene>(device, Width, Height);
    if (!scene_->AddEffectAt(std::string(kPostEffectScripts) + Effect)) return;
    scene_->ShowPicture(kPictureBlit, PatternPicture(Width, Height));
    ready_ = true;
  }
  bool ready() const { return ready_; }
  void Frame() { scene_->Draw(); }
  gpu::Image Output() const { return scene_->Output(); }

 private:
  runtime::OwnedRuntime rt_;
  std::unique_ptr<PictureCameraScene> scene_;
  bool ready_ = false;
};

}  // namespace glimmora::bench
