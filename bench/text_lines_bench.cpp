// Nine text lines of the photo-to-video template (three with their outline pass) updated and drawn at
// 720 x 1280, as the line sequences and the engine draw them: each line's progress, its four vertices
// rewritten and its init uniforms set, then the Output camera's frame with the quads blended over it.
// Beside it a raw GLES program drawing the same quads with programs of the same material text, the
// same uniforms and vertex uploads (as floats), into a target of its own. Measured side by side in one
// run (run with --benchmark_repetitions and --benchmark_enable_random_interleaving, compare medians);
// the ratio engine / raw is the figure (goal: within 1.1).
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bench_device.h"
#include "bench_runtime.h"
#include "core/global_flags.h"
#include "host_target.h"
#include "platform/gpu/path_resolver.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "templates/quillmere/defined.h"
#include "templates/quillmere/lyric_sequence.h"
#include "templates/wemba/host_textures.h"

namespace glimmora::bench {
namespace {

namespace quillmere = templates::quillmere;

// Two classes, each with a ready() check and a Frame() that moves the lines on by one step, draws
// them and waits for the GPU, are driven by the two benchmarks at the end. EngineLines updates its
// sequences one after another and then renders them with a single Draw(); RawLines issues the GL
// calls itself in its own context. Both take sizes, places, colour and text pixels from the
// helpers above them, so a change there reaches both sides. Either constructor may stop halfway,
// so Frame() must wait until ready() has returned true.
constexpr int kWidth = 720, kHeight = 1280, kLines = 9, kOutlined = 3, kTextWidth = 512, kTextHeight = 64;
constexpr double kStep = 0.05, kDuration = 5.0;

// A text picture: white strokes over transparency.
std::vector<std::uint8_t> TextPixels() {
  // Pixels the loop skips stay transparent. Columns 0 to 5 are clear, 6 to 17 white, 18 to 23
  // clear again, and so on; only rows 9 to 55 carry strokes.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kTextWidth) * kTextHeight * 4, 0);
  for (int y = 0; y < kTextHeight; ++y)
    for (int x = 0; x < kTextWidth; ++x)
      if ((x / 6) % 3 != 0 && y > 8 && y < kTextHeight - 8) {
        std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * kTextWidth + x) * 4];
        p[0] = p[1] = p[2] = p[3] = 255;
      }
  return pixels;
}

quillmere::defined::LineConfig LineConfigOf(int line) {
  quillmere::defined::LineConfig config = quillmere::defined::Lyric_Config_Default();
  if (line >= kOutlined) config.OutlineColor.reset();
  return config;
}

maths::vector2 TopLeftOf(int line) {
  return {-0.8f, 0.9f - 0.2f * static_cast<float>(line)};
}
const maths::vector2 kLineSize(1.6f, 0.12f);
const maths::vector3 kColour(255.0f, 220.0f, 40.0f);

// The progress of the built-in line at elapsed time t: 20 % in, 20 % out.
std::pair<float, float> Progress(double t) {
  // In ends at 1.0 and out begins at 4.0: t = 0.5 gives (0.5, 0), t = 2 gives (1, 0), t = 4.5
  // gives (1, 0.5). The max holds out at 0 until its part begins.
  const double in = std::min(1.0, t / (0.2 * kDuration)),
               out = std::max(0.0, (t - 0.8 * kDuration) / (0.2 * kDuration));
  return {static_cast<float>(in), static_cast<float>(std::min(1.0, out))};
}

// ---- Through the engine ----

class EngineLines {
 public:
  // If a sequence or its render part cannot be made, the constructor returns with fewer than
  // kLines entries, and that count is what ready() tests.
  explicit EngineLines(gpu::GlesDevice& device)
      : device_(device), engine_(Composed(rt_).Get<tamrixcore::Engine>()) {
    runtime::Runtime& rt = *rt_;
    engine_.Reset();
    gpu_ = gpu_engine::GpuRenderDevice::Install(device);
    engine_.GetFramework().SetResolution({kWidth, kHeight});
    render::SetDefaultSceneName("glimmoraScene");
    core::SetFlag("_PLATFORM_WINDOWS", value::Bool(true));
    main_ = std::make_shared<render::CameraNode>();
    main_->CreateRealCameraProjection(0.01f, 20.0f);
    main_->LookAt(maths::vector3(0.0f), maths::vector3(0.0f, 0.0f, -1.0f), maths::vector3(0.0f, 1.0f, 0.0f));
    queue().Initialize(main_);
    queue().Activate("Output");
    host_ = MakeHostTarget(maths::vector2(kWidth, kHeight));
    queue().SetOutputRenderTarget(host_, host_->GetAttachment(tamrixcore::TA_COLOR_0));
    text_ = templates::wemba::FlatTexture(kTextWidth, kTextHeight, tamrixcore::PF_R8G8B8A8, TextPixels());
    for (int k = 0; k < kLines; ++k) {
      auto line = quillmere::MakeLyricSequence(rt, LineConfigOf(k), kWidth, kHeight);
      if (!line || !line->render) return;
      line->After();
      line->lyrictexture = text_;
      line->render->SetRenderRect(TopLeftOf(k), kLineSize, kColour, 1.0f);
      lines_.push_back(line);
    }
  }
  // The lines are cleared and released while the engine and the render device are still there; the
  // device is uninstalled last. The runtime itself goes after the body, as a member.
  ~EngineLines() {
    runtime::RuntimeScope scope(*rt_);
    for (const auto& line : lines_) line->Clear();
    lines_.clear();
    engine_.Reset();
    gpu_engine::GpuRenderDevice::Uninstall();
  }
  EngineLines(const EngineLines&) = delete;
  EngineLines& operator=(const EngineLines&) = delete;

