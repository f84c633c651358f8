#pragma once
// The raw side of the multi-pass post-effect benchmarks: in a GLES context of its own, the picture
// drawn into a scratch target (the camera's rendering), copied to Original, then passes described as
// data, each a material (compiled with the device's shader assembler) drawn into one of the
// program's targets or the output, with its textures (the scene, Original, a table image or an
// earlier target) and its uniforms set before the draw, as the engine's post-effect chain does.
#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/gpu/image.h"
#include "platform/gpu/path_resolver.h"
#include "post_effect_frame.h"
#include "raw_gles.h"

namespace glimmora::bench {

struct RawPassSpec {
  // What a texture input is: the scene, Original, a table (RawTable(i)) or a target (its index).
  static constexpr int kScene = -1, kOriginal = -2;
  static constexpr int RawTable(int index) { return -100 - index; }

  int material = 0;  // index into RawPassesSpec::materials
  int target = 0;    // index into the targets; RawPassesSpec::targets.size(): the output
  std::vector<std::pair<std::string, int>> textures;
  std::vector<std::pair<std::string, std::vector<float>>> uniforms;  // one or two components
};

struct RawPassesSpec {
  std::vector<std::string> materials;
  std::vector<std::pair<std::string, GLint>> tables;  // image path (through the file service), filter
  std::vector<GLint> targets;                         // the filter of each scratch target's colour
  std::vector<RawPassSpec> passes;
};

class RawPasses {
 public:
  RawPasses(int width, int height, const char* blit, RawPassesSpec spec)
      : width_(width), height_(height), spec_(std::move(spec)) {
    if (!context_.ready()) return;
    blit_ = RawProgram(blit, gpu::FileServicePathResolver());
    if (!blit_) return;
    for (const std::string& material : spec_.materials) {
      programs_.push_back(RawProgram(material, gpu::FileServicePathResolver()));
      if (!programs_.back()) return;
    }
    const gpu::PathResolver resolve = gpu::FileServicePathResolver();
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
    for (GLint filter : spec_.targets) {
      targets_.push_back(MakeRawTarget(width, height));
      glBindTexture(GL_TEXTURE_2D, targets_.back().colour);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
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
  }
  RawPasses(const RawPasses&) = delete;
  RawPasses& operator=(const RawPasses&) = delete;
  bool ready() const { return ready_; }
  gpu::Image Output() const { return ReadRawTarget(targets_.back()); }

  void Frame() {
    glViewport(0, 0, width_, height_);
    RawQuadPass(scene_, quad_, blit_, "TEXTURE_DIFFUSE", picture_);          // the camera's rendering
    RawQuadPass(original_, quad_, blit_, "TEXTURE_DIFFUSE", scene_.colour);  // Original
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const RawPassSpec& pass : spec_.passes) {
      const RawTarget& target = targets_[static_cast<std::size_t>(pass.target)];
      const GLuint program = programs_[static_cast<std::size_t>(pass.material)];
      glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
      glUseProgram(program);
      glUniformMatrix4fv(glGetUniformLocation(program, "MATRIX_MVP"), 1, GL_FALSE, identity);
      for (std::size_t i = 0; i < pass.textures.size(); ++i) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        glBindTexture(GL_TEXTURE_2D, TextureOf(pass.textures[i].second));
        glUniform1i(glGetUniformLocation(program, pass.textures[i].first.c_str()), static_cast<GLint>(i));
      }
      for (const auto& [name, value] : pass.uniforms) {
        const GLint at = glGetUniformLocation(program, name.c_str());
        if (value.size() == 2)
          glUniform2f(at, value[0], value[1]);
        else
          glUniform1f(at, value[0]);
      }
      glBindVertexArray(quad_.vao);
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glFinish();
  }

 private:
  GLuint TextureOf(int source) const {
    if (source == RawPassSpec::kScene) return scene_.colour;
    if (source == RawPassSpec::kOriginal) return original_.colour;
    if (source <= RawPassSpec::RawTable(0))
      return tables_[static_cast<std::size_t>(RawPassSpec::RawTable(0) - source)];
    return targets_[static_cast<std::size_t>(source)].colour;
  }

  RawGlesContext context_;  // first: current while the rest is made
  int width_, height_;
  RawPassesSpec spec_;
  GLuint blit_ = 0, picture_ = 0;
  std::vector<GLuint> programs_, tables_;
  RawTarget scene_, original_;
  std::vector<RawTarget> targets_;
  RawQuad quad_;
  bool ready_ = false;
};

}  // namespace glimmora::bench
