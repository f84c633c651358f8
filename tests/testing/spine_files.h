#pragma once
// A small Spine skeleton written by the tests themselves into a folder: a 32x16 page with a red
// region "red" (left half) and a blue region "blue" (right half), and a skeleton of a root bone and a
// bone "arm" at (0, 0) whose slot "body" shows the 16x16 attachment "square" (region "red"); the skin
// "alt" shows the blue region instead. Animations: "move" translates the arm from x 0 at time 0 to
// x 20 at time 1; "swap" changes the slot's attachment to none at time 0.5.
#include <string>

namespace glimmora::testing {

struct SpineFiles {
  std::string atlas, skeleton, page;
};

SpineFiles WriteSpineFiles(const std::string& folder);

}  // namespace glimmora::testing
