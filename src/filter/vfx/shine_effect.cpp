/*
 * Feeds a post effect made of two materials, one for motion and one for light, from a ring holding
 * a layer's last two input frames. Initialize creates the ring and the effect, registers each
 * parameter with the material that uses it and sets the light values once from the config. Update
 * then advances the ring and refreshes only the textures. Without a camera, or when a piece cannot
 * be made, Initialize still answers true and leaves nothing to run.
 */
#include "filter/vfx/shine_effect.h"

#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/common_materials.h"
#include "render/queue/render_queue.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

constexpr const char* kScript = "comm:script/tamrixengine/posteffect/shine";
constexpr int kSequenceOffset = -76543;

}  // namespace

bool ShineEffect::Initialize(const std::string& layer, const value::Value& config) {
  layer_ = layer;
  const std::shared_ptr<render::CameraNode> camera = services_.queue.GetCamera(render::LayerId(layer_));
  if (!camera) return true;
  ring_ = std::make_unique<render::HistoricalFrameBase>(services_.queue, render::LayerId(layer_), 2,
                                                        kSequenceOffset, tamrixcore::kImageBlitMaterial);
  effect_ = camera->CreatePostEffect();
  // The ring and the effect are both attempted before this single test, so Exit can take down
  // whichever of them exists.
  if (ring_->IsCleared() || !effect_ || !effect_->CreateResource(kScript)) {
    core::ERROR("shinemain: the ring or the post effect " + std::string(kScript) + " could not be made");
    Exit();
    return true;
  }
  // An unresolved path falls back to the unresolved name, so set-up goes on and registration still
  // has a material name.
  motionMaterial_ = services_.files.PathAssembly("docs:material/shinemotion.material")
                        .value_or("docs:material/shinemotion.material");
  lightMaterial_ = services_.files.PathAssembly("docs:material/shinevolumnlight.material")
                       .value_or("docs:material/shinevolumnlight.material");
  Register("CUR_FRAME_TEXTURE", motionMaterial_);
  Register("PRE_FRAME_TEXTURE", motionMaterial_);
  for (const char* name : {"FRAME_TEXTURE", "SAMPLES", "STEP", "UNIFORM_LIGHT_COLOR"})
    Register(name, lightMaterial_);
  const value::TablePtr table = config.asTable();
  // One ratio fills all three colour components, which scales the light without tinting it.
  const auto ratio = static_cast<float>(ConfigNumber(table, "color_dampen_ratio", 1.0));
  effect_->Set(
      "SAMPLES",
      value::Value(maths::vector1{static_cast<float>(ConfigNumber(table, "num_light_samples", 40.0))}));
  effect_->Set(
      "STEP",
      value::Value(maths::vector1{static_cast<float>(ConfigNumber(table, "light_sample_step", 0.005))}));
  effect_->Set("UNIFORM_LIGHT_COLOR", value::Value(maths::vector3(ratio, ratio, ratio)));
  return true;
}

void ShineEffect::Register(const char* name, const std::string& material) {
  effect_->RegisterParameter(name, material);
}

void ShineEffect::Update() {
  if (Inert()) return;
  const tamrixcore::TexturePtr input = services_.queue.GetLinkedTexture(render::LayerId(layer_));
  if (!input) return;
  ring_->SetVideoTexture(input);
  ring_->SetShow(true);
  ring_->Update();
  // At a count of 1 the ring has taken in just one frame and there is no earlier one to compare
  // with, so the effect stays off.
  if (++updates_ == 1) {
    effect_->Disable();
    return;
  }
  effect_->Enable();
  const std::vector<tamrixcore::TexturePtr> frames = ring_->GetFrame();
  if (frames.size() < 2) return;
  // Index 0 is the current frame and index 1 the one before. The current frame is set twice
  // because the motion and light materials know it by different names.
  effect_->Set("CUR_FRAME_TEXTURE", value::Value(frames[0]));
  effect_->Set("PRE_FRAME_TEXTURE", value::Value(frames[1]));
  effect_->Set("FRAME_TEXTURE", value::Value(frames[0]));
}

void ShineEffect::SetShow(bool show) {
  if (!effect_ || !effect_->post) return;
  if (show)
    effect_->Enable();
  else
    effect_->Disable();
}

void ShineEffect::DropPostEffect() {
  if (!effect_) return;
  if (const std::shared_ptr<render::CameraNode> camera = services_.queue.GetCamera(render::LayerId(layer_)))
    camera->DeletePostEffect(*effect_);
  effect_.reset();
}

void ShineEffect::Exit() {
  // The effect leaves the camera before the ring releases the textures it reads. The null checks
  // let this run after a partial set-up or a second time.
  DropPostEffect();
  if (ring_) ring_->Clear();
  ring_.reset();
}

}  // namespace glimmora::filter
