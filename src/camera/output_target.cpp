// The host's output and view: AttachRenderTarget wraps the host's frame buffer and colour texture in
// engine resources of the framework's resolution and hands them to the render queue as its output,
// where the last layer draws (a second call replaces the first pair); OnResizeView (x, y, width,
// height) hands the view size to the sticker system, whose head poses are solved for it.
#include <cstdint>
#include <limits>
#include <optional>

#include "camera/camera_entry.h"
#include "camera/entry_modules.h"
#include "core/logging.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

// A GL object name: a whole number within 32 bits.
std::optional<std::uint32_t> GlName(const core::Value& value) {
  const std::optional<std::int64_t> id = value.asInteger();
  if (!id || *id < 0 || *id > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  return static_cast<std::uint32_t>(*id);
}

core::Values AttachRenderTarget(CameraEntry& entry, const core::Values& args) {
  const std::optional<std::uint32_t> fbo = GlName(core::Arg(args, 0));
  const std::optional<std::uint32_t> texid = GlName(core::Arg(args, 1));
  if (!fbo || !texid) {
    core::ERROR("AttachRenderTarget: the frame buffer and the texture must be GL names");
    return {core::Bool(false)};
  }
  core::LOG("platform android, fbo:" + std::to_string(*fbo));
  const maths::vector2 size = entry.Runtime().Get<tamrixcore::Engine>().GetFramework().GetResolution();
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetResourceMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, size, *fbo));
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureResourceMetadata>(size, *texid));
  texture->CreateResource();
  target->CreateResource();
  entry.Runtime().Get<render::RenderQueue>().SetOutputRenderTarget(target, texture);
  return {core::Bool(true)};
}

core::Values OnResizeView(CameraEntry& entry, const core::Values& args) {
  const std::optional<double> width = core::Arg(args, 2).asNumber();
  const std::optional<double> height = core::Arg(args, 3).asNumber();
  if (width && height)
    entry.Features()[Feature::Sticker].OnResizeView(static_cast<float>(*width), static_cast<float>(*height));
  return {};
}

}  // namespace

void BindOutputTargetEntries(CameraEntry& entry) {
  entry.Bind("AttachRenderTarget",
             [&entry](const core::Values& args) { return AttachRenderTarget(entry, args); });
  entry.Bind("OnResizeView", [&entry](const core::Values& args) { return OnResizeView(entry, args); });
}

}  // namespace glimmora::camera
