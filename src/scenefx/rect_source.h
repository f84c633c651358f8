#pragma once
// RectSource: a behaviour under a subtitle's text that covers a rectangle of its own (a text
// background, a decoration), in the text's layout units. A subtitle is as large as the largest of
// these and its text.
#include "maths/maths.h"

namespace glimmora::scenefx {

class RectSource {
 public:
  virtual maths::vector2 GetMaxRect() = 0;

 protected:
  ~RectSource() = default;
};

}  // namespace glimmora::scenefx