  bool ready() const { return lines_.size() == kLines; }
  void Frame() {
    runtime::RuntimeScope scope(*rt_);
    for (const auto& line : lines_) {
      // A used-up duration zeroes showtime, which sends the line into the next block to start over
      // from 0. The update still follows in the same frame, so no frame is spent on the restart
      // alone.
      if (line->elapsedtime >= kDuration) line->showtime = 0.0;
      if (line->showtime <= 0.0) {
        line->showtime = kDuration;
        line->elapsedtime = line->inprogress = line->outprogress = 0.0;
      }
      line->Update(kStep);
    }
    engine_.GetFramework().Draw();
    device_.Finish();
  }

 private:
  render::RenderQueue& queue() { return rt_->Get<render::RenderQueue>(); }
  gpu::GlesDevice& device_;
  // Must stay above engine_: members are initialised in declaration order, and engine_ refers to
  // an object obtained from this runtime.
  runtime::OwnedRuntime rt_;
  tamrixcore::Engine& engine_;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  std::shared_ptr<render::CameraNode> main_;
  tamrixcore::RenderTargetPtr host_;
  tamrixcore::TexturePtr text_;
  std::vector<std::shared_ptr<quillmere::LyricSequenceBase>> lines_;
};

// ---- The raw program ----

GLuint ProgramOfText(const std::string& materialText) {
  // The text is parsed, its first define assembled into two shader sources, and these are compiled
  // and linked. A failure at any step gives 0, which leaves RawLines not ready.
  const gpu::PathResolver resolver = gpu::CurrentRuntimePathResolver();
  const auto definition = material_text::ParseMaterial(materialText, "line");
  if (!definition || definition->defines.empty()) return 0;
  const auto sources = gpu::AssembleShaderSources(*definition, definition->defines.front(), resolver, "line",
                                                  gpu::CurrentRuntimeServices());
  if (!sources) return 0;
  const GLuint vertex = RawShader(GL_VERTEX_SHADER, sources->vertex);
  const GLuint fragment = RawShader(GL_FRAGMENT_SHADER, sources->fragment);
  if (!vertex || !fragment) return 0;
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  // Attribute locations take effect at linking, so they are bound before glLinkProgram. The vertex
  // array in RawLines uses the same constants.
  glBindAttribLocation(program, gpu::kAttributePosition, "ATTRIBUTE_POSITION");
  glBindAttribLocation(program, gpu::kAttributeTexcoord0, "ATTRIBUTE_TEXCOORD0");
  glBindAttribLocation(program, gpu::kAttributeColor0, "ATTRIBUTE_COLOR0");
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  return ok ? program : 0;
}

