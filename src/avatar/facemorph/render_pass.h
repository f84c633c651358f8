#pragma once
// RenderPassBase: one off-screen pass of the face morph. A pass owns what it draws (`renderNode`),
// the camera that draws it (`morphCamera`, sequence culling on, so it draws only the renders of its
// own sequence) and the target it draws into (`rt`, whose colour texture is `outputTex`). Per slot
// (defined::SOURCE, defined::TARGET) it keeps the slot's picture texture, points and texture
// coordinates; the base keeps the landmark list as the slot's points.
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/render_node.h"

namespace glimmora::avatar::facemorph {

class RenderPassBase {
 public:
  RenderPassBase() = default;
  virtual ~RenderPassBase() = default;
  RenderPassBase(const RenderPassBase&) = delete;
  RenderPassBase& operator=(const RenderPassBase&) = delete;

  // A 2D target of the size with its own buffer (ST_SWAP_UNIQUE), viewport (0, 0, width, height), and
  // its colour attachment 0: an RGBA texture of the same size, readable, clamped, linear; built.
  static std::pair<tamrixcore::RenderTargetPtr, tamrixcore::TexturePtr> _CreateRenderTarget(
      maths::vector2 size);

  // Logs "SetFboSize"; replaces the camera (destroying the previous one) by an active camera without
  // fixed resolution at defined::SEQUENCE, clearing to (0, 0, 0, 0), drawing into a new target of the
  // size, whose texture becomes `outputTex`.
  virtual void SetFboSize(maths::vector2 size);
  tamrixcore::TexturePtr GetTargetTexture() const { return outputTex; }
  // Keeps the texture and the landmark list as the slot's (the size is not used here).
  virtual void ResetBuffer(int slot, const tamrixcore::TexturePtr& texture, maths::vector2 size,
                           std::span<const float> landmarks);
  // The render node's show flag, when there is a node.
  virtual void SetShow(bool show);
  // Destroys the camera and the render node, and empties the slot tables.
  virtual void Clear();
  virtual void ReleaseResource() { Clear(); }

  std::map<int, std::vector<float>> points;
  std::map<int, tamrixcore::TexturePtr> texs;
  std::map<int, std::vector<float>> texCoords;
  tamrixcore::TexturePtr outputTex;
  std::shared_ptr<render::RenderNode> renderNode;
  std::shared_ptr<render::CameraNode> morphCamera;
  tamrixcore::RenderTargetPtr rt;

 protected:
  // A camera of the sequence drawing into the target, active, clearing to transparent black; with a
  // resolution, fixed to it.
  static std::shared_ptr<render::CameraNode> MakePassCamera(int sequence,
                                                            const tamrixcore::RenderTargetPtr& target,
                                                            std::optional<maths::vector2> resolution);
  static void DestroyCamera(std::shared_ptr<render::CameraNode>& camera);
};

}  // namespace glimmora::avatar::facemorph
