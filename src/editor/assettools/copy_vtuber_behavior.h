#pragma once
// CopyVtuberBehavior ("scrs:behavior/copy_vtuber"): the editor behaviour that gives one node the
// avatar behaviours of another. The author sets `copyFromNode` and `copyToNode` and presses the
// "copy" button (`tryCopy`); at the next update the target gets a script component and an animation
// component, then, for each name of the avatar behaviour set (kAvatarBehaviourNames), the first
// behaviour of the source whose script path holds the name, by that path. Every step is one undoable
// command of the editor's command manager (create_component_command, add_script_command); member
// values, other components and children are not copied. Each change of the button value asks for one
// copy; the value a scene is opened with asks for none. The behaviour exists only in editor mode, an
// editor tool (editorscripts::kEditorTool) that the editor runs in the edit scene.
#include <array>

#include "core/behavior/orvel_behavior.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::editor::assettools {

inline constexpr const char* kCopyVtuberPath = "scrs:behavior/copy_vtuber";

inline constexpr std::array<const char*, 10> kAvatarBehaviourNames{"headdriver",
                                                                   "eye_rotate_behavior",
                                                                   "vtuberFaceMgr_behavior",
                                                                   "animationSwitch",
                                                                   "vtuberDressMgr_behavior",
                                                                   "track_blendshape_behavior",
                                                                   "vtuberMaterialMgr_behavior",
                                                                   "motionSwitchLogic",
                                                                   "vtuber_viewCFG",
                                                                   "vtuber_fablon_identify"};

class CopyVtuberBehavior : public core::OrvelBehavior {
 public:
  bool GetTryCopy() const { return tryCopy; }
  void SetTryCopy(bool value) { tryCopy = value; }
  // The node references (the members' fields); null when unset or released.
  tamrixcore::NodePtr CopyFrom() const;
  tamrixcore::NodePtr CopyTo() const;

  bool tryCopy = false;
  bool copyFinished = false;
  runtime::Runtime* runtime = nullptr;  // set when the class makes the object

 protected:
  void _OnAwake() override { copyFinished = tryCopy; }
  void _OnUpdate(double frameTime) override;

 private:
  void Copy(const tamrixcore::NodePtr& from, const tamrixcore::NodePtr& to);
};

// Describes the class ("CopyVtuberBehavior", base OrvelBehavior) and registers its behaviour file.
void RegisterCopyVtuberBehavior(runtime::Runtime& runtime);

}  // namespace glimmora::editor::assettools
