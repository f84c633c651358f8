#pragma once
// The user-script actors: four small script classes an effect author attaches as user scripts to the
// nodes of an editor-made scene, each rearranging how its node renders once initialised on it.
//
//   UsrscriptFilterCamera ("scrs:usrscript_filtercamera"; members filterqueue = 1, scriptPath): the
//     node's cameras draw at `filterqueue` at the framework's resolution; the host's last camera draws
//     into an off-screen target whose picture a flipped full-screen quad shows at `filterqueue`.
//   UsrscriptModule ("scrs:usrscript_module"; scriptPath): the node's renders at the editor camera's
//     default sequence (-5000), every animation of its animation components played in a loop.
//   UsrscriptModuleCamera ("scrs:usrscript_modulecamera"; scriptPath): the node's cameras at -5000
//     and the framework's resolution, the node's camera drawing into an off-screen target overlaid on
//     the screen by a quad at sequence 0.
//   UsrscriptParticle ("scrs:usrscript_particle"; scriptPath): the particle node's render at -5000 and
//     its emitter started.
//
// The two cameras' quads stand on the layer of the node that carries the script, so that the cameras
// that see that node draw them and a camera kept off that layer never draws the picture it feeds.
//
// Each class has the base ActorNode, no native node of its own, and its members as plain values. A
// host makes one with the script path, calls Initialize(script, node) once (`node` offers
// `componentList`: its components by key, user scripts under "Userscript_..." passed over; the
// particle offers `RenerComponent` and GetNativeNode; `script` offers GetLastCamera), Update every
// frame (nothing) and ReleaseResource at the end (drops what Initialize kept; the changes stay).
// In editor mode the classes register and Initialize does nothing.
#include <memory>
#include <string>

#include "core/nodes/actor_node.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "render/nodes/quad_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::editor::usrscript {

inline constexpr const char* kFilterCameraPath = "scrs:usrscript_filtercamera";
inline constexpr const char* kModulePath = "scrs:usrscript_module";
inline constexpr const char* kModuleCameraPath = "scrs:usrscript_modulecamera";
inline constexpr const char* kParticlePath = "scrs:usrscript_particle";

// What Initialize keeps, common to the four.
class UsrscriptActor : public core::ActorNode {
 public:
  void ReleaseResource();

  value::TablePtr componentList;
  tamrixcore::CameraPtr camera, lastCamera;
  tamrixcore::RenderTargetPtr target;
  tamrixcore::TexturePtr texture;
  std::shared_ptr<render::QuadNode> quad;
  tamrixcore::RenderPtr particleRender;
  value::NativePtr emitter;
};

class UsrscriptFilterCamera : public UsrscriptActor {
 public:
  void Initialize(runtime::Runtime& runtime, const value::Value& script, const value::Value& node);
};
class UsrscriptModule : public UsrscriptActor {
 public:
  void Initialize(runtime::Runtime& runtime, const value::Value& script, const value::Value& node);
};
class UsrscriptModuleCamera : public UsrscriptActor {
 public:
  void Initialize(runtime::Runtime& runtime, const value::Value& script, const value::Value& node);
};
class UsrscriptParticle : public UsrscriptActor {
 public:
  void Initialize(runtime::Runtime& runtime, const value::Value& script, const value::Value& node);
};

// Makes the four classes (registered under their names) and files each as the runtime's own script
// file at its path, so that a user-script host finds it before any script host.
void RegisterUsrscriptActors(runtime::Runtime& runtime);

}  // namespace glimmora::editor::usrscript
