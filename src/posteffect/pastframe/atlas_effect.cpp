#include "posteffect/pastframe/atlas_effect.h"

#include <utility>

#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

constexpr int kQueue = 100;

}  // namespace

std::optional<int> AtlasEffect::Initialize(EffectHost& host, maths::vector2) {
  SetField("Queue", value::Int(kQueue));
  for (std::string_view name : layout_.slots) host.NewParameterSlot(tamrixcore::UNIFORM, name);
  if (!pass_.Make(host, layout_.material)) return std::nullopt;
  return kQueue;
}

void AtlasEffect::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle,
                          gpu::RenderTargetHandle output) {
  pass_.Draw(context, output);
}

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

}  // namespace glimmora::posteffect
