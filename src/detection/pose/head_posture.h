#pragma once
// `headposture`: places each face without a solver. The rotation comes from the head angles; the
// distance from how far apart the eyes (landmarks 74 and 77) are against a model eye pair seen one
// unit in front of the main camera; the position along the camera's pick ray through the nose tip
// (landmark 46), less the nose's offset from the head's origin.
#include <string>

#include "detection/pose/posture.h"

namespace glimmora::detection {

class headposture : public PostureEstimator {
 public:
  // Empties the list; the camera is not used.
  void Initialize(const CameraView* camera = nullptr) override;
  // One posture per face, in order, seen by `maincamera`; a face that cannot be placed (or every face,
  // without a camera) gets an empty entry and a logged error.
  void Update(const FaceList& faces, const CameraView* maincamera) override;

 private:
  static std::optional<Posture> Estimate(const faceinfo* face, const CameraView& camera, std::string& reason);
};

}  // namespace glimmora::detection
