#pragma once
// The stand-by face: a face record that head targets without a detected face are fed with. It is the
// face template, its points moved far outside the view (x / canvas width - 10, y / canvas height -
// 10), with head angles 0 and an empty rectangle, built for the template's canvas size, which the
// runtime's shared face frame size becomes.
#include <memory>

#include "detection/records/face_info.h"

namespace glimmora::sticker {

std::shared_ptr<detection::faceinfo> MakeStandByFace(detection::FaceFrameSize& shared);

}  // namespace glimmora::sticker
