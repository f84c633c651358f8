/*
 * Supplies what differs between the three effects: a constant look for the shared base, the extra
 * texture and the parameters read from the config. The base calls PrepareExtra first and
 * SetOwnParameters only if that succeeded, so the second can pass on the texture made by the
 * first. Dust loads its texture from a file, interlace computes one from random numbers, and
 * displace needs none. Interlace also has a counter that the base's per-frame hook advances.
 */
#include "filter/vfx/past_frame_effects.h"

#include <chrono>
#include <random>

#include "core/logging.h"
#include "core/time_seed.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/queue/render_queue.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

// 64 frames fill four atlases of 16 tiles exactly, so a larger count would need a fifth atlas and
// Initialize would switch the effect off.
constexpr PastFrameLook kDisplace{64, -76543, "comm:script/tamrixengine/posteffect/displace",
                                  "docs:material/displace.material", true};
constexpr PastFrameLook kDust{60, -76543, "comm:script/tamrixengine/posteffect/dust",
                              "docs:material/dust.material", true};
constexpr PastFrameLook kInterlace{60, -4000, "comm:script/tamrixengine/posteffect/interlace",
                                   "docs:material/interlace.material", false};

// A pair of the config ([x, y]), or the default.
maths::vector2 ConfigPair(const value::TablePtr& config, std::string_view key, maths::vector2 fallback) {
  // The pair is taken whole or not at all: if either entry is missing or not a number, both values
  // come from the fallback. Entries are numbered from 1.
  const value::TablePtr pair = config ? config->rawget(key).asTable() : nullptr;
  if (!pair) return fallback;
  const std::optional<double> x = pair->rawget(std::int64_t{1}).asNumber();
  const std::optional<double> y = pair->rawget(std::int64_t{2}).asNumber();
  if (!x || !y) return fallback;
  return maths::vector2(static_cast<float>(*x), static_cast<float>(*y));
}

std::int64_t NowInSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

DisplaceEffect::DisplaceEffect(PastFrameServices services) : PastFrameEffect(services, kDisplace) {}

void DisplaceEffect::SetOwnParameters(const value::TablePtr& config) {
  for (const char* name : {"INTERVAL", "DIRECTION", "TOTAL_PERIOD"}) Register(name);
  SetNumber("INTERVAL", ConfigNumber(config, "interval", 0.1));
  // The config value acts as a switch: absent or exactly 0 gives -1, another number gives 1.
  SetNumber("DIRECTION", ConfigNumber(config, "direction", 0.0) == 0.0 ? -1.0 : 1.0);
  SetNumber("TOTAL_PERIOD", ConfigNumber(config, "total_time", 3000.0));
}

DustEffect::DustEffect(PastFrameServices services) : PastFrameEffect(services, kDust) {}

bool DustEffect::PrepareExtra(const value::TablePtr& config) {
  const std::string* path = config ? config->rawget("texture").asString() : nullptr;
  if (!path) {
    core::ERROR("dustmain: the config names no `texture`; the effect stays off");
    return false;
  }
  // Resolving the path before the texture is created means that a missing file leaves noise_ unset
  // and the base stops the set-up.
  const std::optional<std::string> resolved = Files().PathAssembly(*path);
  if (!resolved) {
    core::ERROR("dustmain: the noise texture " + *path + " is not found; the effect stays off");
    return false;
  }
  noise_ = std::make_shared<tamrixcore::TextureEntity>();
  noise_->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(
      tamrixcore::TU_STATIC, tamrixcore::PF_AUTO, 1, false, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, *resolved));
  noise_->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  noise_->CreateResource();
  return true;
}

void DustEffect::SetOwnParameters(const value::TablePtr& config) {
  for (const char* name : {"RESOLUTION", "SAMPLE_SIZE", "HISTORICAL_FRAMES", "NOISE_TEXTURE"}) Register(name);
  Set("RESOLUTION", value::Value(ConfigPair(config, "resolution", maths::vector2(720.0f, 1280.0f))));
  Set("SAMPLE_SIZE", value::Value(ConfigPair(config, "sample_size", maths::vector2(8.0f, 8.0f))));
  SetNumber("HISTORICAL_FRAMES", ConfigNumber(config, "historical_frames", 20.0));
  Set("NOISE_TEXTURE", value::Value(noise_));
}

