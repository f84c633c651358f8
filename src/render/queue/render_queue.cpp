/*
 * Shares a fixed set of blitters and cameras among the active layers, and answers which camera and
 * texture a layer works with. Initialize must succeed first; before it, layer changes are refused
 * and lookups answer empty. Activate, Deactivate, Queue and Clear edit the layer records and then
 * call _Update when the set of active layers may have changed. An active layer holds a run of
 * consecutive blitters, and its input comes from the end of the active layer before it. Inside
 * this class blitterCount is the size of the whole pool, while a layer's blitterCount is its
 * share.
 */
#include "render/queue/render_queue.h"

#include <algorithm>
#include <iterator>

#include "core/global_flags.h"
#include "core/logging.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/view_quad.h"
#include "runtime/runtime.h"

namespace glimmora::render {

namespace {
tamrixcore::RenderTargetPtr MakeBlitterTarget(tamrixcore::SwapTag tag, maths::vector4 viewport,
                                              maths::vector2 size) {
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(tamrixcore::RT_RENDER_TARGET_2D,
                                                                          tag, viewport, size));
  target->PushMetadata(std::make_shared<tamrixcore::DepthRenderBufferMetadata>(size));
  target->PushMetadata(std::make_shared<tamrixcore::ColorRenderBufferMetadata>(size));
  target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  // A failure is only logged; the target is returned either way, so the caller can ask it for its
  // attachment without a null test.
  if (!target->CreateResource()) core::ERROR("RenderQueue: a blitter target could not be made");
  return target;
}
}  // namespace

RenderQueue::RenderQueue(runtime::Runtime& runtime) : engine_(runtime.Get<tamrixcore::Engine>()) {}

void RenderQueue::Initialize(const std::shared_ptr<CameraNode>& mainCamera) {
  if (isInitialized) {
    core::ERROR("RenderQueue:Initialize: the queue is initialised already");
    return;
  }
  // Checked before anything is written, so a refused call can be repeated with a usable camera.
  if (!mainCamera || !mainCamera->camera) {
    core::ERROR("RenderQueue:Initialize: no main camera");
    return;
  }
  mainCamera_ = mainCamera;
  diffuseSlot_ = OwnEngine().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");

  // The roots come first because the blitter quads and the pool cameras are attached to them.
  MakeSceneNodes();
  ResetLayers();
  MakeBlitters(mainCamera);
  MakeCameraPool(mainCamera);

  subLayerObjs.clear();
  facemaxz = kInitialFaceOrder;
  // Set last, so the methods that test it stay shut until the layers, blitters and cameras all
  // exist.
  isInitialized = true;
}

// The roots the queue's cameras and quads hang under.
void RenderQueue::MakeSceneNodes() {
  queueCameraRoot_ = std::make_shared<VirtualNode>();
  queueCameraRoot_->SetName("Queue Camera Root");
  cameraRoot_ = std::make_shared<VirtualNode>();
  cameraRoot_->SetName("Camera Root");
  renderRoot_ = std::make_shared<VirtualNode>();
  renderRoot_->SetName("Render Root");
  queueCameraRoot_->AttachNode(*cameraRoot_);
  queueCameraRoot_->AttachNode(*renderRoot_);
}

void RenderQueue::ResetLayers() {
  for (std::size_t i = 0; i < kRenderLayerCount; ++i) {
    LayerRecord& layer = layers_[i];
    layer = LayerRecord{};
    layer.layer = static_cast<RenderLayer>(i);
    layer.id = std::string(kRenderLayerNames[i]);
    // The index counts from 1 while layers_ counts from 0: Input is layers_[0] with index 1, and
    // Output is layers_[10] with index 11.
    layer.index = static_cast<int>(i) + 1;
  }
}

