#pragma once

// The detection library's classes, declared for headers that only pass them by reference or pointer.
namespace glimmora::detection {
class actioninfo;
class CameraView;
class faceinfo;
class faceseg;
class transposture;
}  // namespace glimmora::detection
