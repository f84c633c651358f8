/*
 * Builds a windowless OpenGL ES context through a fixed chain of EGL calls: display,
 * initialisation, API, config, context, make current. Each step needs the result of the one
 * before, and the first that fails ends the chain with a null answer. Once wrapped, the context
 * belongs to the object, whose destructor releases it.
 */
#include "platform/gpu/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <string>

#include "platform/corelib/log.h"

namespace glimmora::gpu {
namespace {
void LogEglError(const char* what) {
  char code[16];
  // eglGetError answers the error of the last EGL call and resets it, so it has to be read before
  // another EGL call is made.
  std::snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
  corelib::LogError(std::string("EGL: ") + what + " failed (error " + code + ")");
}
}  // namespace

std::unique_ptr<EglContext> EglContext::CreateHeadless() {
  auto get_platform_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!get_platform_display) {
    corelib::LogError("EGL: eglGetPlatformDisplayEXT is not available");
    return nullptr;
  }
  EGLDisplay display = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    LogEglError("eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA)");
    return nullptr;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    LogEglError("eglInitialize");
    return nullptr;
  }
  // The bound API is state of the calling thread and decides which kind of context
  // eglCreateContext makes, so it is set before that call.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    LogEglError("eglBindAPI");
    eglTerminate(display);
    return nullptr;
  }
  // Surfaceless configs are pbuffer-only: without EGL_SURFACE_TYPE the default (window) finds none.
  const EGLint config_attributes[] = {EGL_SURFACE_TYPE,
                                      EGL_PBUFFER_BIT,
                                      EGL_RENDERABLE_TYPE,
                                      EGL_OPENGL_ES3_BIT,
                                      EGL_RED_SIZE,
                                      8,
                                      EGL_GREEN_SIZE,
                                      8,
                                      EGL_BLUE_SIZE,
                                      8,
                                      EGL_ALPHA_SIZE,
                                      8,
                                      EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig also succeeds when nothing matches, with a count of 0, so the count is tested
  // as well.
  if (!eglChooseConfig(display, config_attributes, &config, 1, &count) || count < 1) {
    LogEglError("eglChooseConfig");
    eglTerminate(display);
    return nullptr;
  }
  const EGLint context_attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, context_attributes);
  if (context == EGL_NO_CONTEXT) {
    LogEglError("eglCreateContext");
    eglTerminate(display);
    return nullptr;
  }
  std::unique_ptr<EglContext> out(new EglContext());
  out->display_ = display;
  out->context_ = context;
  // The object already owns the context here, so a failure destroys it through the destructor.
  if (!out->MakeCurrent()) return nullptr;
  return out;
}

EglContext::~EglContext() {
  if (!display_) return;
  // eglDestroyContext only marks a context that is still current, so it is released first. Another
  // context current on this thread is left alone.
  if (eglGetCurrentContext() == context_)
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  // The display is not terminated: the surfaceless display is one per process and other contexts
  // (a host's, another device's) may still live on it.
}

bool EglContext::MakeCurrent() {
  if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
    LogEglError("eglMakeCurrent");
    return false;
  }
  return true;
}

bool EglContext::HasCurrentContext() {
  // Asks about the calling thread only; a host's context counts as well as one made here.
  return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

}  // namespace glimmora::gpu
