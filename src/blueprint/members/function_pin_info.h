#pragma once
// BlueFunctionPinInfo ("BlueFunctionPinInfo"): the declaration of one parameter of a custom event, an
// event dispatcher or a function: name, type, array flag, default, tips and the parameter's own uid
// (`argUid`). Its type is stored as the registry key of the type (or of its element type) and the
// array flag, and rebuilt when it is read. A change made through the property panel (ChangeName,
// ChangeRtti, ChangeDefault) is reported to its owner's ChangeInfo.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/object_model.h"

namespace glimmora::blueprint {

class BlueFunctionPinInfo;

// What owns parameters: it hears of every change made to one of them.
class ParamOwner {
 public:
  virtual ~ParamOwner() = default;
  virtual void ChangeInfo(BlueFunctionPinInfo& info, std::int64_t property, const value::Value& value,
                          bool input) = 0;
};

// A declaration that follows a parameter list (the class declaration's record, the nodes that use it).
class ParamListener {
 public:
  virtual ~ParamListener() = default;
  virtual void InfoChange(std::int64_t /*position*/, std::int64_t /*property*/, const value::Value& /*value*/,
                          bool /*input*/) {}
  virtual void EditorPinDelete(bool /*input*/, std::int64_t /*position*/) {}
  virtual void EditorPinAdd(bool /*input*/, const std::shared_ptr<BlueFunctionPinInfo>& /*info*/) {}
  virtual void NameChanged(const std::string& /*oldName*/, const std::string& /*newName*/) {}
  virtual void ToBeDeletedEd() {}
};

// The weakly held listeners of a parameter list's owner.
class ParamListeners {
 public:
  void Add(const std::shared_ptr<ParamListener>& listener) { held_.push_back(listener); }
  void Remove(const std::shared_ptr<ParamListener>& listener);
  std::vector<std::shared_ptr<ParamListener>> Live() const;
  template <class Call>
  void Tell(Call&& call) const {
    for (const std::shared_ptr<ParamListener>& listener : Live()) call(*listener);
  }

 private:
  std::vector<std::weak_ptr<ParamListener>> held_;
};

class BlueFunctionPinInfo : public value::Object {
 public:
  // The class record, registered as "BlueFunctionPinInfo" once per type registry.
  static value::ClassPtr Class();
  // A parameter of a type (a type record or a registry key) and array flag.
  static std::shared_ptr<BlueFunctionPinInfo> Make(const value::Value& type, bool isArray);
  // A new parameter of the maths module's vector3: "New Param <position>", tips "No Tips".
  static std::shared_ptr<BlueFunctionPinInfo> MakeNewParam(std::int64_t position, std::int64_t argUid);

  void EditorCreate(bool input, std::string name, std::string tips, std::int64_t argUid);
  // After the stored members were read: the type of the stored key; the info is complete.
  void _OnDeserialize();
  void SetOwner(const std::shared_ptr<ParamOwner>& owner) { owner_ = owner; }

  const value::Value& GetRtti() const { return rtti_; }
  const std::string& GetName() const { return name_; }
  const std::string& GetTips() const { return tips_; }
  const value::Value& GetDefault() const { return default_; }
  std::int64_t GetArgUid() const { return argUid_; }
  bool IsArray() const { return isArray_; }
  bool IsInput() const { return input_; }
  const std::string& GetBaseRttiName() const { return baseRttiName_; }

  // Property-panel changes: each tells the owner.
  void ChangeName(std::string name);
  void ChangeRtti(const value::Value& type, bool isArray);
  void ChangeDefault(value::Value value);

  void Init(const value::Values& args);
  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 private:
  void SetType(const value::Value& type, bool isArray);
  void Tell(std::int64_t property, const value::Value& value);

  std::string name_, tips_, baseRttiName_;
  value::Value rtti_, default_;
  bool isArray_ = false, input_ = true, complete_ = false;
  std::int64_t argUid_ = 0;
  std::weak_ptr<ParamOwner> owner_;
};
using BlueFunctionPinInfoPtr = std::shared_ptr<BlueFunctionPinInfo>;

// The parameter at a 1-based position of a parameter list (none when there is none).
BlueFunctionPinInfoPtr ParamAt(const value::Table& list, std::int64_t position);
// The position of a parameter in a list; 0 when it is not there.
std::int64_t PositionOf(const value::Table& list, const BlueFunctionPinInfo& info);
// Removes the entry at a 1-based position of a list; later entries move up.
void RemoveListEntry(value::Table& list, std::int64_t position);

}  // namespace glimmora::blueprint
