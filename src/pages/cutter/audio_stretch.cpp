#include "pages/cutter/audio_stretch.h"

namespace glimmora::pages::cutter {

AudioStretch::AudioStretch()
    : AudioNode({.name = "AudioStretch",
                 .mode = 3,
                 .created = "AudioStretch:CreartAudioStretch",
                 .createdAsError = false,
                 .cleared = "AudioStretch:Clear"}) {}

void AudioStretch::Initialize(const tamrixcore::ScenePtr&) {
  Reset();
  path.clear();
  speed = 0.0;
}

bool AudioStretch::CreartAudioStretch(const tamrixcore::ScenePtr& scene) {
  return Make(scene);
}

bool AudioStretch::SetParam(const std::string& file, double playbackSpeed) {
  if (!node) return false;
  path = file;
  speed = playbackSpeed;
  return true;
}

bool AudioStretch::Start() {
  if (path.empty() || !node) return false;
  tamrixcore::AudioPlayerComponent* player = Player();
  if (!player) return false;
  player->setSpeed(speed);
  player->SetPath(path);
  player->Play();
  return true;
}

bool AudioStretch::Stop() {
  tamrixcore::AudioPlayerComponent* player = Player();
  return player ? player->Stop() : false;
}

bool AudioStretch::Clear(const tamrixcore::ScenePtr& scene) {
  if (LetGo(scene)) {
    path.clear();
    speed = 0.0;
  }
  return true;
}

}  // namespace glimmora::pages::cutter
