// The same 1280x720 frame as the GPU device's, drawn from an engine scene through the GPU render
// device: a camera frame uploaded into a texture entity, drawn by a quad render, two blit post
// effects on the camera (the chain copies the camera's rendering to Original as well), then the
// target read back. The difference to the device-level frame is the engine's own cost per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_device.h"
#include "platform/engine/camera_component.h"
#include "platform/engine/engine.h"
#include "platform/engine/render_component.h"
#include "platform/gpu/gles_device.h"
#include "platform/gpu_engine/gpu_render_device.h"

namespace glimmora::gpu_engine {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";

class Blit : public gpu::IPostEffect {
 public:
  std::optional<int> Initialize(gpu::PostEffectHost& host, maths::vector2) override {
    material_ = host.CreateMaterial(kBlit);
    quad_ = host.CreateRenderObject();
    if (!material_) return std::nullopt;
    return 100;
  }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    context.Device().SetParameter(material_, "TEXTURE_DIFFUSE",
                                  context.Device().GetAttachment(scene, gpu::Attachment::Color0));
    context.BeginRenderPass(output, gpu::clear::kColor);
    context.Draw(quad_, material_);
    context.EndRenderPass();
  }

 private:
  gpu::MaterialHandle material_;
  gpu::RenderObject quad_;
};

std::vector<std::uint8_t> CameraFrame(int seed) {
  std::vector<std::uint8_t> pixels(size_t{kWidth} * kHeight * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 31 + seed);
  return pixels;
}

void BM_EngineFrameUploadQuadTwoEffectsReadBack(benchmark::State& state) {
  gpu::GlesDevice* device = bench::SharedDevice();
  if (!device) {
    state.SkipWithError("no headless device");
    return;
  }
  auto& engine = engine::Engine::Instance();
  engine.Reset();
  auto gpu = GpuRenderDevice::Install(*device);
  gpu->PostEffects()->RegisterEffect("blit",
                                     [](engine::PostEffectEntity&) { return std::make_unique<Blit>(); });
  engine.GetFramework().SetResolution({kWidth, kHeight});
  engine::ScenePtr scene = engine.GetSceneManager().CreateScene("bench");

  auto target = std::make_shared<engine::RenderTargetEntity>();
  const maths::vector2 size(kWidth, kHeight);
  target->PushMetadata(std::make_shared<engine::RenderTargetMetadata>(
      engine::RT_RENDER_TARGET_2D, engine::ST_SWAP_UNIQUE, maths::vector4(0, 0, size.x, size.y), size));
  target->CreateResource();
  engine::NodePtr eye = scene->CreateNode(engine::CT_NODE);
  eye->CreateComponent(engine::CT_TRANSFORM);
  auto camera = std::static_pointer_cast<engine::CameraComponent>(eye->CreateComponent(engine::CT_CAMERA));
  camera->SetPosition({0, 0, 1});
  camera->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
  camera->AttachRenderTarget(target);
  camera->Activate();
  for (int i = 0; i < 2; ++i) {
    auto effect = camera->CreatePostEffect();
    effect->PushMetadata(std::make_shared<engine::PathMetadata>("blit"));
    effect->CreateResource();
  }

  engine::NodePtr node = scene->CreateNode(engine::CT_NODE);
  node->CreateComponent(engine::CT_TRANSFORM);
  auto render = std::static_pointer_cast<engine::RenderComponent>(node->CreateComponent(engine::CT_RENDER));
  render->PushMetadata(std::make_shared<engine::PathMetadata>(kBlit));
  render->PushMetadata(engine::RenderObjectMeshMetadata::Quad());
  render->CreateResource();
  render->EraseRenderProperty(engine::RP_CULL);
  const int slot = engine.GetMaterialSystem().NewParameterSlot(engine::UNIFORM, "TEXTURE_DIFFUSE");
  const std::vector<std::uint8_t> frames[2] = {CameraFrame(0), CameraFrame(1)};
  render->PushMetadata(slot, std::make_shared<engine::TextureBufferMetadata>(size, frames[0]));
  engine::TexturePtr cameraFrame = render->GetMaterial(1)->GetTexture(slot);

  int n = 0;
  for (auto _ : state) {
    cameraFrame->ChangeTextureBuffer(size, frames[++n & 1]);
    engine.GetFramework().Draw();
    auto image = device->ReadPixels(gpu->TargetOf(*target));
    benchmark::DoNotOptimize(image);
  }
  engine.Reset();
  GpuRenderDevice::Uninstall();
}
BENCHMARK(BM_EngineFrameUploadQuadTwoEffectsReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::gpu_engine
