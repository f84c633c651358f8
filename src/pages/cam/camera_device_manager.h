#pragma once
// CameraDeviceManager: reads the JSON text in which the device camera describes itself, the module
// `cam.CameraDeviceManager` of the camera entries.
//
// The whole description: {"api": interface, "apiMap": device lists by interface}. The list of an
// interface is the member of "apiMap" found under the interface value exactly as "api" holds it: under
// that name for a text, at that position (from 1) for a number, so "apiMap" may be an object or a
// list. A device: {"id": text, "pos": CameraPosition, "t": CameraDeviceType, "chs": characteristics};
// characteristics: {"z", "sz": zoom and smooth zoom supported, "maxz", "zval": the largest and the
// default zoom, "preSizes": the preview sizes [{"w", "h"}, ...] in the platform's order}.
//
// Init(text) keeps the text and decodes it into `data` (absent until then); text that is not JSON
// logs the decoder's error and decodes to an empty map, so callers read on as from an empty
// description. The readers of one object (Dev*, Cha*, Size*) answer their default for an absent
// object and absent for an object lacking the key. Before Init, GetCameraAPI, GetAllDevices and
// GetCameraDevice answer an empty map. Nothing is logged but the decoder's error.
//
// The module is a plain module object: its functions take no object (a colon call's module argument
// is passed over), and `data` is a member of it from Init on.
#include "core/core_fwd.h"
#include "value/class_table_fwd.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::pages::cam {

inline constexpr const char* kCameraDeviceManagerModule = "cam.CameraDeviceManager";

class CameraDeviceManager {
 public:
  explicit CameraDeviceManager(core::OrvelJson& json) : json_(json) {}

  void Init(const value::Value& text);
  // The decoded JSON value; an empty map without text or for text that is not JSON.
  value::Value LoadJsonString(const value::Value& text) const;
  const value::Value& Data() const { return data_; }
  // The text last given to Init (kept, not read again).
  const value::Value& Text() const { return text_; }

  value::Value GetCameraAPI() const;
  value::Value GetAllDevices(const value::Value& api) const;
  // The first device of the interface's list whose "id" equals the id in kind and value; an empty
  // map when none does, when the list is missing and before Init.
  value::Value GetCameraDevice(const value::Value& api, const value::Value& id) const;
  // The same for the interface that "api" names.
  value::Value GetCameraDevice2(const value::Value& id) const;

  static value::Value DevGetCameraId(const value::Value& device);
  static value::Value DevGetCameraPosition(const value::Value& device);
  static value::Value DevGetCameraType(const value::Value& device);
  static value::Value DevGetCameraCharacteristics(const value::Value& device);
  static value::Value ChaIsZoomSupported(const value::Value& characteristics);
  static value::Value ChaIsSmoothZoomSupported(const value::Value& characteristics);
  static value::Value ChaGetMaxZoom(const value::Value& characteristics);
  static value::Value ChaGetDefaultZoom(const value::Value& characteristics);
  static value::Value ChaGetSupportedPreviewSizes(const value::Value& characteristics);
  // The size at that position of the list, from 1; absent out of range.
  static value::Value GetSizeByIndex(const value::Value& sizes, const value::Value& index);
  static value::Value SizeGetWidth(const value::Value& size);
  static value::Value SizeGetHeight(const value::Value& size);

  // The module object over this manager (which must outlive it).
  value::TablePtr MakeModule(const value::ClassTable& classes);

 private:
  core::OrvelJson& json_;
  value::Value data_;
  value::Value text_;
  std::weak_ptr<value::Table> module_;
};

}  // namespace glimmora::pages::cam
