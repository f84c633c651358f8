#include "minigame/install.h"

#include "minigame/lightgame.h"
#include "runtime/runtime.h"

namespace glimmora::minigame {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<lightgame>();
}

}  // namespace glimmora::minigame
