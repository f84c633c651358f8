/*
 * Converts pixel centres and rectangle corners as they are pushed, so a later change of `size`
 * does not alter values already stored.
 */
#include "detection/records/action_info.h"

namespace glimmora::detection {

void actioninfo::PushCenter(float px, float py) {
  center = ToRelative({px, py}, size);
}

void actioninfo::PushRect(float left, float top, float right, float bottom) {
  const maths::vector2 leftTop = ToRelative({left, top}, size);
  const maths::vector2 rightBottom = ToRelative({right, bottom}, size);
  rect = maths::vector4(leftTop.x, leftTop.y, rightBottom.x, rightBottom.y);
}

}  // namespace glimmora::detection
