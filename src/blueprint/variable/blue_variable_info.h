#pragma once
// BlueVariableInfo ("BlueVariableInfo"): one variable of a graph (a blueprint or a function): its fixed
// id (`name`, the key of its run-time slot on the graph), its display name (`var_name`, unique in the
// graph, always starting with the graph's two-character variable prefix), its element type
// (`base_rtti_name`: a registered type name or a blueprint class id), the array flag, the private
// flag, the default and, on prefab instances, an override of the default with the type it was made
// for.
//
// A variable is "set up" once the editor made it or a load finished it: from then on the id is fixed
// and a change of type or array flag replaces the default with the new type's default. Before that
// (during creation and load) the stored default survives whatever order the members are assigned in.
//
// Each variable carries its own member descriptors (`__typeinfos`) for its two defaults, rebuilt on
// every change of type: the bundle writer stores scene-node, component and blueprint-class defaults
// as references and arrays as lists of ArrayItemWrap records through them.
//
// Observers (the variable's node classes, the graph's context) hear of changes of the display name,
// the type and the array flag in the editor only.
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/object_model.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::blueprint {

class BlueVariableInfo;

// An observer of variables in C++ (a script observer is any object answering onPropertyChange).
class VariableObserver {
 public:
  virtual ~VariableObserver() = default;
  // `property` is one of defined::VarProp.
  virtual void onPropertyChange(BlueVariableInfo& variable, std::int64_t property,
                                const value::Value& oldValue, const value::Value& newValue) = 0;
};

class BlueVariableInfo : public value::Object {
 public:
  // Made through the class record, which hands it the record's runtime.
  BlueVariableInfo() = default;
  explicit BlueVariableInfo(runtime::Runtime& runtime) : runtime_(&runtime) {}

  // The class record, registered as "BlueVariableInfo" once per type registry.
  static value::ClassPtr Class();
  // (owning graph, element type name, array flag, id, private flag, constant flag, final flag, tip,
  // display name); none when the element type cannot be a variable's.
  static std::shared_ptr<BlueVariableInfo> Make(const value::Values& args);

  void EditorCreate() { setUp_ = true; }
  bool IsSetUp() const { return setUp_; }
  const std::string& GetName() const { return name_; }
  const std::string& GetDisplayName() const { return varName_; }
  const value::Value& GetRtti() const { return rtti_; }
  const value::Value& GetBaseRtti() const { return baseRtti_; }
  const value::Value& GetBaseRttiName() const { return baseRttiName_; }
  bool IsArray() const { return isArray_; }
  bool IsPrivate() const { return isPrivate_; }
  // The override when there is one, else the default.
  const value::Value& GetDefault() const;
  value::TablePtr GetSpecData() const;
  // The member descriptor of the defaults (references, arrays, value types).
  const value::Value& DefaultTypeInfo() const { return defaultTypeInfo_; }
  value::TablePtr GetOwner() const { return owner_.lock(); }
  bool IsOnPrefabInstance() const { return onPrefab_; }

  void Subscribe(const std::shared_ptr<VariableObserver>& observer) {
    observers_.emplace_back(std::in_place_index<0>, observer);
  }
  void Subscribe(const value::Value& observer) { observers_.emplace_back(std::in_place_index<1>, observer); }

  // Setters of the stored members (the property panel and the bundle reader).
  void SetName(const std::string& id);
  void SetDisplayName(std::string displayName);
  void SetBaseRttiName(const value::Value& typeName);
  void SetIsArray(bool flag);
  void SetDefault(const value::Value& value) { defaultValue_ = CopyOfList(value); }
  // An array's override takes lists only (an absent list changes nothing).
  void SetDefaultOverride(const value::Value& value);

  // Array elements: an empty wrapper typed for the element, and one holding the element's default.
  value::TablePtr _CreateEmptyItem() const;
  value::TablePtr _CreateDefaultItem() const;
  // Load steps: after the stored members (set up, display name, element descriptors), and at wake.
  void _OnDeserialize();
  void _OnDeserializePost();
  // Prefab transitions (editor only).
  void PostToPrefabEd();
  void PrepareToPrefabEd();
  void SyncPrefabDefaultToOverrideEd();

  // The default's type for the current element type and array flag, the defaults' descriptors.
  bool _RedefineDefault();

  void Init(const value::Values& args);
  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 private:
  using Observer = std::variant<std::weak_ptr<VariableObserver>, value::Value>;
  static value::Value CopyOfList(const value::Value& value);
  std::string_view Prefix() const;
  bool DisplayNameTaken(const std::string& displayName) const;
  void _NotifyChange(std::int64_t property, const value::Value& oldValue, const value::Value& newValue);
  void Notify(const Observer& observer, std::int64_t property, const value::Value& oldValue,
              const value::Value& newValue);
  value::Value MakeDefaultTypeInfo();
  void InstallTypeInfos();
  void TypeItems(const value::Value& list) const;
  void ResetOverride();
  bool OverrideIsStale() const;
  bool PrefabEditorOpen() const;
  // The runtime of the owning blueprint (while the variable has none, that of its class record).
  runtime::Runtime& OwnRuntime() const;

  std::weak_ptr<value::Table> owner_;
  runtime::Runtime* runtime_ = nullptr;
  std::string name_ = "n/a", varName_ = "n/a";
  value::Value baseRttiName_;
  bool isArray_ = false, isPrivate_ = true;
  value::Value defaultValue_, defaultOverride_, baseRttiNameOverride_, isArrayOverride_;
  value::Value baseRtti_, rtti_, defaultTypeInfo_;
  bool setUp_ = false, onPrefab_ = false, supported_ = true;
  std::vector<Observer> observers_;
};
using BlueVariableInfoPtr = std::shared_ptr<BlueVariableInfo>;

}  // namespace glimmora::blueprint
