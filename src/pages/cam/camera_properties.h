#pragma once
// The camera enumerations that the device camera's description speaks in (camera_device_manager.h),
// and the module `cam.CameraProperties` that gives them to scripts: CameraAPI, CameraPosition and
// CameraDeviceType, each a table of its members' values.
#include <cstdint>

#include "value/table.h"

namespace glimmora::pages::cam {

// The camera programming interface: the platform's first and second camera interfaces, and the
// camera interfaces of two phone makers.
enum CameraAPI : std::int64_t {
  CAMERA_API_UNKNOWN = 0,
  CAMERA_API_CAMERA1 = 1,
  CAMERA_API_CAMERA2 = 2,
  CAMERA_API_HUAWEI = 3,
  CAMERA_API_OPPO = 4,
};

enum CameraPosition : std::int64_t {
  CP_FRONT = 0,
  CP_BACK = 1,
};

// The lens.
enum CameraDeviceType : std::int64_t {
  CDT_UNKNOWN = 0,
  CDT_NORMAL = 1,
  CDT_WIDE_ANGLE = 2,
  CDT_ULTRA_WIDE_ANGLE = 3,
  CDT_TELE_PHOTO = 4,
};

inline constexpr const char* kCameraPropertiesModule = "cam.CameraProperties";

// The module object: {CameraAPI = {...}, CameraPosition = {...}, CameraDeviceType = {...}}.
value::TablePtr MakeCameraPropertiesModule();

}  // namespace glimmora::pages::cam
