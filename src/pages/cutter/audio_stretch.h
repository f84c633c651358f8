#pragma once
// AudioStretch (module "assets/script/audio/audio_stretch"): plays the audio file last set at the speed
// last set, time-stretched, through one audio-player node "AudioStretch" (Mode 3) of the page's scene
// (audio_node.h). One object per runtime, driven by the page's CreartAudioStretch (so spelt),
// AudioStretchSetParam, AudioStretchStart, AudioStretchStop and AudioStretchClear.
//
//   Initialize(scene)          every field to its start: no node, path "", speed 0, isInit false (the
//                              scene is not used);
//   CreartAudioStretch(scene)  false for an absent scene; the node and its player at the first call
//                              ("AudioStretch:CreartAudioStretch"); true;
//   SetParam(path, speed)      false before the node; else both kept (nothing reaches the player before
//                              Start); true;
//   Start()                    with a path and the node: the player's setSpeed, path and Play; true;
//                              else false;
//   Stop()                     false before the node; else the player's Stop answer;
//   Clear(scene)               with a node: "AudioStretch:Clear", the node let go, path "" and speed 0;
//                              true always.
#include <string>

#include "pages/cutter/audio_node.h"

namespace glimmora::pages::cutter {

inline constexpr const char* kAudioStretchModule = "assets/script/audio/audio_stretch";

class AudioStretch final : public AudioNode {
 public:
  AudioStretch();

  void Initialize(const tamrixcore::ScenePtr& scene);
  bool CreartAudioStretch(const tamrixcore::ScenePtr& scene);
  bool SetParam(const std::string& file, double playbackSpeed);
  bool Start();
  bool Stop();
  bool Clear(const tamrixcore::ScenePtr& scene);

  std::string path;
  double speed = 0.0;
};

}  // namespace glimmora::pages::cutter
