/*
 * Loads a mini-game from a package's config, drives it through the script host and tears it down
 * again. LoadConfig checks the block, releases a loaded game, applies the physics settings and
 * hands over to StartGame, which sets the paths, gets the game object from a registered maker or
 * from RunMainScript, and calls its Initialize. Update, the recording calls and GetStickerResult
 * then work on the shared game_ and stopped_; once stopped_ is set, no more calls go into the
 * game. The host's own Initialize has to run before LoadConfig, since it stores the camera and
 * registers modules for the scripts.
 */
#include "minigame/lightgame.h"
#include "minigame/manipulatepartical/modules.h"

#include "minigame/defined.h"
#include "minigame/temporary_before.h"

#include <vector>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "detection_defined/defined.h"
#include "detection_sources/videodecet.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/physics_world.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "script/script_host.h"
#include "value/table.h"

namespace glimmora::minigame {
namespace {

// Null stands for a record that is no table as well as for a key without text, so callers need one
// check. The text belongs to the record, not to the caller.
const std::string* TextIn(const value::Value& record, std::string_view key) {
  value::TablePtr table = record.asTable();
  return table ? table->rawget(key).asString() : nullptr;
}

// The folder of a config path that ends in "/", a file name, "." and an extension of letters and digits.
std::optional<std::string> PackageFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // At least one character must stand between slash and dot: "pkg/config.json" has its slash at 3
  // and its dot at 10 and gives "pkg", while "pkg/.json" has its dot at 4, below 3 + 2, and gives
  // nothing.
  if (slash == std::string::npos || dot == std::string::npos || dot < slash + 2 || dot + 1 == path.size())
    return std::nullopt;
  for (std::size_t i = dot + 1; i < path.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(path[i]))) return std::nullopt;
  return path.substr(0, slash);
}

}  // namespace

lightgame::lightgame(runtime::Runtime& runtime) : runtime_(runtime) {}

void lightgame::RegisterBuiltinGame(std::string mainscript, std::string folder, BuiltinGame make) {
  // A second registration under the same main script replaces the first.
  builtins_[std::move(mainscript)] = Builtin{std::move(folder), std::move(make)};
}

void lightgame::Initialize(value::Value camera) {
  camera_ = std::move(camera);
  RegisterModelAnimationModule(runtime_);
  manipulatepartical::RegisterManipulatorModules(runtime_);
  value::TablePtr vocabulary = value::Table::Make();
  vocabulary->rawset("max_head_target_count", value::Int(defined::max_head_target_count));
  runtime_.Get<script::ScriptHost>().RegisterModule("lightgame.defined", value::Value(vocabulary));
}

bool lightgame::LoadConfig(const std::string& path) {
  const value::Value config = core::LoadJsonFile(path);
  value::TablePtr table = config.asTable();
  if (!table) return false;  // the JSON loader has logged why
  const value::Value block = table->rawget("lightgame");
  // This return and the mainscript check below come before the release, so a config without a
  // usable block leaves a game that is already loaded running.
  if (block.isNil()) return true;
  if (!block.asTable() || !TextIn(block, "mainscript")) {
    core::ERROR("lightgame:LoadConfig " + path + " names no mainscript");
    return false;
  }
  // One game at a time: a load over a loaded game lets that game go first (its Exit, the search path).
  ReleaseResource();
  // ReleaseResource returns early when there is nothing to release, so the settings are cleared
  // here as well and not left to Forget.
  physics_ = {};
  if (const value::Value physics = block.asTable()->rawget("physics"); !physics.isNil())
    ApplyPhysics(physics);
  runtime_.Get<detection_sources::videodecet>().Source().ActiveActions(
      {detection_defined::faceDynamicExpressType});
  std::optional<std::string> folder = PackageFolderOf(path);
  if (!folder) {
    core::ERROR("lightgame:LoadConfig " + path + " is not a config file path");
    return false;
  }
  // The registered folder replaces the package's own only after the path has passed the check
  // above, so a built-in game needs a well-formed config path too.
  if (const auto builtin = builtins_.find(*TextIn(block, "mainscript")); builtin != builtins_.end())
    folder = builtin->second.folder;
  return StartGame(*folder, block, config);
}

