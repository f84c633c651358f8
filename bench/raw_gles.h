#pragma once
// The plain-GLES side of the benchmarks that set an engine frame beside a program doing the same GPU
// work by hand: a context of its own, and programs compiled from the same shader sources the device
// assembles from a material file.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gpu/gles_device_state.h"
#include "platform/gpu/image.h"
#include "platform/gpu/material_source.h"
#include "platform/gpu/path_resolver.h"
#include "platform/material_text/material_definition.h"
#include "raw_egl_context.h"

namespace glimmora::bench {

// A compiled shader, or 0.
inline GLuint RawShader(GLenum kind, const std::string& source) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The linked program of two shader sources, with the device's attribute locations; 0 where either
// does not compile or the two do not link.
inline GLuint RawLink(const std::string& vertexSource, const std::string& fragmentSource) {
  const GLuint vertex = RawShader(GL_VERTEX_SHADER, vertexSource);
  const GLuint fragment = RawShader(GL_FRAGMENT_SHADER, fragmentSource);
  if (!vertex || !fragment) {
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glBindAttribLocation(program, gpu::kAttributePosition, "ATTRIBUTE_POSITION");
  glBindAttribLocation(program, gpu::kAttributeTexcoord0, "ATTRIBUTE_TEXCOORD0");
  glBindAttribLocation(program, gpu::kAttributeColor0, "ATTRIBUTE_COLOR0");
  glBindAttribLocation(program, gpu::kAttributeNormal, "ATTRIBUTE_NORMAL");
  glBindAttribLocation(program, gpu::kAttributeTexcoord2, "ATTRIBUTE_TEXCOORD2");
  glLinkProgram(program);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) glDeleteProgram(program);
  return ok ? program : 0;
}

// The linked program of a material file's first define, from the sources the device assembles
// (includes without a prefix resolved beside the material, as the device resolves them), with the
// device's attribute locations; 0 where it does not read, compile or link.
inline GLuint RawProgram(const std::string& materialPath,
                         const gpu::PathResolver& resolver = gpu::CurrentRuntimePathResolver()) {
  std::ifstream file(resolver(materialPath));
  std::stringstream text;
  text << file.rdbuf();
  const auto definition = material_text::ParseMaterial(text.str(), materialPath);
  if (!definition || definition->defines.empty()) return 0;
  const gpu::PathResolver beside = [&resolver, &materialPath](std::string_view include) {
    return gpu::ResolveBeside(resolver, include, materialPath);
  };
  const auto sources = gpu::AssembleShaderSources(*definition, definition->defines.front(), beside,
                                                  materialPath, gpu::CurrentRuntimeServices());
  if (!sources) return 0;
  return RawLink(sources->vertex, sources->fragment);
}

// A 2D RGBA8 texture clamped at its edges (`pixels` may be null).
inline GLuint RawTexture(int width, int height, const void* pixels, GLint filter = GL_LINEAR) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

// RGBA rows reversed: a picture the engine's picture quad shows with its first row at the top of the
// view (v = 1), as a raw texture must hold it to show the same.
inline std::vector<std::uint8_t> BottomUp(std::vector<std::uint8_t> pixels, int width, int height) {
  const size_t row = static_cast<size_t>(width) * 4;
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
  return pixels;
}

// A frame buffer drawing into a colour texture of its own, with a depth-stencil buffer if asked.
struct RawTarget {
  GLuint framebuffer = 0, colour = 0, depth = 0;
  int width = 0, height = 0;
};

inline RawTarget MakeRawTarget(int width, int height, bool depth = false) {
  RawTarget t;
  t.width = width;
  t.height = height;
  t.colour = RawTexture(width, height, nullptr);
  glGenFramebuffers(1, &t.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
  if (depth) {
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  }
  return t;
}

// The target's colour read back, rows from the top.
inline gpu::Image ReadRawTarget(const RawTarget& t) {
  gpu::Image image = gpu::MakeImage(t.width, t.height, 4);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  const size_t row = static_cast<size_t>(t.width) * 4;
  for (int top = 0, bottom = t.height - 1; top < bottom; ++top, --bottom)
    std::swap_ranges(image.at(0, top), image.at(0, top) + row, image.at(0, bottom));
  return image;
}

inline void DeleteRawTarget(const RawTarget& t) {
  glDeleteFramebuffers(1, &t.framebuffer);
  glDeleteTextures(1, &t.colour);
  glDeleteRenderbuffers(1, &t.depth);
}

// The engine's full-screen quad (positions and texture coordinates, a strip of two triangles, the top
// row sampling v = 1), with the constant attributes the materials read beside it.
struct RawQuad {
  GLuint vao = 0, vbo = 0;
};

inline RawQuad MakeRawQuad() {
  RawQuad q;
  const float quad[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, -1, 1, 0, 0, 1, 1, 1, 0, 1, 1};
  glGenVertexArrays(1, &q.vao);
  glBindVertexArray(q.vao);
  glGenBuffers(1, &q.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, q.vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(gpu::kAttributePosition);
  glVertexAttribPointer(gpu::kAttributePosition, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
  glEnableVertexAttribArray(gpu::kAttributeTexcoord0);
  glVertexAttribPointer(gpu::kAttributeTexcoord0, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float),
                        reinterpret_cast<void*>(3 * sizeof(float)));
  glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
  glVertexAttrib3f(gpu::kAttributeNormal, 0, 0, 1);
  glVertexAttrib2f(gpu::kAttributeTexcoord2, 0, 0);
  return q;
}

inline void DeleteRawQuad(const RawQuad& q) {
  glDeleteBuffers(1, &q.vbo);
  glDeleteVertexArrays(1, &q.vao);
}

// Clears the target and draws the quad with the program (identity matrices) over `input`, bound to
// the program's sampler `sampler` on unit 0.
inline void RawQuadPass(const RawTarget& target, const RawQuad& quad, GLuint program, const char* sampler,
                        GLuint input) {
  glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | (target.depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
  glUseProgram(program);
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  glUniformMatrix4fv(glGetUniformLocation(program, "MATRIX_MVP"), 1, GL_FALSE, identity);
  glUniformMatrix4fv(glGetUniformLocation(program, "MATRIX_WORLD"), 1, GL_FALSE, identity);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, input);
  glUniform1i(glGetUniformLocation(program, sampler), 0);
  glBindVertexArray(quad.vao);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace glimmora::bench
