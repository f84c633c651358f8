#pragma once
// RecordRelay: the features that hear of recording at once, in the host's call, before the record
// event reaches the event bus in the next frame. A service of the runtime. Each feature sets its
// slot when it is built (the mini-game host, the filter loader, the stylish chain, the scene
// loader's sticker scene, the editor stylish manager); OnRecordStart tells every set slot in that
// order, OnRecordStop only the mini-game host.
#include <array>
#include <cstddef>
#include <functional>

namespace glimmora::camera {

enum class RecordFeature : std::size_t { MiniGame, Filter, StylishChain, StickerScene, EditorStylish, Count };

class RecordRelay {
 public:
  struct Slot {
    std::function<void()> start, stop;
  };
  void Set(RecordFeature feature, Slot slot) { slots_[static_cast<std::size_t>(feature)] = std::move(slot); }
  void Start() const;
  void Stop() const;

 private:
  std::array<Slot, static_cast<std::size_t>(RecordFeature::Count)> slots_;
};

}  // namespace glimmora::camera