// The blitters: a target for each but the last, and a hidden quad each, in sequence steps ending at
// the main camera's sequence, linked in order.
void RenderQueue::MakeBlitters(const std::shared_ptr<CameraNode>& mainCamera) {
  const tamrixcore::Framework& framework = OwnEngine().GetFramework();
  const maths::vector4 viewport = framework.GetViewport();
  const maths::vector2 resolution = framework.GetResolution();
  const maths::vector3 position = mainCamera->GetWorldPosition();
  const maths::vector3 forward = mainCamera->GetForward();
  // The queue's cameras look as the main camera does; a blitter quad one unit in front of them,
  // facing them and as large as their view is there, fills their real-camera view.
  const maths::Quaternion facing = mainCamera->GetWorldRotation();
  // Blitter 1 starts 19 steps below the main camera's sequence, so that blitter 20, after 19
  // additions, lands exactly on it.
  int sequence = mainCamera->GetSequence() - (blitterCount - 1) * seqInterval;
  for (int i = 1; i <= blitterCount; ++i) {
    BlitterRecord& blitter = BlitterAt(i);
    blitter = BlitterRecord{};
    // The last blitter gets no target here; SetOutputRenderTarget supplies it.
    if (i < blitterCount) {
      // Odd and even blitters take different swap tags, so a blitter never shares its tag with the
      // neighbour it reads from or feeds.
      blitter.renderTarget =
          MakeBlitterTarget(i % 2 == 1 ? tamrixcore::ST_SWAP_E : tamrixcore::ST_SWAP_F, viewport, resolution);
      blitter.texture = blitter.renderTarget->GetAttachment(tamrixcore::TA_COLOR_0);
    }
    auto quad = std::make_shared<QuadNode>();
    quad->CreateResource(std::string(blitterMaterial), /*flip=*/true);
    quad->SetSequence(sequence);
    PlaceToFillView(*quad, position, forward, facing, resolution);
    quad->SetShow(false);
    quad->SetName("Queue Quad " + std::to_string(sequence));
    // The native node is switched off besides the quad being hidden; ChangeLayerQuadThisFrame
    // works on this node switch.
    if (quad->GetNode()) quad->GetNode()->SetActive(false);
    renderRoot_->AttachNode(*quad);
    blitter.render = quad;
    blitter.sequence = sequence;
    sequence += seqInterval;
  }
  for (int i = 1; i <= blitterCount; ++i) {
    // The ends of the chain hold 0: blitter 1 has prev 0 and next 2, and blitter 20 has prev 19
    // and next 0.
    BlitterAt(i).prev = i > 1 ? i - 1 : 0;
    BlitterAt(i).next = i < blitterCount ? i + 1 : 0;
  }
}

// The camera pool: 19 of our own looking as the main camera does, then the main camera.
void RenderQueue::MakeCameraPool(const std::shared_ptr<CameraNode>& mainCamera) {
  const float nearPlane = mainCamera->GetNear(), farPlane = mainCamera->GetFar();
  const maths::vector3 position = mainCamera->GetWorldPosition();
  const maths::vector3 forward = mainCamera->GetForward(), up = mainCamera->GetUp();
  cameras.clear();
  for (int i = 1; i < blitterCount; ++i) {
    auto camera = std::make_shared<CameraNode>();
    camera->SetName("Queue Camera " + std::to_string(i));
    camera->CreateRealCameraProjection(nearPlane, farPlane);
    camera->LookAt(position, position + forward, up);
    camera->Recalculate();
    // Pool cameras stay off until _ObtainCamera switches them on.
    if (camera->GetCameraNode()) camera->GetCameraNode()->SetActive(false);
    cameraRoot_->AttachNode(*camera);
    cameras.push_back(camera);
  }
  // _ObtainCamera takes from the back, so from a freshly made pool the main camera is the first
  // one handed out.
  cameras.push_back(mainCamera);
}

// ---- Lookup ----

LayerRecord* RenderQueue::Find(const LayerId& id, std::optional<std::int64_t>* subLayer) {
  auto parsed = ParseLayerId(id);
  if (!parsed) return nullptr;
  LayerRecord& layer = LayerOf(parsed->layer);
  // With two blitters "Sticker-2" is found and "Sticker-3" is not. An inactive layer has a count
  // of 0, so "Sticker-1" finds nothing there while plain "Sticker" does.
  if (parsed->subLayer && *parsed->subLayer > layer.blitterCount) return nullptr;
  if (subLayer) *subLayer = parsed->subLayer;
  return &layer;
}

std::optional<RenderQueue::FoundLayer> RenderQueue::_FindLayer(const LayerId& id) const {
  if (!isInitialized) return std::nullopt;
  std::optional<std::int64_t> subLayer;
  // The cast only lets const lookups share Find, which changes no member.
  const LayerRecord* layer = const_cast<RenderQueue*>(this)->Find(id, &subLayer);
  if (!layer) return std::nullopt;
  return FoundLayer{layer, subLayer};
}

