#pragma once

#include "runtime/runtime_fwd.h"
// The particle manipulators as game scripts require them: "lightgame.manipulatepartical.defined"
// (the vocabulary table) and one script class per module, "...manipulatebase", "...soundcontrol",
// "...slowdown", "...slowdown_onesound", "...switch" and "...switch_onesound". A script constructs a
// class by calling it with the constructor's arguments and may extend it (`slowdown:extend("name")`)
// and override its hooks (`_OnDetected`, ...), which Update then calls. SetLocalPosition takes a
// vector or three numbers.
//
//   local slowdown = require "lightgame.manipulatepartical.slowdown"
//   self.snow = slowdown(rootdir .. "snow.json", 4, 0.5, config.soundA, config.soundB)
//   self.snow:Update(def)      -- every frame
//   self.snow:Exit()           -- from the game's Exit
//
// Paths (particle descriptions, sounds) are used as the script gives them and must lie inside the
// game's package or the built-in documents; another is refused with a logged error and that emitter
// or sound is not made.
namespace glimmora::minigame::manipulatepartical {

void RegisterManipulatorModules(runtime::Runtime& runtime);

}  // namespace glimmora::minigame::manipulatepartical
