#pragma once
// A version-1 element for trigger tests: a frame sequence of `length` frames behind a counting
// reader, whose Play shows the next frame. Each tick records the frame shown (or -1 when none was),
// so a test reads a whole run as a list of frames.
#include <cstdint>
#include <string>
#include <vector>

#include "sticker/behavior/trigger_element.h"
#include "value/table.h"

namespace glimmora::sticker::testing {

class CountingReader : public TriggerReader {
 public:
  explicit CountingReader(int frames) : length(frames) {}
  void SetAccTime(double seconds) override {
    if (seconds == 0) shown = 0;
  }
  void Preloading() override { ++preloads; }
  // Loops completed by the frames shown so far; the next frame belongs to the loop after them.
  std::int64_t GetLoopCount() override { return shown / length; }
  std::int64_t GetNextLoopCount(double /*timespan*/) override { return shown / length; }

  int length;
  int shown = 0;  // frames shown since the last rewind
  int preloads = 0;
};

class SequenceElement : public TriggerElement {
 public:
  explicit SequenceElement(int frames = 3) : reader(frames) {}

  TriggerReader* texturereader() override { return &reader; }
  void SetVisible(bool show) override { visible = show; }
  void Play() override {
    visible = true;
    played = reader.shown % reader.length;
    ++reader.shown;
  }
  std::int64_t GetLoopCount() override { return reader.GetLoopCount(); }
  void ResetLoopCount() override { loopResets += 1; }
  std::int64_t GetLoopFrameCount() override { return pausedFrames; }
  void ResetLoopFrameCount() override { pausedFrames = 0; }
  void Pause() override { Paused("Pause"); }
  void PauseInFirstFrame() override { Paused("PauseInFirstFrame"); }
  void PauseInLastFrame() override { Paused("PauseInLastFrame"); }
  void Hide() override {
    calls.push_back("Hide");
    visible = false;
  }
  void Paused(const char* call) {
    calls.push_back(call);
    ++pausedFrames;
  }
  // What the element's own restart (hiding it) does.
  void Restart() {
    RestartTrigger();
    SetVisible(false);
  }

  CountingReader reader;
  bool visible = true;
  int played = -1;  // the frame the last tick showed, -1 for none
  int loopResets = 0;
  std::int64_t pausedFrames = 0;
  std::vector<std::string> calls;
  std::vector<int> allEvents;  // every event recorded, across ticks
  void AddEvent(int event) override {
    TriggerElement::AddEvent(event);
    allEvents.push_back(event);
  }
};

// An action list of records with these codes.
inline ActionList Actions(std::initializer_list<std::int64_t> codes) {
  ActionList list;
  for (std::int64_t code : codes) {
    auto record = std::make_shared<detection::actioninfo>(detection::FrameSize{0.0f, 0.0f});
    record->PushActionID(code);
    list.push_back(record);
  }
  return list;
}

}  // namespace glimmora::sticker::testing
