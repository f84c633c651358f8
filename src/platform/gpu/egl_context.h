#pragma once
// An OpenGL ES 3.0 context of its own over EGL, headless: the Mesa surfaceless platform, no display
// and no window; drawing goes into frame buffers. One per process is enough; each context lives on
// the thread that made it current.
#include <memory>

namespace glimmora::gpu {

class EglContext {
 public:
  // Logs and answers nothing when no display or context can be made.
  static std::unique_ptr<EglContext> CreateHeadless();
  ~EglContext();
  EglContext(const EglContext&) = delete;
  EglContext& operator=(const EglContext&) = delete;

  bool MakeCurrent();
  static bool HasCurrentContext();

 private:
  EglContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace glimmora::gpu
