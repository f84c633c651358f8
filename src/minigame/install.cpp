#include "minigame/install.h"

#include "minigame/lightgame.h"
#include "runtime/runtime.h"

namespace glimmora::minigame {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("minigame", {"behaviortree", "detection_sources", "render", "script"})) return;
  runtime.Provide<lightgame>();
}

}  // namespace glimmora::minigame
