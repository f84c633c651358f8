#pragma once
// lightgame: the mini-game host. A package names a game script in its config.json under
// `lightgame` (`mainscript`, a path inside the package); the host compiles and runs it in the
// script host, keeps the game object the script returns and drives it for the camera entry:
// Initialize once at load, Update every frame, recording start and stop, the result text, Exit at
// release. Game scripts require "lightgame.modelanimation" (model_animation.h) to run an effect-node
// tree per person.
//
// The block's `physics` settings (`gravity`, `globalscale`, `maxstep`, `fixedupdatetime`) go to the
// physics world of the default scene: gravity and scale at the load, and every frame of a loaded
// game steps the world after the game's update when both `maxstep` and `fixedupdatetime` were given.
// Each load starts without the settings of the one before.
//
// A load over a loaded game lets that game go first (search path given back, its Exit), and a load
// that fails after the search path was extended gives it back and forgets the physics values. The
// game record's `soundA` and `soundB` are given only for sounds inside the game's folder; another is
// logged and left out. While the game's Initialize runs, the render queue offers `Before`
// (temporary_before.h). A block whose `mainscript` names a built-in game (RegisterBuiltinGame) runs
// that game's C++ object from its own folder in place of a compiled script, with every other step
// as for a script.
//
// A game script that runs past the script host's budget (at its load or in any call) is stopped for
// the rest of the load: one script error and one warning are logged, the game is called no more, and
// the package's other parts render on; the next load starts fresh.
//
// One host per runtime (runtime::Current().Get<minigame::lightgame>()); at most one game at a time.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "maths/maths.h"
#include "runtime/runtime_fwd.h"
#include "script/package_search_path.h"
#include "script/script_call.h"
#include "script/script_scope.h"
#include "value/value.h"

namespace glimmora::minigame {

// The main script of the built-in big-mouth game, and the folder it runs from wherever the package lies.
inline constexpr const char* kBuiltinGameScript = "game/bigmouthgame.lua";
inline constexpr const char* kBuiltinGameFolder = "docs:lightgame/bigmouth";

class lightgame {
 public:
  // Makes the game object of a built-in game: an object offering the game operations by name.
  using BuiltinGame = std::function<value::Value(runtime::Runtime&)>;

  explicit lightgame(runtime::Runtime& runtime);

  // A game of the runtime's own, run in place of a compiled script when a block's `mainscript` is
  // exactly `mainscript`; it runs from `folder` wherever the package lies.
  void RegisterBuiltinGame(std::string mainscript, std::string folder, BuiltinGame make);

  // The main camera's engine node, handed to every game's Initialize.
  void Initialize(value::Value camera);
  // True without a `lightgame` block; false when the main script is missing or does not compile.
  bool LoadConfig(const std::string& path);
  void Update(double frameTime);
  std::string GetStickerResult();
  void OnRecordStart();
  void OnRecordStop();
  void ReleaseResource();

  bool HasGame() const { return !game_.isNil(); }
  // Whether the game's script ran past its budget in this load: it is called no more until the next.
  bool Stopped() const { return stopped_; }
  // The full path of the folder the running game's package lies in (empty while none runs); the
  // folders the game's scripts name lie inside it.
  const std::string& PackageFolder() const { return packageFolder_; }
  // The game object the main script returned; absent while no game is loaded.
  const value::Value& Game() const { return game_; }

 private:
  // The physics settings of the block, and its gravity and scale on the default scene's world.
  struct PhysicsSettings {
    std::optional<maths::vector3> gravity;
    std::optional<double> globalscale, maxstep, fixedupdatetime;
  };
  void ApplyPhysics(const value::Value& physics);
  void StepPhysics(double frameTime) const;
  struct Builtin {
    std::string folder;
    BuiltinGame make;
  };
  bool StartGame(const std::string& folder, const value::Value& block, const value::Value& config);
  // The main script's game object, or nothing when it does not compile or gives none (logged).
  std::optional<value::Value> RunMainScript(const std::string& resolved, const std::string& root,
                                            const std::string& mainscript);
  value::Value GameRecord(const std::string& resolved, const std::string& root,
                          const value::Value& block) const;
  void Forget();
  void CallGame(const char* operation, const value::Values& args = {}, bool optional = false);
  void Stop(const std::string& what);

  runtime::Runtime& runtime_;
  value::Value camera_;
  value::Value game_;
  script::ScriptCall update_;  // the game's Update, called every frame
  script::PackageSearchPath searchPath_;
  std::unique_ptr<script::ScriptScope> scope_;
  PhysicsSettings physics_;
  bool stopped_ = false;
  std::string packageFolder_;
  std::map<std::string, Builtin, std::less<>> builtins_;
};

// Registers "lightgame.modelanimation.modelanimation" (also as "lightgame.modelanimation") with the
// script host of the runtime: `new(camera, rootdir, treepath, lightgameconfig)` answers an object with
// `Update(frameTime)`, `OnRecordStart()` and `Exit()`; and "lightgame.modelanimation.headmodels",
// whose `new(rootpath)` answers a person's head models.
void RegisterModelAnimationModule(runtime::Runtime& runtime);

}  // namespace glimmora::minigame
