#pragma once
// FaceChain: the per-face render chain both warping face-lift drivers build on the "FaceLift" layer.
// Face slot i has a camera of its own drawing into a full-size target; a back quad copies the slot's
// input whole and the driver's face quad draws the warped face window over it. The faces are
// chained: the last face drawn reads the layer's input, each earlier one the target of the one after
// it, and the overlay quad lays the target of face 1 over the layer.
//
// The chain owns the cameras, targets, back quads and overlay; the face quads are the driver's (it
// makes them with its own material and grid) but are listed here, slot by slot, so that hiding,
// chaining and destroying treat every node alike.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/render_fwd.h"

namespace glimmora::facelift {

// What the per-face cameras copy from the layer's camera at set-up.
struct LayerView {
  float near = 0.1f, far = 100.0f;
  maths::vector3 pos{0.0f}, lookat{0.0f, 0.0f, -1.0f}, up{0.0f, 1.0f, 0.0f};
  maths::vector2 resolution{0.0f};

  static LayerView Of(const render::CameraNode& layerCamera, maths::vector2 resolution);
};

// The blit material of the defaults table and the per-face camera offset (`pre_facelift_camera_sequence`).
std::string BlitMaterialPath();
int PreFaceLiftSequence();

struct FaceChain {
  std::vector<std::shared_ptr<render::QuadNode>> facenode;
  std::vector<std::shared_ptr<render::CameraNode>> camera;
  std::vector<tamrixcore::RenderTargetPtr> rt;
  std::vector<tamrixcore::TexturePtr> tex;
  std::vector<std::shared_ptr<render::QuadNode>> backnode;
  std::shared_ptr<render::QuadNode> mainquadnode;

  // The overlay quad, hidden, at the layer camera's sequence, filling its view.
  void _InitMainQuad(const std::string& name, const std::string& material, render::CameraNode& layerCamera);
  // A slot's camera (active, clearing to (1, 0, 0, 0)), its full-size target and its back quad.
  void _CreateCamera(const std::string& cameraName, const std::string& backName, const LayerView& view,
                     int sequence, bool flip);
  // Slots 1 to count at layerSequence - i + PreFaceLiftSequence(): camera "FaceliftCamera" i (flipped),
  // back quad "<name> back i" and the face quad makeQuad("<name> face i", sequence).
  void _CreateSlots(
      const std::string& name, const LayerView& view, int layerSequence, int count,
      const std::function<std::shared_ptr<render::QuadNode>(const std::string&, int)>& makeQuad);
  // Every slot at layerSequence - 11 - i (0-based i), hidden and inactive; the overlay at layerSequence.
  void HideAll(int layerSequence);
  // Slots faceNum - 1 down to 0 read the layer input (the last) or the next slot's target; their back
  // quads show and cameras draw; the overlay reads slot 0's target and shows. An absent texture
  // leaves a quad with the one it had.
  void Chain(std::size_t faceNum, const tamrixcore::TexturePtr& input, int diffuseSlot);
  // Destroys every node and empties the lists.
  void DestroyAll();
};

}  // namespace glimmora::facelift
