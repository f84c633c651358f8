// GPU frame costs on the headless device (llvmpipe on CI machines): a 1280x720 frame of camera
// upload, three blits and read-back, and one direction of the 9-tap blur. Each iteration ends
// with glFinish, since the driver defers work until then.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench_device.h"
#include "bench_runtime.h"
#include "platform/gpu/gles_device.h"
#include "runtime/runtime.h"

namespace glimmora::gpu {
namespace {

// Each benchmark composes a runtime, asks for the device and creates its textures, materials and
// targets before timing, so the loops hold just uploads, draws and the wait for their result. The
// first chains its passes through two targets that swap roles, the second repeats one draw into
// one target. A null device ends the benchmark before any handle exists, and after the loop the
// handles are destroyed by hand.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;

TextureBuffer CameraFrame(int seed) {
  TextureBuffer buffer{kWidth, kHeight, PixelFormat::RGBA8,
                       std::vector<uint8_t>(size_t{kWidth} * kHeight * 4)};
  // The cast keeps the low byte, so seeds 0 and 1 give frames that differ in every byte: byte 9
  // comes to 279 and is stored as 23, or as 24 with seed 1.
  for (size_t i = 0; i < buffer.pixels.size(); ++i) buffer.pixels[i] = static_cast<uint8_t>(i * 31 + seed);
  return buffer;
}

RenderTargetHandle Target(GlesDevice& device) {
  return bench::FixedTarget(device, kWidth, kHeight);
}

void BM_FrameUploadThreeBlitsReadBack(benchmark::State& state) {
  runtime::OwnedRuntime rt;  // the device logs through the current runtime
  bench::Composed(rt);
  GlesDevice* device = bench::DeviceOrSkip(state);
  if (!device) return;
  TextureBuffer frames[2] = {CameraFrame(0), CameraFrame(1)};
  TextureHandle camera = device->CreateTextureFromBuffer(frames[0], Sampling{});
  MaterialHandle blit = device->CreateMaterialFromFile("comm:documents/material/imageblit_forward.material");
  RenderTargetHandle ping = Target(*device), pong = Target(*device);
  int n = 0;
  for (auto _ : state) {
    // The texture starts with frame 0 and the first iteration uploads frame 1, so each upload
    // changes the picture.
    device->ChangeTextureBuffer(camera, frames[++n & 1]);
    FullScreenPass pass{blit, {{"TEXTURE_DIFFUSE", camera}}, {}, ping, false};
    device->DrawFullScreen(pass);
    // The passes run camera to ping, ping to pong, pong to ping, so no target is sampled while it
    // is drawn into.
    pass = FullScreenPass{
        blit, {{"TEXTURE_DIFFUSE", device->GetAttachment(ping, Attachment::Color0)}}, {}, pong, true};
    device->DrawFullScreen(pass);
    pass = FullScreenPass{
        blit, {{"TEXTURE_DIFFUSE", device->GetAttachment(pong, Attachment::Color0)}}, {}, ping, true};
    device->DrawFullScreen(pass);
    auto image = device->ReadPixels(ping);
    benchmark::DoNotOptimize(image);
  }
  device->DestroyRenderTarget(ping);
  device->DestroyRenderTarget(pong);
  device->DestroyMaterial(blit);
  device->DestroyTexture(camera);
}
BENCHMARK(BM_FrameUploadThreeBlitsReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GaussianBlurPass9Tap(benchmark::State& state) {
  runtime::OwnedRuntime rt;  // the device logs through the current runtime
  bench::Composed(rt);
  GlesDevice* device = bench::DeviceOrSkip(state);
  if (!device) return;
  TextureHandle source = device->CreateTextureFromBuffer(CameraFrame(0), Sampling{});
  MaterialHandle blur = device->CreateMaterialFromFile("comm:documents/material/gaussianblur.material");
  RenderTargetHandle target = Target(*device);
  // One texel along x, 1/1280, and none along y, which makes this the horizontal direction.
  device->SetParameter(blur, "GAUSSIAN_STEP", maths::vector2(1.0f / kWidth, 0.0f));
  for (auto _ : state) {
    FullScreenPass pass{blur, {{"TEXTURE_DIFFUSE", source}}, {}, target, false};
    device->DrawFullScreen(pass);
    // Nothing is read back here, so without this wait the time could cover issuing the draw and
    // not the drawing.
    device->Finish();
  }
  device->DestroyRenderTarget(target);
  device->DestroyMaterial(blur);
  device->DestroyTexture(source);
}
BENCHMARK(BM_GaussianBlurPass9Tap)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::gpu
