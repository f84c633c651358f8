#pragma once
// The raw side of the multi-pass post-effect benchmarks: in a GLES context of its own, the picture
// drawn into a scratch target (the camera's rendering), copied to Original, then passes described as
// data, each a material (compiled with the device's shader assembler) drawn into one of the
// program's targets or the output, with its textures (the scene, Original, a table image or an
// earlier target) and its uniforms set before the draw, as the engine's post-effect chain does.
// Targets may be a fraction of the frame (rounded, at least 1 x 1) and of another pixel format; the
// scene may carry a second colour attachment drawn by a material over the picture (the data a camera
// renders beside its colours).
#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/gpu/image.h"
#include "platform/gpu/path_resolver.h"
#include "post_effect_frame.h"
#include "raw_gles.h"

namespace glimmora::bench {

struct RawPassSpec {
  // What a texture input is: the scene, Original, a table (RawTable(i)) or a target (its index).
  static constexpr int kScene = -1, kOriginal = -2, kSceneData = -3;
  static constexpr int RawTable(int index) { return -100 - index; }

  int material = 0;  // index into RawPassesSpec::materials
  int target = 0;    // index into the targets; RawPassesSpec::targets.size(): the output
  std::vector<std::pair<std::string, int>> textures;
  std::vector<std::pair<std::string, std::vector<float>>> uniforms;  // one to four components
};

struct RawPassesSpec {
  std::vector<std::string> materials;
  std::vector<std::pair<std::string, GLint>> tables;  // image path (through the file service), filter
  std::vector<GLint> targets;                         // the filter of each scratch target's colour
  std::vector<RawPassSpec> passes;
};

// What some programs add: their targets' sizes and formats, and the scene's data beside its colours.
struct RawTargetsSpec {
  std::vector<float> scales;               // per target, a fraction of the frame (none: 1)
  std::vector<std::pair<int, int>> sizes;  // per target, a size in pixels instead (none, or 0 x 0: the scale)
  std::vector<GLenum> formats;             // per target, a sized colour format (none: GL_RGBA8)
  std::string sceneData;                   // a material drawn over the picture into both attachments
  std::vector<std::pair<std::string, std::vector<float>>> sceneDataUniforms;  // its material's values
  std::vector<GLint> wraps;  // per target, both wraps (none: clamped to the edge)
};

class RawPasses {
 public:
  RawPasses(int width, int height, const char* blit, RawPassesSpec spec, RawTargetsSpec targets = {})
      : width_(width), height_(height), spec_(std::move(spec)), targetsSpec_(std::move(targets)) {
    if (!context_.ready()) return;
    blit_ = RawProgram(blit, gpu::CurrentRuntimePathResolver());
    if (!blit_) return;
    for (const std::string& material : spec_.materials) {
      programs_.push_back(RawProgram(material, gpu::CurrentRuntimePathResolver()));
      if (!programs_.back()) return;
    }
    const gpu::PathResolver resolve = gpu::CurrentRuntimePathResolver();
    for (const auto& [path, filter] : spec_.tables) {
      const auto image = gpu::LoadImageFile(resolve(path));
      if (!image) return;
      std::vector<std::uint8_t> rgba;
      for (std::size_t i = 0; i < image->pixels.size(); i += static_cast<std::size_t>(image->channels)) {
        for (int c = 0; c < 3; ++c)
          rgba.push_back(image->pixels[i + static_cast<std::size_t>(c % image->channels)]);
        rgba.push_back(image->channels == 4 ? image->pixels[i + 3] : 255);
      }
      tables_.push_back(RawTexture(image->width, image->height, rgba.data(), filter));
    }
    picture_ = RawTexture(width, height, BottomUp(PatternPicture(width, height), width, height).data());
    scene_ = MakeRawTarget(width, height);
    original_ = MakeRawTarget(width, height);
    if (!targetsSpec_.sceneData.empty()) {
      data_ = RawProgram(targetsSpec_.sceneData, gpu::CurrentRuntimePathResolver());
      if (!data_) return;
      sceneData_ = RawTexture(width, height, nullptr, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, sceneData_, 0);
      const GLenum both[2] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
      glDrawBuffers(2, both);
    }
    for (std::size_t i = 0; i < spec_.targets.size(); ++i) {
      const float scale = i < targetsSpec_.scales.size() ? targetsSpec_.scales[i] : 1.0f;
      int w = std::max(1, static_cast<int>(std::lround(width * scale)));
      int h = std::max(1, static_cast<int>(std::lround(height * scale)));
      if (i < targetsSpec_.sizes.size() && targetsSpec_.sizes[i].first > 0)
        std::tie(w, h) = targetsSpec_.sizes[i];
      targets_.push_back(MakeRawTarget(w, h));
      glBindTexture(GL_TEXTURE_2D, targets_.back().colour);
      if (i < targetsSpec_.formats.size() && targetsSpec_.formats[i] != GL_RGBA8) {
        const GLenum format = targetsSpec_.formats[i];
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), w, h, 0,
                     format == GL_R11F_G11F_B10F ? GL_RGB : GL_RGBA, GL_FLOAT, nullptr);
      }
      if (i < targetsSpec_.wraps.size()) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, targetsSpec_.wraps[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, targetsSpec_.wraps[i]);
      }
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, spec_.targets[i]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, spec_.targets[i]);
    }
    targets_.push_back(MakeRawTarget(width, height));  // the output
    quad_ = MakeRawQuad();
    ready_ = true;
  }
  ~RawPasses() {
    if (!context_.MakeCurrent()) return;
    for (const RawTarget& t : targets_) DeleteRawTarget(t);
    DeleteRawTarget(scene_);
    DeleteRawTarget(original_);
    DeleteRawQuad(quad_);
    glDeleteTextures(1, &picture_);
    for (GLuint table : tables_) glDeleteTextures(1, &table);
    for (GLuint program : programs_) glDeleteProgram(program);
    glDeleteProgram(blit_);
    if (data_) glDeleteProgram(data_);
    if (sceneData_) glDeleteTextures(1, &sceneData_);
  }
  RawPasses(const RawPasses&) = delete;
  RawPasses& operator=(const RawPasses&) = delete;
  bool ready() const { return ready_; }
  gpu::Image Output() const { return ReadRawTarget(targets_.back()); }

  void Frame() {
    glViewport(0, 0, width_, height_);
    RawQuadPass(scene_, quad_, blit_, "TEXTURE_DIFFUSE", picture_);  // the camera's rendering
    if (data_) {  // the camera's data beside the picture, over it
      glBindFramebuffer(GL_FRAMEBUFFER, scene_.framebuffer);
      glUseProgram(data_);
      glUniformMatrix4fv(glGetUniformLocation(data_, "MATRIX_MVP"), 1, GL_FALSE, kIdentity);
      glUniformMatrix4fv(glGetUniformLocation(data_, "MATRIX_WORLD"), 1, GL_FALSE, kIdentity);
      SetUniforms(data_, targetsSpec_.sceneDataUniforms);
      glBindVertexArray(quad_.vao);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    RawQuadPass(original_, quad_, blit_, "TEXTURE_DIFFUSE", scene_.colour);  // Original
    const float* identity = kIdentity;
    for (const RawPassSpec& pass : spec_.passes) {
      const RawTarget& target = targets_[static_cast<std::size_t>(pass.target)];
      const GLuint program = programs_[static_cast<std::size_t>(pass.material)];
      glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
      glViewport(0, 0, target.width, target.height);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
      glUseProgram(program);
      glUniformMatrix4fv(glGetUniformLocation(program, "MATRIX_MVP"), 1, GL_FALSE, identity);
      for (std::size_t i = 0; i < pass.textures.size(); ++i) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, TextureOf(pass.textures[i].second));
        glUniform1i(glGetUniformLocation(program, pass.textures[i].first.c_str()), static_cast<GLint>(i));
      }
      SetUniforms(program, pass.uniforms);
      glBindVertexArray(quad_.vao);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glFinish();
  }

 private:
  static void SetUniforms(GLuint program,
                          const std::vector<std::pair<std::string, std::vector<float>>>& uniforms) {
    for (const auto& [name, value] : uniforms) {
      const GLint at = glGetUniformLocation(program, name.c_str());
      if (value.size() == 4)
        glUniform4f(at, value[0], value[1], value[2], value[3]);
      else if (value.size() == 3)
        glUniform3f(at, value[0], value[1], value[2]);
      else if (value.size() == 2)
        glUniform2f(at, value[0], value[1]);
      else
        glUniform1f(at, value[0]);
    }
  }
  GLuint TextureOf(int source) const {
    if (source == RawPassSpec::kScene) return scene_.colour;
    if (source == RawPassSpec::kOriginal) return original_.colour;
    if (source == RawPassSpec::kSceneData) return sceneData_;
    if (source <= RawPassSpec::RawTable(0))
      return tables_[static_cast<std::size_t>(RawPassSpec::RawTable(0) - source)];
    return targets_[static_cast<std::size_t>(source)].colour;
  }

  static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  RawGlesContext context_;  // first: current while the rest is made
  int width_, height_;
  RawPassesSpec spec_;
  RawTargetsSpec targetsSpec_;
  GLuint blit_ = 0, picture_ = 0, data_ = 0, sceneData_ = 0;
  std::vector<GLuint> programs_, tables_;
  RawTarget scene_, original_;
  std::vector<RawTarget> targets_;
  RawQuad quad_;
  bool ready_ = false;
};

}  // namespace glimmora::bench
