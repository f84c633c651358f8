// The output entries of `main`: the host's frame buffers wrapped as engine render targets and
// handed to the render queue, the denoising post effect on the "Output" layer's camera, and the
// view size passed on to the sticker system and the face lift.
#include <limits>

#include "camera/camera_entry.h"
#include "camera/entries/entry_parts.h"
#include "core/logging.h"
#include "feature/capabilities.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/text_form.h"

namespace glimmora::camera {
namespace {

constexpr const char* kDenoiseScript = "comm:script/tamrixengine/posteffect/pdenoise";

struct HostOutput {
  tamrixcore::RenderTargetPtr target;
  tamrixcore::TexturePtr texture;
};

std::uint32_t HostId(const value::Value& value) {
  const std::int64_t id = value.asInteger().value_or(0);
  return id > 0 && id <= std::numeric_limits<std::uint32_t>::max() ? static_cast<std::uint32_t>(id) : 0u;
}

// A 2D target over the host's frame buffer and a texture over the host's colour texture, both of
// the framework's resolution. The engine makes the target's own colour attachment; the host's
// texture is handed beside it as the output's colour.
HostOutput WrapHostOutput(CameraEntry& entry, const value::Value& fbo, const value::Value& colour) {
  core::LOG("platform android, fbo:" + value::ToText(fbo));
  const maths::vector2 size = entry.Runtime().Get<tamrixcore::Engine>().GetFramework().GetResolution();
  HostOutput output;
  output.target = std::make_shared<tamrixcore::RenderTargetEntity>();
  output.target->PushMetadata(std::make_shared<tamrixcore::RenderTargetResourceMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, size, HostId(fbo)));
  output.target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
  output.texture = std::make_shared<tamrixcore::TextureEntity>();
  output.texture->PushMetadata(std::make_shared<tamrixcore::TextureResourceMetadata>(size, HostId(colour)));
  output.texture->CreateResource();
  output.target->CreateResource();
  return output;
}

using OutputSetter = void (render::RenderQueue::*)(const tamrixcore::RenderTargetPtr&,
                                                   const tamrixcore::TexturePtr&);

// Keeps the wrapped pair in the entry's fields and hands it to the queue; a later call replaces it.
value::Values Attach(CameraEntry& entry, const value::Value& fbo, const value::Value& colour,
                     tamrixcore::RenderTargetPtr& target, tamrixcore::TexturePtr& texture,
                     OutputSetter setter) {
  HostOutput output = WrapHostOutput(entry, fbo, colour);
  target = output.target;
  texture = output.texture;
  (Queue(entry).*setter)(target, texture);
  return feature::Answer(true);
}

// Only the boolean true enables.
value::Values EnablePostEffect(CameraEntry& entry, EntryParts& parts, std::optional<bool> enable) {
  if (enable == true) {
    if (parts.post) {
      parts.post->Enable();
    } else if (std::shared_ptr<render::CameraNode> camera = Queue(entry).GetCamera("Output")) {
      parts.post = camera->CreatePostEffect();
      if (parts.post) parts.post->CreateResource(kDenoiseScript);
    }
  } else if (parts.post) {
    parts.post->Disable();
  }
  CollectGarbage(entry);
  return feature::Answer(true);
}

// (x, y, width, height): a size that is no number within a float's range is 0.
value::Values OnResizeView(CameraEntry& entry, std::optional<float> givenWidth,
                           std::optional<float> givenHeight) {
  const float width = givenWidth.value_or(0), height = givenHeight.value_or(0);
  entry.Features().ForEach<feature::ViewResizing>(
      [&](feature::ViewResizing& module) { module.OnResizeView(width, height); });
  return {};
}

}  // namespace

void BindOutputEntries(CameraEntry& entry, const PartsPtr& parts) {
  entry.Bind(feature::Entry::AttachRenderTarget,
             value::Unpacked([&entry, parts](const value::Value& fbo, const value::Value& colour) {
               return Attach(entry, fbo, colour, parts->rendertarget, parts->outputtexture,
                             &render::RenderQueue::SetOutputRenderTarget);
             }));
  entry.Bind(feature::Entry::AttachExtraRenderTarget,
             value::Unpacked([&entry, parts](const value::Value& fbo, const value::Value& colour) {
               return Attach(entry, fbo, colour, parts->rendertarget_extra, parts->outputtexture_extra,
                             &render::RenderQueue::SetExtraOutputRenderTarget);
             }));
  entry.Bind(feature::Entry::EnablePostEffect, value::Unpacked([&entry, parts](std::optional<bool> enable) {
               return EnablePostEffect(entry, *parts, enable);
             }));
  entry.Bind(
      feature::Entry::OnResizeView,
      value::Unpacked([&entry](const value::Value&, const value::Value&, std::optional<float> width,
                               std::optional<float> height) { return OnResizeView(entry, width, height); }));
}

}  // namespace glimmora::camera
