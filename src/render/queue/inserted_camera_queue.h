#pragma once
// An inserted camera queue: cameras that a feature owns (an editor-made scene used as a stage),
// chained behind a layer's last blitter. Its first camera reads the layer's result through fnSetTex,
// the next active layer reads fnGetTex, and funOnSeqChanged is told after every re-sequence. The
// queue never activates, deactivates or attaches targets to these cameras; it only orders them.
#include <functional>
#include <memory>
#include <vector>

#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_layer.h"

namespace glimmora::render {

// A camera handed to InsertCameras: a camera component or a CameraNode (its component).
struct InsertedCamera {
  InsertedCamera(tamrixcore::CameraPtr component) : camera(std::move(component)) {}
  InsertedCamera(const std::shared_ptr<CameraNode>& node) : camera(node ? node->camera : nullptr) {}
  tamrixcore::CameraPtr camera;

  int GetSequence() const { return camera ? camera->GetSequence() : 0; }
  void SetSequence(int sequence) const {
    if (camera) camera->SetSequence(sequence);
  }
};

using SetTextureFunction = std::function<void(const tamrixcore::TexturePtr&)>;
using GetTextureFunction = std::function<tamrixcore::TexturePtr()>;
using SequenceChangedFunction = std::function<void()>;

// The record, which InsertCameras answers as the handle.
struct InsertedCameraQueue {
  RenderLayer layer = RenderLayer::Input;
  // A copy of the caller's cameras, sorted by their sequence at insertion, lowest first.
  std::vector<InsertedCamera> cameras;
  SetTextureFunction fnSetTex;
  GetTextureFunction fnGetTex;
  SequenceChangedFunction funOnSeqChanged;
};

using InsertedCameraQueuePtr = std::shared_ptr<InsertedCameraQueue>;

}  // namespace glimmora::render
