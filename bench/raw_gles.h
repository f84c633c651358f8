#pragma once
// The plain-GLES side of the benchmarks that set an engine frame beside a program doing the same GPU
// work by hand: a context of its own, and programs compiled from the same shader sources the device
// assembles from a material file.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/gpu/gles_device_state.h"
#include "platform/gpu/material_source.h"
#include "platform/gpu/path_resolver.h"
#include "platform/material_text/material_definition.h"

namespace glimmora::bench {

// A surfaceless OpenGL ES 3 context, current from its making (again after MakeCurrent) and
// destroyed with the object; ready() says whether it could be made.
class RawGlesContext {
 public:
  RawGlesContext() {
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
    ready_ = context_ != EGL_NO_CONTEXT && MakeCurrent();
  }
  ~RawGlesContext() {
    if (context_ == EGL_NO_CONTEXT) return;
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  RawGlesContext(const RawGlesContext&) = delete;
  RawGlesContext& operator=(const RawGlesContext&) = delete;

  bool ready() const { return ready_; }
  bool MakeCurrent() const {
    return context_ != EGL_NO_CONTEXT && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
  }

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
  bool ready_ = false;
};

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

// The linked program of a material file's first define, from the sources the device assembles
// (includes without a prefix resolved beside the material, as the device resolves them), with the
// device's attribute locations; 0 where it does not read, compile or link.
inline GLuint RawProgram(const std::string& materialPath,
                         const gpu::PathResolver& resolver = gpu::FileServicePathResolver()) {
  std::ifstream file(resolver(materialPath));
  std::stringstream text;
  text << file.rdbuf();
  const auto definition = material_text::ParseMaterial(text.str(), materialPath);
  if (!definition || definition->defines.empty()) return 0;
  const gpu::PathResolver beside = [&resolver, &materialPath](std::string_view include) {
    return gpu::ResolveBeside(resolver, include, materialPath);
  };
  const auto sources =
      gpu::AssembleShaderSources(*definition, definition->defines.front(), beside, materialPath);
  if (!sources) return 0;
  const GLuint vertex = RawShader(GL_VERTEX_SHADER, sources->vertex);
  const GLuint fragment = RawShader(GL_FRAGMENT_SHADER, sources->fragment);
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

}  // namespace glimmora::bench
