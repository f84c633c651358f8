#include "posteffect/registered_effects.h"

#include <string_view>
#include <utility>
#include <vector>

#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

constexpr int kQueue = 100;

struct AtlasLayout {
  std::string_view material;
  std::vector<std::string_view> slots;  // created in this order
};

// "displace", "dust" and "interlace" (queue 100 in `Queue`): the looks of the past-frame video effects.
// Their caller keeps the past frames as tiles of up to four atlases and writes every uniform straight
// into the material (found by the material's path and the uniforms' slots), so the effect only creates
// the slots, in its order, and the material, then draws one pass with whatever was written last. It
// reads no Scene, publishes nothing and keeps nothing between frames. The atlas layout and the units of
// the uniforms are in docs/formats.md, "Past-frame atlas effects".
class AtlasEffect : public SceneEffect {
 public:
  AtlasEffect(const EffectServices& services, AtlasLayout layout)
      : SceneEffect(services), layout_(std::move(layout)) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2) override {
    SetField("Queue", value::Int(kQueue));
    for (std::string_view name : layout_.slots) host.NewParameterSlot(tamrixcore::UNIFORM, name);
    if (!pass_.Make(host, layout_.material)) return std::nullopt;
    return kQueue;
  }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle,
               gpu::RenderTargetHandle output) override {
    pass_.Draw(context, output);
  }

 private:
  AtlasLayout layout_;
  QuadPass pass_;
};

// The layouts of "displace", "dust" and "interlace", each registered as an AtlasEffect.
const AtlasLayout kDisplaceAtlas{
    "docs:material/displace.material",
    {"FRAME_SIZE", "CUR_FRAME_ID", "INTERVAL", "DIRECTION", "ROW_FRAME_NUM_PER_TEX", "COL_FRAME_NUM_PER_TEX",
     "TOTAL_PERIOD", "HISTORICAL_FRAME1", "HISTORICAL_FRAME2", "HISTORICAL_FRAME3", "HISTORICAL_FRAME4"}};

const AtlasLayout kDustAtlas{
    "docs:material/dust.material",
    {"FRAME_SIZE", "CUR_FRAME_ID", "SAMPLE_SIZE", "RESOLUTION", "ROW_FRAME_NUM_PER_TEX",
     "COL_FRAME_NUM_PER_TEX", "HISTORICAL_FRAME1", "HISTORICAL_FRAME2", "HISTORICAL_FRAME3",
     "HISTORICAL_FRAME4", "HISTORICAL_FRAMES", "NOISE_TEXTURE"}};

const AtlasLayout kInterlaceAtlas{
    "docs:material/interlace.material",
    {"FRAME_SIZE", "CUR_FRAME_ID", "TIME_FACTOR", "WAVE_FACTOR", "ROW_FRAME_NUM_PER_TEX",
     "COL_FRAME_NUM_PER_TEX", "HISTORICAL_FRAME1", "HISTORICAL_FRAME2", "HISTORICAL_FRAME3",
     "HISTORICAL_FRAME4", "INTERLACE_MODE", "INTERLACE_OFFSET_TEX"}};

}  // namespace

void AddAtlasEffects(EffectRegistrar& effects) {
  effects.Add<AtlasEffect>("displace", kDisplaceAtlas);
  effects.Add<AtlasEffect>("dust", kDustAtlas);
  effects.Add<AtlasEffect>("interlace", kInterlaceAtlas);
}

}  // namespace glimmora::posteffect
