// Sub-layer commits, inserted camera queues and the pending list.
#include <algorithm>

#include "core/logging.h"
#include "render/queue/render_queue.h"

namespace glimmora::render {

namespace {
// Neighbours whose render orders differ by at most this much share a sub-layer.
constexpr double kSubLayerStep = 0.000001;
// The inserted cameras of one layer stay below the next blitter's sequence.
constexpr int kMaxInsertedCameras = RenderQueue::seqInterval;
}  // namespace

// Nothing is filed or drawn by this call; the object waits in the pending list until a commit
// names its layer. An object without a render order is refused because the commit sorts by that
// number.
void RenderQueue::AddObjs(const FiledObject& object) {
  if (!isInitialized) return;
  const QueueObject* ordered = object.Ordered();
  if (!ordered || !ordered->GetRenderOrder()) {
    core::ERROR("RenderQueue:AddObjs: the object has no render order");
    return;
  }
  subLayerObjs.push_back(object);
}

bool RenderQueue::CommitSubLayerObjects(const LayerId& id) {
  if (!isInitialized) return false;
  std::optional<std::int64_t> subLayer;
  LayerRecord* layer = Find(id, &subLayer);
  // A sub-layer id is refused, since the commit renumbers a whole layer; the pending list stays as
  // it was.
  if (!layer || subLayer) return false;

  struct Item {
    FiledObject object;
    QueueObject* ordered;
    double order;
  };
  std::vector<Item> items;
  items.reserve(subLayerObjs.size() + layer->nodes.size());
  // The render order is read again here, so a change made after AddObjs counts. Objects that are
  // gone or have lost their order are skipped.
  auto add = [&](const FiledObject& object) {
    QueueObject* ordered = object.Ordered();
    if (!ordered || object.IsGone()) return;
    if (auto order = ordered->GetRenderOrder()) items.push_back({object, ordered, *order});
  };
  for (const FiledObject& object : subLayerObjs) add(object);
  // Objects already filed in the layer are numbered afresh together with the pending ones, so a
  // new object can land between two older ones.
  for (const auto& [key, entry] : layer->nodes) add(entry.Lock());
  if (items.empty()) {
    subLayerObjs.clear();
    return true;
  }
  std::stable_sort(items.begin(), items.end(),
                   [](const Item& a, const Item& b) { return a.order < b.order; });

  std::vector<int> numbers(items.size());
  int n = 1;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Each order is compared with its neighbour, not with the first of its group. Orders 1.0, 1.0,
    // 2.5 give 1, 1, 2, while 0, 0.0000008, 0.0000016 all share number 1 although the ends lie
    // further apart than the step.
    if (i > 0 && items[i].order - items[i - 1].order > kSubLayerStep) ++n;
    numbers[i] = n;
  }
  // This check comes before any record changes, so a refusal leaves the layer and the pending list
  // intact.
  if (RefuseOverLimit(*layer, n, "CommitSubLayerObjects")) return false;

  for (std::size_t i = 0; i < items.size(); ++i) {
    // SequenceFor reads this number during the rebuild, so it must be set before _Update: number 2
    // in a layer starting at blitter 17 takes the sequence of blitter 18.
    items[i].ordered->layerOrder = numbers[i];
    items[i].ordered->renderLayer = SubLayerId(layer->layer, numbers[i]);
    const tamrixcore::NodePtr node = items[i].object.NativeNode();
    // The key is the native node's id, so an object both pending and already filed ends up with
    // one entry.
    layer->nodes.insert_or_assign(node->GetObjectID(), FiledEntry(items[i].object));
  }
  layer->blitterCount = n;
  layer->active = true;
  _Update();
  subLayerObjs.clear();
  return true;
}