// Expects a block whose mainscript is known to be text, which LoadConfig has checked; the text is
// dereferenced here and in GameRecord without another test.
bool lightgame::StartGame(const std::string& folder, const value::Value& block, const value::Value& config) {
  auto& files = runtime_.Get<corelib::IFileSystem>();
  auto& host = runtime_.Get<script::ScriptHost>();
  const std::optional<std::string> resolved = files.PathAssembly(folder);
  if (!resolved) {
    core::ERROR("lightgame:LoadConfig the game folder " + folder + " cannot be found");
    physics_ = {};
    return false;
  }
  // The search path, package folder and resource path are set before the first game code runs, be
  // it the maker or the main chunk. stopped_ has to be cleared before that too, because
  // RunMainScript may set it and the test further down reads it.
  searchPath_.Push(host, *resolved);
  packageFolder_ = *resolved;
  stopped_ = false;
  // Built from the folder as it was given, not from the resolved path, so names handed to the game
  // keep a form such as "docs:lightgame/bigmouth/".
  const std::string root = folder + "/";
  files.SetResourcePath(*resolved);
  const std::string& mainscript = *TextIn(block, "mainscript");
  std::optional<value::Value> game;
  if (const auto builtin = builtins_.find(mainscript); builtin != builtins_.end())
    game = builtin->second.make(runtime_);
  else
    game = RunMainScript(*resolved, root, mainscript);
  if (stopped_) return true;  // the main chunk ran past its budget: the package loads on without the game
  if (!game) {
    // No game: the search path and the physics values go back to what they were before the load.
    Forget();
    return false;
  }
  game_ = *game;
  update_ = script::ScriptCall(host, game_, "Update");
  const value::Value record = GameRecord(*resolved, root, block);
  {
    // The inner braces end this object's life right after Initialize. The load answers true even
    // if that call ran past the budget; stopped_ then tells the difference.
    const TemporaryBefore before(runtime_);
    CallGame("Initialize", {camera_, record, value::Value(root), config});
  }
  return true;
}

std::optional<value::Value> lightgame::RunMainScript(const std::string& resolved, const std::string& root,
                                                     const std::string& mainscript) {
  auto& host = runtime_.Get<script::ScriptHost>();
  const std::optional<std::string> file = corelib::IFileSystem::PackagePath(resolved, mainscript);
  // A path that leaves the package is turned into a failed compile result, so the branch below
  // logs both failures.
  script::CompileResult compiled =
      file ? host.Compile(*file) : script::CompileResult{{}, "leads out of the package"};
  if (!compiled.ok()) {
    core::ERROR("lightgame:LoadConfig " + root + mainscript + ": " + compiled.error);
    return std::nullopt;
  }
  // Kept in a member because the scope has to outlive this function: the game object is pinned to
  // it below, and Forget lets it go.
  scope_ = std::make_unique<script::ScriptScope>(host.OpenScope("lightgame"));
  std::optional<value::Value> game = host.Run(compiled.chunk, scope_.get());
  if (!game && host.LastCallRanPastBudget()) {
    // The host stopped the script: the game is out for this load, the package's other parts load on.
    Stop(root + mainscript);
    // The caller gets the same empty answer as for a failure and tells the two apart by stopped_.
    return std::nullopt;
  }
  if (!game || game->isNil()) {
    core::ERROR("lightgame:LoadConfig " + root + mainscript + " gives no game object");
    return std::nullopt;
  }
  scope_->Pin(*game);
  return game;
}

// The record a game's Initialize receives: its main script, the script's folder and the sounds. A
// sound that leads out of the game's folder is logged and left out.
value::Value lightgame::GameRecord(const std::string& resolved, const std::string& root,
                                   const value::Value& block) const {
  value::TablePtr record = value::Table::Make();
  const std::string filename = root + *TextIn(block, "mainscript");
  record->rawset("filename", value::Value(filename));
  // With mainscript "game/bigmouthgame.lua" under "docs:lightgame/bigmouth/" the prefix is
  // "docs:lightgame/bigmouth/game". The root ends in a slash, so rfind finds one even for a bare
  // file name.
  record->rawset("filePrefix", value::Value(filename.substr(0, filename.rfind('/'))));
  // The config spells the keys with a capital and the record with a small first letter. The check
  // runs against the resolved folder, while the stored path starts from the root.
  for (const auto& [key, field] : {std::pair{"SoundA", "soundA"}, std::pair{"SoundB", "soundB"}}) {
    const std::string* sound = TextIn(block, key);
    if (!sound) continue;
    if (corelib::IFileSystem::PackagePath(resolved, *sound))
      record->rawset(field, value::Value(root + *sound));
    else
      core::ERROR(std::string("lightgame:LoadConfig ") + key + " " + *sound + " leads out of the package");
  }
  return value::Value(record);
}

// With `optional` set, a game that lacks the operation is passed over; without it, as for
// Initialize and Exit, the call goes to the host unchecked. A stopped game gets no call at all,
// not even Exit.
void lightgame::CallGame(const char* operation, const value::Values& args, bool optional) {
  if (game_.isNil() || stopped_) return;
  auto& host = runtime_.Get<script::ScriptHost>();
  if (optional && !host.Has(game_, operation)) return;
  host.Call(game_, operation, args);
  // A call that ran past its budget, or whose finalisers did, stops the game.
  if (host.LastCallRanPastBudget()) Stop(std::string("the game's ") + operation);
}

