#pragma once
// Where the files a game script names may lie: inside the running game's package folder, or among
// the built-in documents (docs:). Both are compared with their links followed, so a link that leads
// out counts as out.
#include <optional>
#include <string>
#include "runtime/runtime_fwd.h"

namespace glimmora::minigame {

// Whether the folder or file (prefixed, full or relative to the current folder) lies inside the
// running game's package; false while no game runs.
bool InsideGamePackage(runtime::Runtime& runtime, const std::string& path);

// The full path of a file a game script names, when it lies inside the game's package or the
// built-in documents; otherwise absent, logged as "<who>: <path> lies outside the game's package".
std::optional<std::string> GameFile(runtime::Runtime& runtime, const std::string& path,
                                    const std::string& who);

}  // namespace glimmora::minigame
