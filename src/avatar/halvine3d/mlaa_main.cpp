/*
 * Initialize builds the whole effect, and the other methods work on what it left in effect_, doing
 * nothing while that is unset. Failures to start the effect or load the map are logged and the
 * set-up carries on.
 */
#include "avatar/halvine3d/mlaa_main.h"

#include "core/logging.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/post_effect_entity.h"

namespace glimmora::avatar::halvine3d {

void MlaaMain::Initialize(const tamrixcore::CameraPtr& camera, const value::Value&) {
  if (!camera || camera->isReleased()) {
    core::ERROR("halvine3d mlaamain: Initialize takes a live camera; no anti-aliasing");
    return;
  }
  camera_ = camera;
  effect_ = std::make_shared<render::PostEffect>(camera->CreatePostEffect());
  if (!effect_->CreateResource(kEffectScript))
    core::ERROR("halvine3d mlaamain: the anti-aliasing effect did not start");
  using namespace tamrixcore;
  areaMap_ = std::make_shared<TextureEntity>();
  // Nearest filtering and clamped edges make a lookup return one stored texel: the area map is a
  // table of precomputed coverage, and blending neighbours would falsify it.
  areaMap_->PushMetadata(std::make_shared<TextureFileMetadata>(TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_EDGE,
                                                               TW_CLAMP_TO_EDGE, TF_NEAREST, TF_NEAREST,
                                                               std::string(kDocuments) + kAreaMapFile));
  if (!areaMap_->CreateResource()) core::ERROR("halvine3d mlaamain: the area map did not load");
  // Gives "comm:/documents/material/blendweight.material"; the file constants bring their own
  // leading slash.
  blendWeight_ = std::string(kDocuments) + kBlendWeightFile;
  effect_->RegisterParameter("TEXTURE_AREAMAP", blendWeight_);
  effect_->Set("TEXTURE_AREAMAP", value::Value(areaMap_));
}

void MlaaMain::SetParameterValue(std::string_view slotName, std::string_view materialPath,
                                 const value::Value& value) {
  if (!effect_ || !effect_->post) return;
  const int slot = materials_.FindParameterSlot(slotName);
  const tamrixcore::MaterialPtr material = effect_->post->GetMaterial(materialPath);
  // Slot 0 counts as an unknown name.
  if (!material || slot == 0) return;
  material->SetParameter(slot, value);
}

void MlaaMain::Exit() {
  // The members stay set, so the accessors still return the camera, effect and map afterwards.
  if (effect_ && effect_->post) effect_->Disable();
}

}  // namespace glimmora::avatar::halvine3d
