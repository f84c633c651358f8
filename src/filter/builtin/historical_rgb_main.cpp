/*
 * Feeds three past frames of one layer to a post effect as its red, green and blue textures.
 * Initialize sets up the ring and a disabled effect; Update counts calls, then asks the ring for
 * frames and enables the effect once it has three. `time_` and `enable_` carry that progress
 * between calls, and OnRecordStart rewinds them without touching the ring.
 */
#include "filter/builtin/historical_rgb_main.h"

#include "platform/tamrixcore/common_materials.h"
#include "render/defaults/defined.h"
#include "render/frames/historical_frame.h"
#include "render/queue/render_queue.h"

namespace glimmora::filter {
namespace {

constexpr const char* kLayer = "Output";
constexpr int kFrames = 3;
constexpr int kRingSequenceOffset = -10;
constexpr int kWaitingUpdates = 3;

}  // namespace

void HistoricalRgbMain::Initialize(const value::Value&, const value::Value&) {
  const value::Value blit = render::defiend()->rawget("blit_material_path");
  const std::string* material = blit.asString();
  services_.ring.Initialize(render::LayerId(kLayer), kFrames, kRingSequenceOffset, 1,
                            material ? *material : std::string(tamrixcore::kImageBlitMaterial), false);
  effect_.Create(services_.queue.GetCamera(render::LayerId(kLayer)), services_.files,
                 "docs:filter/historicalrgb/filter/resource", "historicalrgb", "historicalrgb.material",
                 {"TEXTURE_RED", "TEXTURE_GREEN", "TEXTURE_BLUE", "UNIFORM_RGBSCALE"});
  effect_.SetNumber("UNIFORM_RGBSCALE", kRgbScale);
  effect_.Disable();
  enable_ = false;
  time_ = 0;
}

void HistoricalRgbMain::Update(double) {
  if (!effect_.Made()) return;
  time_ += 1;
  if (time_ < kWaitingUpdates) return;
  // Holding the counter at 3 keeps it from growing without end, while later updates still get past
  // the test above.
  time_ = kWaitingUpdates;
  services_.ring.SetShow(true);
  std::optional<std::vector<tamrixcore::TexturePtr>> frames = services_.ring.Update();
  // Indices 0 to 2 are read below, so a shorter answer leaves the effect as it is.
  if (!frames || frames->size() < kFrames) return;
  texrgb_ = std::move(*frames);
  effect_.Set("TEXTURE_RED", value::Value(texrgb_[2]));
  effect_.Set("TEXTURE_GREEN", value::Value(texrgb_[1]));
  effect_.Set("TEXTURE_BLUE", value::Value(texrgb_[0]));
  if (!enable_) {
    effect_.Enable();
    enable_ = true;
  }
}

void HistoricalRgbMain::OnRecordStart() {
  texrgb_.clear();
  // Cleared together with Disable, or Update would take the effect as still shown and not enable
  // it again.
  enable_ = false;
  effect_.Disable();
  time_ = 0;
}

void HistoricalRgbMain::Exit() {
  effect_.Delete();
  texrgb_.clear();
  services_.ring.Clear();
  time_ = 0;
}

}  // namespace glimmora::filter
