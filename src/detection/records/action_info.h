#pragma once
// The action record `actioninfo`: one detected face action or hand gesture, with its trigger code,
// finger-up value, centre and rectangle. It keeps the frame size it was made with as its own (`size`),
// independent of the face records, so it may be built on any thread.
#include <cstdint>
#include <optional>

#include "detection/records/frame_size.h"
#include "value/value.h"

namespace glimmora::detection {

class actioninfo {
 public:
  explicit actioninfo(const FrameSize& frameSize) : size(frameSize) {}

  void PushActionID(std::int64_t id) { actionid = id; }
  // The hand classifier stores its number here; false until set.
  void PushHandFingerUp(value::Value value) { isFingerUp = std::move(value); }
  // From pixels, with the record's own size (a size that is not valid converts to the origin).
  void PushCenter(float px, float py);
  void PushRect(float left, float top, float right, float bottom);

  std::int64_t GetActionID() const { return actionid; }
  const value::Value& GetHandFingerUp() const { return isFingerUp; }
  const std::optional<maths::vector2>& GetCenter() const { return center; }
  const std::optional<maths::vector4>& GetRect() const { return rect; }

  FrameSize size;                                // {width, height} of this record's conversions
  std::int64_t actionid = 0;                     // trigger code of the action or gesture
  value::Value isFingerUp = value::Bool(false);  // finger-up value of a hand gesture
  std::optional<maths::vector2> center;          // relative
  std::optional<maths::vector4> rect;            // left, top, right, bottom, relative
};

}  // namespace glimmora::detection
