#include "pages/cutter/audio_record.h"

namespace glimmora::pages::cutter {

AudioRecord::AudioRecord()
    : AudioNode({.name = "AudioRecord",
                 .mode = 1,
                 .created = "AudioRecord:CreartAudioRecord",
                 .createdAsError = true,
                 .cleared = "AudioRecord:Clear"}) {}

void AudioRecord::Initialize(const tamrixcore::ScenePtr&) {
  Reset();
}

bool AudioRecord::CreartAudioRecord(const tamrixcore::ScenePtr& scene) {
  return Make(scene);
}

bool AudioRecord::StartRecord() {
  tamrixcore::AudioPlayerComponent* player = Player();
  if (!player) return false;
  player->Play();
  return true;
}

bool AudioRecord::StopRecord() {
  tamrixcore::AudioPlayerComponent* player = Player();
  return player ? player->Stop() : false;
}

bool AudioRecord::Clear(const tamrixcore::ScenePtr& scene) {
  LetGo(scene);
  return true;
}

}  // namespace glimmora::pages::cutter
