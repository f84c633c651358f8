// The same 1280x720 frame as the GPU device's, drawn from an engine scene through the GPU render
// device: a camera frame uploaded into a texture entity, drawn by a quad render, two blit post
// effects on the camera (the chain copies the camera's rendering to Original as well), then the
// target read back. The difference to the device-level frame is the engine's own cost per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_device.h"
#include "bench_runtime.h"
#include "platform/gpu/gles_device.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"

namespace glimmora::gpu_engine {
namespace {

// Builds a small scene once, then times upload, draw and read-back together in each iteration. The
// scene is a camera with its own render target and two copies of one effect, and a node with a
// quad whose texture changes before every draw. Setup order matters: the runtime is composed
// before the device is fetched, the engine is reset before the render device is installed, and the
// effect's factory is registered before the camera's effects name it.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kBlit = "comm:documents/material/imageblit_forward.material";

class Blit : public gpu::IPostEffect {
 public:
  // Without the material there is nothing to draw with, so the effect reports failure with an
  // empty result.
  std::optional<int> Initialize(gpu::PostEffectHost& host, maths::vector2) override {
    material_ = host.CreateMaterial(kBlit);
    quad_ = host.CreateRenderObject();
    if (!material_) return std::nullopt;
    return 100;
  }
  // The source texture is set on each call because the chain passes it in, so one instance keeps
  // no handle to a target between frames.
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

// Each byte is i * 31 + seed cut to 8 bits: with seed 0 the first pixel is 0, 31, 62, 93, and byte
// 9 wraps from 279 to 23. Seeds 0 and 1 give frames that differ in every byte.
std::vector<std::uint8_t> CameraFrame(int seed) {
  std::vector<std::uint8_t> pixels(size_t{kWidth} * kHeight * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 31 + seed);
  return pixels;
}

void BM_EngineFrameUploadQuadTwoEffectsReadBack(benchmark::State& state) {
  runtime::OwnedRuntime rt;  // the device logs through the current runtime
  bench::Composed(rt);
  gpu::GlesDevice* device = bench::SharedDevice();
  if (!device) {
    state.SkipWithError("no headless device");
    return;
  }
  auto& engine = runtime::Current().Get<tamrixcore::Engine>();
  engine.Reset();
  auto gpu = GpuRenderDevice::Install(*device);
  gpu->PostEffects()->RegisterEffect(
      "blit", [](tamrixcore::PostEffectEntity&, EngineResources&) { return std::make_unique<Blit>(); });
  engine.GetFramework().SetResolution({kWidth, kHeight});
  tamrixcore::ScenePtr scene = engine.GetSceneManager().CreateScene("bench");

  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  const maths::vector2 size(kWidth, kHeight);
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size.x, size.y),
      size));
  target->CreateResource();
  tamrixcore::NodePtr eye = scene->CreateNode(tamrixcore::CT_NODE);
  eye->CreateComponent(tamrixcore::CT_TRANSFORM);
  auto camera =
      std::static_pointer_cast<tamrixcore::CameraComponent>(eye->CreateComponent(tamrixcore::CT_CAMERA));
  camera->SetPosition({0, 0, 1});
  camera->CreateOrthographiProjection(2.0f, 2.0f, 0.1f, 10.0f);
  camera->AttachRenderTarget(target);
  camera->Activate();
  // Both entries use the registered name, and the factory makes a new Blit per call, so the two
  // effects share no handles.
  for (int i = 0; i < 2; ++i) {
    auto effect = camera->CreatePostEffect();
    effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>("blit"));
    effect->CreateResource();
  }

  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  node->CreateComponent(tamrixcore::CT_TRANSFORM);
  auto render =
      std::static_pointer_cast<tamrixcore::RenderComponent>(node->CreateComponent(tamrixcore::CT_RENDER));
  render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(kBlit));
  render->PushMetadata(tamrixcore::RenderObjectMeshMetadata::Quad());
  render->CreateResource();
  render->EraseRenderProperty(tamrixcore::RP_CULL);
  const int slot = engine.GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  // Both frames are filled before the loop, which keeps their generation out of the measured time.
  const std::vector<std::uint8_t> frames[2] = {CameraFrame(0), CameraFrame(1)};
  render->PushMetadata(slot, std::make_shared<tamrixcore::TextureBufferMetadata>(size, frames[0]));
  tamrixcore::TexturePtr cameraFrame = render->GetMaterial(1)->GetTexture(slot);

  int n = 0;
  for (auto _ : state) {
    // The texture starts with frames[0]; n becomes 1 and picks frames[1], then 2 picks frames[0],
    // so every upload changes the contents.
    cameraFrame->ChangeTextureBuffer(size, frames[++n & 1]);
    engine.GetFramework().Draw();
    // The pixels depend on the finished draw, so the GPU's work falls inside the iteration.
    auto image = device->ReadPixels(gpu->TargetOf(*target));
    benchmark::DoNotOptimize(image);
  }
  engine.Reset();
  GpuRenderDevice::Uninstall();
}
BENCHMARK(BM_EngineFrameUploadQuadTwoEffectsReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::gpu_engine
