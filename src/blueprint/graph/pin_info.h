#pragma once
// Pin infos: what one pin of a node is (its kind, its position among the pins of that kind, its value
// type, name, hint, default and flags).
//
// - PinInfo is the plain record a node class declares once per pin (node_class.h).
// - BluePinInfo ("BluePinInfo") is the object form made at run time for pins that vary per node
//   instance; it is stored in scene bundles. Its type is not stored: the stored members `baseRttiName`
//   (the registry key of the type, or of its element type for an array) and `isArray` rebuild it
//   through the type registry when the object is read (_OnDeserialize).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/object_model.h"
#include "value/value.h"

namespace glimmora::blueprint {

class BlueRtti;

struct PinInfo {
  std::int64_t pinType = 0;
  std::int64_t argId = 0;
  value::Value rtti;
  std::string name;
  std::string tips;
  value::Value defaultValue;  // data inputs only
  bool abort = false;         // exec inputs: the compiler does not follow a chain through it
  std::optional<bool> delAble;
  std::optional<std::string> groupName;
};
using PinInfoPtr = std::shared_ptr<PinInfo>;

// A pin info without flags or group.
inline PinInfoPtr MakePinInfo(std::int64_t pinType, std::int64_t argId, value::Value rtti, std::string name,
                              std::string tips, value::Value defaultValue = {}) {
  auto info = std::make_shared<PinInfo>();
  info->pinType = pinType;
  info->argId = argId;
  info->rtti = std::move(rtti);
  info->name = std::move(name);
  info->tips = std::move(tips);
  info->defaultValue = std::move(defaultValue);
  return info;
}

class BluePinInfo : public value::Object {
 public:
  // Made through the class record, which hands it its runtime's type registry.
  BluePinInfo() = default;
  explicit BluePinInfo(BlueRtti& types) : types_(&types) {}

  // The class record, registered as "BluePinInfo" once per type registry.
  static value::ClassPtr Class();
  // Every argument is optional (absent values take the defaults of the stored form).
  static std::shared_ptr<BluePinInfo> Make(const value::Values& args = {});

  const PinInfo& info() const { return info_; }
  PinInfoPtr Shared() const { return std::make_shared<PinInfo>(info_); }
  // The info itself, as node pin lookups read it: a change through either side is seen by the other.
  PinInfoPtr Alias() { return PinInfoPtr(std::static_pointer_cast<BluePinInfo>(shared_from_this()), &info_); }

  // Changes the type; raises (leaving the info unchanged) without a type, or for a data input whose
  // new type has a default when none is given.
  void ChangeRtti(const value::Value& rtti, const value::Value& defaultValue = {});
  void ChangeNameAndHint(std::string name, std::string tips);
  void ChangeName(std::string name) { info_.name = std::move(name); }
  void ChangeDefault(value::Value value) { info_.defaultValue = std::move(value); }
  const value::Value& GetDefault() const { return info_.defaultValue; }
  const value::Value& GetRtti() const { return info_.rtti; }

  std::string GetBaseRttiName() const;
  bool GetIsArray() const;
  void SetBaseRttiName(std::string name) { baseRttiName_ = std::move(name); }
  void SetIsArray(bool flag) { isArray_ = flag; }
  // After the stored members were set: the type of `baseRttiName` (its array type when `isArray`).
  void _OnDeserialize();

  void Init(const value::Values& args);
  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 private:
  BlueRtti& Types() const;

  BlueRtti* types_ = nullptr;
  PinInfo info_;
  std::string baseRttiName_;
  bool isArray_ = false;
};

}  // namespace glimmora::blueprint
