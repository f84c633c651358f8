#pragma once
// historicalframe: the past-frame ring that effects drive as one object of the runtime (a service of
// it: Get<historicalframe>()), never constructing a ring of their own: Initialize sets it up over a
// render-queue layer, so the runtime holds one ring of this kind at a time. It records, every shown
// frame, the image that feeds the layer (the queue's linked texture, whatever SetVideoTexture gave
// before), and once the ring is full hands out its N textures in a fixed order: the one drawn one
// frame ago, two frames ago, ..., N - 1 frames ago, and last the one drawn in the current frame. The
// entries are the ring's own targets, each drawn into again when the ring comes back to it, so a
// caller uses them in the frame it got them.
//
// The recording quad can also take a hair mask (the uniform "TEXTURE_MASK"), set at every Update
// when the ring was initialised to need it; what the mask does is the material's.
//
//   auto& ring = runtime.Get<render::historicalframe>();
//   ring.Initialize("Output", 3, -10, 1, defiend::blit_material_path, false);
//   every frame: ring.SetShow(true); if (auto frames = ring.Update()) use (*frames)[0..2];
//   at the end: ring.Clear();
#include <optional>
#include <string>
#include <vector>

#include "render/frames/historical_frame_base.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::render {

class historicalframe : public HistoricalFrameBase {
 public:
  // Inert (as after Clear) until Initialize; over the runtime's render queue, or the one given.
  explicit historicalframe(runtime::Runtime& runtime);
  explicit historicalframe(RenderQueue& queue);

  // A new ring of `num` frames over the layer, its camera and quad at the layer camera's sequence plus
  // `sequence` minus 1, at the view's resolution (whatever ring was there is cleared first). `delay`
  // has no effect.
  void Initialize(const LayerId& layerId, int num, int sequence, double delay, const std::string& material,
                  bool isNeedHair);
  // The frame's step (the base's Update over the layer's input, with the hair mask when needed); the
  // textures in the order above once N shown updates have recorded, else nothing.
  std::optional<std::vector<tamrixcore::TexturePtr>> Update();
  // The mask the following updates give the quad (when the ring needs one); null leaves the quad's.
  void SetHairMask(const tamrixcore::TexturePtr& hairmask);
  // The base's Clear, and the mask forgotten.
  void Clear() override;

  std::optional<std::string> layerId;  // the text of the recorded layer's id
  int num = 0;
  bool isNeedHair = false;
  tamrixcore::TexturePtr hairmask;
  std::vector<tamrixcore::TexturePtr> outtex;  // the list the last full Update answered

 private:
  int maskSlot_ = 0;
};

}  // namespace glimmora::render
