#pragma once
// The raw side of the one-pass post-effect benchmarks: in a GLES context of its own, the picture drawn
// into a scratch target (the camera's rendering), copied to Original, then the one pass of a material
// into the output, as the engine's post-effect chain does for an effect of one pass.
#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <array>
#include <functional>
#include <utility>

#include "platform/gpu/path_resolver.h"
#include "post_effect_frame.h"
#include "raw_gles.h"

namespace glimmora::bench {

// The picture (PatternPicture, drawn with `blit`), Original and the one pass of `material`; `uniforms` writes
// the pass's uniforms and `around` wraps the pass (the wrap switch), given the scene texture. Materials are
// found through the current runtime's file service.
class RawOnePass {
 public:
  using Uniforms = std::function<void(GLuint program)>;
  using Around = std::function<void(GLuint scene, bool before)>;

  RawOnePass(int width, int height, const char* blit, const char* material, const char* sampler,
             Uniforms uniforms, Around around = {})
      : width_(width),
        height_(height),
        sampler_(sampler),
        uniforms_(std::move(uniforms)),
        around_(std::move(around)) {
    if (!context_.ready()) return;
    blit_ = RawProgram(blit, gpu::CurrentRuntimePathResolver());
    pass_ = RawProgram(material, gpu::CurrentRuntimePathResolver());
    if (!blit_ || !pass_) return;
    picture_ = RawTexture(width, height, PatternPicture(width, height).data());
    for (int i = 0; i < 3; ++i) targets_[i] = MakeRawTarget(width, height);  // scene, Original, output
    quad_ = MakeRawQuad();
    ready_ = true;
  }
  ~RawOnePass() {
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : targets_) DeleteRawTarget(t);
    glDeleteTextures(1, &picture_);
    DeleteRawQuad(quad_);
    glDeleteProgram(blit_);
    glDeleteProgram(pass_);
  }
  RawOnePass(const RawOnePass&) = delete;
  RawOnePass& operator=(const RawOnePass&) = delete;
  bool ready() const { return ready_; }

  void Frame() {
    glViewport(0, 0, width_, height_);
    RawQuadPass(targets_[0], quad_, blit_, "TEXTURE_DIFFUSE", picture_);            // the camera's rendering
    RawQuadPass(targets_[1], quad_, blit_, "TEXTURE_DIFFUSE", targets_[0].colour);  // Original
    if (around_) around_(targets_[0].colour, true);
    glUseProgram(pass_);
    glUniform1f(glGetUniformLocation(pass_, "POST_EFFECT_ALPHA"), 1.0f);
    uniforms_(pass_);
    RawQuadPass(targets_[2], quad_, pass_, sampler_, targets_[0].colour);
    if (around_) around_(targets_[0].colour, false);
    glFinish();
  }

 private:
  RawGlesContext context_;  // first: current while the rest is made
  int width_, height_;
  const char* sampler_;
  Uniforms uniforms_;
  Around around_;
  GLuint blit_ = 0, pass_ = 0, picture_ = 0;
  RawQuad quad_;
  std::array<RawTarget, 3> targets_{};
  bool ready_ = false;
};

}  // namespace glimmora::bench
