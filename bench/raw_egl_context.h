#pragma once
// The raw side's own EGL context, for the benchmarks that time the engine beside a raw GLES program
// (those of the host API alone included: this header needs EGL and nothing of the runtime).
#include <EGL/egl.h>
#include <EGL/eglext.h>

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

}  // namespace glimmora::bench
