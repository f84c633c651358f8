#pragma once
// The classifier feed: each frame, the detection input's actions (per person, person 1 first) become
// the results of every enabled classifier component of the loaded scenes, before the scenes update and
// their hooks push the actions to the blueprints. A component gets the expressions when its
// FaceExpression is on and the hand gestures when its HandClassify is on; persons after the last one
// with a kept action are left out, so the last person listed is the frame's last. Cat faces and AR
// planes have no detection input here: the host or a test sets them on their components.
namespace glimmora::camera {

class CameraEntry;

void FeedClassifiers(CameraEntry& entry);

}  // namespace glimmora::camera
