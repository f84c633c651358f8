#pragma once
// The stand-by face: a face record that head targets without a detected face are fed with. It is the
// face template, its points moved far outside the view (x / canvas width - 10, y / canvas height -
// 10), with head angles 0 and an empty rectangle, built for the template's canvas size.
#include <memory>

#include "detection/records/face_info.h"

namespace glimmora::sticker {

std::shared_ptr<detection::faceinfo> MakeStandByFace();

}  // namespace glimmora::sticker
