#pragma once
// GameModules: what the big-mouth game's modules keep for as long as the runtime runs them, one per
// runtime (runtime.Get<bigmouth::GameModules>()): the parameter table `paradef` (its filePrefix set
// by the game at every start), the crops' shared parameter copy and outline point count (each crop's
// configuration sets them anew; all crops of a game read the same configuration), and the assembler.
#include <memory>

#include "minigame/bigmouth/paradef.h"

namespace glimmora::minigame::bigmouth {

class glimmoragame;

struct GameModules {
  GameModules();
  ~GameModules();

  paradef table;
  paradef copy;
  int outlineCount = 0;
  std::unique_ptr<glimmoragame> assembler;
};

}  // namespace glimmora::minigame::bigmouth
