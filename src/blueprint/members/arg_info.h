#pragma once
// ArgInfo ("ArgInfo"): a class declaration's copy of one parameter of a member (custom event,
// dispatcher): name, tips, direction, type (`rtti`; `baseRtti` its element type for an array and
// `baseRttiName` that element's registry key), default and the parameter's uid (`argUid`, the same
// as the source declaration's). It answers the getters of BlueFunctionPinInfo, so that nodes build
// their pins from either.
#include <cstdint>
#include <memory>
#include <string>

#include "core/json/json_value.h"
#include "core/object_model.h"

namespace glimmora::blueprint {

class BlueFunctionPinInfo;
class BlueRtti;

class ArgInfo : public value::Object {
 public:
  // Made through the class record, which hands it its runtime's type registry.
  ArgInfo() = default;
  explicit ArgInfo(BlueRtti& types) : types_(&types) {}

  // The class record, registered as "ArgInfo" once per type registry.
  static value::ClassPtr Class();
  static std::shared_ptr<ArgInfo> Make();
  // A copy of a parameter declaration (its default is the same value, not a copy).
  static std::shared_ptr<ArgInfo> From(const BlueFunctionPinInfo& declaration);

  void RegisterBlueFunPinInfo(const BlueFunctionPinInfo& declaration);
  // From an argument entry of a prefab class metadata file (blueprint/core/class_metadata.h).
  void RegisterPrefab(const core::Json& entry);
  const value::Value& GetRtti() const { return rtti; }
  const std::string& GetName() const { return name; }
  const std::string& GetTips() const { return tips; }
  const value::Value& GetDefault() const { return defaultValue; }
  bool GetIsArray() const { return isArray; }
  const std::string& GetBaseRttiName() const { return baseRttiName; }

  void ChangeName(std::string text) { name = std::move(text); }
  // A new type (raises "ArgInfo:ChangeRtti rtti is nil" without one) with its default; an input may
  // go without a default only for a type that has none.
  void ChangeRtti(const value::Value& type, value::Value defaultOfType);
  void ChangeDefault(value::Value value) { defaultValue = std::move(value); }
  // Nine lines "------ <label right-aligned to 12> <text form>": name, baseRttiName, baseRtti, isArray,
  // rtti, isInput, tips, isRef, defaultValue.
  void Dump() const;

  std::string name, tips, baseRttiName;
  bool isInput = true, isRef = false, isArray = false;
  value::Value baseRtti, rtti, defaultValue;
  std::int64_t argUid = 0;

  bool GetBound(std::string_view field, value::Value& out) const override;
  bool SetBound(std::string_view field, const value::Value& value) override;

  // The type registry of the runtime whose class record made the declaration.
  BlueRtti& Types() const;

 private:
  BlueRtti* types_ = nullptr;
};
using ArgInfoPtr = std::shared_ptr<ArgInfo>;

// The ArgInfo at a 1-based position of a list (none when there is none).
ArgInfoPtr ArgAt(const value::Table& list, std::int64_t position);

}  // namespace glimmora::blueprint
