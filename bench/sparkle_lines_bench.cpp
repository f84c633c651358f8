// What the sparkle and line effects cost the CPU a 720 x 1280 frame, each beside raw GLES doing the
// same GPU work with glReadPixels:
// - sparkles: the patch pass (patches of 5: a 144 x 256 image) drawn, read back and handed to the
//   sparkle detector; the engine side through PatchImageCreator and the engine's frame, the raw side
//   one program of the same material drawing one quad into its own target;
// - lines: the motion pass of 24 lines of 30 vertices between two 720 x 1280 frames, read back,
//   handed to the line simulation and stepped (6 steps of 0.005 s); the engine side a camera, quad
//   and readable target as the line effect makes them, the raw side the same program by hand.
// The ratio engine / raw of one run is the figure; both sides run the same detector and simulation.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_device.h"
#include "bench_runtime.h"
#include "filter/sparkle/patch_image_creator.h"
#include "filter/sparkle/readable_target.h"
#include "platform/blingeffect/bling_effect.h"
#include "platform/corelib/log.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/lineeffect/line_effect.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "raw_gles.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime.h"

namespace glimmora::filter {
namespace {

constexpr int kWidth = 720, kHeight = 1280, kPatch = 5;
constexpr int kLines = 24, kPerLine = 30;

// A frame with a few bright specks over a dark ground, RGBA rows top first.
std::vector<std::uint8_t> Frame(int shift) {
  std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 4, 60);
  for (int s = 0; s < 40; ++s) {
    // The modulus leaves room for a whole 10-pixel speck: x0 is at most 709, so the last column
    // written is 718 and no index leaves the row. With shift 0, speck 8 starts at x 776 % 710 = 66
    // and y 1688 % 1270 = 418. A shift of 8 moves a speck 8 pixels along both axes unless its
    // start wraps round.
    const int x0 = (s * 97 + shift) % (kWidth - 10), y0 = (s * 211 + shift) % (kHeight - 10);
    for (int y = y0; y < y0 + 10; ++y)
      for (int x = x0; x < x0 + 10; ++x)
        for (int c = 0; c < 3; ++c)
          pixels[(std::size_t{static_cast<unsigned>(y)} * kWidth + x) * 4 + c] = 250;
  }
  return pixels;
}

tamrixcore::TexturePtr FrameTexture(int shift) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  // The pixels and the job type are handed over before CreateResource, which takes no arguments
  // and has only what the entity already holds to work from.
  texture->PushMetadata(
      std::make_shared<tamrixcore::TextureBufferMetadata>(maths::vector2(kWidth, kHeight), Frame(shift)));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// Shared by both sparkle benchmarks so that the two detectors do equal work. The size given is the
// full frame's, not the patch image's. The test frame is made to fit the thresholds: its ground of
// 60 lies below 150 and its specks of 250 above, and the two are 190 apart, well over the delta of
// 40.
blingeffect::BlingEffectConfig SparkleConfig() {
  blingeffect::BlingEffectConfig config;
  config.SetFrameWidth(kWidth);
  config.SetFrameHeight(kHeight);
  config.SetPatchSize(kPatch);
  config.SetMaxBlingSize(40);
  config.SetMaxBlingNum(120);
  config.SetIntensityThreshold(150);
  config.SetIntensityDeltaThreshold(40);
  return config;
}

// The engine side of both: a composed runtime with the GPU device, the framework at 720 x 1280.
struct EngineStage {
  explicit EngineStage(gpu::GlesDevice& device) {
    // The runtime has to be composed first, since the log system and the engine are both fetched
    // from it. The empty sink drops log lines, so writing them out is not part of the measured
    // time.
    bench::Composed(rt);
    rt->Get<corelib::ILogSystem>().SetSink([](corelib::LogLevel, std::string_view) {});
    gpu = gpu_engine::GpuRenderDevice::Install(device);
    engine().GetFramework().SetResolution({kWidth, kHeight});
  }
  ~EngineStage() {
    // The engine is reset while the render device is still installed and rt is alive. The members
    // go after this body, in reverse order of declaration: gpu first, then the runtime.
    engine().Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  tamrixcore::Engine& engine() { return rt->Get<tamrixcore::Engine>(); }
  runtime::OwnedRuntime rt;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
};

void BM_SparklePatchPassReadBackAndDetector_Engine(benchmark::State& state) {
  gpu::GlesDevice* device = bench::DeviceOrSkip(state);
  if (!device) return;
  EngineStage stage(*device);
  {
    // The creator, the detector and the frame live in a block inside the stage's lifetime, so they
    // are gone before the stage resets the engine and uninstalls the device.
    PatchImageCreator creator(stage.engine().GetFramework(), kWidth, kHeight, kPatch, -40000);
    blingeffect::BlingEffect detector(SparkleConfig());
    const tamrixcore::TexturePtr frame = FrameTexture(0);
    for (auto _ : state) {
      auto stream = detector.GetBlingBillboard(creator.CreatePatchImage(frame));
      // The result is not used otherwise; this keeps the compiler from treating the work behind it
      // as dead.
      benchmark::DoNotOptimize(stream);
      stage.engine().GetFramework().Draw();
    }
    // Both sides report this count, so a difference between them shows that the detectors did not
    // see equal images.
    state.counters["sparkles"] = detector.GetBlingNum();
    creator.Clear();
  }
}

void BM_SparklePatchPassReadBackAndDetector_RawGles(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  bench::RawGlesContext context;
  // RawProgram is called only with a ready context. GL never uses 0 as a program name, so the one
  // test below covers a missing context and a failed program alike.
  const GLuint program = context.ready() ? bench::RawProgram(PatchImageCreator::kMaterial) : 0;
  if (!program) {
    state.SkipWithError("no raw context or program");
    return;
  }
  // Division rounds up, so a partial patch at the edge would still get a pixel: 720 gives 724 / 5
  // = 144, while a width of 721 would give 145.
  const int w = (kWidth + kPatch - 1) / kPatch, h = (kHeight + kPatch - 1) / kPatch;
  const bench::RawTarget target = bench::MakeRawTarget(w, h);
  const bench::RawQuad quad = bench::MakeRawQuad();
  const std::vector<std::uint8_t> pixels = Frame(0);
  const GLuint frame = bench::RawTexture(kWidth, kHeight, pixels.data());
  blingeffect::BlingEffect detector(SparkleConfig());
  auto image = std::make_shared<tamrixcore::PixelStream>();
  image->size = {static_cast<float>(w), static_cast<float>(h)};
  // One buffer serves every iteration. glReadPixels writes four bytes a pixel and checks no
  // length, so this must hold w * h * 4 bytes, here 147456.
  image->pixels.resize(std::size_t{static_cast<unsigned>(w)} * h * 4);
  glViewport(0, 0, w, h);
  // glUniform calls act on the program in use, so this comes before them. The values stay with the
  // program, which is why they are set once, outside the loop.
  glUseProgram(program);
  glUniform1f(glGetUniformLocation(program, "PATCH_SIZE"), kPatch);
  // One texel of the full frame in texture coordinates, not one of the smaller patch image.
  glUniform2f(glGetUniformLocation(program, "TEX_COORD_OFFSET"), 1.0f / kWidth, 1.0f / kHeight);
  for (auto _ : state) {
    bench::RawQuadPass(target, quad, program, "FRAME_IMG", frame);
    // This reads from whichever framebuffer is bound, so the pass has to leave its target bound.
    // Reading into client memory also waits for the drawing to finish, which puts that wait inside
    // the iteration.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels.data());
    auto stream = detector.GetBlingBillboard(image);
    benchmark::DoNotOptimize(stream);
  }
  state.counters["sparkles"] = detector.GetBlingNum();
  // The GL objects are deleted by hand while context, declared above, is still alive.
  bench::DeleteRawTarget(target);
  bench::DeleteRawQuad(quad);
  glDeleteTextures(1, &frame);
  glDeleteProgram(program);
}

void BM_LineMotionPassReadBackAndSteps_Engine(benchmark::State& state) {
  gpu::GlesDevice* device = bench::DeviceOrSkip(state);
  if (!device) return;
  EngineStage stage(*device);
  {
    // One pixel for each vertex: 30 columns for the vertices of a line and 24 rows for the lines.
    const maths::vector2 size(kPerLine, kLines);
    auto camera = std::make_shared<render::CameraNode>(size);
    camera->Activate();
    camera->SetSequence(-101);
    camera->SetClearColor(maths::Color{0, 0, 0, 0});
    tamrixcore::RenderTargetPtr target = MakeReadableTarget(size);
    camera->AttachRenderTarget(target);
    auto quad = std::make_shared<render::QuadNode>();
    quad->SetCull(false);
    quad->CreateResource("docs:lineeffect/material/line.material", true);
    quad->SetSequence(-101);
    // The current frame is the previous one with its specks moved by 8 pixels, which gives the
    // pass some motion to find.
    quad->SetParameter(render::UniformSlot("UNIFORM_CUR_FRAME"), value::Value(FrameTexture(8)));
    quad->SetParameter(render::UniformSlot("UNIFORM_PRE_FRAME"), value::Value(FrameTexture(0)));
    quad->SetParameter(render::UniformSlot("UNIFORM_TEX_SIZE"),
                       value::Value(maths::vector2(kWidth, kHeight)));
    quad->SetParameter(render::UniformSlot("UNIFORM_IS_HORIZONTAL_LINE"), value::Num(1.0));
    lineeffect::LineEffect lines(kLines, kPerLine, 3, false);
    auto& framework = stage.engine().GetFramework();
    for (auto _ : state) {
      // The read comes before Draw, so the first iteration reads before this loop has drawn
      // anything; the raw loop draws first and then reads.
      lines.SetForceFromVerticesMotionInfo(
          target->GetAttachmentStream(framework.GetDevice(), tamrixcore::TA_COLOR_0));
      lines.StepAll(0.005, 6);
      for (int s = 0; s < 3; ++s) benchmark::DoNotOptimize(lines.VertexPositionStream(s));
      framework.Draw();
    }
    // Both nodes are destroyed explicitly while the stage still holds the engine and the device.
    camera->Destroy();
    quad->Destroy();
  }
}

void BM_LineMotionPassReadBackAndSteps_RawGles(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  bench::RawGlesContext context;
  const GLuint program = context.ready() ? bench::RawProgram("docs:lineeffect/material/line.material") : 0;
  if (!program) {
    state.SkipWithError("no raw context or program");
    return;
  }
  const bench::RawTarget target = bench::MakeRawTarget(kPerLine, kLines);
  const bench::RawQuad quad = bench::MakeRawQuad();
  const std::vector<std::uint8_t> current = Frame(8), previous = Frame(0);
  const GLuint cur = bench::RawTexture(kWidth, kHeight, current.data());
  const GLuint pre = bench::RawTexture(kWidth, kHeight, previous.data());
  lineeffect::LineEffect lines(kLines, kPerLine, 3, false);
  auto image = std::make_shared<tamrixcore::PixelStream>();
  image->size = {kPerLine, kLines};
  image->pixels.resize(std::size_t{kPerLine} * kLines * 4);
  glViewport(0, 0, kPerLine, kLines);
  glUseProgram(program);
  // The previous frame is bound to unit 1 once and stays there for the whole loop, so RawQuadPass,
  // which is handed only the current frame, must leave that unit alone. The sampler uniform takes
  // the unit's index, 1, and not the texture's name.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, pre);
  glUniform1i(glGetUniformLocation(program, "UNIFORM_PRE_FRAME"), 1);
  glUniform2f(glGetUniformLocation(program, "UNIFORM_TEX_SIZE"), kWidth, kHeight);
  glUniform1f(glGetUniformLocation(program, "UNIFORM_IS_HORIZONTAL_LINE"), 1.0f);
  for (auto _ : state) {
    bench::RawQuadPass(target, quad, program, "UNIFORM_CUR_FRAME", cur);
    glReadPixels(0, 0, kPerLine, kLines, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels.data());
    // The same image object is handed over each time, with its pixels overwritten by the read just
    // above.
    lines.SetForceFromVerticesMotionInfo(image);
    lines.StepAll(0.005, 6);
    for (int s = 0; s < 3; ++s) benchmark::DoNotOptimize(lines.VertexPositionStream(s));
  }
  bench::DeleteRawTarget(target);
  bench::DeleteRawQuad(quad);
  glDeleteTextures(1, &cur);
  glDeleteTextures(1, &pre);
  glDeleteProgram(program);
}

// All four report in microseconds, so the engine and raw figures of a pair can be divided
// directly.
BENCHMARK(BM_SparklePatchPassReadBackAndDetector_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SparklePatchPassReadBackAndDetector_RawGles)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineMotionPassReadBackAndSteps_Engine)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineMotionPassReadBackAndSteps_RawGles)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glimmora::filter
