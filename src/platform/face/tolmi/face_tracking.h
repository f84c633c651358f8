#pragma once
// FaceTracking: the face library's expression tracker (`libtolmi`'s native class). Started once with
// six model and config files, it takes one face a frame (the frame, the head angles, 106 landmarks as
// 212 pixel numbers, the landmarks' visibilities, the two iris points and a tongue value) and reports
// expression weights by name, the gaze and the tongue value of the last tracked frame.
//
//   FaceTracking tracker(runtime.Get<FaceLibrarySettings>());
//   tracker.Init({"config_face_morphable.json", "3dmm_85.bin", ...});
//   if (tracker.Track(frame, euler, landmarks, visibility, leftEye, rightEye, tongue))
//     for (std::int64_t i = 0; i < tracker.GetBlendshapeNumber(); ++i) ...
//
// The stand-in detects nothing and reads no file: Init keeps the names and answers whether the
// runtime's settings have the tracker's models; Track measures the landmarks it is handed
// (docs/platform.md, "The expression tracker"), each weight clamped to 0..1. First eye: landmarks
// 52-57, 72-74 (corners 52, 55; the "_L" weights); second eye 58-63, 75-77 (corners 58, 61). With
// E the outer eye corners' distance (52-61), a the unit vector from 61 to 52 and M their midpoint:
//   eyeBlink_L, _R   1 - (mean lid gap / eye width) / 0.3 (landmark_measures.h)
//   jawOpen          2 x the inner lip gap 98-102 over the face height 43-16
//   mouthSmile       (r - 0.55) / 0.25, r = the mouth width 84-90 over E
//   mouthPucker      (0.55 - r) / 0.15
//   mouthLeft, Right s / 0.1 and -s / 0.1, s = a . (mouth corners' midpoint (84, 90) - M) / E
//   jawLeft, Right   j / 0.1 and -j / 0.1, j = a . (chin 16 - M) / E
//   jawForward       0: flat landmarks hold no depth
//   GetLookat        the gaze of landmark_measures.h: each iris point's offset from its eye's corner
//                    midpoint, over half the eye width, the two eyes' mean (u, v) as (u, -v, 1)
//                    normalised; (0, 0, 1) before a tracked frame
//   GetTongue        the tongue value handed to the last tracked frame
// Methods are virtual so that a host's (or a test's) own tracker can stand in.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/pixel_stream.h"

namespace glimmora::face::tolmi {

// The face library's settings in a runtime: a host (or a test) without the tracker's model files
// says so, and every FaceTracking Init then fails.
struct FaceLibrarySettings {
  bool trackerModels = true;
};

inline constexpr std::size_t kTrackerModelFiles = 6;
using TrackerModelFiles = std::array<std::string, kTrackerModelFiles>;

// The names the tracker reports, in its order (index i of GetBlendshapeName).
inline constexpr std::array<std::string_view, 10> kTrackerBlendshapeNames = {
    "eyeBlink_L", "eyeBlink_R",  "jawOpen",    "jawLeft",   "jawRight",
    "jawForward", "mouthPucker", "mouthSmile", "mouthLeft", "mouthRight"};

inline constexpr float kNeutralPuckerRatio = 0.55f;  // mouth width over E at rest
inline constexpr float kFullPuckerFall = 0.15f;      // the fall of that ratio that is a full pucker
inline constexpr float kFullSideShift = 0.1f;        // a sideways shift, over E, that is a full weight

// What the tracker measures of one face: the weights in kTrackerBlendshapeNames' order and the gaze
// (all 0 and (0, 0, 1) for fewer than 212 landmark numbers).
struct TrackerMeasures {
  std::array<float, kTrackerBlendshapeNames.size()> weights{};
  maths::vector3 lookat{0.0f, 0.0f, 1.0f};
};
TrackerMeasures MeasureTracker(std::span<const float> landmarks, const maths::vector2& leftEye,
                               const maths::vector2& rightEye);

// One face's inputs to Track beside the frame: the head angles, the 212 landmark numbers, the
// visibilities, the two iris points and the tongue value.
struct TrackInputs {
  maths::vector3 euler{0.0f};
  std::vector<float> landmarks;
  std::vector<double> visibility;
  maths::vector2 leftEye{0.0f}, rightEye{0.0f};
  float tongue = 0.0f;
};

class FaceTracking {
 public:
  explicit FaceTracking(FaceLibrarySettings settings = {}) : settings_(settings) {}
  virtual ~FaceTracking() = default;

  virtual bool Init(const TrackerModelFiles& files);
  // True when the frame was tracked: at least 106 landmarks (212 numbers) and 106 visibilities.
  virtual bool Track(const tamrixcore::PixelStreamPtr& frame, const maths::vector3& euler,
                     std::span<const float> landmarks, std::span<const double> visibility,
                     const maths::vector2& leftEye, const maths::vector2& rightEye, float tongue);
  virtual std::int64_t GetBlendshapeNumber() const;
  // Index from 0; an empty name and 0 outside the names.
  virtual std::string_view GetBlendshapeName(std::int64_t index) const;
  virtual float GetBlendshapeWeight(std::int64_t index) const;
  virtual maths::vector3 GetLookat() const { return measures_.lookat; }
  virtual float GetTongue() const { return tongue_; }

  // What it was handed: the files of Init, and the last tracked frame's arguments.
  struct Handed : TrackInputs {
    bool hadFrame = false;
  };
  const TrackerModelFiles& InitFiles() const { return files_; }
  const Handed& LastHanded() const { return handed_; }
  int Tracks() const { return tracks_; }

 private:
  FaceLibrarySettings settings_;
  TrackerModelFiles files_;
  Handed handed_;
  int tracks_ = 0;
  TrackerMeasures measures_;
  float tongue_ = 0.0f;
};

}  // namespace glimmora::face::tolmi
