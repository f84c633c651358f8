#pragma once
// Landmarks sent back to the host by the desktop sources: for each face in order, its relative
// landmarks converted back to pixels with the face record's conversion, x then y (212 numbers per
// face, no angles).
#include "detection_sources/base_video_detect.h"
#include "detection_sources/detection_names.h"
#include "runtime/runtime.h"

namespace glimmora::detection_sources {

// The relative points of a record in pixels, appended x then y.
void AppendPixels(NumberList& list, const faceinfo& face, const faceinfo::Points& points);
NumberList LandmarkPixels(const FaceList& faces);
// Sends LandmarkPixels to the host bridge's PushNewFaceLandMark, whatever its length (also empty);
// nothing when the bridge does not offer it.
void PushLandmarkPixels(runtime::Runtime& runtime, const FaceList& faces);

}  // namespace glimmora::detection_sources
