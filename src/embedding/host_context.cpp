/*
 * Records the calling thread's EGL binding before switching to the host's, and lets switched_ tell
 * the destructor whether there is anything to undo.
 */
#include "embedding/host_context.h"

#include <EGL/egl.h>

#include "platform/corelib/log.h"

namespace glimmora::embedding {

HostContextScope::HostContextScope(const std::optional<EglHandles>& handles) {
  if (!handles || !handles->display || !handles->context) return;
  // With the host's context already current, switched_ stays false and the destructor leaves the
  // binding alone.
  if (eglGetCurrentContext() == static_cast<EGLContext>(handles->context)) return;
  host_ = handles->display;
  display_ = eglGetCurrentDisplay();
  draw_ = eglGetCurrentSurface(EGL_DRAW);
  read_ = eglGetCurrentSurface(EGL_READ);
  context_ = eglGetCurrentContext();
  auto surface = static_cast<EGLSurface>(handles->surface);
  switched_ = eglMakeCurrent(static_cast<EGLDisplay>(handles->display), surface, surface,
                             static_cast<EGLContext>(handles->context)) == EGL_TRUE;
  if (!switched_)
    corelib::LogError("the host's EGL context cannot be made current (EGL error " +
                      std::to_string(eglGetError()) + ")");
}

HostContextScope::~HostContextScope() {
  if (!switched_) return;
  // If no context was current before, there is no saved display to pass, so the host's own display
  // is used to release its context.
  if (display_ && context_)
    eglMakeCurrent(static_cast<EGLDisplay>(display_), static_cast<EGLSurface>(draw_),
                   static_cast<EGLSurface>(read_), static_cast<EGLContext>(context_));
  else
    eglMakeCurrent(static_cast<EGLDisplay>(host_), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace glimmora::embedding
