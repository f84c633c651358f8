#pragma once
// UserscriptHost ("scrs:behavior/userscript_host"): the behaviour that hosts user scripts on a node
// of an editor-made scene. Its member `scripts` lists user scripts, each entry a path (a text) or a
// table of the script's stored members (its path under "scriptPath", the others' values under their
// names). At start it files the node's components in a component list under their type names, makes
// each script's instance with its path, gives it the entry's member values through its registered
// members, files it there under "Userscript_" + the script file's stem, and calls each instance's
// Initialize(scene object, node) (the node offering `componentList` and the native `node`; the scene
// object's GetLastCamera answers the camera that draws last onto the screen, the node's own cameras
// left out: with the render queue initialised the last of the node's scene's cameras drawing into
// the queue's last camera's target (a package scene, drawn after the queue), else the queue's last
// camera; without the queue the drawing camera of the node's scene with the highest sequence); then
// Update every frame and ReleaseResource when the behaviour is destroyed.
//
// The paths are a package's: the runtime's own user scripts (usrscript_actors.h) by their paths,
// other scripts only inside the package's folders (the package rule); another is refused with one
// logged error naming it, and the others run. A script that yields no class, or an entry without a
// path, is passed over; a stored member the script does not register is logged and left out.
#include <memory>
#include <vector>

#include "core/behavior/orvel_behavior.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::editor::usrscript {

inline constexpr const char* kUserscriptHostPath = "scrs:behavior/userscript_host";

class UserscriptHost : public core::OrvelBehavior {
 public:
  // The instances made at start, by their key in the component list.
  const value::TablePtr& ComponentList() const { return componentList_; }

  runtime::Runtime* runtime = nullptr;  // set when the class makes the object

 protected:
  void _OnStart() override;
  void _OnUpdate(double frameTime) override;
  void _OnDestroy() override;

 private:
  value::Value SceneObject() const;
  value::TablePtr componentList_;
  std::vector<value::Value> instances_;
};

// Describes the class and registers its behaviour file.
void RegisterUserscriptHost(runtime::Runtime& runtime);

}  // namespace glimmora::editor::usrscript