const LayerRecord* RenderQueue::_GetNextActiveLayer(int index) const {
  if (!isInitialized) return nullptr;
  // The index counts from 1 and the array from 0, so starting at index means starting one layer
  // after it: index 3 begins with the fourth layer, and 0 with the first.
  for (int i = std::max(index, 0); i < static_cast<int>(kRenderLayerCount); ++i)
    if (layers_[static_cast<std::size_t>(i)].active) return &layers_[static_cast<std::size_t>(i)];
  return nullptr;
}

const LayerRecord* RenderQueue::_GetPrevActiveLayer(int index) const {
  if (!isInitialized) return nullptr;
  // The search begins one layer below the index. Index 12 therefore includes Output, and index 1
  // has nothing before it.
  for (int i = std::min(index - 1, static_cast<int>(kRenderLayerCount)); i >= 1; --i)
    if (layers_[static_cast<std::size_t>(i - 1)].active) return &layers_[static_cast<std::size_t>(i - 1)];
  return nullptr;
}

// ---- Switching layers ----

int RenderQueue::BlittersNeededWith(const LayerRecord& changed, int count) const {
  int total = 0;
  for (const LayerRecord& layer : layers_)
    total += &layer == &changed ? count : (layer.active ? layer.blitterCount : 0);
  return total;
}

bool RenderQueue::RefuseOverLimit(const LayerRecord& layer, int count, std::string_view operation) const {
  const int needed = BlittersNeededWith(layer, count);
  // A total of 20 still fits; 21 is refused.
  if (needed <= blitterCount) return false;
  core::ERROR("RenderQueue:" + std::string(operation) + " failed: " + layer.id +
              " would make the active layers need " + std::to_string(needed) +
              " blitters and cameras, more than " + std::to_string(blitterCount));
  return true;
}

bool RenderQueue::Activate(const LayerId& id) {
  if (!isInitialized) return false;
  LayerRecord* layer = Find(id);
  if (!layer) return false;
  // Returning here keeps the share of a layer that already has several blitters, which would
  // otherwise fall back to 1.
  if (layer->active) return true;
  // Tested before the record is touched, so a refusal leaves the queue as it was.
  if (RefuseOverLimit(*layer, 1, "Activate")) return false;
  layer->active = true;
  layer->blitterCount = 1;
  _Update();
  return true;
}

bool RenderQueue::Deactivate(const LayerId& id) {
  if (!isInitialized) return false;
  LayerRecord* layer = Find(id);
  if (!layer) return false;
  if (!layer->active) return true;
  // The filed objects stay in the record, so a later Activate brings the layer back with them.
  layer->active = false;
  layer->blitter = 0;
  layer->blitterCount = 0;
  _Update();
  return true;
}

std::optional<bool> RenderQueue::IsActive(const LayerId& id) const {
  auto found = _FindLayer(id);
  // Nothing means the id names no layer, as opposed to false for a layer that is switched off.
  if (!found) return std::nullopt;
  return found->layer->active;
}

bool RenderQueue::Queue(const LayerId& id, const FiledObject& object) {
  if (!isInitialized) return false;
  LayerRecord* layer = Find(id);
  if (!layer) return false;
  // This must precede the filing below, which reads the object id through the native node.
  if (object.IsGone()) {
    core::ERROR("RenderQueue:Queue failed: the object for " + id.Shown() + " has no native node");
    return false;
  }
  // Only an inactive layer needs a new blitter. Refusing before the object is filed keeps it from
  // staying behind in a layer that never came on.
  if (!layer->active && RefuseOverLimit(*layer, 1, "Queue")) return false;
  // The key is the native node's id, so filing the same node again replaces its entry, also when
  // it comes once as a wrapper and once bare.
  layer->nodes.insert_or_assign(object.NativeNode()->GetObjectID(), FiledEntry(object));
  if (layer->active) {
    // The set of active layers is unchanged, so the new object just takes its sequence and no
    // _Update is needed. Without an answer from SequenceFor its sequence is left alone.
    if (auto sequence = SequenceFor(*layer, object)) object.SetSequence(*sequence);
    return true;
  }
  layer->active = true;
  layer->blitterCount = 1;
  _Update();
  return true;
}

