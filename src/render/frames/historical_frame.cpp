/*
 * Feeds the base ring with the layer's linked texture and reorders its output for effects.
 * Initialize builds the ring, Update records and answers the textures once it is full, and Clear
 * leaves it inert until the next Initialize.
 */
#include "render/frames/historical_frame.h"

#include "render/nodes/parameter_slots.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::render {

historicalframe::historicalframe(runtime::Runtime& runtime) : historicalframe(runtime.Get<RenderQueue>()) {}

historicalframe::historicalframe(RenderQueue& queue) : HistoricalFrameBase(queue) {
  maskSlot_ = UniformSlot("TEXTURE_MASK");
}

void historicalframe::Initialize(const LayerId& layer, int frameCount, int sequence, double /*delay*/,
                                 const std::string& material, bool needHair) {
  Build(layer, frameCount, sequence, material, std::nullopt);
  isNeedHair = needHair;
  hairmask = nullptr;
  num = frameCount;
  layerId = layer.Text();
  outtex.clear();
}

std::optional<std::vector<tamrixcore::TexturePtr>> historicalframe::Update() {
  SetVideoTexture(Queue().GetLinkedTexture(layerID));
  if (isNeedHair && hairmask && quadnode) quadnode->SetParameter(maskSlot_, value::Value(hairmask));
  HistoricalFrameBase::Update();
  // After Clear the full flag can still be set while the ring is empty, so the empty test keeps
  // begin() + 1 below valid.
  if (!isGetEnoughFrame || texqueue.empty()) return std::nullopt;
  // The front entry is the newest, so it moves to the end: [a, b, c] becomes [b, c, a].
  std::vector<tamrixcore::TexturePtr> frames(texqueue.begin() + 1, texqueue.end());
  frames.push_back(texqueue.front());
  outtex = frames;
  return frames;
}

void historicalframe::SetHairMask(const tamrixcore::TexturePtr& mask) {
  hairmask = mask;
}

void historicalframe::Clear() {
  HistoricalFrameBase::Clear();
  hairmask = nullptr;
}

}  // namespace glimmora::render
