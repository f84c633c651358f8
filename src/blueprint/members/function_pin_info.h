#pragma once
// BlueFunctionPinInfo ("BlueFunctionPinInfo"): the declaration of one parameter of a custom event, an
// event dispatcher or a function: name, type, array flag, default, tips and the parameter's own uid
// (`argUid`). Its stored members, in order: name, base_rtti_name (the registry key of the element type),
// is_array, default_value, is_ref and argUid (both kept out of the property panel), tips, isInput.
// Each parameter holds its own descriptor table, so that the descriptor of its default follows its
// type. Once created (in the editor or after reading) every change is reported to its owner's
// ChangeInfo.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/object_model.h"

namespace glimmora::blueprint {

class BlueFunctionPinInfo;
class BlueRtti;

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
  // Made through the class record, which hands it its runtime's type registry.
  BlueFunctionPinInfo() = default;
  explicit BlueFunctionPinInfo(BlueRtti& types) : types_(&types) {}

  // The class record, registered as "BlueFunctionPinInfo" once per type registry.
  static value::ClassPtr Class();
  // A parameter of a type (a type record or a registry key) and array flag.
  static std::shared_ptr<BlueFunctionPinInfo> Make(const value::Value& type, bool isArray);
  // A new parameter of the maths module's vector3: "New Param <position>", tips "No Tips".
  static std::shared_ptr<BlueFunctionPinInfo> MakeNewParam(std::int64_t position, std::int64_t argUid);

  // Creation in the editor: a parameter without a uid is refused ("argUid is nil"); an absent name is
  // "NotValid", absent tips "N/A". The parameter is complete afterwards and tells its owner of changes.
  bool EditorCreate(bool input, std::optional<std::string> name, std::optional<std::string> tips,
                    std::optional<std::int64_t> argUid);
  // After the stored members were read: the info is complete.
  void _OnDeserialize();
  void SetOwner(const std::shared_ptr<ParamOwner>& owner) { owner_ = owner; }
  // The owner as a script value: one that is no parameter owner is refused, logged.
  bool SetOwner(const value::Value& owner);

  const value::Value& GetRtti() const { return rtti_; }
  const value::Value& GetBaseRtti() const { return baseRtti_; }
  const std::string& GetName() const { return name_; }
  const std::string& GetTips() const { return tips_; }
  const value::Value& GetDefault() const { return default_; }
  std::int64_t GetArgUid() const { return argUid_; }
  bool GetIsArray() const { return isArray_; }
  bool IsArray() const { return isArray_; }
  bool IsInput() const { return input_; }
  bool IsCreated() const { return created_; }
  const std::string& GetBaseRttiName() const { return baseRttiName_; }

  // The setters behind the stored members (the property panel and the bundle reader use them). Once
  // the parameter is complete each tells the owner, except _SetDefaultArray. A type name the registry
  // does not know is refused (false) and the parameter keeps its type.
  bool _SetCombo(const std::string& typeName);
  bool _SetIsArray(bool isArray);
  void _SetName(std::string name);
  void _SetDefault(value::Value value);
  void _SetDefaultArray(const value::Value& list);
  // A copy of an array parameter's default list.
  value::Value _GetDefaultArray() const;
  // Resolves the type from `base_rtti_name` and `is_array`, the default and the default's descriptor.
  bool _RedefineDefault();

  // A type and array flag at once (one notice at most).
  void ChangeRtti(const value::Value& type, bool isArray);
  void ChangeName(std::string name) { _SetName(std::move(name)); }
  void ChangeDefault(value::Value value) { _SetDefault(std::move(value)); }

  // Property-panel filters: true shows the member. Output parameters show no default.
  static bool OutputFilterFtn(const value::Value& obj, std::string_view member, const value::Value& value);
  static bool InputFilterFtn(const value::Value& obj, std::string_view member, const value::Value& value);

  void Init(const value::Values& args);
  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 private:
  BlueRtti& Types() const;
  void Tell(std::int64_t property, const value::Value& value);
  value::Value MakeDefaultDescriptor() const;
  bool DefaultIsAbsent() const;

  std::string name_, tips_, baseRttiName_;
  value::Value rtti_, baseRtti_, default_;
  bool isArray_ = false, input_ = true, isRef_ = false, created_ = false;
  std::int64_t argUid_ = 0;
  std::weak_ptr<ParamOwner> owner_;
  BlueRtti* types_ = nullptr;
};
using BlueFunctionPinInfoPtr = std::shared_ptr<BlueFunctionPinInfo>;

// The parameter at a 1-based position of a parameter list (none when there is none).
BlueFunctionPinInfoPtr ParamAt(const value::Table& list, std::int64_t position);
// The position of a parameter in a list; 0 when it is not there.
std::int64_t PositionOf(const value::Table& list, const BlueFunctionPinInfo& info);
// Removes the entry at a 1-based position of a list; later entries move up.
void RemoveListEntry(value::Table& list, std::int64_t position);

}  // namespace glimmora::blueprint
