#pragma once
// AudioPlayerComponent (kind CT_AUDIO_PLAYER): the native audio player that pages drive to play a file
// time-stretched to a speed (Mode 3) or to record (Mode 1). The properties `Mode`, `loop` and `path`
// and the operations SetSceneID (the static id of the node's scene), SetDriverType (a whole number),
// setSpeed (so spelt), Play and Stop are what callers set and call. This machine has no audio device:
// the player makes no sound and records nothing; it keeps its state (playing or not, the speed handed
// to it) and every call made to it, in order, as a line of text (Calls, and the runtime's journal),
// which the desktop host lists in host.log. Stop answers true when the player was playing and false
// otherwise.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/tamrixcore/component.h"
#include "value/class_table_fwd.h"

namespace glimmora::tamrixcore {

// Every call made to the runtime's audio players, in order, each line the player's node name, ": " and
// the call ("AudioStretch: Play()"): what a desktop host lists. The latest kKept lines are kept.
class AudioPlayerJournal {
 public:
  static constexpr std::size_t kKept = 4096;
  void Add(std::string line);
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

inline constexpr ComponentType CT_AUDIO_PLAYER = static_cast<ComponentType>(190);

class AudioPlayerComponent : public UnsteppedComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  // Its calls also go to the journal, when one is given (the runtime's, for the players the engine makes).
  explicit AudioPlayerComponent(const std::shared_ptr<Node>& host,
                                std::shared_ptr<AudioPlayerJournal> journal = nullptr)
      : UnsteppedComponent(CT_AUDIO_PLAYER, host), journal_(std::move(journal)) {}

  int GetMode() const { return mode_; }
  void SetMode(int mode);
  bool GetLoop() const { return loop_; }
  void SetLoop(bool loop);
  const std::string& GetPath() const { return path_; }
  void SetPath(const std::string& path);

  void SetSceneID(const std::string& id);
  const std::string& GetSceneID() const { return sceneId_; }
  void SetDriverType(int type);
  int GetDriverType() const { return driverType_; }
  void setSpeed(double speed);
  double GetSpeed() const { return speed_; }
  // Starts playing (or recording) from the current settings; true.
  bool Play();
  // True when it was playing, false otherwise; it stands still afterwards.
  bool Stop();
  bool IsPlaying() const { return playing_; }

  // Every call so far, in order: "Mode = 3", "SetSceneID(id)", "setSpeed(1.5)", "Play()",
  // "Stop() -> true", ...
  const std::vector<std::string>& Calls() const { return calls_; }

 private:
  void Record(std::string call);

  int mode_ = 0;
  bool loop_ = false;
  std::string path_;
  std::string sceneId_;
  int driverType_ = 0;
  double speed_ = 1.0;
  bool playing_ = false;
  std::vector<std::string> calls_;
  std::shared_ptr<AudioPlayerJournal> journal_;
};

// Registers the kind with the engine's component factory (its players writing to the journal) and
// binds the player's members and operations in the class table.
void InstallAudioPlayer(value::ClassTable& classes, std::shared_ptr<AudioPlayerJournal> journal);

}  // namespace glimmora::tamrixcore
