#pragma once
// What the face library's stand-in measures of one face's landmarks: the measured expression weights,
// the per-region confidences, the gaze and the head rotation (docs/platform.md, "The face tracker").
// Plain functions over the numbers of one frame, shared by the tracker component and the face
// library's other readers of the same landmarks.
//
// Landmarks are pixels (x right, y down), point k at positions 2k and 2k + 1: the 106 face landmarks
// of the detection vocabulary (52-57 and 72-74 the first eye, 58-63 and 75-77 the second, 84-103 the
// lips, 43 the top of the nose bridge, 16 the chin) and, beyond them, any extra landmarks, which are
// not read. Visibilities are one number a face landmark, 0 hidden to 1 seen.
//
//   blink (each eye)  1 - (mean lid gap / eye width) / 0.3, the lid gap measured between 53-57, 72-73
//                     and 54-56 (59-63, 75-76 and 60-62), the width between 52-55 (58-61)
//   jawOpen           2 x the inner lip gap (98-102) over the face height (43-16)
//   smile (both)      (mouth width 84-90 over the outer eye corners 52-61 - 0.55) / 0.25
//   confidences       the mean visibility of each region's landmarks (first eye, second eye, lips)
//   gaze              each pupil's offset from its eye's corner midpoint, along and across the corner
//                     line, over half the eye width; the two eyes' mean (u, v) gives the direction
//                     (u, -v, 1) normalised: (0, 0, 1) straight ahead, x to the image's right, y up
//   rotation          YawPitchRoll of the yaw, pitch and roll handed in (degrees)
// Every weight is clamped to 0..1.
#include <optional>
#include <span>

#include "maths/maths.h"

namespace glimmora::face::tolmi {

// One frame's face as the tracker takes it (the arguments of SetFaceData).
struct FaceInput {
  bool advanced = false;
  maths::vector3 angles{0.0f};  // pitch, yaw, roll in degrees
  std::span<const float> landmarks;
  std::span<const float> visibility;
  maths::vector2 leftEye{0.0f}, rightEye{0.0f};  // the pupils, pixels
  float tongue = 0.0f;
};

struct LandmarkMeasures {
  float blinkLeft = 0, blinkRight = 0, jawOpen = 0, smile = 0;
  float leftEyeConfidence = 0, rightEyeConfidence = 0, mouthConfidence = 0;
  maths::vector3 lookat{0.0f, 0.0f, 1.0f};
  maths::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

inline constexpr float kOpenEyeRatio = 0.3f;          // lid gap over eye width of an open eye
inline constexpr float kJawOpenPerFaceHeight = 2.0f;  // jawOpen per lip gap over face height
inline constexpr float kNeutralMouthRatio = 0.55f;    // mouth width over the outer eye corners at rest
inline constexpr float kFullSmileRise = 0.25f;        // the rise of that ratio that is a full smile

// Nothing for fewer than the 106 face landmarks (212 numbers).
std::optional<LandmarkMeasures> MeasureLandmarks(const FaceInput& face);

}  // namespace glimmora::face::tolmi
