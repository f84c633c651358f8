#pragma once
// The platform's blendshape set: the 52 expression names in the order in which a host passes their
// weights (GetARKitParams). The face library's tracker reports its weights in this order, and the
// avatar message hub names the weights of its slots by it.
#include <array>
#include <cstddef>
#include <string_view>

namespace glimmora::blendshapes {

inline constexpr std::size_t kPlatformCount = 52;

inline constexpr std::array<std::string_view, kPlatformCount> kPlatformNames = {
    "browDown_L",     "browDown_R",      "browInnerUp",     "browOuterUp_L",    "browOuterUp_R",
    "cheekPuff",      "cheekSquint_L",   "cheekSquint_R",   "eyeBlink_L",       "eyeBlink_R",
    "eyeLookDown_L",  "eyeLookDown_R",   "eyeLookIn_L",     "eyeLookIn_R",      "eyeLookOut_L",
    "eyeLookOut_R",   "eyeLookUp_L",     "eyeLookUp_R",     "eyeSquint_L",      "eyeSquint_R",
    "eyeWide_L",      "eyeWide_R",       "jawForward",      "jawLeft",          "jawOpen",
    "jawRight",       "mouthClose",      "mouthDimple_L",   "mouthDimple_R",    "mouthFrown_L",
    "mouthFrown_R",   "mouthFunnel",     "mouthLeft",       "mouthLowerDown_L", "mouthLowerDown_R",
    "mouthPress_L",   "mouthPress_R",    "mouthPucker",     "mouthRight",       "mouthRollLower",
    "mouthRollUpper", "mouthShrugLower", "mouthShrugUpper", "mouthSmile_L",     "mouthSmile_R",
    "mouthStretch_L", "mouthStretch_R",  "mouthUpperUp_L",  "mouthUpperUp_R",   "noseSneer_L",
    "noseSneer_R",    "tongueOut"};

// The place of a name in the set, found as the program is compiled: a name outside it does not compile.
consteval std::size_t PlatformIndex(std::string_view name) {
  std::size_t i = 0;
  while (kPlatformNames.at(i) != name) ++i;
  return i;
}

}  // namespace glimmora::blendshapes
