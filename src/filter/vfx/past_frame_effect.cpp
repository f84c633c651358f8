/*
 * Runs the part that the past-frame effects share: a tile atlas fed from the layer's input and a
 * post effect whose material reads it. Initialize builds the atlas, then the post effect, then the
 * subclass's own texture, and registers parameters only once all of these exist. Update passes the
 * input to the atlas and hands the resulting textures and newest tile to the material. Exit takes
 * the same pieces down and serves as the cleanup for a set-up that stops halfway.
 */
#include "filter/vfx/past_frame_effect.h"

#include <vector>

#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/common_materials.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/queue/render_queue.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

// Indexed by atlas order, so entry 0 belongs to tiles 1 to m, with m tiles per atlas.
const char* const kAtlasParameters[PastFrameEffect::kMaxAtlases] = {"HISTORICAL_FRAME1", "HISTORICAL_FRAME2",
                                                                    "HISTORICAL_FRAME3", "HISTORICAL_FRAME4"};

}  // namespace

double ConfigNumber(const value::TablePtr& config, std::string_view key, double fallback) {
  if (!config) return fallback;
  return config->rawget(key).asNumber().value_or(fallback);
}

tamrixcore::TexturePtr MakePlaceholderTexture() {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  // The buffer is 4 x 1 texels of 4 bytes each, hence 16 bytes; a change of size must change both.
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maths::vector2(4.0f, 1.0f),
      std::vector<std::uint8_t>(16, 0)));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

bool PastFrameEffect::Initialize(const std::string& layer, const value::Value& config) {
  layer_ = layer;
  const std::shared_ptr<render::CameraNode> camera = Queue().GetCamera(render::LayerId(layer_));
  if (!camera) return true;  // nothing to draw on: inert
  splice_ = std::make_unique<HistoricalFrameSplice>(Queue(), render::LayerId(layer_), look_.frames,
                                                    look_.sequenceOffset, 1, tamrixcore::kImageBlitMaterial,
                                                    maths::vector2(kFrameWidth, kFrameHeight));
  if (!splice_->Usable()) {
    splice_.reset();
    return true;
  }
  const value::TablePtr table = config.asTable();
  // The post effect has to come first: Register dereferences effect_ and uses the materialPath_
  // that MakePostEffect fills in.
  if (!MakePostEffect() || !PrepareExtra(table)) {
    Exit();
    return true;
  }
  // Guards the indexing of kAtlasParameters in RegisterCommon. Tiles of 180 x 320 in a 720 x 1280
  // atlas make 4 x 4 = 16, so four atlases hold up to 64 frames.
  if (splice_->bigtexnum > kMaxAtlases) {
    core::ERROR("PastFrameEffect: " + std::to_string(splice_->bigtexnum) + " atlases are more than the " +
                std::to_string(kMaxAtlases) + " the effect reads; it stays off");
    Exit();
    return true;
  }
  RegisterCommon();
  SetOwnParameters(table);
  return true;
}

bool PastFrameEffect::MakePostEffect() {
  const std::shared_ptr<render::CameraNode> camera = Queue().GetCamera(render::LayerId(layer_));
  effect_ = camera ? camera->CreatePostEffect() : nullptr;
  if (!effect_ || !effect_->CreateResource(std::string(look_.script))) {
    core::ERROR("PastFrameEffect: the post effect " + std::string(look_.script) + " could not be made");
    return false;
  }
  materialPath_ = Files().PathAssembly(look_.material).value_or(std::string(look_.material));
  return true;
}

void PastFrameEffect::RegisterCommon() {
  for (const char* name : {"FRAME_SIZE", "CUR_FRAME_ID", "ROW_FRAME_NUM_PER_TEX", "COL_FRAME_NUM_PER_TEX"})
    Register(name);
  SetNumber("FRAME_SIZE", splice_->framNum);
  SetNumber("CUR_FRAME_ID", 0.0);
  SetNumber("ROW_FRAME_NUM_PER_TEX", splice_->wcount);
  SetNumber("COL_FRAME_NUM_PER_TEX", splice_->hcount);
  // With a placeholder, all four names are registered and filled at once, even if fewer atlases
  // exist. Without one, only the names that will receive an atlas are registered.
  const int atlases = look_.placeholder ? kMaxAtlases : splice_->bigtexnum;
  if (look_.placeholder) placeholder_ = MakePlaceholderTexture();
  for (int i = 0; i < atlases; ++i) {
    Register(kAtlasParameters[i]);
    if (placeholder_) Set(kAtlasParameters[i], value::Value(placeholder_));
  }
}

void PastFrameEffect::Register(const std::string& name) {
  effect_->RegisterParameter(name, materialPath_);
}

void PastFrameEffect::Set(std::string_view name, const value::Value& value) {
  // A name for which the effect has no setter is skipped silently, so a parameter must go through
  // Register before its value is set.
  if (effect_ && effect_->HasSetter(name)) effect_->Set(name, value);
}

void PastFrameEffect::SetNumber(std::string_view name, double number) {
  Set(name, value::Value(maths::vector1{static_cast<float>(number)}));
}

void PastFrameEffect::Update() {
  if (Inert()) return;
  const tamrixcore::TexturePtr input = Queue().GetLinkedTexture(render::LayerId(layer_));
  if (!input) return;
  splice_->SetVideoTexture(input);
  splice_->SetShow(true);
  const SpliceFrame frame = splice_->Update();
  if (frame.isBegin) {
    effect_->Enable();
    // The material gets the tile number counted from 0, while newframe counts from 1.
    SetNumber("CUR_FRAME_ID", frame.newframe - 1);
    for (std::size_t i = 0; i < frame.atlases.size() && i < kMaxAtlases; ++i)
      Set(kAtlasParameters[i], value::Value(frame.atlases[i]));
  } else {
    effect_->Disable();
  }
  // Also runs during the waiting updates, but not on a frame without input, which returned above.
  AfterUpdate();
}

void PastFrameEffect::SetShow(bool show) {
  if (!effect_ || !effect_->post) return;
  if (show)
    effect_->Enable();
  else
    effect_->Disable();
}

void PastFrameEffect::DropPostEffect() {
  if (!effect_) return;
  // The camera is looked up afresh because it may have left the queue since set-up; in that case
  // only the reference held here is dropped.
  if (const std::shared_ptr<render::CameraNode> camera = Queue().GetCamera(render::LayerId(layer_)))
    camera->DeletePostEffect(*effect_);
  effect_.reset();
}

void PastFrameEffect::Exit() {
  // Takes the effect off the camera before the atlas textures it reads are released.
  DropPostEffect();
  if (splice_) splice_->Clear();
  splice_.reset();
  placeholder_.reset();
  Release();
}

}  // namespace glimmora::filter
