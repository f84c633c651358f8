#pragma once
// bigmouthgame: the big-mouth game, the mini-game host's built-in game for the main script
// "game/bigmouthgame.lua" (run from "docs:lightgame/bigmouth" wherever the package lies). Each of
// up to three persons gets a magnified crop of the camera picture over the mouth, the larger the
// wider it opens (facecropmouth.h).
//
// The game object a load makes offers the game operations by name: Initialize (camera, config)
// keeps the camera, sets paradef's filePrefix to the record's and loads filePrefix +
// "/res/mouth/mouth.json" with the assembler (game id 0), answering true whatever it built; Update
// (def) is the assembler's Update with the kept camera; Exit the assembler's Exit. It offers no
// GetStickerResult, OnRecordStart or OnRecordStop.
#include "runtime/runtime.h"
#include "value/value.h"

namespace glimmora::minigame::bigmouth {

inline constexpr const char* kGameConfig = "/res/mouth/mouth.json";

// A new game object for one load.
value::Value MakeGame(runtime::Runtime& runtime);

}  // namespace glimmora::minigame::bigmouth
