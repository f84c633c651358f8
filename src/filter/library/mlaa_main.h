#pragma once
// "comm:script/filter/mlaamain": the filter main script that puts the anti-aliasing post effect
// ("comm:script/tamrixengine/posteffect/mlaa") on the loader's camera, enabled at the queue the
// effect answers (310), with the area map "comm:/documents/texture/mlaa/areamap32.png" (loaded in
// the background, nearest, clamped) bound to "TEXTURE_AREAMAP" of its blend-weight material. The
// package config is not read. Its object answers:
//
//   Initialize(camera, config)                    attaches the effect
//   SetParameterValue(slot, materialPath, value)  one uniform of the effect's material of that path
//                                                 (prefixed or resolved); nothing without one
//   Update(dt), OnRecordStart()                   nothing
//   Exit()                                        disables the effect and deletes it from the camera
#include <memory>
#include <string_view>

#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/render_fwd.h"
#include "value/value.h"

namespace glimmora::filter {

class BuiltinScripts;
class ScriptObjects;

inline constexpr std::string_view kMlaaMainScript = "comm:script/filter/mlaamain";

struct MlaaMainServices {
  const ScriptObjects& objects;
  const corelib::IFileSystem& files;
  const tamrixcore::IMaterialSystem& materials;
};

class MlaaMain {
 public:
  explicit MlaaMain(const MlaaMainServices& services) : services_(services) {}

  bool Initialize(const value::Value& camera);
  void SetParameterValue(std::string_view slotName, std::string_view materialPath, const value::Value& value);
  void Exit();

  const std::shared_ptr<render::PostEffect>& Effect() const { return effect_; }

 private:
  MlaaMainServices services_;
  std::shared_ptr<render::CameraNode> camera_;
  std::shared_ptr<render::PostEffect> effect_;
  std::shared_ptr<tamrixcore::TextureEntity> areaMap_;
};

void RegisterMlaaMain(BuiltinScripts& scripts);

}  // namespace glimmora::filter
