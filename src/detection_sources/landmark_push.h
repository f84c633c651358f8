#pragma once
// Landmarks sent back to the host by the desktop sources: for each face in order, its relative
// landmarks (or extra landmarks) converted back to pixels with the face record's conversion, x then y
// (212 numbers per face, no angles; 268 for the extra landmarks).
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
// Sends the faces' extra landmarks in pixels, x then y (268 numbers per face), to the host bridge's
// PushNewFaceAdavanceLandmark; nothing when a face has other than 134 or the bridge does not offer it.
void PushExtraLandmarkPixels(runtime::Runtime& runtime, const FaceList& faces);

}  // namespace glimmora::detection_sources
