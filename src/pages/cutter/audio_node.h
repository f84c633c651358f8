#pragma once
// AudioNode: what the page's two audio modules share (audio_stretch.h, audio_record.h): at most one
// node of the page's scene carrying one audio-player component (CT_AUDIO_PLAYER), made by the
// module's create operation and let go by its Clear.
//
//   Make(scene)   absent scene: false. Without a node yet: the module's creation line, a plain node
//                 of the module's name in the scene with an audio player, given the static id of the
//                 node's scene (SetSceneID), its Mode, SetDriverType(2), loop false; isInit true.
//                 True, also when the node was there (a second call makes nothing).
//   Let go(scene) with a node: the module's clear line; isInit false; the player's Stop and
//                 SetDriverType(1); the node deleted from the scene (the node's own scene when none is
//                 given) unless it was released already (deleted with its parent or its scene), so
//                 that no node is deleted twice; node and component forgotten. A player released
//                 with its node is not called. Without a node nothing happens.
// Refusals answer false and log nothing.
#include <memory>

#include "platform/tamrixcore/audio_player_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"

namespace glimmora::pages::cutter {

class AudioNode {
 public:
  tamrixcore::NodePtr node;
  std::shared_ptr<tamrixcore::AudioPlayerComponent> audiocomponent;
  bool isInit = false;

 protected:
  struct Design {
    const char* name;     // the node's name
    int mode;             // the player's Mode
    const char* created;  // the creation line
    bool createdAsError;  // logged at error level (else information)
    const char* cleared;  // the clear line
  };
  explicit AudioNode(Design design) : design_(design) {}
  ~AudioNode() = default;

  void Reset();
  bool Make(const tamrixcore::ScenePtr& scene);
  // True when there was a node to let go.
  bool LetGo(const tamrixcore::ScenePtr& scene);
  // The player while its node is held and it has not been released with it; null otherwise.
  tamrixcore::AudioPlayerComponent* Player() const;

 private:
  Design design_;
};

}  // namespace glimmora::pages::cutter
