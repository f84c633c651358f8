/*
 * Holds the name tables of the two confidence regions and hands them out as one constant list.
 * confidence_regions() ties keys, fade names and copy pairs together through spans, which point
 * into the arrays above it and copy nothing, so those arrays must keep static storage. A key in
 * kEyeCopies has to be spelled as in kEyeKeys to mean the same key.
 */
#include "behaviors/tracking/defined.h"

namespace glimmora::behaviors::tracking::defined {
namespace {

constexpr std::array<std::string_view, 2> kEyeKeys = {"left_eye_lmk", "right_eye_lmk"};
constexpr std::array<std::string_view, 1> kMouthKeys = {"mouth_lmk"};

// Nine _R names, their nine _L partners and browInnerUp, which has no side and so is in no copy
// table: 9 + 9 + 1 = 19. Keep the array size in step with the list, since a size too large
// compiles and leaves empty names at the end.
constexpr std::array<std::string_view, 19> kEyeNames = {
    "browDown_R",    "browOuterUp_R", "eyeBlink_R",    "eyeLookDown_R", "eyeLookIn_R",
    "eyeLookOut_R",  "eyeLookUp_R",   "eyeSquint_R",   "eyeWide_R",     "browDown_L",
    "browOuterUp_L", "eyeBlink_L",    "eyeLookDown_L", "eyeLookIn_L",   "eyeLookOut_L",
    "eyeLookUp_L",   "eyeSquint_L",   "eyeWide_L",     "browInnerUp"};

constexpr std::array<std::string_view, 27> kMouthNames = {
    "jawForward",      "jawLeft",        "jawOpen",        "jawOpenMouthClose", "jawRight",
    "mouthSmile_L",    "mouthSmile_R",   "mouthDimple_L",  "mouthDimple_R",     "mouthFrown_L",
    "mouthFrown_R",    "mouthFunnel",    "mouthLeft",      "mouthLowerDown_L",  "mouthLowerDown_R",
    "mouthPucker",     "mouthRight",     "mouthRollLower", "mouthRollUpper",    "mouthShrugLower",
    "mouthShrugUpper", "mouthTightener", "mouthUpperUp_L", "mouthUpperUp_R",    "noseSneer_L",
    "noseSneer_R",     "cheekPuff"};

// Each pair is {to, from}: the first row writes browDown_R from browDown_L.
constexpr std::array<CopyPair, 9> kLeftLow = {{{"browDown_R", "browDown_L"},
                                               {"browOuterUp_R", "browOuterUp_L"},
                                               {"eyeBlink_R", "eyeBlink_L"},
                                               {"eyeLookDown_R", "eyeLookDown_L"},
                                               {"eyeLookIn_R", "eyeLookIn_L"},
                                               {"eyeLookOut_R", "eyeLookOut_L"},
                                               {"eyeLookUp_R", "eyeLookUp_L"},
                                               {"eyeSquint_R", "eyeSquint_L"},
                                               {"eyeWide_R", "eyeWide_L"}}};
constexpr std::array<CopyPair, 9> kRightLow = {{{"browDown_L", "browDown_R"},
                                                {"browOuterUp_L", "browOuterUp_R"},
                                                {"eyeBlink_L", "eyeBlink_R"},
                                                {"eyeLookDown_L", "eyeLookDown_R"},
                                                {"eyeLookIn_L", "eyeLookIn_R"},
                                                {"eyeLookOut_L", "eyeLookOut_R"},
                                                {"eyeLookUp_L", "eyeLookUp_R"},
                                                {"eyeSquint_L", "eyeSquint_R"},
                                                {"eyeWide_L", "eyeWide_R"}}};
constexpr std::array<OneLowCopy, 2> kEyeCopies = {{{"left_eye_lmk", kLeftLow}, {"right_eye_lmk", kRightLow}}};

}  // namespace

const std::array<ConfidenceRegion, 2>& confidence_regions() {
  // Built on the first call and shared afterwards, so the returned reference stays valid. The
  // empty braces ending mouth_region give an empty span, and a loop over its copies does nothing.
  static const std::array<ConfidenceRegion, 2> regions = {{
      {"eye_region", kEyeKeys, AllLowTransit{0.5, kEyeNames}, kEyeCopies},
      {"mouth_region", kMouthKeys, AllLowTransit{0.5, kMouthNames}, {}},
  }};
  return regions;
}

}  // namespace glimmora::behaviors::tracking::defined
