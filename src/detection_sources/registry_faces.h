#pragma once
// Faces from the detector registry's Face detector (the in-engine face detection): the detector is
// run for the frame, then each face it holds becomes a face record of the frame size and a person
// list with one action per code of the face's action data, each with the face rectangle and its
// centre.
#include "detection/detection_fwd.h"
#include "detection_sources/base_video_detect.h"
#include "detection_sources/detection_names.h"

namespace glimmora::detection_sources {

struct RegistryFaceOptions {
  // Also the forehead and the 134 extra points of each face.
  bool extraPoints = false;
};

// Nothing while the Face detector is not marked.
void ReadRegistryFaces(faceseg& registry, const FrameSize& size, FaceFrameSize& shared,
                       RegistryFaceOptions options, FaceList& faces, PersonActions& persons);

}  // namespace glimmora::detection_sources
