/*
 * Creates, feeds and tears down the render objects that the portrait and wrinkle passes have in
 * common. A target and its camera are made as a pair, and DestroyCamera undoes that pair. Both
 * UpdateVertexStream overloads flatten their points to floats and share one write path.
 */
#include "avatar/liveportrait/utility.h"

#include <string>

#include "core/logging.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_target_entity.h"

namespace glimmora::avatar::liveportrait::utility {
namespace {

// The stream is changed first and handed to the node's render only if that succeeded, so a failed
// write triggers no upload.
bool Write(render::RenderNode& renderNode, const tamrixcore::VertexStreamPtr& stream,
           tamrixcore::VertexAttribute attribute, int components, std::span<const float> values) {
  if (!renderNode.render || !stream || stream->GetAttributeIndex(attribute) < 0) return false;
  const std::size_t count = values.size() / static_cast<std::size_t>(components);
  // Nothing to write counts as success, and the stream is not handed over.
  if (count == 0) return true;
  // The 1 is the first vertex to replace; this call counts vertices from one.
  if (!stream->ChangeVertexDataArray(attribute, 1, components, values)) return false;
  renderNode.render->ChangeVertexBuffer(stream);
  return true;
}

}  // namespace

RenderTarget CreateRenderTarget(maths::vector2 size, bool enabledepth, bool activate) {
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0.0f, 0.0f, size.x, size.y),
      size));
  if (enabledepth) {
    tamrixcore::TextureAttachmentDescription depth;
    depth.size = size;
    depth.format = tamrixcore::PF_DEPTH24_STENCIL8;
    target->MakeTextureAttachment(tamrixcore::TA_DEPTH_STENCIL, depth);
  }
  tamrixcore::TextureAttachmentDescription colour;
  colour.size = size;
  colour.usage = tamrixcore::TU_READ;
  colour.format = tamrixcore::PF_R8G8B8A8;
  target->MakeTextureAttachment(tamrixcore::TA_COLOR_0, colour);
  target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  RenderTarget made;
  // The attachment is fetched only after the resource exists; on failure the texture stays null.
  if (target->CreateResource())
    made.texture = target->GetAttachment(tamrixcore::TA_COLOR_0);
  else
    core::ERROR("liveportrait: a render target of " + std::to_string(size.x) + " x " +
                std::to_string(size.y) + " could not be made");
  // Made outside the branch above, so callers get a camera in either case.
  made.camera = std::make_shared<render::CameraNode>(size);
  made.camera->AttachRenderTarget(target);
  if (activate) made.camera->Activate();
  return made;
}

bool UpdateVertexStream(render::RenderNode& renderNode, const tamrixcore::VertexStreamPtr& stream,
                        tamrixcore::VertexAttribute attribute, std::span<const maths::vector3> points) {
  // Views the points as consecutive floats, 4 points giving 12, which requires vector3 to be
  // exactly three packed floats. The empty test keeps points[0] from being read when there is
  // none.
  return Write(renderNode, stream, attribute, 3,
               std::span<const float>(points.empty() ? nullptr : &points[0].x, points.size() * 3));
}

bool UpdateVertexStream(render::RenderNode& renderNode, const tamrixcore::VertexStreamPtr& stream,
                        tamrixcore::VertexAttribute attribute, std::span<const maths::vector2> points) {
  // The same flat view with two floats a point, so vector2 must be two packed floats.
  return Write(renderNode, stream, attribute, 2,
               std::span<const float>(points.empty() ? nullptr : &points[0].x, points.size() * 2));
}

void DestroyCamera(const std::shared_ptr<render::CameraNode>& camera) {
  if (!camera) return;
  // Fetched before the detach, since the camera no longer gives access to the target afterwards,
  // and released last.
  const tamrixcore::RenderTargetPtr target = camera->GetAttachedRenderTarget();
  camera->DetachRenderTarget();
  camera->Destroy();
  if (target) target->Release();
}

}  // namespace glimmora::avatar::liveportrait::utility
