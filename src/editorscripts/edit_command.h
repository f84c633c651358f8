#pragma once
// EditCommand: an editor command made in C++. The command manager runs it as it runs a script
// command (a table of the command base with DoIt and Undo), with no script between; scripts see the
// base's operations on it: DoIt, Undo, SetSceneID (the scene GetContent searches, the edit scene at
// first), GetContent (a static id or a content path: the node or component, or nothing), BeginCmd and
// EndCmd (which marks the edit scene changed).
//
//   class rename_command : public EditCommand { value::Value DoIt() override; void Undo() override; };
//   const value::ClassPtr cls = DefineEditCommand<rename_command>(runtime, "rename_command", init);
#include <functional>
#include <memory>
#include <string_view>

#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "runtime/runtime_fwd.h"
#include "value/class_record.h"
#include "value/function.h"
#include "value/value.h"

namespace glimmora::editorscripts {
class EditScenes;
}
namespace glimmora::editorscripts {

class EditCommand : public value::Object {
 public:
  // Carries the command out and answers its answer; false when it refused (it is not recorded then);
  // raises value::Error when it could not run.
  virtual value::Value DoIt() = 0;
  virtual void Undo() = 0;

  void SetSceneID(value::Value sceneId) { sceneId_ = std::move(sceneId); }
  const value::Value& SceneID() const { return sceneId_; }
  value::Value GetContent(const value::Value& idOrPath) const;
  void BeginCmd() { ++depth_; }
  void EndCmd();

  // The scene the command works on (the one its scene id names), or null; the content of that scene
  // under a path (GetContent); the end of a bracket over that scene (EndCmd).
  std::shared_ptr<tamrixcore::Scene> Scene() const;
  static value::Value ContentIn(const std::shared_ptr<tamrixcore::Scene>& scene,
                                const value::Value& idOrPath);
  void EndCmdIn(const std::shared_ptr<tamrixcore::Scene>& scene);
  // The same with one look at the scenes: the scene, and whether it is the edit scene; the end of a
  // bracket over the scene so found.
  std::shared_ptr<tamrixcore::Scene> Scene(bool& isEdit) const;
  void EndCmdIn(bool isEdit);

  // Binds the command to its runtime and starts it on the edit scene (the base's own constructor).
  void Start(runtime::Runtime& runtime);
  void Start(EditScenes& scenes);

 private:
  EditScenes* scenes_ = nullptr;  // the runtime's, which outlives its scripts' objects
  value::Value sceneId_;
  int depth_ = 0;
};

// The record of the base, described in the runtime's class table on first use.
const value::ClassPtr& EditCommandClass(runtime::Runtime& runtime);

// A command class of its registered name (its `__name`), whose objects are made as T: the base's
// start first, then `init` with the constructor's arguments.
value::ClassPtr DefineEditCommandClass(runtime::Runtime& runtime, std::string_view name,
                                       std::function<std::shared_ptr<EditCommand>()> make,
                                       std::function<void(EditCommand&, value::Args)> init);

template <class T>
value::ClassPtr DefineEditCommand(runtime::Runtime& runtime, std::string_view name,
                                  std::function<void(T&, value::Args)> init) {
  return DefineEditCommandClass(
      runtime, name, [] { return std::make_shared<T>(); },
      [init = std::move(init)](EditCommand& self, value::Args args) { init(static_cast<T&>(self), args); });
}

}  // namespace glimmora::editorscripts