// ---- Per-frame queries ----

std::shared_ptr<CameraNode> RenderQueue::GetCamera(const LayerId& id) const {
  auto found = _FindLayer(id);
  if (!found || !found->layer->active || found->layer->cameras.empty()) return nullptr;
  // A sub-layer number in the id makes no difference here; the answer is the camera of the layer's
  // last blitter.
  return found->layer->cameras.back();
}

std::shared_ptr<CameraNode> RenderQueue::GetLastCamera() const {
  // One past the last index, so that the search starts with Output itself.
  const LayerRecord* last = _GetPrevActiveLayer(static_cast<int>(kRenderLayerCount) + 1);
  if (!last || last->cameras.empty()) return nullptr;
  return last->cameras.back();
}

tamrixcore::TexturePtr RenderQueue::GetTexture(const LayerId& id) const {
  auto found = _FindLayer(id);
  // An active layer may hold no blitter yet, and blitter number 0 has no record to read.
  if (!found || !found->layer->Placed()) return nullptr;
  return GetBlitter(found->layer->LastBlitter()).texture;
}

tamrixcore::TexturePtr RenderQueue::GetLinkedTexture(const LayerId& id) const {
  auto found = _FindLayer(id);
  if (!found || !found->layer->Placed()) return nullptr;
  const LayerRecord& layer = *found->layer;
  // Sub-layer n reads the blitter before its own: in a layer starting at blitter 5, number 3 owns
  // blitter 7 and reads 5 + 3 - 2 = 6. Number 1 reads from the previous layer, as the base id
  // does.
  if (found->subLayer && *found->subLayer >= 2)
    return GetBlitter(layer.blitter + static_cast<int>(*found->subLayer) - 2).texture;
  const LayerRecord* prev = _GetPrevActiveLayer(layer.index);
  if (!prev || !prev->Placed()) return nullptr;
  // Inserted cameras draw behind the layer's last blitter, so the result to read is that of the
  // last inserted queue. Without an fnGetTex there is no texture, and the blitter's own is not
  // used in its place.
  if (prev->insertedCameraCount > 0 && !prev->insertedCameraQueues.empty()) {
    const InsertedCameraQueuePtr last = prev->insertedCameraQueues.back();
    return last->fnGetTex ? last->fnGetTex() : nullptr;
  }
  return GetBlitter(prev->LastBlitter()).texture;
}

std::optional<std::string> RenderQueue::GetLink(const LayerId& id) const {
  auto found = _FindLayer(id);
  if (!found || !found->layer->active) return std::nullopt;
  const LayerRecord& layer = *found->layer;
  // "Sticker-3" links to "Sticker-2". Plain "Sticker" behind an active Stylish with two blitters
  // links to "Stylish-2"; inserted camera queues play no part in this answer.
  if (found->subLayer && *found->subLayer >= 2)
    return SubLayerId(layer.layer, static_cast<int>(*found->subLayer) - 1);
  const LayerRecord* prev = _GetPrevActiveLayer(layer.index);
  if (!prev) return std::nullopt;
  return SubLayerId(prev->layer, prev->blitterCount);
}

// ---- Targets ----

void RenderQueue::SetOutputRenderTarget(const tamrixcore::RenderTargetPtr& target,
                                        const tamrixcore::TexturePtr& texture) {
  if (!isInitialized) return;
  BlitterRecord& last = BlitterAt(blitterCount);
  last.renderTarget = target;
  last.texture = texture;
  // The last blitter's target has changed, so the queue is updated to take it up.
  _Update();
}

void RenderQueue::SetExtraOutputRenderTarget(const tamrixcore::RenderTargetPtr& target,
                                             const tamrixcore::TexturePtr& texture) {
  extraOutputRenderTarget_ = target;
  extraOutputTexture_ = texture;
}

void RenderQueue::SetLeftEyeOutRenderTarget(const tamrixcore::RenderTargetPtr& target,
                                            const tamrixcore::TexturePtr&) {
  leftEyeOutRenderTarget = target;
}
void RenderQueue::SetRightEyeOutRenderTarget(const tamrixcore::RenderTargetPtr& target,
                                             const tamrixcore::TexturePtr&) {
  rightEyeOutRenderTarget = target;
}

