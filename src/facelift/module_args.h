#pragma once
// The argument records of the warp modules' operations (warp_module.h). Every module takes the same
// records; where modules differ in what they take, the record names it and each module reads only
// its part:
// - the fade: most modules take one rate (EyeScale and RoundEye an eye rate, OuterCanthus a rate of
//   its own, computed by the driver from the module's fall-off), FaceShin a pair (one per face
//   fall-off; its landmark step uses the first), NoseLength none (its strength alone). A module says
//   which through RateFormOf, so a driver computes what it needs.
// - the landmark step of EyeAngDis and LipScale works without the aspect ratio; NoseLength's without
//   the rate.
// - the editor: RoundEye's UpdateParaValue goes by attribute alone (no key number), LipScale's and
//   EyeAngDis's editor steps read the face's landmarks, EyeAngDis's UpdateCoeff takes two values.
#include <array>
#include <cstddef>
#include <string>

#include "facelift/landmarks.h"
#include "value/value.h"

namespace glimmora::facelift {

enum class RateForm {
  Single,  // FaceArgs::rates.rate
  Pair,    // FaceArgs::rates.pair
  None,    // the strength alone
};

// The fades of one face: rate = max(0, 1 - |yaw| / fall-off) (face_direction.h).
struct Rates {
  float rate = 1.0f;
  std::array<float, 2> pair{1.0f, 1.0f};
};

// One face of one frame, as the per-face operations (_DrawQuad, the landmark step, the editor's
// steps) see it.
struct FaceArgs {
  const LandmarkList& keypoints;  // the face's landmarks, not yet warped, in one of the four layouts
  float aspect_ratio = 1.0f;      // render height / width
  const value::Value& config;     // the parameter file's contents
  Rates rates;
};

// An editor change of one parameter entry: the editor key's number (unused by RoundEye), a short
// attribute name ("X", "Y", "R", ...) and the value.
struct ParamEdit {
  int key_index = 0;
  std::string attribute;
  double value = 0.0;
};

// The editor's full on (1) or off: EyeAngDis takes a value for each of its two strengths.
struct CoeffEdit {
  double value = 0.0;
  double value_dis = 0.0;
};

// The face box, widened by the reach of the lenses of the modules that have _Bbox.
struct Bbox {
  float min_x = 0.0f, max_x = 0.0f, min_y = 0.0f, max_y = 0.0f;
};

}  // namespace glimmora::facelift
