#pragma once
// The runtime objects filter scripts are handed, each a table of methods over a runtime wrapper:
//
//   camera (CameraNode):  CreatePostEffect() -> post effect, DeletePostEffect(effect), Activate(),
//                         Deactivate(), GetSequence(), SetSequence(n), GetCameraResolution() -> vector2
//   post effect (PostEffect): CreateResource(scriptPath) -> bool, RegisterParameter(slot[, material]),
//                         then <slot>(value); SetScriptParameter(name, value), SetQueue(n), Enable(),
//                         Disable()
//
// One camera shows as one object for as long as the runtime keeps it (ScriptObjects, a service).
// A post effect's script path must be a prefixed path that stays inside its folder: absolute paths
// and ".." components are refused (logged, false).
#include <map>
#include <memory>

#include "render/render_fwd.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::filter {

class ScriptObjects {
 public:
  // The object of a camera, made the first time; absent for no camera.
  value::Value CameraObject(const std::shared_ptr<render::CameraNode>& camera);
  // The camera behind a camera object this service made; null for any other value.
  std::shared_ptr<render::CameraNode> CameraOf(const value::Value& object) const;
  // The wrapper behind a post-effect object this service made; null for any other value.
  std::shared_ptr<render::PostEffect> PostEffectOf(const value::Value& object) const;

 private:
  value::Value PostEffectObject(std::shared_ptr<render::PostEffect> effect);

  struct Camera {
    std::weak_ptr<render::CameraNode> node;
    value::TablePtr object;
  };
  std::map<const render::CameraNode*, Camera> cameras_;
  std::map<const value::Table*, std::pair<std::weak_ptr<value::Table>, std::weak_ptr<render::PostEffect>>>
      effects_;
};

// Whether a script may name this post-effect script path (logged when not).
bool PostEffectScriptPathAllowed(const std::string& path);

}  // namespace glimmora::filter