class RawLines {
 public:
  RawLines() {
    if (!context_.ready()) return;
    // One program serves all nine lines. It comes from the default configuration with its outline
    // colour left in, and Frame turns the outline on or off by uniforms.
    program_ = ProgramOfText(
        quillmere::LineMaterial(quillmere::TweenParts(quillmere::defined::Lyric_Config_Default())));
    if (!program_) return;
    const std::vector<std::uint8_t> pixels = TextPixels();
    text_ = RawTexture(kTextWidth, kTextHeight, pixels.data());
    target_ = MakeRawTarget(kWidth, kHeight);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    // Room for one quad: 4 vertices of 10 floats, 160 bytes, with position in floats 0 to 3,
    // texture coordinate in 4 and 5, colour in 6 to 9. Frame overwrites all of it for each line.
    glBufferData(GL_ARRAY_BUFFER, 4 * 10 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glVertexAttribPointer(gpu::kAttributePosition, 4, GL_FLOAT, GL_FALSE, 10 * sizeof(float), nullptr);
    glVertexAttribPointer(gpu::kAttributeTexcoord0, 2, GL_FLOAT, GL_FALSE, 10 * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribPointer(gpu::kAttributeColor0, 4, GL_FLOAT, GL_FALSE, 10 * sizeof(float),
                          reinterpret_cast<void*>(6 * sizeof(float)));
    for (int a : {gpu::kAttributePosition, gpu::kAttributeTexcoord0, gpu::kAttributeColor0})
      glEnableVertexAttribArray(static_cast<GLuint>(a));
    // The vertices come as top left, top right, bottom left, bottom right, so both triangles run
    // counter-clockwise and share the diagonal from 0 to 3.
    const std::uint16_t indices[6] = {0, 2, 3, 0, 3, 1};
    glGenBuffers(1, &indices_);
    // The element buffer binding is stored in the vertex array, so it has to be made while vao_ is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    glBindVertexArray(0);
    ready_ = true;
  }
  ~RawLines() {
    // The deletes act on the current context. After a constructor that stopped early the names are
    // still 0, which the glDelete calls ignore.
    if (!context_.MakeCurrent()) return;
    DeleteRawTarget(target_);
    glDeleteTextures(1, &text_);
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
  }
  RawLines(const RawLines&) = delete;
  RawLines& operator=(const RawLines&) = delete;
  bool ready() const { return ready_; }

  void Frame() {
    // Time runs 0.05, 0.10 and so on, and returns to 0.05 once the next step would reach 5.05:
    // about a hundred frames a cycle, with out at its end value before the restart.
    elapsed_ = elapsed_ + kStep >= kDuration + kStep ? kStep : elapsed_ + kStep;
    const auto [in, out] = Progress(elapsed_);
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, text_);
    glUniform1i(Location("TEXTURE_DIFFUSE"), 0);
    glBindVertexArray(vao_);
    for (int k = 0; k < kLines; ++k) {
      const maths::vector2 p = TopLeftOf(k);
      const float x = p.x, y = p.y, w = kLineSize.x, h = kLineSize.y;
      const float r = kColour.x / 255.0f, g = kColour.y / 255.0f, b = kColour.z / 255.0f;
      const float vertices[40] = {x, y,     0, 1, 0, 0, r, g, b, 1, x + w, y,     0, 1, 1, 0, r, g, b, 1,
                                  x, y - h, 0, 1, 0, 1, r, g, b, 1, x + w, y - h, 0, 1, 1, 1, r, g, b, 1};
      glBindBuffer(GL_ARRAY_BUFFER, vertices_);
      glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
      glUniform1f(Location("EASING_PROGRESS_PRE"), in);
      glUniform1f(Location("EASING_PROGRESS_POST"), out);
      glUniform4f(Location("RECT_CENTER"), x + w / 2, y - h / 2, 0, 1);
      glUniform1f(Location("USE_ORIGIN_COLOR"), 1.0f);
      glUniform1f(Location("USE_INSERT_COLOR"), 0.0f);
      glUniform1f(Location("AlphaInStartV"), 0.0f);
      glUniform1f(Location("AlphaInEndV"), 1.0f);
      glUniform1f(Location("AlphaOutStartV"), 1.0f);
      glUniform1f(Location("AlphaOutEndV"), 0.0f);
      const bool outlined = k < kOutlined;
      glUniform4f(Location("OUTLINE_COLOR"), 0, 0, 0, outlined ? 0.01f : 0.0f);
      glUniform4f(Location("OUTLINE_OFFSET"), outlined ? 1.0f : 0.0f, outlined ? -1.0f : 0.0f, 0, 0);
      if (outlined) {
        glUniform1f(Location("RECT_SCALE"), 0.01f);
        // The outline pass comes first so that the text blends over it. Three lines draw twice and
        // six once, 12 draws a frame.
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
      }
      glUniform1f(Location("RECT_SCALE"), 0.0f);
      glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }
    glDisable(GL_BLEND);
    glFinish();
  }

 private:
  // A name the linked program does not use gives -1, and the glUniform calls ignore that location.
  GLint Location(const char* name) const { return glGetUniformLocation(program_, name); }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint program_ = 0, text_ = 0, vertices_ = 0, indices_ = 0, vao_ = 0;
  RawTarget target_;
  double elapsed_ = 0.0;
  bool ready_ = false;
};

void BM_TextLines_Engine(benchmark::State& state) {
  gpu::GlesDevice* device = DeviceOrSkip(state);
  if (!device) return;
  EngineLines frame(*device);
  if (!frame.ready()) {
    state.SkipWithError("the lines did not start");
    return;
  }
  // One frame before the loop keeps first-frame work out of the timing.
  frame.Frame();
  for (auto _ : state) frame.Frame();
}

void BM_TextLines_RawGles(benchmark::State& state) {
  RunRawFrames<RawLines>(state);
}

}  // namespace

// Wall-clock time is reported because time spent waiting for the GPU need not show up as CPU time.
BENCHMARK(BM_TextLines_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TextLines_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace glimmora::bench
