#pragma once
// The first face of a recognition component's results as a face tracker takes it (FaceData), for the
// behaviours that feed a tracker (TrackingBehavior, FacemeshBehavior). Positions count from 0:
// landmarks 0..211 from cvFace, 212..479 from cvAdvancedLandmark when its number 212 is 0 or more
// (useAdv), else -1; pitch, yaw, roll from cvFace 216, 218, 220; visibilities from cvFace 222, 224,
// ... 432; the eyes from cvIrisDetection 38, 39 (left) and 78, 79 (right), each replaced by face
// numbers 208, 209 (right: 210, 211) when missing or exactly (0, 0); the tongue from
// cvTongueDetection 0, else 0. Only the first face of each kind is read.
#include "engine/components/tracker_face_data.h"
#include "platform/vision/recognition_component.h"

namespace glimmora::behaviors::tracking {

using FaceData = engine::components::FaceData;

// Fills `data` from the component's first face, reusing its lists; false without one, after the
// information line of the cause: "[Bilinear]: NO REC" without a component, "[Bilinear]: NO RESULT"
// without a result table or face list (none for a face list without a first face).
bool ReadFirstFace(const vision::RecognitionComponent* recognition, FaceData& data);

}  // namespace glimmora::behaviors::tracking
