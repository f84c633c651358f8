/*
 * Supplies the render device's default answers and a recorder that stands in for drawing. Each
 * recorder call appends one entry to a single list, so the order of entries is the order of calls,
 * across cameras and frames, until Clear empties it. DrawnBy and Cameras filter that list without
 * changing it.
 */
#include "platform/tamrixcore/render_device.h"

#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::tamrixcore {

PixelStreamPtr IRenderDevice::ReadAttachment(const RenderTargetEntity& target, TargetAttachment attachment) {
  (void)attachment;
  // The size is kept in floats and the casts drop any fraction, so 640.5 by 360 reads back as 640
  // by 360.
  const maths::vector2 size = target.GetSize();
  return MakeConstStream(static_cast<int>(size.x), static_cast<int>(size.y), PF_R8G8B8A8, 0);
}

void RecordingRenderDevice::BeginCamera(const CameraComponent& camera, const RenderTargetEntity* target) {
  Entry e{Kind::BeginCamera};
  // Entries hold plain pointers and own nothing, so the camera, target, render or effect must
  // outlive any use of its entry.
  e.camera = &camera;
  e.target = target;
  // Copied at the time of the call: a later change of the camera's sequence leaves the entry as it
  // was.
  e.sequence = camera.GetSequence();
  entries_.push_back(e);
}

void RecordingRenderDevice::DrawRender(const CameraComponent& camera, const RenderComponent& render,
                                       const maths::Matrix44& world) {
  Entry e{Kind::Draw};
  e.camera = &camera;
  e.render = &render;
  e.sequence = camera.GetSequence();
  e.world = world;
  entries_.push_back(e);
}

void RecordingRenderDevice::EndCamera(const CameraComponent& camera) {
  Entry e{Kind::EndCamera};
  e.camera = &camera;
  e.sequence = camera.GetSequence();
  entries_.push_back(e);
}

void RecordingRenderDevice::RunPostEffect(const CameraComponent& camera, PostEffectEntity& effect) {
  Entry e{Kind::PostEffect};
  e.camera = &camera;
  e.effect = &effect;
  e.sequence = camera.GetSequence();
  entries_.push_back(e);
}

std::vector<const RenderComponent*> RecordingRenderDevice::DrawnBy(const CameraComponent& camera) const {
  std::vector<const RenderComponent*> out;
  // Cameras are matched by address, and a render drawn twice is listed twice.
  for (const auto& e : entries_)
    if (e.kind == Kind::Draw && e.camera == &camera) out.push_back(e.render);
  return out;
}

std::vector<const CameraComponent*> RecordingRenderDevice::Cameras() const {
  std::vector<const CameraComponent*> out;
  for (const auto& e : entries_)
    if (e.kind == Kind::BeginCamera) out.push_back(e.camera);
  return out;
}

std::uint32_t IRenderDevice::NativeTextureId(const TextureEntity& texture) {
  return texture.GetHostID();
}

}  // namespace glimmora::tamrixcore
