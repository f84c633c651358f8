#pragma once
// The contour extraction's passes issued by a raw GLES program, with programs of the effect's own
// materials: the eight smoothing passes, the two boundaries (four dilation or two erosion passes
// each), the four softening passes, the band, and the feather and glow stages when their widths are
// above 0, at half the output's size in four scratch targets, the last pass into the output at its
// size. The caller makes an EGL context current first.
#include <GLES3/gl3.h>

#include <algorithm>
#include <array>

#include "raw_gles.h"

namespace glimmora::bench {

struct ContourMoves {
  float blur = 0, inner = 0, outer = 0, glow = 0;
};

class RawContour {
 public:
  // The programs and the scratch targets for an output of width x height; false when a program does
  // not build.
  bool Make(int width, int height) {
    w_ = width / 2.0f;
    h_ = height / 2.0f;
    const char* folder = "comm:documents/contour_line/";
    const auto program = [&](const char* name) {
      return RawProgram(std::string(folder) + name + ".material");
    };
    gauss_ = program("gaussianblur");
    smooth1_ = program("contoursmooth1");
    smooth2_ = program("contoursmooth2");
    extract_ = program("contourextract");
    erode_ = program("erode");
    dilateX_ = program("dilate_circle_x");
    dilateY_ = program("dilate_circle_y");
    glow_ = program("glow");
    for (RawTarget& t : targets_) t = MakeRawTarget(static_cast<int>(w_ + 0.5f), static_cast<int>(h_ + 0.5f));
    return gauss_ && smooth1_ && smooth2_ && extract_ && erode_ && dilateX_ && dilateY_ && glow_;
  }
  void Delete() {
    for (const RawTarget& t : targets_) DeleteRawTarget(t);
    for (GLuint p : {gauss_, smooth1_, smooth2_, extract_, erode_, dilateX_, dilateY_, glow_})
      glDeleteProgram(p);
  }

  // The passes of one frame from the colour texture `scene` into `output`.
  void Draw(const RawQuad& quad, GLuint scene, const RawTarget& output, const ContourMoves& m) {
    quad_ = &quad;
    output_ = &output;
    const GLuint rt1 = 0, rt2 = 1, outRt = 2, maskRt = 3;
    const float tx = 1 / w_, ty = 1 / h_;
    // Smoothing.
    Gauss(scene, rt1, tx, 0, 1);
    Gauss(Colour(rt1), rt2, 0, ty, 1);
    Plain(smooth1_, Colour(rt2), rt1);
    Gauss(Colour(rt1), rt2, tx, 0, 1);
    Gauss(Colour(rt2), rt1, 0, ty, 1);
    Plain(smooth2_, Colour(rt1), rt2);
    Gauss(Colour(rt2), rt1, tx, 0, 1);
    Gauss(Colour(rt1), maskRt, 0, ty, 1);
    // The boundaries.
    Boundary(m.outer, outRt);
    Boundary(m.inner, maskRt);
    Gauss(Colour(outRt), rt1, tx, 0, 1);
    Gauss(Colour(rt1), outRt, 0, ty, 1);
    Gauss(Colour(maskRt), rt1, tx, 0, 1);
    Gauss(Colour(rt1), maskRt, 0, ty, 1);
    // The band, feather and glow.
    const float b = std::max(m.blur, 0.0f), g = std::max(m.glow, 0.0f);
    const bool feathered = b > 0 || g > 0;
    const GLuint last = feathered ? rt1 : kOutput;
    Begin(extract_, last);
    Texture(extract_, "TEXTURE_DIFFUSE_IN", 0, Colour(maskRt));
    Texture(extract_, "TEXTURE_DIFFUSE_OUT", 1, Colour(outRt));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (feathered) {
      const GLuint end = g > 0 ? rt1 : kOutput;
      Gauss(Colour(rt1), rt2, b / 3 * tx, 0, -1);
      Gauss(Colour(rt2), rt1, 0, b / 3 * ty, -1);
      Gauss(Colour(rt1), rt2, b / 10 * tx, 0, -1);
      Gauss(Colour(rt2), rt1, 0, b / 10 * ty, -1);
      Gauss(Colour(rt1), rt2, b / 10 * tx, 0, -1);
      Gauss(Colour(rt2), end, 0, b / 10 * ty, -1);
    }
    if (g > 0) {
      const float steps[] = {0.1f * g, 0.05f * g, 1}, widths[] = {3, 7, 3};
      for (int i = 0; i < 3; ++i) {
        Glow(Colour(rt1), rt2, steps[i] * tx, 0, widths[i]);
        Glow(Colour(rt2), i == 2 ? kOutput : rt1, 0, steps[i] * ty, widths[i]);
      }
    }
  }

