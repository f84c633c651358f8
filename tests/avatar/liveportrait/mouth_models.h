#pragma once
// Mouth model folders for the live portrait's tests: one box mesh a folder, spanning the box given,
// with its config.json (the box as its bind box, a white base colour).
#include <string>

#include "maths/maths.h"

namespace glimmora::avatar::liveportrait::testing {

struct Box {
  maths::vector3 min, max;
};

// Writes folder/config.json, folder/box.mesh and folder/white.png; false when a file cannot be written.
bool WriteBoxModel(const std::string& folder, const Box& box);

}  // namespace glimmora::avatar::liveportrait::testing
