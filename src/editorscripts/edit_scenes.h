#pragma once
// EditScenes: the scenes the effect editor works on, a service of an editor-mode runtime. The edit
// scene is read from a scene file and changed only through the editor's commands; the game scene is
// its running copy, made by writing the edit scene to the memory form of a bundle and reading it
// back (in Scene mode, so every node and component keeps its static id and content paths match).
// A fresh copy is made when a scene opens and at each play.
//
//   auto& scenes = runtime.Get<editorscripts::EditScenes>();
//   scenes.Open("proj:cube.scene");      // the edit scene, its game copy and sceneFile
//   scenes.SetPlay(true);                // a fresh game copy, the edit system playing
//   scenes.Save(out + "/edit.scene");    // the edit scene's bundle
#include <optional>
#include <string>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::engine {
class SceneManagerExtension;
}

namespace glimmora::editorscripts {

// The field of a behaviour class record that makes its objects editor tools: the editor runs them in
// the edit scene (woken at the first frame that finds them, then updated every frame), where the
// other behaviours only wait for play.
inline constexpr const char* kEditorTool = "__editortool";

class EditScenes {
 public:
  explicit EditScenes(runtime::Runtime& runtime) : runtime_(runtime) {}

  // Reads the scene file (a prefixed or full path) as the edit scene in place of the one open, and
  // makes its game copy; false, with a logged error, when the file cannot be read as a scene (the
  // scene open before stays).
  bool Open(const std::string& path);
  tamrixcore::ScenePtr EditScene() const;
  tamrixcore::ScenePtr GameScene() const;
  // The edit scene's static id (absent without one), one shared text while the id stays the same.
  value::Value EditSceneId() const;
  // The edit or the game scene whose static id the text is (the edit scene first); with no text, the
  // edit scene, or the game scene without one. Null when neither matches.
  tamrixcore::ScenePtr SceneWithId(const std::string* staticId) const;
  // The game scene made again from the edit scene as it stands; false without an edit scene.
  bool MakeGameCopy();
  // The binary bundle of the edit scene; none without one.
  std::optional<std::string> Bundle() const;
  // Writes the bundle to a full path (the scene then counts as unchanged); false, with a logged
  // error, when it cannot.
  bool Save(const std::string& fullPath);

  // One frame of the editor tools in the edit scene's active script components (kEditorTool): each
  // woken once, then updated.
  void UpdateEditorTools(double frameTime);

  bool IsPlay() const;
  // Playing starts from a fresh game copy whose blueprints are compiled and run.
  void SetPlay(bool playing);

  void Select(const tamrixcore::NodePtr& node) { selected_ = node; }
  tamrixcore::NodePtr Selected() const { return selected_.lock(); }
  // The path the open scene was read from (empty with none).
  const std::string& SceneFile() const { return sceneFile_; }
  // A command changed the edit scene since it was opened or saved.
  bool Changed() const { return changed_; }
  void MarkChanged() { changed_ = true; }

 private:
  engine::SceneManagerExtension& Manager() const;

  runtime::Runtime& runtime_;
  mutable engine::SceneManagerExtension* manager_ = nullptr;  // the runtime's, found on first use
  mutable value::Value editId_;                               // the last id EditSceneId answered
  std::weak_ptr<tamrixcore::Scene> opened_;                   // the scene Open read last
  std::string sceneFile_;
  std::weak_ptr<tamrixcore::Node> selected_;
  bool changed_ = false;
};

}  // namespace glimmora::editorscripts
