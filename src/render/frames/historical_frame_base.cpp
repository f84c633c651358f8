/*
 * Records a layer's input into N targets that take turns as the output of one extra camera. Build
 * makes the camera, targets and quad; SetShow(true) starts recording; each Update then follows the
 * layer's sequence, sets the quad's input and turns the ring before the frame is drawn. rtqueue
 * and texqueue stay index-aligned throughout, and cleared_ stops Update and SetShow while there is
 * no ring to work on.
 */
#include "render/frames/historical_frame_base.h"

#include <algorithm>

#include "core/logging.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/view_quad.h"
#include "render/queue/render_queue.h"
#include "render/targets/color_target.h"

namespace glimmora::render {

HistoricalFrameBase::HistoricalFrameBase(RenderQueue& queue, const LayerId& layer, int frameCount, int offset,
                                         const std::string& materialPath,
                                         std::optional<maths::vector2> resolution)
    : HistoricalFrameBase(queue) {
  Build(layer, frameCount, offset, materialPath, resolution);
}

HistoricalFrameBase::HistoricalFrameBase(RenderQueue& queue)
    : layerID(""), sequenceOffset(0), historicalqueue(0), queue_(&queue), cleared_(true) {
  diffuseSlot_ = UniformSlot("TEXTURE_DIFFUSE");
}

void HistoricalFrameBase::Build(const LayerId& layer, int frameCount, int offset,
                                const std::string& materialPath, std::optional<maths::vector2> resolution) {
  if (!cleared_) Clear();
  layerID = layer;
  sequenceOffset = offset;
  historicalqueue = frameCount;
  isGetEnoughFrame = false;
  videoTexture = nullptr;
  historical_camera = nullptr;
  quadnode = nullptr;
  const std::shared_ptr<CameraNode> layerCamera = queue_->GetCamera(layerID);
  if (!layerCamera || frameCount < 1) {
    core::ERROR("HistoricalFrameBase: " +
                (layerCamera ? "a ring needs at least one frame, not " + std::to_string(frameCount)
                             : "the render queue has no camera for the layer " + layerID.Shown()));
    // cleared_ is true here on either path, so Update and SetShow return before touching the null
    // camera and quad.
    return;
  }
  cleared_ = false;
  // With the layer camera at 5 and an offset of -10 this gives 5 - 10 - 1 = -6, the same value
  // Update gets from BaseSequence() - 1.
  const int sequence = layerCamera->GetSequence() + sequenceOffset - 1;
  // The camera comes first because MakeTargets and MakeQuad read it; on failure Clear destroys the
  // camera and drops any targets already made.
  if (!MakeRecordingCamera(*layerCamera, resolution, sequence) || !MakeTargets(frameCount)) {
    Clear();
    return;
  }
  MakeQuad(materialPath, sequence);
}

bool HistoricalFrameBase::MakeRecordingCamera(const CameraNode& layerCamera,
                                              std::optional<maths::vector2> resolution, int sequence) {
  const maths::vector3 position = layerCamera.GetPosition();
  historical_camera = std::make_shared<CameraNode>(resolution);
  historical_camera->SetName("Historical Frame Camera");
  historical_camera->Deactivate();
  historical_camera->CreateRealCameraProjection(layerCamera.GetNear(), layerCamera.GetFar());
  historical_camera->LookAt(position, position + layerCamera.GetForward(), layerCamera.GetUp());
  historical_camera->SetSequence(sequence);
  historical_camera->SetClearColor(maths::Color{0.0f, 0.0f, 0.0f, 0.0f});
  return historical_camera->camera != nullptr;
}

bool HistoricalFrameBase::MakeTargets(int frameCount) {
  const maths::vector2 size = historical_camera->GetCameraResolution();
  for (int i = 0; i < frameCount; ++i) {
    tamrixcore::RenderTargetPtr target = MakeColorTextureTarget(size);
    if (!target) {
      core::ERROR("HistoricalFrameBase: the ring's targets could not be made for the layer " +
                  layerID.Shown());
      return false;
    }
    rtqueue.push_back(target);
    texqueue.push_back(target->GetAttachment(tamrixcore::TA_COLOR_0));
  }
  return true;
}

void HistoricalFrameBase::MakeQuad(const std::string& materialPath, int sequence) {
  quadnode = std::make_shared<QuadNode>();
  quadnode->SetName("Historical Frame Quad");
  quadnode->SetShow(false);
  quadnode->CreateResource(materialPath, /*flip=*/true);
  quadnode->SetSequence(sequence);
  PlaceToFillView(*quadnode, *historical_camera);
}

std::optional<int> HistoricalFrameBase::BaseSequence() const {
  const std::shared_ptr<CameraNode> layerCamera = queue_->GetCamera(layerID);
  if (!layerCamera) return std::nullopt;
  return layerCamera->GetSequence() + sequenceOffset;
}

void HistoricalFrameBase::Update() {
  if (cleared_) return;
  // Without a layer camera the nodes keep their last sequence.
  if (const std::optional<int> base = BaseSequence()) {
    historical_camera->SetSequence(*base - 1);
    quadnode->SetSequence(*base - 1);
  }
  const tamrixcore::TexturePtr input = videoTexture ? videoTexture : queue_->GetLinkedTexture(layerID);
  // With neither an override nor a linked texture the quad keeps the texture it had, and while
  // shown the ring still turns.
  if (input) quadnode->SetParameter(diffuseSlot_, value::Value(input));
  if (!isShow) return;
  TurnRing();
  // With N = 3 the count runs 1, 2, 3; the third update sets the flag and puts the count back to
  // 2, so later ones reach the limit again without the count growing.
  if (++count >= historicalqueue) {
    count = historicalqueue - 1;
    isGetEnoughFrame = true;
  }
}

void HistoricalFrameBase::TurnRing() {
  // Rotating over reverse iterators brings the last entry to the front: [a, b, c] becomes [c, a,
  // b]. The target with the oldest image is therefore drawn over next, and both lists must turn
  // alike to keep each texture beside its target.
  std::rotate(rtqueue.rbegin(), rtqueue.rbegin() + 1, rtqueue.rend());
  std::rotate(texqueue.rbegin(), texqueue.rbegin() + 1, texqueue.rend());
  historical_camera->AttachRenderTarget(rtqueue.front());
}

void HistoricalFrameBase::SetShow(bool show) {
  if (cleared_ || show == isShow) return;
  isShow = show;
  quadnode->SetShow(show);
  historical_camera->Activate();
}

void HistoricalFrameBase::SetVideoTexture(const tamrixcore::TexturePtr& texture) {
  videoTexture = texture;
}

void HistoricalFrameBase::Clear() {
  if (historical_camera) {
    historical_camera->Deactivate();
    historical_camera->Destroy();
  }
  if (quadnode) {
    quadnode->SetShow(false);
    quadnode->Destroy();
  }
  // The count and isShow must restart here, since Build does not touch them; isGetEnoughFrame and
  // videoTexture keep their values until Build resets them.
  count = 0;
  isShow = false;
  rtqueue.clear();
  texqueue.clear();
  cleared_ = true;
}

}  // namespace glimmora::render
