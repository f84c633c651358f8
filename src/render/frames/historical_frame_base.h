#pragma once
// HistoricalFrameBase: keeps the last N input images of a render-queue layer. A camera of its own,
// drawn just before the layer's camera, shows the layer's input (or a texture the caller names) on a
// full-screen quad and renders it into one of N targets; the targets turn as a ring, so that once N
// frames have been recorded position 1 holds the current input and position k the input of k - 1
// frames ago. Effects over past frames use it directly or derive from it.
//
// The recording camera and its quad draw at the layer camera's sequence + `sequenceOffset` - 1,
// read again at every Update, so they follow the queue when it renumbers its cameras. With an offset
// of 0 or less the recording happens before the layer's own camera draws, so the layer's effects see
// the current input at position 1 within the same frame.
//
// The object owns its camera, quad and targets until Clear; dropping it leaves them in the scene, as
// the node wrappers do. The render queue outlives the object (both belong to the runtime). A derived
// ring that is set up later than it is made (the class object of `historicalframe`) starts inert and
// builds with Build, which clears what an earlier Build made.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_layer.h"

namespace glimmora::render {

class RenderQueue;

class HistoricalFrameBase {
 public:
  // Set up from the layer's camera (which the layer must have: otherwise, as for a frame count below
  // 1 or targets that cannot be made, the ring is logged and left inert, as after Clear). The camera
  // is made with the resolution when one is given, else at the view's; it starts inactive, the quad
  // hidden, and nothing is recorded until SetShow(true).
  HistoricalFrameBase(RenderQueue& queue, const LayerId& layer, int frameCount, int offset,
                      const std::string& materialPath,
                      std::optional<maths::vector2> resolution = std::nullopt);
  virtual ~HistoricalFrameBase() = default;
  HistoricalFrameBase(const HistoricalFrameBase&) = delete;
  HistoricalFrameBase& operator=(const HistoricalFrameBase&) = delete;

  LayerId layerID;
  int sequenceOffset;
  int historicalqueue;
  std::vector<tamrixcore::RenderTargetPtr> rtqueue;  // ring order: position 1 first
  std::vector<tamrixcore::TexturePtr> texqueue;      // the targets' colour textures, same order
  int count = 0;
  bool isGetEnoughFrame = false;
  bool isShow = false;
  std::shared_ptr<CameraNode> historical_camera;
  std::shared_ptr<QuadNode> quadnode;
  tamrixcore::TexturePtr videoTexture;  // the input override of SetVideoTexture

  // One step per frame, before drawing: follow the layer camera's sequence, pick the input, and while
  // recording turn the ring by one and record into position 1.
  void Update();
  // On a change: stores the flag, shows or hides the quad and activates the camera (which stays
  // active from then on; while hidden the quad is not drawn and the ring stands still).
  void SetShow(bool show);
  // The quad shows this texture instead of the layer's input; null returns to the input.
  void SetVideoTexture(const tamrixcore::TexturePtr& texture);
  // The N textures in ring order.
  std::vector<tamrixcore::TexturePtr> GetFrame() const { return texqueue; }
  bool IsGetEnoughFrame() const { return isGetEnoughFrame; }
  // Destroys the camera and the quad and drops the targets; the ring is inert afterwards.
  virtual void Clear();
  bool IsCleared() const { return cleared_; }

 protected:
  // An inert ring over the queue, as after Clear, until Build.
  explicit HistoricalFrameBase(RenderQueue& queue);
  // The construction's set-up over what was there: an earlier ring is cleared first, the count, the
  // flags and the input override start again.
  void Build(const LayerId& layer, int frameCount, int offset, const std::string& materialPath,
             std::optional<maths::vector2> resolution);
  // The layer camera's sequence plus the offset; nothing while the layer has no camera.
  std::optional<int> BaseSequence() const;
  RenderQueue& Queue() const { return *queue_; }

 private:
  bool MakeRecordingCamera(const CameraNode& layerCamera, std::optional<maths::vector2> resolution,
                           int sequence);
  bool MakeTargets(int frameCount);
  void MakeQuad(const std::string& materialPath, int sequence);
  void TurnRing();

  RenderQueue* queue_;
  bool cleared_ = false;
  int diffuseSlot_ = 0;
};

}  // namespace glimmora::render