// ---- Cameras and quads ----

bool RenderQueue::ChangeLayerQuadThisFrame(const LayerId& id, bool enable) {
  if (!isInitialized || !core::Flags().product) return false;
  const std::string values = id.Shown() + "," + (enable ? "true" : "false");
  LayerRecord* layer = Find(id);
  if (!layer) {
    core::WARNING("ChangeLayerQuadThisFrame," + values);
    return false;
  }
  // Only the layer's first blitter is switched, whatever sub-layer the id names, and only while
  // that blitter is in use.
  if (layer->active && layer->blitter > 0 && BlitterAt(layer->blitter).active) {
    const auto& quad = BlitterAt(layer->blitter).render;
    if (quad && quad->GetNode()) quad->GetNode()->SetActive(enable);
    return true;
  }
  core::WARNING("ChangeLayerQuadThisFrame not active," + values);
  return false;
}

void RenderQueue::SetCameraClearColor(const maths::Color& color) {
  if (!isInitialized) return;
  for (const auto& camera : cameras)
    if (camera->camera) camera->camera->SetClearColor(color);
}

void RenderQueue::SetCameraClearFlag(int flag) {
  if (!isInitialized) return;
  for (const auto& camera : cameras)
    if (camera->camera) camera->camera->SetClearFlag(flag);
}

std::shared_ptr<CameraNode> RenderQueue::_ObtainCamera() {
  // An empty pool answers null, so the caller must test the result.
  if (cameras.empty()) return nullptr;
  std::shared_ptr<CameraNode> camera = cameras.back();
  cameras.pop_back();
  camera->Activate();
  if (camera->GetCameraNode()) camera->GetCameraNode()->SetActive(true);
  return camera;
}

void RenderQueue::_ReleaseCamera(const std::shared_ptr<CameraNode>& camera) {
  camera->Deactivate();
  // A camera goes back to the pool without a target, so its next user does not inherit one. It
  // joins at the back and is therefore the next to be handed out.
  if (camera->GetAttachedRenderTarget()) camera->DetachRenderTarget();
  cameras.push_back(camera);
}

// ---- Clear ----

void RenderQueue::Clear() {
  if (!isInitialized) return;
  for (LayerRecord& layer : layers_) {
    // Input and Output keep their state, their filed objects and their inserted queues.
    if (layer.layer == RenderLayer::Input || layer.layer == RenderLayer::Output) continue;
    layer.active = false;
    layer.blitter = 0;
    layer.blitterCount = 0;
    layer.nodes.clear();
    layer.insertedCameraQueues.clear();
    layer.insertedCameraCount = 0;
  }
  subLayerObjs.clear();
  facemaxz = kInitialFaceOrder;
  // Called once after all the records are reset, so no update sees a half-cleared queue.
  _Update();
}

int RenderQueue::ForgetReleased() {
  if (!isInitialized) return 0;
  int forgotten = 0;
  bool layerGone = false;
  for (LayerRecord& layer : layers_) {
    const std::size_t before = layer.nodes.size();
    _CheckLayerNodes(layer);
    const std::size_t dropped = before - layer.nodes.size();
    forgotten += static_cast<int>(dropped);
    // A layer is switched off only if this pass removed its last object. One that was activated
    // with nothing filed lost nothing and stays on, as does one that still has inserted camera
    // queues.
    if (dropped == 0 || !layer.nodes.empty() || !layer.insertedCameraQueues.empty()) continue;
    if (layer.layer == RenderLayer::Input || layer.layer == RenderLayer::Output || !layer.active) continue;
    layer.active = false;
    layer.blitter = 0;
    layer.blitterCount = 0;
    layerGone = true;
  }
  const auto gone = std::remove_if(subLayerObjs.begin(), subLayerObjs.end(),
                                   [](const FiledObject& object) { return object.IsGone(); });
  // Counted before the erase, which invalidates the iterator; objects dropped from subLayerObjs
  // add to those dropped from the layers.
  forgotten += static_cast<int>(std::distance(gone, subLayerObjs.end()));
  subLayerObjs.erase(gone, subLayerObjs.end());
  // Dropping objects alone needs no update; one call covers all the layers that were switched off.
  if (layerGone) _Update();
  return forgotten;
}

}  // namespace glimmora::render
