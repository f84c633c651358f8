#pragma once
// The hand follower of "HandIndex": from the classifier's hand records of a frame (one event per
// person and gesture, person 1 first) it keeps following one hand, preferring a hand that shows the
// index finger, and turns that hand's box and finger point into screen units ready for placing a
// sticker: the box centre and size, a point `distance` scales above the finger and a scale.
//
// Records are in fractions of the detection image (top-left origin, y down); results are in relative
// screen units (centre origin, y up, x times the width / height ratio of the render resolution).
#include <cstdint>
#include <optional>

#include "maths/maths.h"
#include "value/value.h"

namespace glimmora::blueprint {

// One classifier event record; an empty record has person 0 and everything else zero or false.
struct HandRecord {
  std::int64_t humanId = 0;
  maths::vector2 point{0.0f}, size{0.0f}, indexPoint{0.0f};
  bool isHigh = false, isEdge = false, isFingerUp = false;
  std::optional<std::int64_t> curType;  // none on a release record
  std::optional<std::int64_t> numHand;  // none on a release record

  bool empty() const { return humanId == 0; }
};

// The record of an event's parameters (a table with the fields above); missing fields read empty.
HandRecord HandRecordOf(const value::Value& params);

// The overlap of two boxes, each extending half its size on either side of its point: the
// intersection over the union, 0 when they do not overlap or the union is empty.
double iou(const HandRecord& hand1, const HandRecord& hand2);
// The boxes overlap by more than half.
bool match(const HandRecord& hand1, const HandRecord& hand2);

struct HandResult {
  std::int64_t humanId = 0;
  std::optional<std::int64_t> curType;
  maths::vector2 point{0.0f}, size{0.0f}, indexPoint{0.0f};
  bool isHigh = false, isEdge = false, isFingerUp = false;
  double scale = 0.0;
};

class HandTracker {
 public:
  static constexpr std::int64_t kIndexFinger = 1048576;
  static constexpr std::int64_t missedThre = 10;
  static constexpr double kJumpThreshold = 0.3;

  // One event record. `ratio` is the render resolution's width / height, asked only at the full step
  // (the record of the frame's last person).
  template <class Ratio>
  void Step(const HandRecord& record, const Ratio& ratio) {
    Open(record);
    if (record.numHand && record.humanId == *record.numHand) FullStep(ratio());
  }

  // The record the last event chose (what the exec choice reads) and the last result (the outputs).
  const HandRecord& output() const { return output_; }
  const HandResult& lastResult() const { return lastResult_; }
  std::int64_t missedFrames() const { return missedFrames_; }

  double distance = 0.16;
  double renderScale = 3.0;

 private:
  void Open(const HandRecord& record);
  void FullStep(double ratio);

  HandRecord output_, target_, finger_, lastFinger_;
  HandResult lastResult_;
  double lastDx_ = 0.0, lastDy_ = 0.0;
  std::int64_t missedFrames_ = 0;
};

}  // namespace glimmora::blueprint
