#include "pages/cam/camera_device_manager.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/json/orvel_json.h"
#include "pages/cam/camera_properties.h"
#include "value/function.h"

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

// The arguments of a module function called with a dot or with a colon.
value::Values Arguments(const value::Values& args, const value::TablePtr& module) {
  if (!args.empty() && module && args.front().asTable() == module) return {args.begin() + 1, args.end()};
  return args;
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

value::TablePtr CameraDeviceManager::MakeModule() {
  value::TablePtr module = value::Table::Make();
  std::weak_ptr<value::Table> weak = module;
  const auto bind = [&](const char* name, std::function<Value(const value::Values&)> body) {
    module->rawset(name, Value(value::MakeFunction(name, [weak, body](const value::Values& args) {
                     return value::Values{body(Arguments(args, weak.lock()))};
                   })));
  };
  using M = CameraDeviceManager;
  const auto one = [&](const char* name, Value (*reader)(const Value&)) {
    bind(name, [reader](const value::Values& a) { return reader(value::Arg(a, 0)); });
  };
  bind("Init", [this](const value::Values& a) {
    Init(value::Arg(a, 0));
    return Value();
  });
  bind("LoadJsonString", [this](const value::Values& a) { return LoadJsonString(value::Arg(a, 0)); });
  bind("GetCameraAPI", [this](const value::Values&) { return GetCameraAPI(); });
  bind("GetAllDevices", [this](const value::Values& a) { return GetAllDevices(value::Arg(a, 0)); });
  bind("GetCameraDevice",
       [this](const value::Values& a) { return GetCameraDevice(value::Arg(a, 0), value::Arg(a, 1)); });
  bind("GetCameraDevice2", [this](const value::Values& a) { return GetCameraDevice2(value::Arg(a, 0)); });
  one("DevGetCameraId", &M::DevGetCameraId);
  one("DevGetCameraPosition", &M::DevGetCameraPosition);
  one("DevGetCameraType", &M::DevGetCameraType);
  one("DevGetCameraCharacteristics", &M::DevGetCameraCharacteristics);
  one("ChaIsZoomSupported", &M::ChaIsZoomSupported);
  one("ChaIsSmoothZoomSupported", &M::ChaIsSmoothZoomSupported);
  one("ChaGetMaxZoom", &M::ChaGetMaxZoom);
  one("ChaGetDefaultZoom", &M::ChaGetDefaultZoom);
  one("ChaGetSupportedPreviewSizes", &M::ChaGetSupportedPreviewSizes);
  bind("GetSizeByIndex",
       [](const value::Values& a) { return GetSizeByIndex(value::Arg(a, 0), value::Arg(a, 1)); });
  one("SizeGetWidth", &M::SizeGetWidth);
  one("SizeGetHeight", &M::SizeGetHeight);
  if (!data_.isAbsent()) module->rawset("data", data_);
  module_ = module;
  return module;
}

}  // namespace glimmora::pages::cam