InterlaceEffect::InterlaceEffect(PastFrameServices services, std::optional<std::int64_t> clockSeconds)
    : PastFrameEffect(services, kInterlace), clockSeconds_(clockSeconds) {}

bool InterlaceEffect::PrepareExtra(const value::TablePtr& config) {
  counter_ = 0;
  const std::optional<double> largest =
      config ? config->rawget("history_frame_size").asNumber() : std::optional<double>{};
  // Zero is accepted and makes each offset 0, so no line is shifted back; only a missing or
  // negative size is refused.
  if (!largest || *largest < 0.0) {
    core::ERROR("interlacemain: the config gives no `history_frame_size`; the effect stays off");
    return false;
  }
  const std::shared_ptr<render::CameraNode> camera = Queue().GetCamera(render::LayerId(Layer()));
  const maths::vector2 resolution = camera ? camera->GetCameraResolution() : maths::vector2(0.0f);
  // The mode decides which side of the picture gets one offset per pixel: its height for rows, its
  // width for columns. The default of 1.0 must stay equal to the one in SetOwnParameters, or the
  // texture and the material would disagree on the direction.
  const bool rows = ConfigNumber(config, "interlace_mode", 1.0) > 0.0;
  const int length = static_cast<int>(rows ? resolution.y : resolution.x);
  // Catches a missing camera too, since its resolution is then taken as 0.
  if (length < 1) {
    core::ERROR("interlacemain: the layer's camera has no resolution; the effect stays off");
    return false;
  }
  // An 8-bit channel holds at most 255 frames back.
  const int top = std::min(255, static_cast<int>(*largest));
  std::mt19937 random(
      static_cast<std::mt19937::result_type>(core::TimeSeed(clockSeconds_.value_or(NowInSeconds()))));
  // Both ends are included, so a size of 20.7 is cut to 20 and gives offsets from 0 to 20. The
  // standard does not fix how this distribution maps the generator's output, so equal seeds may
  // give other offsets with another standard library.
  std::uniform_int_distribution<int> draw(0, top);
  offsets_.assign(static_cast<std::size_t>(length), 0);
  for (std::uint8_t& offset : offsets_) offset = static_cast<std::uint8_t>(draw(random));
  // Texture buffers hold RGBA texels: each offset goes into red, green and blue (as a luminance texel
  // reads), alpha opaque.
  std::vector<std::uint8_t> texels;
  // Four bytes per line: 1280 rows take 5120 bytes, which has to agree with the length x 1 size
  // given to the metadata.
  texels.reserve(offsets_.size() * 4);
  for (const std::uint8_t offset : offsets_) texels.insert(texels.end(), {offset, offset, offset, 255});
  auto metadata = std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_REPEAT, tamrixcore::TW_REPEAT, tamrixcore::TF_LINEAR,
      tamrixcore::TF_LINEAR, maths::vector2(static_cast<float>(length), 1.0f), std::move(texels));
  offsetTexture_ = std::make_shared<tamrixcore::TextureEntity>();
  offsetTexture_->PushMetadata(metadata);
  offsetTexture_->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  offsetTexture_->CreateResource();
  return true;
}

void InterlaceEffect::SetOwnParameters(const value::TablePtr& config) {
  for (const char* name : {"TIME_FACTOR", "WAVE_FACTOR", "INTERLACE_MODE", "INTERLACE_OFFSET_TEX"})
    Register(name);
  SetNumber("TIME_FACTOR", 0.0);
  SetNumber("WAVE_FACTOR", ConfigNumber(config, "wave_factor", 0.0));
  SetNumber("INTERLACE_MODE", ConfigNumber(config, "interlace_mode", 1.0));
  Set("INTERLACE_OFFSET_TEX", value::Value(offsetTexture_));
}

void InterlaceEffect::AfterUpdate() {
  // The cast to double keeps the fraction that integer division would drop. Count 60 gives 0.25,
  // 239 gives about 0.996 and 240 starts again at 0. The waiting updates count as well, so the
  // first visible frame, the fourth update, has 3 / 240 = 0.0125.
  SetNumber("TIME_FACTOR", static_cast<double>(counter_ % kPeriod) / kPeriod);
  ++counter_;
}

}  // namespace glimmora::filter
