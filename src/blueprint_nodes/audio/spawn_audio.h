#pragma once
// Folder "audio": "SpawnAudio" plays a sound file ("path", an mp3 or ogg file, already resolved;
// "repeat": 0 endlessly, n from 1 n times) through a sound player of its own. Its exec inputs, by
// argId: A_CREATE a new player loaded with the file (the old one's sound stopped), A_CREATE_PLAY the
// same then played, A_PLAY, A_PAUSE, A_RESUME, A_STOP on the current player. Only A_CREATE_PLAY goes
// on through "then" (also when the path was refused). A path whose last three bytes are not "mp3" or
// "ogg" is logged and refused; a call before any player is logged ("SpawnAudio, nil, A_PLAY", ...).
//
// "play" starts a finished sound again: the node asks the player whether its sound still plays
// before it plays, so a sound played a finite number of times that ended by itself plays again. A
// paused sound is left paused ("resume" continues it), a playing one goes on.
// A blueprint reset stops the sound and keeps the player; a blueprint stop also drops the player.
#include <memory>

#include "blueprint/graph/blue_node.h"
#include "blueprint_nodes/node_declaration.h"
#include "sound/soundplayer.h"

namespace glimmora::blueprint {

enum SpawnAudioInput : std::int64_t { A_CREATE = 1, A_CREATE_PLAY, A_PLAY, A_PAUSE, A_RESUME, A_STOP };

NodeFolder AudioNodes();

class SpawnAudio : public BlueNode {
 public:
  Branch Update(std::optional<std::int64_t> execIdx = std::nullopt) override;
  void _OnReset() override;
  void _OnStop() override;

  const sound::soundplayer* Player() const { return player.get(); }

 private:
  void Create(const std::string& path);
  // The action of A_PLAY .. A_STOP on the current player.
  void OnPlayer(std::int64_t input, std::int64_t repeat);

  std::unique_ptr<sound::soundplayer> player;
  bool paused_ = false;
};

// Whether the path names a file "SpawnAudio" plays: its last three bytes "mp3" or "ogg".
bool IsSpawnAudioPath(std::string_view path);

}  // namespace glimmora::blueprint
