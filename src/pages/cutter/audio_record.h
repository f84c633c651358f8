#pragma once
// AudioRecord (module "assets/script/audio/audio_record"): records through one audio-player node
// "AudioRecord" (Mode 1) of the page's scene (audio_node.h). One object per runtime, driven by the
// page's CreartAudioRecord (so spelt), StartRecord, StopRecord and AudioRecordClear.
//
//   Initialize(scene)         no node, isInit false (the scene is not used);
//   CreartAudioRecord(scene)  false for an absent scene; the node and its player at the first call,
//                             with the error-level line "AudioRecord:CreartAudioRecord"; true;
//   StartRecord()             false before the node; else the player's Play; true;
//   StopRecord()              false before the node; else the player's Stop answer;
//   Clear(scene)              with a node: "AudioRecord:Clear" and the node let go; true always.
#include "pages/cutter/audio_node.h"

namespace glimmora::pages::cutter {

inline constexpr const char* kAudioRecordModule = "assets/script/audio/audio_record";

class AudioRecord final : public AudioNode {
 public:
  AudioRecord();

  void Initialize(const tamrixcore::ScenePtr& scene);
  bool CreartAudioRecord(const tamrixcore::ScenePtr& scene);
  bool StartRecord();
  bool StopRecord();
  bool Clear(const tamrixcore::ScenePtr& scene);
};

}  // namespace glimmora::pages::cutter
