/*
 * Plays sound files through a player that the node owns. Update pulls the inputs, then either
 * Create replaces the player or OnPlayer acts on the current one, so a create has to succeed
 * before the other actions do more than log. The flag paused_ lasts between runs and keeps "play"
 * from disturbing a paused sound; a new player, a resume, a stop and a reset clear it.
 */
#include "blueprint_nodes/audio/spawn_audio.h"

#include <cmath>
#include <string>

#include "blueprint/graph/blue_debug.h"
#include "blueprint_nodes/mathfunction/maths_values.h"
#include "core/logging.h"
#include "core/types/script_types.h"

namespace glimmora::blueprint {

bool IsSpawnAudioPath(std::string_view path) {
  // A path shorter than three bytes is taken whole, since size() - 3 would wrap around. The
  // comparison is case-sensitive, so "MP3" is refused.
  const std::string_view type = path.size() < 3 ? path : path.substr(path.size() - 3);
  return type == "mp3" || type == "ogg";
}

void SpawnAudio::Create(const std::string& path) {
  if (!IsSpawnAudioPath(path)) return core::ERROR("path is not valid:" + path);
  core::ERROR("musicPath " + path + "," + path);
  if (player) player->StopSound();
  player = std::make_unique<sound::soundplayer>();
  paused_ = false;
  player->LoadSound(path);
}

void SpawnAudio::OnPlayer(std::int64_t input, std::int64_t repeat) {
  static constexpr const char* kNames[] = {"A_PLAY", "A_PAUSE", "A_RESUME", "A_STOP"};
  // The subtraction turns the argId into a place in kNames, so `input` must lie within A_PLAY to
  // A_STOP; Update makes sure of that.
  if (!player) return core::ERROR(std::string("SpawnAudio, nil, ") + kNames[input - A_PLAY]);
  switch (input) {
    case A_PLAY:
      if (paused_) return;
      player->isPlaying();  // a sound that ended by itself no longer counts as playing
      player->PlaySound(repeat);
      return;
    case A_PAUSE:
      // Only a playing sound counts as paused. Setting the flag for a stopped one would make later
      // plays return without a sound.
      if (player->isplay()) paused_ = true;
      player->PauseSound();
      return;
    case A_RESUME:
      paused_ = false;
      player->ResumeSound();
      return;
    default:
      paused_ = false;
      player->StopSound();
  }
}

BlueNode::Branch SpawnAudio::Update(std::optional<std::int64_t> execIdx) {
  if (!execIdx || *execIdx < A_CREATE || *execIdx > A_STOP) return std::nullopt;
  _GetInput();
  if (debugStatus) BlueDebugYield(*this);
  outputResults.clear();
  const value::Value& given = InputAt(inputArgs, 1);
  const std::string path = given.isString() ? *given.asString() : std::string();
  const std::int64_t repeat = std::llround(maths_values::Number(InputAt(inputArgs, 2)));
  if (*execIdx == A_CREATE || *execIdx == A_CREATE_PLAY) {
    const sound::soundplayer* before = player.get();
    Create(path);
    // A changed pointer shows that Create accepted the path. The new player is made while the old
    // one still exists, so their addresses cannot be equal. After a refused path the old player is
    // left alone.
    if (*execIdx == A_CREATE_PLAY && player.get() != before) player->PlaySound(repeat);
  } else {
    OnPlayer(*execIdx, repeat);
  }
  return *execIdx == A_CREATE_PLAY ? 1 : 0;
}

void SpawnAudio::_OnReset() {
  paused_ = false;
  if (player) player->StopSound();
}

void SpawnAudio::_OnStop() {
  _OnReset();
  player.reset();
}

NodeFolder AudioNodes() {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  return {
      "audio",
      {NodeDeclaration("spawn_audio", "SpawnAudio")
           .In("path", value::Value(c.AudioPathType), "audio path",
               value::Value(blueprint_defined::EMPTY_STRING))
           .In("repeat", value::Value(c.IntType), "repeat times until stop, 0:loop forever", value::Int(0))
           .ExecIn("create", "create")
           .ExecIn("create&play", "create,then play")
           .ExecIn("play", "play")
           .ExecIn("pause", "pause")
           .ExecIn("resume", "resume")
           .ExecIn("stop", "stop")
           .ExecOut("then", "exec")
           .Class([] { return BlueNodeClass::Define<SpawnAudio>(); })}};
}

}  // namespace glimmora::blueprint
