#pragma once
// glimmoragame: the big-mouth game's assembler, one per runtime (GameModules::assembler): the main
// camera, three person targets (`headtargets`, headIndex 1 to 3) and the global target
// (`immortal`), built from the game's configuration file and updated from the frame's faces, head
// poses and actions as the sticker system updates its own containers. The targets are absent until
// the first load and after Exit; the camera stays.
//
// LoadConfigGame: the camera from the sticker system when unset; the targets when absent; the file;
// the sticker system's trigger collection (_ProcesssActions) over the whole file and its split
// (_SplitConfig); the deformation file (`deformationFileName`, in the same folder) parsed by each
// person target; the shared part parsed by the global target, which is then shown; the person part
// parsed by each person target; the AND of the parses, in order, skipping those after a failure.
#include <array>
#include <memory>
#include <string>

#include "minigame/bigmouth/headtargetgame.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::minigame::bigmouth {

class glimmoragame {
 public:
  static constexpr std::size_t kPersonCount = 3;
  // Where a person target without a face is placed.
  static constexpr float kStandBy = -100000000.0f;

  // Works with its runtime's sticker system, json reader, detection and head poses.
  explicit glimmoragame(runtime::Runtime& runtime) : runtime_(runtime) {}

  bool LoadConfigGame(const std::string& path, double gameId);
  void Update(double timespan, const std::shared_ptr<render::CameraNode>& maincamera);
  void Exit();

  bool HasTargets() const { return immortal != nullptr; }

  std::shared_ptr<render::CameraNode> camera;
  std::array<std::unique_ptr<headtargetgame>, kPersonCount> headtargets;
  std::unique_ptr<immortalgame> immortal;

 private:
  runtime::Runtime& runtime_;
};

}  // namespace glimmora::minigame::bigmouth
