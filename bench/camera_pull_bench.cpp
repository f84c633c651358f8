// The device camera's per-frame pull of a 720 x 1280 frame as the camera capture test entry does it
// (the engine's camera system handing its latest frame over into the entry's texture stream, the
// quad's texture taking the stream, then the upload of its pixels into the GL texture) beside a raw
// upload of the same pixels into a GL texture of the same size. Both upload with the same call and
// wait for the GPU; compare real time. The copying pull (the frame copied into a stream of the
// caller's, then into the texture's own buffer) runs beside them for comparison.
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

// The stand-in camera of a device whose frame is ready, open and previewing.
struct PreviewingCamera {
  explicit PreviewingCamera(const tamrixcore::PixelStreamPtr& frame) : camera(Device(frame)) {
    camera.Open("0");
    camera.StartPreview();
  }
  static tamrixcore::CameraDevice Device(tamrixcore::PixelStreamPtr frame) {
    tamrixcore::CameraDevice device;
    device.capture = [frame]() -> std::optional<tamrixcore::CameraFrame> {
      return tamrixcore::CameraFrame{frame, {}};
    };
    return device;
  }
  tamrixcore::CameraSystem camera;
};

std::shared_ptr<tamrixcore::PixelStream> PatternFrame() {
  auto frame = std::make_shared<tamrixcore::PixelStream>();
  frame->size = {kWidth, kHeight};
  frame->pixels = Pattern();
  return frame;
}

std::shared_ptr<tamrixcore::TextureEntity> QuadTexture(const tamrixcore::PixelStream& first) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(first.size, first.pixels));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

void BM_CameraPull_DeviceFrame(benchmark::State& state) {
  if (!DeviceOrSkip(state)) return;
  runtime::OwnedRuntime owned;
  owned->Install(tamrixcore::kLibrary);
  const std::shared_ptr<tamrixcore::PixelStream> frame = PatternFrame();
  PreviewingCamera previewing(frame);
  tamrixcore::PixelStreamPtr stream;
  if (!previewing.camera.UpdateTextureStream(stream)) {
    state.SkipWithError("the stand-in camera gives no frame");
    return;
  }
  const std::shared_ptr<tamrixcore::TextureEntity> quadTexture = QuadTexture(*stream);
  const GLuint texture = MakeTexture();
  for (auto _ : state) {
    previewing.camera.UpdateTextureStream(stream);
    quadTexture->ChangeTextureStream(stream);
    Upload(texture, quadTexture->Pixels());
  }
  glDeleteTextures(1, &texture);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(frame->pixels.size()));
}

void BM_CameraPull_DeviceFrameCopied(benchmark::State& state) {
  if (!DeviceOrSkip(state)) return;
  runtime::OwnedRuntime owned;
  owned->Install(tamrixcore::kLibrary);
  const std::shared_ptr<tamrixcore::PixelStream> frame = PatternFrame();
  PreviewingCamera previewing(frame);
  tamrixcore::PixelStream stream;
  if (!previewing.camera.UpdateTextureStream(stream)) {
    state.SkipWithError("the stand-in camera gives no frame");
    return;
  }
  const std::shared_ptr<tamrixcore::TextureEntity> quadTexture = QuadTexture(stream);
  const GLuint texture = MakeTexture();
  for (auto _ : state) {
    previewing.camera.UpdateTextureStream(stream);
    quadTexture->ChangeTextureStream(stream);
    Upload(texture, quadTexture->Pixels());
  }
  glDeleteTextures(1, &texture);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(frame->pixels.size()));
}

BENCHMARK(BM_CameraPull_RawUpload)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraPull_DeviceFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraPull_DeviceFrameCopied)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CameraPull_RawUpload)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Name("BM_CameraPull_RawUpload_again");

}  // namespace
}  // namespace glimmora::bench
