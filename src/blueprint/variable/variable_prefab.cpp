// BlueVariableInfo on prefab instances (editor only): the override of the default and its upkeep.
#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/editor_mode.h"
#include "blueprint/variable/blue_variable_info.h"
#include "blueprint_defined/bluedefined.h"
#include "core/logging.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

// A missing owner or a name that is not a string counts as not being a function graph.
bool IsFunctionGraph(const value::TablePtr& owner) {
  const value::Value typeName = owner ? owner->get("__name") : value::Value();
  return typeName.asString() && *typeName.asString() == "BlueFunction";
}

// The graph is a blueprint whose host scene node lies in a prefab instance.
bool HostIsPrefabInstance(const value::TablePtr& owner) {
  if (!owner || IsFunctionGraph(owner)) return false;
  auto host = owner->rawget(blueprint_defined::THIS).asHandleOf<tamrixcore::Node>();
  return host && !host->GetHostPrefabPath().empty();
}

// An item may be a record with a "value" member or the bare value. Absent and nil are separate
// states, and both count as empty.
bool IsEmptyItem(const value::Value& item) {
  const value::Value value = item.isTable() ? item.asTable()->get("value") : item;
  return value.isAbsent() || value.isNil();
}

}  // namespace

void BlueVariableInfo::ResetOverride() {
  core::WARNING("Reset Override Info " + varName_);
  // The type name and array flag are copied together with the default. OverrideIsStale compares
  // them later, so a reset that left them out would be seen as stale again.
  baseRttiNameOverride_ = baseRttiName_;
  isArrayOverride_ = value::Bool(isArray_);
  BlueRtti& registry = OwnRuntime().Get<BlueRtti>();
  if (!isArray_) {
    defaultOverride_ = registry.Dup(baseRtti_, defaultValue_);
    return;
  }
  value::TablePtr list = value::Table::Make();
  // An array variable whose default is not a table gets an empty list as its override.
  if (value::TablePtr items = defaultValue_.asTable())
    for (std::int64_t i = 1; i <= items->length(); ++i) {
      value::TablePtr item = _CreateEmptyItem();
      const value::Value source = items->rawget(i);
      // Both item forms end up as a record: {value = 3} and a bare 3 each give a new item whose
      // value is Dup of 3.
      item->rawset("value",
                   registry.Dup(baseRtti_, source.isTable() ? source.asTable()->get("value") : source));
      list->push(value::Value(item));
    }
  defaultOverride_ = value::Value(list);
}

// An override taken while the variable was a single number is stale once the prefab makes it a
// list, even if the type name is unchanged.
bool BlueVariableInfo::OverrideIsStale() const {
  return baseRttiNameOverride_ != baseRttiName_ || isArrayOverride_ != value::Bool(isArray_);
}

void BlueVariableInfo::_OnDeserializePost() {
  if (!IsEditorMode() || !HostIsPrefabInstance(owner_.lock())) return;
  // Set before the early returns below, because SyncPrefabDefaultToOverrideEd acts only on
  // variables with this flag.
  onPrefab_ = true;
  if (PrefabEditorOpen()) {
    // While the prefab itself is being edited there is no override; the default is the value in
    // use.
    defaultOverride_ = baseRttiNameOverride_ = isArrayOverride_ = value::Value();
    return;
  }
  if (defaultOverride_.isAbsent() || isPrivate_) {
    ResetOverride();  // a private variable always follows the prefab's default
    return;
  }
  if (OverrideIsStale()) ResetOverride();
  if (value::TablePtr items = isArray_ ? defaultOverride_.asTable() : nullptr)
    for (std::int64_t i = 1; i <= items->length(); ++i)
      if (IsEmptyItem(items->rawget(i))) {
        // One empty item discards the whole override, not just that item. The reset replaces the
        // list being walked, so the loop must stop here.
        ResetOverride();
        break;
      }
}

// Unlike _OnDeserializePost, this does not look at the host node: any variable outside a function
// graph is marked as being on a prefab.
void BlueVariableInfo::PostToPrefabEd() {
  if (!IsEditorMode()) return;
  core::WARNING("PostToPrefabEd " + varName_);
  if (IsFunctionGraph(owner_.lock())) return;
  onPrefab_ = true;
  if (!PrefabEditorOpen()) ResetOverride();
}

void BlueVariableInfo::PrepareToPrefabEd() {
  if (!IsEditorMode()) return;
  core::WARNING("PrepareToPrefabEd " + varName_);
  // With the override absent, a later _OnDeserializePost on an instance builds it again from the
  // default.
  defaultOverride_ = baseRttiNameOverride_ = isArrayOverride_ = value::Value();
}

void BlueVariableInfo::SyncPrefabDefaultToOverrideEd() {
  if (IsEditorMode() && onPrefab_ && !PrefabEditorOpen()) ResetOverride();
}

}  // namespace glimmora::blueprint
