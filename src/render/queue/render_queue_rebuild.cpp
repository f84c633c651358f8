// The whole-chain rebuild: blitters and cameras handed out from the back, quads shown and linked,
// cameras, filed objects and inserted cameras re-sequenced, and the two summary lines.
#include <algorithm>

#include "core/logging.h"
#include "render/queue/render_queue.h"

namespace glimmora::render {

void RenderQueue::_Update() {
  // A callback of an inserted queue may switch layers while a rebuild runs; that rebuild is folded
  // into the running one, which goes round again.
  if (rebuilding_) {
    rebuildAgain_ = true;
    return;
  }
  rebuilding_ = true;
  do {
    rebuildAgain_ = false;
    RebuildOnce();
  } while (rebuildAgain_);
  rebuilding_ = false;
}

void RenderQueue::RebuildOnce() {
  ++rebuilds_;
  // 1. Blitters from the back; every layer fits its cameras to its blitter count.
  int cursor = blitterCount;
  for (int i = static_cast<int>(kRenderLayerCount) - 1; i >= 0; --i) {
    LayerRecord& layer = layers_[static_cast<std::size_t>(i)];
    if (layer.active) {
      // The limit is checked where blitters are asked for; a layer that would still reach past
      // blitter 1 keeps what is left.
      const int count = std::min(layer.blitterCount, cursor);
      if (count < layer.blitterCount) {
        core::ERROR("RenderQueue: " + layer.id + " needs " + std::to_string(layer.blitterCount) +
                    " blitters, " + std::to_string(count) + " are left");
        layer.blitterCount = count;
      }
      if (count == 0) {
        layer.active = false;
        layer.blitter = 0;
      } else {
        layer.blitter = cursor - count + 1;
        for (int b = layer.blitter; b <= cursor; ++b) {
          BlitterRecord& blitter = BlitterAt(b);
          blitter.active = true;
          if (blitter.render && blitter.render->GetNode()) blitter.render->GetNode()->SetActive(true);
        }
        cursor -= count;
      }
    } else {
      layer.blitter = 0;
      layer.blitterCount = 0;
    }
    while (static_cast<int>(layer.cameras.size()) > layer.blitterCount) {
      std::shared_ptr<CameraNode> camera = layer.cameras.front();
      layer.cameras.erase(layer.cameras.begin());
      _ReleaseCamera(camera);
    }
    while (static_cast<int>(layer.cameras.size()) < layer.blitterCount) {
      std::shared_ptr<CameraNode> camera = _ObtainCamera();
      if (!camera) break;  // cannot happen while the blitter limit holds: the pool has one camera per blitter
      layer.cameras.insert(layer.cameras.begin(), camera);
    }
  }
  // 2. Blitters no layer took.
  for (int b = 1; b <= cursor; ++b) BlitterAt(b).active = false;

  // 3. Quads: shown when active; the first stage of the first active layer starts from its own nodes.
  for (BlitterRecord& blitter : blitters_)
    if (blitter.render) blitter.render->SetShow(blitter.active);
  const LayerRecord* first = _GetNextActiveLayer(0);
  if (first && first->Placed() && BlitterAt(first->blitter).render)
    BlitterAt(first->blitter).render->SetShow(false);

  // 4. Each active layer with the next one.
  for (std::size_t i = 0; i < kRenderLayerCount; ++i) {
    LayerRecord& layer = layers_[i];
    if (layer.Placed()) _RefreshLayer(layer);
  }

  // 5. The summary.
  LogActive();
}

void RenderQueue::LogActive() const {
  std::string layers = "Active Layers: ";
  std::string seqs = "Active Seqs: ";
  for (const LayerRecord& layer : layers_) {
    if (!layer.Placed()) continue;
    layers += layer.id + "(" + std::to_string(layer.blitterCount) + "-" +
              std::to_string(layer.insertedCameraCount) + ") ";
    seqs += std::to_string(GetBlitter(layer.blitter).sequence) + " ";
  }
  core::WARNING(layers);
  core::WARNING(seqs);
}

void RenderQueue::_RefreshLayer(LayerRecord& layer) {
  _CheckLayerNodes(layer);
  _ReLinkLayer(layer, _GetNextActiveLayer(layer.index));
  _ReSeqLayer(layer);
}

void RenderQueue::_CheckLayerNodes(LayerRecord& layer) {
  for (auto it = layer.nodes.begin(); it != layer.nodes.end();) {
    if (it->second.Lock().IsGone())
      it = layer.nodes.erase(it);
    else
      ++it;
  }
}

void RenderQueue::_ReLinkLayer(LayerRecord& layer, const LayerRecord* next) {
  if (!layer.Placed()) return;
  for (int k = 1; k < layer.blitterCount; ++k) {
    const BlitterRecord& from = GetBlitter(layer.blitter + k - 1);
    const BlitterRecord& to = GetBlitter(layer.blitter + k);
    if (to.render) to.render->SetParameter(diffuseSlot_, value::Value(from.texture));
  }
  if (!next || !next->Placed()) return;
  tamrixcore::TexturePtr output = GetBlitter(layer.LastBlitter()).texture;
  // The list may change under a callback; walk a copy.
  const std::vector<InsertedCameraQueuePtr> queues = layer.insertedCameraQueues;
  for (const InsertedCameraQueuePtr& queue : queues) {
    if (queue->fnSetTex) queue->fnSetTex(output);
    output = queue->fnGetTex ? queue->fnGetTex() : nullptr;
  }
  if (!next->Placed()) return;  // a callback switched it off
  const BlitterRecord& target = GetBlitter(next->blitter);
  if (target.render) target.render->SetParameter(diffuseSlot_, value::Value(output));
}

std::optional<int> RenderQueue::SequenceFor(const LayerRecord& layer, const FiledObject& object) const {
  if (!layer.Placed()) return std::nullopt;
  int order = 1;
  if (const QueueObject* ordered = object.Ordered(); ordered && ordered->layerOrder)
    order = *ordered->layerOrder;
  order = std::clamp(order, 1, std::max(layer.blitterCount, 1));
  return GetBlitter(layer.blitter + order - 1).sequence;
}

void RenderQueue::_ReSeqLayer(LayerRecord& layer) {
  if (!layer.Placed()) return;
  for (int k = 1; k <= layer.blitterCount && k <= static_cast<int>(layer.cameras.size()); ++k) {
    const BlitterRecord& blitter = GetBlitter(layer.blitter + k - 1);
    const std::shared_ptr<CameraNode>& camera = layer.cameras[static_cast<std::size_t>(k - 1)];
    camera->DetachRenderTarget();
    if (blitter.renderTarget) camera->AttachRenderTarget(blitter.renderTarget);
    camera->SetSequence(blitter.sequence);
  }
  // An object's own setter may file or drop objects; walk a snapshot.
  std::vector<FiledObject> objects;
  objects.reserve(layer.nodes.size());
  for (const auto& [id, entry] : layer.nodes) objects.push_back(entry.Lock());
  for (const FiledObject& object : objects) {
    if (object.IsGone()) continue;
    if (auto sequence = SequenceFor(layer, object)) object.SetSequence(*sequence);
  }
  if (!layer.Placed()) return;  // a filed object's own setter switched the layer off
  int running = GetBlitter(layer.LastBlitter()).sequence;
  const std::vector<InsertedCameraQueuePtr> queues = layer.insertedCameraQueues;
  for (const InsertedCameraQueuePtr& queue : queues) {
    std::vector<int> sequences(queue->cameras.size());
    for (std::size_t c = 0; c < queue->cameras.size(); ++c) {
      if (c == 0 || queue->cameras[c - 1].GetSequence() < queue->cameras[c].GetSequence()) ++running;
      sequences[c] = running;
    }
    for (std::size_t c = 0; c < queue->cameras.size(); ++c) queue->cameras[c].SetSequence(sequences[c]);
    if (queue->funOnSeqChanged) queue->funOnSeqChanged();
  }
}

}  // namespace glimmora::render
