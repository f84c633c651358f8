#pragma once
// The recognition feed of package scenes: each frame, before a package scene updates, every
// recognition component of the scene that neither the host nor a detector of its own feeds takes the
// selected detection source's faces, so that its update hook pushes them to the graphs listening.
//
// The results are laid out as the recognition module answers them, in detection pixels (origin at
// the top-left corner, y down), one number list per face in the source's face order:
//   cvFace: pairs 1..106 the landmarks, pair 107 the face box's top-left corner, pair 108 its size,
//     the first numbers of pairs 109, 110, 111 the head's pitch, yaw and roll in degrees (0 when the
//     record has none), the first numbers of pairs 112..217 the landmarks' visibility (1 - the
//     record's occlusion value; 1 without one);
//   cvAdvancedLandmark: pairs 1..134 the extra face points, for faces whose record has them;
//   cvIrisDetection: while the ML service's iris detector answers (a host that finds the irises
//     itself hands them so), per person its 40 points: pairs 1..20 the left iris, 21..40 the right,
//     moved from the detection frame's size to the source's.
// A component gets the types of its Type bits only. A face with fewer than 106 landmarks is left out.
// A disabled component, a frame without a valid size or without faces leaves the component without
// results.
//
//   scenefx::FeedSceneRecognition(runtime, *scene);  // then the scene's update
#include <vector>

#include "detection/records/face_info.h"
#include "detection/records/frame_size.h"
#include "maths/maths.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::scenefx {

void FeedSceneRecognition(runtime::Runtime& runtime, const tamrixcore::Scene& scene);

// The recognition results of the face records on a frame of the size (the layout above); absent
// without a face that has its 106 landmarks.
value::Value RecognitionResults(const detection::FaceList& faces, const detection::FrameSize& size);

// The iris results of the iris detector's points (40 a person; a last incomplete person left out), each
// point scaled by `scale`; absent without a whole person.
value::Value IrisResults(const std::vector<maths::vector2>& points, const maths::vector2& scale);

}  // namespace glimmora::scenefx
