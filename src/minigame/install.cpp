#include "minigame/install.h"

#include "minigame/bigmouth/bigmouthgame.h"
#include "minigame/bigmouth/game_modules.h"
#include "minigame/lightgame.h"
#include "runtime/runtime.h"

namespace glimmora::minigame {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<lightgame>();
  runtime.Provide<bigmouth::GameModules>();
  runtime.Get<lightgame>().RegisterBuiltinGame(kBuiltinGameScript, kBuiltinGameFolder, bigmouth::MakeGame);
}

}  // namespace glimmora::minigame
