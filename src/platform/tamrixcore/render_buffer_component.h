#pragma once
// RenderBufferComponent: buffers what the particles of its node draw between StartBuffer and
// StopBuffer, so that a painted stroke can be shown again over its span of video time. It counts the
// buffered spans; what a span holds is the render side's.
#include <memory>

#include "platform/tamrixcore/component.h"

namespace glimmora::tamrixcore {

class RenderBufferComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit RenderBufferComponent(const std::shared_ptr<Node>& host) : IComponent(CT_RENDER_BUFFER, host) {}
  // Starting while a buffer runs does nothing; stopping ends the span.
  void StartBuffer();
  void StopBuffer();
  bool isBuffering() const { return buffering_; }
  int BufferedSpans() const { return spans_; }

 private:
  bool buffering_ = false;
  int spans_ = 0;
};

}  // namespace glimmora::tamrixcore
