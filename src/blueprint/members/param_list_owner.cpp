/*
 * Stores a parameter list and keeps its owner links, signature and listeners in step. Derived
 * classes build the signature over the list, append parameters and then tell listeners themselves;
 * only a rename is told from here. Positions count from 1 throughout.
 */
#include "blueprint/members/param_list_owner.h"

#include "blueprint/core/editor_mode.h"
#include "core/types/pins/delegate_type.h"
#include "core/types/script_types.h"
#include "value/error.h"

namespace glimmora::blueprint {

void ParamListOwner::AddRefactor(const std::shared_ptr<ParamListener>& listener) {
  // A null listener is refused with an error that starts with the owner's kind, so it never
  // reaches the list.
  if (!listener) throw value::Error(kind_ + " missing InfoChange ");
  listeners_.Add(listener);
}

void ParamListOwner::RemoveRefactor(const std::shared_ptr<ParamListener>& listener) {
  if (IsEditorMode()) listeners_.Remove(listener);
}

void ParamListOwner::BuildSignature() {
  signature_ = value::Value(
      core::types::pins::MakeDelegateType(core::types::ScriptTypes().EventDelegateType, _inputInfoArray));
}

void ParamListOwner::OwnParams(const std::shared_ptr<ParamOwner>& self) {
  // Runs up to and including the length because positions start at 1; entries that ParamAt answers
  // with null are skipped.
  for (std::int64_t i = 1; i <= _inputInfoArray->length(); ++i)
    if (BlueFunctionPinInfoPtr param = ParamAt(*_inputInfoArray, i)) param->SetOwner(self);
}

BlueFunctionPinInfoPtr ParamListOwner::AppendNewParam(std::int64_t argUid,
                                                      const std::shared_ptr<ParamOwner>& self) {
  // The number is taken before the push, so with two parameters in the list the new one is number
  // 3 and lands at position 3.
  BlueFunctionPinInfoPtr param = BlueFunctionPinInfo::MakeNewParam(_inputInfoArray->length() + 1, argUid);
  param->SetOwner(self);
  _inputInfoArray->push(value::Value(param));
  return param;
}

std::int64_t ParamListOwner::PositionOrRaise(const BlueFunctionPinInfo& info,
                                             const std::string& error) const {
  const std::int64_t position = PositionOf(*_inputInfoArray, info);
  // Position 0 means "not found", which cannot clash with a real position.
  if (position == 0) throw value::Error(error);
  return position;
}

void ParamListOwner::Rename(std::string& field, std::string name) {
  // The old name is saved while the new one goes in, because listeners get both. Before
  // MarkCreated the rename is stored silently.
  std::string old = std::exchange(field, std::move(name));
  if (created_) listeners_.Tell([&](ParamListener& l) { l.NameChanged(old, field); });
}

}  // namespace glimmora::blueprint
