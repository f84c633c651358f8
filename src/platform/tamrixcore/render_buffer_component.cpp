/*
 * Counts a span when a running buffer is stopped, so a stop without a start adds nothing: start,
 * start, stop, stop gives one span.
 */
#include "platform/tamrixcore/render_buffer_component.h"

#include "platform/tamrixcore/component_factory.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& RenderBufferComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("RenderBufferComponent", &IComponent::Type(), ComponentFactory(CT_RENDER_BUFFER));
  return *record;
}

void RenderBufferComponent::StartBuffer() {
  buffering_ = true;
}

void RenderBufferComponent::StopBuffer() {
  if (buffering_) ++spans_;
  buffering_ = false;
}

}  // namespace glimmora::tamrixcore