InsertedCameraQueuePtr RenderQueue::InsertCameras(const LayerId& id,
                                                  const std::vector<InsertedCamera>& cameraList,
                                                  SetTextureFunction fnSetTex, GetTextureFunction fnGetTex,
                                                  SequenceChangedFunction funOnSeqChanged) {
  if (!isInitialized) return nullptr;
  std::optional<std::int64_t> subLayer;
  LayerRecord* layer = Find(id, &subLayer);
  if (!layer || subLayer) {
    core::LOG("RenderQueue:InsertCameras failed: invalid layer: " + id.Shown());
    return nullptr;
  }
  if (!layer->active) {
    core::LOG("RenderQueue:InsertCameras failed: inactive layer: " + id.Shown());
    return nullptr;
  }
  // The output of inserted cameras is handed to the first quad of the next active layer; the last
  // layer has no such receiver.
  if (!_GetNextActiveLayer(layer->index)) {
    core::LOG("RenderQueue:InsertCameras failed: cannot insert into the last active layer: " + id.Shown());
    return nullptr;
  }
  const bool camerasMissing =
      std::any_of(cameraList.begin(), cameraList.end(), [](const InsertedCamera& c) { return !c.camera; });
  // With 60 cameras present, 39 more are accepted and 40 refused: at most 99 fit between two
  // blitters 100 apart.
  if (camerasMissing || !fnSetTex || !fnGetTex || !funOnSeqChanged ||
      layer->insertedCameraCount + static_cast<int>(cameraList.size()) >= kMaxInsertedCameras) {
    core::LOG("RenderQueue:InsertCameras failed: incorrect cameras or funcs");
    return nullptr;
  }

  auto queue = std::make_shared<InsertedCameraQueue>();
  queue->layer = layer->layer;
  queue->cameras = cameraList;
  // _ReSeqLayer compares neighbours only, so the list must be ascending. Cameras with equal
  // sequences go on sharing one: 5, 5, 9 after a blitter at 300 become 301, 301, 302.
  std::stable_sort(
      queue->cameras.begin(), queue->cameras.end(),
      [](const InsertedCamera& a, const InsertedCamera& b) { return a.GetSequence() < b.GetSequence(); });
  queue->fnSetTex = std::move(fnSetTex);
  queue->fnGetTex = std::move(fnGetTex);
  queue->funOnSeqChanged = std::move(funOnSeqChanged);
  // Position in this list is the order of the chain: each queue receives the texture the one
  // before it answered.
  layer->insertedCameraQueues.push_back(queue);
  layer->insertedCameraCount += static_cast<int>(queue->cameras.size());

  // Blitters and pool cameras stay where they are, so refreshing this layer is enough. The
  // callbacks run here, before the caller has the handle.
  _RefreshLayer(*layer);
  return queue;
}

void RenderQueue::RemoveCameras(const InsertedCameraQueuePtr& handle) {
  if (!isInitialized || !handle) return;
  if (static_cast<std::size_t>(handle->layer) >= kRenderLayerCount) return;
  LayerRecord& layer = LayerOf(handle->layer);
  auto it = std::find(layer.insertedCameraQueues.begin(), layer.insertedCameraQueues.end(), handle);
  if (it == layer.insertedCameraQueues.end()) return;
  layer.insertedCameraQueues.erase(it);
  // The count drops by the handle's present size, so its camera list must keep the length it had
  // when inserted.
  layer.insertedCameraCount -= static_cast<int>(handle->cameras.size());
  if (!layer.active) return;
  // The remaining queues are joined up again; with none left, the layer's last blitter feeds the
  // next layer directly.
  _RefreshLayer(layer);
}

void RenderQueue::RelinkCameras(const InsertedCameraQueuePtr& handle) {
  if (!isInitialized || !handle) return;
  if (static_cast<std::size_t>(handle->layer) >= kRenderLayerCount) return;
  LayerRecord& layer = LayerOf(handle->layer);
  const bool inserted = std::find(layer.insertedCameraQueues.begin(), layer.insertedCameraQueues.end(),
                                  handle) != layer.insertedCameraQueues.end();
  if (!inserted || !layer.active) return;
  // Only textures are passed on again, through every queue of the layer; sequences stay and
  // funOnSeqChanged is not called.
  _ReLinkLayer(layer, _GetNextActiveLayer(layer.index));
}

}  // namespace glimmora::render
