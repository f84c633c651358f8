// The device camera's per-frame pull of a 720 x 1280 frame as the camera capture test entry does it
// (the engine's camera system copying its latest frame into the entry's texture stream, the quad's
// texture taking the stream's pixels, then their upload into the GL texture) beside a raw upload of the
// same pixels into a GL texture of the same size. Both upload with the same call and wait for the GPU;
// compare real time.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "bench_device.h"
#include "platform/tamrixcore/camera_system.h"
#include "platform/tamrixcore/install.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 720, kHeight = 1280;

std::vector<std::uint8_t> Pattern() {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 31 + i / 4099);
  return pixels;
}

GLuint MakeTexture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kWidth, kHeight);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  return texture;
}

void Upload(GLuint texture, const std::vector<std::uint8_t>& pixels) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glFinish();
}

void BM_CameraPull_RawUpload(benchmark::State& state) {
  if (!DeviceOrSkip(state)) return;
  const std::vector<std::uint8_t> pixels = Pattern();
  const GLuint texture = MakeTexture();
  for (auto _ : state) Upload(texture, pixels);
  glDeleteTextures(1, &texture);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(pixels.size()));
}

void BM_CameraPull_DeviceFrame(benchmark::State& state) {
  if (!DeviceOrSkip(state)) return;
  runtime::OwnedRuntime owned;
  owned->Install(tamrixcore::kLibrary);
  auto frame = std::make_shared<tamrixcore::PixelStream>();
  frame->size = {kWidth, kHeight};
  frame->pixels = Pattern();
  tamrixcore::CameraDevice device;
  device.capture = [frame]() -> std::optional<tamrixcore::CameraFrame> {
    return tamrixcore::CameraFrame{frame, {}};
  };
  tamrixcore::CameraSystem camera(device);
  camera.Open("0");
  camera.StartPreview();
  tamrixcore::PixelStream stream;
  if (!camera.UpdateTextureStream(stream)) {
    state.SkipWithError("the stand-in camera gives no frame");
    return;
  }
  auto quadTexture = std::make_shared<tamrixcore::TextureEntity>();
  quadTexture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(stream.size, stream.pixels));
  quadTexture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  quadTexture->CreateResource();
  const GLuint texture = MakeTexture();
  for (auto _ : state) {
    camera.UpdateTextureStream(stream);
    quadTexture->ChangeTextureStream(stream);
    Upload(texture, quadTexture->Pixels());
  }
  glDeleteTextures(1, &texture);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(frame->pixels.size()));
}

BENCHMARK(BM_CameraPull_RawUpload)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraPull_DeviceFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraPull_RawUpload)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Name("BM_CameraPull_RawUpload_again");

}  // namespace
}  // namespace glimmora::bench
