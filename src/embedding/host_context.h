#pragma once
// The host's EGL context made current for the length of one call into the runtime, and what was
// current before put back afterwards. Without handles it does nothing: the host keeps its context
// current itself.
#include <optional>

#include "glimmora/glimmora.h"

namespace glimmora::embedding {

class HostContextScope {
 public:
  explicit HostContextScope(const std::optional<EglHandles>& handles);
  ~HostContextScope();
  HostContextScope(const HostContextScope&) = delete;
  HostContextScope& operator=(const HostContextScope&) = delete;

 private:
  bool switched_ = false;
  void* host_ = nullptr;  // the host's display
  void* display_ = nullptr;
  void* draw_ = nullptr;
  void* read_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace glimmora::embedding
