// The fluid effect "fluid" on a 1280 x 720 frame at its default qualities: a 228 x 128 simulation
// grid and a 911 x 512 dye grid in half floats, 33 passes a frame (motion, force, dye, curl, swirl,
// divergence, pressure start, 20 pressure iterations on the simulation grid, pressure force, the two
// advections, the previous frame, blend, and the display of the scene with the dye over it). The
// engine runs it on a camera of an engine scene; beside it a raw EGL/GLES program compiles the same
// materials with the device's shader assembler and issues the same passes into targets of the same
// sizes and format with the same uniforms, swapping its pairs as the effect does. The two are first
// checked to draw the same picture. Each iteration waits for the GPU; compare real time.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "bench_runtime.h"
#include "platform/gpu/path_resolver.h"
#include "post_effect_frame.h"
#include "raw_frames.h"
#include "raw_gles.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kSimW = 228, kSimH = 128, kVisW = 911, kVisH = 512;
constexpr char kFluid[] = "fluid";
constexpr float kMin = -256.0f, kMax = 255.0f, kTimeStep = 0.01f;

class RawFluid {
 public:
  RawFluid() {
    if (!context_.ready()) return;
    const gpu::PathResolver resolve = gpu::CurrentRuntimePathResolver();
    blit_ = RawProgram(kPictureBlit, resolve);
    const char* names[] = {"motion_vector_step",  "ext_force_step",  "dye_color_step",      "curl_step",
                           "vorticity_step",      "divergence_step", "clear_pressure_step", "pressure_step",
                           "pressure_force_step", "advection_step",  "copy_step",           "blend_step",
                           "display_step"};
    for (std::size_t i = 0; i < programs_.size(); ++i) {
      programs_[i] = RawProgram(
          std::string("comm:documents/shaders/posteffect/fluid/") + names[i] + ".material", resolve);
      if (!programs_[i]) return;
    }
    if (!blit_) return;
    picture_ = RawTexture(kWidth, kHeight, BottomUp(PatternPicture(kWidth, kHeight), kWidth, kHeight).data());
    scene_ = MakeRawTarget(kWidth, kHeight);
    output_ = MakeRawTarget(kWidth, kHeight);
    for (std::size_t i = 0; i < sim_.size(); ++i) sim_[i] = HalfTarget(kSimW, kSimH);
    for (std::size_t i = 0; i < dye_.size(); ++i) dye_[i] = HalfTarget(kVisW, kVisH);
    quad_ = MakeRawQuad();
    // The start the effect's first frame clears to: zero velocity and pressure, no motion, no dye.
    const float z = -kMin / (kMax - kMin);
    for (std::size_t i = 0; i < 4; ++i) Begin(sim_[i], {z, z, 0, 1});
    Begin(sim_[kMotionVec], {0.5f, 0.5f, 0, 1});
    SetConstants();
    // The previous frame the effect's first frame leaves: the picture at the simulation grid.
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(scene_, quad_, blit_, "TEXTURE_DIFFUSE", picture_);
    Pass(kCopy, sim_[kLast], {{"CUR_FRAME", scene_.colour}});
    ready_ = true;
  }
  ~RawFluid() {
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : sim_) DeleteRawTarget(t);
    for (const RawTarget& t : dye_) DeleteRawTarget(t);
    DeleteRawTarget(scene_);
    DeleteRawTarget(output_);
    DeleteRawQuad(quad_);
    glDeleteTextures(1, &picture_);
    for (GLuint program : programs_) glDeleteProgram(program);
    glDeleteProgram(blit_);
  }
  RawFluid(const RawFluid&) = delete;
  RawFluid& operator=(const RawFluid&) = delete;
  bool ready() const { return ready_; }
  gpu::Image Output() const { return ReadRawTarget(output_); }

  void Frame() {
    glViewport(0, 0, kWidth, kHeight);
    RawQuadPass(scene_, quad_, blit_, "TEXTURE_DIFFUSE", picture_);  // the camera's rendering
    Pass(kMotion, sim_[kMotionVec], {{"LAST_FRAME", Tex(kLast)}, {"CUR_FRAME", scene_.colour}});
    Pass(kForce, Sim(vel_[1]), {{"MOTION_VECTOR", Tex(kMotionVec)}, {"FORCE_TARGET", Tex(vel_[0])}});
    std::swap(vel_[0], vel_[1]);
    Use(kDye);
    glUniform1f(At(kDye, "DYE_DIFFICULTY"), 0.6f);
    Pass(kDye, dye_[col_[1]],
         {{"MOTION_VECTOR", Tex(kMotionVec)},
          {"CUR_FRAME", scene_.colour},
          {"CUR_COLOR", dye_[col_[0]].colour}});
    std::swap(col_[0], col_[1]);
    Pass(kCurl, sim_[kCurlField], {{"VELOCITY", Tex(vel_[0])}});
    Pass(kVorticity, Sim(vel_[1]), {{"VELOCITY", Tex(vel_[0])}, {"CURL", Tex(kCurlField)}});
    std::swap(vel_[0], vel_[1]);
    Pass(kDivergence, sim_[kDivergenceField], {{"VELOCITY", Tex(vel_[0])}});
    Pass(kClearPressure, Sim(pres_[1]), {{"PRESSURE", Tex(pres_[0])}});
    std::swap(pres_[0], pres_[1]);
    for (int i = 0; i < 20; ++i) {
      Pass(kPressure, Sim(pres_[1]), {{"PRESSURE", Tex(pres_[0])}, {"DIVERGENCE", Tex(kDivergenceField)}});
      std::swap(pres_[0], pres_[1]);
    }
    Pass(kPressureForce, Sim(vel_[1]), {{"PRESSURE", Tex(pres_[0])}, {"VELOCITY", Tex(vel_[0])}});
    std::swap(vel_[0], vel_[1]);
    Advection(1.0f / kSimW, 1.0f / kSimH, 0.02f, kMin, kMax);
    Pass(kAdvection, Sim(vel_[1]), {{"VELOCITY", Tex(vel_[0])}, {"ADVECT_SOURCE", Tex(vel_[0])}});
    std::swap(vel_[0], vel_[1]);
    Advection(1.0f / kVisW, 1.0f / kVisH, 1.0f, 0.0f, 1.0f);
    Pass(kAdvection, dye_[col_[1]], {{"VELOCITY", Tex(vel_[0])}, {"ADVECT_SOURCE", dye_[col_[0]].colour}});
    std::swap(col_[0], col_[1]);
    Pass(kCopy, sim_[kLast], {{"CUR_FRAME", scene_.colour}});
    Pass(kBlend, dye_[col_[1]], {{"COLOR", dye_[col_[0]].colour}, {"CUR_FRAME", scene_.colour}});
    std::swap(col_[0], col_[1]);
    // The display: the scene, then the dye over it by its alpha, the target's alpha kept.
    Begin(output_, {0, 0, 0, 1});
    Draw(kCopy, {{"CUR_FRAME", scene_.colour}});
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    Draw(kDisplay, {{"COLOR", dye_[col_[0]].colour}});
    glDisable(GL_BLEND);
    glFinish();
  }

 private:
  enum Program {
    kMotion,
    kForce,
    kDye,
    kCurl,
    kVorticity,
    kDivergence,
    kClearPressure,
    kPressure,
    kPressureForce,
    kAdvection,
    kCopy,
    kBlend,
    kDisplay,
    kPrograms
  };
  // The simulation targets: the velocity and pressure pairs at 0..3, then the single fields.
  enum Field { kCurlField = 4, kDivergenceField, kLast, kMotionVec };

  static RawTarget HalfTarget(int width, int height) {
    RawTarget target = MakeRawTarget(width, height);
    glBindTexture(GL_TEXTURE_2D, target.colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width, height, 0, GL_RGBA, GL_HALF_FLOAT, nullptr);
    return target;
  }
  GLuint Tex(std::size_t index) const { return sim_[index].colour; }
  const RawTarget& Sim(std::size_t index) const { return sim_[index]; }
  GLint At(Program program, const char* name) const { return glGetUniformLocation(programs_[program], name); }
  void Use(Program program) { glUseProgram(programs_[program]); }

  void SetConstants() {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int p = 0; p < kPrograms; ++p) {
      Use(static_cast<Program>(p));
      glUniformMatrix4fv(At(static_cast<Program>(p), "MATRIX_MVP"), 1, GL_FALSE, identity);
      glUniform1f(At(static_cast<Program>(p), "FLOAT_MIN"), kMin);
      glUniform1f(At(static_cast<Program>(p), "FLOAT_MAX"), kMax);
      glUniform2f(At(static_cast<Program>(p), "TEXEL_SIZE"), 1.0f / kSimW, 1.0f / kSimH);
    }
    Use(kForce);
    glUniform1f(At(kForce, "MV_FORCE_SCALE"), 100.0f);
    glUniform2f(At(kForce, "WIND_FIELD"), 0, 0);
    Use(kDye);
    glUniform1f(At(kDye, "COLOR_MODE"), 0);
    glUniform3f(At(kDye, "FLUID_COLOR"), 1.0f, 100.0f / 255, 0);
    Use(kVorticity);
    glUniform1f(At(kVorticity, "CURL_CONFIG"), 80);
    glUniform1f(At(kVorticity, "TIME_STEP"), kTimeStep);
    Use(kClearPressure);
    glUniform1f(At(kClearPressure, "PRESSURE_CONFIG"), 0.8f);
    Use(kAdvection);
    glUniform1f(At(kAdvection, "TIME_STEP"), kTimeStep);
    glUniform1f(At(kAdvection, "VEL_FLOAT_MIN"), kMin);
    glUniform1f(At(kAdvection, "VEL_FLOAT_MAX"), kMax);
    glUniform3f(At(kAdvection, "SRC_PHASE_1"), 1.0f, 100.0f / 255, 0);
    glUniform3f(At(kAdvection, "SRC_PHASE_2"), 1.0f, 0, 0);
    glUniform3f(At(kAdvection, "SRC_PHASE_3"), 0, 0, 0);
    Use(kBlend);
    glUniform1f(At(kBlend, "BLEND_MODE"), 1);
  }
  void Advection(float texelX, float texelY, float dissipation, float low, float high) {
    Use(kAdvection);
    glUniform2f(At(kAdvection, "TEXEL_SIZE"), texelX, texelY);
    glUniform1f(At(kAdvection, "DISSIPATION"), dissipation);
    glUniform1f(At(kAdvection, "SRC_FLOAT_MIN"), low);
    glUniform1f(At(kAdvection, "SRC_FLOAT_MAX"), high);
    glUniform1f(At(kAdvection, "SRC_MULTI_PHASE"), 0);
  }
  void Begin(const RawTarget& target, std::array<float, 4> clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void Draw(Program program, std::initializer_list<std::pair<const char*, GLuint>> textures) {
    Use(program);
    GLint unit = 0;
    for (const auto& [name, texture] : textures) {
      glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
      glBindTexture(GL_TEXTURE_2D, texture);
      glUniform1i(At(program, name), unit++);
    }
    glBindVertexArray(quad_.vao);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  void Pass(Program program, const RawTarget& target,
            std::initializer_list<std::pair<const char*, GLuint>> textures) {
    Begin(target, {0, 0, 0, 0});
    Draw(program, textures);
  }

  RawGlesContext context_;  // first: current while the rest is made
  GLuint blit_ = 0, picture_ = 0;
  std::array<GLuint, kPrograms> programs_{};
  RawTarget scene_, output_;
  std::array<RawTarget, 8> sim_;
  std::array<RawTarget, 2> dye_;
  std::size_t vel_[2] = {0, 1}, pres_[2] = {2, 3}, col_[2] = {0, 1};
  RawQuad quad_;
  bool ready_ = false;
};

void BM_Fluid_SamePicture(benchmark::State& state) {
  CompareWithRaw<EnginePostEffect<kFluid, kWidth, kHeight>, RawFluid>(state, kFluid);
}
void BM_Fluid_Engine(benchmark::State& state) {
  EngineFrames<EnginePostEffect<kFluid, kWidth, kHeight>>(state);
}
void BM_Fluid_RawGles(benchmark::State& state) {
  RunRawFrames<RawFluid>(state);
}

BENCHMARK(BM_Fluid_SamePicture)->Iterations(1);
BENCHMARK(BM_Fluid_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Fluid_RawGles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace glimmora::bench
