#pragma once
// utility: the live portrait's render helpers, shared by the portrait and wrinkle renderers.
//
//   auto [camera, texture] = utility::CreateRenderTarget(size, /*enabledepth=*/true, /*activate=*/true);
//   utility::UpdateVertexStream(node, stream, tamrixcore::ATTRIBUTE_POSITION, points);
#include <memory>
#include <span>

#include "maths/maths.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/render_node.h"

namespace glimmora::avatar::liveportrait::utility {

struct RenderTarget {
  std::shared_ptr<render::CameraNode> camera;
  tamrixcore::TexturePtr texture;
};

// A 2D target of the size (unique swap tag, viewport (0, 0, width, height)), with a depth-stencil
// attachment (24-bit depth, 8-bit stencil, the target's size) when `enabledepth`, and a colour
// attachment 0 (read use, RGBA8, 1, false, clamp-to-edge, linear both ways); a new camera node fixed
// to the size with the target attached, activated when `activate`. The texture is null (logged) when
// the target cannot be made.
RenderTarget CreateRenderTarget(maths::vector2 size, bool enabledepth, bool activate);

// Replaces the attribute of vertices 1..n with the n points, marks them for upload and hands the
// stream to the node's render (ChangeVertexBuffer). False, with nothing written, for an attribute
// the stream lacks, a stream shorter than the points, or a node without a render.
bool UpdateVertexStream(render::RenderNode& renderNode, const tamrixcore::VertexStreamPtr& stream,
                        tamrixcore::VertexAttribute attribute, std::span<const maths::vector3> points);
bool UpdateVertexStream(render::RenderNode& renderNode, const tamrixcore::VertexStreamPtr& stream,
                        tamrixcore::VertexAttribute attribute, std::span<const maths::vector2> points);

// Destroys the camera's node and releases the target it draws into; nothing for none.
void DestroyCamera(const std::shared_ptr<render::CameraNode>& camera);

}  // namespace glimmora::avatar::liveportrait::utility
