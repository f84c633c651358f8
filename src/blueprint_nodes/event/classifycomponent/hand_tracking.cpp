/*
 * Follows one hand across frames and smooths what it shows. Each record first passes through Open,
 * which gathers the frame's candidates; the last person's record then triggers FullStep, which
 * picks one, converts it to screen units and stores it for the next frame. The stored hand,
 * offset, scale and miss count carry the state from frame to frame, so records must arrive in
 * order, person 1 first.
 */
#include "blueprint_nodes/event/classifycomponent/hand_tracking.h"

#include <algorithm>
#include <cmath>

#include "value/table.h"

namespace glimmora::blueprint {
namespace {

maths::vector2 VectorField(const value::Table& table, std::string_view key) {
  const value::Value field = table.rawget(key);
  const maths::vector2* v = field.as<maths::vector2>();
  return v ? *v : maths::vector2(0.0f);
}

bool IsFinger(const HandRecord& record) {
  return record.curType == HandTracker::kIndexFinger;
}

}  // namespace

// Anything but a table gives the empty record. Type and hand count stay unset when missing, and
// without a hand count Step never reaches the full step.
HandRecord HandRecordOf(const value::Value& params) {
  HandRecord record;
  const value::Table* table = params.tablePointer();
  if (!table) return record;
  record.humanId = table->rawget("humanId").asInteger().value_or(0);
  record.point = VectorField(*table, "point");
  record.size = VectorField(*table, "size");
  record.indexPoint = VectorField(*table, "indexPoint");
  record.isHigh = table->rawget("isHigh").truthy();
  record.isEdge = table->rawget("isEdge").truthy();
  record.isFingerUp = table->rawget("isFingerUp").truthy();
  record.curType = table->rawget("curType").asInteger();
  record.numHand = table->rawget("numHand").asInteger();
  return record;
}

double iou(const HandRecord& hand1, const HandRecord& hand2) {
  const double left = std::max(hand1.point.x - hand1.size.x / 2.0, hand2.point.x - hand2.size.x / 2.0);
  const double top = std::max(hand1.point.y - hand1.size.y / 2.0, hand2.point.y - hand2.size.y / 2.0);
  const double right = std::min(hand1.point.x + hand1.size.x / 2.0, hand2.point.x + hand2.size.x / 2.0);
  const double bottom = std::min(hand1.point.y + hand1.size.y / 2.0, hand2.point.y + hand2.size.y / 2.0);
  // Needed before the product: two negative extents would multiply to a positive overlap for boxes
  // that lie apart.
  if (right - left < 0.0 || bottom - top < 0.0) return 0.0;
  const double intersection = (right - left) * (bottom - top);
  const double area1 = static_cast<double>(hand1.size.x) * hand1.size.y;
  const double area2 = static_cast<double>(hand2.size.x) * hand2.size.y;
  const double sum = area1 + area2 - intersection;
  return sum > 0.0 ? intersection / sum : 0.0;
}

// Two boxes of 0.2 by 0.2 set 0.05 apart in x share 0.03 of a union of 0.05, so 0.6 matches; set
// 0.1 apart they reach only a third and do not.
bool match(const HandRecord& hand1, const HandRecord& hand2) {
  return iou(hand1, hand2) > 0.5;
}

void HandTracker::Open(const HandRecord& record) {
  output_ = record;
  // Person 1 opens a new frame, so the candidates of the previous one are dropped; lastFinger_
  // survives to be matched against.
  if (record.humanId == 1) target_ = finger_ = HandRecord{};
  // The last matching record of the frame wins here, while for the finger below the first one
  // wins.
  if (!lastFinger_.empty() && match(record, lastFinger_)) target_ = record;
  if (finger_.empty() && IsFinger(record)) finger_ = record;
}

void HandTracker::FullStep(double ratio) {
  // Preference order: a hand showing the index finger, then the one overlapping the hand followed
  // before, then the current record.
  HandRecord chosen = !finger_.empty() ? finger_ : !target_.empty() ? target_ : output_;
  const double cx = (2.0 * chosen.point.x + chosen.size.x - 1.0) * ratio;
  const double cy = -(2.0 * chosen.point.y + chosen.size.y - 1.0);
  const double w = 2.0 * chosen.size.x * ratio;
  const double h = 2.0 * chosen.size.y;
  // Fractions become centred units with y turned up: a finger at (0.75, 0.25) with ratio 0.5 gives
  // (0.25, 0.5).
  double px = (2.0 * chosen.indexPoint.x - 1.0) * ratio;
  double py = -(2.0 * chosen.indexPoint.y - 1.0);
  // Kept aside because the stored offset is overwritten below, before the jump check may need the
  // old one.
  const double tx = lastDx_, ty = lastDy_;
  const bool finger = IsFinger(chosen);
  // Without a finger the point keeps its last offset from the box, so it moves along with the
  // hand.
  if (!finger) {
    px = cx + lastDx_;
    py = cy + lastDy_;
  }
  lastDx_ = px - cx;
  lastDy_ = py - cy;
  double scale = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) * renderScale;
  if (!finger) {
    scale = lastResult_.scale;
    ++missedFrames_;
  } else {
    missedFrames_ = 0;
  }
  // For the same person and gesture, a scale change above 0.3 in one step is taken as a jump: the
  // old scale and the previous offset are used instead.
  if (lastResult_.humanId == chosen.humanId && lastResult_.curType == chosen.curType &&
      std::abs(lastResult_.scale - scale) > kJumpThreshold) {
    scale = lastResult_.scale;
    px = cx + tx;
    py = cy + ty;
  }
  // Misses count full steps without a finger. Misses 1 to 9 still read as present; the tenth turns
  // isHigh off and marks an edge, so the release also passes when only edges run.
  chosen.isHigh = missedFrames_ < missedThre;
  if (missedFrames_ == missedThre) chosen.isEdge = true;
  // The lift comes after the offset was stored, so it does not add up over frames. A scale of 0.5
  // at distance 0.16 raises the point by 0.08.
  py += scale * distance;
  output_ = lastFinger_ = chosen;
  lastResult_ = {chosen.humanId,
                 chosen.curType,
                 maths::vector2(static_cast<float>(cx), static_cast<float>(cy)),
                 maths::vector2(static_cast<float>(w), static_cast<float>(h)),
                 maths::vector2(static_cast<float>(px), static_cast<float>(py)),
                 chosen.isHigh,
                 chosen.isEdge,
                 chosen.isFingerUp,
                 scale};
}

}  // namespace glimmora::blueprint
