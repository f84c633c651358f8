// Read-back of a 1280x720 RGBA8 target into a buffer the caller keeps, through the GLES device and
// through a raw EGL/GLES program doing the same read (its own surfaceless context and frame buffer,
// glReadPixels into its buffer, the rows flipped top-down in place). Each iteration clears the
// target first, so that the read waits for fresh work as a frame's does. The figure to compare is
// the CPU time of the calling thread; ReadPixels (a new image each frame) is shown beside them.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench_device.h"
#include "bench_runtime.h"
#include "platform/gpu/gles_device.h"
#include "runtime/runtime.h"

namespace glimmora::gpu {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

RenderTargetHandle Target(GlesDevice& device) {
  return bench::FixedTarget(device, kWidth, kHeight);
}

void BM_ReadBackIntoCallersImage_Device(benchmark::State& state) {
  runtime::OwnedRuntime rt;  // the device logs through the current runtime
  bench::Composed(rt);
  GlesDevice* device = bench::DeviceOrSkip(state);
  if (!device) return;
  RenderTargetHandle target = Target(*device);
  Image image;
  int n = 0;
  for (auto _ : state) {
    device->Clear(target, clear::kColor, {static_cast<float>(++n & 1), 0.5f, 0.25f, 1.0f});
    if (!device->ReadPixelsInto(target, image)) state.SkipWithError("read-back failed");
    benchmark::DoNotOptimize(image.pixels.data());
  }
  device->DestroyRenderTarget(target);
}
BENCHMARK(BM_ReadBackIntoCallersImage_Device)->Unit(benchmark::kMillisecond);

void BM_ReadBackNewImage_Device(benchmark::State& state) {
  runtime::OwnedRuntime rt;  // the device logs through the current runtime
  bench::Composed(rt);
  GlesDevice* device = bench::DeviceOrSkip(state);
  if (!device) return;
  RenderTargetHandle target = Target(*device);
  int n = 0;
  for (auto _ : state) {
    device->Clear(target, clear::kColor, {static_cast<float>(++n & 1), 0.5f, 0.25f, 1.0f});
    auto image = device->ReadPixels(target);
    benchmark::DoNotOptimize(image);
  }
  device->DestroyRenderTarget(target);
}
BENCHMARK(BM_ReadBackNewImage_Device)->Unit(benchmark::kMillisecond);

// --- The raw program ---

class RawContext {
 public:
  RawContext() {
    auto platformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!platformDisplay) return;
    display_ = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr) ||
        !eglBindAPI(EGL_OPENGL_ES_API))
      return;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display_, configAttributes, &config, 1, &count) || count < 1) return;
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT || !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_))
      return;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kWidth, kHeight);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    ready_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  ~RawContext() {
    if (context_ == EGL_NO_CONTEXT) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  RawContext(const RawContext&) = delete;
  RawContext& operator=(const RawContext&) = delete;
  bool ready() const { return ready_; }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  GLuint texture_ = 0, framebuffer_ = 0;
  bool ready_ = false;
};

void BM_ReadBackIntoCallersImage_RawEgl(benchmark::State& state) {
  RawContext raw;
  if (!raw.ready()) {
    state.SkipWithError("no raw EGL context");
    return;
  }
  const size_t row = size_t{kWidth} * 4;
  std::vector<uint8_t> pixels(row * kHeight);
  int n = 0;
  for (auto _ : state) {
    glClearColor(static_cast<float>(++n & 1), 0.5f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (int top = 0, bottom = kHeight - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(pixels.begin() + top * row, pixels.begin() + (top + 1) * row,
                       pixels.begin() + bottom * row);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_ReadBackIntoCallersImage_RawEgl)->Unit(benchmark::kMillisecond);

// The same raw read in the other orders the rows could come in: 0 as GL stores them, bottom row
// first (no flip: the floor); 1 one glReadPixels a row, each into its top-down place; 2 through a
// pixel-pack buffer, mapped and copied rows reversed into the caller's buffer.
void BM_ReadBackOrders_RawEgl(benchmark::State& state) {
  RawContext raw;
  if (!raw.ready()) {
    state.SkipWithError("no raw EGL context");
    return;
  }
  const int order = static_cast<int>(state.range(0));
  state.SetLabel(order == 0 ? "unflipped" : order == 1 ? "row by row" : "pack buffer");
  const size_t row = size_t{kWidth} * 4;
  std::vector<uint8_t> pixels(row * kHeight);
  GLuint pack = 0;
  glGenBuffers(1, &pack);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, pack);
  glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(pixels.size()), nullptr, GL_STREAM_READ);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  int n = 0;
  for (auto _ : state) {
    glClearColor(static_cast<float>(++n & 1), 0.5f, 0.25f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (order == 0) {
      glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    } else if (order == 1) {
      for (int y = 0; y < kHeight; ++y)
        glReadPixels(0, y, kWidth, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data() + (kHeight - 1 - y) * row);
    } else {
      glBindBuffer(GL_PIXEL_PACK_BUFFER, pack);
      glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      const auto* mapped = static_cast<const uint8_t*>(
          glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(pixels.size()), GL_MAP_READ_BIT));
      if (mapped)
        for (int y = 0; y < kHeight; ++y)
          std::copy_n(mapped + y * row, row, pixels.begin() + (kHeight - 1 - y) * row);
      glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
      glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    }
    benchmark::DoNotOptimize(pixels.data());
  }
  glDeleteBuffers(1, &pack);
}
BENCHMARK(BM_ReadBackOrders_RawEgl)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora::gpu
