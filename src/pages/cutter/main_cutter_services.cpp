// The video page's audio operations: the audio stretch and record nodes, with the page's scene where
// they need it, each answering what its module answers.
#include <cstdint>
#include <string>

#include "pages/cutter/audio_record.h"
#include "pages/cutter/audio_stretch.h"
#include "pages/cutter/entry_arguments.h"
#include "pages/cutter/main_cutter.h"

namespace glimmora::pages::cutter {

// The bodies capture the page and read cutterScene when called, so after an Exit and a new start
// they use the new scene. Offer starts the page beforehand, which also means Initialize has
// already given both modules that scene.
void main_cutter::BindServiceEntries() {
  Offer(Op::CreartAudioStretch,
        TypedEntry("CreartAudioStretch", [this]() { return stretch_.CreartAudioStretch(cutterScene); }));
  Offer(Op::AudioStretchSetParam,
        TypedEntry("AudioStretchSetParam",
                   [this](const std::string& path, double speed) { return stretch_.SetParam(path, speed); }));
  // Start and Stop take no scene; only creating and clearing a node do.
  Offer(Op::AudioStretchStart, TypedEntry("AudioStretchStart", [this]() { return stretch_.Start(); }));
  Offer(Op::AudioStretchStop, TypedEntry("AudioStretchStop", [this]() { return stretch_.Stop(); }));
  Offer(Op::AudioStretchClear,
        TypedEntry("AudioStretchClear", [this]() { return stretch_.Clear(cutterScene); }));
  Offer(Op::CreartAudioRecord,
        TypedEntry("CreartAudioRecord", [this]() { return record_.CreartAudioRecord(cutterScene); }));
  Offer(Op::StartRecord, TypedEntry("StartRecord", [this]() { return record_.StartRecord(); }));
  Offer(Op::StopRecord, TypedEntry("StopRecord", [this]() { return record_.StopRecord(); }));
  // Like AudioStretchClear, this runs no full collection afterwards, unlike the removals among the
  // item operations.
  Offer(Op::AudioRecordClear,
        TypedEntry("AudioRecordClear", [this]() { return record_.Clear(cutterScene); }));
}

}  // namespace glimmora::pages::cutter
