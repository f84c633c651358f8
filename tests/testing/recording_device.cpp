/*
 * Holds the recording half of the device: each overridden call here appends an event while
 * recording is on, and passes the call to the inner device whether it is on or off. Both kinds of
 * draw go through RecordDraw, which captures the uniforms before the inner device draws. Draws and
 * TargetOfColour then search the collected events.
 */
#include "testing/recording_device.h"

namespace glimmora::testing {

std::vector<RecordedEvent> RecordingDevice::Draws() const {
  std::vector<RecordedEvent> draws;
  for (const RecordedEvent& event : events_)
    if (event.kind == RecordedEvent::kDraw) draws.push_back(event);
  return draws;
}

// Relies on GetAttachment having been called while recording; the earliest matching event wins.
gpu::RenderTargetHandle RecordingDevice::TargetOfColour(gpu::TextureHandle texture) const {
  for (const RecordedEvent& event : events_)
    if (event.kind == RecordedEvent::kAttachment && event.attachment == gpu::Attachment::Color0 &&
        event.texture.id == texture.id)
      return event.target;
  return {};
}

gpu::TextureHandle RecordingDevice::GetAttachment(gpu::RenderTargetHandle target,
                                                  gpu::Attachment attachment) {
  // The inner device is asked first because the event must hold the texture it returns.
  const gpu::TextureHandle texture = inner_.GetAttachment(target, attachment);
  if (recording_) {
    RecordedEvent event;
    event.kind = RecordedEvent::kAttachment;
    event.target = target;
    event.attachment = attachment;
    event.texture = texture;
    events_.push_back(std::move(event));
  }
  return texture;
}

bool RecordingDevice::Clear(gpu::RenderTargetHandle target, uint32_t flags, const maths::vector4& color,
                            float depth, int stencil) {
  if (recording_) {
    // The kind is left at its default, kClear. The event keeps the target but not the flags,
    // colour, depth or stencil.
    RecordedEvent event;
    event.target = target;
    events_.push_back(std::move(event));
  }
  return inner_.Clear(target, flags, color, depth, stencil);
}

bool RecordingDevice::ClearViewport(gpu::RenderTargetHandle target, const gpu::Viewport& viewport,
                                    uint32_t flags, const maths::vector4& color, float depth, int stencil) {
  if (recording_) {
    // Looks the same in the record as a full clear, since the viewport is not kept.
    RecordedEvent event;
    event.target = target;
    events_.push_back(std::move(event));
  }
  return inner_.ClearViewport(target, viewport, flags, color, depth, stencil);
}

void RecordingDevice::RecordDraw(gpu::RenderTargetHandle target, gpu::MaterialHandle material,
                                 const gpu::ParameterList& extra) {
  if (!recording_) return;
  RecordedEvent event;
  event.kind = RecordedEvent::kDraw;
  event.target = target;
  event.material = material;
  // A watched name for which the material returns no value is left out of the map, so tests must
  // look a name up before using it.
  for (const std::string& name : watched_)
    if (std::optional<gpu::UniformValue> value = inner_.GetParameter(material, name))
      event.uniforms[name] = *value;
  // The draw's own parameters come last and replace the material's: if the material holds 1 and
  // the call passes 2, the event shows 2. They are recorded even when not watched.
  for (const auto& [name, value] : extra) event.uniforms[name] = value;
  events_.push_back(std::move(event));
}

bool RecordingDevice::Draw(const gpu::DrawCall& call) {
  RecordDraw(call.target, call.material, call.parameters);
  // back() is the event RecordDraw has just added. Without this check it would change an older
  // event, or read an empty vector, when recording is off.
  if (recording_) {
    events_.back().mesh = call.mesh;
    events_.back().range = call.range;
    events_.back().blend = call.blend;
  }
  return inner_.Draw(call);
}

bool RecordingDevice::ReadPixelsInto(gpu::RenderTargetHandle target, gpu::Image& into,
                                     gpu::Attachment attachment) {
  if (recording_) {
    RecordedEvent event;
    event.kind = RecordedEvent::kRead;
    event.target = target;
    event.attachment = attachment;
    events_.push_back(std::move(event));
  }
  return inner_.ReadPixelsInto(target, into, attachment);
}

bool RecordingDevice::DrawFullScreen(const gpu::FullScreenPass& pass) {
  // The event's mesh, range and blend keep their defaults, as a full-screen pass fills none of
  // them.
  RecordDraw(pass.target, pass.material, pass.parameters);
  return inner_.DrawFullScreen(pass);
}

}  // namespace glimmora::testing
