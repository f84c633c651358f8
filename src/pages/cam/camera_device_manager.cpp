#include "pages/cam/camera_device_manager.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/json/orvel_json.h"
#include "pages/cam/camera_properties.h"
#include "value/table_operation.h"

namespace glimmora::pages::cam {
namespace {

using value::Value;

Value EmptyMap() {
  return Value(value::Table::Make());
}

// The member of an object; `fallback` for an absent object, absent for anything else that has no
// such member.
Value Member(const Value& object, const char* key, const Value& fallback) {
  if (object.isAbsent()) return fallback;
  const value::TablePtr table = object.asTable();
  return table ? table->rawget(key) : Value();
}

// The list of an interface in "apiMap": by name for a text, by position for a whole number.
Value ListOf(const Value& apiMap, const Value& api) {
  const value::TablePtr map = apiMap.asTable();
  if (!map) return Value();
  if (api.isString()) return map->rawget(api);
  if (const std::optional<std::int64_t> position = api.asInteger()) return map->rawget(*position);
  return Value();
}

}  // namespace

void CameraDeviceManager::Init(const Value& text) {
  text_ = text;
  data_ = LoadJsonString(text);
  if (const value::TablePtr module = module_.lock()) module->rawset("data", data_);
}

Value CameraDeviceManager::LoadJsonString(const Value& text) const {
  if (text.isAbsent()) return EmptyMap();
  Value decoded = json_.LoadJsonString(text);  // logs why when the text does not decode
  return decoded.isAbsent() ? EmptyMap() : decoded;
}

Value CameraDeviceManager::GetCameraAPI() const {
  const value::TablePtr data = data_.asTable();
  if (data_.isAbsent()) return EmptyMap();
  return data ? data->rawget("api") : Value();
}

Value CameraDeviceManager::GetAllDevices(const Value& api) const {
  if (data_.isAbsent()) return EmptyMap();
  const value::TablePtr data = data_.asTable();
  return data ? ListOf(data->rawget("apiMap"), api) : Value();
}

Value CameraDeviceManager::GetCameraDevice(const Value& api, const Value& id) const {
  const value::TablePtr list = GetAllDevices(api).asTable();
  if (data_.isAbsent() || !list) return EmptyMap();
  for (std::int64_t i = 1, n = static_cast<std::int64_t>(list->length()); i <= n; ++i) {
    const Value device = list->rawget(i);
    const value::TablePtr fields = device.asTable();
    if (fields && fields->rawget("id") == id) return device;
  }
  return EmptyMap();
}

Value CameraDeviceManager::GetCameraDevice2(const Value& id) const {
  const value::TablePtr data = data_.asTable();
  return GetCameraDevice(data ? data->rawget("api") : Value(), id);
}

Value CameraDeviceManager::DevGetCameraId(const Value& device) {
  return Member(device, "id", Value(""));
}
Value CameraDeviceManager::DevGetCameraPosition(const Value& device) {
  return Member(device, "pos", Value::integer(CP_FRONT));
}
Value CameraDeviceManager::DevGetCameraType(const Value& device) {
  return Member(device, "t", Value::integer(CDT_UNKNOWN));
}
Value CameraDeviceManager::DevGetCameraCharacteristics(const Value& device) {
  return Member(device, "chs", EmptyMap());
}
Value CameraDeviceManager::ChaIsZoomSupported(const Value& characteristics) {
  return Member(characteristics, "z", Value::boolean(false));
}
Value CameraDeviceManager::ChaIsSmoothZoomSupported(const Value& characteristics) {
  return Member(characteristics, "sz", Value::boolean(false));
}
Value CameraDeviceManager::ChaGetMaxZoom(const Value& characteristics) {
  return Member(characteristics, "maxz", Value::integer(0));
}
Value CameraDeviceManager::ChaGetDefaultZoom(const Value& characteristics) {
  return Member(characteristics, "zval", Value::integer(0));
}
Value CameraDeviceManager::ChaGetSupportedPreviewSizes(const Value& characteristics) {
  return Member(characteristics, "preSizes", EmptyMap());
}
Value CameraDeviceManager::GetSizeByIndex(const Value& sizes, const Value& index) {
  const value::TablePtr list = sizes.asTable();
  const std::optional<std::int64_t> position = index.asInteger();
  if (!list || !position || *position < 1) return Value();
  return list->rawget(*position);
}
Value CameraDeviceManager::SizeGetWidth(const Value& size) {
  return Member(size, "w", Value::integer(0));
}
Value CameraDeviceManager::SizeGetHeight(const Value& size) {
  return Member(size, "h", Value::integer(0));
}

value::TablePtr CameraDeviceManager::MakeModule(const value::ClassTable& classes) {
  value::TablePtr module = value::Table::Make();
  value::TableOperations ops(classes, module, kCameraDeviceManagerModule);
  using M = CameraDeviceManager;
  ops("Init", [this](const Value& text) { Init(text); });
  ops("LoadJsonString", [this](const Value& text) { return LoadJsonString(text); });
  ops("GetCameraAPI", [this] { return GetCameraAPI(); });
  ops("GetAllDevices", [this](const Value& api) { return GetAllDevices(api); });
  ops("GetCameraDevice", [this](const Value& api, const Value& id) { return GetCameraDevice(api, id); });
  ops("GetCameraDevice2", [this](const Value& id) { return GetCameraDevice2(id); });
  ops("DevGetCameraId", &M::DevGetCameraId);
  ops("DevGetCameraPosition", &M::DevGetCameraPosition);
  ops("DevGetCameraType", &M::DevGetCameraType);
  ops("DevGetCameraCharacteristics", &M::DevGetCameraCharacteristics);
  ops("ChaIsZoomSupported", &M::ChaIsZoomSupported);
  ops("ChaIsSmoothZoomSupported", &M::ChaIsSmoothZoomSupported);
  ops("ChaGetMaxZoom", &M::ChaGetMaxZoom);
  ops("ChaGetDefaultZoom", &M::ChaGetDefaultZoom);
  ops("ChaGetSupportedPreviewSizes", &M::ChaGetSupportedPreviewSizes);
  ops("GetSizeByIndex", &M::GetSizeByIndex);
  ops("SizeGetWidth", &M::SizeGetWidth);
  ops("SizeGetHeight", &M::SizeGetHeight);
  if (!data_.isAbsent()) module->rawset("data", data_);
  module_ = module;
  return module;
}

}  // namespace glimmora::pages::cam
