#include "pages/cam/camera_properties.h"

#include <initializer_list>
#include <utility>

namespace glimmora::pages::cam {
namespace {

value::Value Enumeration(std::initializer_list<std::pair<const char*, std::int64_t>> members) {
  value::TablePtr table = value::Table::Make();
  for (const auto& [name, number] : members) table->rawset(name, value::Value::integer(number));
  return value::Value(table);
}

}  // namespace

value::TablePtr MakeCameraPropertiesModule() {
  value::TablePtr module = value::Table::Make();
  module->rawset("CameraAPI", Enumeration({{"CAMERA_API_UNKNOWN", CAMERA_API_UNKNOWN},
                                           {"CAMERA_API_CAMERA1", CAMERA_API_CAMERA1},
                                           {"CAMERA_API_CAMERA2", CAMERA_API_CAMERA2},
                                           {"CAMERA_API_HUAWEI", CAMERA_API_HUAWEI},
                                           {"CAMERA_API_OPPO", CAMERA_API_OPPO}}));
  module->rawset("CameraPosition", Enumeration({{"CP_FRONT", CP_FRONT}, {"CP_BACK", CP_BACK}}));
  module->rawset("CameraDeviceType", Enumeration({{"CDT_UNKNOWN", CDT_UNKNOWN},
                                                  {"CDT_NORMAL", CDT_NORMAL},
                                                  {"CDT_WIDE_ANGLE", CDT_WIDE_ANGLE},
                                                  {"CDT_ULTRA_WIDE_ANGLE", CDT_ULTRA_WIDE_ANGLE},
                                                  {"CDT_TELE_PHOTO", CDT_TELE_PHOTO}}));
  return module;
}

}  // namespace glimmora::pages::cam
