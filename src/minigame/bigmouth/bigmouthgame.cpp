/*
 * Builds the script-facing game object as a table of closures over one runtime and one small
 * shared state. Initialize fills that state and the runtime's GameModules, and Update and Exit
 * then work on the assembler kept there. The assembler belongs to the runtime and not to the game
 * object, so game objects made in the same runtime share it.
 */
#include "minigame/bigmouth/bigmouthgame.h"

#include <memory>
#include <string>

#include "minigame/bigmouth/game_modules.h"
#include "minigame/bigmouth/glimmoragame.h"
#include "render/nodes/camera_node.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::minigame::bigmouth {
namespace {

struct GameState {
  value::Value camera;
};

// Adapts a body without a result to the function type a table entry needs, answering an empty
// value list.
value::Value Method(const char* name, std::function<void(const value::Values&)> body) {
  return value::Value(value::MakeFunction(name, [body = std::move(body)](const value::Values& args) {
    body(args);
    return value::Values{};
  }));
}

glimmoragame& Assembler(runtime::Runtime& runtime) {
  GameModules& modules = runtime.Get<GameModules>();
  if (!modules.assembler) modules.assembler = std::make_unique<glimmoragame>(runtime);
  return *modules.assembler;
}

}  // namespace

value::Value MakeGame(runtime::Runtime& runtime) {
  auto state = std::make_shared<GameState>();
  // The closures hold this as a raw pointer, so the game object must not be called after its
  // runtime is gone.
  runtime::Runtime* owner = &runtime;
  value::TablePtr game = value::Table::Make();
  // Operations are called with the game object first.
  game->rawset("Initialize",
               value::Value(value::MakeFunction("Initialize", [owner, state](const value::Values& args) {
                 state->camera = args.size() > 1 ? args[1] : value::Value();
                 const value::TablePtr record = args.size() > 2 ? args[2].asTable() : nullptr;
                 const std::string* prefix = record ? record->rawget("filePrefix").asString() : nullptr;
                 GameModules& modules = owner->Get<GameModules>();
                 // Set before the load, because each crop copies this table while the
                 // configuration is parsed. A missing record or a prefix that is not a string
                 // gives an empty prefix.
                 modules.table.filePrefix = prefix ? *prefix : std::string();
                 Assembler(*owner).LoadConfigGame(modules.table.filePrefix + kGameConfig, 0);
                 return value::Values{value::Bool(true)};
               })));
  game->rawset("Update", Method("Update", [owner, state](const value::Values& args) {
                 const std::optional<double> def = args.size() > 1 ? args[1].asNumber() : std::nullopt;
                 Assembler(*owner).Update(def.value_or(0), state->camera.asHandleOf<render::CameraNode>());
               }));
  game->rawset("Exit", Method("Exit", [owner](const value::Values&) { Assembler(*owner).Exit(); }));
  return value::Value(game);
}

// Defined here, where glimmoragame is a complete type: the unique_ptr in GameModules needs that to
// delete it.
GameModules::GameModules() = default;
GameModules::~GameModules() = default;

}  // namespace glimmora::minigame::bigmouth
