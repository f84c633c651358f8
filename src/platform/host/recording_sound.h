#pragma once
// A host clip player that records every call and answers what its record says: the test double of
// the bridge's `Sound`, and what a host without an audio device of its own can hand out.
//
//   auto bridge = std::make_shared<host::RecordingDovrapp>();
//   ... a sound player loads and plays ...
//   bridge->sounds[0]->calls        // {"LoadSound a.mp3", "PlaySound 1", "isPlaying"}
//   bridge->sounds[0]->playing = false;   // the clip has ended by itself
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host/sound.h"

namespace glimmora::host {

// What one recording player was asked, and what it answers.
struct SoundRecord {
  bool loads = true;     // LoadSound's answer
  bool playing = false;  // isPlaying's answer: set by PlaySound, cleared by StopSound
  std::vector<std::string> calls;
  int Count(const std::string& call) const;
};

class RecordingSound : public Sound {
 public:
  explicit RecordingSound(std::shared_ptr<SoundRecord> record) : record_(std::move(record)) {}

  bool LoadSound(const std::string& path) override;
  void PlaySound(std::int64_t loop) override;
  bool isPlaying() override;
  void StopSound() override;
  void PauseSound() override;
  void ResumeSound() override;
  void FadingSound(double initialFading, double deltaFading) override;

 private:
  std::shared_ptr<SoundRecord> record_;
};

}  // namespace glimmora::host
