#pragma once
// ParamListOwner: what custom event nodes and event dispatchers share: an ordered parameter list
// (`_inputInfoArray`, BlueFunctionPinInfo objects owned by it), a signature over that list itself
// (a delegate type, so that parameter changes show in it at once) and the declaration listeners,
// held weakly, that hear of every change once the owner is created.
#include <memory>
#include <string>
#include <vector>

#include "blueprint/members/function_pin_info.h"

namespace glimmora::blueprint {

class ParamListOwner : public ParamOwner {
 public:
  // `kind` names the owner in its errors ("CustomEventNode", "BlueEventDispatcher").
  explicit ParamListOwner(std::string kind) : kind_(std::move(kind)) {}

  const value::TablePtr& GetInputInfo() const { return _inputInfoArray; }
  const value::Value& GetSignature() const { return signature_; }
  void AddRefactor(const std::shared_ptr<ParamListener>& listener);
  // In the editor removes the listener; elsewhere does nothing.
  void RemoveRefactor(const std::shared_ptr<ParamListener>& listener);
  std::vector<std::shared_ptr<ParamListener>> GetRefactorList() const { return listeners_.Live(); }

  value::TablePtr _inputInfoArray = value::Table::Make();

 protected:
  void BuildSignature();
  // Makes `self` the owner of every parameter.
  void OwnParams(const std::shared_ptr<ParamOwner>& self);
  // Appends "New Param <k>" (vector3) owned by `self`; the listeners are not told yet.
  BlueFunctionPinInfoPtr AppendNewParam(std::int64_t argUid, const std::shared_ptr<ParamOwner>& self);
  // The position of one of the own parameters; raises `error` for another.
  std::int64_t PositionOrRaise(const BlueFunctionPinInfo& info, const std::string& error) const;
  // Stores a new display name in `field`; once created, tells the listeners.
  void Rename(std::string& field, std::string name);
  void MarkCreated() { created_ = true; }
  const ParamListeners& Listeners() const { return listeners_; }

 private:
  std::string kind_;
  value::Value signature_;
  ParamListeners listeners_;
  bool created_ = false;
};

}  // namespace glimmora::blueprint
