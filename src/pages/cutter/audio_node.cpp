#include "pages/cutter/audio_node.h"

#include "core/logging.h"

namespace glimmora::pages::cutter {

void AudioNode::Reset() {
  node = nullptr;
  audiocomponent = nullptr;
  isInit = false;
}

bool AudioNode::Make(const tamrixcore::ScenePtr& scene) {
  if (!scene) return false;
  if (node) return true;
  if (design_.createdAsError)
    core::ERROR(design_.created);
  else
    core::LOG(design_.created);
  node = scene->CreateNode(tamrixcore::CT_NODE);
  if (!node) return false;
  node->SetName(design_.name);
  audiocomponent = std::dynamic_pointer_cast<tamrixcore::AudioPlayerComponent>(
      node->CreateComponent(tamrixcore::CT_AUDIO_PLAYER));
  if (audiocomponent) {
    const tamrixcore::ScenePtr host = node->GetHostScene();
    audiocomponent->SetSceneID(host ? host->GetStaticID() : std::string());
    audiocomponent->SetMode(design_.mode);
    audiocomponent->SetDriverType(2);
    audiocomponent->SetLoop(false);
  } else {
    core::ERROR(std::string(design_.name) + ": the engine makes no audio player");
  }
  isInit = true;
  return true;
}

tamrixcore::AudioPlayerComponent* AudioNode::Player() const {
  if (!node || !audiocomponent || audiocomponent->isReleased()) return nullptr;
  return audiocomponent.get();
}

bool AudioNode::LetGo(const tamrixcore::ScenePtr& scene) {
  if (!node) return false;
  core::LOG(design_.cleared);
  isInit = false;
  if (tamrixcore::AudioPlayerComponent* player = Player()) {
    player->Stop();
    player->SetDriverType(1);
  }
  if (!node->isReleased()) {
    const tamrixcore::ScenePtr from = scene ? scene : node->GetHostScene();
    if (from) from->DeleteNode(node);
  }
  node = nullptr;
  audiocomponent = nullptr;
  return true;
}

}  // namespace glimmora::pages::cutter
