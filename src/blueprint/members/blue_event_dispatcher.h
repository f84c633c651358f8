#pragma once
// BlueEventDispatcher ("BlueEventDispatcher"): a named call point of a blueprint class with an ordered
// parameter list. Bind nodes add custom event nodes of their own blueprint to it at run time (held
// weakly, each once); Dispatch calls every bound event whose blueprint runs, with the arguments given.
// Stored: `_myName`, `_myUid` (its key in the blueprint's `_evDispatcherList`), `_inputInfoArray`.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "blueprint/members/param_list_owner.h"
#include "core/object_model.h"

namespace glimmora::blueprint {

class BluePrint;
class CustomEventNode;

class BlueEventDispatcher : public value::Object, public ParamListOwner {
 public:
  BlueEventDispatcher() : ParamListOwner("BlueEventDispatcher") {}
  // The class record, registered as "BlueEventDispatcher" once per type registry.
  static value::ClassPtr Class();
  static std::shared_ptr<BlueEventDispatcher> Make(const std::shared_ptr<BluePrint>& owner);

  // Name, uid, an empty parameter list; joins the class declaration of its blueprint in the editor.
  void EditorCreate(std::string name, std::int64_t uid);
  void _OnDeserialize();
  void SetOwner(const std::shared_ptr<BluePrint>& owner) { owner_ = owner; }

  const std::string& GetName() const { return _myName; }
  std::int64_t GetUid() const { return _myUid; }
  void _SetName(std::string name) { Rename(_myName, std::move(name)); }

  // Appends "New Param <k>" of type vector3; answers k.
  std::int64_t AddArgumentEd();
  void RemoveArgumentEd(std::int64_t position);
  void ChangeInfo(BlueFunctionPinInfo& info, std::int64_t property, const value::Value& value,
                  bool input) override;
  void ToBeDeletedEd();

  void AddDelegate(const std::shared_ptr<CustomEventNode>& node);
  void RemoveDelegate(const std::shared_ptr<CustomEventNode>& node);
  void RemoveAllDelegate() { delegates_.clear(); }
  bool IsBound(const std::shared_ptr<CustomEventNode>& node) const { return delegates_.contains(node); }
  // Calls every bound custom event whose blueprint runs with the arguments, in no defined order.
  void Dispatch(const value::Values& args);

  std::string _myName;
  std::int64_t _myUid = 0;

  bool GetBound(std::string_view name, value::Value& out) const override;
  bool SetBound(std::string_view name, const value::Value& value) override;

 private:
  std::shared_ptr<ParamOwner> Self();

  std::weak_ptr<BluePrint> owner_;
  std::set<std::weak_ptr<CustomEventNode>, std::owner_less<>> delegates_;
};
using BlueEventDispatcherPtr = std::shared_ptr<BlueEventDispatcher>;

// Two signatures (delegate types) match: same number of parameters, types matching one by one.
bool SignaturesMatch(const value::Value& a, const value::Value& b);

}  // namespace glimmora::blueprint
