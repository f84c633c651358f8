#include "minigame/lightgame.h"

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

const std::string* TextIn(const value::Value& record, std::string_view key) {
  value::TablePtr table = record.asTable();
  return table ? table->rawget(key).asString() : nullptr;
}

// The folder of a config path that ends in "/", a file name, "." and an extension of letters and digits.
std::optional<std::string> PackageFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (slash == std::string::npos || dot == std::string::npos || dot < slash + 2 || dot + 1 == path.size())
    return std::nullopt;
  for (std::size_t i = dot + 1; i < path.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(path[i]))) return std::nullopt;
  return path.substr(0, slash);
}

// The record a game's Initialize receives: its main script, the script's folder and the sounds.
value::Value GameRecord(const std::string& root, const value::Value& block) {
  value::TablePtr record = value::Table::Make();
  const std::string filename = root + *TextIn(block, "mainscript");
  record->rawset("filename", value::Value(filename));
  record->rawset("filePrefix", value::Value(filename.substr(0, filename.rfind('/'))));
  if (const std::string* a = TextIn(block, "SoundA")) record->rawset("soundA", value::Value(root + *a));
  if (const std::string* b = TextIn(block, "SoundB")) record->rawset("soundB", value::Value(root + *b));
  return value::Value(record);
}

}  // namespace

lightgame::lightgame(runtime::Runtime& runtime) : runtime_(runtime) {}

void lightgame::Initialize(value::Value camera) {
  camera_ = std::move(camera);
  RegisterModelAnimationModule(runtime_);
}

bool lightgame::LoadConfig(const std::string& path) {
  const value::Value config = core::LoadJsonFile(path);
  value::TablePtr table = config.asTable();
  if (!table) return false;  // the JSON loader has logged why
  const value::Value block = table->rawget("lightgame");
  if (block.isNil()) return true;
  if (!block.asTable() || !TextIn(block, "mainscript")) {
    core::ERROR("lightgame:LoadConfig " + path + " names no mainscript");
    return false;
  }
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
  if (*TextIn(block, "mainscript") == kBuiltinGameScript) folder = kBuiltinGameFolder;
  return StartGame(*folder, block, config);
}

bool lightgame::StartGame(const std::string& folder, const value::Value& block, const value::Value& config) {
  auto& files = runtime_.Get<corelib::IFileSystem>();
  auto& host = runtime_.Get<script::ScriptHost>();
  const std::optional<std::string> resolved = files.PathAssembly(folder);
  if (!resolved) return false;
  searchPath_.Push(host, *resolved);
  packageFolder_ = *resolved;
  stopped_ = false;
  const std::string root = folder + "/";
  files.SetResourcePath(*resolved);
  const std::string& mainscript = *TextIn(block, "mainscript");
  const std::optional<std::string> file = corelib::IFileSystem::PackagePath(*resolved, mainscript);
  script::CompileResult compiled =
      file ? host.Compile(*file) : script::CompileResult{{}, "leads out of the package"};
  if (!compiled.ok()) {
    core::ERROR("lightgame:LoadConfig " + root + mainscript + ": " + compiled.error);
    searchPath_.Restore(host);
    return false;
  }
  scope_ = std::make_unique<script::ScriptScope>(host.OpenScope("lightgame"));
  std::optional<value::Value> game = host.Run(compiled.chunk, scope_.get());
  if (!game && host.LastCallRanPastBudget()) {
    // The host stopped the script: the game is out for this load, the package's other parts load on.
    Stop(root + mainscript);
    return true;
  }
  if (!game || game->isNil()) {
    core::ERROR("lightgame:LoadConfig " + root + mainscript + " gives no game object");
    scope_.reset();
    searchPath_.Restore(host);
    return false;
  }
  scope_->Pin(*game);
  game_ = *game;
  CallGame("Initialize", {camera_, GameRecord(root, block), value::Value(root), config});
  return true;
}

void lightgame::CallGame(const char* operation, const value::Values& args, bool optional) {
  if (game_.isNil() || stopped_) return;
  auto& host = runtime_.Get<script::ScriptHost>();
  if (optional && !host.Has(game_, operation)) return;
  host.Call(game_, operation, args);
  // A call that ran past its budget, or whose finalisers did, stops the game.
  if (host.LastCallRanPastBudget()) Stop(std::string("the game's ") + operation);
}

void lightgame::Stop(const std::string& what) {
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
  if (value::TablePtr g = block->rawget("gravity").asTable()) {
    const auto x = g->rawget(1).asNumber(), y = g->rawget(2).asNumber(), z = g->rawget(3).asNumber();
    if (x && y && z) physics_.gravity = maths::vector3(*x, *y, *z);
  }
  tamrixcore::ScenePtr scene = render::GetDefaultScene();
  std::shared_ptr<tamrixcore::PhysicsWorld> world = scene ? scene->GetPhysicWorld() : nullptr;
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
  if (!physics_.maxstep || !physics_.fixedupdatetime) return;
  tamrixcore::ScenePtr scene = render::GetDefaultScene();
  if (std::shared_ptr<tamrixcore::PhysicsWorld> world = scene ? scene->GetPhysicWorld() : nullptr)
    world->Update(frameTime, static_cast<int>(*physics_.maxstep), *physics_.fixedupdatetime);
}

void lightgame::Update(double frameTime) {
  if (game_.isNil()) return;
  CallGame("Update", {value::Num(frameTime)});
  StepPhysics(frameTime);
}

std::string lightgame::GetStickerResult() {
  auto& host = runtime_.Get<script::ScriptHost>();
  if (game_.isNil() || stopped_ || !host.Has(game_, "GetStickerResult")) return "";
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
  if (game_.isNil() && !stopped_) return;
  searchPath_.Restore(runtime_.Get<script::ScriptHost>());
  CallGame("Exit");
  game_ = value::Value();
  scope_.reset();
  physics_ = {};
  stopped_ = false;
  packageFolder_.clear();
}

}  // namespace glimmora::minigame