void lightgame::Stop(const std::string& what) {
  // Just the flag changes here. The game object, scope and search path stay until ReleaseResource,
  // so HasGame may still answer true for a stopped game.
  stopped_ = true;
  core::WARNING("lightgame: " + what +
                " ran past the script budget; the game is stopped until the next load");
}

void lightgame::ApplyPhysics(const value::Value& physics) {
  value::TablePtr block = physics.asTable();
  if (!block) {
    core::ERROR("lightgame:LoadConfig the physics block is not an object");
    return;
  }
  const auto number = [&](const char* key) { return block->rawget(key).asNumber(); };
  physics_.globalscale = number("globalscale");
  physics_.maxstep = number("maxstep");
  physics_.fixedupdatetime = number("fixedupdatetime");
  // The list counts from 1, and gravity is set only when all three entries are numbers; {0, -9.8}
  // leaves it unset.
  if (value::TablePtr g = block->rawget("gravity").asTable()) {
    const auto x = g->rawget(1).asNumber(), y = g->rawget(2).asNumber(), z = g->rawget(3).asNumber();
    if (x && y && z) physics_.gravity = maths::vector3(*x, *y, *z);
  }
  tamrixcore::ScenePtr scene = render::GetDefaultScene();
  std::shared_ptr<tamrixcore::PhysicsWorld> world = scene ? scene->GetPhysicWorld() : nullptr;
  // The parsed settings are already stored at this point, so StepPhysics can use maxstep and
  // fixedupdatetime even if the world appears later.
  if (!world) return;
  // Both are to be given; one that is not is logged, and the world keeps what it had.
  if (physics_.globalscale)
    world->SetGlobalScale(*physics_.globalscale);
  else
    core::ERROR("lightgame:LoadConfig the physics block has no globalscale");
  if (physics_.gravity)
    world->SetGravity(*physics_.gravity);
  else
    core::ERROR("lightgame:LoadConfig the physics block has no gravity of three numbers");
}

void lightgame::StepPhysics(double frameTime) const {
  // The test is for presence, not for value: a given 0 passes. The cast below drops the fraction,
  // so a maxstep of 2.9 becomes 2.
  if (!physics_.maxstep || !physics_.fixedupdatetime) return;
  tamrixcore::ScenePtr scene = render::GetDefaultScene();
  if (std::shared_ptr<tamrixcore::PhysicsWorld> world = scene ? scene->GetPhysicWorld() : nullptr)
    world->Update(frameTime, static_cast<int>(*physics_.maxstep), *physics_.fixedupdatetime);
}

// Physics keeps stepping for a game stopped after its main script returned; a load stopped in the
// main chunk has no game object and leaves at the first test.
void lightgame::Update(double frameTime) {
  if (game_.isNil()) return;
  if (!stopped_) {
    const value::Value args[] = {value::Num(frameTime)};
    update_(args);
    if (runtime_.Get<script::ScriptHost>().LastCallRanPastBudget()) Stop("the game's Update");
  }
  StepPhysics(frameTime);
}

std::string lightgame::GetStickerResult() {
  auto& host = runtime_.Get<script::ScriptHost>();
  if (game_.isNil() || stopped_ || !host.Has(game_, "GetStickerResult")) return "";
  // Calls the host directly instead of through CallGame, because the answer is needed. `text`
  // points into `answer`, so the string is copied out before that goes.
  const std::optional<value::Values> answer = host.Call(game_, "GetStickerResult");
  if (host.LastCallRanPastBudget()) Stop("the game's GetStickerResult");
  const std::string* text = answer && !answer->empty() ? answer->front().asString() : nullptr;
  return text ? *text : "";
}

void lightgame::OnRecordStart() {
  CallGame("OnRecordStart", {}, /*optional=*/true);
}

void lightgame::OnRecordStop() {
  CallGame("OnRecordStop", {}, /*optional=*/true);
}

void lightgame::ReleaseResource() {
  // A load stopped in its main chunk has no game object but still holds the search path and scope,
  // which is why stopped_ is tested too.
  if (game_.isNil() && !stopped_) return;
  // Given back before Exit, so that call runs without the package on the search path. Forget
  // restores as well, for the load that fails inside StartGame.
  searchPath_.Restore(runtime_.Get<script::ScriptHost>());
  CallGame("Exit");
  Forget();
}

// Drops the load's state without calling Exit, which suits a load that produced no game.
void lightgame::Forget() {
  searchPath_.Restore(runtime_.Get<script::ScriptHost>());
  game_ = value::Value();
  update_ = script::ScriptCall();
  scope_.reset();
  physics_ = {};
  stopped_ = false;
  packageFolder_.clear();
}

}  // namespace glimmora::minigame
