#pragma once
// mlaamain: the avatar's anti-aliasing. Initialize puts the morphological anti-aliasing effect
// (kEffectScript) on a camera, loads its area map and sets it as TEXTURE_AREAMAP on the effect's
// blend-weight material; Exit disables the effect. The effect runs from Initialize until Exit.
#include <memory>
#include <string>
#include <string_view>

#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/post_effect.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

class MlaaMain {
 public:
  static constexpr const char* kEffectScript = "comm:script/tamrixutility/posteffect/mlaa";
  static constexpr const char* kDocuments = "comm:/documents";
  static constexpr const char* kAreaMapFile = "/material/tex/mlaa/AreaMap32.png";
  static constexpr const char* kBlendWeightFile = "/material/blendweight.material";

  explicit MlaaMain(tamrixcore::IMaterialSystem& materials) : materials_(materials) {}

  // `config` is not read. A camera that is absent or gone: logged, nothing made.
  void Initialize(const tamrixcore::CameraPtr& camera, const value::Value& config = {});
  void Initialize(const std::shared_ptr<render::CameraNode>& camera, const value::Value& config = {}) {
    Initialize(camera ? camera->camera : nullptr, config);
  }
  // Sets the value in the slot of the effect's material at the path (nothing before Initialize,
  // for an unknown slot or a material the effect does not have).
  void SetParameterValue(std::string_view slotName, std::string_view materialPath, const value::Value& value);
  void Update(double) {}
  void OnRecordStart() {}
  void Exit();

  const tamrixcore::CameraPtr& Camera() const { return camera_; }
  const std::shared_ptr<render::PostEffect>& Effect() const { return effect_; }
  const std::shared_ptr<tamrixcore::TextureEntity>& AreaMap() const { return areaMap_; }
  const std::string& BlendWeightPath() const { return blendWeight_; }

 private:
  tamrixcore::IMaterialSystem& materials_;
  tamrixcore::CameraPtr camera_;
  std::shared_ptr<render::PostEffect> effect_;
  std::shared_ptr<tamrixcore::TextureEntity> areaMap_;
  std::string blendWeight_;
};

}  // namespace glimmora::avatar::halvine3d