 private:
  static constexpr GLuint kOutput = 4;

  GLuint Colour(GLuint target) const { return targets_[target].colour; }
  // Binds the target (the output at its own size, a scratch target at the working size), clears it
  // and takes the program with identity matrices.
  void Begin(GLuint program, GLuint into) {
    const RawTarget& t = into == kOutput ? *output_ : targets_[into];
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(0, 0, t.width, t.height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUniformMatrix4fv(glGetUniformLocation(program, "MATRIX_MVP"), 1, GL_FALSE, identity);
    glUniformMatrix4fv(glGetUniformLocation(program, "MATRIX_WORLD"), 1, GL_FALSE, identity);
    glBindVertexArray(quad_->vao);
  }
  static void Texture(GLuint program, const char* sampler, int unit, GLuint texture) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(glGetUniformLocation(program, sampler), unit);
  }
  void Plain(GLuint program, GLuint input, GLuint into) {
    Begin(program, into);
    Texture(program, "TEXTURE_DIFFUSE", 0, input);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  void Gauss(GLuint input, GLuint into, float x, float y, float flag) {
    Begin(gauss_, into);
    Texture(gauss_, "TEXTURE_DIFFUSE", 0, input);
    glUniform2f(glGetUniformLocation(gauss_, "GAUSSIAN_STEP"), x, y);
    glUniform1f(glGetUniformLocation(gauss_, "FLAG"), flag);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  void Stepped(GLuint program, const char* slot, GLuint input, GLuint into, float x, float y) {
    Begin(program, into);
    Texture(program, "TEXTURE_DIFFUSE", 0, input);
    glUniform2f(glGetUniformLocation(program, slot), x, y);
    glUniform2f(glGetUniformLocation(program, "INPUTSIZE"), w_, h_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  void Glow(GLuint input, GLuint into, float x, float y, float width) {
    Begin(glow_, into);
    Texture(glow_, "TEXTURE_DIFFUSE", 0, input);
    glUniform2f(glGetUniformLocation(glow_, "GAUSSIAN_STEP"), x, y);
    glUniform2f(glGetUniformLocation(glow_, "INPUTSIZE"), w_, h_);
    glUniform1f(glGetUniformLocation(glow_, "WIDTH"), width);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  }
  void Boundary(float move, GLuint into) {
    const GLuint rt1 = 0, rt2 = 1, maskRt = 3;
    if (move >= 0) {
      Stepped(dilateX_, "DILATE_STEP", Colour(maskRt), rt1, move / 5, 0);
      Stepped(dilateY_, "DILATE_STEP", Colour(rt1), rt2, 0, move / 5);
      Stepped(dilateX_, "DILATE_STEP", Colour(rt2), rt1, move, 0);
      Stepped(dilateY_, "DILATE_STEP", Colour(rt1), into, 0, move);
    } else {
      Stepped(erode_, "ERODE_STEP", Colour(maskRt), rt1, -10 * move, 0);
      Stepped(erode_, "ERODE_STEP", Colour(rt1), into, 0, -10 * move);
    }
  }

  float w_ = 1, h_ = 1;
  GLuint gauss_ = 0, smooth1_ = 0, smooth2_ = 0, extract_ = 0, erode_ = 0, dilateX_ = 0, dilateY_ = 0,
         glow_ = 0;
  std::array<RawTarget, 4> targets_{};  // Rt1, Rt2, outRt, maskRt
  const RawQuad* quad_ = nullptr;
  const RawTarget* output_ = nullptr;
};

}  // namespace glimmora::bench
