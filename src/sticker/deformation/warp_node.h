#pragma once
// WarpNode: what the radial and patch-move warps share. A circle fan (render::CircleNode) hung
// under the head node, hidden when made, filed in the `Sticker` layer by render order: its order is
// addIndex/10000 above the largest face-overlay order the render queue holds, computed anew at each
// call, so warps sort after every face overlay and among themselves in list order. The sub-layer
// commit writes its sub-layer onto it (QueueObject); each render binds the picture of the sub-layer
// before its own as TEXTURE_DIFFUSE, keeping the previous binding while the queue has none.
#include <memory>
#include <optional>
#include <string>

#include "render/nodes/camera_node.h"
#include "render/nodes/circle_node.h"
#include "render/queue/queue_object.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime_fwd.h"
#include "sticker/deformation/warp_entry.h"

namespace glimmora::sticker {

class WarpNode : public render::CircleNode, public render::QueueObject {
 public:
  // The warp works with the runtime given (its render queue, detection and trigger tree).
  WarpNode(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> maincamera);

  int addIndex = 0;
  double zPos = 0;

  std::optional<double> GetRenderOrder() const override;
  // Keeps z, bounds the render from (-1, -1, z - 1) to (1, 1, z) and switches culling off.
  void SetRenderOrder(double z);
  void SetVisible(bool vis) { SetShow(vis); }
  bool IsVisible() const { return isshow; }
  // Builds the fan of the circle with the material and puts the node at the circle's place.
  void BuildCircle(const WarpCircle& circle, const std::string& materialPath);
  const WarpCircle& circle() const { return circle_; }

 protected:
  // TEXTURE_DIFFUSE = the picture of the sub-layer before this one; false when there is none.
  bool BindLinkedPicture();
  render::RenderQueue& queue() const { return *queue_; }
  runtime::Runtime& runtime() const { return runtime_; }
  const std::shared_ptr<render::CameraNode>& maincamera() const { return maincamera_; }

 private:
  std::shared_ptr<render::CameraNode> maincamera_;
  runtime::Runtime& runtime_;
  render::RenderQueue* queue_;
  WarpCircle circle_;
};

}  // namespace glimmora::sticker
